/*
 * Builds the calibration window: three columns (raw channels, calibrated values with their nudge
 * bars and the relay switch, and the clock group) above a START, STOP and Done row. Every exchange
 * with the controller goes through runGroup, whose m_busy flag drops any call that arrives while
 * another is still waiting, and which returns the window to idle when the session reports failure.
 * While calibrating, the 300 ms timer runs one read cycle per tick. The clock buttons enable one
 * another in the order the two printed sequences show, and showIdle and showCalibrating switch
 * every control between the two states.
 */
#include "CalibrationForm.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

namespace px3 {

namespace {

// Interval between read cycles; the timer is started only by showCalibrating and stopped by
// showIdle.
constexpr int TickMs = 300;
// NoReading fills the channel and value labels when there is no reading; NoTrim fills the three
// trim labels.
const QString NoReading = QStringLiteral("----");
const QString NoTrim = QStringLiteral("---");
// Shown by HT1382CalibrateButtonClick when clockTrimCode rejects the typed frequency.
constexpr const char *FrequencyRangeText =
    "Frekans Aralığı / Frequency Range: 3270000...3280000. Tekrar girin / Enter again...";

// With autoDefault off, no button becomes the dialog's default when it takes focus, so Return does
// not fire a controller command by itself.
QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A reading label starts at NoReading and uses a fixed-pitch font, so changing digits keep their
// columns in a sunken panel at least 110 pixels wide.
QLabel *reading(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(NoReading, parent);
    l->setObjectName(name);
    l->setMinimumWidth(110);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    QFont f = l->font();
    f.setFamily(QStringLiteral("Monospace"));
    f.setStyleHint(QFont::TypeWriter);
    l->setFont(f);
    return l;
}

// Uses the explicit length because a string_view need not end in a null.
QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

} // namespace

// m_clock defaults to the current PC time; setClock can replace it, and now() reads whichever is
// set.
CalibrationForm::CalibrationForm(SerialPort &port, std::string portPath, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_session(port, dialogs)
    , m_portPath(std::move(portPath))
    , m_dialogs(dialogs)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("CalibrationForm"));
    // CustomizeWindowHint with only the title hint leaves the title bar without its close or
    // minimize boxes.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(title());

    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(title(), this);
    m_title->setObjectName(QStringLiteral("TitleLabel"));
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    m_title->setFont(big);
    layout->addWidget(m_title);

    auto *columns = new QHBoxLayout;
    layout->addLayout(columns);

    // Raw channels.
    auto *raw = new QGroupBox(this);
    auto *rawGrid = new QGridLayout(raw);
    // One row per raw channel: caption "AnCh<n>:" and label object name "Ch<n>". The stretch on
    // the row after the last keeps the rows packed at the top.
    for (int ch = 0; ch < RawChannelCount; ++ch) {
        rawGrid->addWidget(new QLabel(QStringLiteral("AnCh%1:").arg(ch), raw), ch, 0);
        m_channels[ch] = reading(QStringLiteral("Ch%1").arg(ch), raw);
        rawGrid->addWidget(m_channels[ch], ch, 1);
    }
    rawGrid->setRowStretch(RawChannelCount, 1);
    columns->addWidget(raw);

    // Calibrated values and their nudge bars.
    auto *values = new QGroupBox(this);
    auto *valueGrid = new QGridLayout(values);
    // Position i both names the row and is cast to CalibrationInput below, so this order must
    // follow that enum; Timer1Timer picks the PTC row by the same index.
    const char *names[] = {"V12", "An1", "An2", "PTC"};
    for (int i = 0; i < CalibrationInputCount; ++i) {
        valueGrid->addWidget(new QLabel(QString::fromLatin1(names[i]) + QLatin1Char(':'), values), i, 0);
        m_values[i] = reading(QString::fromLatin1(names[i]) + QStringLiteral("Label"), values);
        m_values[i]->setMinimumWidth(130);
        valueGrid->addWidget(m_values[i], i, 1);
        auto *bar = new QScrollBar(Qt::Horizontal, values);
        bar->setObjectName(QString::fromLatin1(names[i]) + QStringLiteral("ScrollBar"));
        // The bar rests in the middle of 0..2*NudgeRest; any move away from the middle is one
        // nudge, and barMoved snaps the bar back to rest.
        bar->setRange(0, 2 * NudgeRest);
        bar->setValue(NudgeRest);
        bar->setMinimumWidth(180);
        const auto input = static_cast<CalibrationInput>(i);
        // Each bar captures its own input, so one handler serves all four.
        connect(bar, &QScrollBar::valueChanged, this, [this, input](int position) { barMoved(input, position); });
        m_bars[i] = bar;
        valueGrid->addWidget(bar, i, 2);
    }
    // OFF starts checked. Timer1Timer reads the ON button on every tick, so a change takes effect
    // with the next read cycle.
    m_relays = new QGroupBox(QStringLiteral("  Röleler / Relays  "), values);
    m_relays->setObjectName(QStringLiteral("RelaysRadioGroup"));
    auto *relayRow = new QHBoxLayout(m_relays);
    m_relaysOff = new QRadioButton(QStringLiteral("OFF"), m_relays);
    m_relaysOn = new QRadioButton(QStringLiteral("ON"), m_relays);
    m_relaysOff->setChecked(true);
    relayRow->addWidget(m_relaysOff);
    relayRow->addWidget(m_relaysOn);
    // The relay group spans all three columns below the four value rows; the stretch row after it
    // keeps the rows packed at the top.
    valueGrid->addWidget(m_relays, CalibrationInputCount, 0, 1, 3);
    valueGrid->setRowStretch(CalibrationInputCount + 1, 1);
    columns->addWidget(values, 1);

    // The clock.
    auto *clock = new QGroupBox(this);
    auto *clockGrid = new QGridLayout(clock);
    m_loadDateTime = button("LoadDateTimeButton", QStringLiteral("Saat/Tarih Yükle"), clock);
    m_clockOut = button("RTCClockOutButton", QStringLiteral(" Clock Out"), clock);
    m_tdb0 = button("HT1382TDB0Button", QStringLiteral("HT1382 TDB0"), clock);
    m_calibrate = button("HT1382CalibrateButton", QStringLiteral("HT1382 Calibrate"), clock);
    m_tdb1 = button("HT1382TDB1Button", QStringLiteral("HT1382 TDB1"), clock);
    // The edit starts at the nominal frequency and accepts up to seven digits only, so toInt later
    // sees digits or an empty text, which gives 0.
    m_frequency = new QLineEdit(QString::number(ClockFrequencyNominal), clock);
    m_frequency->setObjectName(QStringLiteral("FrequencyMaskEdit"));
    m_frequency->setMaxLength(7);
    m_frequency->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,7}")), m_frequency));
    m_tdb0Value = reading(QStringLiteral("TDB0Label"), clock);
    m_tdb1aValue = reading(QStringLiteral("TDB1aLabel"), clock);
    m_tdb1bValue = reading(QStringLiteral("TDB1bLabel"), clock);
    clockGrid->addWidget(m_loadDateTime, 0, 0, 1, 2);
    clockGrid->addWidget(m_clockOut, 1, 0, 1, 2);
    clockGrid->addWidget(m_tdb0, 2, 0);
    clockGrid->addWidget(new QLabel(QStringLiteral("TDB0:"), clock), 2, 1, Qt::AlignRight);
    clockGrid->addWidget(m_tdb0Value, 2, 2);
    clockGrid->addWidget(m_frequency, 3, 0);
    clockGrid->addWidget(m_calibrate, 4, 0);
    clockGrid->addWidget(new QLabel(QStringLiteral("TDB1a:"), clock), 4, 1, Qt::AlignRight);
    clockGrid->addWidget(m_tdb1aValue, 4, 2);
    clockGrid->addWidget(m_tdb1, 5, 0);
    clockGrid->addWidget(new QLabel(QStringLiteral("TDB1b:"), clock), 5, 1, Qt::AlignRight);
    clockGrid->addWidget(m_tdb1bValue, 5, 2);
    clockGrid->setRowStretch(6, 1);
    columns->addWidget(clock);

    // Spell out the button order for each clock chip; the enable chain in the click handlers
    // follows the same order.
    layout->addWidget(new QLabel(QStringLiteral("DS1307: START -> Clock Out -> Saat/Tarih Yükle -> STOP"), this));
    layout->addWidget(new QLabel(
        QStringLiteral("HT1382: START -> Clock Out -> HT1382 TDB0 -> HT1382 Calibrate -> HT1382TDB1 -> STOP"), this));

    auto *buttons = new QHBoxLayout;
    m_start = button("STARTButton", QStringLiteral("START"), this);
    m_stop = button("STOPButton", QStringLiteral("STOP"), this);
    // The Done caption is message 24 in the language of the dialogs.
    m_done = button("DoneButton", fromUtf8(messageText(24, dialogs.language())), this);
    for (QPushButton *b : {m_start, m_stop, m_done})
        b->setMinimumWidth(100);
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);

    connect(m_start, &QPushButton::clicked, this, &CalibrationForm::STARTButtonClick);
    connect(m_stop, &QPushButton::clicked, this, &CalibrationForm::STOPButtonClick);
    // Done accepts directly, bypassing the reject override; showIdle and showCalibrating keep it
    // disabled while a run is going on.
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_loadDateTime, &QPushButton::clicked, this, &CalibrationForm::LoadDateTimeButtonClick);
    connect(m_clockOut, &QPushButton::clicked, this, &CalibrationForm::RTCClockOutButtonClick);
    connect(m_tdb0, &QPushButton::clicked, this, &CalibrationForm::HT1382TDB0ButtonClick);
    connect(m_calibrate, &QPushButton::clicked, this, &CalibrationForm::HT1382CalibrateButtonClick);
    connect(m_tdb1, &QPushButton::clicked, this, &CalibrationForm::HT1382TDB1ButtonClick);

    // Only the interval is set here; the timer starts when START succeeds.
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(TickMs);
    connect(&m_timer1, &QTimer::timeout, this, &CalibrationForm::Timer1Timer);

    // While a group waits for a silent controller the window repaints but
    // takes no input.
    m_session.setBetweenAttempts([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    // The window opens idle with every reading blank.
    showIdle();
    clearReadings();
}

CalibrationForm::~CalibrationForm() = default;

// The caption is message 194 in the language of the dialogs.
QString CalibrationForm::title() const { return fromUtf8(messageText(194, m_dialogs.language())); }

// Stops the timer first so no further tick is queued. Only START and Done stay enabled, and every
// clock button is disabled, so the next run starts again at Clock Out.
void CalibrationForm::showIdle()
{
    m_timer1.stop();
    setWindowTitle(title());
    m_title->setText(title());
    m_start->setEnabled(true);
    m_done->setEnabled(true);
    for (QWidget *w : {static_cast<QWidget *>(m_stop), static_cast<QWidget *>(m_relays),
                       static_cast<QWidget *>(m_loadDateTime), static_cast<QWidget *>(m_clockOut),
                       static_cast<QWidget *>(m_tdb0), static_cast<QWidget *>(m_calibrate),
                       static_cast<QWidget *>(m_tdb1)})
        w->setEnabled(false);
    for (QScrollBar *bar : m_bars)
        bar->setEnabled(false);
    for (QLabel *l : {m_tdb0Value, m_tdb1aValue, m_tdb1bValue})
        l->setText(NoTrim);
}

// The caption gains the controller's model name from the session. TDB0, Calibrate and TDB1 stay
// disabled until the clock sequence reaches them. The timer starts last, once the controls are
// ready.
void CalibrationForm::showCalibrating()
{
    const QString caption = title() + QStringLiteral(" - ") + fromUtf8(m_session.modelName());
    setWindowTitle(caption);
    m_title->setText(caption);
    m_start->setEnabled(false);
    m_done->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(m_stop), static_cast<QWidget *>(m_relays),
                       static_cast<QWidget *>(m_loadDateTime), static_cast<QWidget *>(m_clockOut)})
        w->setEnabled(true);
    for (QScrollBar *bar : m_bars)
        bar->setEnabled(true);
    m_timer1.start();
}

// Sets every channel and value label back to NoReading; the trim labels are reset by showIdle.
void CalibrationForm::clearReadings()
{
    for (QLabel *l : m_channels)
        l->setText(NoReading);
    for (QLabel *l : m_values)
        l->setText(NoReading);
}

// m_busy is checked as well because a group processes events while it waits, so Escape can arrive
// in the middle of one.
void CalibrationForm::reject()
{
    // Escape and the window's close box close only an idle window: the port
    // is open while calibrating.
    if (!m_session.active() && !m_busy)
        QDialog::reject();
}

// The group may run for several time-outs while events are processed, so m_busy turns away a tick,
// a bar move or a button that arrives meanwhile. For example, a tick that fires while TDB0 waits
// does nothing. A false return means the session has given up; true leaves the window as the group
// set it.
void CalibrationForm::runGroup(const std::function<bool()> &group)
{
    if (m_busy || !m_session.active())
        return;
    m_busy = true;
    const bool done = group();
    m_busy = false;
    if (!done) {
        // The session has tried the stop commands, closed the port and
        // shown message 34.
        showIdle();
        clearReadings();
    }
}

// START and Done are disabled for the length of start() because events are processed while it
// waits. The low 32 bits of the PC time in milliseconds go to start(). Any outcome other than
// Started leaves the window idle.
void CalibrationForm::STARTButtonClick()
{
    if (m_busy || m_session.active())
        return;
    m_busy = true;
    m_start->setEnabled(false);
    m_done->setEnabled(false);
    const CalibrationStart outcome =
        m_session.start(m_portPath, static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()));
    m_busy = false;
    if (outcome == CalibrationStart::Started)
        showCalibrating();
    else
        showIdle();
}

// Each reading the cycle reports goes to one label: a raw reading to channel label r.index as a
// plain number, and a calibrated one to value label r.index, in ohms for the PTC input and in
// volts for the others.
void CalibrationForm::Timer1Timer()
{
    runGroup([this] {
        return m_session.readCycle(m_relaysOn->isChecked(), [this](const CalibrationReading &r) {
            if (!r.calibrated) {
                m_channels[r.index]->setText(QString::number(r.value));
                return;
            }
            const bool ptc = r.index == static_cast<int>(CalibrationInput::Ptc);
            m_values[r.index]->setText(
                QString::fromStdString(ptc ? calibrationOhmsText(r.value) : calibrationVoltsText(r.value)));
        });
    });
}

// Position NudgeRest is skipped; that is also the value the snap-back sets. The blocker keeps the
// snap-back from signalling a second call. The bar returns to rest before the group runs, so it is
// at rest even when the group fails.
void CalibrationForm::barMoved(CalibrationInput input, int position)
{
    if (position == NudgeRest)
        return;
    QScrollBar *bar = m_bars[static_cast<int>(input)];
    {
        const QSignalBlocker quiet(bar);
        bar->setValue(NudgeRest);
    }
    // nudgeFor turns the input and the position the bar was dragged to into the one command sent.
    const Nudge nudge = nudgeFor(input, position);
    runGroup([this, nudge] { return m_session.nudge(nudge); });
}

// Splits the reading of m_clock into year, month, day, hour, minute and second.
ClockTime CalibrationForm::now() const
{
    const QDateTime t = m_clock();
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second()};
}

void CalibrationForm::LoadDateTimeButtonClick()
{
    runGroup([this] { return m_session.setClock(now()); });
}

// On success Clock Out disables itself and enables TDB0, the next HT1382 step; on failure runGroup
// makes the window idle.
void CalibrationForm::RTCClockOutButtonClick()
{
    runGroup([this] {
        if (!m_session.clockOut(now()))
            return false;
        m_clockOut->setEnabled(false);
        m_tdb0->setEnabled(true);
        return true;
    });
}

// The trim read here is shown as TDB0, and the step moves on to Calibrate.
void CalibrationForm::HT1382TDB0ButtonClick()
{
    runGroup([this] {
        const std::optional<Byte> trim = m_session.readTrim();
        if (!trim)
            return false;
        m_tdb0Value->setText(QString::number(*trim));
        m_tdb0->setEnabled(false);
        m_calibrate->setEnabled(true);
        return true;
    });
}

// The frequency is checked before runGroup, so an out-of-range or empty entry shows the range
// message and returns focus to the edit without contacting the controller.
void CalibrationForm::HT1382CalibrateButtonClick()
{
    const std::optional<Byte> code = clockTrimCode(m_frequency->text().toInt());
    if (!code) {
        m_dialogs.errorText(FrequencyRangeText);
        m_frequency->setFocus();
        return;
    }
    // The code is captured by value; on success it is shown as TDB1a, and TDB1 becomes the next
    // step.
    runGroup([this, code] {
        if (!m_session.writeTrim(*code))
            return false;
        m_tdb1aValue->setText(QString::number(*code));
        m_calibrate->setEnabled(false);
        m_tdb1->setEnabled(true);
        return true;
    });
}

// The trim read again is shown as TDB1b. The group's result is that of setting the clock, so a
// failure there also returns the window to idle.
void CalibrationForm::HT1382TDB1ButtonClick()
{
    runGroup([this] {
        const std::optional<Byte> trim = m_session.readTrim();
        if (!trim)
            return false;
        m_tdb1bValue->setText(QString::number(*trim));
        m_tdb1->setEnabled(false);
        m_calibrate->setEnabled(false);
        // The trim takes effect with the clock set again.
        return m_session.setClock(now());
    });
}

// showIdle stops the timer and disables the controls first. START and Done are then disabled again
// for the length of stop(), which may process events, and enabled once it returns.
void CalibrationForm::STOPButtonClick()
{
    if (m_busy || !m_session.active())
        return;
    m_busy = true;
    showIdle();
    m_start->setEnabled(false);
    m_done->setEnabled(false);
    m_session.stop();
    m_busy = false;
    m_start->setEnabled(true);
    m_done->setEnabled(true);
    clearReadings();
}

} // namespace px3
