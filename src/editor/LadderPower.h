#pragma once

// What the grid needs of a running simulation to colour the diagram: the power
// after every contact column and the state of every contact's operand, one
// value (0 or 1) per line. The simulation fills it after each scan and hands
// it to the grid; the grid never reaches into the simulation itself.

#include "model/Ladder.h"

#include <array>
#include <cstdint>

namespace px3 {

struct LadderPowerState
{
    // power[c][n - 1], c = 0..5: power after contact column c on line n
    // (0 the left rail, 5 what reaches the coil).
    std::array<std::array<std::uint8_t, MaxLadderLines>, ContactColumns + 1> power{};
    // operandState[c - 1][n - 1]: the operand of contact (c, n) before the
    // contact's mode is applied.
    std::array<std::array<std::uint8_t, MaxLadderLines>, ContactColumns> operandState{};

    // Out-of-range cells read 0.
    int P(int column, int line) const
    {
        if (column < 0 || column > ContactColumns || !LadderDiagram::validLine(line))
            return 0;
        return power[std::size_t(column)][std::size_t(line - 1)] ? 1 : 0;
    }
    int S(int column, int line) const
    {
        if (!LadderDiagram::validColumn(column) || !LadderDiagram::validLine(line))
            return 0;
        return operandState[std::size_t(column - 1)][std::size_t(line - 1)] ? 1 : 0;
    }
    void setP(int column, int line, bool on) { power.at(std::size_t(column)).at(std::size_t(line - 1)) = on; }
    void setS(int column, int line, bool on)
    {
        operandState.at(std::size_t(column - 1)).at(std::size_t(line - 1)) = on;
    }
};

// Copies what a simulation reports through power(column 0..5, line) and
// operandState(column 1..5, line); the grid needs nothing else of it.
template <typename Simulation> LadderPowerState powerStateOf(const Simulation &sim)
{
    LadderPowerState state;
    for (int n = 1; n <= MaxLadderLines; ++n) {
        for (int c = 0; c <= ContactColumns; ++c)
            state.setP(c, n, sim.power(c, n) != 0);
        for (int c = 1; c <= ContactColumns; ++c)
            state.setS(c, n, sim.operandState(c, n) != 0);
    }
    return state;
}

} // namespace px3
