// The parameter-window pattern itself, on a window made for the test over
// the counter table: pages with remembered tabs that lock while a cell is
// edited, pages built for an index, colours and marked rows from the rules,
// lists that depend on the row, several messages for one edit, controls
// under a grid whose changes are undo steps, and a closing hook.

#include "TableDriver.h"

#include "editor/Captions.h"
#include "model/CounterRules.h"
#include "tables/AnalogInputForm.h"
#include "tables/CounterComparatorForm.h"
#include "tables/ParameterDelegate.h"
#include "tables/ParameterWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>

using namespace px3;
using namespace px3::testing;

namespace {

// A test window built from three page specs: a type page over counters 1..4, then preset pages for
// indices 0 and 1. Message 149 and the object name go to the ParameterForm base. When the form
// closes, a hook returns message 185 as a warning while counter 1 has type 1.
class PagedForm : public ParameterForm
{
public:
    // The enum values are the column indices, and ColumnCount must equal the number of columns
    // passed to setColumns; columnsFollowTheirEnum checks that.
    enum TypeColumn { No, Type, Preset, MinSet, ColumnCount };
    enum class PresetColumn { No, Value, ColumnCount };
    // An int copy of the scoped enum's value, so tests can pass it where a plain column number is
    // expected.
    static constexpr int PresetValue = int(PresetColumn::Value);

    explicit PagedForm(const TableContext &context, QWidget *parent = nullptr)
        : ParameterForm(context, {typePage(), presetPage(0), presetPage(1)}, 149, QStringLiteral("PagedForm"), parent)
    {
        // The hook runs as the form closes and returns the messages to show. An empty vector shows
        // nothing, which is why Done with counter 1 at type 0 raises no dialog.
        setOnClose([](const Work &w) {
            return w.counters[0].Type() == 1 ? std::vector<EditMessage>{{185, MsgWarning, {}}} : std::vector<EditMessage>{};
        });
    }

    static ParameterTableSpec typePage()
    {
        // Maps a 1-based row number to the counter, so row 1 is counters[0]. The generic parameter
        // lets the same lambda serve the const Work in text and the mutable Work in commit.
        const auto at = [](auto &w, int n) -> auto & { return w.counters[std::size_t(n - 1)]; };
        ParameterColumn type{.header = {"Type", "Tip"}, .width = 50, .editor = CellEditor::List};
        type.text = [at](const Work &w, int n, Language l) { return utf8ToQString(counterTypeText(at(w, n).Type(), l)); };
        // A row of type 1 is drawn blue and any other black; colourMarkedRowsAndRowLists checks
        // both.
        type.colour = [at](const Work &w, int n) { return at(w, n).Type() == 1 ? CellColour::Blue : CellColour::Black; };
        // The list index equals the type value, so current can return Type() directly as the
        // selected index.
        type.items = [](const Work &, int, Language l) {
            return QStringList{utf8ToQString(counterTypeText(0, l)), utf8ToQString(counterTypeText(1, l))};
        };
        type.current = [at](const Work &w, int n) { return at(w, n).Type(); };
        // A new type starts the row's list over.
        type.commit = [at](Work &w, int n, const QVariant &entry) {
            // Choosing the type already stored returns ignored and leaves the preset alone. A
            // different type stores it and puts the preset back to 1. For example, counter 2
            // switched to type 1 gets preset 1.
            if (entry.toInt() == at(w, n).Type())
                return EditResult::ignored();
            at(w, n).setType(entry.toInt());
            at(w, n).setPreset(1);
            return EditResult::done();
        };

        // The list is 1..2 counting up and 1..4 counting down.
        ParameterColumn preset{.header = {"Preset", "Preset"}, .width = 50, .editor = CellEditor::List};
        preset.text = [at](const Work &w, int n, Language) { return QString::number(at(w, n).Preset()); };
        // With type 0 the items are "1","2"; with type 1 they are "1".."4". The list length is
        // read from the row each time it opens.
        preset.items = [at](const Work &w, int n, Language) {
            QStringList items;
            for (int i = 1; i <= (at(w, n).Type() == 1 ? 4 : 2); ++i)
                items << QString::number(i);
            return items;
        };
        // The list is 0-based and the preset 1-based: preset 1 selects index 0, and commit adds
        // the 1 back.
        preset.current = [at](const Work &w, int n) { return at(w, n).Preset() - 1; };
        preset.commit = [at](Work &w, int n, const QVariant &entry) {
            at(w, n).setPreset(entry.toInt() + 1);
            return EditResult::done();
        };

        // Min.SET with a second message after the rule's own.
        ParameterColumn minSet{.header = {"Min.SET", "Min.SET"}, .width = 50, .editor = CellEditor::Masked};
        minSet.text = [at](const Work &w, int n, Language) { return QString::number(at(w, n).MinSet()); };
        minSet.mask = [](const Work &, int) { return std::string(CounterEditMask); };
        minSet.editText = [at](const Work &w, int n) {
            // Pads the value to the mask's width, so a Min.SET of 10 opens as "00010".
            return utf8ToQString(maskedEditText(CounterEditMask, at(w, n).MinSet()));
        };
        minSet.commit = [at](Work &w, int n, const QVariant &entry) {
            // The rule validates the text, stores it and puts its own messages in r. Message 24 is
            // appended after them, so typing 20 over a preset of 10 yields message 72 and then 24.
            EditResult r = enterCounterValueText(at(w, n), CounterField::MinSet, entry.toString().toStdString());
            r.further.push_back({24, MsgInformation, {}});
            return r;
        };

        // The first tab's caption comes from message 151, not from fixed texts, and the grid is
        // named TypeGrid.
        ParameterTableSpec page{.rowCount = 4, .tabMessage = 151, .gridName = QStringLiteral("TypeGrid")};
        // A retentive counter marks its row. The test expects a red background and white text in
        // every column but the name column.
        page.rowMarked = [at](const Work &w, int n) { return at(w, n).Retentive() != 0; };
        page.setColumns<TypeColumn>({
            {No, nameColumn({"No", "No"}, 40, QStringLiteral("Cnt"))},
            {Type, type},
            {Preset, preset},
            {MinSet, minSet},
        });
        return page;
    }

    // Counters 1..4 on page index 0, 5..8 on index 1; Cnt1's type and
    // preset under the first.
    static ParameterTableSpec presetPage(int index)
    {
        // The page index shifts the counter number by 4. On index 1, row 2 is counters[5], which
        // is counter 6.
        const auto at = [index](auto &w, int n) -> auto & { return w.counters[std::size_t(index * 4 + n - 1)]; };
        ParameterColumn value{.header = {"Preset", "Preset"}, .width = 55, .editor = CellEditor::Masked};
        value.text = [at](const Work &w, int n, Language) { return QString::number(at(w, n).Preset()); };
        value.mask = [](const Work &, int) { return std::string(CounterEditMask); };
        value.editText = [at](const Work &w, int n) {
            return utf8ToQString(maskedEditText(CounterEditMask, at(w, n).Preset()));
        };
        value.commit = [at](Work &w, int n, const QVariant &entry) {
            // Unlike Min.SET, the preset page adds no message of its own to the rule's result.
            return enterCounterValueText(at(w, n), CounterField::Preset, entry.toString().toStdString());
        };
        // The grid names PresetGrid0 and PresetGrid1 let a test tell which preset page is showing.
        ParameterTableSpec page{.rowCount = 4,
                                .tab = {"Presets", "Presetler"},
                                .gridName = QStringLiteral("PresetGrid%1").arg(index),
                                .index = index};
        page.setColumns<PresetColumn>({
            {PresetColumn::No, nameColumn({"No", "No"}, 40, QStringLiteral("Cnt"))},
            {PresetColumn::Value, value},
        });
        // Only the first preset page, the form's page 1, gets the radio group and the edit box
        // under its grid.
        if (index == 0) {
            // The buttons are found as TypeGroup0 and TypeGroup1, with the button's index equal to
            // the type value.
            page.controls.push_back({.kind = ParameterControl::Kind::RadioGroup,
                                     .objectName = QStringLiteral("TypeGroup"),
                                     .title = {"Cnt1 type", "Cnt1 tipi"},
                                     .items =
                                         [](Language l) {
                                             return QStringList{utf8ToQString(counterTypeText(0, l)),
                                                                utf8ToQString(counterTypeText(1, l))};
                                         },
                                     .current = [](const Work &w) { return w.counters[0].Type(); },
                                     .mask = {},
                                     .commit = [](Work &w, const QVariant &entry) {
                                         // Unlike the grid's Type commit, this one stores the type
                                         // without resetting the preset, so counter 1 keeps 10
                                         // after the click.
                                         w.counters[0].setType(entry.toInt());
                                         return EditResult::done();
                                     }});
            // PresetBox shows counter 1's preset padded by the mask and sends its entry through
            // the same rule as the grid's preset column.
            page.controls.push_back(
                {.kind = ParameterControl::Kind::EditBox,
                 .objectName = QStringLiteral("PresetBox"),
                 .title = {"Cnt1 preset", "Cnt1 preset"},
                 .text = [](const Work &w) { return utf8ToQString(maskedEditText(CounterEditMask, w.counters[0].Preset())); },
                 .mask = std::string(CounterEditMask),
                 .commit = [](Work &w, const QVariant &entry) {
                     return enterCounterValueText(w.counters[0], CounterField::Preset, entry.toString().toStdString());
                 }});
        }
        return page;
    }
};

// Closes an open list with Escape, as a user would once it shows.
bool escapeList(QComboBox *combo)
{
    // Returns false if there is no combo or if its popup does not become visible within qWaitFor's
    // default timeout. Otherwise Escape goes to the popup's view, where a user's key would land.
    if (!combo || !QTest::qWaitFor([combo] { return combo->view()->isVisible(); }))
        return false;
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    return true;
}

QString turkish(int message)
{
    // The Turkish text of a numbered message, for comparing with tab captions and dialog texts.
    return QString::fromStdString(messageText(message, Language::Turkish));
}

} // namespace

class ParameterPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void pagesAreRememberedAndLockWhileEditing();
    void colourMarkedRowsAndRowLists();
    void severalMessagesForOneEdit();
    void controlsAreUndoSteps();
    void closingHookWarnsAndCloses();
    void columnsFollowTheirEnum();
    void headersFitTheirColumns();
    void analogInputWindow();
    void counterComparatorWindow();
};

// Checks the three tabs and their captions, editing counter 5 on the third page, tabs locking
// while a box or list is open, and the page remembered for the next window.
void ParameterPagesTest::pagesAreRememberedAndLockWhileEditing()
{
    Editor editor;
    {
        PagedForm form(editor.context(), editor.window.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.tabs());
        QCOMPARE(form.tabs()->count(), 3);
        QCOMPARE(form.tabs()->tabText(0), turkish(151));
        QCOMPARE(form.tabs()->tabText(1), QStringLiteral("Presetler"));
        QCOMPARE(form.currentPage(), 0);

        // A page built for index 1 edits counters 5..8.
        QTest::mouseClick(form.tabs(), Qt::LeftButton, {}, form.tabs()->tabRect(2).center());
        // Page 2 is the preset page built for index 1, so its row 1 is counter 5.
        QCOMPARE(form.currentPage(), 2);
        QCOMPARE(form.grid()->objectName(), QStringLiteral("PresetGrid1"));
        auto *box = openEditor<MaskedEdit>(form, 1, PagedForm::PresetValue, "MaskEditor");
        QVERIFY(box);
        // No page switch while the box is open.
        QVERIFY(!form.tabs()->isEnabled());
        QTest::keyClicks(box, QStringLiteral("42"));
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Counter 5, at index 4, gets 42, while counter 1 keeps its 10.
        QCOMPARE(editor.work().counters[4].Preset(), 42);
        QCOMPARE(editor.work().counters[0].Preset(), 10);
        // The tabs come back only after the editor has closed, hence the polling check.
        QTRY_VERIFY(form.tabs()->isEnabled());

        // Escape closes a list without a change and frees the tabs too.
        form.setCurrentPage(0);
        auto *combo = openEditor<QComboBox>(form, 1, PagedForm::Type, "ListEditor");
        QVERIFY(combo);
        QVERIFY(!form.tabs()->isEnabled());
        QVERIFY(escapeList(combo));
        QTRY_VERIFY(form.tabs()->isEnabled());
        // Leaving page 1 shown makes it the page the next window starts on.
        form.setCurrentPage(1);
    }
    // The next window opens on the page shown last.
    PagedForm again(editor.context(), editor.window.get());
    QCOMPARE(again.currentPage(), 1);
    // Puts the remembered page back to the first one.
    again.setCurrentPage(0);
}

void ParameterPagesTest::colourMarkedRowsAndRowLists()
{
    Editor editor;
    // Counter 3 is made retentive, so row 3 is marked.
    editor.work().counters[2].setRetentive(1);
    PagedForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The list of a row follows the row's type; a new type starts it at 1.
    auto *combo = openEditor<QComboBox>(form, 2, PagedForm::Preset, "ListEditor");
    QVERIFY(combo);
    QCOMPARE(combo->count(), 2);
    QVERIFY(escapeList(combo));
    // Waits for the closed list to leave the cell before the same cell is opened again.
    QTRY_VERIFY(!form.grid()->indexWidget(cell(form, 2, PagedForm::Preset)));
    // Type 1 resets counter 2's preset to 1 and lengthens its list to four items.
    QVERIFY(choose(form, 2, PagedForm::Type, 1));
    QCOMPARE(editor.work().counters[1].Preset(), 1);
    combo = openEditor<QComboBox>(form, 2, PagedForm::Preset, "ListEditor");
    QVERIFY(combo);
    QCOMPARE(combo->count(), 4);
    QVERIFY(escapeList(combo));
    QTRY_VERIFY(!form.grid()->indexWidget(cell(form, 2, PagedForm::Preset)));

    // Colours from the rules, and a marked row red with white text.
    const auto colour = [&](int record, int column, int role) {
        return cell(form, record, column).data(role).value<QBrush>().color();
    };
    QCOMPARE(colour(2, PagedForm::Type, Qt::ForegroundRole), QColor(Qt::blue));
    QCOMPARE(colour(1, PagedForm::Type, Qt::ForegroundRole), QColor(Qt::black));
    // The marked row 3 has a red background and white text, while its name column stays grey and
    // row 4 is not marked.
    QCOMPARE(colour(3, PagedForm::Type, Qt::BackgroundRole), QColor(Qt::red));
    QCOMPARE(colour(3, PagedForm::Preset, Qt::ForegroundRole), QColor(Qt::white));
    QVERIFY(colour(3, PagedForm::No, Qt::BackgroundRole) != QColor(Qt::red)); // the names stay grey
    QVERIFY(colour(4, PagedForm::Type, Qt::BackgroundRole) != QColor(Qt::red));
}

// One entry produces two messages but only one undo step: typing 20 over counter 1's preset of 10
// raises the preset with 72, then the column's own 24 follows.
void ParameterPagesTest::severalMessagesForOneEdit()
{
    Editor editor;
    PagedForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Collects the texts of the messages shown while it lives.
    AllMessages messages;
    QVERIFY(typeInto(form, 1, PagedForm::MinSet, QStringLiteral("20")));
    QTRY_COMPARE(messages.texts->size(), 2);
    QCOMPARE(messages.texts->at(0), turkish(72));
    QCOMPARE(messages.texts->at(1), turkish(24));
    QCOMPARE(editor.work().counters[0].Preset(), 20);
    QCOMPARE(editor.stack().count(), 1);
}

void ParameterPagesTest::controlsAreUndoSteps()
{
    Editor editor;
    PagedForm form(editor.context(), editor.window.get());
    // Page 1 is the preset page for index 0, which carries the radio group and the box.
    form.setCurrentPage(1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *down = form.findChild<QRadioButton *>(QStringLiteral("TypeGroup1"));
    auto *up = form.findChild<QRadioButton *>(QStringLiteral("TypeGroup0"));
    QVERIFY(down && up);
    // "Geri" is the Turkish caption of type 1, so TypeGroup1 is the type-1 button.
    QCOMPARE(down->text(), QStringLiteral("Geri"));
    QVERIFY(up->isChecked());
    QTest::mouseClick(down, Qt::LeftButton);
    QCOMPARE(editor.work().counters[0].Type(), 1);
    // Each control change is one undo step, just like a cell edit.
    QCOMPARE(editor.stack().count(), 1);
    // The grid of the first page follows at once.
    QCOMPARE(form.model(0)->index(0, PagedForm::Type).data().toString(), QStringLiteral("Geri"));

    auto *box = form.findChild<MaskedEdit *>(QStringLiteral("PresetBox"));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("00010"));
    box->setFocus();
    // The typed digits enter from the right of the padded text: "00010" becomes "00025" after 2
    // and 5.
    QTest::keyClicks(box, QStringLiteral("25"));
    QCOMPARE(box->text(), QStringLiteral("00025"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(editor.work().counters[0].Preset(), 25);
    // The preset page's grid shows the box's new value at once.
    QCOMPARE(cellText(form, 1, PagedForm::PresetValue), QStringLiteral("25"));
    QCOMPARE(editor.stack().count(), 2);

    // The focus leaves the box first, so Undo takes back stored steps. The box's text and the
    // radio group follow each undo.
    form.grid()->setFocus();
    form.undoAction()->trigger();
    QCOMPARE(editor.work().counters[0].Preset(), 10);
    QCOMPARE(box->text(), QStringLiteral("00010"));
    form.undoAction()->trigger();
    QCOMPARE(editor.work().counters[0].Type(), 0);
    QVERIFY(up->isChecked());
}

// With type 0 the hook returns nothing and no dialog appears. With type 1 it warns after the open
// editor's entry has been stored, and the window still closes.
void ParameterPagesTest::closingHookWarnsAndCloses()
{
    Editor editor;
    PagedForm form(editor.context(), editor.window.get());
    form.setCurrentPage(0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    {
        // Presses the dialog's button when a message appears and records whether one was shown.
        auto answer = answerMessageWithButton(true);
        QTest::mouseClick(form.doneButton(), Qt::LeftButton);
        QTest::qWait(100);
        QVERIFY(!answer->shown); // nothing to warn of
    }
    // Done hid the window, so it is shown again for the second case.
    form.show();
    // The type is set directly in the work, outside the window, so the hook has something to warn
    // about.
    editor.work().counters[0].setType(1);
    AllMessages messages;
    // The open editor's entry is stored before the hook looks at the work.
    auto *box = openEditor<MaskedEdit>(form, 1, PagedForm::MinSet, "MaskEditor");
    QVERIFY(box);
    QTest::keyClicks(box, QStringLiteral("3"));
    // reject stands in for Escape or the title bar's close button.
    form.reject(); // Escape or the title bar's close
    // The column's own two messages, then the hook's.
    QTRY_COMPARE(messages.texts->size(), 2);
    QCOMPARE(messages.texts->back(), turkish(185));
    QVERIFY(!form.isVisible());
    // The 3 typed into the open box but never confirmed was stored on closing.
    QCOMPARE(editor.work().counters[0].MinSet(), 3);
}

void ParameterPagesTest::columnsFollowTheirEnum()
{
    // Every window's list is checked when it is built; here a correct list
    // keeps the enum's order.
    const ParameterTableSpec page = PagedForm::typePage();
    // The type page has four columns, equal to ColumnCount, and each column is found at its enum
    // index.
    QCOMPARE(int(page.columns.size()), int(PagedForm::ColumnCount));
    QCOMPARE(utf8ToQString(page.columns[PagedForm::MinSet].header(Language::English)), QStringLiteral("Min.SET"));
}

// Builds every parameter window listed in the menu, in both languages, and collects each header
// wider than its column. The +4 allows two pixels on each side: a 46-pixel header fits a 50-pixel
// column, while 47 pixels does not.
void ParameterPagesTest::headersFitTheirColumns()
{
    // Every header of every window, in both languages, whole in its column
    // (the header draws two pixels in).
    Editor editor;
    QStringList clipped;
    for (const MenuCaption &item : menuCaptions()) {
        if (!hasParameterWindow(item.objectName))
            continue;
        for (const Language lang : {Language::English, Language::Turkish}) {
            // The language is set before each window is built, so its headers come out in that
            // language.
            editor.work().LanguageFlag = lang == Language::Turkish ? 1 : 0;
            std::unique_ptr<ParameterForm> form = createParameterWindow(item.objectName, editor.context(), editor.window.get());
            form->show();
            for (int page = 0; page < form->pageCount(); ++page) {
                QTableView *grid = form->grid(page);
                const QFontMetrics metrics(grid->horizontalHeader()->font());
                for (int c = 0; c < form->model(page)->columnCount(); ++c) {
                    const QString header = form->model(page)->headerData(c, Qt::Horizontal).toString();
                    if (metrics.horizontalAdvance(header) + 4 > grid->columnWidth(c))
                        clipped << QStringLiteral("%1: %2").arg(form->objectName(), header);
                }
            }
        }
    }
    // Comparing with an empty list prints the clipped headers if the test fails.
    QCOMPARE(clipped, QStringList());
}

// Checks the menu action and its shortcut, the window's title and names, a signed entry, an
// out-of-range entry and a list choice.
void ParameterPagesTest::analogInputWindow()
{
    Editor editor;
    auto *action = editor.window->findChild<QAction *>(QStringLiteral("_0_10V_AnalogInputsMenuItem"));
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));

    AnalogInputForm form(editor.context(), editor.window.get());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), turkish(166));
    QCOMPARE(cellText(form, 4, AnalogInputForm::No), QStringLiteral("An10VIn4"));
    QCOMPARE(cellText(form, 1, AnalogInputForm::Samples), QStringLiteral("8"));

    // A signed entry through the real box: the minus sign is kept.
    auto *box = openEditor<MaskedEdit>(form, 2, AnalogInputForm::Reading0V, "MaskEditor");
    QVERIFY(box);
    QTest::keyClicks(box, QStringLiteral("-100"));
    QCOMPARE(box->text(), QStringLiteral("-100"));
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(editor.work().analogInputs[1].Reading0V(), -100);
    QCOMPARE(cellText(form, 2, AnalogInputForm::Reading0V), QStringLiteral("-100"));
    {
        auto answer = answerMessageWithButton(true);
        // 1001 is outside -999...1000, so the range message appears and the stored value reads
        // 1000 afterwards.
        QVERIFY(typeInto(form, 2, AnalogInputForm::Reading10V, QStringLiteral("1001")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, QStringLiteral("Geçerli aralık: -999...1000. Yeni bir değer girin..."));
    }
    QCOMPARE(editor.work().analogInputs[1].Reading10V(), 1000);
    QVERIFY(choose(form, 2, AnalogInputForm::LcdFormat, 2));
    QCOMPARE(editor.work().analogInputs[1].LcdFormat(), 2);
    // List index 2 of the LCD format shows as "# . ##".
    QCOMPARE(cellText(form, 2, AnalogInputForm::LcdFormat), QStringLiteral("# . ##"));
    // Two undo steps, for Reading0V and the LCD format. The refused entry adds none.
    QCOMPARE(editor.stack().count(), 2);
}

void ParameterPagesTest::counterComparatorWindow()
{
    Editor editor;
    auto *action = editor.window->findChild<QAction *>(QStringLiteral("CounterComparatorsMenuItem"));
    QVERIFY(action && action->isEnabled());
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));

    CounterComparatorForm form(editor.context(), editor.window.get());
    // The page is set explicitly because the form opens on the page remembered from earlier.
    form.setCurrentPage(0);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), turkish(149));
    QCOMPARE(form.tabs()->tabText(1), turkish(152));

    // A signed offset through the real box, and the condition line follows.
    auto *box = openEditor<MaskedEdit>(form, 3, CounterComparatorForm::Offset, "MaskEditor");
    QVERIFY(box);
    QTest::keyClicks(box, QStringLiteral("-20"));
    // The minus sign comes before the zero padding: "-20" shows as "-0020" and is stored as -20.
    QCOMPARE(box->text(), QStringLiteral("-0020"));
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(editor.work().counterComparators[2].Offset(), -20);
    QCOMPARE(cell(form, 3, CounterComparatorForm::Offset).data(Qt::ForegroundRole).value<QBrush>().color(),
             QColor(Qt::blue));
    QVERIFY(choose(form, 3, CounterComparatorForm::ParamANo, 4));
    QVERIFY(choose(form, 3, CounterComparatorForm::Operator, 1));
    QVERIFY(choose(form, 3, CounterComparatorForm::ParameterB, 1));
    // The condition line is rebuilt from the row's current values after each choice.
    QCOMPARE(form.conditionLabel()->text(), QStringLiteral("CntCmp3 = ON, eğer;   (Cnt5 - 20) >= (CntPrst1)"));

    // The presets page: Min.SET above the preset raises it with 72.
    form.setCurrentPage(1);
    {
        auto answer = answerMessageWithButton(true);
        // A Min.SET of 20 above comparator 1's preset raises the preset to 20 with message 72.
        QVERIFY(typeInto(form, 1, int(CounterComparatorForm::PresetColumn::MinSet), QStringLiteral("20")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, turkish(72));
    }
    QCOMPARE(editor.work().counterComparators[0].Preset(), 20);
    // Five undo steps: the offset, the three list choices and Min.SET.
    QCOMPARE(editor.stack().count(), 5);
    form.setCurrentPage(0);
}

// Runs these slots through QTest::qExec and returns its result, so one test binary can call
// several suites.
int runParameterPagesTest(int argc, char **argv)
{
    ParameterPagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ParameterPagesTest.moc"
