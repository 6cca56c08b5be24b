// The printed documentation read back from its PDF: pages, page numbers,
// orientation, texts, the pictures of both symbol sets, and that printing
// leaves the work as it was. Also `px3 print` as a user runs it.

#include "PdfReader.h"
#include "PrintWork.h"
#include "storage/FakeDialogs.h"

#include "editor/LadderPainter.h"
#include "model/Cp1254.h"
#include "model/Messages.h"
#include "model/ScreenRules.h"
#include "model/WorkDiff.h"
#include "print/DocumentPrint.h"
#include "print/LadderPrint.h"
#include "print/PrintJobs.h"
#include "print/PrintSession.h"
#include "storage/Document.h"
#include "tables/MenuDesignerForm.h"
#include "tables/ParameterForm.h"
#include "tables/ParameterWindows.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

using namespace px3;
using printwork::fillWork;
using printwork::lineRange;

namespace {

SectionSet sections(std::initializer_list<int> numbers)
{
    SectionSet s;
    for (int n : numbers)
        s.set(std::size_t(n - 1));
    return s;
}

// Prints into path; the outcome, or failure.
PrintOutcome printPdf(const Document &doc, const QString &path, PrintRequest request)
{
    PdfJobs jobs(path);
    const auto outcome = printDocument(jobs, doc, QString::fromStdString(doc.caption()), request, QDate(2026, 3, 7));
    if (!jobs.finish() || !outcome)
        return {};
    return *outcome;
}

// The mean grey difference of two images of one size.
double difference(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (a.width() * a.height());
}

// A picture of the cell plan drawn alone at size, for comparison with the page.
QImage reference(Picture picture, SymbolSet symbols, QSize size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size.width() / 100.0, size.height() / 60.0);
    LadderPainter::draw(p, {0, 0}, picture, symbols);
    return image;
}

// Blanks and ligatures are the reader's: text compared without them.
QString squeeze(QString t)
{
    return t.normalized(QString::NormalizationForm_KC).remove(QRegularExpression(QStringLiteral("\\s")));
}

// pdftotext reads each printed table row as one text line.
QStringList printedLines(const QString &pdfPath, int page)
{
    QStringList lines;
    for (const QString &line : pdf::text(pdfPath, page).split(QLatin1Char('\n')))
        lines.append(squeeze(line));
    return lines;
}

// The header and the rows of a window's grid as the window shows them, cells joined.
QStringList gridLines(const ParameterTableModel &grid)
{
    QStringList lines;
    for (int r = -1; r < grid.rowCount(); ++r) {
        QString line;
        for (int c = 0; c < grid.columnCount(); ++c)
            line += r < 0 ? grid.headerData(c, Qt::Horizontal).toString() : grid.data(grid.index(r, c)).toString();
        lines.append(squeeze(line));
    }
    return lines;
}

// Whether every expected line is printed, one after the other.
bool inOrder(const QStringList &printed, const QStringList &expected)
{
    qsizetype at = 0;
    for (const QString &line : expected) {
        at = printed.indexOf(line, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace

class PrintTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    FakeDialogs m_dialogs;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void ladderPages_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("lastPageFirstLine");
        QTest::newRow("250-256: one page of 7") << 250 << 256 << 1 << 250;
        QTest::newRow("1-256: ten of 24 and one of 16") << 1 << 256 << 11 << 241;
        QTest::newRow("one line") << 17 << 17 << 1 << 17;
        QTest::newRow("exactly 24") << 3 << 26 << 1 << 3;
        QTest::newRow("25 lines") << 3 << 27 << 2 << 27;
    }
    void ladderPages()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, pages);
        QFETCH(int, lastPageFirstLine);
        Document doc(m_dialogs);
        fillWork(doc.work());
        const QString out = path(QStringLiteral("ladder-%1-%2.pdf").arg(start).arg(end));
        const PrintOutcome outcome = printPdf(doc, out, {sections({LadderSection}), start, end});
        QCOMPARE(outcome.pages, pages);
        QCOMPARE(ladderPageCount(start, end), pages);
        QCOMPARE(pdf::pageCount(out), pages);
        QCOMPARE(pdf::lineNumbers(pdf::text(out, pages)), lineRange(lastPageFirstLine, end));
        if (pages > 1)
            QCOMPARE(pdf::lineNumbers(pdf::text(out, 1)), lineRange(start, start + LadderLinesPerPage - 1));
        const QString last = pdf::text(out, pages);
        QVERIFY2(last.contains(QStringLiteral("%1. Page").arg(pages)), qPrintable(last));
        QVERIFY(last.contains(QStringLiteral("07-03-2026")));
        QVERIFY(last.contains(QString::fromUtf8(ProductName.data(), ProductName.size())));
        QVERIFY(last.contains(QStringLiteral("Ladder Diagram")));
        QVERIFY(!pdf::landscape(out, 1));
    }

    // Labels, ladder comments and line comments are text on the page.
    void ladderTexts()
    {
        Document doc(m_dialogs);
        fillWork(doc.work());
        doc.work().discreteInputs[0].setLadderComment(utf8ToCp1254("Start button"));
        doc.work().discreteInputs[0].setLadderCommentShown(true);
        doc.work().discreteInputs[1].setLadderComment(utf8ToCp1254("Never shown"));
        const QString out = path(QStringLiteral("texts.pdf"));
        printPdf(doc, out, {sections({LadderSection}), 1, 24});
        const QString text = pdf::text(out, 1);
        // A comment longer than its column goes on in a second line.
        for (const char *t : {"DIn1", "DIn2", "Tmr3", "DQ1", "Cnt2", "Start button", "Comment", "Pump runs", "again"})
            QVERIFY2(text.contains(QLatin1String(t)), t);
        QVERIFY(!text.contains(QStringLiteral("Never shown")));
        const QString last = path(QStringLiteral("texts-last.pdf"));
        printPdf(doc, last, {sections({LadderSection}), 250, 256});
        const QString lastText = pdf::text(last, 1);
        for (const char *t : {"Pump starts", "Key1", "Aux7"})
            QVERIFY2(lastText.contains(QLatin1String(t)), t);
    }

    // Every picture is drawn as vectors: the file holds no image at all.
    void picturesAreVectors()
    {
        Document doc(m_dialogs);
        fillWork(doc.work(), Language::English, 1);
        const QString out = path(QStringLiteral("vectors.pdf"));
        printPdf(doc, out, {sections({LadderSection}), 1, 24});
        const QString images = pdf::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), out});
        QVERIFY(!images.isEmpty());
        QCOMPARE(images.trimmed().split(QLatin1Char('\n')).size(), 2); // the two header lines only
    }

    void turkishPages()
    {
        Document doc(m_dialogs);
        fillWork(doc.work(), Language::Turkish);
        const QString out = path(QStringLiteral("tr.pdf"));
        printPdf(doc, out, {sections({LadderSection, 6}), 250, 256});
        const QString text = pdf::text(out);
        QVERIFY2(text.contains(QStringLiteral("1. Sayfa")) && text.contains(QStringLiteral("2. Sayfa")),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Page")));
        QVERIFY(text.contains(QStringLiteral("Notlar")));
        QVERIFY(text.contains(QString::fromUtf8("\"Ladder\" Diyagram")));
    }

    // Three one-page portrait sections and two landscape ones after them:
    // one file, each page in its own orientation, the numbers running on.
    void pageNumbersRunOn()
    {
        Document doc(m_dialogs);
        fillWork(doc.work());
        const QString out = path(QStringLiteral("jobs.pdf"));
        const PrintOutcome outcome = printPdf(doc, out, {sections({LadderSection, 5, 6, 23, 24}), 1, 24});
        QCOMPARE(outcome.portraitPages, 3);
        QCOMPARE(outcome.pages, 5);
        QCOMPARE(pdf::pageCount(out), 5);
        for (int page = 1; page <= 5; ++page) {
            QVERIFY2(pdf::text(out, page).contains(QStringLiteral("%1. Page").arg(page)),
                     qPrintable(pdf::text(out, page)));
            QCOMPARE(pdf::landscape(out, page), page >= 4);
        }
    }

    // Each table section prints its window's title and grid as the window
    // shows it; a page of a window of several grids under the window's (or
    // the machine's) title and that page's tab, whichever tab the window was
    // left on. The state tables go on after their 32nd state on a second
    // page, under the header, title and header row again.
    void tableSections_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<int>("page");  // -1: the window's one grid
        QTest::addColumn<int>("title"); // the message before the tab, -1: the window's title
        QTest::addColumn<int>("breakAfter");
        QTest::addColumn<bool>("landscape");
        const auto row = [](const char *name, int section, const char *menuItem, int page = -1, int title = -1,
                            int breakAfter = 0) {
            QTest::newRow(name) << section << QString::fromLatin1(menuItem) << page << title << breakAfter
                                << (section >= FirstLandscapeSection);
        };
        row("discrete inputs", 2, "DiscreteInputsMenuItem");
        row("discrete outputs", 3, "DiscreteOutputsMenuItem");
        row("auxiliaries", 4, "AuxillariesMenuItem");
        row("timer ticks", 5, "TimerTicksMenuItem");
        row("counters", 6, "CountersMenuItem");
        row("counter comparator presets", 7, "CounterComparatorsMenuItem", 1);
        row("fast counters", 8, "FastInputScalerMenuItem");
        row("Sm_A inputs", 9, "StateMachineMenuItem", 1, 131);
        row("Sm_A outputs", 10, "StateMachineMenuItem", 2, 131);
        row("Sm_B inputs", 11, "StateMachineMenuItem", 4, 132);
        row("Sm_B outputs", 12, "StateMachineMenuItem", 5, 132);
        row("F keys", 13, "KeysMenuItem");
        row("analog inputs", 14, "_0_10V_AnalogInputsMenuItem");
        row("analog comparator presets", 15, "AnalogComparatorsMenuItem", 1);
        row("analog comparator hysteresis", 16, "AnalogComparatorsMenuItem", 2);
        row("system flags", 17, "SystemFlagsMenuItem");
        row("password flags", 19, "PswdMenuItem");
        row("configuration flags", 20, "CfgFlgMenuItem");
        row("timers", 23, "TimersMenuItem");
        row("counter comparators", 24, "CounterComparatorsMenuItem", 0);
        row("Sm_A table", 25, "StateMachineMenuItem", 0, 131, 32);
        row("Sm_B table", 26, "StateMachineMenuItem", 3, 132, 32);
        row("analog comparators", 27, "AnalogComparatorsMenuItem", 0);
    }
    void tableSections()
    {
        QFETCH(int, section);
        QFETCH(QString, menuItem);
        QFETCH(int, page);
        QFETCH(int, title);
        QFETCH(int, breakAfter);
        QFETCH(bool, landscape);
        for (const Language lang : {Language::English, Language::Turkish}) {
            Document doc(m_dialogs);
            fillWork(doc.work(), lang);
            Work &w = doc.work();
            w.counters[1].setLadderComment(utf8ToCp1254("Bottles"));
            w.timers[2].setLadderComment(utf8ToCp1254("Delay"));
            w.counterComparators[2].setOffset(-20);
            w.counterComparators[2].setPresetComment(utf8ToCp1254("Bottles per crate"));
            w.analogComparators[4].setComment(utf8ToCp1254("Tank too warm"));
            w.analogComparators[4].setHysteresis(25);
            w.stateMachines.state(0, 33).setComment(utf8ToCp1254("First state of the second page"));
            w.stateMachines.state(1, 48).setComment(utf8ToCp1254("Last state of B"));
            w.stateMachines.inputs(1).setComment(20, utf8ToCp1254("Last input of B"));
            w.stateMachines.outputs(0).setComment(1, utf8ToCp1254("Valve"));
            const TableContext context{&doc};
            const auto window = createParameterWindow(menuItem.toStdString(), context, nullptr);
            window->UpdateLanguage();
            // The user left the window on another tab.
            if (page >= 0)
                window->tabs()->setCurrentIndex((page + 1) % window->pageCount());

            const QString out = path(QStringLiteral("table-%1-%2.pdf").arg(section).arg(int(lang)));
            const int pages = breakAfter > 0 ? 2 : 1;
            QCOMPARE(printPdf(doc, out, {sections({section}), 1, 256}).pages, pages);
            QString heading = title < 0 ? window->windowTitle() : QString::fromStdString(messageText(title, lang));
            if (page >= 0)
                heading += QStringLiteral(" - ") + window->tabs()->tabText(page);
            const QStringList rows = gridLines(*window->model(page < 0 ? 0 : page));
            const qsizetype firstPart = breakAfter > 0 ? 1 + breakAfter : rows.size();
            const QStringList onPage[] = {QStringList{squeeze(heading)} + rows.mid(0, firstPart),
                                          QStringList{squeeze(heading), rows[0]} + rows.mid(firstPart)};
            for (int p = 1; p <= pages; ++p) {
                QCOMPARE(pdf::landscape(out, p), landscape);
                const QStringList printed = printedLines(out, p);
                QVERIFY2(inOrder(printed, onPage[p - 1]), qPrintable(printed.join(QLatin1Char('\n'))));
            }
            if (pages == 2)
                QVERIFY(!printedLines(out, 1).contains(rows[firstPart]));
        }
    }

    // Sections of several pages, each page under the header and its own
    // title: a menu level a page (its password prompt over its lines), the
    // run-time screens four a page, each grid under the screen's name.
    void pagedSections_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("perPage"); // window pages printed on each
        QTest::addColumn<bool>("landscape");
        QTest::newRow("menu design") << 18 << QStringLiteral("PX3MenuDesignerMenuItem") << 3 << 1 << false;
        QTest::newRow("run-time screens") << 28 << QStringLiteral("RunTimeScreenMenuItem") << 9 << 4 << true;
    }
    void pagedSections()
    {
        QFETCH(int, section);
        QFETCH(QString, menuItem);
        QFETCH(int, pages);
        QFETCH(int, perPage);
        QFETCH(bool, landscape);
        for (const Language lang : {Language::English, Language::Turkish}) {
            Document doc(m_dialogs);
            fillWork(doc.work(), lang);
            Work &w = doc.work();
            w.menuPasswords[1].setPasswordActive(1);
            w.menuPasswords[1].setLine1(utf8ToCp1254("Service menu"));
            w.menuLines[2][31].setComment(utf8ToCp1254("Last line of level 3"));
            w.runTimeScreens[32][3].setLine1(utf8ToCp1254("Last sub-screen"));
            w.runTimeScreens[5][0].setComment(utf8ToCp1254("Fifth screen"));
            const QString out = path(QStringLiteral("paged-%1-%2.pdf").arg(section).arg(int(lang)));
            QCOMPARE(printPdf(doc, out, {sections({section}), 1, 256}).pages, pages);
            QCOMPARE(pdf::pageCount(out), pages);

            const TableContext context{&doc};
            const auto window = createParameterWindow(menuItem.toStdString(), context, nullptr);
            window->UpdateLanguage();
            const auto *menu = qobject_cast<const MenuDesignerForm *>(window.get());
            for (int page = 1; page <= pages; ++page) {
                QCOMPARE(pdf::landscape(out, page), landscape);
                QStringList expected;
                for (int p = (page - 1) * perPage; p < std::min(page * perPage, window->pageCount()); ++p) {
                    if (menu) {
                        expected.append(
                            squeeze(window->windowTitle() + QStringLiteral(" - ") + window->tabs()->tabText(p)));
                        expected += gridLines(*menu->passwordModel(p + 1));
                    } else {
                        if (p % perPage == 0)
                            expected.append(squeeze(window->windowTitle()));
                        expected.append(squeeze(QString::fromStdString(screenTitle(p, lang))));
                    }
                    expected += gridLines(*window->model(p));
                }
                const QStringList printed = printedLines(out, page);
                QVERIFY2(inOrder(printed, expected),
                         qPrintable(QString::number(page) + QLatin1Char('\n') + printed.join(QLatin1Char('\n'))));
            }
        }
    }

    // A table that breaks after a record goes on on a second page under the
    // header and title again, the header row repeated.
    void tableBreak()
    {
        Document doc(m_dialogs);
        fillWork(doc.work());
        const QString out = path(QStringLiteral("break.pdf"));
        PdfJobs jobs(out);
        PrintSession session(jobs, QStringLiteral("caption"), Language::English);
        QVERIFY(session.beginJob(QPageLayout::Landscape));
        session.SetPageGeometry();
        PrintSection timers = printSection(23);
        timers.breakAfter = 20;
        printSection(session, timers, doc, {});
        session.endJob();
        QVERIFY(jobs.finish());
        QCOMPARE(pdf::pageCount(out), 2);
        QCOMPARE(session.pageCounter(), 3);

        const TableContext context{&doc};
        const auto window = createParameterWindow("TimersMenuItem", context, nullptr);
        const QStringList rows = gridLines(*window->model());
        const QString title = squeeze(window->windowTitle());
        QVERIFY(inOrder(printedLines(out, 1), QStringList{title} + rows.mid(0, 21)));
        QVERIFY(!printedLines(out, 1).contains(rows[21]));
        QVERIFY(inOrder(printedLines(out, 2), QStringList{title, rows[0]} + rows.mid(21)));
        QVERIFY(!printedLines(out, 2).contains(rows[20]));
        QVERIFY(pdf::text(out, 2).contains(QStringLiteral("2. Page")));
    }

    // Each alarm of a clock alarm window under its title, all eight on one page.
    void alarmSections()
    {
        Document doc(m_dialogs);
        fillWork(doc.work());
        doc.work().weeklyAlarms[4][1].setComment(utf8ToCp1254("Fifth alarm, channel two"));
        doc.work().weeklyAlarms[4][1].setOnEnabled(1);
        doc.work().weeklyAlarms[4][1].setOnTime(7 * 60 + 30);
        doc.work().yearlyAlarms[7][0].setComment(utf8ToCp1254("Eighth yearly alarm"));
        const QString out = path(QStringLiteral("alarms.pdf"));
        QCOMPARE(printPdf(doc, out, {sections({21, 22}), 1, 256}).pages, 2);
        for (const auto &[page, menuItem] :
             {std::pair{1, "WeeklyAlarmsMenuItem"}, std::pair{2, "YearlyAlarmsMenuItem"}}) {
            const TableContext context{&doc};
            const auto window = createParameterWindow(menuItem, context, nullptr);
            QTabBar *tabs = window->tabs();
            QVERIFY(tabs && tabs->count() == 8);
            QStringList expected;
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                expected.append(squeeze(window->windowTitle() + QStringLiteral(" - ") + tabs->tabText(i)));
                expected += gridLines(*window->model());
            }
            const QStringList printed = printedLines(out, page);
            QVERIFY2(inOrder(printed, expected), qPrintable(printed.join(QLatin1Char('\n'))));
        }
        QVERIFY(pdf::text(out, 1).contains(QStringLiteral("Fifth alarm, channel two")));
        QVERIFY(pdf::text(out, 1).contains(QStringLiteral("07:30")));
        QVERIFY(pdf::text(out, 2).contains(QStringLiteral("Eighth yearly alarm")));

        // The tab the user left a window on is still the one it opens on.
        const TableContext context{&doc};
        createParameterWindow("WeeklyAlarmsMenuItem", context, nullptr)->tabs()->setCurrentIndex(3);
        printPdf(doc, path(QStringLiteral("alarms-again.pdf")), {sections({21}), 1, 256});
        QCOMPARE(createParameterWindow("WeeklyAlarmsMenuItem", context, nullptr)->tabs()->currentIndex(), 3);
    }

    // The contact and coil of line 1 on the page match the pictures of the
    // work's symbol set, not those of the other set.
    void electricalPictures()
    {
        for (const int mode : {0, 1}) {
            Document doc(m_dialogs);
            fillWork(doc.work(), Language::English, mode);
            // A bare contact and coil: no label crosses the compared band.
            doc.work().ladder.contact(1, 1) = {Kind::DIn, 1, NormallyOpen};
            const QString out = path(QStringLiteral("mode-%1.pdf").arg(mode));
            printPdf(doc, out, {sections({LadderSection}), 1, 24});
            const QImage page = pdf::render(out, 1, 150);
            QVERIFY(!page.isNull());
            // The page layout: 93 % usable, 4 % margins, lines H / 26 high
            // below a header of 1.3 lines, contacts 100/966 of the width.
            const double w = page.width() * 0.93, h = page.height() * 0.93;
            const double x0 = page.width() * 0.04, y0 = page.height() * 0.04;
            const double r = h / 26, wc = w * 100 / 966, wl = w * 30 / 966;
            const auto region = [&](double left, PictureSet set) {
                // The symbol band, rows 16..46 of the 60-row cell plan, matched
                // within a few pixels of where the layout puts it.
                const QSize size(qRound(wc), qRound(r));
                const int bandTop = qRound(r * 16 / 60), bandHeight = qRound(r * 30 / 60);
                double toSet[2];
                for (const int s : {0, 1}) {
                    const QImage ref = reference({set, set == PictureSet::Coil ? 1 : 0}, SymbolSet(s), size)
                                           .copy(0, bandTop, size.width(), bandHeight);
                    toSet[s] = 1e9;
                    for (int dy = -3; dy <= 3; ++dy)
                        for (int dx = -3; dx <= 3; ++dx)
                            toSet[s] = std::min(
                                toSet[s], difference(page.copy(qRound(left) + dx, qRound(y0 + 1.3 * r) + bandTop + dy,
                                                               size.width(), bandHeight),
                                                     ref));
                }
                return std::pair{toSet[mode], toSet[1 - mode]};
            };
            for (const auto &[left, set] : {std::pair{x0 + wl, PictureSet::NormallyOpen},
                                            std::pair{x0 + wl + (wl + wc), PictureSet::NormallyClosed},
                                            std::pair{x0 + wl + 5 * (wl + wc), PictureSet::Coil}}) {
                const auto [own, other] = region(left, set);
                QVERIFY2(
                    own * 1.5 < other,
                    qPrintable(
                        QStringLiteral("mode %1 set %2: own %3 other %4").arg(mode).arg(int(set)).arg(own).arg(other)));
            }
        }
    }

    void workUnchanged()
    {
        Document doc(m_dialogs);
        fillWork(doc.work());
        const WorkSnapshot before(doc.work());
        const QString out = path(QStringLiteral("all.pdf"));
        const PrintOutcome outcome = printPdf(doc, out, {allSections(), 1, 256});
        QVERIFY(outcome.pages >= 11 + 4);
        QCOMPARE(pdf::pageCount(out), outcome.pages);
        QVERIFY(WorkDiff(before, doc.work()).empty());
    }
};

int runPrintTest(int argc, char **argv)
{
    PrintTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PrintTest.moc"
