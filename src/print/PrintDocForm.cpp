/*
 * Builds and runs the modal print window: one check box per print section, two fields for the
 * ladder line range, a printer label with its setup button, and the Print, PDF and Done buttons. A
 * row field is stored by rowEditExit when focus leaves it (through the event filter) and again by
 * commitRowEdits before any print. Both write into the PrintRows that the caller owns. request()
 * turns the checked boxes and the stored range into a PrintRequest, and run() passes it with a job
 * sink to printDocument and keeps the outcome. A printer set to PDF output and the PDF button both
 * end in printToPdf, which writes every job into one file.
 */
#include "PrintDocForm.h"

#include "editor/MainWindow.h"
#include "model/Messages.h"
#include "storage/Document.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace px3 {

namespace {

// Looks up a numbered message in the given language and decodes its UTF-8 bytes, taking the length
// from the std::string.
QString text(int message, Language lang)
{
    const std::string t = messageText(message, lang);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

// Portrait boxes fill columns of 11 rows. For example, section 13 gives i = 12, which lands in
// grid row 1 + 12 % 11 = 2 of column 12 / 11 = 1.
constexpr int PortraitColumnLength = 11;

} // namespace

TPrintDocForm::TPrintDocForm(const Document &document, QString caption, PrintRows &rows, QWidget *parent)
    : QDialog(parent), m_document(document), m_caption(std::move(caption)), m_rows(rows),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("PrintDocForm"));
    setModal(true);

    m_portraitLabel = new QLabel(this);
    m_portraitLabel->setObjectName(QStringLiteral("PortraitLabel"));
    m_landscapeLabel = new QLabel(this);
    m_landscapeLabel->setObjectName(QStringLiteral("LandscapeLabel"));
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    auto *portraitHead = new QHBoxLayout;
    portraitHead->addWidget(m_portraitLabel);
    portraitHead->addWidget(rule, 1);
    auto *boxes = new QGridLayout;
    boxes->addLayout(portraitHead, 0, 0, 1, 2);
    boxes->addWidget(m_landscapeLabel, 0, 2);
    // Row 0 holds the captions. Boxes are appended in the order printSections() gives, but
    // elsewhere they are reached as m_boxes[number - 1], so that order must run by section number
    // from 1.
    for (const PrintSection &section : printSections()) {
        auto *box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("SectionCheckBox%1").arg(section.number));
        m_boxes.append(box);
        const int i = section.number - 1;
        if (section.landscape())
            boxes->addWidget(box, 1 + i - (FirstLandscapeSection - 1), 2);
        else
            boxes->addWidget(box, 1 + i % PortraitColumnLength, i / PortraitColumnLength);
    }
    boxes->setColumnMinimumWidth(2, 260);
    // Toggling the ladder box enables or disables the two row fields.
    connect(m_boxes[LadderSection - 1], &QCheckBox::toggled, this, &TPrintDocForm::LadderCheckBoxClick);

    // The validator admits only 0 to 3 digits, so the 1..256 check waits until the field is left.
    // The event filter is what delivers that focus-out to eventFilter.
    const auto rowEdit = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
        edit->setMaxLength(3);
        edit->setFixedWidth(48);
        edit->installEventFilter(this);
        return edit;
    };
    m_startLabel = new QLabel(this);
    m_endLabel = new QLabel(this);
    m_startRow = rowEdit("StartRowEdit");
    m_endRow = rowEdit("EndRowEdit");
    // The fields start from the stored range, so a range entered in an earlier print comes back.
    m_startRow->setText(QString::number(m_rows.start));
    m_endRow->setText(QString::number(m_rows.end));
    auto *range = new QHBoxLayout;
    range->addWidget(m_startLabel);
    range->addWidget(m_startRow);
    range->addSpacing(16);
    range->addWidget(m_endLabel);
    range->addWidget(m_endRow);
    range->addStretch();

    m_printerLabel = new QLabel(this);
    m_printerLabel->setObjectName(QStringLiteral("PrinterLabel"));
    m_setup = new QPushButton(this);
    m_setup->setObjectName(QStringLiteral("PrinterSetupButton"));
    auto *printerRow = new QHBoxLayout;
    printerRow->addWidget(m_printerLabel, 1);
    printerRow->addWidget(m_setup);

    m_print = new QPushButton(this);
    m_print->setObjectName(QStringLiteral("PrintButton"));
    m_pdf = new QPushButton(this);
    m_pdf->setObjectName(QStringLiteral("PdfButton"));
    m_done = new QPushButton(this);
    m_done->setObjectName(QStringLiteral("DoneButton"));
    // With no button able to become the default, Enter in a row field presses none of them.
    for (QPushButton *b : {m_print, m_pdf, m_done, m_setup})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_pdf);
    buttons->addWidget(m_done);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(range);
    layout->addLayout(printerRow);
    layout->addLayout(buttons);

    connect(m_setup, &QPushButton::clicked, this, &TPrintDocForm::PrinterSetupButtonClick);
    connect(m_print, &QPushButton::clicked, this, &TPrintDocForm::PrintButtonClick);
    connect(m_pdf, &QPushButton::clicked, this, &TPrintDocForm::PdfButtonClick);
    connect(m_done, &QPushButton::clicked, this, &QDialog::reject);

    // Sets the initial enabled state of the row fields, then fills every text.
    LadderCheckBoxClick();
    UpdateLanguage();
}

TPrintDocForm::~TPrintDocForm() = default;

// Message 189 serves as both the window title and the Print caption. Message 193 is a single
// caption cut at each run of two or more dashes, and value() gives an empty label when a part is
// missing.
void TPrintDocForm::UpdateLanguage()
{
    const Language lang = m_document.language();
    setWindowTitle(text(189, lang));
    m_print->setText(text(189, lang));
    m_done->setText(text(190, lang));
    m_setup->setText(text(191, lang));
    m_pdf->setText(lang == Language::English ? QStringLiteral("PDF File...") : QStringLiteral("PDF Dosyası..."));
    const QStringList parts = text(193, lang).split(QRegularExpression(QStringLiteral("-{2,}")), Qt::SkipEmptyParts);
    m_portraitLabel->setText(parts.value(0).trimmed());
    m_landscapeLabel->setText(parts.value(1).trimmed());
    m_startLabel->setText(text(199, lang));
    m_endLabel->setText(text(200, lang));
    for (const PrintSection &section : printSections())
        m_boxes[section.number - 1]->setText(section.caption(lang));
    updatePrinterLabel();
}

// Under PDF output the label shows the chosen file, or just "PDF" while no file is set.
void TPrintDocForm::updatePrinterLabel()
{
    QString name = m_printer->printerName();
    if (m_printer->outputFormat() == QPrinter::PdfFormat)
        name = m_printer->outputFileName().isEmpty() ? QStringLiteral("PDF") : m_printer->outputFileName();
    m_printerLabel->setText(text(192, m_document.language()) + name);
}

// Bit i stands for section i + 1. The range comes from the stored values, not the fields, so
// callers commit the fields first.
PrintRequest TPrintDocForm::request() const
{
    PrintRequest r;
    for (int i = 0; i < PrintSectionCount; ++i)
        r.sections.set(std::size_t(i), m_boxes[i]->isChecked());
    r.startRow = m_rows.start;
    r.endRow = m_rows.end;
    return r;
}

void TPrintDocForm::LadderCheckBoxClick()
{
    const bool on = m_boxes[LadderSection - 1]->isChecked();
    m_startRow->setEnabled(on);
    m_endRow->setEnabled(on);
}

// An empty field counts as 0 and is rejected like any value outside 1..MaxLadderLines.
bool TPrintDocForm::rowEditExit(QLineEdit *edit, bool start)
{
    const QString typed = edit->text().trimmed();
    const int value = typed.isEmpty() ? 0 : typed.toInt();
    if (value < 1 || value > MaxLadderLines) {
        // The stored value stays; the field shows it again, selected, and keeps the focus.
        edit->setText(QString::number(start ? m_rows.start : m_rows.end));
        // Deferred to the event loop, so focus returns only after the focus change that triggered
        // this call has finished.
        QTimer::singleShot(0, edit, [edit] {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        });
        return false;
    }
    // Moving the other bound keeps start <= end. With 10..20 stored, typing 5 as the end gives
    // 5..5.
    if (start) {
        m_rows.start = value;
        m_rows.end = std::max(m_rows.end, value);
    } else {
        m_rows.end = value;
        m_rows.start = std::min(m_rows.start, value);
    }
    // Both fields are rewritten from the stored numbers, so "007" shows as "7".
    m_startRow->setText(QString::number(m_rows.start));
    m_endRow->setText(QString::number(m_rows.end));
    return true;
}

void TPrintDocForm::StartRowEditExit()
{
    rowEditExit(m_startRow, true);
}

void TPrintDocForm::EndRowEditExit()
{
    rowEditExit(m_endRow, false);
}

// Only a field whose text differs from its stored number is re-run, and the loop stops at the
// first rejected value.
bool TPrintDocForm::commitRowEdits()
{
    if (!m_boxes[LadderSection - 1]->isChecked())
        return true;
    // A field still holding what was typed is left now, as a click elsewhere would.
    for (auto [edit, start] : {std::pair{m_startRow, true}, std::pair{m_endRow, false}})
        if (edit->text() != QString::number(start ? m_rows.start : m_rows.end) && !rowEditExit(edit, start))
            return false;
    return true;
}

bool TPrintDocForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_startRow || watched == m_endRow)) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window coming to the front is not leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            rowEditExit(static_cast<QLineEdit *>(watched), watched == m_startRow);
    }
    // The event always goes on, so the line edit still handles its own focus-out.
    return QDialog::eventFilter(watched, event);
}

void TPrintDocForm::PrinterSetupButtonClick()
{
    // The dialog edits m_printer directly, and its result is ignored. The label is refreshed
    // whether it was accepted or cancelled.
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog.exec();
    updatePrinterLabel();
}

void TPrintDocForm::run(PrintJobs &jobs)
{
    // Cleared first, so a run that prints nothing leaves 0 pages.
    m_outcome = {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto done = printDocument(jobs, m_document, m_caption, request());
    QApplication::restoreOverrideCursor();
    if (done)
        m_outcome = *done;
}

void TPrintDocForm::PrintButtonClick()
{
    // A rejected row value keeps the window open with the field focused.
    if (!commitRowEdits())
        return;
    if (m_printer->outputFormat() == QPrinter::PdfFormat) {
        // Both jobs go into one file, not the second over the first.
        if (m_printer->outputFileName().isEmpty())
            PdfButtonClick();
        else
            printToPdf(m_printer->outputFileName());
        return;
    }
    // With nothing checked no job is created, but the window still closes.
    if (request().sections.any()) {
        PrinterJobs jobs(*m_printer);
        run(jobs);
    }
    accept();
}

void TPrintDocForm::PdfButtonClick()
{
    if (!commitRowEdits())
        return;
    // Cancelling the file dialog leaves the window open.
    QString path = QFileDialog::getSaveFileName(this, windowTitle(), QString(), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    // The check ignores case: "plan" becomes "plan.pdf", while "plan.PDF" is kept as typed.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    printToPdf(path);
}

bool TPrintDocForm::printToPdf(const QString &path)
{
    if (!commitRowEdits())
        return false;
    m_outcome = {};
    if (request().sections.any()) {
        PdfJobs jobs(path);
        run(jobs);
        // A file that fails to close, or a run that produced no page, is reported, and the window
        // stays open.
        if (!jobs.finish() || m_outcome.pages == 0) {
            const QString failed = m_document.language() == Language::English
                                       ? QStringLiteral("The file %1 could not be written.")
                                       : QStringLiteral("%1 dosyası yazılamadı.");
            QMessageBox::warning(this, windowTitle(), failed.arg(path));
            return false;
        }
    }
    // With no section checked, PdfJobs is never built, so no file is created.
    accept();
    return true;
}

void installPrintCommand(MainWindow &window)
{
    // The range lives in the command's closure, so it outlasts each window and carries over from
    // one print to the next.
    auto rows = std::make_shared<PrintRows>();
    // The main window stores a line comment still being typed before this runs.
    window.setPrintCommand([&window, rows] {
        TPrintDocForm form(window.document(), window.windowTitle(), *rows, &window);
        form.exec();
    });
}

} // namespace px3
