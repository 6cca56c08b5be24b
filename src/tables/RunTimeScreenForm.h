#pragma once

// The run-time screens: a tab for the welcome screen and one for each of the
// screens Scr1..Scr32, each a grid of its four sub-screens. Under the grid
// the screen's ladder comment and loops (or, on the welcome tab, the
// flashing times and the I/O screen's backlight), then the LCD preview of
// the current sub-screen, which follows a line while it is typed.

#include "ParameterForm.h"

#include "model/ScreenRules.h"

class QLabel;

namespace px3 {

class CellTyping;
class LcdWidget;

class RunTimeScreenForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { SubScrNo, Active, Line1, Line2, Parameter, ParamNo, Row, Col, Duration, BackLight, Comment, ColumnCount };

    explicit RunTimeScreenForm(const TableContext &context, QWidget *parent = nullptr);

    static ParameterTableSpec screenPage(int screen);

    LcdWidget *preview() const { return m_preview; }
    QLabel *selectedScreenLabel() const { return m_screenLabel; }
    QLabel *previewLabel() const { return m_previewLabel; }
    QLabel *degreeNote() const { return m_degreeNote; }
    QLabel *totalLabel(int screen) const;
    QLabel *cycleLabel() const { return m_cycle; }

    void UpdateLanguage() override;

protected:
    void recordChanged() override;

private:
    // The sub-screen the preview shows: the current row of the current tab.
    int currentSub() const;
    void showPreview(const LcdPreview &preview);

    LcdWidget *m_preview = nullptr;
    QLabel *m_screenLabel = nullptr;
    QLabel *m_priority = nullptr;
    QLabel *m_previewLabel = nullptr;
    QLabel *m_degreeNote = nullptr;
    QLabel *m_cycle = nullptr;
    std::vector<QLabel *> m_totals;    // per screen 1..32 (index 0 unused)
    CellTyping *m_typing = nullptr;
};

} // namespace px3
