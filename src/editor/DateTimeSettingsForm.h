#pragma once

// The date and time display settings: year digits, day/month order and time
// format. The choices last while the program runs; nothing stores or reads
// them (the controller's display takes its formats from its own menu).

#include "model/Operands.h"

#include <QDialog>

#include <array>

class QButtonGroup;

namespace px3 {

class DateTimeSettingsForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int GroupCount = 3;

    explicit DateTimeSettingsForm(Language lang, QWidget *parent = nullptr);

    // The chosen item of each group (0 or 1), as the program keeps them.
    static std::array<int, GroupCount> choices();
    QButtonGroup *group(int i) const { return m_groups[std::size_t(i)]; }

private:
    std::array<QButtonGroup *, GroupCount> m_groups{};
};

} // namespace px3
