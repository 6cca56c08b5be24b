/*
 * Builds the grid description of the 0-10 V analog inputs and hands it to ParameterForm in the
 * constructor. Each column pairs lambdas that read a record for display, give the masked edit
 * text, and pass an entry to a model rule. Every lambda reaches its record through inputAt with
 * the row number n.
 */
#include "AnalogInputForm.h"

#include "model/ComparatorRules.h"

namespace px3 {

namespace {

// Generic over const and non-const Work, so the same accessor serves the read lambdas and the
// commit lambdas.
const auto inputAt = [](auto &w, int n) -> auto &
{
    return w.analogInputs[slotOf(n, AnalogInputCount)];
};

ParameterColumn readingColumn(Bilingual header, bool at10V)
{
    // Both reading columns share this shape. at10V alone picks which reading is shown, masked and
    // committed, and it is also handed to enterReadingValueText so the rule gets the matching
    // field.
    const auto value = [at10V](const Work &w, int n) {
        return at10V ? inputAt(w, n).Reading10V() : inputAt(w, n).Reading0V();
    };
    return {
        .header = header,
        .width = 100,
        .editor = CellEditor::Masked,
        .text = [value](const Work &w, int n, Language) { return QString::number(value(w, n)); },
        .mask = [](const Work &, int) { return std::string(ReadingEditMask); },
        .editText = [value](const Work &w, int n) { return utf8ToQString(maskedEditText(ReadingEditMask, value(w, n))); },
        .commit = [at10V](Work &w, int n, const QVariant &entry) {
            return enterReadingValueText(inputAt(w, n), at10V, entry.toString().toStdString());
        },
    };
}

} // namespace

ParameterTableSpec AnalogInputForm::tableSpec()
{
    ParameterTableSpec table{.rowCount = AnalogInputCount};
    table.setColumns<Column>({
        {No, nameColumn({"No", "No"}, 55, QStringLiteral("An10VIn"))},
        {Reading0V, readingColumn({"0V Reading Value", "0V Okuma Değeri"}, false)},
        {Reading10V, readingColumn({"10V Reading Value", "10V Okuma Değeri"}, true)},
        {Samples, choiceColumn(
                      {"Samples", "Örnek"}, 100, fixedCount(SampleChoiceCount), &samplesText,
                      [](const Work &w, int n) { return inputAt(w, n).Samples(); },
                      [](Work &w, int n, std::int32_t index) { return chooseSamples(inputAt(w, n), index); })},
        {LcdFormat, choiceColumn({"LCD Format", "LCD Format"}, 65, fixedCount(LcdFormatCount), &lcdFormatName,
                                 [](const Work &w, int n) { return inputAt(w, n).LcdFormat(); },
                                 [](Work &w, int n, std::int32_t f) {
                                     // The format rule works on a copy of the value, and the copy
                                     // is written back to the record whatever result the rule
                                     // returns.
                                     AnalogInputRecord &r = inputAt(w, n);
                                     std::int32_t format = r.LcdFormat();
                                     EditResult result = chooseLcdFormat(format, f);
                                     r.setLcdFormat(format);
                                     return result;
                                 })},
        {Comment, commentColumn(inputAt, 280)},
    });
    return table;
}

AnalogInputForm::AnalogInputForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, tableSpec(), 166, QStringLiteral("_0_10V_AnalogInputsForm"),
                    QStringLiteral("AnalogInputStringGrid"), parent)
{}

} // namespace px3
