#include "editor/MainWindow.h"
#include "editor/UserSettings.h"
#include "print/PrintDocForm.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("px3-editor"));
    QApplication::setApplicationVersion(QStringLiteral("2.3"));

    px3::MainWindow window(QApplication::arguments());
    px3::installPrintCommand(window);
    window.useSettings(px3::UserSettings::standardSettings());
    // The place and size of the last run, maximized or not as it was then.
    if (window.userSettings()->windowGeometry().isEmpty())
        window.showMaximized();
    else
        window.show();
    return app.exec();
}
