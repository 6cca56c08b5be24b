#pragma once

// The 0-10 V analog inputs An10VIn1..4: the readings at 0 V and at 10 V, how
// many samples the controller averages, the LCD format and a note.

#include "ParameterForm.h"

namespace px3 {

class AnalogInputForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { No, Reading0V, Reading10V, Samples, LcdFormat, Comment, ColumnCount };

    explicit AnalogInputForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tableSpec();
};

} // namespace px3
