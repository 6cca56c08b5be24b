// Runs every test class of the editor in one QApplication.

#include "ModalWatchdog.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdio>

int runLadderInformationFormTest(int argc, char **argv);
int runMainWindowTest(int argc, char **argv);
int runLadderGridTest(int argc, char **argv);
int runLadderPaintTest(int argc, char **argv);
int runCrossReferenceFormTest(int argc, char **argv);
int runUserStateTest(int argc, char **argv);
int runKeyboardSchemeTest(int argc, char **argv);
int runLadderToolTipsTest(int argc, char **argv);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Without this, closing the last window in one test would quit the application, and later test
    // classes share this single QApplication.
    app.setQuitOnLastWindowClosed(false);
    // The watchdog lives for the whole run; if it ever fires, the run fails even when every test
    // passes.
    ModalWatchdog watchdog;
    int failures = 0;
    // Each runner's result is added up, and the total must stay zero for success.
    failures += runLadderInformationFormTest(argc, argv);
    failures += runMainWindowTest(argc, argv);
    failures += runLadderGridTest(argc, argv);
    failures += runLadderPaintTest(argc, argv);
    failures += runCrossReferenceFormTest(argc, argv);
    failures += runUserStateTest(argc, argv);
    failures += runKeyboardSchemeTest(argc, argv);
    failures += runLadderToolTipsTest(argc, argv);
    // Returns 1 on any counted failure or a fired watchdog.
    return failures == 0 && !watchdog.fired() ? 0 : 1;
}
