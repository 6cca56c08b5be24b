#pragma once

// Which operands the ladder diagram reads (contacts) and drives (coils, by
// coil type), gathered in one pass so the checks ask in constant time.

#include "model/Ladder.h"
#include "model/Operands.h"

#include <array>
#include <cstdint>

namespace px3 {

class OperandUsage
{
public:
    explicit OperandUsage(const LadderDiagram &diagram);

    // A contact cell holds this kind and number.
    bool contact(std::int32_t kind, int number) const;
    // Any contact of this kind, whatever its number.
    bool anyContact(std::int32_t kind) const;

    // Coils of this kind and number with this coil type.
    int coilCount(std::int32_t kind, int number, int coilType) const;
    bool coil(std::int32_t kind, int number, int coilType) const { return coilCount(kind, number, coilType) > 0; }
    // A coil of this kind and number, of any type.
    bool coil(std::int32_t kind, int number) const;
    bool anyCoil(std::int32_t kind) const;

    // The coil types a coil kind can carry: 6 for DQ, Aux and Scr, 3 for Tmr
    // and Cnt (the inputs), 1 for the others; 0 for a kind that is no coil.
    static int coilTypeCount(std::int32_t kind);

private:
    static constexpr int MaxNumber = 48;
    static constexpr int MaxCoilTypes = 6;

    // Cells naming an operand out of range, or a coil type the kind does not
    // have, are left out: they read nothing and drive nothing.
    std::array<std::array<bool, MaxNumber + 1>, Kind::Count> m_contacts{};
    std::array<std::array<std::array<std::uint16_t, MaxCoilTypes>, MaxNumber + 1>, Kind::Count> m_coils{};
};

} // namespace px3
