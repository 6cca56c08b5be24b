/*
 * Builds the run-time screen window, with one tab per screen index from 0 to ScreenCount-1, each a
 * grid of sub-screen rows whose columns read and write the Work through the screen rules
 * functions. The static `screenPage` describes one tab's columns and the controls under its grid.
 * The constructor builds every page up front, then adds a total label per screen, the priority,
 * screen, cycle and preview labels, and an LCD preview. `recordChanged` refreshes those from the
 * current tab and row, while `CellTyping` feeds each keystroke in a line column into a copy of the
 * record, so the preview follows typing without changing the work. `m_typing` also marks that
 * construction has finished.
 */
#include "RunTimeScreenForm.h"

#include "CellTyping.h"
#include "LcdWidget.h"

#include <QLabel>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace px3 {

namespace {

// Tab indices are zero-based while `slotOf` is given a one-based number, hence s + 1; for example,
// tab 0 asks for slot number 1 and tab 3 for number 4.
Screen &screenAt(Work &w, int s)
{
    return w.runTimeScreens[slotOf(s + 1, ScreenCount)];
}
// Const twin for the read-only lambdas; it uses the same s + 1 mapping.
const Screen &screenAt(const Work &w, int s)
{
    return w.runTimeScreens[slotOf(s + 1, ScreenCount)];
}

// The tab captions "1".."32" live as long as the program.
Bilingual screenTab(int s)
{
    // Built once, on the first call. Each caption is the index itself, so tab s reads
    // `std::to_string(s)`, and s must lie in 0..ScreenCount-1 because the array is indexed without
    // a check.
    static const std::array<std::string, ScreenCount> Names = [] {
        std::array<std::string, ScreenCount> names;
        for (int i = 0; i < ScreenCount; ++i)
            names[std::size_t(i)] = std::to_string(i);
        return names;
    }();
    const std::string &n = Names[std::size_t(s)];
    // Both languages share the same caption text.
    return {n, n};
}

// Shared base of the sub-screen columns: text, colour and editability all come from the subScreen
// rules for screen s, row n and field f, so each column only adds its editor and commit.
ParameterColumn field(int s, Bilingual header, int width, SubScreenField f)
{
    ParameterColumn c{.header = header, .width = width};
    c.text = [s, f](const Work &w, int n, Language l) { return utf8ToQString(subScreenCellText(w, s, n, f, l)); };
    c.colour = [s, f](const Work &w, int n) { return redWhen(subScreenFieldRed(w, s, n, f)); };
    c.editable = [s, f](const Work &w, int n) { return subScreenFieldEditable(w, s, n, f); };
    return c;
}

} // namespace

ParameterTableSpec RunTimeScreenForm::screenPage(int s)
{
    // Generic over the constness of w, so one lambda serves both reads (const Work) and commits
    // (Work&). The row n is handed to `slotOf` as is, that is, as a one-based sub-screen number.
    const auto subAt = [s](auto &w, int n) -> auto & { return screenAt(w, s)[slotOf(n, SubScreenCount)]; };
    // Only the first tab carries tab message 89; every other tab gets -1.
    ParameterTableSpec page{.rowCount = SubScreenCount,
                            .tab = screenTab(s),
                            .tabMessage = s == 0 ? 89 : -1,
                            .gridName = QStringLiteral("RunTimeScreenStringGrid"),
                            .index = s};
    const auto lineText = [s, subAt](Bilingual header, int line) {
        return withLcdLineEditor(field(s, header, 135, line == 1 ? SubScreenField::Line1 : SubScreenField::Line2),
                                 subAt, line, enterScreenLine, true);
    };
    // Each entry pairs a Column value with its spec. Param.No's list length depends on the row's
    // parameter type, so it changes when the type does, while Row and Col offer fixed counts of 2
    // and `LcdColumns`.
    page.setColumns<Column>({
        {SubScrNo, ParameterColumn{.header = {"SubScr.No", "Alt Ekr.No"},
                                   .width = 57,
                                   .text = [](const Work &, int n, Language) { return QString::number(n); }}},
        {Active, [s] {
             ParameterColumn c = field(s, {"Active", "Aktif"}, 35, SubScreenField::Active);
             c.editor = CellEditor::Toggle;
             // The toggle ignores the entry value and flips through `toggleSubScreenActive`, which
             // is given the whole screen rather than the single row.
             c.commit = [s](Work &w, int n, const QVariant &) { return toggleSubScreenActive(screenAt(w, s), n); };
             return c;
         }()},
        {Line1, lineText({"Line 1", "1.Satır"}, 1)},
        {Line2, lineText({"Line 2", "2.Satır"}, 2)},
        {Parameter, withListEditor(
                        field(s, {"Parameter", "Parametre"}, 106, SubScreenField::Parameter),
                        [](const Work &, int, Language l) {
                            // The list follows the order of `screenParameterTypes`. The current
                            // index is the stored `ParameterType`, and a choice goes through
                            // `chooseScreenParameterType` with the whole Work.
                            QStringList items;
                            for (const Bilingual &t : screenParameterTypes())
                                items << utf8ToQString(t(l));
                            return items;
                        },
                        [subAt](const Work &w, int n) { return subAt(w, n).ParameterType(); },
                        [s](Work &w, int n, int i) { return chooseScreenParameterType(w, s, n, i); })},
        {ParamNo, withNumberListEditor(
                      field(s, {"Param.No", "Param.No"}, 55, SubScreenField::ParameterNo),
                      [subAt](const Work &w, int n) { return screenParameterNumberCount(subAt(w, n).ParameterType()); },
                      [subAt](const Work &w, int n) { return subAt(w, n).ParameterNo(); },
                      [s](Work &w, int n, int number) { return chooseScreenParameterNo(w, s, n, number); })},
        {Row, withNumberListEditor(
                  field(s, {"Row", "Satır"}, 25, SubScreenField::Row), fixedCount(2),
                  [subAt](const Work &w, int n) { return subAt(w, n).Row(); },
                  [s](Work &w, int n, int row) { return chooseScreenRow(w, s, n, row); })},
        {Col, withNumberListEditor(
                  field(s, {"Col.", "Kol."}, 25, SubScreenField::Column), fixedCount(LcdColumns),
                  [subAt](const Work &w, int n) { return subAt(w, n).Column(); },
                  [s](Work &w, int n, int column) { return chooseScreenColumn(w, s, n, column); })},
        {Duration, [s, subAt] {
             ParameterColumn c = field(s, {"Duration", "Süre"}, 45, SubScreenField::Duration);
             // The duration uses a fixed mask: editText renders the stored value through it, and
             // the typed text reaches `enterScreenDuration` unparsed, leaving acceptance to that
             // call.
             c.editor = CellEditor::Masked;
             c.mask = [](const Work &, int) { return std::string(ScreenDurationMask); };
             c.editText = [subAt](const Work &w, int n) {
                 return utf8ToQString(maskedEditText(ScreenDurationMask, subAt(w, n).Duration()));
             };
             c.commit = [subAt](Work &w, int n, const QVariant &entry) {
                 return enterScreenDuration(subAt(w, n), entry.toString().toStdString());
             };
             return c;
         }()},
        {BackLight, withListEditor(
                        field(s, {"B/Light", "Işık"}, 44, SubScreenField::BackLight),
                        [](const Work &, int, Language l) {
                            QStringList items;
                            // Offers one entry per backlight index from 0 to BackLightCount-1, and
                            // the current index is the stored `BackLight` value.
                            for (int i = 0; i < BackLightCount; ++i)
                                items << utf8ToQString(backLightText(i, l));
                            return items;
                        },
                        [subAt](const Work &w, int n) { return subAt(w, n).BackLight(); },
                        [subAt](Work &w, int n, int i) { return chooseScreenBackLight(subAt(w, n), i); })},
        {Comment, commentColumn(subAt, 280)},
    });

    // The welcome tab gets the flash times and the I/O screen backlight instead of the ladder
    // comment and loops, and it returns early so the two control sets never mix.
    if (s == 0) {
        // One flag shapes each box: it picks the object name, title message 91 or 92, and the
        // stored on or off time. Only the on box gets note 93.
        const auto flashBox = [](bool on) {
            return ParameterControl{
                .kind = ParameterControl::Kind::EditBox,
                .objectName = on ? QStringLiteral("FlashOnTimeMaskEdit") : QStringLiteral("FlashOffTimeMaskEdit"),
                .title = message(on ? 91 : 92),
                .text = [on](const Work &w) {
                    const ScreenSettings &st = w.screenSettings;
                    return utf8ToQString(maskedEditText(FlashTimeMask, on ? st.FlashOnTime() : st.FlashOffTime()));
                },
                .mask = std::string(FlashTimeMask),
                .commit = [on](Work &w, const QVariant &entry) {
                    return enterFlashTime(w.screenSettings, on, entry.toString().toStdString());
                },
                .note = on ? message(93) : Bilingual{},
            };
        };
        // The radio group's index runs over 0..IOScreenBackLightCount-1, and its heading is
        // message 94.
        page.controls = {
            flashBox(true),
            flashBox(false),
            ParameterControl{
                .kind = ParameterControl::Kind::RadioGroup,
                .objectName = QStringLiteral("IOScreenBackLightRadioGroup"),
                .title = message(96),
                .items = [](Language l) {
                    QStringList items;
                    for (int i = 0; i < IOScreenBackLightCount; ++i)
                        items << utf8ToQString(ioScreenBackLightText(i, l));
                    return items;
                },
                .current = [](const Work &w) { return w.screenSettings.IOScreenBackLight(); },
                .mask = {},
                .commit = [](Work &w, const QVariant &entry) {
                    return chooseIOScreenBackLight(w.screenSettings, entry.toInt());
                },
                .heading = message(94),
            },
        };
        return page;
    }
    // On screens past the welcome tab, the ladder comment, whether it is shown, and the loop count
    // are read from element 0 of the screen, while some commits are given the whole screen.
    page.controls = {
        ParameterControl{
            .kind = ParameterControl::Kind::RadioGroup,
            .objectName = QStringLiteral("LadderCommentRadioGroup"),
            .title = message(97),
            .items = [](Language l) {
                // Index 0 is "no" and index 1 is "yes", matching `current` returning 1 when shown
                // and `commit` treating only 1 as shown.
                return QStringList{utf8ToQString(yesNoText(false, l)), utf8ToQString(yesNoText(true, l))};
            },
            .current = [s](const Work &w) { return ladderCommentShown(screenAt(w, s)[0]) ? 1 : 0; },
            .mask = {},
            .commit = [s](Work &w, const QVariant &entry) {
                return chooseScreenLadderCommentShown(screenAt(w, s), entry.toInt() == 1);
            },
        },
        ParameterControl{
            .kind = ParameterControl::Kind::EditBox,
            .objectName = QStringLiteral("LadderCommentEdit"),
            .title = {"LC:", "ÇA:"},
            .text = [s](const Work &w) { return utf8ToQString(cp1254ToUtf8(screenAt(w, s)[0].LadderComment())); },
            .mask = {},
            .maxLength = int(LadderCommentCapacity),
            .commit = [s](Work &w, const QVariant &entry) {
                // The box shows stored text converted from cp1254, while the typed text goes to
                // `enterLadderComment` as UTF-8, and `maxLength` caps the entry at
                // `LadderCommentCapacity`.
                return enterLadderComment(screenAt(w, s)[0], entry.toString().toStdString());
            },
        },
        ParameterControl{
            .kind = ParameterControl::Kind::EditBox,
            .objectName = QStringLiteral("LoopsMaskEdit"),
            .title = message(98),
            .text = [s](const Work &w) {
                return utf8ToQString(maskedEditText(ScreenLoopsMask, screenAt(w, s)[0].NumberOfLoops()));
            },
            .mask = std::string(ScreenLoopsMask),
            .commit = [s](Work &w, const QVariant &entry) {
                // Loops are read from element 0 but entered through the whole screen.
                return enterScreenLoops(screenAt(w, s), entry.toString().toStdString());
            },
            .note = {"loop(s)", "tekrar"},
        },
    };
    return page;
}

// The base form receives all ScreenCount pages at once, together with message 86 and the form's
// object name.
RunTimeScreenForm::RunTimeScreenForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context,
                    [] {
                        std::vector<ParameterTableSpec> pages;
                        for (int s = 0; s < ScreenCount; ++s)
                            pages.push_back(screenPage(s));
                        return pages;
                    }(),
                    86, QStringLiteral("RunTimeScreenForm"), parent)
{
    // Sized ScreenCount so that screen numbers index it directly; slot 0 stays null because the
    // welcome tab gets no total label.
    m_totals.resize(ScreenCount, nullptr);
    for (int s = 0; s < ScreenCount; ++s) {
        if (s == 0)
            continue;
        // This is the area under tab s's grid, so each total appears only on its own tab.
        QVBoxLayout *area = pageArea(s);
        auto *total = new QLabel(this);
        total->setObjectName(QStringLiteral("TotalDurationLabel"));
        area->addWidget(total);
        m_totals[std::size_t(s)] = total;
    }

    QVBoxLayout *bottom = bottomArea();
    // The tabs run from the least to the most prior screen.
    m_priority = new QLabel(this);
    m_priority->setObjectName(QStringLiteral("PriorityLabel"));
    insertAboveTabs(m_priority);
    m_screenLabel = new QLabel(this);
    m_screenLabel->setObjectName(QStringLiteral("SelectedScreenLabel"));
    // The selected screen's title is shown in bold.
    QFont bold = m_screenLabel->font();
    bold.setBold(true);
    m_screenLabel->setFont(bold);
    m_cycle = new QLabel(this);
    m_cycle->setObjectName(QStringLiteral("CycleLabel"));
    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QStringLiteral("SelectedScreenForLCDLabel"));
    m_preview = new LcdWidget(this);
    // The preview draws rulers along its edges.
    m_preview->setRulers(true);
    m_degreeNote = new QLabel(this);
    m_degreeNote->setObjectName(QStringLiteral("DegreeNoteLabel"));
    // Its room stays while it is hidden: the window keeps its size and
    // "Done" its place as a line is typed.
    QSizePolicy keepRoom = m_degreeNote->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_degreeNote->setSizePolicy(keepRoom);
    // Hidden until typing in a line cell begins.
    m_degreeNote->hide();
    bottom->addWidget(m_screenLabel);
    bottom->addWidget(m_cycle);
    bottom->addWidget(m_previewLabel);
    bottom->addWidget(m_preview, 0, Qt::AlignLeft);
    bottom->addWidget(m_degreeNote);

    // While a line is typed: message 188, and the preview follows every
    // keystroke with what leaving the box stores.
    m_typing = new CellTyping(
        this, [](const QModelIndex &cell) { return cell.column() == Line1 || cell.column() == Line2; });
    // Every tab's grid is watched, and the predicate given to `CellTyping` limits tracking to the
    // Line1 and Line2 columns.
    for (int s = 0; s < ScreenCount; ++s)
        m_typing->watch(grid(s));
    // When typing stops, `recordChanged` redraws the preview from the stored record, replacing the
    // keystroke-by-keystroke view.
    connect(m_typing, &CellTyping::typingChanged, this, [this](bool typing) {
        m_degreeNote->setVisible(typing);
        if (!typing)
            recordChanged();
    });
    connect(m_typing, &CellTyping::typed, this, [this](const QModelIndex &cell, const QString &text) {
        // A copy is taken so that `enterScreenLine` can show its result in the preview without
        // touching the work. `cell.row() + 1` turns the zero-based grid row into a one-based
        // sub-screen.
        SubScreenRecord r = screenAt(work(), currentPage())[slotOf(cell.row() + 1, SubScreenCount)];
        enterScreenLine(r, cell.column() == Line1 ? 1 : 2, text.toStdString());
        // The title follows the typed row, which may differ from the row `currentSub` reports.
        m_previewLabel->setText(utf8ToQString(subScreenTitle(currentPage(), cell.row() + 1, language())));
        showPreview(subScreenPreview(work(), r));
    });
    // Runs last, when `m_typing` and every label exist, so the first fill of texts and preview is
    // not skipped.
    UpdateLanguage();
}

QLabel *RunTimeScreenForm::totalLabel(int screen) const
{
    // Screen 0 and any out-of-range number give null.
    return screen >= 1 && screen < ScreenCount ? m_totals[std::size_t(screen)] : nullptr;
}

int RunTimeScreenForm::currentSub() const
{
    // Falls back to sub-screen 1 for any record outside 1..SubScreenCount, such as 0.
    const int r = currentRecord();
    return r >= 1 && r <= SubScreenCount ? r : 1;
}

void RunTimeScreenForm::UpdateLanguage()
{
    ParameterForm::UpdateLanguage();
    // Before the constructor sets `m_typing`, the labels may not exist yet, so only the base part
    // runs.
    if (!m_typing)
        return;
    const Language lang = language();
    m_priority->setText(QStringLiteral("⟶ ") + utf8ToQString(messageText(102, lang)));
    m_degreeNote->setText(utf8ToQString(messageText(188, lang)));
    recordChanged();
}

void RunTimeScreenForm::recordChanged()
{
    if (!m_typing) // still being built
        return;
    const Language lang = language();
    const int s = currentPage();
    const int sub = currentSub();
    const Screen &screen = screenAt(work(), s);
    m_screenLabel->setText(utf8ToQString(screenTitle(s, lang)));
    m_previewLabel->setText(utf8ToQString(subScreenTitle(s, sub, lang)));
    // Refreshes the totals of every screen, not only the current tab.
    for (int i = 1; i < ScreenCount; ++i)
        m_totals[std::size_t(i)]->setText(utf8ToQString(screenTotalText(screenAt(work(), i), lang)));
    // The cycle the controller runs through.
    const int k = activeSubScreenCount(screen);
    QString cycle;
    for (int i = 1; i <= k; ++i)
        cycle += QString::number(i) + QStringLiteral(" → ");
    m_cycle->setText(k > 0 ? cycle + QStringLiteral("1") : QStringLiteral("-"));
    // While a line is being typed, the preview belongs to the typed handler, so this refresh
    // leaves it alone.
    if (!m_typing->typing())
        showPreview(subScreenPreview(work(), s, sub));
}

void RunTimeScreenForm::showPreview(const LcdPreview &preview)
{
    // Passes the preview's text and its marked cells to the LCD widget.
    m_preview->setContents(preview.text, preview.marked);
}

} // namespace px3
