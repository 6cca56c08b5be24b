#include "AnalogInputForm.h"

#include "model/ComparatorRules.h"

namespace px3 {

namespace {

const auto inputAt = [](auto &w, int n) -> auto &
{
    return w.analogInputs[slotOf(n, AnalogInputCount)];
};

ParameterColumn readingColumn(Bilingual header, bool at10V)
{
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

// A list of fixed names whose index is stored.
ParameterColumn choiceColumn(Bilingual header, int width, int count, std::string (*name)(std::int32_t),
                             std::int32_t (*get)(const AnalogInputRecord &),
                             EditResult (*choose)(AnalogInputRecord &, std::int32_t))
{
    return {
        .header = header,
        .width = width,
        .editor = CellEditor::List,
        .text = [name, get](const Work &w, int n, Language) { return utf8ToQString(name(get(inputAt(w, n)))); },
        .items = [name, count](const Work &, int, Language) {
            QStringList items;
            for (int i = 0; i < count; ++i)
                items << utf8ToQString(name(i));
            return items;
        },
        .current = [get](const Work &w, int n) { return int(get(inputAt(w, n))); },
        .commit = [choose](Work &w, int n, const QVariant &entry) { return choose(inputAt(w, n), entry.toInt()); },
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
        {Samples, choiceColumn({"Samples", "Örnek"}, 100, SampleChoiceCount, &samplesText,
                               [](const AnalogInputRecord &r) { return r.Samples(); }, &chooseSamples)},
        {LcdFormat, choiceColumn({"LCD Format", "LCD Format"}, 65, LcdFormatCount, &lcdFormatName,
                                 [](const AnalogInputRecord &r) { return r.LcdFormat(); },
                                 [](AnalogInputRecord &r, std::int32_t f) {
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
