// The simulated LCD: which screen it shows and what each screen holds.

#include "Simulation.h"

#include "model/TimerRules.h"
#include "model/Lcd.h"

#include <algorithm>
#include <cstdlib>

namespace px3 {

namespace {

std::string padLeft(std::string s, std::size_t width, char fill)
{
    if (s.size() < width)
        s.insert(0, width - s.size(), fill);
    return s;
}

std::string twoDigits(int v)
{
    return padLeft(std::to_string(v), 2, '0');
}

// Counter values: five digits, leading zeros shown as blanks.
std::string counterLcd(std::int64_t v)
{
    return padLeft(std::to_string(v), 5, ' ');
}

} // namespace

std::string lcdFormatValue(std::int32_t format, std::int32_t value)
{
    const int decimals = format >= 0 && format <= 2 ? format : 0;
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(value));
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    std::string s = std::to_string(magnitude / scale);
    if (decimals > 0)
        s += "." + padLeft(std::to_string(magnitude % scale), static_cast<std::size_t>(decimals), '0');
    if (value < 0)
        s.insert(0, "-");
    return padLeft(s, 5, ' ');
}

std::string Simulation::parameterValue(const SubScreenRecord &sub) const
{
    const std::int32_t n = sub.ParameterNo();
    const auto inRange = [n](int count) { return n >= 1 && n <= count; };
    const auto timerValue = [this, n](auto pick) -> std::string {
        if (n < 1 || n > TimerCount)
            return {};
        const TimerRecord &rec = m_work.timers[static_cast<std::size_t>(n - 1)];
        return timeValueText(rec.Unit(), pick(rec, m_timers[static_cast<std::size_t>(n)].value), TimeForm::Lcd);
    };
    const auto remaining = [](std::int32_t preset, std::int32_t v) { return v < preset ? preset - v : 0; };
    const auto machineValue = [this, &remaining](int m, int which) -> std::string {
        const MachineRun &r = m_machines[static_cast<std::size_t>(m)];
        const StateRecord &st = m_work.stateMachines.state(m, r.state);
        const std::int32_t v = which == 0 ? r.timerValue : which == 1 ? st.tSet() : remaining(st.tSet(), r.timerValue);
        return timeValueText(st.Unit(), v, TimeForm::Lcd);
    };

    switch (sub.ParameterType()) {
    case 1:
        return timerValue([](const TimerRecord &, std::int32_t v) { return v; });
    case 2:
        return timerValue([](const TimerRecord &r, std::int32_t) { return r.tA(); });
    case 3:
        return timerValue([](const TimerRecord &r, std::int32_t) { return r.tB(); });
    case 4:
        return timerValue([&remaining](const TimerRecord &r, std::int32_t v) { return remaining(r.tA(), v); });
    case 5:
        return timerValue([&remaining](const TimerRecord &r, std::int32_t v) { return remaining(r.tB(), v); });
    case 6:
        return inRange(CounterCount) ? counterLcd(m_counters[static_cast<std::size_t>(n)].value) : std::string();
    case 7:
        return inRange(CounterCount) ? counterLcd(m_work.counters[static_cast<std::size_t>(n - 1)].Preset())
                                     : std::string();
    case 8:
        return inRange(CounterCount) ? counterLcd(remaining(m_work.counters[static_cast<std::size_t>(n - 1)].Preset(),
                                                            m_counters[static_cast<std::size_t>(n)].value))
                                     : std::string();
    case 9:
        return inRange(CounterComparatorCount)
                   ? counterLcd(m_work.counterComparators[static_cast<std::size_t>(n - 1)].Preset())
                   : std::string();
    case 10:
    case 11:
    case 12:
        return machineValue(MachineA, sub.ParameterType() - 10);
    case 13:
    case 14:
    case 15:
        return machineValue(MachineB, sub.ParameterType() - 13);
    case 16: {
        const std::string degrees = n == 1 || n == 2 ? padLeft(std::to_string(ptc(n)), 3, ' ') : std::string("###");
        return degrees + DegreeSign + "C";
    }
    case 17:
        return inRange(AnalogInputCount)
                   ? lcdFormatValue(m_work.analogInputs[static_cast<std::size_t>(n - 1)].LcdFormat(), analogReading(n))
                   : std::string();
    case 18: {
        if (!inRange(AnalogComparatorCount))
            return {};
        const AnalogComparatorRecord &rec = m_work.analogComparators[static_cast<std::size_t>(n - 1)];
        return lcdFormatValue(rec.PresetLcdFormat(), rec.Preset());
    }
    case 19:
    case 20: {
        // A running clock is the LCD's own; a held one leaves the time to the owner.
        const HostTime t = m_clockRunning ? HostTime{m_clock.year,
                                                     m_clock.month,
                                                     m_clock.day,
                                                     m_clock.minuteOfDay / 60,
                                                     m_clock.minuteOfDay % 60,
                                                     clockSecond()}
                                          : m_hostTime;
        if (sub.ParameterType() == 19)
            return twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
        return twoDigits(t.day) + "/" + twoDigits(t.month) + "/" + padLeft(std::to_string(t.year), 4, '0');
    }
    default:
        return {};
    }
}

LcdImage Simulation::lcd() const
{
    LcdImage img;
    img.screen = m_activeScreen;
    const auto aux48 = [this] { return operand(Kind::Aux, 48).state != 0; };
    if (m_activeScreen < 0) {
        const std::string_view base = "I00000000000000 Q0000000000 run ";
        std::copy(base.begin(), base.end(), img.text.begin());
        for (int i = 1; i <= 14; ++i)
            if (operand(Kind::DIn, i).state)
                img.text[static_cast<std::size_t>(i)] = 'X';
        for (int j = 1; j <= 10; ++j)
            if (operand(Kind::DQ, j).state)
                img.text[static_cast<std::size_t>(16 + j)] = 'X';
        // The asterisk ends row 2 in the first half of each second, row 1 in the second.
        img.text[m_secondDivider > TicksPerSecond / 2 ? 31 : 15] = '*';
        switch (m_work.screenSettings.IOScreenBackLight()) {
        case 1:
            img.backlight = true;
            break;
        case 2:
            img.backlight = aux48();
            break;
        default:
            break;
        }
        return img;
    }

    const ScreenRun &s = m_screens[static_cast<std::size_t>(std::min(m_activeScreen, ScreenCount - 1))];
    const SubScreenRecord &sub
        = m_work.runTimeScreens[static_cast<std::size_t>(std::min(m_activeScreen, ScreenCount - 1))]
                               [static_cast<std::size_t>(std::clamp(s.subScreen, 1, 4) - 1)];
    img.text = lcdLines(sub.Line1(), sub.Line2());
    placeOnLcd(img.text, sub.Row(), sub.Column(), parameterValue(sub));
    switch (sub.BackLight()) {
    case 1:
        img.backlight = true;
        break;
    case 2:
        img.backlight = m_flashPhase != 0;
        break;
    case 3:
        img.backlight = aux48();
        break;
    default:
        break;
    }
    return img;
}

} // namespace px3
