#pragma once

// The counter table (Cnt1..Cnt32), the fast input counters (FstCnt1/2) and
// the notes of the timer ticks (TmrTick1/2).

#include "ParameterForm.h"

class QLabel;

namespace px3 {

class CounterForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { No, Type, Retentive, Preset, MinSet, MaxSet, LadderComment, LC, Comment, ColumnCount };

    explicit CounterForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tableSpec();
};

// Under its grid: four lines on how the prescalers count, and a picture of
// the pulse timing.
class FastInputScalerForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { No, Preset, LadderComment, LC, Comment, ColumnCount };

    explicit FastInputScalerForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tableSpec();

    void UpdateLanguage() override;

private:
    QList<QLabel *> m_notes;
    QWidget *m_picture = nullptr;
};

class TimerTickForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { No, LadderComment, LC, Comment, ColumnCount };

    explicit TimerTickForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tableSpec();
};

} // namespace px3
