// Renders the print window and printed pages for the documentation: the
// ladder diagram in both symbol sets and languages and tables, each
// PDF page turned into a PNG by pdftoppm. Needs an X server for the window:
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1; px3_print_screenshots DIR'
// KEEP_PDF=1 keeps the PDF files next to the images.

#include "model/Cp1254.h"
#include "print/DocumentPrint.h"
#include "print/PrintDocForm.h"
#include "print/PrintJobs.h"
#include "storage/Document.h"
#include "storage/FakeDialogs.h"

#include "../editor/ScreenshotKit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QProcess>

using namespace px3;

namespace {

// Fills a work with a sample pump station, a filling machine, menus and screens, so each printed
// section has content to show. Every text goes through cp1254 first, the single-byte form the
// records hold.
void fillSample(Work &w)
{
    const auto text = [](const char *utf8) { return utf8ToCp1254(utf8); };
    LadderDiagram &d = w.ladder;
    d.contact(1, 1) = {Kind::DIn, 1, NormallyOpen};
    d.contact(2, 1) = {Kind::DIn, 2, NormallyClosed};
    d.contact(3, 1) = {Kind::Tmr, 1, NormallyOpen};
    d.contact(4, 1) = {Kind::Link, 0, 0};
    d.contact(5, 1) = {Kind::Link, 0, 0};
    // The loop writes every column of the row, so the different value for column 1 has to come
    // after it or it would be overwritten.
    for (int c = 1; c <= ContactColumns; ++c)
        d.link(c, 1) = 1;
    d.link(1, 1) = 2; // the seal-in branch joins below
    d.coil(1) = {Kind::DQ, 1, 0};
    d.comment(1).setText(text("Pump runs while the level is low"));
    d.contact(1, 2) = {Kind::DQ, 1, NormallyOpen};
    d.link(1, 2) = 10;
    d.comment(2).setText(text("Seal-in"));
    d.contact(1, 3) = {Kind::DIn, 3, RisingEdge};
    d.contact(2, 3) = {Kind::Inverter, 0, 0};
    d.contact(3, 3) = {Kind::Aux, 5, FallingEdge};
    d.contact(4, 3) = {Kind::Link, 0, 0};
    d.contact(5, 3) = {Kind::Link, 0, 0};
    for (int c = 1; c <= ContactColumns; ++c)
        d.link(c, 3) = 1;
    d.coil(3) = {Kind::Tmr, 1, 0};
    d.comment(3).setText(text("Start delay of the pump"));
    // Rows 4 and 5 fill every contact column after their first contacts with Link cells, as rows 1
    // and 3 do by hand for columns 4 and 5.
    d.contact(1, 4) = {Kind::Cnt, 2, NormallyOpen};
    for (int c = 2; c <= ContactColumns; ++c)
        d.contact(c, 4) = {Kind::Link, 0, 0};
    for (int c = 1; c <= ContactColumns; ++c)
        d.link(c, 4) = 1;
    d.coil(4) = {Kind::Cnt, 2, 1};
    d.comment(4).setText(text("Bottle counter reset"));
    d.contact(1, 5) = {Kind::Key, 1, NormallyOpen};
    d.contact(2, 5) = {Kind::CntCmp, 1, NormallyClosed};
    for (int c = 3; c <= ContactColumns; ++c)
        d.contact(c, 5) = {Kind::Link, 0, 0};
    for (int c = 1; c <= ContactColumns; ++c)
        d.link(c, 5) = 1;
    d.coil(5) = {Kind::Aux, 5, 2};
    d.comment(5).setText(text("F1 sets Aux5"));

    w.discreteInputs[0].setLadderComment(text("Level low"));
    w.discreteInputs[0].setLadderCommentShown(1);
    w.discreteInputs[1].setLadderComment(text("Stop"));
    w.discreteInputs[1].setLadderCommentShown(1);
    w.discreteOutputs[0].setLadderComment(text("Pump"));
    w.discreteOutputs[0].setLadderCommentShown(1);
    w.timers[0].setLadderComment(text("Start delay"));
    w.timers[0].setLadderCommentShown(1);
    w.timers[0].setComment(text("Waits for the pressure"));
    w.timers[0].setTA(30);
    w.counters[1].setLadderComment(text("Bottles"));
    w.counters[1].setLadderCommentShown(1);
    w.counters[1].setPreset(24);

    CounterComparatorRecord &cmp = w.counterComparators[2];
    cmp.setParameterA(0);
    cmp.setParamANo(2);
    cmp.setOffset(-20);
    cmp.setOperator(5);
    cmp.setParameterB(1);
    cmp.setParamBNo(2);
    cmp.setComment(text("Bottle count reached"));
    cmp.setPreset(120);
    cmp.setPresetComment(text("Bottles per crate"));

    AnalogComparatorRecord &warm = w.analogComparators[0];
    warm.setParameterA(0); // PTC1
    warm.setParamANo(1);
    warm.setOperator(6);   // with hysteresis
    warm.setParameterB(2); // AnCmpPrst1
    warm.setParamBNo(1);
    warm.setAnCmpHysNo(1);
    warm.setFtON(15);
    warm.setComment(text("Tank too warm"));
    warm.setPreset(65);
    warm.setPresetComment(text("Tank temperature limit"));
    warm.setHysteresis(3);
    warm.setHysteresisComment(text("Cools by three degrees"));

    // Machine A: state 1 waits for In1, state 2 fills until the timer ends.
    StateRecord &idle = w.stateMachines.state(0, 1);
    idle.setC1Condition(2); // In1
    idle.setC1Status(2);    // rising edge
    idle.setC1Next(2);
    idle.setComment(text("Waiting for a bottle"));
    StateRecord &fill = w.stateMachines.state(0, 2);
    fill.setC1Condition(1); // the state's timer
    fill.setC1Next(3);
    fill.setQ(1, 1);
    fill.setQ(2, 2);
    fill.setTSet(50);
    fill.setComment(text("Filling"));
    w.stateMachines.state(0, 40).setComment(text("Cleaning cycle"));
    w.stateMachines.inputs(0).setLadderComment(5, text("Bottle here"));
    w.stateMachines.inputs(0).setComment(5, text("Light barrier at the filler"));
    w.stateMachines.outputs(0).setLadderComment(1, text("Valve"));
    w.stateMachines.outputs(0).setComment(1, text("Filling valve"));

    MenuPasswordRecord &password = w.menuPasswords[1];
    password.setPasswordActive(1);
    password.setLine1(text("Service menu"));
    password.setLine2(text("Password:"));
    password.setPassword(text("1A2B"));
    password.setRow(2);
    password.setColumn(11);
    MenuLineRecord &line = w.menuLines[0][0];
    line.setLine1(text("Start delay"));
    line.setLine2(text("sec"));
    line.setParameterType(1);
    line.setParameterNo(1);
    line.setRow(2);
    line.setColumn(1);
    line.setComment(text("Timer 1 preset"));
    line.setEndMark(0);
    MenuLineRecord &crate = w.menuLines[0][1];
    crate.setLine1(text("Bottles/crate"));
    crate.setParameterType(2);
    crate.setParameterNo(2);
    crate.setRow(2);
    crate.setColumn(1);
    crate.setEndMark(0);

    SubScreenRecord &screen = w.runTimeScreens[1][0];
    screen.setActive(1);
    screen.setLine1(text("Pump running"));
    screen.setLine2(text("Bottles:"));
    screen.setParameterType(3);
    screen.setParameterNo(2);
    screen.setRow(2);
    screen.setColumn(10);
    screen.setDuration(20);
    screen.setComment(text("Shown while the pump runs"));
    w.runTimeScreens[0][0].setLine1(text("  PUMP STATION"));
    w.runTimeScreens[0][0].setLine2(text("   Welcome"));
}

// Renders one page at 90 dpi with pdftoppm. With -singlefile the tool appends ".png" to the prefix
// itself, so the extension is chopped off first. Returns true only when the tool exits with 0.
bool pdfToPng(const QString &pdf, int page, const QString &png)
{
    QString prefix = png;
    prefix.chop(4);
    return QProcess::execute(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"), QStringLiteral("-f"),
                              QString::number(page), QStringLiteral("-l"), QString::number(page),
                              QStringLiteral("-singlefile"), pdf, prefix})
           == 0;
}

// Prints sections into a PDF in dir and renders its pages as name-N.png.
void printPages(const Document &doc, const QDir &dir, const QString &name, SectionSet sections, int start, int end,
                int page = 1)
{
    const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
    {
        // PdfJobs lives only in this block, so the object is gone before pdftoppm reads the PDF.
        PdfJobs jobs(pdf);
        printDocument(jobs, doc, QStringLiteral("PX3 Ladder Editor V2.3 Rev.C - pump.ldr"), {sections, start, end});
    }
    // Only one page, the first unless another is given, becomes a PNG.
    pdfToPng(pdf, page, dir.filePath(name + QStringLiteral(".png")));
    // With KEEP_PDF unset or empty, the PDF is deleted once rendered.
    if (qEnvironmentVariableIsEmpty("KEEP_PDF"))
        QFile::remove(pdf);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The output folder comes from the command-line arguments through shots::outputFolder.
    const QDir dir(shots::outputFolder(argc, argv));
    FakeDialogs dialogs;
    Document doc(dialogs);
    fillSample(doc.work());
    // Bit 0 of a SectionSet stands for section 1, the ladder diagram.
    SectionSet ladder;
    ladder.set(0);

    // Four images: English and Turkish, each in both diagram modes, rows 1 to 24, named for
    // example print-ladder-tr-electrical.
    for (const int lang : {0, 1})
        for (const int mode : {0, 1}) {
            doc.work().LanguageFlag = lang;
            doc.work().DiagramMode = mode;
            printPages(doc, dir,
                       QStringLiteral("print-ladder-%1-%2")
                           .arg(lang ? QStringLiteral("tr") : QStringLiteral("en"),
                                mode ? QStringLiteral("electrical") : QStringLiteral("ladder")),
                       ladder, 1, 24);
        }
    // The loop above left DiagramMode at 1; the table images are printed with 0.
    doc.work().DiagramMode = 0;
    for (const auto &[section, name] :
         {std::pair{23, "print-timers"}, std::pair{6, "print-counters"}, std::pair{8, "print-fast-counters"},
          std::pair{24, "print-counter-comparators"}, std::pair{7, "print-counter-comparator-presets"},
          std::pair{27, "print-analog-comparators"}, std::pair{15, "print-analog-comparator-presets"},
          std::pair{16, "print-analog-comparator-hysteresis"}, std::pair{25, "print-state-machine-a"},
          std::pair{9, "print-state-machine-a-inputs"}, std::pair{10, "print-state-machine-a-outputs"},
          std::pair{18, "print-menu-design"}, std::pair{28, "print-run-time-screens"}})
        for (const int lang : {0, 1}) {
            doc.work().LanguageFlag = lang;
            SectionSet s;
            // Section numbers start at 1 and SectionSet bits at 0, so section 23 sets bit 22.
            s.set(std::size_t(section - 1));
            printPages(doc, dir, QString::fromLatin1(name) + (lang ? QStringLiteral("-tr") : QStringLiteral("-en")), s,
                       1, 256);
        }

    // Stays true only while every window grab succeeds.
    bool grabbed = true;
    for (const int lang : {0, 1}) {
        doc.work().LanguageFlag = lang;
        // The window opens with rows 1 to 48 and sections 1, 6 and 23 ticked.
        PrintRows rows{1, 48};
        TPrintDocForm form(doc, QStringLiteral("PX3 Ladder Editor V2.3 Rev.C - pump.ldr"), rows);
        for (int n : {1, 6, 23})
            form.sectionBox(n)->setChecked(true);
        form.show();
        // grabWindow stands before the &&, so an earlier failed grab does not skip the next
        // language's window.
        grabbed = shots::grabWindow(form, dir.filePath(lang ? QStringLiteral("print-window-tr.png")
                                                            : QStringLiteral("print-window-en.png")))
                  && grabbed;
    }
    // The exit code reflects only the window grabs, not the printed pages.
    return grabbed ? 0 : 1;
}
