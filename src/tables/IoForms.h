#pragma once

// The plain bit operands' windows: discrete inputs and F keys (filter times,
// with two notes and a picture of the filtering), discrete outputs,
// auxiliary relays (retentive), configuration flags (power-on values),
// special password flags, and the system settings (the seven system flags'
// notes, the clock's daylight saving and time zone).

#include "ParameterForm.h"

class QButtonGroup;
class QGroupBox;
class QLabel;

namespace px3 {

// Discrete inputs (DIn1..28) and F keys (Key1..3) share one layout.
class FilteredInputForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { No, FtON, FtOFF, LadderComment, LC, Comment, ColumnCount };
    enum class Table { DiscreteInputs, Keys };

    FilteredInputForm(Table table, const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tableSpec(Table table);

    void UpdateLanguage() override;

private:
    QList<QLabel *> m_notes;
    QWidget *m_picture = nullptr;
};

class DiscreteInputForm : public FilteredInputForm
{
    Q_OBJECT

public:
    explicit DiscreteInputForm(const TableContext &context, QWidget *parent = nullptr)
        : FilteredInputForm(Table::DiscreteInputs, context, parent)
    {}
};

class KeysForm : public FilteredInputForm
{
    Q_OBJECT

public:
    explicit KeysForm(const TableContext &context, QWidget *parent = nullptr)
        : FilteredInputForm(Table::Keys, context, parent)
    {}
};

class DiscreteOutputForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { No, LadderComment, LC, Comment, ColumnCount };

    explicit DiscreteOutputForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tableSpec();
};

class AuxiliaryForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { No, Retentive, LadderComment, LC, Comment, ColumnCount };

    explicit AuxiliaryForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tableSpec();
};

class ConfigurationFlagsForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { No, Value, LadderComment, LC, Comment, ColumnCount };

    explicit ConfigurationFlagsForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tableSpec();
};

class PasswordFlagsForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { No, Password, LadderComment, LC, Comment, ColumnCount };

    explicit PasswordFlagsForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tableSpec();

    void UpdateLanguage() override;

private:
    QLabel *m_note = nullptr;
};

class SystemFlagsForm : public ParameterForm
{
    Q_OBJECT

public:
    enum Column { No, LadderComment, LC, Comment, ColumnCount };

    explicit SystemFlagsForm(const TableContext &context, QWidget *parent = nullptr);
    static ParameterTableSpec tableSpec();

    QButtonGroup *daylightSaving() const { return m_daylightSaving; }
    QButtonGroup *timeZone() const { return m_timeZone; }
    void UpdateLanguage() override;

protected:
    void recordChanged() override;

private:
    QGroupBox *m_daylightSavingBox = nullptr;
    QGroupBox *m_timeZoneBox = nullptr;
    QButtonGroup *m_daylightSaving = nullptr;
    QButtonGroup *m_timeZone = nullptr;
};

} // namespace px3
