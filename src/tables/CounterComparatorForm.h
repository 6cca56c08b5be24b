#pragma once

// Counter comparators CntCmp1..32 on two pages: the comparisons, with the
// condition of the current row under them, and the presets CntCmpPrst1..32.

#include "ParameterForm.h"

class QLabel;

namespace px3 {

class CounterComparatorForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { No, ParameterA, ParamANo, Offset, Operator, ParameterB, ParamBNo, LadderComment, LC, Comment, ColumnCount };
    enum class PresetColumn { No, Preset, MinSet, MaxSet, Comment, ColumnCount };

    explicit CounterComparatorForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tablePage();
    static ParameterTableSpec presetPage();

    QLabel *conditionLabel() const { return m_condition; }
    void UpdateLanguage() override;

protected:
    void recordChanged() override;

private:
    QLabel *m_format = nullptr;
    QLabel *m_condition = nullptr;
    QLabel *m_range = nullptr;
};

} // namespace px3
