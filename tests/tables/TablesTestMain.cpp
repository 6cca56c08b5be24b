// Runs the parameter window tests in one QApplication, with a watchdog that
// closes a modal window nobody answers and fails the run.

#include "../editor/ModalWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <cstdio>

int runParameterWindowsTest(int argc, char **argv);
int runParameterPagesTest(int argc, char **argv);
int runAnalogComparatorFormTest(int argc, char **argv);
int runStateMachineFormTest(int argc, char **argv);


int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ModalWatchdog watchdog;
    int failures = runParameterWindowsTest(argc, argv);
    failures += runParameterPagesTest(argc, argv);
    failures += runAnalogComparatorFormTest(argc, argv);
    failures += runStateMachineFormTest(argc, argv);
    return failures == 0 && !watchdog.fired() ? 0 : 1;
}
