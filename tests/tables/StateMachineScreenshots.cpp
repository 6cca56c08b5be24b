// Renders the state machine designer for the documentation: machine A's
// table and its inputs page, in English and in Turkish, over a small filling
// sequence. Needs an X server:
//   xvfb-run -a -s "-screen 0 1600x1000x24" px3_state_machine_screenshots DIR

#include "../editor/ScreenshotKit.h"

#include "editor/MainWindow.h"
#include "model/StateMachineRules.h"
#include "tables/StateMachineForm.h"

#include <QApplication>
#include <QTableView>

#include <tuple>

using namespace px3;

namespace {

void fillSample(Work &work)
{
    auto text = [](const char *utf8) { return utf8ToCp1254(utf8); };
    StateMachineBlock &sm = work.stateMachines;
    const auto state = [&sm](int n) -> StateRecord & { return sm.state(MachineA, n); };

    // Reset: wait for Start.
    state(1).setC1Condition(FirstInputCondition);
    state(1).setC1Next(3);
    state(1).setComment(text("Bekle / Idle"));
    // Jump: drain for five seconds, then back to reset.
    state(2).setC1Condition(TimerCondition);
    state(2).setC1Next(1);
    state(2).setTSet(50);
    state(2).setQ(5, OutputOn);
    // Fill until the level switch, at most 20 s.
    state(3).setC1Condition(FirstInputCondition + 1);
    state(3).setC1Status(StatusRising);
    state(3).setC1Next(4);
    state(3).setC2Condition(TimerCondition);
    state(3).setC2Next(2);
    state(3).setTSet(200);
    state(3).setQ(1, OutputOn);
    state(3).setComment(text("Doldur / Fill"));
    // Mix for 1:30 (menu range 0:30..5:00), a pulse to the counter on entry.
    chooseStateUnit(state(4), 2);
    state(4).setTSet(90);
    state(4).setTMin(30);
    state(4).setTMax(300);
    state(4).setC1Condition(TimerCondition);
    state(4).setC1Next(5);
    state(4).setQ(2, OutputOn);
    state(4).setQ(3, OutputPulse);
    state(4).setComment(text("Karıştır / Mix"));
    // Empty for ten ticks of the timer tick, or again while Stop is held.
    chooseStateUnit(state(5), 7);
    state(5).setTSet(10);
    state(5).setC1Condition(TimerCondition);
    state(5).setC1Next(1);
    state(5).setC2Condition(FirstInputCondition + 2);
    state(5).setC2Status(StatusOn);
    state(5).setC2Next(5);
    state(5).setQ(4, OutputOn);
    state(5).setComment(text("Boşalt / Empty"));
    sm.setRetentive(MachineA, 1);

    OperandNotes<MachineInputCount> &in = sm.inputs(MachineA);
    const auto note = [&](int n, const char *lc, const char *comment) {
        in.setLadderComment(n, text(lc));
        in.setLadderCommentShown(n, 1);
        in.setComment(n, text(comment));
    };
    note(1, "Acil stop", "Emergency stop: back to Idle");
    note(4, "Oto mod", "Automatic mode selector");
    note(5, "Start", "Start button, NO contact");
    note(6, "Seviye", "Level switch, tank full");
    in.setComment(7, text("Stop button held: keep emptying"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dir = shots::outputFolder(argc, argv);

    MainWindow w({}, MainWindow::Welcome::Skip);
    fillSample(w.document().work());
    const TableContext context = w.tableContext();

    int failures = 0;
    for (const auto &[flag, name] : {std::tuple{0, "en"}, std::tuple{1, "tr"}}) {
        w.document().work().LanguageFlag = flag;
        for (const auto &[page, what] : {std::tuple{StateMachineForm::TableA, "table"},
                                         std::tuple{StateMachineForm::InputsA, "inputs"}}) {
            StateMachineForm form(context, &w);
            form.setCurrentPage(page);
            form.grid()->setCurrentIndex(form.model()->index(3, 1));
            form.show();
            failures += !shots::grabWindow(
                form, dir + QStringLiteral("/state-machine-%1-%2.png").arg(QLatin1String(what), QLatin1String(name)));
        }
    }
    w.document().retakeSavedState();
    return failures;
}
