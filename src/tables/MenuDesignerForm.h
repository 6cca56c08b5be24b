#pragma once

// The menu designer: a tab per menu level, each with the level's password
// prompt (one row) above its 32 menu lines. A double click on a line's
// number opens the line commands (insert, delete, move, mark the end). The
// LCD preview shows the current menu line, or the password prompt after a
// click on it or a change of tab, and follows a line while it is typed.

#include "ParameterForm.h"

#include "model/MenuRules.h"

class QLabel;
class QListWidget;

namespace px3 {

class CellTyping;
class LcdWidget;

class MenuDesignerForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { SeqNo, Line1, Line2, Parameter, ParamNo, Row, Col, Comment, ColumnCount };
    enum class PasswordColumn { Active, Line1, Line2, Password, Row, Col, ColumnCount };

    explicit MenuDesignerForm(const TableContext &context, QWidget *parent = nullptr);

    static ParameterTableSpec levelPage(int level);
    static ParameterTableSpec passwordTable(int level);

    QTableView *passwordGrid(int level) const { return m_passwordGrids[std::size_t(level - 1)]; }
    ParameterTableModel *passwordModel(int level) const { return m_passwordModels[std::size_t(level - 1)]; }
    LcdWidget *preview() const { return m_preview; }
    QLabel *previewLabel() const { return m_previewLabel; }
    QListWidget *commandList() const { return m_commands; }
    QListWidget *targetList() const { return m_targets; }
    bool previewsPassword() const { return m_showPassword; }

    // The level shown, 1..3.
    int level() const { return currentPage() + 1; }
    // Runs a line command on line `line` of the current level, asking first
    // where the command asks.
    void runLineCommand(MenuLineCommand command, int line, int target = 0);

    void UpdateLanguage() override;

protected:
    void recordChanged() override;

private:
    void openCommands(const QModelIndex &cell);
    void closeCommands();
    void commandChosen(int row);

    TableContext m_context;
    std::vector<QTableView *> m_passwordGrids;
    std::vector<ParameterTableModel *> m_passwordModels;
    std::vector<QLabel *> m_notes; // 201 under each password grid, 255 on level 3
    LcdWidget *m_preview = nullptr;
    QLabel *m_previewLabel = nullptr;
    QLabel *m_degreeNote = nullptr;
    QListWidget *m_commands = nullptr;
    QListWidget *m_targets = nullptr;
    CellTyping *m_typing = nullptr;
    int m_commandLine = 0;
    bool m_showPassword = true;
};

} // namespace px3
