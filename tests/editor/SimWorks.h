#pragma once

// Works for the simulation panel's tests, screenshots and benchmark: lines
// that pass the syntax check (contacts from column 1, Link contacts up to
// column 5, horizontal links, a coil).

#include "model/Work.h"

#include <initializer_list>
#include <vector>

namespace px3::simworks {

inline void addLine(Work &w, int line, std::initializer_list<ContactCell> contacts, CoilCell coil)
{
    LadderDiagram &d = w.ladder;
    int c = 1;
    for (const ContactCell &cell : contacts)
        d.contact(c++, line) = cell;
    for (; c <= ContactColumns; ++c)
        d.contact(c, line) = {Kind::Link, 0, 0};
    for (int l = 1; l <= ContactColumns; ++l)
        d.link(l, line) = 1;
    d.coil(line) = coil;
}

inline ContactCell no(std::int32_t kind, int number) { return {kind, number, NormallyOpen}; }
inline ContactCell nc(std::int32_t kind, int number) { return {kind, number, NormallyClosed}; }
inline ContactCell rising(std::int32_t kind, int number) { return {kind, number, RisingEdge}; }

// A small plant: a pump with its run timer and flasher, a counter with its
// comparator, a key, a password flag, a weekly alarm, an analog comparator
// and state machine A.
inline void buildPumpStation(Work &w)
{
    addLine(w, 1, {no(Kind::DIn, 1), nc(Kind::DIn, 2)}, {Kind::DQ, 1, 0});
    addLine(w, 2, {no(Kind::DQ, 1), no(Kind::Tmr, 1)}, {Kind::Aux, 1, 0});
    addLine(w, 3, {no(Kind::DIn, 3)}, {Kind::Tmr, 1, 0});
    addLine(w, 4, {no(Kind::Aux, 1)}, {Kind::Tmr, 2, 0});
    addLine(w, 5, {no(Kind::Tmr, 2)}, {Kind::DQ, 2, 0});
    addLine(w, 6, {rising(Kind::DIn, 4)}, {Kind::Cnt, 1, 0});
    addLine(w, 7, {no(Kind::DIn, 5)}, {Kind::Cnt, 1, 1});
    addLine(w, 8, {no(Kind::Cnt, 1)}, {Kind::DQ, 3, 0});
    addLine(w, 9, {no(Kind::CntCmp, 1)}, {Kind::Aux, 2, 0});
    addLine(w, 10, {no(Kind::Key, 1)}, {Kind::Aux, 3, 0});
    addLine(w, 11, {no(Kind::Pswd, 1)}, {Kind::Aux, 4, 0});
    addLine(w, 12, {no(Kind::RTCWA, 1)}, {Kind::DQ, 4, 0});
    addLine(w, 13, {no(Kind::AnCmp, 1)}, {Kind::DQ, 5, 0});
    addLine(w, 14, {no(Kind::DIn, 6)}, {Kind::SmAIn, 4, 0});
    addLine(w, 15, {no(Kind::SmAQ, 1)}, {Kind::DQ, 6, 0});
    addLine(w, 16, {no(Kind::FstCnt, 1)}, {Kind::Aux, 5, 0});
    w.timer(1).setTA(30); // 3.0 s ON delay
    w.timer(2).setFunction(8); // flasher
    w.timer(2).setTA(5);
    w.timer(2).setTB(5);
    w.counter(1).setPreset(5);
    w.fastCounters[0].setPreset(15);
    w.runTimeScreens[0][0].setLine1("  PX3 Pump Demo");
    w.runTimeScreens[0][0].setLine2("   Welcome!");
}

// Every operand the panel shows, read or driven somewhere. With `flashing`
// all timers are 0.1 s flashers that drive the relays, outputs and counters.
inline void buildEveryElement(Work &w, bool flashing)
{
    int line = 1;
    for (int n = 1; n <= TimerCount; ++n) {
        addLine(w, line++, {flashing ? ContactCell{Kind::Link, 0, 0} : no(Kind::DIn, 28)}, {Kind::Tmr, n, 0});
        w.timer(n).setFunction(8);
        w.timer(n).setTA(1);
        w.timer(n).setTB(1);
    }
    for (int n = 1; n <= AuxiliaryCount; ++n)
        addLine(w, line++, {no(Kind::Tmr, (n - 1) % TimerCount + 1)}, {Kind::Aux, n, 0});
    for (int n = 1; n <= DiscreteOutputCount; ++n)
        addLine(w, line++, {no(Kind::Tmr, n)}, {Kind::DQ, n, 0});
    for (int n = 1; n <= CounterCount; ++n)
        addLine(w, line++, {no(Kind::Tmr, n)}, {Kind::Cnt, n, 0});

    // The contacts that remain, five to a line, each line driving one
    // state machine input.
    std::vector<ContactCell> contacts;
    const auto all = [&contacts](std::int32_t kind, int count) {
        for (int n = 1; n <= count; ++n)
            contacts.push_back(no(kind, n));
    };
    all(Kind::DIn, DiscreteInputCount);
    all(Kind::DInFlt, DiscreteInputCount);
    all(Kind::Cnt, CounterCount);
    all(Kind::CntCmp, CounterComparatorCount);
    all(Kind::SmAQ, MachineOutputCount);
    all(Kind::SmBQ, MachineOutputCount);
    all(Kind::Key, KeyCount);
    all(Kind::AnCmp, AnalogComparatorCount);
    all(Kind::Pswd, PasswordFlagCount);
    all(Kind::RTCWA, AlarmCount);
    all(Kind::RTCYA, AlarmCount);
    all(Kind::FstCnt, FastCounterCount);
    int input = 0;
    for (std::size_t i = 0; i < contacts.size(); i += 5, ++input) {
        const std::int32_t machine = input < MachineInputCount ? Kind::SmAIn : Kind::SmBIn;
        const CoilCell coil{machine, input % MachineInputCount + 1, 0};
        LadderDiagram &d = w.ladder;
        for (int c = 1; c <= ContactColumns; ++c) {
            const std::size_t k = i + std::size_t(c - 1);
            d.contact(c, line) = k < contacts.size() ? contacts[k] : ContactCell{Kind::Link, 0, 0};
            d.link(c, line) = 1;
        }
        d.coil(line++) = coil;
    }
    for (int n = input; n < 2 * MachineInputCount; ++n) {
        const std::int32_t machine = n < MachineInputCount ? Kind::SmAIn : Kind::SmBIn;
        addLine(w, line++, {no(Kind::DIn, 1)}, {machine, n % MachineInputCount + 1, 0});
    }
}

} // namespace px3::simworks
