/*
 * Finds a contact's or coil's ladder comment by choosing, for each operand kind, the Work table or
 * notes that hold it, and then applying one filter rule. The public lookups validate the operand
 * first; shownIn then checks the 1-based number against the table's size, and shown reads the flag
 * and comment through whichever overload fits, a record with its own accessors or OperandNotes
 * indexed by number. chosen is the single place the filter is decided.
 */
#include "LadderComments.h"

namespace px3 {

namespace {

std::optional<std::string> chosen(std::int32_t flag, std::string comment, LadderCommentFilter filter)
{
    // With Shown only a flag of 1 passes and the text is not checked, so flag 1 with an empty
    // comment yields an empty string rather than nothing; with Any the flag is ignored and only an
    // empty comment is dropped.
    if (filter == LadderCommentFilter::Shown ? flag != 1 : comment.empty())
        return std::nullopt;
    return comment;
}

template <typename Record> std::optional<std::string> shown(const Record &r, LadderCommentFilter filter)
{
    return chosen(r.LadderCommentShown(), r.LadderComment(), filter);
}

template <int Count>
std::optional<std::string> shown(const OperandNotes<Count> &notes, int n, LadderCommentFilter filter)
{
    return chosen(notes.LadderCommentShown(n), notes.LadderComment(n), filter);
}

template <typename Array>
std::optional<std::string> shownIn(const Array &records, std::int32_t n, LadderCommentFilter filter)
{
    // A number outside the table gives nothing instead of indexing past its end.
    if (n < 1 || n > static_cast<std::int32_t>(records.size()))
        return std::nullopt;
    return shown(records[static_cast<std::size_t>(n - 1)], filter);
}

} // namespace

std::optional<std::string> contactLadderComment(const Work &w, std::int32_t kind, std::int32_t number,
                                                LadderCommentFilter filter)
{
    if (!validContactOperand(kind, number))
        return std::nullopt;
    // Used only by the alarm cases, which read channel 1 ([0]) of the alarm with that number,
    // bounded by the validContactOperand check above.
    const auto slot = static_cast<std::size_t>(number - 1);
    switch (kind) {
    // Filtered and unfiltered inputs share one table, as do the two key kinds below.
    case Kind::DIn:
    case Kind::DInFlt:
        return shownIn(w.discreteInputs, number, filter);
    case Kind::DQ:
        return shownIn(w.discreteOutputs, number, filter);
    case Kind::Aux:
        return shownIn(w.auxiliaries, number, filter);
    case Kind::Tmr:
        return shownIn(w.timers, number, filter);
    case Kind::Cnt:
        return shownIn(w.counters, number, filter);
    case Kind::SmAQ:
        // State machine outputs and inputs are OperandNotes, so the number goes straight to the
        // notes overload without shownIn's size check.
        return shown(w.stateMachines.outputs(MachineA), number, filter);
    case Kind::SmBQ:
        return shown(w.stateMachines.outputs(MachineB), number, filter);
    case Kind::Key:
    case Kind::KeyFlt:
        return shownIn(w.keys, number, filter);
    case Kind::CntCmp:
        return shownIn(w.counterComparators, number, filter);
    case Kind::FstCnt:
        return shownIn(w.fastCounters, number, filter);
    case Kind::Sys:
        return shownIn(w.systemFlags, number, filter);
    case Kind::AnCmp:
        return shownIn(w.analogComparators, number, filter);
    case Kind::Pswd:
        return shownIn(w.passwordFlags, number, filter);
    case Kind::CfgFlg:
        return shownIn(w.configurationFlags, number, filter);
    case Kind::RTCWA:
        return shown(w.weeklyAlarms[slot][0], filter);
    case Kind::RTCYA:
        return shown(w.yearlyAlarms[slot][0], filter);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> coilLadderComment(const Work &w, std::int32_t kind, std::int32_t number,
                                             LadderCommentFilter filter)
{
    if (!validCoilOperand(kind, number))
        return std::nullopt;
    switch (kind) {
    case Kind::DQ:
        return shownIn(w.discreteOutputs, number, filter);
    case Kind::Aux:
        return shownIn(w.auxiliaries, number, filter);
    case Kind::Tmr:
        return shownIn(w.timers, number, filter);
    case Kind::Cnt:
        return shownIn(w.counters, number, filter);
    case Kind::Scr:
        // The screen is indexed by number as given, without subtracting one, and its sub-screen 1
        // ([0]) supplies the comment.
        return shown(w.runTimeScreens[static_cast<std::size_t>(number)][0], filter);
    case Kind::SmAIn:
        return shown(w.stateMachines.inputs(MachineA), number, filter);
    case Kind::SmBIn:
        return shown(w.stateMachines.inputs(MachineB), number, filter);
    case Kind::TmrTick:
        return shownIn(w.timerTicks, number, filter);
    default:
        return std::nullopt;
    }
}

} // namespace px3
