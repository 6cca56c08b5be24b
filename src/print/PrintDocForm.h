#pragma once

// The print window (File > Print): the 28 sections as check boxes, portrait
// ones first, the ladder line range, the printer and its setup, and Print,
// which sends the portrait sections as one job and the landscape sections as
// a second, or writes both into one PDF file. Printing reads the work only.

#include "DocumentPrint.h"

#include <QDialog>
#include <QList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace px3 {

class Document;
class MainWindow;

// The ladder line range of the window, kept by its owner for the whole run.
struct PrintRows
{
    int start = 1;
    int end = 256;
};

class TPrintDocForm : public QDialog
{
    Q_OBJECT

public:
    // caption: the job title and page header, the main window's caption as it stands.
    TPrintDocForm(const Document &document, QString caption, PrintRows &rows, QWidget *parent = nullptr);
    ~TPrintDocForm() override;

    QCheckBox *sectionBox(int number) const { return m_boxes.value(number - 1); }
    QLineEdit *startRowEdit() const { return m_startRow; }
    QLineEdit *endRowEdit() const { return m_endRow; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *pdfButton() const { return m_pdf; }
    QPushButton *printerSetupButton() const { return m_setup; }
    QLabel *printerLabel() const { return m_printerLabel; }
    QPrinter &printer() { return *m_printer; }

    int startRow() const { return m_rows.start; }
    int endRow() const { return m_rows.end; }
    PrintRequest request() const;

    // Leaving a row field: 1..256 is stored and the other bound follows;
    // anything else keeps the stored value and the focus.
    void StartRowEditExit();
    void EndRowEditExit();
    void LadderCheckBoxClick();
    void PrinterSetupButtonClick();
    // Prints to the selected printer (to its file when it prints to PDF) and closes.
    void PrintButtonClick();
    // Asks for a file name and writes the sections into one PDF file.
    void PdfButtonClick();
    // Writes the sections into the PDF file at path and closes; false when
    // the file could not be written (reported). Nothing checked: no file.
    bool printToPdf(const QString &path);

    // What the last Print did (0 pages when nothing was checked).
    const PrintOutcome &lastOutcome() const { return m_outcome; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateLanguage();
    void updatePrinterLabel();
    // The typed row values stored, or false (focus back) for a bad one.
    bool commitRowEdits();
    bool rowEditExit(QLineEdit *edit, bool start);
    void run(PrintJobs &jobs);

    const Document &m_document;
    QString m_caption;
    PrintRows &m_rows;
    std::unique_ptr<QPrinter> m_printer;
    QList<QCheckBox *> m_boxes;
    // The group caption split where its dashes run from the portrait
    // columns to the landscape one, a rule standing for the dashes.
    QLabel *m_portraitLabel = nullptr;
    QLabel *m_landscapeLabel = nullptr;
    QLabel *m_printerLabel = nullptr;
    QLabel *m_startLabel = nullptr;
    QLabel *m_endLabel = nullptr;
    QLineEdit *m_startRow = nullptr;
    QLineEdit *m_endRow = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_pdf = nullptr;
    QPushButton *m_setup = nullptr;
    QPushButton *m_done = nullptr;
    PrintOutcome m_outcome;
};

// Gives the main window its File > Print: the print window over the open
// work, captioned as the main window is at that moment, with a line range
// kept from one print to the next.
void installPrintCommand(MainWindow &window);

} // namespace px3
