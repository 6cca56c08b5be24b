/*
 * Marks which operands the diagram's cells read or drive and answers per-kind queries on the two
 * tables.
 */
#include "UsedOperands.h"

#include <algorithm>

namespace px3 {

bool UsedOperands::anyContact(std::int32_t kind) const
{
    // Number 0 is always in range, so inTable here checks only the kind.
    return inTable(kind, 0) && std::ranges::any_of(contacts[kind], [](bool b) { return b; });
}

bool UsedOperands::anyCoil(std::int32_t kind) const
{
    return inTable(kind, 0) && std::ranges::any_of(coils[kind], [](bool b) { return b; });
}

UsedOperands findUsedOperands(const LadderDiagram &diagram)
{
    UsedOperands used;
    forEachOperandCell(diagram, [&used](const OperandCell &c) {
        (c.isCoil() ? used.coils : used.contacts)[c.kind][c.number] = true;
    });
    return used;
}

} // namespace px3
