#pragma once

// The Data Transfer menu's commands on a connected controller: download,
// erase, check device, reset and compare with device. Each runs to completion
// inside its command through the device core with a QtSerialPort; while it
// runs the main window takes no input but repaints, and a download shows the
// progress bar with its label. COM1..COM4 are mapped to device paths here, and
// the port submenu shows the mapping.

#include "device/Calibration.h"
#include "device/Operations.h"
#include "device/SerialPort.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QWidget;

namespace px3 {

class MainWindow;

// The port submenu's items COM1..COM4.
inline constexpr const char *PortItems[CommPortCount] = {"Com1MenuItem", "Com2MenuItem", "Com3MenuItem",
                                                         "Com4MenuItem"};

class DeviceCommands : public QObject
{
    Q_OBJECT

public:
    // Takes over the Data Transfer items of `dataTransferMenu` and adds the
    // compare and read items after the reset item.
    DeviceCommands(MainWindow &window, QMenu *dataTransferMenu);
    ~DeviceCommands() override;

    // The device path behind the work's COM port; empty when there is none.
    std::string portPath() const;

    // The port captions with their paths, and the captions of the items added here.
    void UpdateLanguage();

    void DownloadMenuItemClick();
    void EraseSoftwareMenuItemClick();
    void CheckDeviceMenuItemClick();
    void ResetDeviceMenuItemClick();
    void CompareDeviceMenuItemClick();
    // Asks before discarding unsaved changes (as Open does), reads the work
    // the controller holds and makes it the open work, unsaved.
    void ReadDeviceMenuItemClick();
    // The two access codes, then the calibration window; without configured
    // codes a message says how to configure them.
    void CalibrationMenuItemClick();

    // Asks for one access code (level 1 or 2); empty when cancelled. Tests
    // answer in place of the input box.
    using CodeAsker = std::function<QString(int level)>;
    void setCodeAsker(CodeAsker asker) { m_askCode = std::move(asker); }
    // The codes from PX3_CALIBRATION_CODE1/2, else from the settings file.
    static std::optional<AccessCodes> calibrationCodes();
    // The settings file that may hold the codes.
    static QString settingsFile();

    bool busy() const { return m_busy; }
    QProgressBar *progressBar() const { return m_bar; }
    QLabel *downloadLabel() const { return m_label; }
    QAction *compareItem() const { return m_compare; }
    QAction *readItem() const { return m_read; }

signals:
    // Every progress report of an operation, after the window has shown it.
    void progressReported(int position, const QString &label, bool visible);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs `operation` with a fresh environment unless another one is running.
    template<typename Operation>
    void run(Operation operation);
    void showProgress(const Progress &progress);
    void setWindowBlocked(bool blocked);
    void afterOperation();

    MainWindow &m_window;
    QMenu *m_menu;
    QAction *m_compare = nullptr;
    QAction *m_read = nullptr;
    QWidget *m_panel = nullptr; // the label and the bar, over the button row
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    bool m_busy = false;
    bool m_blocked = false;
    QElapsedTimer m_repaintClock;
    CodeAsker m_askCode;
};

} // namespace px3
