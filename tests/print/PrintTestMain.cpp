// Runs the printing tests in one QApplication, with a watchdog that closes a
// modal window nobody answers and fails the run.

#include "editor/ModalWatchdog.h"

#include <QApplication>

int runPrintTest(int argc, char **argv);
int runPrintWindowTest(int argc, char **argv);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ModalWatchdog watchdog;
    int failures = runPrintTest(argc, argv);
    failures += runPrintWindowTest(argc, argv);
    return failures == 0 && !watchdog.fired() ? 0 : 1;
}
