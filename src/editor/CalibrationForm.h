#pragma once

// The calibration window: a service technician connects a controller (START),
// watches its raw channels and calibrated readings every 300 ms, nudges the
// calibration of the supply, the two analog inputs and the PTC input, tests
// the relays, sets the clock from the PC and trims the clock chip, then saves
// and disconnects (STOP). The port stays open from START to STOP; each tick
// and each button runs one group of the CalibrationSession, and the window
// repaints while a silent controller runs out its time-outs. Done closes the
// window and is enabled only while no run is going on.

#include "device/Calibration.h"

#include <QDateTime>
#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace px3 {

class CalibrationForm : public QDialog
{
    Q_OBJECT

public:
    CalibrationForm(SerialPort &port, std::string portPath, Dialogs &dialogs, QWidget *parent = nullptr);
    ~CalibrationForm() override;

    // The PC clock the date/time commands read; a test may fix it.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    void STARTButtonClick();
    void STOPButtonClick();
    void Timer1Timer();
    void LoadDateTimeButtonClick();
    void RTCClockOutButtonClick();
    void HT1382TDB0ButtonClick();
    void HT1382CalibrateButtonClick();
    void HT1382TDB1ButtonClick();

    bool calibrating() const { return m_session.active(); }
    QTimer &timer1() { return m_timer1; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *stopButton() const { return m_stop; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *clockOutButton() const { return m_clockOut; }
    QPushButton *loadDateTimeButton() const { return m_loadDateTime; }
    QPushButton *tdb0Button() const { return m_tdb0; }
    QPushButton *calibrateButton() const { return m_calibrate; }
    QPushButton *tdb1Button() const { return m_tdb1; }
    QLabel *channelLabel(int channel) const { return m_channels[channel]; }
    QLabel *valueLabel(CalibrationInput input) const { return m_values[static_cast<int>(input)]; }
    QScrollBar *nudgeBar(CalibrationInput input) const { return m_bars[static_cast<int>(input)]; }
    QRadioButton *relaysOnButton() const { return m_relaysOn; }
    QLabel *tdb0Label() const { return m_tdb0Value; }
    QLabel *tdb1aLabel() const { return m_tdb1aValue; }
    QLabel *tdb1bLabel() const { return m_tdb1bValue; }
    QLineEdit *frequencyEdit() const { return m_frequency; }

    // Escape and the close box: only an idle window closes.
    void reject() override;

private:
    // Runs one session call unless another one is under way (a tick that
    // comes while a button's group waits for the controller is skipped);
    // after a failure the window is idle again.
    void runGroup(const std::function<bool()> &group);
    void barMoved(CalibrationInput input, int position);
    ClockTime now() const;
    void showIdle();
    void showCalibrating();
    void clearReadings();
    QString title() const;

    CalibrationSession m_session;
    std::string m_portPath;
    Dialogs &m_dialogs;
    std::function<QDateTime()> m_clock;
    QTimer m_timer1;
    bool m_busy = false;

    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_done = nullptr;
    QLabel *m_title = nullptr;
    std::array<QLabel *, RawChannelCount> m_channels{};
    std::array<QLabel *, CalibrationInputCount> m_values{};
    std::array<QScrollBar *, CalibrationInputCount> m_bars{};
    QGroupBox *m_relays = nullptr;
    QRadioButton *m_relaysOff = nullptr;
    QRadioButton *m_relaysOn = nullptr;
    QPushButton *m_loadDateTime = nullptr;
    QPushButton *m_clockOut = nullptr;
    QPushButton *m_tdb0 = nullptr;
    QPushButton *m_calibrate = nullptr;
    QPushButton *m_tdb1 = nullptr;
    QLabel *m_tdb0Value = nullptr;
    QLabel *m_tdb1aValue = nullptr;
    QLabel *m_tdb1bValue = nullptr;
    QLineEdit *m_frequency = nullptr;
};

} // namespace px3
