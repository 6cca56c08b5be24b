#pragma once

// The heaviest work the engine can meet: all 256 lines with five contacts
// and a coil, vertical links, every timer and counter input driven, a
// flashing timer that changes something at every tick, and a line whose coil
// inverts its own contact so that every scan runs the full 15 passes. It
// passes the syntax check, so px3 simulate runs it too.

#include "model/Work.h"

#include <vector>

namespace simbench {

inline void buildWorstCaseWork(px3::Work &w)
{
    using namespace px3;
    std::vector<CoilCell> coils;
    for (int n = 1; n <= AuxiliaryCount; ++n)
        coils.push_back({Kind::Aux, n, 0});
    coils.push_back({Kind::Tmr, 1, 0}); // line 2: the flasher's START
    for (int n = 1; n <= DiscreteOutputCount; ++n)
        coils.push_back({Kind::DQ, n, 0});
    for (int n = 1; n <= TimerCount; ++n)
        for (int t = 0; t < 3; ++t)
            if (n != 1 || t != 0)
                coils.push_back({Kind::Tmr, n, t});
    for (int n = 1; n <= CounterCount; ++n)
        for (int t = 0; t < 3; ++t)
            coils.push_back({Kind::Cnt, n, t});
    std::swap(coils[1], coils[AuxiliaryCount]); // Aux2 moves to where the START was

    struct Operand
    {
        std::int32_t kind;
        int count;
    };
    const Operand kinds[] = {{Kind::DIn, 28},    {Kind::Aux, 48},    {Kind::Tmr, 32}, {Kind::Cnt, 32}, {Kind::DQ, 20},
                             {Kind::DInFlt, 28}, {Kind::CntCmp, 32}, {Kind::Key, 3},  {Kind::SmAQ, 16}};
    LadderDiagram &d = w.ladder;
    for (int n = 1; n <= MaxLadderLines; ++n) {
        for (int c = 1; c <= ContactColumns; ++c) {
            const Operand &k = kinds[static_cast<std::size_t>(n + c) % std::size(kinds)];
            ContactCell cell{k.kind, (n * 7 + c * 3) % k.count + 1, (n + c) % 3};
            if (n <= 2)
                cell = {Kind::Link, 0, 0};
            if (c == 1 && n > 2)
                cell = {Kind::Tmr, 1, n % 2}; // follows the flasher
            d.contact(c, n) = cell;
            d.link(c, n) = 1;
        }
        d.coil(n) = coils[static_cast<std::size_t>(n - 1)];
    }
    d.contact(1, 1) = {Kind::Aux, 1, NormallyClosed}; // Aux1 inverts itself
    for (int n = 3; n < MaxLadderLines; n += 8) {
        d.link(2, n) = 2;     // T opening down
        d.link(2, n + 1) = 3; // T opening up
    }
    w.timer(1).setFunction(8); // mode I: 0.1 s on, 0.1 s off
    w.timer(1).setTA(1);
    for (int n = 2; n <= TimerCount; ++n) {
        w.timer(n).setFunction(n % 12);
        w.timer(n).setTA(5 + n);
        w.timer(n).setTB(3);
    }
    for (int n = 1; n <= CounterComparatorCount; ++n)
        w.counterComparators[static_cast<std::size_t>(n - 1)].setParamANo(n);
}

} // namespace simbench
