/*
 * Starts the editor: a Qt application with its name and version set, a main window built from the
 * command-line arguments, the print command installed, then shown.
 */
#include "editor/MainWindow.h"
#include "print/PrintDocForm.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("px3-editor"));
    QApplication::setApplicationVersion(QStringLiteral("2.3"));

    px3::MainWindow window(QApplication::arguments());
    px3::installPrintCommand(window);
    px3::showWithUserSettings(window);
    return app.exec();
}
