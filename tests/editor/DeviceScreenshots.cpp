// Renders the screenshots of the Data Transfer commands: the port submenu with
// the device paths behind COM1..COM4, and a download in progress to the
// virtual controller (wire timing on, so the bar has time to move). Needs a
// real X server with a window manager:
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1; px3_device_screenshots DIR'

#include "ScreenshotKit.h"

#include "PtyEmulator.h"
#include "device/DeviceFixture.h"
#include "editor/DeviceCommands.h"
#include "editor/LadderInformationForm.h"
#include "editor/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace px3;

namespace {

using shots::grabScreen;
using shots::settle;

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dir = shots::outputFolder(argc, argv);

    px3cli::EmulatorOptions options;
    options.wireTiming = true;
    auto created = px3cli::PtyEmulator::create(options);
    if (!created)
        return 1;
    std::unique_ptr<px3cli::PtyEmulator> emulator = std::move(*created);
    std::atomic<bool> stop = false;
    std::thread serving([&] { emulator->serve(stop); });
    qputenv("PX3_COM1", QByteArray::fromStdString(emulator->path()));
    qputenv("PX3_COM2", "/dev/ttyUSB0");

    int failures = 0;
    {
        MainWindow w({}, MainWindow::Welcome::Skip);
        w.document().work() = std::move(*busyWork());
        w.EnglishMenuItemClick();
        shots::showMainWindow(w);

        auto *menu = w.findChild<QMenu *>(QStringLiteral("DataTransferMenu"));
        auto *ports = w.findChild<QMenu *>(QStringLiteral("PortMenuItem"));
        w.menuBar()->setActiveAction(menu->menuAction());
        settle();
        menu->setActiveAction(ports->menuAction());
        ports->popup(menu->mapToGlobal(menu->actionGeometry(ports->menuAction()).topRight()));
        settle();
        failures += !grabScreen(dir + QStringLiteral("/port-menu-mapped.png"));
        for (QMenu *m : w.findChildren<QMenu *>())
            m->hide();
        w.menuBar()->setActiveAction(nullptr);
        settle();

        // Grabs the window once, part way; answers every message (No to a
        // question, OK otherwise).
        bool grabbed = false;
        QObject::connect(w.deviceCommands(), &DeviceCommands::progressReported, &w,
                         [&](int position, const QString &, bool visible) {
                             if (grabbed || !visible || position < 40)
                                 return;
                             grabbed = true;
                             QCoreApplication::processEvents();
                             failures += !grabScreen(dir + QStringLiteral("/download-in-progress.png"));
                         });
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &w, [] {
            if (auto *form = qobject_cast<LadderInformationForm *>(QApplication::activeModalWidget())) {
                QPushButton *button = form->secondButton()->isVisible() ? form->secondButton() : form->firstButton();
                button->click();
            }
        });
        answer.start(300);
        w.deviceCommands()->DownloadMenuItemClick();
        failures += !grabbed;
        w.document().retakeSavedState();
        w.close();
    }
    stop = true;
    serving.join();
    return failures;
}
