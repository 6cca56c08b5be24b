/*
 * Builds the grid descriptions of seven tables as column lambdas over Work arrays reached through
 * per-table accessors: discrete inputs and keys (one form class for both), outputs, auxiliary
 * relays, configuration flags, password flags and system flags. Shared builders make the
 * filter-time, flag and LC columns. Some forms stack widgets under the grid: two notes and a
 * filter diagram for inputs and keys, a note for password flags, and for system flags two radio
 * groups that write the daylight saving mode and time zone into Work on click and are re-checked
 * from Work in recordChanged.
 */
#include "IoForms.h"

#include "model/IoRules.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace px3 {

namespace {

// Generic over const and non-const Work, so reads and commits share each accessor. systemFlagAt is
// bounded by the shown system flags only.
const auto inputAt = [](auto &w, int n) -> auto &
{
    return w.discreteInputs[slotOf(n, DiscreteInputCount)];
};
const auto keyAt = [](auto &w, int n) -> auto &
{
    return w.keys[slotOf(n, KeyCount)];
};
const auto outputAt = [](auto &w, int n) -> auto &
{
    return w.discreteOutputs[slotOf(n, DiscreteOutputCount)];
};
const auto auxiliaryAt = [](auto &w, int n) -> auto &
{
    return w.auxiliaries[slotOf(n, AuxiliaryCount)];
};
const auto configurationFlagAt = [](auto &w, int n) -> auto &
{
    return w.configurationFlags[slotOf(n, ConfigurationFlagCount)];
};
const auto passwordFlagAt = [](auto &w, int n) -> auto &
{
    return w.passwordFlags[slotOf(n, PasswordFlagCount)];
};
const auto systemFlagAt = [](auto &w, int n) -> auto &
{
    return w.systemFlags[slotOf(n, ShownSystemFlagCount)];
};

// At is any accessor yielding a FilteredInputRecord, so inputs and keys share this column. f picks
// FtON or FtOFF, the value is drawn through filterTimeText, and the cell turns red whenever the
// time is not zero.
template <typename At> ParameterColumn filterColumn(At at, Bilingual header, FilterField f)
{
    const auto value = [at, f](const Work &w, int n) {
        const FilteredInputRecord &r = at(w, n);
        return int(f == FilterField::FtON ? r.FtON() : r.FtOFF());
    };
    return {
        .header = header,
        .width = 40,
        .editor = CellEditor::Masked,
        .text = [value](const Work &w, int n, Language) { return utf8ToQString(filterTimeText(value(w, n))); },
        .colour = [value](const Work &w, int n) { return redWhen(value(w, n) != 0); },
        .mask = [](const Work &, int) { return std::string(FilterTimeMask); },
        .editText = [value](const Work &w, int n) { return utf8ToQString(filterTimeText(value(w, n))); },
        .commit
        = [at, f](Work &w, int n,
                  const QVariant &entry) { return enterFilterTime(at(w, n), f, entry.toString().toStdString()); },
    };
}

// The LC cell of inputs and keys: it flips only while there is a ladder comment.
template <typename At> ParameterColumn filteredLcColumn(At at)
{
    // Keeps the plain LC column's text and look and replaces only its commit with the
    // filtered-input rule.
    ParameterColumn c = lcColumn(at);
    c.commit = [at](Work &w, int n, const QVariant &) { return toggleFilteredInputLc(at(w, n)); };
    return c;
}

// With onOff true, the raw value is shown through flagValueText, as configuration flags do. With
// false, it is shown as yes or no in the current language, as auxiliary Retentive does. Either way
// a value of exactly 1 is red, and a click toggles it through toggleFlagSetting.
template <typename At> ParameterColumn flagColumn(At at, Bilingual header, bool onOff)
{
    return {
        .header = header,
        .width = 50,
        .editor = CellEditor::Toggle,
        .text =
            [at, onOff](const Work &w, int n, Language l) {
                const std::int32_t v = at(w, n).Value();
                return utf8ToQString(onOff ? flagValueText(v) : yesNoText(v != 0, l));
            },
        .colour = [at](const Work &w, int n) { return redWhen(at(w, n).Value() == 1); },
        .commit = [at](Work &w, int n, const QVariant &) { return toggleFlagSetting(at(w, n)); },
    };
}

// How a filter time shapes the filtered contact: the raw input with two
// short pulses, and DInFlt following it FtON after it rises and FtOFF after
// it falls, dropping pulses shorter than the filter.
class FilterPicture : public QWidget
{
public:
    explicit FilterPicture(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("FilterPicture"));
        // Fixed at the size of the drawing below, which uses absolute coordinates with no scaling.
        setFixedSize(360, 96);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QFont font = p.font();
        font.setPixelSize(10);
        p.setFont(font);
        constexpr int left = 60;
        // trace draws one signal. It runs level to each edge (offset by left), steps between base
        // and base - 18, and finally runs on to x = 350.
        const auto trace = [&p](int base, std::initializer_list<int> edges, const QColor &colour) {
            // Alternating rising and falling edges, starting low.
            p.setPen(QPen(colour, 2));
            int x = left, level = base;
            bool high = false;
            for (int e : edges) {
                p.drawLine(x, level, left + e, level);
                x = left + e;
                high = !high;
                const int next = high ? base - 18 : base;
                p.drawLine(x, level, x, next);
                level = next;
            }
            p.drawLine(x, level, left + 290, level);
        };
        p.setPen(Qt::black);
        p.drawText(4, 30, QStringLiteral("DIn"));
        p.drawText(4, 76, QStringLiteral("DInFlt"));
        // DIn has a short pulse from 20 to 30, a long pulse from 60 to 200, and a short pulse from
        // 230 to 236, all past left. The two short pulses are the ones the filter drops.
        trace(34, {20, 30, 60, 200, 230, 236}, Qt::darkBlue);
        // DInFlt rises at 100, 40 after DIn's rise at 60 (FtON), and falls at 250, 50 after DIn's
        // fall at 200 (FtOFF). The dotted lines and labels below mark these two gaps.
        trace(80, {100, 250}, Qt::red);
        p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
        p.drawLine(left + 60, 10, left + 60, 86);
        p.drawLine(left + 100, 10, left + 100, 86);
        p.drawLine(left + 200, 10, left + 200, 86);
        p.drawLine(left + 250, 10, left + 250, 86);
        p.setPen(Qt::black);
        p.drawText(QRect(left + 60, 84, 40, 12), Qt::AlignCenter, QStringLiteral("FtON"));
        p.drawText(QRect(left + 200, 84, 50, 12), Qt::AlignCenter, QStringLiteral("FtOFF"));
    }
};

} // namespace

// ---- Discrete inputs and keys

ParameterTableSpec FilteredInputForm::tableSpec(Table table)
{
    const bool inputs = table == Table::DiscreteInputs;
    // A generic lambda is used because inputAt and keyAt are different closure types. Both tables
    // get the same six columns and differ only in accessor, row count and name prefix.
    const auto columns = [](auto at, int rows, const QString &prefix) {
        ParameterTableSpec description{.rowCount = rows};
        description.setColumns<Column>({
            {No, nameColumn({"No", "No"}, 40, prefix)},
            {FtON, filterColumn(at, {"FtON", "FtON"}, FilterField::FtON)},
            {FtOFF, filterColumn(at, {"FtOFF", "FtOFF"}, FilterField::FtOFF)},
            {LadderComment, ladderCommentColumn(at)},
            {LC, filteredLcColumn(at)},
            {Comment, commentColumn(at, 280)},
        });
        return description;
    };
    return inputs ? columns(inputAt, DiscreteInputCount, QStringLiteral("DIn"))
                  : columns(keyAt, KeyCount, QStringLiteral("Key"));
}

// The table choice also picks the message number, object name and grid name passed to
// ParameterForm.
FilteredInputForm::FilteredInputForm(Table table, const TableContext &context, QWidget *parent)
    : ParameterForm(context, tableSpec(table), table == Table::DiscreteInputs ? 29 : 146,
                    table == Table::DiscreteInputs ? QStringLiteral("DiscreteInputForm") : QStringLiteral("KeysForm"),
                    table == Table::DiscreteInputs ? QStringLiteral("DiscreteInputStringGrid")
                                                   : QStringLiteral("KeysStringGrid"),
                    parent)
{
    // Two note lines get their texts in UpdateLanguage. The picture is added after them, so it
    // sits below, centred.
    for (int i = 0; i < 2; ++i) {
        auto *note = new QLabel(this);
        note->setObjectName(QStringLiteral("NoteLabel%1").arg(i + 1));
        note->setTextFormat(Qt::PlainText);
        bottomArea()->addWidget(note);
        m_notes << note;
    }
    m_picture = new FilterPicture(this);
    bottomArea()->addWidget(m_picture, 0, Qt::AlignHCenter);
    UpdateLanguage();
}

void FilteredInputForm::UpdateLanguage()
{
    ParameterForm::UpdateLanguage();
    const bool en = language() == Language::English;
    // Skips the notes until the constructor has built both of them.
    if (m_notes.size() == 2) {
        m_notes[0]->setText(en ? QStringLiteral("FtON: OFF->ON filter time (0 - 2.50 seconds)")
                               : QStringLiteral("FtON: OFF->ON filtre süresi (0 - 2.50 saniye)"));
        m_notes[1]->setText(en ? QStringLiteral("FtOFF: ON->OFF filter time (0 - 2.50 seconds)")
                               : QStringLiteral("FtOFF: ON->OFF filtre süresi (0 - 2.50 saniye)"));
    }
}

// ---- Discrete outputs

ParameterTableSpec DiscreteOutputForm::tableSpec()
{
    ParameterTableSpec table{.rowCount = DiscreteOutputCount};
    table.setColumns<Column>({
        {No, nameColumn({"No", "No"}, 40, QStringLiteral("DQ"))},
        {LadderComment, ladderCommentColumn(outputAt)},
        {LC, lcColumn(outputAt)},
        {Comment, commentColumn(outputAt, 280)},
    });
    return table;
}

DiscreteOutputForm::DiscreteOutputForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, tableSpec(), 28, QStringLiteral("DiscreteOutputForm"),
                    QStringLiteral("DiscreteOutputStringGrid"), parent)
{}

// ---- Auxiliary relays

ParameterTableSpec AuxiliaryForm::tableSpec()
{
    ParameterTableSpec table{.rowCount = AuxiliaryCount};
    table.setColumns<Column>({
        {No, nameColumn({"No", "No"}, 40, QStringLiteral("Aux"))},
        {Retentive, flagColumn(auxiliaryAt, {"Retentive", "Rezerv"}, false)},
        {LadderComment, ladderCommentColumn(auxiliaryAt)},
        {LC, lcColumn(auxiliaryAt)},
        {Comment, commentColumn(auxiliaryAt, 280)},
    });
    return table;
}

AuxiliaryForm::AuxiliaryForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, tableSpec(), 30, QStringLiteral("AuxiliaryForm"), QStringLiteral("AuxiliaryStringGrid"),
                    parent)
{}

// ---- Configuration flags

ParameterTableSpec ConfigurationFlagsForm::tableSpec()
{
    ParameterTableSpec table{.rowCount = ConfigurationFlagCount};
    table.setColumns<Column>({
        {No, nameColumn({"No", "No"}, 40, QStringLiteral("CfgFlg"))},
        {Value, flagColumn(configurationFlagAt, {"Value", "Değer"}, true)},
        {LadderComment, ladderCommentColumn(configurationFlagAt)},
        {LC, lcColumn(configurationFlagAt)},
        {Comment, commentColumn(configurationFlagAt, 280)},
    });
    return table;
}

ConfigurationFlagsForm::ConfigurationFlagsForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, tableSpec(), 206, QStringLiteral("ConfigurationFlagsForm"),
                    QStringLiteral("CfgFlgStringGrid"), parent)
{}

// ---- Special password flags

ParameterTableSpec PasswordFlagsForm::tableSpec()
{
    ParameterColumn password{.header = {"Password", "Şifre"}, .width = 50, .editor = CellEditor::Text};
    password.text = [](const Work &w, int n, Language) { return utf8ToQString(passwordFlagAt(w, n).Password()); };
    password.colour = [](const Work &w, int n) { return redWhen(passwordNonDefault(passwordFlagAt(w, n))); };
    password.editText = [](const Work &w, int n) { return utf8ToQString(passwordFlagAt(w, n).Password()); };
    // One more than the field: a fifth key pushes the first character out.
    password.maxLength = int(PasswordCapacity) + 1;
    // While typing, the cell shows what passwordBoxText makes of the typed text rather than the
    // text itself.
    password.shownWhileTyping = [](const QString &typed) {
        return QString::fromStdString(passwordBoxText(typed.toStdString()));
    };
    // enterPassword receives the whole entry, which can be one character longer than the field.
    password.commit = [](Work &w, int n, const QVariant &entry) {
        return enterPassword(passwordFlagAt(w, n), entry.toString().toStdString());
    };

    ParameterTableSpec table{.rowCount = PasswordFlagCount};
    table.setColumns<Column>({
        {No, nameColumn({"No", "No"}, 40, QStringLiteral("Pswd"))},
        {Password, password},
        {LadderComment, ladderCommentColumn(passwordFlagAt)},
        {LC, lcColumn(passwordFlagAt)},
        {Comment, commentColumn(passwordFlagAt, 280)},
    });
    return table;
}

PasswordFlagsForm::PasswordFlagsForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, tableSpec(), 208, QStringLiteral("PasswordFlagsForm"), QStringLiteral("PswdStringGrid"),
                    parent)
{
    // The note's text is set in UpdateLanguage, from message 201.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("NoteLabel"));
    m_note->setTextFormat(Qt::PlainText);
    bottomArea()->addWidget(m_note);
    UpdateLanguage();
}

void PasswordFlagsForm::UpdateLanguage()
{
    ParameterForm::UpdateLanguage();
    // m_note is null until the constructor has built it.
    if (m_note)
        m_note->setText(utf8ToQString(messageText(201, language())));
}

// ---- System settings

ParameterTableSpec SystemFlagsForm::tableSpec()
{
    // Records 8..16 are kept in the file and never shown.
    ParameterColumn name{.header = {"No", "No"}, .width = 70, .editor = CellEditor::None};
    // The name comes from systemFlagName for the row number, rather than from a prefix and a
    // number as in the other tables.
    name.text = [](const Work &, int n, Language) { return utf8ToQString(systemFlagName(n)); };
    ParameterTableSpec table{.rowCount = ShownSystemFlagCount};
    table.setColumns<Column>({
        {No, name},
        {LadderComment, ladderCommentColumn(systemFlagAt)},
        {LC, lcColumn(systemFlagAt)},
        {Comment, commentColumn(systemFlagAt, 280)},
    });
    return table;
}

SystemFlagsForm::SystemFlagsForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, tableSpec(), 165, QStringLiteral("SystemFlagCommentsForm"),
                    QStringLiteral("SystemFlagStringGrid"), parent)
{
    // The two groups sit side by side under the grid, followed by a stretch so they stay at the
    // left.
    auto *groups = new QHBoxLayout;
    // makeGroup builds a titled box, a button group owned by the box, and count radio buttons with
    // ids 0 to count - 1, so an id equals the stored value. It returns the group and hands the box
    // out through box.
    const auto makeGroup = [this, groups](const QString &name, int count, QGroupBox *&box) {
        box = new QGroupBox(this);
        box->setObjectName(name);
        auto *items = new QVBoxLayout(box);
        auto *group = new QButtonGroup(box);
        for (int i = 0; i < count; ++i) {
            auto *button = new QRadioButton(box);
            items->addWidget(button);
            group->addButton(button, i);
        }
        groups->addWidget(box, 0, Qt::AlignTop);
        return group;
    };
    m_daylightSaving
        = makeGroup(QStringLiteral("DayLightSavingRadioGroup"), DaylightSavingModeCount, m_daylightSavingBox);
    m_timeZone = makeGroup(QStringLiteral("TimeZoneRadioGroup"), TimeZoneCount, m_timeZoneBox);
    groups->addStretch();
    bottomArea()->addLayout(groups);

    // A click stores the item at once.
    connect(m_daylightSaving, &QButtonGroup::idClicked, this, [this](int id) {
        // The click writes the id into Work through editWork, passing the box's trimmed title
        // alongside. For example, clicking the third time zone item stores TimeZoneIndex = 2.
        editWork(m_daylightSavingBox->title().trimmed(), [id](Work &w) { w.DaylightSavingMode = id; });
    });
    connect(m_timeZone, &QButtonGroup::idClicked, this,
            [this](int id) { editWork(m_timeZoneBox->title().trimmed(), [id](Work &w) { w.TimeZoneIndex = id; }); });
    UpdateLanguage();
}

void SystemFlagsForm::UpdateLanguage()
{
    ParameterForm::UpdateLanguage();
    // m_timeZone is made last, so while it is null the boxes and buttons do not all exist yet.
    if (!m_timeZone)
        return;
    const Language lang = language();
    m_daylightSavingBox->setTitle(utf8ToQString(messageText(235, lang)));
    m_timeZoneBox->setTitle(utf8ToQString(messageText(236, lang)));
    // Button i gets the message that daylightSavingMessage or timeZoneMessage maps i to.
    for (int i = 0; i < DaylightSavingModeCount; ++i)
        m_daylightSaving->button(i)->setText(utf8ToQString(messageText(daylightSavingMessage(i), lang)));
    for (int i = 0; i < TimeZoneCount; ++i)
        m_timeZone->button(i)->setText(utf8ToQString(messageText(timeZoneMessage(i), lang)));
    // Re-checks the items from Work after the texts change.
    recordChanged();
}

void SystemFlagsForm::recordChanged()
{
    if (!m_timeZone)
        return;
    // A value a foreign file holds outside the lists selects no item.
    const auto select = [](QButtonGroup *group, int id) {
        if (QAbstractButton *b = group->button(id)) {
            b->setChecked(true);
            return;
        }
        // An exclusive group will not let its checked button be unchecked. Exclusivity is
        // therefore lifted while all buttons are cleared and restored afterwards.
        group->setExclusive(false);
        for (QAbstractButton *b : group->buttons())
            b->setChecked(false);
        group->setExclusive(true);
    };
    // For example, a stored TimeZoneIndex of -1 or of TimeZoneCount has no button, so no time zone
    // item is checked.
    select(m_daylightSaving, work().DaylightSavingMode);
    select(m_timeZone, work().TimeZoneIndex);
}

} // namespace px3
