#pragma once

// Which operands the diagram reads (contacts) and drives (coils): the
// simulation panel shows only these, and the timing diagram records them.

#include "Simulation.h"

namespace px3 {

struct UsedOperands
{
    std::array<std::array<bool, MaxOperandNumber + 1>, Kind::Count> contacts{};
    std::array<std::array<bool, MaxOperandNumber + 1>, Kind::Count> coils{};

    bool contact(std::int32_t kind, int number) const { return inTable(kind, number) && contacts[kind][number]; }
    bool coil(std::int32_t kind, int number) const { return inTable(kind, number) && coils[kind][number]; }
    bool anyContact(std::int32_t kind) const;
    bool anyCoil(std::int32_t kind) const;

private:
    static bool inTable(std::int32_t kind, int number)
    {
        return kind >= 0 && kind < Kind::Count && number >= 0 && number <= MaxOperandNumber;
    }
};

// Cells naming no operand (a foreign file's kinds and numbers) are left out.
UsedOperands findUsedOperands(const LadderDiagram &diagram);

} // namespace px3
