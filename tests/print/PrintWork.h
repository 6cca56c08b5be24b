#pragma once

// The work the printing tests print, and what its ladder pages should hold.

#include "model/Cp1254.h"
#include "model/Work.h"

#include <QList>

namespace printwork {

using namespace px3;

// A diagram with something in every kind of cell on lines 1..3, a comment
// on line 250 and an output on the last line.
inline void fillWork(Work &w, Language lang = Language::English, int diagramMode = 0)
{
    w.LanguageFlag = lang == Language::English ? 0 : 1;
    w.DiagramMode = diagramMode;
    LadderDiagram &d = w.ladder;
    d.contact(1, 1) = {Kind::DIn, 1, NormallyOpen};
    d.contact(2, 1) = {Kind::DIn, 2, NormallyClosed};
    d.contact(3, 1) = {Kind::Link, 0, 0};
    d.contact(4, 1) = {Kind::Tmr, 3, RisingEdge};
    d.contact(5, 1) = {Kind::Inverter, 0, 0};
    for (int c = 1; c <= ContactColumns; ++c)
        d.link(c, 1) = 3; // left and right arms
    d.coil(1) = {Kind::DQ, 1, 0};
    d.contact(1, 2) = {Kind::Cnt, 2, FallingEdge};
    d.coil(2) = {Kind::Tmr, 3, 0};
    d.comment(250).setText(utf8ToCp1254("Pump starts"));
    d.comment(3).setText(utf8ToCp1254("Pump runs while the level is low again")); // 38, the most
    d.contact(1, 256) = {Kind::Key, 1, NormallyOpen};
    d.coil(256) = {Kind::Aux, 7, 0};
}

// The line numbers from one to another.
inline QList<int> lineRange(int from, int to)
{
    QList<int> r;
    for (int n = from; n <= to; ++n)
        r.append(n);
    return r;
}

} // namespace printwork
