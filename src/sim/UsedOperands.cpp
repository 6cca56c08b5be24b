#include "UsedOperands.h"

#include <algorithm>

namespace px3 {

bool UsedOperands::anyContact(std::int32_t kind) const
{
    return inTable(kind, 0) && std::ranges::any_of(contacts[kind], [](bool b) { return b; });
}

bool UsedOperands::anyCoil(std::int32_t kind) const
{
    return inTable(kind, 0) && std::ranges::any_of(coils[kind], [](bool b) { return b; });
}

UsedOperands findUsedOperands(const LadderDiagram &diagram)
{
    UsedOperands used;
    for (int c = 1; c <= ContactColumns; ++c) {
        for (int n = 1; n <= MaxLadderLines; ++n) {
            const ContactCell &cell = diagram.contact(c, n);
            if (cell.kind != Kind::Link && cell.kind != Kind::Inverter && validContactOperand(cell.kind, cell.number))
                used.contacts[cell.kind][cell.number] = true;
        }
    }
    for (int n = 1; n <= MaxLadderLines; ++n) {
        const CoilCell &cell = diagram.coil(n);
        if (validCoilOperand(cell.kind, cell.number))
            used.coils[cell.kind][cell.number] = true;
    }
    return used;
}

} // namespace px3
