#pragma once

// The bar of the simulation mode beside the Editor and Simulation buttons:
// run or pause, one tick, the speed, "advance by" a duration, and the
// simulated time and date. It only shows and asks; the controller paces the
// engine.

#include "model/Messages.h"

#include <QWidget>

#include <cstdint>

class QAction;
class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace px3 {

enum class SimSpeed { X1, X10, X100, Fastest };
inline constexpr int SimSpeedCount = 4;

class SimRunBar : public QWidget
{
    Q_OBJECT

public:
    explicit SimRunBar(QWidget *parent = nullptr);

    void setPaused(bool paused);
    void setSpeed(SimSpeed speed);
    // Elapsed simulated time in ticks, and the simulated clock (seconds while it runs).
    void showTime(std::int64_t ticks, const QString &clock);
    void UpdateLanguage(Language lang);

    // The duration "advance by" asks for, in ticks.
    std::int64_t advanceTicks() const;

    QAction *runPauseAction() const { return m_runPause; }
    QAction *stepAction() const { return m_step; }
    QAction *advanceAction() const { return m_advance; }
    QAction *speedAction(SimSpeed s) const { return m_speeds[static_cast<int>(s)]; }
    QComboBox *speedBox() const { return m_speedBox; }
    QSpinBox *advanceAmount() const { return m_amount; }
    QComboBox *advanceUnit() const { return m_unit; }
    QLabel *timeLabel() const { return m_time; }

signals:
    void runPauseRequested();
    void stepRequested();
    void advanceRequested(std::int64_t ticks);
    void speedRequested(SimSpeed speed);

private:
    void captionRunPause();

    Language m_lang = Language::English;
    bool m_paused = false;
    QAction *m_runPause;
    QAction *m_step;
    QAction *m_advance;
    QAction *m_speeds[SimSpeedCount];
    QToolButton *m_runPauseButton;
    QToolButton *m_stepButton;
    QToolButton *m_advanceButton;
    QComboBox *m_speedBox;
    QSpinBox *m_amount;
    QComboBox *m_unit;
    QLabel *m_time;
};

} // namespace px3
