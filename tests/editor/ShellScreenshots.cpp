// Renders the screenshots of the cross-reference window (English and
// Turkish) over a small work. Run it on an X server:
//   xvfb-run -a -s "-screen 0 1600x1000x24" px3_shell_screenshots DIR

#include "ScreenshotKit.h"

#include "check/Fixture.h"
#include "editor/CrossReferenceForm.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>

using namespace px3;
using checkfixture::coil;
using checkfixture::contact;
using checkfixture::seriesLine;

namespace {

void fillSample(Work &w)
{
    seriesLine(w.ladder, 1, {contact(Kind::DIn, 1), contact(Kind::Aux, 5, 1)}, coil(Kind::DQ, 1));
    seriesLine(w.ladder, 2, {contact(Kind::DIn, 2)}, coil(Kind::DQ, 1));
    seriesLine(w.ladder, 3, {contact(Kind::DQ, 1)}, coil(Kind::Tmr, 3));
    seriesLine(w.ladder, 4, {contact(Kind::Tmr, 3), contact(Kind::CntCmp, 2)}, coil(Kind::Aux, 1));
    w.timers[2].setUnit(UnitTmrTick1);
    w.counterComparators[1].setParamANo(6);
    SubScreenRecord &sub = w.runTimeScreens[5][1];
    sub.setActive(1);
    sub.setParameterType(2);
    sub.setParameterNo(7);
    w.menuLines[1][0].setEndMark(0);
    w.menuLines[1][0].setParameterType(2);
    w.menuLines[1][0].setParameterNo(3);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dir = shots::outputFolder(argc, argv);

    Work work;
    fillSample(work);
    int failures = 0;
    for (const Language lang : {Language::English, Language::Turkish}) {
        CrossReferenceForm form(work, lang, {});
        form.show();
        form.table()->selectRow(3);
        shots::settle();
        const QString name = lang == Language::English ? QStringLiteral("en") : QStringLiteral("tr");
        const QString file = dir + QStringLiteral("/cross-reference-%1.png").arg(name);
        const bool ok = form.grab().save(file);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
        failures += !ok;
    }
    return failures;
}
