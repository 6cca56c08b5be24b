#include "DocumentPrint.h"

#include "LadderPrint.h"
#include "PrintSession.h"
#include "model/Assert.h"
#include "model/Messages.h"
#include "model/ScreenRules.h"
#include "storage/Document.h"
#include "tables/AnalogComparatorForm.h"
#include "tables/MenuDesignerForm.h"
#include "tables/ParameterForm.h"
#include "tables/ParameterWindows.h"
#include "tables/StateMachineForm.h"

#include <QTabBar>

#include <array>

namespace px3 {

namespace {

void printLadder(PrintSession &s, const PrintSection &, const Document &document, const PrintRequest &request)
{
    PrintLadderDiagram(s, document.work(), request.startRow, request.endRow);
}

// The window of a section, made for the work only to be read, never shown,
// in the work's language.
std::unique_ptr<ParameterForm> sectionWindow(const PrintSection &section, const Document &document)
{
    const TableContext context{const_cast<Document *>(&document)};
    auto window = createParameterWindow(section.menuItem, context, nullptr);
    if (window)
        window->UpdateLanguage();
    return window;
}

QString joined(const QString &title, const QString &part)
{
    return title + QStringLiteral(" - ") + part;
}

// A parameter window's grid under the window's title. A page of a window of
// several grids is read from its own model: the tab the user left the
// window on stays where it was.
void printTable(PrintSession &s, const PrintSection &section, const Document &document, const PrintRequest &)
{
    const auto window = sectionWindow(section, document);
    if (!PX3_CHECK(window != nullptr) || !PX3_CHECK(section.page < window->pageCount()))
        return;
    // A page's title is its box's caption: the window's title or the
    // machine's name, and the page's tab.
    const QString title = section.page >= 0 ? section.caption(s.language()) : window->windowTitle();
    const ParameterTableModel &grid = section.page >= 0 ? *window->model(section.page) : *window->model();
    const int rows = grid.rowCount();
    const int firstPart = section.breakAfter > 0 ? std::min(rows, section.breakAfter) : rows;
    s.PrintPageHeader();
    s.PrintPageTitle(title);
    s.setDivisor(section.divisor);
    s.PrintGridTable(grid, section.topOffset, 1, firstPart + 1);
    if (firstPart == rows)
        return;
    // The rest under the header and title again, those in the page's own size.
    s.newPage();
    s.setDivisor(PrintSession::DefaultDivisor);
    s.PrintPageHeader();
    s.PrintPageTitle(title);
    s.setDivisor(section.divisor);
    s.PrintGridTable(grid, section.topOffset, firstPart + 1, rows + 1);
}

// Grid rows are 19 layout units apart; a grid is that many rows and a rule high.
int gridHeight(const ParameterTableModel &grid)
{
    return (grid.rowCount() + 1) * 19 + 1;
}

// A page per menu level: the level's title ("Menu Design - Level 2"), its
// password prompt and its 32 lines, the lines below the prompt's grid as
// high as the designer shows it plus the room of its note.
void printMenuDesign(PrintSession &s, const PrintSection &section, const Document &document, const PrintRequest &)
{
    const auto window = sectionWindow(section, document);
    auto *menu = qobject_cast<MenuDesignerForm *>(window.get());
    if (!PX3_CHECK(menu != nullptr && menu->tabs() != nullptr))
        return;
    constexpr int LinesOffset = 2 * ParameterForm::RowHeight + 3 + 112;
    for (int level = 1; level <= menu->pageCount(); ++level) {
        if (level > 1) {
            s.newPage();
            s.SetPageGeometry();
        }
        s.PrintPageHeader();
        s.PrintPageTitle(joined(menu->windowTitle(), menu->tabs()->tabText(level - 1)));
        s.setDivisor(section.divisor);
        const ParameterTableModel &password = *menu->passwordModel(level);
        s.PrintGridTable(password, section.topOffset, 1, password.rowCount() + 1);
        const ParameterTableModel &lines = *menu->model(level - 1);
        s.PrintGridTable(lines, LinesOffset, 1, lines.rowCount() + 1);
    }
}

// Four screens a page under the window's title, the welcome screen first:
// each screen's name ("Screen No: 5  -  Scr5") over the grid of its four
// sub-screens.
void printRunTimeScreens(PrintSession &s, const PrintSection &section, const Document &document, const PrintRequest &)
{
    const auto window = sectionWindow(section, document);
    if (!PX3_CHECK(window != nullptr))
        return;
    constexpr int ScreensPerPage = 4;
    for (int screen = 0; screen < window->pageCount(); ++screen) {
        const int k = screen % ScreensPerPage;
        if (k == 0) {
            if (screen > 0) {
                s.newPage();
                s.SetPageGeometry();
            }
            s.PrintPageHeader();
            s.PrintPageTitle(window->windowTitle());
        }
        const ParameterTableModel &grid = *window->model(screen);
        s.setDivisor(section.divisor);
        const int step = k * (gridHeight(grid) + 48);
        // The name sits 8 units lower than the grid's offset but measured from
        // the page's edge, not from its margin: just above the grid.
        s.SetTableFont();
        s.textOut(s.left() + s.scaleToPage(22), s.scaleToPage(step + section.topOffset + 8),
                  utf8ToQString(screenTitle(screen, s.language())));
        s.PrintGridTable(grid, step + section.topOffset, 1, grid.rowCount() + 1);
    }
}

// The eight alarms of a clock alarm window on one page: for each tab its
// title ("Weekly Alarms - RTCWA1") and its grid, the blocks spaced by the
// grid's height. A title's top y is i title spacings L and i - 1 grids down;
// the grid follows at the offset y - 0.4 L (first) or y - 0.5 L, taken in the
// divisor in force before the alarm's own is set.
void printAlarms(PrintSession &s, const PrintSection &section, const Document &document, const PrintRequest &)
{
    const auto window = sectionWindow(section, document);
    QTabBar *tabs = window ? window->tabs() : nullptr;
    if (!PX3_CHECK(tabs != nullptr))
        return;
    // The grid is turned to each alarm by itself: the tabs stay where the
    // user left them.
    ParameterTableModel &grid = *window->model();
    s.PrintPageHeader();
    s.SetTitleFont();
    const int spacing = 2 * s.textHeight();
    const int gridRows = grid.rowCount() + 1; // with the header
    for (int i = 1; i <= tabs->count(); ++i) {
        grid.setPage(i - 1);
        const int y = s.top() + i * spacing + s.scaleToPage((i - 1) * gridRows * 19);
        // Every title in the size of the first, whatever the tables' divisor.
        const int divisor = s.divisor();
        s.setDivisor(PrintSession::DefaultDivisor);
        s.printTitleAt(joined(window->windowTitle(), tabs->tabText(i - 1)), y);
        const int top = int(std::int64_t(y - spacing * (i == 1 ? 4 : 5) / 10) * divisor / s.width());
        s.setDivisor(section.divisor);
        s.PrintGridTable(grid, top, 1, grid.rowCount() + 1);
    }
}

const std::array<PrintSection, PrintSectionCount> Sections = {{
    {.number = 1, .message = 198, .print = printLadder},
    {.number = 2, .message = 29, .menuItem = "DiscreteInputsMenuItem", .divisor = 700, .topOffset = 53},
    {.number = 3, .message = 28, .menuItem = "DiscreteOutputsMenuItem", .divisor = 650, .topOffset = 50},
    {.number = 4, .message = 30, .menuItem = "AuxillariesMenuItem", .divisor = 720, .topOffset = 55},
    {.number = 5, .message = 169, .menuItem = "TimerTicksMenuItem", .divisor = 700, .topOffset = 53},
    {.number = 6, .message = 27, .menuItem = "CountersMenuItem", .divisor = 750, .topOffset = 57},
    {.number = 7,
     .message = 149,
     .secondMessage = 152,
     .menuItem = "CounterComparatorsMenuItem",
     .divisor = 720,
     .topOffset = 55,
     .page = 1},
    {.number = 8, .message = 160, .menuItem = "FastInputScalerMenuItem", .divisor = 700, .topOffset = 53},
    {.number = 9,
     .message = 131,
     .text = {"Sm_A Inputs", "Sm_A Girişler"},
     .menuItem = "StateMachineMenuItem",
     .divisor = 650,
     .topOffset = 50,
     .page = StateMachineForm::InputsA},
    {.number = 10,
     .message = 131,
     .text = {"Sm_A Outputs", "Sm_A Çıkışlar"},
     .menuItem = "StateMachineMenuItem",
     .divisor = 650,
     .topOffset = 50,
     .page = StateMachineForm::OutputsA},
    {.number = 11,
     .message = 132,
     .text = {"Sm_B Inputs", "Sm_B Girişler"},
     .menuItem = "StateMachineMenuItem",
     .divisor = 650,
     .topOffset = 50,
     .page = StateMachineForm::InputsB},
    {.number = 12,
     .message = 132,
     .text = {"Sm_B Outputs", "Sm_B Çıkışlar"},
     .menuItem = "StateMachineMenuItem",
     .divisor = 650,
     .topOffset = 50,
     .page = StateMachineForm::OutputsB},
    {.number = 13, .message = 146, .menuItem = "KeysMenuItem", .divisor = 700, .topOffset = 53},
    {.number = 14, .message = 166, .menuItem = "_0_10V_AnalogInputsMenuItem", .divisor = 750, .topOffset = 57},
    {.number = 15,
     .message = 171,
     .secondMessage = 152,
     .menuItem = "AnalogComparatorsMenuItem",
     .divisor = 700,
     .topOffset = 53,
     .page = AnalogComparatorForm::PresetPage},
    {.number = 16,
     .message = 171,
     .secondMessage = 175,
     .menuItem = "AnalogComparatorsMenuItem",
     .divisor = 700,
     .topOffset = 53,
     .page = AnalogComparatorForm::HysteresisPage},
    {.number = 17, .message = 165, .menuItem = "SystemFlagsMenuItem", .divisor = 650, .topOffset = 50},
    {.number = 18,
     .message = 106,
     .menuItem = "PX3MenuDesignerMenuItem",
     .divisor = 815,
     .topOffset = 77,
     .print = printMenuDesign},
    {.number = 19, .message = 209, .menuItem = "PswdMenuItem", .divisor = 650, .topOffset = 50},
    {.number = 20, .message = 207, .menuItem = "CfgFlgMenuItem", .divisor = 650, .topOffset = 50},
    {.number = 21, .message = 224, .menuItem = "WeeklyAlarmsMenuItem", .divisor = 880, .print = printAlarms},
    {.number = 22, .message = 228, .menuItem = "YearlyAlarmsMenuItem", .divisor = 910, .print = printAlarms},
    {.number = 23, .message = 10, .menuItem = "TimersMenuItem", .divisor = 1010, .topOffset = 56},
    {.number = 24,
     .message = 149,
     .secondMessage = 151,
     .menuItem = "CounterComparatorsMenuItem",
     .divisor = 1010,
     .topOffset = 56,
     .page = 0},
    {.number = 25,
     .message = 131,
     .text = {"Sm_A Table", "Sm_A Tablosu"},
     .menuItem = "StateMachineMenuItem",
     .divisor = 1000,
     .topOffset = 55,
     .breakAfter = 32,
     .page = StateMachineForm::TableA},
    {.number = 26,
     .message = 132,
     .text = {"Sm_B Table", "Sm_B Tablosu"},
     .menuItem = "StateMachineMenuItem",
     .divisor = 1000,
     .topOffset = 55,
     .breakAfter = 32,
     .page = StateMachineForm::TableB},
    {.number = 27,
     .message = 171,
     .secondMessage = 151,
     .menuItem = "AnalogComparatorsMenuItem",
     .divisor = 980,
     .topOffset = 54,
     .page = AnalogComparatorForm::TablePage},
    {.number = 28,
     .message = 86,
     .menuItem = "RunTimeScreenMenuItem",
     .divisor = 970,
     .topOffset = 85,
     .print = printRunTimeScreens},
}};

QString fromUtf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

QString PrintSection::caption(Language lang) const
{
    QString c = fromUtf8(messageText(message, lang));
    if (secondMessage >= 0)
        c += QStringLiteral(" - ") + fromUtf8(messageText(secondMessage, lang));
    else if (!text.en.empty())
        c += QStringLiteral(" - ") + fromUtf8(text(lang));
    return c;
}

std::span<const PrintSection> printSections()
{
    return Sections;
}

const PrintSection &printSection(int number)
{
    PX3_CHECK(number >= 1 && number <= PrintSectionCount);
    return Sections[std::size_t(std::clamp(number, 1, PrintSectionCount) - 1)];
}

void printSection(PrintSession &session, const PrintSection &section, const Document &document,
                  const PrintRequest &request)
{
    (section.print ? section.print : printTable)(session, section, document, request);
}

std::expected<PrintOutcome, QString> printDocument(PrintJobs &jobs, const Document &document, const QString &caption,
                                                   const PrintRequest &request, QDate date)
{
    PrintSession session(jobs, caption, document.language(), date);
    session.setPageCounter(1);
    PrintOutcome outcome;
    for (const bool landscape : {false, true}) {
        bool printed = false;
        for (const PrintSection &section : Sections) {
            if (section.landscape() != landscape || !request.sections.test(std::size_t(section.number - 1)))
                continue;
            if (printed) {
                session.newPage();
            } else if (!session.beginJob(landscape ? QPageLayout::Landscape : QPageLayout::Portrait)) {
                return std::unexpected(QStringLiteral("the printer refused the job"));
            }
            printed = true;
            session.SetPageGeometry();
            printSection(session, section, document, request);
        }
        session.endJob();
        if (!landscape)
            outcome.portraitPages = session.pageCounter() - 1;
    }
    outcome.pages = session.pageCounter() - 1;
    return outcome;
}

} // namespace px3
