/*
 * Turns counter and fast-counter records into grid cell texts and applies the editors' results to
 * them. Editor text goes through maskedEntryValue with the field's mask and then through the value
 * checks. Counter presets go on to enterStoredPreset with CounterPresetLimits, while fast-counter
 * presets are checked here against 1..250.
 */
#include "CounterRules.h"

namespace px3 {

std::string_view counterTypeText(std::int32_t type, Language lang)
{
    static constexpr Bilingual Up{"Up", "İleri"};
    static constexpr Bilingual Down{"Down", "Geri"};
    // Only 0 reads as Up; every other stored type, not just 1, shows Down.
    return type == 0 ? Up(lang) : Down(lang);
}

std::string counterCellText(const CounterRecord &c, CounterField f, Language lang)
{
    switch (f) {
    case CounterField::Type:
        return std::string(counterTypeText(c.Type(), lang));
    case CounterField::Retentive:
        return std::string(yesNoText(c.Retentive() != 0, lang));
    case CounterField::Preset:
        return std::to_string(c.Preset());
    case CounterField::MinSet:
        return std::to_string(c.MinSet());
    case CounterField::MaxSet:
        return std::to_string(c.MaxSet());
    case CounterField::LadderComment:
        // Comments are kept as cp1254 bytes in the record and are converted to UTF-8 here for the
        // grid.
        return cp1254ToUtf8(c.LadderComment());
    case CounterField::LadderCommentShown:
        return std::string(yesNoText(ladderCommentShown(c), lang));
    case CounterField::Comment:
        return cp1254ToUtf8(c.Comment());
    }
    // Reached only for a value outside the enum's named fields, which gives an empty cell.
    return {};
}

bool counterFieldNonDefault(const CounterRecord &c, CounterField f)
{
    switch (f) {
    case CounterField::Type:
        return c.Type() != 0;
    case CounterField::Retentive:
        return c.Retentive() != 0;
    case CounterField::MinSet:
        return c.MinSet() != 0;
    case CounterField::MaxSet:
        return c.MaxSet() != CounterMaximum;
    case CounterField::LadderCommentShown:
        return ladderCommentShown(c);
    // Preset, LadderComment and Comment are never marked red.
    default:
        return false;
    }
}

EditResult toggleCounterField(CounterRecord &c, CounterField f)
{
    switch (f) {
    case CounterField::Type:
        c.setType(toggled(c.Type()));
        return EditResult::done();
    case CounterField::Retentive:
        c.setRetentive(toggled(c.Retentive()));
        return EditResult::done();
    case CounterField::LadderCommentShown:
        return toggleLadderCommentShown(c);
    default:
        // Value fields and comment texts cannot be toggled, and the caller learns this through
        // ignored().
        return EditResult::ignored();
    }
}

EditResult enterCounterValue(CounterRecord &c, CounterField f, std::int32_t v)
{
    PresetField field = PresetField::Value;
    if (f == CounterField::MinSet)
        field = PresetField::MinSet;
    else if (f == CounterField::MaxSet)
        field = PresetField::MaxSet;
    else if (f != CounterField::Preset)
        return EditResult::ignored();
    // Only the Preset's offset is passed on, so Min.SET and Max.SET must sit 4 and 8 bytes after
    // it; this check turns a layout change into a compile error.
    static_assert(CounterRecord::MinSetOffset == CounterRecord::PresetOffset + 4
                  && CounterRecord::MaxSetOffset == CounterRecord::PresetOffset + 8);
    return enterStoredPreset(c, CounterRecord::PresetOffset, field, v, CounterPresetLimits);
}

EditResult enterCounterValueText(CounterRecord &c, CounterField f, std::string_view editText)
{
    return enterCounterValue(c, f, maskedEntryValue(CounterEditMask, editText));
}

EditResult enterFastCounterPreset(FastCounterRecord &f, std::int32_t v)
{
    // For an out-of-range value, e.g. 0 or 251, the record is left unchanged and the message joins
    // 147, the text "1...250" and 148.
    if (v < FastCounterPresetMinimum || v > FastCounterPresetMaximum)
        return EditResult::refused(EditMessage{
            147, MsgError, std::to_string(FastCounterPresetMinimum) + "..." + std::to_string(FastCounterPresetMaximum),
            148});
    f.setPreset(v);
    return EditResult::done();
}

EditResult enterFastCounterPresetText(FastCounterRecord &f, std::string_view editText)
{
    return enterFastCounterPreset(f, maskedEntryValue(FastCounterEditMask, editText));
}

} // namespace px3
