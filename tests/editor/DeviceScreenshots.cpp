// Renders the screenshots of the Data Transfer commands: the port submenu with
// the device paths behind COM1..COM4, a work read back from the controller,
// and a download in progress to the
// virtual controller (wire timing on, so the bar has time to move). Needs a
// real X server with a window manager:
//   xvfb-run -a -s "-screen 0 1600x1000x24" sh -c 'openbox & sleep 1; px3_device_screenshots DIR'

#include "ScreenshotKit.h"

#include "PtyEmulator.h"
#include "device/DeviceFixture.h"
#include "device/RandomWorks.h"
#include "editor/DeviceCommands.h"
#include "editor/LadderInformationForm.h"
#include "editor/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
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

        // A work with parallel branches downloaded, then read back into a new
        // work. Without a window manager there is no title bar: the window's
        // caption is drawn above the grab.
        w.document().work() = std::move(*test::RandomWork(3).make());
        w.EnglishMenuItemClick();
        w.deviceCommands()->DownloadMenuItemClick();
        w.document().retakeSavedState();
        w.FileNewItemClick();
        w.EnglishMenuItemClick();
        w.document().retakeSavedState(); // the language is part of the work: no question
        w.deviceCommands()->ReadDeviceMenuItemClick();
        settle();
        failures += !w.document().readFromDevice();
        {
            const QRect area = w.frameGeometry();
            const QPixmap window = QGuiApplication::primaryScreen()->grabWindow(0).copy(area);
            QPixmap shot(window.width(), window.height() + 26);
            shot.fill(QColor(60, 60, 60));
            QPainter p(&shot);
            p.setPen(Qt::white);
            p.drawText(QRect(8, 0, shot.width() - 16, 26), Qt::AlignVCenter | Qt::AlignLeft, w.windowTitle());
            p.drawPixmap(0, 26, window);
            p.end();
            const QString file = dir + QStringLiteral("/read-from-device.png");
            const bool ok = shot.save(file);
            std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
            failures += !ok;
        }
        w.document().retakeSavedState();
        w.close();
    }
    stop = true;
    serving.join();
    return failures;
}
