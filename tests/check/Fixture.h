#pragma once

// Small works for the check tests, built with the work API.

#include "model/Work.h"

#include <initializer_list>
#include <memory>

namespace checkfixture {

inline px3::ContactCell contact(std::int32_t kind, std::int32_t number, std::int32_t mode = 0)
{
    return {kind, number, mode};
}

inline px3::CoilCell coil(std::int32_t kind, std::int32_t number, std::int32_t type = 0)
{
    return {kind, number, type};
}

inline std::unique_ptr<px3::Work> newWork()
{
    return std::make_unique<px3::Work>();
}

// A well-formed series line: the contacts from column 1, "Link" contacts up to
// column 5, a horizontal link in every link column, and the coil.
inline void seriesLine(px3::LadderDiagram &d, int line, std::initializer_list<px3::ContactCell> contacts,
                       px3::CoilCell c)
{
    int column = 1;
    for (const auto &k : contacts)
        d.contact(column++, line) = k;
    for (; column <= px3::ContactColumns; ++column)
        d.contact(column, line) = {px3::Kind::Link, 0, 0};
    for (int l = 1; l <= px3::ContactColumns; ++l)
        d.SetLink(l, line, 1);
    d.coil(line) = c;
}

// Puts operands in the diagram one line each, for checks that only ask what is
// read and what is driven.
class Uses
{
public:
    explicit Uses(px3::Work &w) : m_work(w) {}
    Uses &reads(std::int32_t kind, int number)
    {
        m_work.ladder.contact(1, m_line++) = contact(kind, number);
        return *this;
    }
    Uses &drives(std::int32_t kind, int number, int type = 0)
    {
        m_work.ladder.coil(m_line++) = coil(kind, number, type);
        return *this;
    }

private:
    px3::Work &m_work;
    int m_line = 1;
};

} // namespace checkfixture
