// The analog comparator window driven through its delegates: filter times in
// tenths, the hysteresis number that only the hysteresis operators edit,
// signed presets, the row lists that follow the type, rows marked for
// inconsistent LCD formats, the warning on closing, undo, and numbers a
// foreign file put out of range.

#include "TableDriver.h"

#include "sim/Simulation.h"
#include "tables/AnalogComparatorForm.h"
#include "tables/ParameterDelegate.h"

#include <QAction>
#include <QLabel>
#include <QTabBar>

using namespace px3;
using namespace px3::testing;

namespace {

using Form = AnalogComparatorForm;
constexpr int PresetMinSet = int(Form::ValueColumn::MinSet);
constexpr int ValueMaxSet = int(Form::ValueColumn::MaxSet);

QString turkish(int message)
{
    return QString::fromStdString(messageText(message, Language::Turkish));
}

CellEditor editorOf(const ParameterForm &form, int record, int column)
{
    return CellEditor(cell(form, record, column).data(ParameterTableModel::EditorRole).toInt());
}

// Closes an open list with Escape, as a user would once it shows.
bool escapeList(QComboBox *combo)
{
    if (!combo || !QTest::qWaitFor([combo] { return combo->view()->isVisible(); }))
        return false;
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    return true;
}

bool marked(const ParameterForm &form, int record)
{
    const QModelIndex c = cell(form, record, Form::Operator);
    return c.data(Qt::BackgroundRole).value<QBrush>().color() == QColor(Qt::red)
           && c.data(Qt::ForegroundRole).value<QBrush>().color() == QColor(Qt::white);
}

} // namespace

class AnalogComparatorFormTest : public QObject
{
    Q_OBJECT

private slots:
    void tableFiltersAndHysteresisNumber();
    void presetAndHysteresisPages();
    void inconsistentRowsWarnOnClose();
    void foreignNumbersStayInBounds();
};

void AnalogComparatorFormTest::tableFiltersAndHysteresisNumber()
{
    Editor editor;
    auto *action = editor.window->findChild<QAction *>(QStringLiteral("AnalogComparatorsMenuItem"));
    QVERIFY(action && action->isEnabled());
    QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));

    Form form(editor.context(), editor.window.get());
    form.setCurrentPage(Form::TablePage);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowTitle(), turkish(171));
    QCOMPARE(form.tabs()->count(), 3);
    QCOMPARE(form.tabs()->tabText(2), turkish(175));

    // A filter time in tenths: "1.5" typed shows and stores 1.5 s.
    auto *box = openEditor<MaskedEdit>(form, 2, Form::FtON, "MaskEditor");
    QVERIFY(box);
    QTest::keyClicks(box, QStringLiteral("1.5"));
    QCOMPARE(box->text(), QStringLiteral("01.5"));
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(editor.work().analogComparators[1].FtON(), 15);
    QCOMPARE(cellText(form, 2, Form::FtON), QStringLiteral("01.5"));
    QVERIFY(cellRed(form, 2, Form::FtON));
    QVERIFY(!cellRed(form, 2, Form::FtOFF));
    {
        auto answer = answerMessageWithButton(true);
        QVERIFY(typeInto(form, 2, Form::FtOFF, QStringLiteral("30.0")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, turkish(184));
    }
    QCOMPARE(editor.work().analogComparators[1].FtOFF(), 0);

    // "---" and no editor until the operator is a hysteresis one.
    QCOMPARE(cellText(form, 2, Form::AnCmpHysNo), QStringLiteral("---"));
    QCOMPARE(editorOf(form, 2, Form::AnCmpHysNo), CellEditor::None);
    QVERIFY(!openEditor<QComboBox>(form, 2, Form::AnCmpHysNo, "ListEditor"));
    QVERIFY(choose(form, 2, Form::Operator, OpMinusHys));
    QCOMPARE(cellText(form, 2, Form::AnCmpHysNo), QStringLiteral("AnCmpHys1"));
    QVERIFY(choose(form, 2, Form::AnCmpHysNo, 2));
    QCOMPARE(editor.work().analogComparators[1].AnCmpHysNo(), 3);
    QCOMPARE(form.conditionLabel()->text(),
             QStringLiteral("AnCmp2 = OFF, eğer;   (PTC1) >= (PTC1)\nAnCmp2 = ON, eğer;   (PTC1) <= (PTC1) - AnCmpHys3"));

    // The number list follows the type, and a new type starts it at 1.
    QVERIFY(choose(form, 2, Form::ParameterB, AnCmpPrst));
    QVERIFY(choose(form, 2, Form::ParamBNo, 15));
    QCOMPARE(editor.work().analogComparators[1].ParamBNo(), 16);
    QVERIFY(choose(form, 2, Form::ParameterB, AnCmpAnIn));
    QCOMPARE(cellText(form, 2, Form::ParamBNo), QStringLiteral("1"));
    auto *list = openEditor<QComboBox>(form, 2, Form::ParamBNo, "ListEditor");
    QVERIFY(list);
    QCOMPARE(list->count(), 4);
    QVERIFY(escapeList(list));

    // Back to ">": the number is kept but no longer shown or edited.
    QVERIFY(choose(form, 2, Form::Operator, OpGreater));
    QCOMPARE(cellText(form, 2, Form::AnCmpHysNo), QStringLiteral("---"));
    QCOMPARE(form.conditionLabel()->text(), QStringLiteral("AnCmp2 = ON, eğer;   (PTC1) > (AnIn1)"));

    // Every stored entry was one step; the window's Undo takes the last back.
    QCOMPARE(editor.stack().count(), 7);
    form.undoAction()->trigger();
    QCOMPARE(editor.work().analogComparators[1].Operator(), OpMinusHys);
    QCOMPARE(cellText(form, 2, Form::AnCmpHysNo), QStringLiteral("AnCmpHys3"));
    QVERIFY(form.conditionLabel()->text().contains(QStringLiteral("AnCmpHys3")));
    form.accept();

    // The next simulation runs what the window stored: AnCmp2 turns on once
    // PTC1 is at most AnIn1 (100 at 1.0 V) - AnCmpHys3 (10), 1.5 s later.
    Simulation sim(editor.work());
    sim.start();
    sim.setPtc(1, 100);
    QCOMPARE(sim.operand(Kind::AnCmp, 2).state, 0);
    sim.setPtc(1, 90);
    for (int tick = 1; tick < 15; ++tick)
        sim.Timer1Timer();
    QCOMPARE(sim.operand(Kind::AnCmp, 2).state, 0);
    sim.Timer1Timer();
    QCOMPARE(sim.operand(Kind::AnCmp, 2).state, 1);
}

void AnalogComparatorFormTest::presetAndHysteresisPages()
{
    Editor editor;
    Form form(editor.context(), editor.window.get());
    form.setCurrentPage(Form::TablePage);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // A page switch through the tab bar.
    QTest::mouseClick(form.tabs(), Qt::LeftButton, {}, form.tabs()->tabRect(Form::PresetPage).center());
    QCOMPARE(form.currentPage(), int(Form::PresetPage));
    QCOMPARE(form.grid()->objectName(), QStringLiteral("AnalogComparatorPresetStringGrid"));
    QCOMPARE(cellText(form, 16, 0), QStringLiteral("AnCmpPrst16"));

    // A signed entry: the minus sign is kept.
    auto *box = openEditor<MaskedEdit>(form, 1, PresetMinSet, "MaskEditor");
    QVERIFY(box);
    QTest::keyClicks(box, QStringLiteral("-50"));
    QCOMPARE(box->text(), QStringLiteral("-050"));
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(editor.work().analogComparators[0].PresetMinSet(), -50);
    QCOMPARE(cellText(form, 1, PresetMinSet), QStringLiteral("-50"));
    {
        auto answer = answerMessageWithButton(true);
        QVERIFY(typeInto(form, 1, ValueMaxSet, QStringLiteral("60")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, turkish(73));
    }
    QCOMPARE(editor.work().analogComparators[0].Preset(), 60);
    QVERIFY(choose(form, 1, int(Form::ValueColumn::LcdFormat), 2));
    QCOMPARE(editor.work().analogComparators[0].PresetLcdFormat(), 2);
    QCOMPARE(editor.work().analogComparators[0].HysteresisLcdFormat(), 0);

    // The hysteresis page has its own values, limits and messages.
    QTest::mouseClick(form.tabs(), Qt::LeftButton, {}, form.tabs()->tabRect(Form::HysteresisPage).center());
    QCOMPARE(form.currentPage(), int(Form::HysteresisPage));
    QCOMPARE(cellText(form, 3, 0), QStringLiteral("AnCmpHys3"));
    QCOMPARE(cellText(form, 3, int(Form::ValueColumn::Value)), QStringLiteral("10"));
    {
        auto answer = answerMessageWithButton(true);
        QVERIFY(typeInto(form, 3, PresetMinSet, QStringLiteral("0")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, turkish(177));
    }
    QCOMPARE(editor.work().analogComparators[2].HysteresisMinSet(), 1);
    {
        auto answer = answerMessageWithButton(true);
        QVERIFY(typeInto(form, 3, ValueMaxSet, QStringLiteral("5")));
        QTRY_VERIFY(answer->shown);
        QCOMPARE(answer->text, turkish(180));
    }
    QCOMPARE(editor.work().analogComparators[2].Hysteresis(), 5);
    QCOMPARE(editor.work().analogComparators[2].Preset(), 100);
    QCOMPARE(editor.stack().count(), 4);
    form.accept();

    // The page shown last comes back with the next window.
    Form again(editor.context(), editor.window.get());
    QCOMPARE(again.currentPage(), int(Form::HysteresisPage));
}

void AnalogComparatorFormTest::inconsistentRowsWarnOnClose()
{
    Editor editor;
    editor.work().analogInputs[0].setLcdFormat(1);
    editor.work().analogComparators[1].setPresetLcdFormat(1);
    Form form(editor.context(), editor.window.get());
    form.setCurrentPage(Form::TablePage);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!marked(form, 4));

    // AnIn1 (one decimal) against PTC1 (whole degrees) disagrees; the name column keeps its shade.
    QVERIFY(choose(form, 4, Form::ParameterA, AnCmpAnIn));
    QVERIFY(marked(form, 4));
    QVERIFY(cell(form, 4, 0).data(Qt::BackgroundRole).value<QBrush>().color() != QColor(Qt::red));
    QVERIFY(choose(form, 4, Form::ParameterB, AnCmpPrst));
    QVERIFY(choose(form, 4, Form::ParamBNo, 1));
    QVERIFY(!marked(form, 4)); // AnIn1 against AnCmpPrst2, both one decimal
    // With a hysteresis of no decimals it disagrees again.
    QVERIFY(choose(form, 4, Form::Operator, OpPlusHys));
    QVERIFY(marked(form, 4));
    QVERIFY(!marked(form, 3));
    // A hysteresis of one decimal, set on its own page, agrees; Undo takes it back.
    form.setCurrentPage(Form::HysteresisPage);
    QVERIFY(choose(form, 1, int(Form::ValueColumn::LcdFormat), 1));
    form.setCurrentPage(Form::TablePage);
    QVERIFY(!marked(form, 4));
    form.undoAction()->trigger();
    QVERIFY(marked(form, 4));
    // The current cell of a marked row stays dark under its white text.
    form.grid()->setCurrentIndex(cell(form, 4, Form::FtOFF));
    const QImage drawn = form.grid()->viewport()->grab().toImage();
    const QRect current = form.grid()->visualRect(cell(form, 4, Form::FtOFF));
    const QColor shade = drawn.pixelColor(current.right() - 3, current.bottom() - 3);
    QVERIFY2(shade.red() > 100 && shade.red() < 255 && shade.green() < 60 && shade.blue() < 60, qPrintable(shade.name()));

    // Closing warns once and closes all the same.
    AllMessages messages;
    form.reject();
    QTRY_COMPARE(messages.texts->size(), 1);
    QCOMPARE(messages.texts->front(), turkish(185));
    QVERIFY(!form.isVisible());

    // Consistent again (Undo of the operator): closing says nothing.
    Form next(editor.context(), editor.window.get());
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    editor.stack().undo();
    next.UpdateCells();
    QVERIFY(!marked(next, 4));
    next.accept();
    QCoreApplication::processEvents();
    QCOMPARE(messages.texts->size(), 1);
}

void AnalogComparatorFormTest::foreignNumbersStayInBounds()
{
    // Numbers no list offers, as a damaged or foreign file may hold them.
    Editor editor;
    AnalogComparatorRecord &r = editor.work().analogComparators[0];
    r.setParameterA(AnCmpPTC);
    r.setParamANo(9);
    r.setParameterB(7);
    r.setParamBNo(-3);
    r.setOperator(OpPlusHys);
    r.setAnCmpHysNo(40);
    editor.work().analogComparators[1].setOperator(99);
    Form form(editor.context(), editor.window.get());
    form.setCurrentPage(Form::TablePage);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(cellText(form, 1, Form::ParamANo), QStringLiteral("9"));
    QCOMPARE(cellText(form, 1, Form::AnCmpHysNo), QStringLiteral("AnCmpHys40"));
    QCOMPARE(cellText(form, 2, Form::Operator), QStringLiteral("99"));
    QVERIFY(form.conditionLabel()->text().contains(QStringLiteral("AnCmpHys40")));
    QVERIFY(!marked(form, 1)); // every operand out of range reads as no decimals

    // The lists open with nothing chosen, and a choice stores an offered number.
    for (const int column : {int(Form::ParamANo), int(Form::AnCmpHysNo)}) {
        auto *list = openEditor<QComboBox>(form, 1, column, "ListEditor");
        QVERIFY(list);
        QCOMPARE(list->currentIndex(), -1);
        QVERIFY(escapeList(list));
    }
    auto *types = openEditor<QComboBox>(form, 1, Form::ParameterB, "ListEditor");
    QVERIFY(types);
    QCOMPARE(types->currentIndex(), -1);
    QVERIFY(escapeList(types));
    QCOMPARE(cell(form, 1, Form::ParamBNo).data(ParameterTableModel::ItemsRole).toStringList(), QStringList{});
    QVERIFY(choose(form, 1, Form::ParamANo, 1));
    QCOMPARE(r.ParamANo(), 2);
    QVERIFY(choose(form, 1, Form::AnCmpHysNo, 15));
    QCOMPARE(r.AnCmpHysNo(), 16);
    form.accept();
}

int runAnalogComparatorFormTest(int argc, char **argv)
{
    AnalogComparatorFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AnalogComparatorFormTest.moc"
