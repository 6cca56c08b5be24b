#pragma once

// The timer table (Tmr1..Tmr32): mode, retention, unit, the presets tA and
// tB with their menu limits, and the notes. Under the grid the mode of the
// current timer is named, described and drawn as a timing diagram.

#include "ParameterForm.h"

class QLabel;

namespace px3 {

class TimerModeDiagram;

class TimerForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column {
        No,
        Function,
        Retentive,
        TA,
        TB,
        Unit,
        TAMin,
        TAMax,
        TBMin,
        TBMax,
        LadderComment,
        LC,
        Comment,
        ColumnCount
    };

    explicit TimerForm(const TableContext &context, QWidget *parent = nullptr);

    static ParameterTableSpec tableSpec();

    QLabel *modeNameLabel() const { return m_modeName; }
    QLabel *descriptionLabel() const { return m_description; }
    TimerModeDiagram *diagram() const { return m_diagram; }

    void UpdateLanguage() override;

protected:
    void recordChanged() override;

private:
    QLabel *m_modeName = nullptr;
    QLabel *m_description = nullptr;
    TimerModeDiagram *m_diagram = nullptr;
};

} // namespace px3
