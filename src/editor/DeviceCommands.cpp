/*
 * Wires the data-transfer menu to device operations and runs each on a serial port while the main
 * window is frozen. The constructor takes existing menu items by object name, adds Compare and
 * Read after Reset, and builds a hidden progress panel. Each operation goes through run(), which
 * returns at once while m_busy is set, installs an application-wide filter that drops user input
 * to the main window, and passes a DeviceEnvironment whose progress callback drives showProgress;
 * afterwards the panel hides and the grid is refreshed. Calibration sets the same busy flag,
 * checks two access codes and opens its own form.
 */
#include "DeviceCommands.h"

#include "CalibrationForm.h"
#include "Captions.h"
#include "LadderDrawGrid.h"
#include "LadderModel.h"
#include "MainWindow.h"
#include "UserSettings.h"
#include "check/CheckWarnings.h"
#include "device/qt/QtSerialPort.h"
#include "sim/WarningForm.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSettings>

#include <memory>
#include <optional>

namespace px3 {

namespace {

// The one item of this menu made here rather than by the main window, so its
// caption is kept here too instead of in the caption table.
constexpr const char *CompareItem = "CompareDeviceMenuItem";
constexpr Bilingual CompareCaption{"Compare with Device", "Cihazla Karşılaştır"};
constexpr const char *ReadItem = "ReadDeviceMenuItem";
constexpr Bilingual ReadCaption{"Read from Device", "Cihazdan Oku"};
// Shown after a port item whose environment entry is empty.
constexpr Bilingual NoPort{"(none)", "(yok)"};

// %1 is filled with the user settings file path when the message is shown.
constexpr Bilingual NoCodes{
    "Calibration needs its two access codes, which are not configured on this computer. Set the environment "
    "variables PX3_CALIBRATION_CODE1 and PX3_CALIBRATION_CODE2, or the keys code1 and code2 of the [calibration] "
    "section in %1, to eight letters or digits each, and choose Calibration again.",
    "Kalibrasyon için gereken iki erişim şifresi bu bilgisayarda tanımlı değil. PX3_CALIBRATION_CODE1 ve "
    "PX3_CALIBRATION_CODE2 ortam değişkenlerini ya da %1 dosyasındaki [calibration] bölümünün code1 ve code2 "
    "anahtarlarını sekizer harf veya rakam olarak tanımlayıp Kalibrasyon'u yeniden seçin."};

// Repaints at most this often while the bar moves; shows and hides at once.
constexpr qint64 RepaintIntervalMs = 30;

// Input events swallowed while an operation runs; Close is among them, so the window cannot be
// closed midway, while paint and timer events are not listed and go on.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

DeviceCommands::DeviceCommands(MainWindow &window, QMenu *dataTransferMenu)
    : QObject(&window), m_window(window), m_menu(dataTransferMenu)
{
    // A missing item gives nullptr and nothing is connected; a found one is enabled and routed
    // through the window's connectCommand.
    auto take = [this](const char *name, void (DeviceCommands::*handler)()) {
        auto *item = m_menu->findChild<QAction *>(QString::fromLatin1(name));
        if (!item)
            return static_cast<QAction *>(nullptr);
        item->setEnabled(true);
        m_window.connectCommand(item, [this, handler] { (this->*handler)(); });
        return item;
    };
    take("DownloadMenuItem", &DeviceCommands::DownloadMenuItemClick);
    take("EraseSoftwareMenuItem", &DeviceCommands::EraseSoftwareMenuItemClick);
    take("CheckDeviceMenuItem", &DeviceCommands::CheckDeviceMenuItemClick);
    QAction *reset = take("ResetDeviceMenuItem", &DeviceCommands::ResetDeviceMenuItemClick);
    take("CalibrationMenuItem", &DeviceCommands::CalibrationMenuItemClick);
    // Asks with the input hidden; a cancelled dialog gives an empty string, which the caller
    // compares like any other answer.
    m_askCode = [this](int level) {
        const QString prompt = level == 1 ? QStringLiteral("1.Seviye Şifre / Enter 1.Level Password")
                                          : QStringLiteral("2.Seviye Şifre / Enter 2.Level Password");
        return QInputDialog::getText(&m_window, QStringLiteral("Kalibrasyon / Calibration"), prompt,
                                     QLineEdit::Password);
    };

    m_compare = new QAction(m_menu);
    m_compare->setObjectName(QString::fromLatin1(CompareItem));
    m_window.connectCommand(m_compare, [this] { CompareDeviceMenuItemClick(); });
    const QList<QAction *> items = m_menu->actions();
    // Insert point just after Reset, or the end when Reset is missing or last. With [Download,
    // Erase, Check, Reset, Calibration], at is 4, and both new items go before Calibration: Reset,
    // Compare, Read, Calibration. items is the list from before the inserts.
    const qsizetype at = reset ? items.indexOf(reset) + 1 : items.size();
    m_menu->insertAction(at < items.size() ? items.at(at) : nullptr, m_compare);
    m_read = new QAction(m_menu);
    m_read->setObjectName(QString::fromLatin1(ReadItem));
    m_window.connectCommand(m_read, [this] { ReadDeviceMenuItemClick(); });
    m_menu->insertAction(at < items.size() ? items.at(at) : nullptr, m_read);

    // A port may be plugged in or an override set while the editor runs.
    if (auto *ports = m_menu->findChild<QMenu *>(QStringLiteral("PortMenuItem")))
        connect(ports, &QMenu::aboutToShow, this, &DeviceCommands::UpdateLanguage);

    // A child of the window outside any layout; showProgress places it by hand.
    m_panel = new QWidget(&m_window);
    m_panel->setObjectName(QStringLiteral("DownloadPanel"));
    auto *layout = new QHBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_label = new QLabel(m_panel);
    m_label->setObjectName(QStringLiteral("DownloadLabel"));
    m_bar = new QProgressBar(m_panel);
    m_bar->setObjectName(QStringLiteral("CommProgressBar"));
    m_bar->setRange(0, Progress::Maximum);
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(300);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    m_panel->hide();
}

DeviceCommands::~DeviceCommands()
{
    if (m_blocked)
        qApp->removeEventFilter(this);
}

std::string DeviceCommands::portPath() const
{
    // The work's port setting is turned into a name and resolved against the port map from the
    // environment.
    return resolvePortName(commPortName(m_window.document().work().CommPort), portMapFromEnvironment());
}

void DeviceCommands::UpdateLanguage()
{
    const Language lang = m_window.document().language();
    const PortMap map = portMapFromEnvironment();
    // Each port item reads its caption, two spaces, then the mapped path in brackets or the
    // no-port text; rerun each time the port menu opens.
    for (int i = 0; i < CommPortCount; ++i) {
        auto *item = m_menu->findChild<QAction *>(QString::fromLatin1(PortItems[i]));
        if (!item)
            continue;
        const QString path = map[i].empty() ? QString::fromUtf8(NoPort(lang).data(), qsizetype(NoPort(lang).size()))
                                             : QStringLiteral("(%1)").arg(QString::fromLocal8Bit(map[i].c_str()));
        item->setText(captionText(PortItems[i], lang) + QStringLiteral("  ") + path);
    }
    m_compare->setText(QString::fromUtf8(CompareCaption(lang).data(), qsizetype(CompareCaption(lang).size())));
    m_read->setText(QString::fromUtf8(ReadCaption(lang).data(), qsizetype(ReadCaption(lang).size())));
    m_label->setText(QString::fromStdString(messageText(44, lang)));
}

template<typename Operation>
void DeviceCommands::run(Operation operation)
{
    // The progress reports repaint through the event loop, where a queued
    // command could start a second operation on the same port.
    if (m_busy)
        return;
    // Set before the filter goes on so eventFilter drops input from the first report.
    m_busy = true;
    qApp->installEventFilter(this);
    // The port lives only for this operation and closes with it when run returns.
    QtSerialPort port;
    // Milliseconds since the epoch, cut to their low 32 bits by the unsigned cast.
    DeviceEnvironment env{port, portPath(), m_window.dialogs(),
                          static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()),
                          [this](const Progress &progress) { showProgress(progress); }};
    operation(env);
    // Whatever happened inside, the window takes input again.
    showProgress(Progress{});
    // Removed after the closing progress report, so events that report processes still meet the
    // filter.
    qApp->removeEventFilter(this);
    m_busy = false;
    afterOperation();
}

void DeviceCommands::setWindowBlocked(bool blocked)
{
    // Repeated reports with the same visibility change nothing.
    if (blocked == m_blocked)
        return;
    m_blocked = blocked;
    // The menus and the grid are disabled; the bar and its label sit beside
    // them on the window and stay drawn as they are, and questions asked on
    // the way open as windows of their own.
    m_window.menuBar()->setEnabled(!blocked);
    m_window.centralWidget()->setEnabled(!blocked);
    // Enabling the menu bar enables every menu in it: the mode decides again.
    if (!blocked)
        m_window.updateModeControls();
}

void DeviceCommands::showProgress(const Progress &progress)
{
    // True when the asked visibility differs from the panel's: asked visible while hidden, or
    // asked hidden while shown.
    const bool changed = progress.visible == m_panel->isHidden();
    if (progress.visible) {
        if (changed) {
            const QWidget *central = m_window.centralWidget();
            // Placed only when it appears, relative to the central widget's current position.
            m_panel->move(central->x() + MainWindow::GridLeft + 290, central->y() + 1);
            m_panel->resize(m_panel->sizeHint().expandedTo(QSize(0, 25)));
        }
        m_label->setText(QString::fromStdString(progress.label));
        m_bar->setValue(std::clamp(progress.position, 0, Progress::Maximum));
        // Resized on every report because the label text, and so its width, can change.
        m_panel->resize(m_panel->sizeHint().expandedTo(QSize(0, 25)));
        m_panel->show();
        m_panel->raise();
    } else {
        m_panel->hide();
    }
    setWindowBlocked(progress.visible);
    // Listeners get the raw position, not the clamped value shown on the bar.
    emit progressReported(progress.position, m_label->text(), progress.visible);

    // A repaint on any visibility change, the first report, or after 30 ms: reports at 0, 10, 20
    // and 35 ms process events at 0 and 35 only.
    if (changed || !m_repaintClock.isValid() || m_repaintClock.elapsed() >= RepaintIntervalMs) {
        m_repaintClock.start();
        // Input to the window is swallowed by the filter; paint events and
        // timers go on.
        QCoreApplication::processEvents();
    }
}

bool DeviceCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Only while busy, and only for widgets whose top-level window is the main window, so
    // questions opened as their own windows still take input.
    if (m_busy && isUserInput(event->type())) {
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == &m_window) {
            // Returning true stops delivery to the widget.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void DeviceCommands::afterOperation()
{
    // Done after every operation, since a read or download may have changed what the grid shows.
    m_window.ladderModel()->refresh();
    m_window.ladderGrid()->viewport()->update();
    m_window.ladderGrid()->setFocus();
}

void DeviceCommands::DownloadMenuItemClick()
{
    if (m_busy)
        return;
    const Work &work = m_window.document().work();
    LadderDrawGrid *grid = m_window.ladderGrid();
    // The check's callback moves the grid cursor; setCurrentCell takes the column first, then the
    // line.
    const DownloadGate gate = checkBeforeDownload(work, m_window.dialogs(), [this, grid](int line, int gridColumn) {
        grid->setCurrentCell({gridColumn, line});
        m_window.ladderModel()->refresh();
        grid->viewport()->update();
    });
    // A syntax failure stops the command before anything is sent.
    if (gate == DownloadGate::SyntaxFailed)
        return;
    // As at a simulation start: the panel blinks while the work has warnings.
    m_window.showWarningPanel(CheckWarnings(work).warningsExist());
    // With warnings to review, the list is shown and nothing is downloaded.
    if (gate == DownloadGate::ReviewWarnings) {
        const WarningList warnings = CheckWarnings(work);
        WarningForm form(QString::fromStdString(warnings.text()), work.language(), &m_window);
        form.exec();
        return;
    }
    run([&work](DeviceEnvironment &env) { HandleDownloadAll(work, false, env); });
}

void DeviceCommands::EraseSoftwareMenuItemClick()
{
    const Work &work = m_window.document().work();
    run([&work](DeviceEnvironment &env) { EraseSoftware(work, env); });
}

void DeviceCommands::CheckDeviceMenuItemClick()
{
    run([](DeviceEnvironment &env) { CheckDevice(env); });
}

void DeviceCommands::ResetDeviceMenuItemClick()
{
    run([](DeviceEnvironment &env) { ResetDevice(env); });
}

void DeviceCommands::CompareDeviceMenuItemClick()
{
    const Work &work = m_window.document().work();
    run([&work](DeviceEnvironment &env) { VerifyDevice(work, speedFromSetting(work.CommSpeed), env); });
}

void DeviceCommands::ReadDeviceMenuItemClick()
{
    // The read is refused when busy or when confirmOpen declines, before any port is opened.
    if (m_busy || !m_window.document().confirmOpen())
        return;
    const Speed speed = speedFromSetting(m_window.document().work().CommSpeed);
    std::unique_ptr<Work> read;
    // read is captured by reference and filled inside run.
    run([&](DeviceEnvironment &env) { read = UploadDevice(speed, env).work; });
    // A refused or failed read has shown its message and changed nothing.
    if (read)
        m_window.adoptReadWork(std::move(read));
}

namespace {

// A fresh settings object on each call.
std::unique_ptr<QSettings> userSettings() { return UserSettings::standardSettings(); }

} // namespace

QString DeviceCommands::settingsFile() { return userSettings()->fileName(); }

std::optional<AccessCodes> DeviceCommands::calibrationCodes()
{
    // Codes from the environment come first; the settings are read only when it gives none.
    if (auto codes = accessCodesFromEnvironment())
        return codes;
    const auto settings = userSettings();
    AccessCodes codes{settings->value(QStringLiteral("calibration/code1")).toString().toStdString(),
                      settings->value(QStringLiteral("calibration/code2")).toString().toStdString()};
    // Both codes must pass isAccessCode, or calibration counts as having no codes.
    if (!isAccessCode(codes.first) || !isAccessCode(codes.second))
        return std::nullopt;
    return codes;
}

void DeviceCommands::CalibrationMenuItemClick()
{
    if (m_busy)
        return;
    const Language lang = m_window.document().language();
    const std::optional<AccessCodes> codes = calibrationCodes();
    if (!codes) {
        const QString text = QString::fromUtf8(NoCodes(lang).data(), qsizetype(NoCodes(lang).size())).arg(settingsFile());
        m_window.dialogs().ShowLadderMessageText(text.toStdString(), MsgInformation, BtnOk, 1);
        return;
    }
    // A wrong answer ends the command without a word.
    if (!accessCodeMatches(codes->first, m_askCode(1).toStdString()))
        return;
    // The second code is asked for only after the first matched.
    if (!accessCodeMatches(codes->second, m_askCode(2).toStdString()))
        return;
    // Calibration sets the busy flag but installs no filter and shows no panel; the flag keeps
    // other commands from starting while the form runs.
    m_busy = true;
    QtSerialPort port;
    CalibrationForm form(port, portPath(), m_window.dialogs(), &m_window);
    form.exec();
    m_busy = false;
    afterOperation();
}

} // namespace px3
