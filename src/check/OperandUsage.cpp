/*
 * Records, in one walk over the ladder's operand cells, which operands contacts read and how many
 * coils of each coil type drive each operand, in fixed arrays indexed by kind and number. The
 * query methods check their arguments and answer false or zero for anything out of range, so
 * callers may pass any kind or number.
 */
#include "OperandUsage.h"

namespace px3 {

namespace {

bool inTable(std::int32_t kind, int number, int maxNumber)
{
    // Numbers run from 0 to maxNumber, so number 0 counts as in range.
    return kind >= 0 && kind < Kind::Count && number >= 0 && number <= maxNumber;
}

} // namespace

OperandUsage::OperandUsage(const LadderDiagram &diagram)
{
    forEachOperandCell(diagram, [this](const OperandCell &c) {
        // Out-of-range cells are dropped here, so the arrays are never indexed outside their
        // bounds.
        if (!inTable(c.kind, c.number, MaxNumber))
            return;
        const auto kind = static_cast<std::size_t>(c.kind);
        const auto number = static_cast<std::size_t>(c.number);
        // Contacts only set a flag; coils are counted per coil type, and a coil whose type is
        // beyond what its kind carries, including every coil of a kind with zero types, is
        // dropped.
        if (!c.isCoil())
            m_contacts[kind][number] = true;
        else if (c.mode >= 0 && c.mode < coilTypeCount(c.kind))
            ++m_coils[kind][number][static_cast<std::size_t>(c.mode)];
    });
}

int OperandUsage::coilTypeCount(std::int32_t kind)
{
    switch (kind) {
    case Kind::DQ:
    case Kind::Aux:
    case Kind::Scr:
        return 6;
    case Kind::Tmr:
    case Kind::Cnt:
        return 3;
    case Kind::SmAIn:
    case Kind::SmBIn:
    case Kind::TmrTick:
        return 1;
    default:
        return 0;
    }
}

bool OperandUsage::contact(std::int32_t kind, int number) const
{
    if (!inTable(kind, number, MaxNumber))
        return false;
    return m_contacts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(number)];
}

bool OperandUsage::anyContact(std::int32_t kind) const
{
    // Contacts are searched from number 0, whereas anyCoil starts coils at 1.
    for (int n = 0; n <= MaxNumber; ++n)
        if (contact(kind, n))
            return true;
    return false;
}

int OperandUsage::coilCount(std::int32_t kind, int number, int coilType) const
{
    if (!inTable(kind, number, MaxNumber) || coilType < 0 || coilType >= MaxCoilTypes)
        return 0;
    return m_coils[static_cast<std::size_t>(kind)][static_cast<std::size_t>(number)]
                  [static_cast<std::size_t>(coilType)];
}

bool OperandUsage::coil(std::int32_t kind, int number) const
{
    // True as soon as any coil type has a count; types beyond the kind's own count are always
    // zero.
    for (int t = 0; t < MaxCoilTypes; ++t)
        if (coilCount(kind, number, t) > 0)
            return true;
    return false;
}

bool OperandUsage::anyCoil(std::int32_t kind) const
{
    for (int n = 1; n <= MaxNumber; ++n)
        if (coil(kind, n))
            return true;
    return false;
}

} // namespace px3
