#include "LadderComments.h"

namespace px3 {

namespace {

template <typename Record> std::optional<std::string> shown(const Record &r)
{
    if (r.LadderCommentShown() != 1)
        return std::nullopt;
    return r.LadderComment();
}

template <int Count> std::optional<std::string> shown(const OperandNotes<Count> &notes, int n)
{
    if (notes.LadderCommentShown(n) != 1)
        return std::nullopt;
    return notes.LadderComment(n);
}

template <typename Array> std::optional<std::string> shownIn(const Array &records, std::int32_t n)
{
    if (n < 1 || n > static_cast<std::int32_t>(records.size()))
        return std::nullopt;
    return shown(records[static_cast<std::size_t>(n - 1)]);
}

} // namespace

std::optional<std::string> contactLadderComment(const Work &w, std::int32_t kind, std::int32_t number)
{
    if (!validContactOperand(kind, number))
        return std::nullopt;
    const auto slot = static_cast<std::size_t>(number - 1);
    switch (kind) {
    case Kind::DIn:
    case Kind::DInFlt:
        return shownIn(w.discreteInputs, number);
    case Kind::DQ:
        return shownIn(w.discreteOutputs, number);
    case Kind::Aux:
        return shownIn(w.auxiliaries, number);
    case Kind::Tmr:
        return shownIn(w.timers, number);
    case Kind::Cnt:
        return shownIn(w.counters, number);
    case Kind::SmAQ:
        return shown(w.stateMachines.outputs(MachineA), number);
    case Kind::SmBQ:
        return shown(w.stateMachines.outputs(MachineB), number);
    case Kind::Key:
    case Kind::KeyFlt:
        return shownIn(w.keys, number);
    case Kind::CntCmp:
        return shownIn(w.counterComparators, number);
    case Kind::FstCnt:
        return shownIn(w.fastCounters, number);
    case Kind::Sys:
        return shownIn(w.systemFlags, number);
    case Kind::AnCmp:
        return shownIn(w.analogComparators, number);
    case Kind::Pswd:
        return shownIn(w.passwordFlags, number);
    case Kind::CfgFlg:
        return shownIn(w.configurationFlags, number);
    case Kind::RTCWA:
        return shown(w.weeklyAlarms[slot][0]);
    case Kind::RTCYA:
        return shown(w.yearlyAlarms[slot][0]);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> coilLadderComment(const Work &w, std::int32_t kind, std::int32_t number)
{
    if (!validCoilOperand(kind, number))
        return std::nullopt;
    switch (kind) {
    case Kind::DQ:
        return shownIn(w.discreteOutputs, number);
    case Kind::Aux:
        return shownIn(w.auxiliaries, number);
    case Kind::Tmr:
        return shownIn(w.timers, number);
    case Kind::Cnt:
        return shownIn(w.counters, number);
    case Kind::Scr:
        return shown(w.runTimeScreens[static_cast<std::size_t>(number)][0]);
    case Kind::SmAIn:
        return shown(w.stateMachines.inputs(MachineA), number);
    case Kind::SmBIn:
        return shown(w.stateMachines.inputs(MachineB), number);
    case Kind::TmrTick:
        return shownIn(w.timerTicks, number);
    default:
        return std::nullopt;
    }
}

} // namespace px3
