/*
 * Builds the simulation control bar. It holds actions with keyboard shortcuts for run or pause,
 * one step, advance and the four speeds, tool buttons and a speed box bound to them, the amount
 * and unit boxes for advancing, and a time label. Each control only emits a request signal; the
 * owner answers by calling setPaused, setSpeed and showTime, which update the captions and the
 * label. Captions start empty and are filled by UpdateLanguage, which the constructor calls last
 * and which can be called again to switch language.
 */
#include "SimRunBar.h"

#include "SimTexts.h"

#include "sim/Simulation.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

namespace px3 {

namespace {

// Ticks per unit of the "advance by" box: seconds, minutes, hours, days.
constexpr std::int64_t UnitTicks[] = {TicksPerSecond, 60 * TicksPerSecond, 3600 * TicksPerSecond,
                                      86400 * TicksPerSecond};

} // namespace

SimRunBar::SimRunBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SimRunBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // Function keys and Ctrl+digits: the menus use Ctrl+letters, the grid F3 and F4.
    m_runPause = new QAction(this);
    m_runPause->setObjectName(QStringLiteral("SimRunPauseAction"));
    m_runPause->setShortcut(QKeySequence(Qt::Key_F5));
    connect(m_runPause, &QAction::triggered, this, &SimRunBar::runPauseRequested);
    m_step = new QAction(this);
    m_step->setObjectName(QStringLiteral("SimStepAction"));
    m_step->setShortcut(QKeySequence(Qt::Key_F6));
    connect(m_step, &QAction::triggered, this, &SimRunBar::stepRequested);
    m_advance = new QAction(this);
    m_advance->setObjectName(QStringLiteral("SimAdvanceAction"));
    m_advance->setShortcut(QKeySequence(Qt::Key_F7));
    connect(m_advance, &QAction::triggered, this, [this] { emit advanceRequested(advanceTicks()); });
    // One action per speed, on Ctrl+1 to Ctrl+4. The loop index is the SimSpeed value, so the
    // order follows the enum.
    for (int s = 0; s < SimSpeedCount; ++s) {
        m_speeds[s] = new QAction(this);
        m_speeds[s]->setObjectName(QStringLiteral("SimSpeed%1Action").arg(s + 1));
        m_speeds[s]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + s)));
        connect(m_speeds[s], &QAction::triggered, this, [this, s] { emit speedRequested(SimSpeed(s)); });
    }
    // Added to the bar itself so their shortcuts work, including the speed actions that have no
    // button of their own.
    addActions({m_runPause, m_step, m_advance, m_speeds[0], m_speeds[1], m_speeds[2], m_speeds[3]});

    const auto button = [this, layout](QAction *action, const char *name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setDefaultAction(action);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The buttons take no focus, so clicking one leaves keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        return b;
    };
    m_runPauseButton = button(m_runPause, "SimRunPauseButton");
    m_stepButton = button(m_step, "SimStepButton");

    m_speedBox = new QComboBox(this);
    m_speedBox->setObjectName(QStringLiteral("SimSpeedBox"));
    // These items start empty and are named by UpdateLanguage; item i stands for SimSpeed(i).
    for (int s = 0; s < SimSpeedCount; ++s)
        m_speedBox->addItem(QString());
    // Connected to activated, which only a user's choice emits, so setSpeed does not echo back as
    // a request.
    connect(m_speedBox, &QComboBox::activated, this, [this](int i) { emit speedRequested(SimSpeed(i)); });
    layout->addWidget(m_speedBox);

    m_advanceButton = button(m_advance, "SimAdvanceButton");
    m_amount = new QSpinBox(this);
    m_amount->setObjectName(QStringLiteral("SimAdvanceAmount"));
    m_amount->setRange(1, 999);
    m_amount->setValue(10);
    layout->addWidget(m_amount);
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("SimAdvanceUnit"));
    for (int u = 0; u < 4; ++u)
        m_unit->addItem(QString());
    // Unit index 1 is minutes, so the default request is 10 minutes.
    m_unit->setCurrentIndex(1);
    layout->addWidget(m_unit);

    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("SimTimeLabel"));
    m_time->setTextFormat(Qt::PlainText);
    QFont mono = m_time->font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    m_time->setFont(mono);
    layout->addSpacing(8);
    layout->addWidget(m_time);
    layout->addStretch();
    UpdateLanguage(Language::English);
}

std::int64_t SimRunBar::advanceTicks() const
{
    // Example: 10 with the unit at index 1 gives 10 × 60 × TicksPerSecond ticks. The index is
    // clamped, so an empty box (index -1) counts as seconds.
    return std::int64_t(m_amount->value()) * UnitTicks[std::clamp(m_unit->currentIndex(), 0, 3)];
}

void SimRunBar::setPaused(bool paused)
{
    m_paused = paused;
    captionRunPause();
}

void SimRunBar::setSpeed(SimSpeed speed)
{
    // The blocker keeps the box silent while it mirrors a speed chosen elsewhere.
    const QSignalBlocker block(m_speedBox);
    m_speedBox->setCurrentIndex(static_cast<int>(speed));
}

void SimRunBar::showTime(std::int64_t ticks, const QString &clock)
{
    const std::int64_t seconds = ticks / TicksPerSecond;
    const std::int64_t days = seconds / 86400;
    // Hours wrap at 24 and whole days go in front: 90061 seconds show as "1 d 01:01:01", followed
    // by the remainder of ticks after the dot.
    QString elapsed = QStringLiteral("%1:%2:%3.%4")
                          .arg(seconds / 3600 % 24, 2, 10, QLatin1Char('0'))
                          .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                          .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                          .arg(ticks % TicksPerSecond);
    if (days > 0)
        elapsed = simtext::pick(m_lang, "%1 d ", "%1 g ").arg(days) + elapsed;
    const QString text = QStringLiteral("t = %1   %2").arg(elapsed, clock);
    // The label is set only when its text differs, so ticks that leave the text unchanged cause no
    // repaint.
    if (m_time->text() != text)
        m_time->setText(text);
}

void SimRunBar::captionRunPause()
{
    // The caption names what the action will do: Run while paused, Pause while running.
    m_runPause->setText(m_paused ? simtext::pick(m_lang, "Run", "Çalıştır") : simtext::pick(m_lang, "Pause", "Duraklat"));
    m_runPause->setToolTip(m_runPause->text() + QStringLiteral(" (F5)"));
}

void SimRunBar::UpdateLanguage(Language lang)
{
    m_lang = lang;
    captionRunPause();
    m_step->setText(simtext::pick(lang, "Step", "Adım"));
    m_step->setToolTip(simtext::pick(lang, "One tick of 100 ms (F6)", "100 ms'lik bir adım (F6)"));
    m_advance->setText(simtext::pick(lang, "Advance by", "İlerlet"));
    m_advance->setToolTip(simtext::pick(lang, "Run this long as fast as possible, then pause (F7)",
                              "Bu süre kadar olabildiğince hızlı çalış, sonra duraklat (F7)"));
    // Rows follow the SimSpeed order; the same text goes on the combo item and on the matching
    // Ctrl+digit action.
    static constexpr const char *Speeds[][2] = {
        {"×1", "×1"}, {"×10", "×10"}, {"×100", "×100"}, {"As fast as possible", "Olabildiğince hızlı"}};
    for (int s = 0; s < SimSpeedCount; ++s) {
        const QString text = simtext::pick(lang, Speeds[s][0], Speeds[s][1]);
        m_speedBox->setItemText(s, text);
        m_speeds[s]->setText(text);
    }
    m_speedBox->setToolTip(simtext::pick(lang, "Speed (Ctrl+1 .. Ctrl+4)", "Hız (Ctrl+1 .. Ctrl+4)"));
    // Rows follow UnitTicks: seconds, minutes, hours, days.
    static constexpr const char *Units[][2] = {{"s", "sn"}, {"min", "dk"}, {"h", "sa"}, {"days", "gün"}};
    for (int u = 0; u < 4; ++u)
        m_unit->setItemText(u, simtext::pick(lang, Units[u][0], Units[u][1]));
}

} // namespace px3
