/*
 * Builds, once, a static list of setters, each naming a table and field of the work's JSON schema
 * and saying how a value typed on the command line reaches the work: through a masked edit box, a
 * list choice, a toggle flip or a text box, each calling the same rule function the window uses.
 * parseParameterKey turns a key such as "timers[3].unit" into a ParameterKey checked against
 * workSchema(). setterOf finds the setter serving that key. parameterText reads the current value
 * from the workToJson export, and setParameter validates the value by the setter's entry kind
 * before storing it. A key with no setter can still be read but not set.
 */
#include "WorkParameters.h"

#include "model/ComparatorRules.h"
#include "model/CounterRules.h"
#include "model/Cp1254.h"
#include "model/IoRules.h"
#include "model/MenuRules.h"
#include "model/ScreenRules.h"
#include "model/StateMachineRules.h"
#include "model/TimerRules.h"
#include "model/AlarmRules.h"
#include "model/Work.h"
#include "storage/WorkJson.h"

#include <algorithm>
#include <charconv>
#include <tuple>
#include <functional>
#include <utility>
#include <vector>

namespace px3 {

namespace {

// How the window takes a value.
enum class Entry {
    Masked, // an edit box with a mask: the value is typed into it key by key
    Choice, // a list: the value is the stored number of the choice
    Toggle, // a cell a double click flips: the value is 0 or 1
    Text,   // a text box of the field's capacity
};

using Index = std::pair<int, int>; // outer, inner (0-based)
using TextOf = std::function<std::string(const Work &, Index)>;
using IntOf = std::function<std::int64_t(const Work &, Index)>;
using RangeOf = std::function<std::pair<std::int32_t, std::int32_t>(const Work &, Index)>;
using Store = std::function<EditResult(Work &, Index, std::string_view)>;
using Choose = std::function<EditResult(Work &, Index, std::int32_t)>;
using Flip = std::function<EditResult(Work &, Index)>;
using When = std::function<bool(const Work &, Index)>;

// One settable field of one table. Only the callbacks matching `entry` are called by setParameter
// and parameterText; the others stay empty. Every callback takes the key's 0-based indexes, and
// many of them add 1 before handing a record or row number to a rule.
struct Setter
{
    // Compared, together with `field`, against the schema names of a parsed key in setterOf; the
    // first setter whose pair matches is the one used.
    std::string_view table;
    std::string_view field;
    Entry entry = Entry::Text;
    TextOf mask = {};      // Masked
    IntOf digits = {};     // Masked: the digits the box opens with (the stored value when not given)
    RangeOf choices = {};  // Choice: the stored values the list offers
    IntOf current = {};    // Toggle: 0 or 1 as the cell shows it
    Store store = {};      // Masked, Text: the box's text
    Choose choose = {};    // Choice
    Flip flip = {};        // Toggle
    When editable = {};    // whether the window opens an editor on it now; always when not given
    std::function<bool(Index)> applies = {}; // records the setter serves; all when not given
    // When true, setParameter measures the value in UTF-8 characters, not bytes, against the
    // schema field's capacity.
    bool limitLength = true; // Text: refuse more characters than the field holds
};

// An inclusive pair of stored values, checked as lowest <= v <= highest by setParameter's Choice
// case.
std::pair<std::int32_t, std::int32_t> range(std::int32_t lowest, std::int32_t highest)
{
    return {lowest, highest};
}

// ---- builders ---------------------------------------------------------------------------------------

template <typename At> Setter ladderCommentText(std::string_view table, At at)
{
    // `at` maps the work and an index to the record; by the time store runs, setParameter has
    // already refused control characters, characters code page 1254 lacks and overlong text.
    return {.table = table, .field = "ladderComment", .entry = Entry::Text,
            .store = [at](Work &w, Index x, std::string_view v) { return enterLadderComment(at(w, x), v); }};
}

template <typename At> Setter commentText(std::string_view table, At at)
{
    return {.table = table, .field = "comment", .entry = Entry::Text,
            .store = [at](Work &w, Index x, std::string_view v) { return enterComment(at(w, x), v); }};
}

// The cell reads 1 when the record's ladder comment is shown, so setParameter can skip a flip when
// the value asked for already holds.
template <typename At> Setter lcToggle(std::string_view table, At at)
{
    return {.table = table, .field = "ladderCommentShown", .entry = Entry::Toggle,
            .current = [at](const Work &w, Index x) -> std::int64_t { return ladderCommentShown(at(w, x)) ? 1 : 0; },
            .flip = [at](Work &w, Index x) { return toggleLadderCommentShown(at(w, x)); }};
}

// The ladder comment, its LC cell and the comment of an operand table.
template <typename At> void addNoted(std::vector<Setter> &s, std::string_view table, At at)
{
    // Pushed in this order for every table that goes through addNoted; each table name and field
    // name pair is added once.
    s.push_back(ladderCommentText(table, at));
    s.push_back(commentText(table, at));
    s.push_back(lcToggle(table, at));
}

// The mask never depends on the record. With no `digits`, parameterText opens the box with the
// stored integer from the JSON export.
Setter masked(std::string_view table, std::string_view field, std::string_view mask, Store store)
{
    return {.table = table, .field = field, .entry = Entry::Masked,
            .mask = [mask](const Work &, Index) { return std::string(mask); }, .store = std::move(store)};
}

Setter choice(std::string_view table, std::string_view field, RangeOf choices, Choose choose)
{
    return {.table = table, .field = field, .entry = Entry::Choice, .choices = std::move(choices),
            .choose = std::move(choose)};
}

// A list whose bounds are the same for every record, unlike choice(), whose range callback can
// read the record.
Setter fixedChoice(std::string_view table, std::string_view field, std::int32_t lowest, std::int32_t highest,
                   Choose choose)
{
    return choice(table, field, [=](const Work &, Index) { return range(lowest, highest); }, std::move(choose));
}

Setter toggle(std::string_view table, std::string_view field, IntOf current, Flip flip)
{
    return {.table = table, .field = field, .entry = Entry::Toggle, .current = std::move(current),
            .flip = std::move(flip)};
}

Setter text(std::string_view table, std::string_view field, Store store)
{
    return {.table = table, .field = field, .entry = Entry::Text, .store = std::move(store)};
}

// A setting of the main window's menus (language, port, speed, diagram) or
// of the date/time settings: one of a few stored numbers.
Setter setting(std::string_view table, std::int32_t lowest, std::int32_t highest, std::int32_t Work::*member)
{
    // Writes the Work member directly, without a rule, and always reports done; setParameter has
    // already checked the value against lowest..highest.
    return fixedChoice(table, "value", lowest, highest, [member](Work &w, Index, std::int32_t v) {
        w.*member = v;
        return EditResult::done();
    });
}

// ---- the tables -------------------------------------------------------------------------------------

void addTimers(std::vector<Setter> &s)
{
    // A generic lambda, so the same accessor returns a const record for the const callbacks and a
    // mutable one for the storing callbacks.
    const auto at = [](auto &w, Index x) -> auto & { return w.timers[std::size_t(x.first)]; };
    constexpr std::string_view t = "timers";
    s.push_back(fixedChoice(t, "function", 0, TimerModeCount - 1,
                            [at](Work &w, Index x, std::int32_t v) { return chooseTimerMode(at(w, x), v); }));
    s.push_back(fixedChoice(t, "unit", 0, TimeUnitCount - 1,
                            [at](Work &w, Index x, std::int32_t v) { return chooseTimerUnit(at(w, x), v); }));
    // The stored Retentive value is reduced to 0 or 1 with != 0, so any non-zero value shows as 1.
    s.push_back(toggle(
        t, "retentive", [at](const Work &w, Index x) -> std::int64_t { return at(w, x).Retentive() != 0; },
        [at](Work &w, Index x) {
            TimerRecord &r = at(w, x);
            r.setRetentive(toggled(r.Retentive()));
            return EditResult::done();
        }));
    // Six time fields built alike. The mask comes from the record's current unit, so choosing
    // another unit changes the box the next value is typed into. The opening digits come from
    // timeEditDigits over that unit and the stored time. Whether a field is editable is decided
    // per field by timerFieldEditable.
    const std::pair<std::string_view, TimerField> times[] = {
        {"tA", TimerField::TA},       {"tB", TimerField::TB},       {"tAMin", TimerField::TAMin},
        {"tAMax", TimerField::TAMax}, {"tBMin", TimerField::TBMin}, {"tBMax", TimerField::TBMax},
    };
    for (const auto &[name, f] : times)
        s.push_back({.table = t, .field = name, .entry = Entry::Masked,
                     .mask = [at](const Work &w, Index x) { return std::string(timeUnitInfo(at(w, x).Unit()).editMask); },
                     .digits = [at, f](const Work &w, Index x) {
                         return timeEditDigits(at(w, x).Unit(), timerTime(at(w, x), f));
                     },
                     .store = [at, f](Work &w, Index x, std::string_view v) { return enterTimerTimeText(at(w, x), f, v); },
                     .editable = [at, f](const Work &w, Index x) { return timerFieldEditable(at(w, x), f); }});
    // Timers also carry a ladder comment, a comment and an LC cell.
    addNoted(s, t, at);
}

void addCounters(std::vector<Setter> &s)
{
    const auto at = [](auto &w, Index x) -> auto & { return w.counters[std::size_t(x.first)]; };
    constexpr std::string_view t = "counters";
    // Type and retentive are both two-state cells flipped by one rule, told apart by the
    // CounterField.
    const std::pair<std::string_view, CounterField> toggles[] = {{"type", CounterField::Type},
                                                                 {"retentive", CounterField::Retentive}};
    for (const auto &[name, f] : toggles)
        s.push_back(toggle(
            t, name,
            [at, f](const Work &w, Index x) -> std::int64_t {
                const CounterRecord &c = at(w, x);
                // Each branch reads its own field from the record, so the one current callback
                // serves both toggles.
                return (f == CounterField::Type ? c.Type() : c.Retentive()) != 0;
            },
            [at, f](Work &w, Index x) { return toggleCounterField(at(w, x), f); }));
    // Preset and its two limits share one mask and one rule, told apart by the CounterField.
    const std::pair<std::string_view, CounterField> values[] = {
        {"preset", CounterField::Preset}, {"minSet", CounterField::MinSet}, {"maxSet", CounterField::MaxSet}};
    for (const auto &[name, f] : values)
        s.push_back(masked(t, name, CounterEditMask, [at, f](Work &w, Index x, std::string_view v) {
            return enterCounterValueText(at(w, x), f, v);
        }));
    addNoted(s, t, at);
}

void addIoTables(std::vector<Setter> &s)
{
    // Discrete inputs and F keys: filter times, and an LC cell of their own.
    const auto filtered = [&s](std::string_view t, auto at) {
        const std::pair<std::string_view, FilterField> filters[] = {{"ftOn", FilterField::FtON},
                                                                    {"ftOff", FilterField::FtOFF}};
        for (const auto &[name, f] : filters)
            s.push_back(masked(t, name, FilterTimeMask, [at, f](Work &w, Index x, std::string_view v) {
                return enterFilterTime(at(w, x), f, v);
            }));
        s.push_back(ladderCommentText(t, at));
        s.push_back(commentText(t, at));
        Setter lc = lcToggle(t, at);
        // Only the flip is replaced: the cell still reads ladderCommentShown, but flipping goes
        // through toggleFilteredInputLc.
        lc.flip = [at](Work &w, Index x) { return toggleFilteredInputLc(at(w, x)); };
        s.push_back(lc);
    };
    filtered("discreteInputs", [](auto &w, Index x) -> auto & { return w.discreteInputs[std::size_t(x.first)]; });
    filtered("keys", [](auto &w, Index x) -> auto & { return w.keys[std::size_t(x.first)]; });

    // Discrete outputs, system flags and timer ticks have no value of their own to set, only their
    // comments.
    addNoted(s, "discreteOutputs", [](auto &w, Index x) -> auto & { return w.discreteOutputs[std::size_t(x.first)]; });
    addNoted(s, "systemFlags", [](auto &w, Index x) -> auto & { return w.systemFlags[std::size_t(x.first)]; });
    addNoted(s, "timerTicks", [](auto &w, Index x) -> auto & { return w.timerTicks[std::size_t(x.first)]; });

    // A single 0/1 cell read through Value() and flipped by toggleFlagSetting. Its field name is
    // "retentive" for auxiliaries and "value" for configurationFlags.
    const auto flagged = [&s](std::string_view t, std::string_view field, auto at) {
        s.push_back(toggle(
            t, field, [at](const Work &w, Index x) -> std::int64_t { return at(w, x).Value() != 0; },
            [at](Work &w, Index x) { return toggleFlagSetting(at(w, x)); }));
        addNoted(s, t, at);
    };
    flagged("auxiliaries", "retentive", [](auto &w, Index x) -> auto & { return w.auxiliaries[std::size_t(x.first)]; });
    flagged("configurationFlags", "value",
            [](auto &w, Index x) -> auto & { return w.configurationFlags[std::size_t(x.first)]; });

    // The password text is pushed before the three comment setters of the same table.
    const auto password = [](auto &w, Index x) -> auto & { return w.passwordFlags[std::size_t(x.first)]; };
    Setter p = text("passwordFlags", "password",
                    [password](Work &w, Index x, std::string_view v) { return enterPassword(password(w, x), v); });
    p.limitLength = false; // the rule refuses a fifth character with its own message
    s.push_back(p);
    addNoted(s, "passwordFlags", password);

    const auto fast = [](auto &w, Index x) -> auto & { return w.fastCounters[std::size_t(x.first)]; };
    // One preset per fast counter, typed through its own mask.
    s.push_back(masked("fastCounters", "preset", FastCounterEditMask, [fast](Work &w, Index x, std::string_view v) {
        return enterFastCounterPresetText(fast(w, x), v);
    }));
    addNoted(s, "fastCounters", fast);
}

void addComparators(std::vector<Setter> &s)
{
    // Counter comparators: per side, a parameter type and a parameter number, then offset,
    // operator, preset and limits, preset comment and the comment setters.
    const auto cc = [](auto &w, Index x) -> auto & { return w.counterComparators[std::size_t(x.first)]; };
    constexpr std::string_view c = "counterComparators";
    const std::pair<std::string_view, ComparatorSide> sides[] = {{"A", ComparatorSide::A}, {"B", ComparatorSide::B}};
    for (const auto &[name, side] : sides) {
        const bool a = side == ComparatorSide::A;
        // The parameter type of side A or B, 0..ComparatorParameterCount-1.
        s.push_back(fixedChoice(c, a ? "parameterA" : "parameterB", 0, ComparatorParameterCount - 1,
                                [cc, side](Work &w, Index x, std::int32_t v) {
                                    return chooseCounterComparatorType(cc(w, x), side, v);
                                }));
        s.push_back(choice(
            c, a ? "paramANo" : "paramBNo",
            [cc, side](const Work &w, Index x) {
                // The upper bound is read at set time from that side's current type, so after the
                // type changes the same number can fall in or out of range.
                return range(1, counterComparatorNumberCount(counterComparatorType(cc(w, x), side)));
            },
            [cc, side](Work &w, Index x, std::int32_t v) { return chooseCounterComparatorNumber(cc(w, x), side, v); }));
    }
    // The offset goes through its own mask and rule.
    s.push_back(masked(c, "offset", OffsetEditMask, [cc](Work &w, Index x, std::string_view v) {
        return enterCounterComparatorOffsetText(cc(w, x), v);
    }));
    s.push_back(fixedChoice(c, "operator", 0, CounterCompareOperatorCount - 1, [cc](Work &w, Index x, std::int32_t v) {
        return chooseCounterComparatorOperator(cc(w, x), v);
    }));
    const std::pair<std::string_view, PresetField> presets[] = {
        {"preset", PresetField::Value}, {"minSet", PresetField::MinSet}, {"maxSet", PresetField::MaxSet}};
    // Preset and its min/max limits share CounterEditMask and one rule, told apart by the
    // PresetField.
    for (const auto &[name, f] : presets)
        s.push_back(masked(c, name, CounterEditMask, [cc, f](Work &w, Index x, std::string_view v) {
            return enterCounterComparatorPresetText(cc(w, x), f, v);
        }));
    s.push_back(text(c, "presetComment", [cc](Work &w, Index x, std::string_view v) {
        // Converted from UTF-8 to code page 1254 and always reported done; the Text checks in
        // setParameter run before this.
        cc(w, x).setPresetComment(utf8ToCp1254(v));
        return EditResult::done();
    }));
    addNoted(s, c, cc);

    // Analog comparators follow the same per-side pattern as counter comparators, with their own
    // rules.
    const auto ac = [](auto &w, Index x) -> auto & { return w.analogComparators[std::size_t(x.first)]; };
    constexpr std::string_view a = "analogComparators";
    for (const auto &[name, side] : sides) {
        const bool isA = side == ComparatorSide::A;
        s.push_back(fixedChoice(a, isA ? "parameterA" : "parameterB", 0, ComparatorParameterCount - 1,
                                [ac, side](Work &w, Index x, std::int32_t v) {
                                    return chooseAnalogComparatorType(ac(w, x), side, v);
                                }));
        s.push_back(choice(
            a, isA ? "paramANo" : "paramBNo",
            [ac, side](const Work &w, Index x) {
                // As with counter comparators, the number's bound follows the type currently
                // stored on that side.
                return range(1, analogComparatorNumberCount(analogComparatorType(ac(w, x), side)));
            },
            [ac, side](Work &w, Index x, std::int32_t v) { return chooseAnalogComparatorNumber(ac(w, x), side, v); }));
    }
    s.push_back(fixedChoice(a, "operator", 0, AnalogCompareOperatorCount - 1, [ac](Work &w, Index x, std::int32_t v) {
        return chooseAnalogComparatorOperator(ac(w, x), v);
    }));
    // A hysteresis number in 1..AnalogComparatorCount, settable only while the comparator's
    // operator is one isHysteresisOperator accepts; otherwise setParameter returns ignored.
    Setter hysNo = fixedChoice(a, "anCmpHysNo", 1, AnalogComparatorCount, [ac](Work &w, Index x, std::int32_t v) {
        return chooseHysteresisNumber(ac(w, x), v);
    });
    hysNo.editable = [ac](const Work &w, Index x) { return isHysteresisOperator(ac(w, x).Operator()); };
    s.push_back(hysNo);
    // ftOn for true, then ftOff for false, both through one rule given the flag.
    for (const bool on : {true, false})
        s.push_back(masked(a, on ? "ftOn" : "ftOff", FilterEditMask, [ac, on](Work &w, Index x, std::string_view v) {
            return enterComparatorFilterText(ac(w, x), on, v);
        }));
    // Each preset field is paired with the hysteresis field of the same PresetField, and the two
    // are pushed one after the other.
    const std::tuple<std::string_view, std::string_view, PresetField> limits[] = {
        {"preset", "hysteresis", PresetField::Value},
        {"presetMinSet", "hysteresisMinSet", PresetField::MinSet},
        {"presetMaxSet", "hysteresisMaxSet", PresetField::MaxSet},
    };
    for (const auto &[preset, hysteresis, f] : limits) {
        s.push_back(masked(a, preset, AnalogPresetEditMask, [ac, f](Work &w, Index x, std::string_view v) {
            return enterAnalogPresetText(ac(w, x), f, v);
        }));
        s.push_back(masked(a, hysteresis, HysteresisEditMask, [ac, f](Work &w, Index x, std::string_view v) {
            return enterHysteresisText(ac(w, x), f, v);
        }));
    }
    s.push_back(fixedChoice(a, "presetLcdFormat", 0, LcdFormatCount - 1, [ac](Work &w, Index x, std::int32_t v) {
        // chooseLcdFormat works on a local copy of the format. The copy is written back whatever
        // the result, and the result is returned to the caller.
        std::int32_t format = ac(w, x).PresetLcdFormat();
        const EditResult result = chooseLcdFormat(format, v);
        ac(w, x).setPresetLcdFormat(format);
        return result;
    }));
    s.push_back(fixedChoice(a, "hysteresisLcdFormat", 0, LcdFormatCount - 1, [ac](Work &w, Index x, std::int32_t v) {
        // Same pattern as the preset format, on the hysteresis format.
        std::int32_t format = ac(w, x).HysteresisLcdFormat();
        const EditResult result = chooseLcdFormat(format, v);
        ac(w, x).setHysteresisLcdFormat(format);
        return result;
    }));
    // Preset and hysteresis comments are converted to code page 1254 and always reported done.
    s.push_back(text(a, "presetComment", [ac](Work &w, Index x, std::string_view v) {
        ac(w, x).setPresetComment(utf8ToCp1254(v));
        return EditResult::done();
    }));
    s.push_back(text(a, "hysteresisComment", [ac](Work &w, Index x, std::string_view v) {
        ac(w, x).setHysteresisComment(utf8ToCp1254(v));
        return EditResult::done();
    }));
    addNoted(s, a, ac);

    const auto ai = [](auto &w, Index x) -> auto & { return w.analogInputs[std::size_t(x.first)]; };
    constexpr std::string_view i = "analogInputs";
    // reading0V for false, then reading10V for true, each entered through ReadingEditMask.
    for (const bool at10V : {false, true})
        s.push_back(masked(i, at10V ? "reading10V" : "reading0V", ReadingEditMask,
                           [ai, at10V](Work &w, Index x, std::string_view v) {
                               return enterReadingValueText(ai(w, x), at10V, v);
                           }));
    s.push_back(fixedChoice(i, "samples", 0, SampleChoiceCount - 1,
                            [ai](Work &w, Index x, std::int32_t v) { return chooseSamples(ai(w, x), v); }));
    // Same copy, choose and write-back pattern as the comparator formats.
    s.push_back(fixedChoice(i, "lcdFormat", 0, LcdFormatCount - 1, [ai](Work &w, Index x, std::int32_t v) {
        std::int32_t format = ai(w, x).LcdFormat();
        const EditResult result = chooseLcdFormat(format, v);
        ai(w, x).setLcdFormat(format);
        return result;
    }));
    // Analog inputs get only the plain comment, with no ladder comment or LC cell.
    s.push_back(commentText(i, ai));
}

// A machine's input or output notes: three tables of one field each, a row
// seen through the note row the state machine window edits.
void addMachineNotes(std::vector<Setter> &s)
{
    // Each of the three names is a separate table of one field. All three reach the same note row
    // through `at`, and the row number is given to noteRow counted from 1.
    const auto add = [&s](std::string_view shown, std::string_view ladderComment, std::string_view comment,
                          auto at) {
        s.push_back(lcToggle(shown, at));
        s.push_back(ladderCommentText(ladderComment, at));
        s.push_back(commentText(comment, at));
    };
    add("stateMachineAInputsShown", "stateMachineAInputsLadderComment", "stateMachineAInputsComment",
        [](auto &w, Index x) { return noteRow(w.stateMachines.inputs(MachineA), x.first + 1); });
    add("stateMachineAOutputsShown", "stateMachineAOutputsLadderComment", "stateMachineAOutputsComment",
        [](auto &w, Index x) { return noteRow(w.stateMachines.outputs(MachineA), x.first + 1); });
    add("stateMachineBInputsShown", "stateMachineBInputsLadderComment", "stateMachineBInputsComment",
        [](auto &w, Index x) { return noteRow(w.stateMachines.inputs(MachineB), x.first + 1); });
    add("stateMachineBOutputsShown", "stateMachineBOutputsLadderComment", "stateMachineBOutputsComment",
        [](auto &w, Index x) { return noteRow(w.stateMachines.outputs(MachineB), x.first + 1); });
}

void addStateMachines(std::vector<Setter> &s)
{
    // States of machine A and B are built alike; `m` picks both the table name and the array of
    // states.
    for (const int m : {MachineA, MachineB}) {
        const std::string_view t = m == MachineA ? "stateMachineAStates" : "stateMachineBStates";
        const auto at = [m](auto &w, Index x) -> auto & { return w.stateMachines.states[std::size_t(m)][std::size_t(x.first)]; };
        // Returns a predicate for one StateField, so that status and next can be gated by
        // stateFieldEditable separately.
        const auto editable = [at](StateField f) {
            return [at, f](const Work &w, Index x) { return stateFieldEditable(at(w, x), f); };
        };
        // Conditions 1 and 2, each with a condition choice, a status and a next state. Status and
        // next can be refused as not editable; next ranges over 1..StateCount.
        for (const int which : {1, 2}) {
            const bool first = which == 1;
            s.push_back(fixedChoice(t, first ? "c1Condition" : "c2Condition", 0, ConditionChoiceCount - 1,
                                    [at, which](Work &w, Index x, std::int32_t v) {
                                        return chooseStateCondition(at(w, x), which, v);
                                    }));
            Setter status = fixedChoice(t, first ? "c1Status" : "c2Status", 0, StateStatusCount - 1,
                                        [at, which](Work &w, Index x, std::int32_t v) {
                                            return chooseStateStatus(at(w, x), which, v);
                                        });
            status.editable = editable(first ? StateField::C1Status : StateField::C2Status);
            s.push_back(status);
            Setter next = fixedChoice(t, first ? "c1Next" : "c2Next", 1, StateCount,
                                      [at, which](Work &w, Index x, std::int32_t v) {
                                          return chooseStateNext(at(w, x), which, v);
                                      });
            next.editable = editable(first ? StateField::C1Next : StateField::C2Next);
            s.push_back(next);
        }
        // Sixteen output cells, q1..q16, indexed by q - 1.
        static constexpr std::string_view outputs[] = {"q1", "q2",  "q3",  "q4",  "q5",  "q6",  "q7",  "q8",
                                                       "q9", "q10", "q11", "q12", "q13", "q14", "q15", "q16"};
        for (int q = 1; q <= 16; ++q)
            s.push_back(fixedChoice(t, outputs[q - 1], 0, StateOutputValueCount - 1,
                                    [at, q](Work &w, Index x, std::int32_t v) {
                                        // The cell cycles OFF, ON, PLS: as many clicks as it takes.
                                        EditResult result = EditResult::done();
                                        // The value cannot be stored directly, so the cell is
                                        // clicked until Q(q) equals v, at most
                                        // StateOutputValueCount clicks. With three values cycling
                                        // OFF, ON, PLS, going from OFF to PLS takes two clicks. A
                                        // refused click stops the loop and its result is returned.
                                        // The state number passed is the 0-based index plus 1.
                                        for (int click = 0; click < StateOutputValueCount && at(w, x).Q(q) != v; ++click) {
                                            result = cycleStateOutput(at(w, x), x.first + 1, q);
                                            if (!result.stored)
                                                break;
                                        }
                                        return result;
                                    }));
        // State times take their mask and opening digits from the state's unit, as timer times do,
        // but give no editable callback, so they are always editable.
        const std::pair<std::string_view, StateField> times[] = {
            {"tSet", StateField::TSet}, {"tMin", StateField::TMin}, {"tMax", StateField::TMax}};
        for (const auto &[name, f] : times)
            s.push_back({.table = t, .field = name, .entry = Entry::Masked,
                         .mask = [at](const Work &w, Index x) { return std::string(timeUnitInfo(at(w, x).Unit()).editMask); },
                         .digits = [at, f](const Work &w, Index x) {
                             return timeEditDigits(at(w, x).Unit(), stateTime(at(w, x), f));
                         },
                         .store = [at, f](Work &w, Index x, std::string_view v) { return enterStateTimeText(at(w, x), f, v); }});
        s.push_back(fixedChoice(t, "unit", 0, TimeUnitCount - 1,
                                [at](Work &w, Index x, std::int32_t v) { return chooseStateUnit(at(w, x), v); }));
        s.push_back(commentText(t, at));
    }
    // One record holding both machines' retentive settings; the index is ignored and `m` picks the
    // machine.
    for (const int m : {MachineA, MachineB})
        s.push_back(fixedChoice("stateMachineRetentive", m == MachineA ? "retentiveA" : "retentiveB", 0, 1,
                                [m](Work &w, Index, std::int32_t v) {
                                    return chooseMachineRetentive(w.stateMachines, m, v);
                                }));
}

void addScreensAndMenus(std::vector<Setter> &s)
{
    constexpr std::string_view t = "runTimeScreens";
    // Two-dimensional: the outer index picks the screen, the inner one its sub-screen.
    const auto sub = [](auto &w, Index x) -> auto & {
        return w.runTimeScreens[std::size_t(x.first)][std::size_t(x.second)];
    };
    const auto editable = [](SubScreenField f) {
        // The rule gets the whole work, the 0-based screen and the sub-screen numbered from 1.
        return [f](const Work &w, Index x) { return subScreenFieldEditable(w, x.first, x.second + 1, f); };
    };
    s.push_back(toggle(
        t, "active", [sub](const Work &w, Index x) -> std::int64_t { return sub(w, x).Active() != 0; },
        [](Work &w, Index x) { return toggleSubScreenActive(w.runTimeScreens[std::size_t(x.first)], x.second + 1); }));
    for (const int line : {1, 2})
        s.push_back(text(t, line == 1 ? "line1" : "line2", [sub, line](Work &w, Index x, std::string_view v) {
            return enterScreenLine(sub(w, x), line, v);
        }));
    // Every screen choice is gated by subScreenFieldEditable for its field. The rule receives the
    // screen index 0-based and the sub-screen numbered from 1.
    const auto screenChoice = [&](std::string_view field, SubScreenField f, RangeOf choices,
                                  EditResult (*choose)(Work &, int, int, std::int32_t)) {
        Setter c = choice(t, field, std::move(choices), [choose](Work &w, Index x, std::int32_t v) {
            return choose(w, x.first, x.second + 1, v);
        });
        c.editable = editable(f);
        s.push_back(c);
    };
    screenChoice("parameterType", SubScreenField::Parameter,
                 [](const Work &, Index) { return range(0, ScreenParameterTypeCount - 1); }, chooseScreenParameterType);
    // The number's upper bound follows the sub-screen's current parameter type.
    screenChoice("parameterNo", SubScreenField::ParameterNo,
                 [sub](const Work &w, Index x) { return range(1, screenParameterNumberCount(sub(w, x).ParameterType())); },
                 chooseScreenParameterNo);
    screenChoice("row", SubScreenField::Row, [](const Work &, Index) { return range(1, 2); }, chooseScreenRow);
    screenChoice("column", SubScreenField::Column, [](const Work &, Index) { return range(1, LcdColumns); },
                 chooseScreenColumn);
    // Duration is masked and gated like the choices.
    Setter duration = masked(t, "duration", ScreenDurationMask,
                             [sub](Work &w, Index x, std::string_view v) { return enterScreenDuration(sub(w, x), v); });
    duration.editable = editable(SubScreenField::Duration);
    s.push_back(duration);
    Setter backLight = fixedChoice(t, "backLight", 0, BackLightCount - 1, [sub](Work &w, Index x, std::int32_t v) {
        return chooseScreenBackLight(sub(w, x), v);
    });
    backLight.editable = editable(SubScreenField::BackLight);
    s.push_back(backLight);
    s.push_back(commentText(t, sub));
    // The loops and the Scrn coil's ladder comment belong to the screen; sub-screen 1 holds them.
    const auto firstSub = [](Index x) { return x.second == 0; };
    Setter loops = masked(t, "numberOfLoops", ScreenLoopsMask, [](Work &w, Index x, std::string_view v) {
        return enterScreenLoops(w.runTimeScreens[std::size_t(x.first)], v);
    });
    loops.applies = firstSub;
    s.push_back(loops);
    Setter comment = ladderCommentText(t, sub);
    comment.applies = firstSub;
    s.push_back(comment);
    // A 0..1 list rather than a toggle; only 1 means shown.
    Setter shown = fixedChoice(t, "ladderCommentShown", 0, 1, [](Work &w, Index x, std::int32_t v) {
        return chooseScreenLadderCommentShown(w.runTimeScreens[std::size_t(x.first)], v == 1);
    });
    shown.applies = firstSub;
    s.push_back(shown);

    // flashOnTime and flashOffTime write into the single screenSettings record, and the index is
    // ignored.
    for (const bool on : {true, false})
        s.push_back(masked("screenSettings", on ? "flashOnTime" : "flashOffTime", FlashTimeMask,
                           [on](Work &w, Index, std::string_view v) { return enterFlashTime(w.screenSettings, on, v); }));
    s.push_back(fixedChoice("screenSettings", "ioScreenBackLight", 0, IOScreenBackLightCount - 1,
                            [](Work &w, Index, std::int32_t v) { return chooseIOScreenBackLight(w.screenSettings, v); }));

    constexpr std::string_view m = "menuLines";
    // Two-dimensional like the run-time screens: the outer index picks the menu, the inner one its
    // line.
    const auto line = [](auto &w, Index x) -> auto & {
        return w.menuLines[std::size_t(x.first)][std::size_t(x.second)];
    };
    for (const int which : {1, 2})
        s.push_back(text(m, which == 1 ? "line1" : "line2", [line, which](Work &w, Index x, std::string_view v) {
            return enterMenuLine(line(w, x), which, v);
        }));
    // Unlike screenChoice, both indexes are numbered from 1 before reaching the rule, and no field
    // is gated by an editable check.
    const auto menuChoice = [&](std::string_view field, RangeOf choices,
                                EditResult (*choose)(Work &, int, int, std::int32_t)) {
        s.push_back(choice(m, field, std::move(choices), [choose](Work &w, Index x, std::int32_t v) {
            return choose(w, x.first + 1, x.second + 1, v);
        }));
    };
    menuChoice("parameterType", [](const Work &, Index) { return range(0, MenuParameterTypeCount - 1); },
               chooseMenuParameterType);
    menuChoice("parameterNo",
               [line](const Work &w, Index x) { return range(1, menuParameterNumberCount(line(w, x).ParameterType())); },
               chooseMenuParameterNo);
    menuChoice("row", [](const Work &, Index) { return range(1, 2); }, chooseMenuRow);
    menuChoice("column", [](const Work &, Index) { return range(1, LcdColumns); }, chooseMenuColumn);
    s.push_back(commentText(m, line));

    constexpr std::string_view p = "menuPasswords";
    const auto pw = [](auto &w, Index x) -> auto & { return w.menuPasswords[std::size_t(x.first)]; };
    // Gates each password field through passwordFieldEditable, with the password numbered from 1.
    const auto pwEditable = [](PasswordField f) {
        return [f](const Work &w, Index x) { return passwordFieldEditable(w, x.first + 1, f); };
    };
    // The flip is given the record and its 1-based number.
    s.push_back(toggle(
        p, "passwordActive", [pw](const Work &w, Index x) -> std::int64_t { return pw(w, x).PasswordActive() != 0; },
        [pw](Work &w, Index x) { return togglePasswordActive(pw(w, x), x.first + 1); }));
    for (const int which : {1, 2}) {
        Setter l = text(p, which == 1 ? "line1" : "line2", [pw, which](Work &w, Index x, std::string_view v) {
            return enterPasswordLine(pw(w, x), which, v);
        });
        l.editable = pwEditable(which == 1 ? PasswordField::Line1 : PasswordField::Line2);
        s.push_back(l);
    }
    Setter password = text(p, "password", [pw](Work &w, Index x, std::string_view v) {
        return enterMenuPassword(pw(w, x), x.first + 1, v);
    });
    // The length is left to enterMenuPassword, as with passwordFlags.
    password.limitLength = false;
    password.editable = pwEditable(PasswordField::Password);
    s.push_back(password);
    // Row 1..2 and column 1..LcdColumns, each gated separately.
    Setter row = fixedChoice(p, "row", 1, 2, [pw](Work &w, Index x, std::int32_t v) { return choosePasswordRow(pw(w, x), v); });
    row.editable = pwEditable(PasswordField::Row);
    s.push_back(row);
    Setter column = fixedChoice(p, "column", 1, LcdColumns,
                                [pw](Work &w, Index x, std::int32_t v) { return choosePasswordColumn(pw(w, x), v); });
    column.editable = pwEditable(PasswordField::Column);
    s.push_back(column);
}

void addWeeklyAlarms(std::vector<Setter> &s)
{
    constexpr std::string_view t = "weeklyAlarms";
    // Outer index picks the weekly alarm, inner the channel of that alarm.
    const auto ch = [](auto &w, Index x) -> auto & { return w.weeklyAlarms[std::size_t(x.first)][std::size_t(x.second)]; };
    s.push_back(toggle(
        t, "lcdProg", [ch](const Work &w, Index x) -> std::int64_t { return ch(w, x).LcdProg() != 0; },
        [ch](Work &w, Index x) { return toggleAlarmLcdProg(ch(w, x)); }));
    // For On and then Off: an enable toggle, then a masked time gated by alarmTimeEditable.
    for (const auto f : {AlarmTimeField::On, AlarmTimeField::Off}) {
        const bool on = f == AlarmTimeField::On;
        s.push_back(toggle(
            t, on ? "onEnabled" : "offEnabled",
            [ch, on](const Work &w, Index x) -> std::int64_t {
                return (on ? ch(w, x).OnEnabled() : ch(w, x).OffEnabled()) != 0;
            },
            [ch, f](Work &w, Index x) { return toggleAlarmEnabled(ch(w, x), f); }));
        Setter time = masked(t, f == AlarmTimeField::On ? "onTime" : "offTime", AlarmTimeMask,
                             [ch, f](Work &w, Index x, std::string_view v) { return enterAlarmTime(ch(w, x), f, v); });
        // Stored times are minutes, while the box shows hours and minutes as digits. For example
        // 615 minutes becomes 10 * 100 + 15 = 1015.
        time.digits = [ch, f](const Work &w, Index x) -> std::int64_t {
            const auto &r = ch(w, x);
            const std::int64_t minutes = f == AlarmTimeField::On ? r.OnTime() : r.OffTime();
            return minutes / 60 * 100 + minutes % 60;
        };
        time.editable = [ch, f](const Work &w, Index x) { return alarmTimeEditable(ch(w, x), f); };
        s.push_back(time);
    }
    static constexpr std::string_view days[] = {"monday", "tuesday", "wednesday", "thursday",
                                                "friday", "saturday", "sunday"};
    // Days are numbered 1..7 for the rule, Monday first, with names taken from days[day - 1].
    for (int day = 1; day <= 7; ++day)
        s.push_back(toggle(
            t, days[day - 1], [ch, day](const Work &w, Index x) -> std::int64_t { return ch(w, x).Days(day) != 0; },
            [ch, day](Work &w, Index x) { return toggleAlarmDay(ch(w, x), day); }));
    s.push_back(commentText(t, ch));
}

void addYearlyAlarms(std::vector<Setter> &s)
{
    constexpr std::string_view t = "yearlyAlarms";
    const auto ch = [](auto &w, Index x) -> auto & { return w.yearlyAlarms[std::size_t(x.first)][std::size_t(x.second)]; };
    s.push_back(toggle(
        t, "lcdProg", [ch](const Work &w, Index x) -> std::int64_t { return ch(w, x).LcdProg() != 0; },
        [ch](Work &w, Index x) { return toggleAlarmLcdProg(ch(w, x)); }));
    // Each date part of the on and off dates is a list of 0..datePartItemCount(part)-1, chosen
    // through one rule given the on flag and the part.
    const std::tuple<std::string_view, bool, DatePart> parts[] = {
        {"onDay", true, DatePart::Day},    {"onMonth", true, DatePart::Month},   {"onYear", true, DatePart::Year},
        {"offDay", false, DatePart::Day}, {"offMonth", false, DatePart::Month}, {"offYear", false, DatePart::Year},
    };
    for (const auto &[name, on, part] : parts)
        s.push_back(fixedChoice(t, name, 0, datePartItemCount(part) - 1,
                                [ch, on, part](Work &w, Index x, std::int32_t v) {
                                    return chooseDatePart(ch(w, x), on, part, v);
                                }));
    s.push_back(commentText(t, ch));
}

void addSettings(std::vector<Setter> &s)
{
    // Ranges here are the setting's stored numbers: the comm port takes 1..4 and the speed 1..2,
    // while the others start at 0.
    s.push_back(setting("language", 0, 1, &Work::LanguageFlag));
    s.push_back(setting("commPort", 1, 4, &Work::CommPort));
    s.push_back(setting("commSpeed", 1, 2, &Work::CommSpeed));
    s.push_back(setting("diagramMode", 0, 1, &Work::DiagramMode));
    s.push_back(setting("daylightSavingMode", 0, DaylightSavingModeCount - 1, &Work::DaylightSavingMode));
    s.push_back(setting("timeZoneIndex", 0, TimeZoneCount - 1, &Work::TimeZoneIndex));
}

const std::vector<Setter> &setters()
{
    // Built on the first call and kept for the life of the program. The push order decides the
    // search order of setterOf.
    static const std::vector<Setter> all = [] {
        std::vector<Setter> s;
        addSettings(s);
        addTimers(s);
        addCounters(s);
        addIoTables(s);
        addComparators(s);
        addStateMachines(s);
        addMachineNotes(s);
        addScreensAndMenus(s);
        addWeeklyAlarms(s);
        addYearlyAlarms(s);
        return s;
    }();
    return all;
}

const Setter *setterOf(const ParameterKey &key)
{
    // A whole-table key or a record without a field has no field, so it has no setter.
    if (!key.table || !key.field)
        return nullptr;
    for (const Setter &s : setters())
        if (s.table == key.table->name && s.field == key.field->name)
            return s.applies && !s.applies({key.outer, key.inner}) ? nullptr : &s;
    return nullptr;
}

// ---- key and value parsing ----------------------------------------------------------------------------

std::optional<std::int64_t> parseInteger(std::string_view text)
{
    std::int64_t v = 0;
    const char *end = text.data() + text.size();
    // std::from_chars takes an optional leading '-' but no '+' or spaces. An out-of-range number,
    // trailing characters ("12a") or empty text give nullopt.
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end)
        return std::nullopt;
    return v;
}

// "[12]" at `pos`: the index, and pos moved past it.
std::optional<int> parseIndex(std::string_view key, std::size_t &pos)
{
    // `pos` must point at the '['. The index is whatever lies before the next ']', so "[]" and
    // "[-1]" are refused.
    const std::size_t close = key.find(']', pos);
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = key.substr(pos + 1, close - pos - 1);
    // At most four decimal digits, so the value is at most 9999 and parseInteger cannot fail on
    // it; the dereference below relies on this.
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    pos = close + 1;
    return int(*parseInteger(digits));
}

bool isSingleValue(const TableDesc &t)
{
    // A table of one record whose only field is "value" is addressed by its bare name, for example
    // "language", with no index or field part.
    return t.outer == 1 && t.inner == 1 && t.fields.size() == 1 && t.fields[0].name == "value";
}

const Json *exportNode(const Json &doc, const ParameterKey &key)
{
    // Walks the export the way the key was parsed: the table member, then the outer element when
    // the table has more than one record, then the inner element, then the field member, except
    // for single-value tables, whose node is the value itself.
    const Json *node = &doc.at(std::string(key.table->name));
    if (key.wholeTable)
        return node;
    if (key.table->outer > 1)
        node = &node->at(std::size_t(key.outer));
    if (key.table->inner > 1)
        node = &node->at(std::size_t(key.inner));
    if (key.field && !isSingleValue(*key.table))
        node = &node->at(std::string(key.field->name));
    return node;
}

} // namespace

std::expected<ParameterKey, std::string> parseParameterKey(std::string_view key)
{
    ParameterKey k;
    // The escaped key is what every message of parseParameterKey and setParameter shows.
    k.text = escapeControls(key);
    // The table name runs up to the first '[' or '.'. The schema loop does not stop at a match, so
    // the last table with that name is the one kept.
    const std::size_t nameEnd = key.find_first_of("[.");
    const std::string_view tableName = key.substr(0, nameEnd);
    for (const TableDesc &t : workSchema())
        if (t.name == tableName)
            k.table = &t;
    if (!k.table)
        return std::unexpected("unknown key " + k.text + ": the work has no table '" + escapeControls(tableName) + "'");
    const TableDesc &t = *k.table;
    std::size_t pos = nameEnd == std::string_view::npos ? key.size() : nameEnd;

    // A table with inner > 1 takes two indexes, one with only outer > 1 takes one, and one with a
    // single record takes none.
    const int dimensions = t.inner > 1 ? 2 : t.outer > 1 ? 1 : 0;
    int given = 0;
    while (pos < key.size() && key[pos] == '[') {
        const auto index = parseIndex(key, pos);
        if (!index)
            return std::unexpected("malformed key " + k.text + ": an index is a number in brackets, [0]");
        // The first index is checked against outer and the second against inner. An extra index is
        // refused before its range is checked, so "language[0]" fails as taking 0 indexes.
        const int count = given == 0 ? t.outer : t.inner;
        if (given >= dimensions)
            return std::unexpected("unknown key " + k.text + ": " + std::string(t.name) + " takes "
                                   + std::to_string(dimensions) + " index" + (dimensions == 1 ? "" : "es"));
        if (*index >= count)
            return std::unexpected("unknown key " + k.text + ": index " + std::to_string(*index)
                                   + " out of range 0.." + std::to_string(count - 1));
        (given == 0 ? k.outer : k.inner) = *index;
        ++given;
    }
    // No field part is allowed after a single-value table, and its one field is filled in here.
    if (isSingleValue(t)) {
        if (pos != key.size())
            return std::unexpected("unknown key " + k.text + ": " + std::string(t.name) + " is a single value");
        k.field = &t.fields[0];
        return k;
    }
    // With no field, zero indexes on an indexed table name the whole table, and all indexes name
    // one record. Partial indexes are refused. Either way, k.field stays null, so setterOf finds
    // no setter.
    if (pos == key.size()) {
        // A whole table, or one record of it: for reading only.
        if (given == 0 && dimensions > 0)
            k.wholeTable = true;
        else if (given != dimensions)
            return std::unexpected("unknown key " + k.text + ": " + std::string(t.name) + " takes "
                                   + std::to_string(dimensions) + " indexes");
        return k;
    }
    // A field part needs every index, for example "runTimeScreens[2][0].line1".
    if (given != dimensions)
        return std::unexpected("unknown key " + k.text + ": " + std::string(t.name) + " takes "
                               + std::to_string(dimensions) + " index" + (dimensions == 1 ? "" : "es"));
    if (key[pos] != '.')
        return std::unexpected("malformed key " + k.text);
    const std::string_view fieldName = key.substr(pos + 1);
    // The field name is everything after the '.', so "timers[0].unit.x" is refused as naming an
    // unknown field.
    for (const FieldDesc &f : t.fields)
        if (f.name == fieldName)
            k.field = &f;
    if (!k.field)
        return std::unexpected("unknown key " + k.text + ": " + std::string(t.name) + " has no field '"
                               + escapeControls(fieldName) + "'");
    return k;
}

bool parameterSettable(const ParameterKey &key)
{
    // True only when setterOf finds a setter that also serves this record.
    return setterOf(key) != nullptr;
}

std::string parameterText(const Work &work, const ParameterKey &key)
{
    // The whole work is exported on every call, and the value is read back through exportNode, so
    // the text follows the export's format.
    const Json doc = workToJson(work);
    const Json &node = *exportNode(doc, key);
    if (const Setter *s = setterOf(key); s && s->entry == Entry::Masked) {
        const Index x{key.outer, key.inner};
        // A masked value is shown as its edit box would open: the setter's digits, or else the
        // stored integer, laid into the mask.
        const std::int64_t digits = s->digits ? s->digits(work, x) : node.get<std::int64_t>();
        return maskedEditText(s->mask(work, x), digits);
    }
    // Strings have their control characters escaped; tables and records are written as JSON text;
    // plain numbers and booleans are dumped as they are.
    if (node.is_string())
        return escapeControls(node.get<std::string>());
    if (node.is_structured())
        return writeJson(node);
    return node.dump();
}

std::expected<EditResult, std::string> setParameter(Work &work, const ParameterKey &key, std::string_view value)
{
    // A key with no setter, including every whole-table or record key, is an error, not a refusal.
    const Setter *s = setterOf(key);
    if (!s)
        return std::unexpected(key.text + " cannot be set from the command line");
    const Index x{key.outer, key.inner};
    const std::string shown = escapeControls(value);
    // Checked before the value is looked at, so a field that cannot be edited now gives ignored
    // even for a malformed value.
    if (s->editable && !s->editable(work, x))
        return EditResult::ignored();

    switch (s->entry) {
    case Entry::Masked: {
        const std::string mask = s->mask(work, x);
        // An empty value is refused before the box is built.
        if (value.empty())
            return std::unexpected(key.text + " needs a value");
        // Typed key by key into the box: a key it cannot take makes the value malformed.
        MaskedEntry box(mask, maskedEditText(mask, 0));
        for (const char c : value)
            if (!box.type(c))
                return std::unexpected(key.text + ": '" + shown + "' does not fit the box "
                                       + maskedEditText(mask, 0));
        return s->store(work, x, box.text());
    }
    case Entry::Choice: {
        // The value must be an integer within the range the setter gives for this record now,
        // which for parameter numbers depends on the stored type.
        const auto v = parseInteger(value);
        const auto [lowest, highest] = s->choices(work, x);
        if (!v || *v < lowest || *v > highest)
            return std::unexpected(key.text + " takes " + std::to_string(lowest) + ".." + std::to_string(highest)
                                   + ", not '" + shown + "'");
        // Choosing what the list already shows changes nothing and is no refusal.
        const Json doc = workToJson(work);
        // The stored value is read from the export; when it equals v, the choose rule is not
        // called.
        if (const Json &node = *exportNode(doc, key); node.is_number_integer() && node.get<std::int64_t>() == *v)
            return EditResult::done();
        return s->choose(work, x, std::int32_t(*v));
    }
    case Entry::Toggle: {
        // Only "0" and "1" are accepted. When the cell already shows v, no flip is made.
        const auto v = parseInteger(value);
        if (!v || (*v != 0 && *v != 1))
            return std::unexpected(key.text + " takes 0 or 1, not '" + shown + "'");
        if (s->current(work, x) == *v)
            return EditResult::done();
        // A flip can be stored and still leave the cell elsewhere; for example, a rule may change
        // more than the cell.
        EditResult result = s->flip(work, x);
        // A flip that does not reach the value asked for is a refusal.
        if (result.stored && s->current(work, x) != *v)
            return EditResult::ignored();
        return result;
    }
    case Entry::Text: {
        // Refuses C0 controls, DEL, the C1 range and U+FFFD; a U+FFFD typed in the value itself is
        // refused along with malformed UTF-8.
        for (std::size_t i = 0; i < value.size();) {
            const char32_t c = nextCodePoint(value, i);
            if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD)
                return std::unexpected(key.text + ": control characters and malformed UTF-8 are not text");
        }
        // Counts '?' before and after conversion: any extra '?' after conversion is a character
        // that became '?'. For example, "a?b" keeps one '?' on both sides and passes.
        if (std::ranges::count(value, '?') != std::ranges::count(utf8ToCp1254(value), '?'))
            return std::unexpected(key.text + ": '" + shown + "' holds a character code page 1254 lacks");
        // Counted in UTF-8 characters against the schema field's capacity; the two password
        // setters skip this check.
        if (s->limitLength && utf8Length(value) > key.field->capacity)
            return std::unexpected(key.text + " holds at most " + std::to_string(key.field->capacity) + " characters");
        return s->store(work, x, value);
    }
    }
    // Reached only if `entry` holds none of the four kinds.
    return std::unexpected(key.text + " cannot be set from the command line");
}

} // namespace px3
