#pragma once

// The older controllers' SET menu: 32 parameter entries on two levels and 8
// information notes, each a timer or counter preset with its texts in the
// display's two languages; the two level passwords and the password prompt.
// The preview shows the row last selected in either grid, or a prompt line.

#include "ParameterForm.h"

#include "model/SetMenuRules.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace px3 {

class LcdWidget;

class MenuSetForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { No, Level, Parameter, TextA, TextB, Comment, ColumnCount };
    enum class NoteColumn { No, Expires, Parameter, TextA, TextB, Comment, ColumnCount };

    explicit MenuSetForm(const TableContext &context, QWidget *parent = nullptr);

    static ParameterTableSpec entriesTable();
    static ParameterTableSpec notesTable();

    QTableView *notesGrid() const { return m_notesGrid; }
    ParameterTableModel *notesModel() const { return m_notesModel; }
    LcdWidget *preview() const { return m_preview; }
    QLabel *previewLabel() const { return m_previewLabel; }
    QCheckBox *codeCheckBox() const { return m_code; }
    QLineEdit *passwordEdit(int level) const { return level == 1 ? m_password1 : m_password2; }
    QLineEdit *messageLineEdit(bool lineB) const { return lineB ? m_lineB : m_lineA; }

    void ArrangeInOrderButtonClick();
    void DeleteLineButtonClick();

    void UpdateLanguage() override;

protected:
    void recordChanged() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void storePassword(int level);
    void storeMessageLine(bool lineB);
    void showRow(bool notes, const QModelIndex &cell);
    void showMessageLine(bool lineB);

    TableContext m_context;
    QTableView *m_notesGrid = nullptr;
    ParameterTableModel *m_notesModel = nullptr;
    LcdWidget *m_preview = nullptr;
    QLabel *m_previewLabel = nullptr;
    QLabel *m_entriesLabel = nullptr;
    QLabel *m_notesLabel = nullptr;
    QCheckBox *m_code = nullptr;
    QLineEdit *m_password1 = nullptr;
    QLineEdit *m_password2 = nullptr;
    QLabel *m_password2Label = nullptr;
    QLabel *m_intervalNote = nullptr;
    QLabel *m_messageLabel = nullptr;
    QLabel *m_lineALabel = nullptr;
    QLabel *m_lineBLabel = nullptr;
    QLineEdit *m_lineA = nullptr;
    QLineEdit *m_lineB = nullptr;
    QPushButton *m_arrange = nullptr;
    QPushButton *m_deleteLine = nullptr;
    bool m_notesLast = false; // the grid "Delete Line" acts on
};

} // namespace px3
