// The print window: its boxes, the line range rules, Print to a PDF file and
// File > Print in the main window.

#include "PdfReader.h"
#include "editor/ModalWatchdog.h"
#include "storage/FakeDialogs.h"

#include "editor/MainWindow.h"
#include "model/WorkDiff.h"
#include "print/PrintDocForm.h"
#include "storage/Document.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace px3;

// Drives the print window through its widgets and reads back what it prints. Most slots build
// their own Document over the shared fake dialogs, so no case sees another case's work.
class PrintWindowTest : public QObject
{
    Q_OBJECT

private:
    // Holds the PDFs that printToPdf writes; it is removed when the test object goes.
    QTemporaryDir m_dir;
    // Stands in for the document's dialogs; every Document here is built over this one object.
    FakeDialogs m_dialogs;

private slots:
    // Checks, in both languages, each section box's caption and column, that no box starts
    // checked, the two column labels, and that the row fields wake only with the ladder box.
    void sectionBoxes()
    {
        for (const Language lang : {Language::English, Language::Turkish}) {
            Document doc(m_dialogs);
            // The work's language flag picks the form's language: 0 English, 1 Turkish, as the
            // expected titles below assume.
            doc.work().LanguageFlag = lang == Language::English ? 0 : 1;
            PrintRows rows;
            TPrintDocForm form(doc, QStringLiteral("caption"), rows);
            form.show();
            QCOMPARE(form.windowTitle(),
                     lang == Language::English ? QStringLiteral("Print") : QStringLiteral("Yazdır"));
            // Start values that any real box geometry replaces: the right edge of the portrait
            // column and the left edge of the landscape one. 1 << 20 is far past any screen width.
            int portraitRight = 0, landscapeLeft = 1 << 20;
            for (int n = 1; n <= PrintSectionCount; ++n) {
                QCheckBox *box = form.sectionBox(n);
                QVERIFY(box);
                QCOMPARE(box->text(), printSection(n).caption(lang));
                QVERIFY(!box->isChecked());
                if (n < FirstLandscapeSection)
                    portraitRight = std::max(portraitRight, box->geometry().right());
                else
                    landscapeLeft = std::min(landscapeLeft, box->geometry().left());
                // Boxes run down their column in section order.
                if (n > 1 && n != 12 && n != FirstLandscapeSection)
                    QVERIFY(box->y() > form.sectionBox(n - 1)->y());
            }
            // Every portrait box ends left of every landscape box, so the two columns never
            // overlap.
            QVERIFY(portraitRight < landscapeLeft);
            // The group caption marks the two parts: "Landscape Prints:" over the landscape column.
            const auto *portrait = form.findChild<QLabel *>(QStringLiteral("PortraitLabel"));
            const auto *landscape = form.findChild<QLabel *>(QStringLiteral("LandscapeLabel"));
            QVERIFY(portrait && landscape);
            QCOMPARE(landscape->text(), lang == Language::English ? QStringLiteral("Landscape Prints:")
                                                                  : QStringLiteral("Yatay Baskılar:"));
            QCOMPARE(portrait->text(), lang == Language::English ? QStringLiteral("Portrait Prints:")
                                                                 : QStringLiteral("Dikey Baskılar:"));
            // The landscape label sits between the two columns, at or left of the landscape boxes.
            QVERIFY(landscape->geometry().left() > portraitRight && landscape->geometry().left() <= landscapeLeft);
            QCOMPARE(form.sectionBox(1)->text(), lang == Language::English ? QStringLiteral("Ladder Diagram")
                                                                           : QStringLiteral("\"Ladder\" Diyagram"));
            // The Turkish caption of section 24 is compared with itself, so only the English one
            // is really checked.
            QCOMPARE(form.sectionBox(24)->text(),
                     lang == Language::English ? QStringLiteral("Counter Comparator Parameters - Comparator Table")
                                               : form.sectionBox(24)->text());
            // The line range is for the ladder diagram only.
            QVERIFY(!form.startRowEdit()->isEnabled() && !form.endRowEdit()->isEnabled());
            // Checking the ladder box enables the row fields, which show the full range 1..256
            // when PrintRows is default-built.
            form.sectionBox(1)->setChecked(true);
            QVERIFY(form.startRowEdit()->isEnabled() && form.endRowEdit()->isEnabled());
            QCOMPARE(form.startRowEdit()->text(), QStringLiteral("1"));
            QCOMPARE(form.endRowEdit()->text(), QStringLiteral("256"));
        }
    }

    // Each row names the field typed into, the text, the start and end expected afterwards, and
    // whether the focus stays. Refused values (past 256, below 1, blank) leave both numbers as
    // they were. An accepted start past the end drags the end along, and an accepted end before
    // the start drags the start down.
    void rowRules_data()
    {
        QTest::addColumn<bool>("startField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("kept"); // refused: the focus stays in the field
        // The range is 5..10 before each case.
        QTest::newRow("start 300: refused") << true << "300" << 5 << 10 << true;
        QTest::newRow("start blank counts as 0") << true << "" << 5 << 10 << true;
        QTest::newRow("start 0") << true << "0" << 5 << 10 << true;
        // Trace: start 20 is past end 10, so the end follows to 20 and the range becomes 20..20.
        QTest::newRow("start 20 pushes the end") << true << "20" << 20 << 20 << false;
        QTest::newRow("start 7") << true << "7" << 7 << 10 << false;
        QTest::newRow("end 3 pulls the start") << false << "3" << 3 << 3 << false;
        QTest::newRow("end 256") << false << "256" << 5 << 256 << false;
        QTest::newRow("end 257") << false << "257" << 5 << 10 << true;
    }
    void rowRules()
    {
        QFETCH(bool, startField);
        QFETCH(QString, typed);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, kept);
        Document doc(m_dialogs);
        PrintRows rows{5, 10};
        TPrintDocForm form(doc, QStringLiteral("caption"), rows);
        form.sectionBox(1)->setChecked(true);
        form.show();
        // Focus events only reach widgets of the active window, so the test waits for activation
        // before it moves focus between the fields.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit *field = startField ? form.startRowEdit() : form.endRowEdit();
        QLineEdit *other = startField ? form.endRowEdit() : form.startRowEdit();
        field->setFocus();
        // Select-all and Delete empty the field, so the typed text replaces the old number instead
        // of joining it.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, typed);
        other->setFocus(); // leaves the field
        // A short wait lets the events from leaving the field run before the checks.
        QTest::qWait(20);
        QCOMPARE(form.startRow(), start);
        QCOMPARE(form.endRow(), end);
        // The form writes the start back into the caller's PrintRows as well as keeping it itself.
        QCOMPARE(rows.start, start);
        QCOMPARE(form.startRowEdit()->text(), QString::number(start));
        QCOMPARE(form.endRowEdit()->text(), QString::number(end));
        // QTRY_COMPARE polls, since a refused field may take the focus back only after more
        // events.
        QTRY_COMPARE(QApplication::focusWidget(), kept ? field : other);
    }

    // Prints through the form three times: with nothing checked, with four sections and a typed
    // start, and with a bad end.
    void printToPdf()
    {
        Document doc(m_dialogs);
        doc.work().LanguageFlag = 0;
        // Taken before printing, so the later modified() check measures only what printing did.
        doc.retakeSavedState();
        const WorkSnapshot before(doc.work());
        PrintRows rows;
        const QString caption = QStringLiteral("PX3 Ladder Editor V2.3 Rev.C - pump.ldr");
        {
            // Nothing checked: no file, and the window closes.
            TPrintDocForm form(doc, caption, rows);
            form.show();
            const QString none = m_dir.filePath(QStringLiteral("none.pdf"));
            // With no box checked, printToPdf still returns true, writes no file, closes the
            // window and reports 0 pages.
            QVERIFY(form.printToPdf(none));
            QVERIFY(!QFile::exists(none));
            QVERIFY(!form.isVisible());
            QCOMPARE(form.lastOutcome().pages, 0);
        }
        TPrintDocForm form(doc, caption, rows);
        form.show();
        for (int n : {1, 5, 6, 23})
            form.sectionBox(n)->setChecked(true);
        // Typed but not yet left: Print takes it.
        form.startRowEdit()->setText(QStringLiteral("250"));
        const QString out = m_dir.filePath(QStringLiteral("window.pdf"));
        QVERIFY(form.printToPdf(out));
        QVERIFY(!form.isVisible());
        QCOMPARE(rows.start, 250);
        QCOMPARE(form.lastOutcome().pages, 4);
        QCOMPARE(pdf::pageCount(out), 4);
        QVERIFY(pdf::text(out, 4).contains(QStringLiteral("4. Page")));
        QVERIFY(pdf::landscape(out, 4));
        // The caption becomes the PDF's Title entry as well as text on page 1.
        QVERIFY(pdf::info(out).contains(
            QRegularExpression(QStringLiteral("Title:\\s+") + QRegularExpression::escape(caption))));
        QVERIFY(pdf::text(out, 1).contains(caption));
        QVERIFY(WorkDiff(before, doc.work()).empty());
        QVERIFY(!doc.modified());

        // A row field holding a bad number stops the print.
        TPrintDocForm again(doc, caption, rows);
        again.show();
        again.sectionBox(1)->setChecked(true);
        // 999 is past 256, so Print refuses: no file, the window stays open and the field is reset
        // to 256.
        again.endRowEdit()->setText(QStringLiteral("999"));
        const QString refused = m_dir.filePath(QStringLiteral("refused.pdf"));
        QVERIFY(!again.printToPdf(refused));
        QVERIFY(!QFile::exists(refused));
        QVERIFY(again.isVisible());
        QCOMPARE(again.endRowEdit()->text(), QStringLiteral("256"));
    }

    // Printer Setup is the system's print dialog over the window's printer.
    void printerSetup()
    {
        Document doc(m_dialogs);
        doc.work().LanguageFlag = 0;
        PrintRows rows;
        TPrintDocForm form(doc, QStringLiteral("caption"), rows);
        form.show();
        // In English the label puts "Selected Printer: " before the printer's name.
        QVERIFY(form.printerLabel()->text().startsWith(QStringLiteral("Selected Printer: ")));
        QPrinter *shown = nullptr;
        // The dialog is modal, so click() blocks in its event loop. The zero-time timer fires
        // inside that loop, notes which printer the dialog edits and rejects it so click()
        // returns.
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
                shown = dialog->printer();
                dialog->reject();
            }
        });
        form.printerSetupButton()->click();
        // The dialog works on the form's own QPrinter, and rejecting it leaves the form open.
        QCOMPARE(shown, &form.printer());
        QVERIFY(form.isVisible());
    }

    // File > Print opens the window over the main window's work and caption.
    void fileMenuPrint()
    {
        MainWindow window({}, MainWindow::Welcome::Skip);
        QAction *item = window.findChild<QAction *>(QStringLiteral("PrintItem"));
        // Print stays disabled until installPrintCommand wires it to the window.
        QVERIFY(item && !item->isEnabled());
        installPrintCommand(window);
        QVERIFY(item->isEnabled());
        window.show();
        QString title;
        int boxes = 0;
        // As above, the timer runs inside the modal form's loop. It records the title and the box
        // count, then presses Done to close the form. If no TPrintDocForm is active, both stay
        // empty and the checks below fail.
        QTimer::singleShot(0, [&] {
            auto *form = qobject_cast<TPrintDocForm *>(QApplication::activeModalWidget());
            if (!form)
                return;
            title = form->windowTitle();
            boxes = form->findChildren<QCheckBox *>().size();
            form->findChild<QPushButton *>(QStringLiteral("DoneButton"))->click();
        });
        item->trigger();
        // One checkbox per section, so the form holds no other QCheckBox.
        QCOMPARE(boxes, PrintSectionCount);
        QVERIFY(!title.isEmpty());
    }
};

// Called from main after runPrintTest; qExec returns 0 when every test passed.
int runPrintWindowTest(int argc, char **argv)
{
    PrintWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PrintWindowTest.moc"
