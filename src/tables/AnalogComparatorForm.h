#pragma once

// Analog comparators AnCmp1..16 on three pages: the comparisons, with the
// condition lines of the current row under them, the presets AnCmpPrst1..16
// and the hysteresis values AnCmpHys1..16. Rows whose operands (and, for the
// hysteresis operators, the hysteresis) differ in LCD format are drawn on
// red; closing the window with such a row warns, and closes all the same.

#include "ParameterForm.h"

class QLabel;

namespace px3 {

class AnalogComparatorForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column {
        No,
        ParameterA,
        ParamANo,
        Operator,
        ParameterB,
        ParamBNo,
        AnCmpHysNo,
        FtON,
        FtOFF,
        LadderComment,
        LC,
        Comment,
        ColumnCount
    };
    // The presets and the hysteresis pages share one layout.
    enum class ValueColumn { No, Value, MinSet, MaxSet, LcdFormat, Comment, ColumnCount };
    enum Page { TablePage, PresetPage, HysteresisPage };

    explicit AnalogComparatorForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tablePage();
    static ParameterTableSpec valuePage(bool hysteresis);

    // The OFF and ON lines of a hysteresis operator, else the one ON line.
    QLabel *conditionLabel() const { return m_condition; }
    void UpdateLanguage() override;

protected:
    void recordChanged() override;

private:
    QLabel *m_condition = nullptr;
    QLabel *m_presetRange = nullptr;
    QLabel *m_hysteresisRange = nullptr;
};

} // namespace px3
