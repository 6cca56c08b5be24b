#pragma once

// State machines A and B: 48 states each, plus the notes of their 20 input
// coils and 16 output contacts.

#include "Records.h"

#include <array>

namespace px3 {

inline constexpr int MachineA = 0;
inline constexpr int MachineB = 1;
inline constexpr int StateMachineCount = 2;
inline constexpr int StateCount = 48;
inline constexpr int MachineInputCount = 20; // SmARst, SmAJmp, SmAInt, SmAEn, SmAIn1..16
inline constexpr int MachineOutputCount = 16; // SmAQ1..16
inline constexpr int StateConditionCount = 2;

// A state number, 1..48: only such a number may be entered or indexed; a
// foreign file may hold others (0, 49) as next states.
inline bool validStateNumber(std::int32_t n)
{
    return n >= 1 && n <= StateCount;
}
// The state that follows n; the last one wraps to the first.
inline std::int32_t followingState(int n)
{
    return n % StateCount + 1;
}

// C1 and C2 condition codes: 0 "---", 1 "Tmr" (the machine's timer),
// 2..17 In1..In16 (the machine's inputs 5..20).
inline constexpr std::int32_t NoCondition = 0;
inline constexpr std::int32_t TimerCondition = 1;
inline constexpr std::int32_t FirstInputCondition = 2;
inline constexpr std::int32_t LastInputCondition = 17;
inline constexpr int ConditionChoiceCount = 18;

// Condition statuses.
enum StateStatus : std::int32_t { StatusOn = 0, StatusOff = 1, StatusRising = 2, StatusFalling = 3 };
inline constexpr int StateStatusCount = 4;

// Output values of a state: PLS is on for the pass in which the state is entered.
enum StateOutput : std::int32_t { OutputOff = 0, OutputOn = 1, OutputPulse = 2 };
inline constexpr int StateOutputValueCount = 3;

struct StateRecord : RawRecord<152>
{
    enum : std::uint32_t {
        C1ConditionOffset = 0,
        C1StatusOffset = 4,
        C1NextOffset = 8,
        C2ConditionOffset = 12,
        C2StatusOffset = 16,
        C2NextOffset = 20,
        QOffset = 24, // Q1..Q16, 4 bytes each
        TSetOffset = 88,
        UnitOffset = 92,
        TMinOffset = 96,
        TMaxOffset = 100,
        CommentOffset = 104,
    };

    // Condition: 0 "---", 1 "Tmr", 2..17 In1..In16; status: 0 ON, 1 OFF,
    // 2 rising, 3 falling; next: a state number.
    std::int32_t C1Condition() const { return i32(C1ConditionOffset); }
    void setC1Condition(std::int32_t v) { setI32(C1ConditionOffset, v); }
    std::int32_t C1Status() const { return i32(C1StatusOffset); }
    void setC1Status(std::int32_t v) { setI32(C1StatusOffset, v); }
    std::int32_t C1Next() const { return i32(C1NextOffset); }
    void setC1Next(std::int32_t v) { setI32(C1NextOffset, v); }
    std::int32_t C2Condition() const { return i32(C2ConditionOffset); }
    void setC2Condition(std::int32_t v) { setI32(C2ConditionOffset, v); }
    std::int32_t C2Status() const { return i32(C2StatusOffset); }
    void setC2Status(std::int32_t v) { setI32(C2StatusOffset, v); }
    std::int32_t C2Next() const { return i32(C2NextOffset); }
    void setC2Next(std::int32_t v) { setI32(C2NextOffset, v); }

    // Output n (1..16): 0 OFF, 1 ON, 2 PLS.
    std::int32_t Q(int n) const { return i32(qOffset(n)); }
    void setQ(int n, std::int32_t v) { setI32(qOffset(n), v); }

    std::int32_t tSet() const { return i32(TSetOffset); }
    void setTSet(std::int32_t v) { setI32(TSetOffset, v); }
    std::int32_t Unit() const { return i32(UnitOffset); }
    void setUnit(std::int32_t v) { setI32(UnitOffset, v); }
    std::int32_t tMin() const { return i32(TMinOffset); }
    void setTMin(std::int32_t v) { setI32(TMinOffset, v); }
    std::int32_t tMax() const { return i32(TMaxOffset); }
    void setTMax(std::int32_t v) { setI32(TMaxOffset, v); }
    std::string Comment() const { return text(CommentOffset, CommentCapacity); }
    void setComment(std::string_view cp1254) { setText(CommentOffset, CommentCapacity, cp1254); }

    // A new state at position `number` (1..48): both transitions lead to the
    // following state (the last one wraps to state 1).
    void reset(int number);

private:
    static std::size_t qOffset(int n) { return QOffset + 4 * slotOf(n, MachineOutputCount); }
};
static_assert(sizeof(StateRecord) == 152 && alignof(StateRecord) == 1);

// The notes of a machine's inputs or outputs, stored as three parallel arrays.
template<int Count>
struct OperandNotes
{
    std::array<RawRecord<4>, Count> shown;
    std::array<TextBlock<LadderCommentCapacity + 1>, Count> ladderComments;
    std::array<TextBlock<CommentCapacity + 1>, Count> comments;

    // n is 1..Count.
    std::int32_t LadderCommentShown(int n) const { return shown[slotOf(n, Count)].i32(0); }
    void setLadderCommentShown(int n, std::int32_t v) { shown[slotOf(n, Count)].setI32(0, v); }
    std::string LadderComment(int n) const { return ladderComments[slotOf(n, Count)].value(); }
    void setLadderComment(int n, std::string_view cp1254) { ladderComments[slotOf(n, Count)].setValue(cp1254); }
    std::string Comment(int n) const { return comments[slotOf(n, Count)].value(); }
    void setComment(int n, std::string_view cp1254) { comments[slotOf(n, Count)].setValue(cp1254); }

    void reset() { *this = OperandNotes{}; }
};

// Row n of a machine's input or output notes seen as a record, so the ladder
// comment rules of every operand table apply to it.
template<typename Notes>
struct NoteRow
{
    Notes &notes;
    int n;

    std::int32_t LadderCommentShown() const { return notes.LadderCommentShown(n); }
    void setLadderCommentShown(std::int32_t v) const { notes.setLadderCommentShown(n, v); }
    std::string LadderComment() const { return notes.LadderComment(n); }
    void setLadderComment(std::string_view cp1254) const { notes.setLadderComment(n, cp1254); }
    std::string Comment() const { return notes.Comment(n); }
    void setComment(std::string_view cp1254) const { notes.setComment(n, cp1254); }
};
template<typename Notes>
NoteRow<Notes> noteRow(Notes &notes, int n)
{
    return {notes, n};
}

struct MachineNotes
{
    OperandNotes<MachineInputCount> inputs;
    OperandNotes<MachineOutputCount> outputs;
};
static_assert(sizeof(MachineNotes) == 80 + 420 + 920 + 64 + 336 + 736);

// Machine numbers are MachineA and MachineB; state numbers 1..48. Others are
// logged and clamped.
struct StateMachineBlock
{
    RawRecord<8> retentive; // int32 of A, then of B
    std::array<std::array<StateRecord, StateCount>, StateMachineCount> states;
    std::array<MachineNotes, StateMachineCount> notes;

    static constexpr std::uint32_t StatesOffset = 8;
    static constexpr std::uint32_t NotesOffset = StatesOffset + StateMachineCount * StateCount * StateRecord::Size;

    std::int32_t Retentive(int machine) const { return retentive.i32(4 * machineSlot(machine)); }
    void setRetentive(int machine, std::int32_t v) { retentive.setI32(4 * machineSlot(machine), v); }

    StateRecord &state(int machine, int n) { return states[machineSlot(machine)][slotOf(n, StateCount)]; }
    const StateRecord &state(int machine, int n) const
    {
        return states[machineSlot(machine)][slotOf(n, StateCount)];
    }
    OperandNotes<MachineInputCount> &inputs(int machine) { return notes[machineSlot(machine)].inputs; }
    const OperandNotes<MachineInputCount> &inputs(int machine) const { return notes[machineSlot(machine)].inputs; }
    OperandNotes<MachineOutputCount> &outputs(int machine) { return notes[machineSlot(machine)].outputs; }
    const OperandNotes<MachineOutputCount> &outputs(int machine) const
    {
        return notes[machineSlot(machine)].outputs;
    }

    void reset();

private:
    static std::size_t machineSlot(int machine) { return slotOf(machine + 1, StateMachineCount); }
};
static_assert(sizeof(StateMachineBlock) == 19712 && alignof(StateMachineBlock) == 1);
static_assert(StateMachineBlock::NotesOffset == 14600);

} // namespace px3
