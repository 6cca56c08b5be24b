/*
 * Builds the grid descriptions of three tables: counters, fast input counters and timer ticks.
 * Each is a ParameterTableSpec of column lambdas over one Work array, reached through an accessor
 * by row number. The fast counter form also stacks four message lines and a drawn timing diagram
 * under its grid, and its UpdateLanguage refreshes both. The other two forms add nothing to
 * ParameterForm.
 */
#include "CounterForms.h"

#include "model/CounterRules.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace px3 {

namespace {

// These accessors are generic over const and non-const Work, so the display lambdas and commit
// lambdas of a table share one of them.
const auto counterAt = [](auto &w, int n) -> auto &
{
    return w.counters[slotOf(n, CounterCount)];
};
const auto fastCounterAt = [](auto &w, int n) -> auto &
{
    return w.fastCounters[slotOf(n, FastCounterCount)];
};
const auto timerTickAt = [](auto &w, int n) -> auto &
{
    return w.timerTicks[slotOf(n, TimerTickCount)];
};

// One builder serves all counter columns. Toggle columns flip the field on any commit and ignore
// the entry, while masked columns edit a number. Either way, a cell is drawn red when
// counterFieldNonDefault reports the field off its default.
ParameterColumn counterField(Bilingual header, int width, CounterField f, CellEditor editor)
{
    ParameterColumn c{.header = header, .width = width, .editor = editor};
    c.text = [f](const Work &w, int n, Language l) { return utf8ToQString(counterCellText(counterAt(w, n), f, l)); };
    c.colour = [f](const Work &w, int n) { return redWhen(counterFieldNonDefault(counterAt(w, n), f)); };
    if (editor == CellEditor::Toggle) {
        c.commit = [f](Work &w, int n, const QVariant &) { return toggleCounterField(counterAt(w, n), f); };
    } else {
        c.mask = [](const Work &, int) { return std::string(CounterEditMask); };
        c.editText = [f](const Work &w, int n) {
            const CounterRecord &r = counterAt(w, n);
            // The mask edit text comes from Preset, MinSet or MaxSet; any other field given to a
            // masked column reads MaxSet.
            const std::int32_t v = f == CounterField::Preset   ? r.Preset()
                                   : f == CounterField::MinSet ? r.MinSet()
                                                               : r.MaxSet();
            return utf8ToQString(maskedEditText(CounterEditMask, v));
        };
        c.commit = [f](Work &w, int n, const QVariant &entry) {
            // f is passed on so the rule stores the number in the same field the edit text came
            // from.
            return enterCounterValueText(counterAt(w, n), f, entry.toString().toStdString());
        };
    }
    return c;
}

// The pulse timing of a fast input counter: with a Preset of 4, FstCnt1 is
// on for one scan at every fourth rising edge of In1.
class FastCounterTimingPicture : public QWidget
{
public:
    explicit FastCounterTimingPicture(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("FastCounterTimingPicture"));
        // The fixed size matches the 340 by 110 space that paintEvent scales from, so the scale
        // here is 1:1.
        setFixedSize(340, 110);
    }

    void setLanguage(Language lang)
    {
        m_language = lang;
        // Repaints so the captions switch language at once.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        // All coordinates below are in a 340 by 110 space mapped onto the widget.
        p.scale(width() / 340.0, height() / 110.0);
        QFont font = p.font();
        font.setPixelSize(10);
        p.setFont(font);

        const bool en = m_language == Language::English;
        // Pulse i of In1 rises at x = 56 + 28 i and stays high for 10. For example, the fourth
        // pulse (i = 3) spans 140 to 150.
        constexpr double left = 56, pitch = 28, width = 10;
        // In1: eight pulses; FstCnt1: one scan after the 4th and the 8th rising edge.
        QPainterPath in;
        in.moveTo(left - 8, 30);
        for (int i = 0; i < 8; ++i) {
            const double x = left + i * pitch;
            in.lineTo(x, 30);
            in.lineTo(x, 12);
            in.lineTo(x + width, 12);
            in.lineTo(x + width, 30);
            // The labels above the pulses count 1 to 4 twice, from i % 4 + 1.
            p.drawText(QRectF(x - 4, 0, width + 8, 11), Qt::AlignCenter, QString::number(i % 4 + 1));
        }
        in.lineTo(left + 8 * pitch, 30);
        QPainterPath out;
        out.moveTo(left - 8, 72);
        // The output pulses sit at the 4th and 8th input pulses (k = 3 and 7). They are 6 wide
        // against the input's 10, to show a single scan.
        for (int k : {3, 7}) {
            const double x = left + k * pitch;
            out.lineTo(x, 72);
            out.lineTo(x, 54);
            out.lineTo(x + 6, 54);
            out.lineTo(x + 6, 72);
        }
        out.lineTo(left + 8 * pitch, 72);

        p.setPen(Qt::black);
        p.drawText(QRectF(0, 14, left - 12, 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("In1"));
        p.drawText(QRectF(0, 56, left - 12, 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("FstCnt1"));
        p.setPen(QPen(QColor(0, 0, 150), 1.6));
        p.drawPath(in);
        p.setPen(QPen(QColor(200, 0, 0), 1.6));
        p.drawPath(out);

        p.setPen(QPen(QColor(0, 110, 0), 1));
        // The green pointer starts at the top right of the first output pulse, at x = 56 + 84 + 6
        // = 146.
        const double x4 = left + 3 * pitch;
        p.drawLine(QPointF(x4 + 6, 58), QPointF(x4 + 40, 44));
        p.drawText(QRectF(x4 + 42, 36, 160, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   en ? QStringLiteral("ON for 1 scan time") : QStringLiteral("1 tarama süresi ON"));
        p.setPen(Qt::black);
        p.drawText(QRectF(left, 84, 280, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   en ? QStringLiteral("Preset = 4: one pulse every 4 rising edges of In1")
                      : QStringLiteral("Preset = 4: In1'in her 4 yükselen kenarında bir darbe"));
    }

private:
    // Turkish until setLanguage is first called.
    Language m_language = Language::Turkish;
};

} // namespace

// ---- Counters

ParameterTableSpec CounterForm::tableSpec()
{
    // Type and Retentive flip on commit, while Preset, MinSet and MaxSet edit through the counter
    // mask.
    ParameterTableSpec table{.rowCount = CounterCount};
    table.setColumns<Column>({
        {No, nameColumn({"No", "No"}, 40, QStringLiteral("Cnt"))},
        {Type, counterField({"Type", "Tip"}, 40, CounterField::Type, CellEditor::Toggle)},
        {Retentive, counterField({"Retentive", "Rezerv"}, 50, CounterField::Retentive, CellEditor::Toggle)},
        {Preset, counterField({"Preset", "Preset"}, 55, CounterField::Preset, CellEditor::Masked)},
        {MinSet, counterField({"Min.SET", "Min.SET"}, 55, CounterField::MinSet, CellEditor::Masked)},
        {MaxSet, counterField({"Max.SET", "Maks.SET"}, 55, CounterField::MaxSet, CellEditor::Masked)},
        {LadderComment, ladderCommentColumn(counterAt)},
        {LC, lcColumn(counterAt)},
        {Comment, commentColumn(counterAt, 280)},
    });
    return table;
}

CounterForm::CounterForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, tableSpec(), 27, QStringLiteral("CounterForm"), QStringLiteral("CounterStringGrid"),
                    parent)
{}

// ---- Fast input counters

ParameterTableSpec FastInputScalerForm::tableSpec()
{
    // The fast counter preset has its own mask and rule and no colour.
    ParameterColumn preset{.header = {"Preset", "Preset"}, .width = 55, .editor = CellEditor::Masked};
    preset.text = [](const Work &w, int n, Language) { return QString::number(fastCounterAt(w, n).Preset()); };
    preset.mask = [](const Work &, int) { return std::string(FastCounterEditMask); };
    preset.editText = [](const Work &w, int n) {
        return utf8ToQString(maskedEditText(FastCounterEditMask, fastCounterAt(w, n).Preset()));
    };
    preset.commit = [](Work &w, int n, const QVariant &entry) {
        return enterFastCounterPresetText(fastCounterAt(w, n), entry.toString().toStdString());
    };

    ParameterTableSpec table{.rowCount = FastCounterCount};
    table.setColumns<Column>({
        {No, nameColumn({"No", "No"}, 50, QStringLiteral("FstCnt"))},
        {Preset, preset},
        {LadderComment, ladderCommentColumn(fastCounterAt)},
        {LC, lcColumn(fastCounterAt)},
        {Comment, commentColumn(fastCounterAt, 280)},
    });
    return table;
}

FastInputScalerForm::FastInputScalerForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, tableSpec(), 160, QStringLiteral("FastInputScalerForm"),
                    QStringLiteral("FastInputScalerStringGrid"), parent)
{
    // Four note labels take messages 161 + i in UpdateLanguage, so this count and that message
    // range must stay in step.
    for (int i = 0; i < 4; ++i) {
        auto *note = new QLabel(this);
        note->setObjectName(QStringLiteral("NoteLabel%1").arg(i + 1));
        note->setWordWrap(true);
        note->setTextFormat(Qt::PlainText);
        bottomArea()->addWidget(note);
        m_notes << note;
    }
    m_picture = new FastCounterTimingPicture(this);
    // The picture is added after the notes, so it sits under them, centred.
    bottomArea()->addWidget(m_picture, 0, Qt::AlignHCenter);
    UpdateLanguage();
}

void FastInputScalerForm::UpdateLanguage()
{
    ParameterForm::UpdateLanguage();
    const Language lang = language();
    // Looping over m_notes means a call made before the notes exist changes only the base texts.
    for (int i = 0; i < m_notes.size(); ++i)
        m_notes[i]->setText(utf8ToQString(messageText(161 + i, lang)));
    // The cast holds because the constructor sets m_picture only to a FastCounterTimingPicture.
    // The null check covers calls made before it exists.
    if (m_picture)
        static_cast<FastCounterTimingPicture *>(m_picture)->setLanguage(lang);
}

// ---- Timer ticks

ParameterTableSpec TimerTickForm::tableSpec()
{
    // Timer ticks have no settings of their own, only the note columns.
    ParameterTableSpec table{.rowCount = TimerTickCount};
    table.setColumns<Column>({
        {No, nameColumn({"No", "No"}, 50, QStringLiteral("TmrTick"))},
        {LadderComment, ladderCommentColumn(timerTickAt)},
        {LC, lcColumn(timerTickAt)},
        {Comment, commentColumn(timerTickAt, 280)},
    });
    return table;
}

TimerTickForm::TimerTickForm(const TableContext &context, QWidget *parent)
    : ParameterForm(context, tableSpec(), 169, QStringLiteral("TimerTickForm"), QStringLiteral("TimerTickStringGrid"),
                    parent)
{}

} // namespace px3
