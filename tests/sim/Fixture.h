#pragma once

// Small works written line by line from operand labels, and a runner that
// starts the simulation and plays a script on it.
//
//   rung(w, 1, "DIn1 !Aux2 ^DIn3", "DQ1:set");
//
// Contacts: a label (DIn1, Tmr2, PowerONRst, ...), "!" in front for normally
// closed, "^" for a rising edge, "_" for a falling edge; "-" is a Link
// contact, "Inv" an Inverter. The contacts fill columns 1..k, Link contacts
// the rest, and every link column carries a horizontal wire. Coils: a coil
// label with an optional ":type" (toggle, set, reset, setp, resetp, timed,
// start, gate, count, dir).

#include "sim/Script.h"
#include "sim/Simulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace simtest {

inline std::vector<std::string> words(std::string_view s)
{
    std::vector<std::string> w;
    std::istringstream in{std::string(s)};
    for (std::string x; in >> x;)
        w.push_back(x);
    return w;
}

inline px3::ContactCell contactOf(std::string_view token)
{
    using namespace px3;
    if (token == "-")
        return {Kind::Link, 0, 0};
    if (token == "Inv")
        return {Kind::Inverter, 0, 0};
    std::int32_t mode = NormallyOpen;
    if (token.starts_with('!'))
        mode = NormallyClosed;
    else if (token.starts_with('^'))
        mode = RisingEdge;
    else if (token.starts_with('_'))
        mode = FallingEdge;
    if (mode != NormallyOpen)
        token.remove_prefix(1);
    const auto p = parseProbe(token);
    if (!p || p->kind != ProbeKind::Operand) {
        ADD_FAILURE() << "no contact operand: " << token;
        return {};
    }
    return {p->operandKind, p->number, mode};
}

inline px3::CoilCell coilOf(std::string_view token)
{
    using namespace px3;
    std::string_view type;
    if (const auto colon = token.find(':'); colon != std::string_view::npos) {
        type = token.substr(colon + 1);
        token = token.substr(0, colon);
    }
    const auto p = parseProbe(token);
    if (!p) {
        ADD_FAILURE() << "no coil operand: " << token;
        return {};
    }
    CoilCell c;
    switch (p->kind) {
    case ProbeKind::Operand:
        c = {p->operandKind, p->number, 0};
        break;
    case ProbeKind::ScreenShown:
        c = {Kind::Scr, p->number, 0};
        break;
    case ProbeKind::MachineInputBit:
        c = {p->operandKind == MachineA ? Kind::SmAIn : Kind::SmBIn, p->number, 0};
        break;
    case ProbeKind::TimerTickBit:
        c = {Kind::TmrTick, p->number, 0};
        break;
    default:
        ADD_FAILURE() << "no coil operand: " << token;
        return {};
    }
    const bool block = c.kind == Kind::Tmr || c.kind == Kind::Cnt;
    if (type.empty() || type == "start" || type == "count")
        c.coilType = 0;
    else if (type == "toggle" || type == "timed" || (block && type == "reset"))
        c.coilType = 1;
    else if (type == "set" || type == "gate" || type == "dir")
        c.coilType = 2;
    else if (type == "reset")
        c.coilType = 3;
    else if (type == "setp")
        c.coilType = 4;
    else if (type == "resetp")
        c.coilType = 5;
    else
        ADD_FAILURE() << "no coil type: " << type;
    return c;
}

inline void rung(px3::Work &w, int line, std::string_view contacts, std::string_view coil)
{
    using namespace px3;
    const auto tokens = words(contacts);
    for (int c = 1; c <= ContactColumns; ++c) {
        const std::size_t i = static_cast<std::size_t>(c - 1);
        w.ladder.contact(c, line) = i < tokens.size() ? contactOf(tokens[i]) : ContactCell{Kind::Link, 0, 0};
        w.ladder.link(c, line) = 1;
    }
    w.ladder.coil(line) = coilOf(coil);
}

inline std::unique_ptr<px3::Work> newWork()
{
    auto w = std::make_unique<px3::Work>();
    w->LanguageFlag = 0;
    return w;
}

struct Played
{
    px3::ScriptOutcome outcome;
    std::string output;
};

// Starts the simulation of `w` as the Simulation button does and plays the script.
inline Played play(const px3::Work &w, std::string_view script)
{
    auto sim = std::make_unique<px3::Simulation>(w);
    sim->start();
    std::ostringstream out;
    px3::ScriptRunner runner(*sim, out);
    Played r{runner.run(script), {}};
    r.output = out.str();
    return r;
}

// A script with `text` repeated n times.
inline std::string repeat(int n, std::string_view text)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += text;
    return s;
}

} // namespace simtest
