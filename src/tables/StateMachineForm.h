#pragma once

// The state machine designer: for each of machines A and B a page with the
// 48 states (conditions, outputs, the internal timer, Insert/Delete State on
// the state number, the Retentive setting and the rules under the grid),
// and pages with the notes of its 20 inputs and 16 outputs.

#include "ParameterForm.h"

#include <array>

class QLabel;

namespace px3 {

class StateMachineForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column {
        StateNo,
        C1,
        C1Status,
        C1Next,
        C2,
        C2Status,
        C2Next,
        Q1,
        Q2,
        Q3,
        Q4,
        Q5,
        Q6,
        Q7,
        Q8,
        Q9,
        Q10,
        Q11,
        Q12,
        Q13,
        Q14,
        Q15,
        Q16,
        TSet,
        Unit,
        TMin,
        TMax,
        Comment,
        ColumnCount
    };
    enum class NoteColumn { No, LadderComment, LC, Comment, ColumnCount };
    // The pages, in tab order.
    enum Page { TableA, InputsA, OutputsA, TableB, InputsB, OutputsB, PageCount };
    // The page of machine m's states.
    static constexpr int tableTab(int machine) { return machine == MachineA ? TableA : TableB; }
    // The two items of the state number's list.
    enum StateCommand { InsertState, DeleteState };

    explicit StateMachineForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tablePage(int machine);
    static ParameterTableSpec inputsPage(int machine);
    static ParameterTableSpec outputsPage(int machine);

    // The rules explained under machine m's table.
    const std::array<QLabel *, 6> &ruleLabels(int machine) const { return m_rules[std::size_t(machine)]; }
    void UpdateLanguage() override;

private:
    std::array<std::array<QLabel *, 6>, 2> m_rules{};
};

} // namespace px3
