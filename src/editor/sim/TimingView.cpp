/*
 * Draws the signals held by a TimingRecorder against time and wraps them in a toolbar that edits
 * the recorder's set of traces. TimingTraces turns times into x positions from the recorder's
 * first time, m_scale (microseconds per pixel) and the horizontal scroll value; every redraw reads
 * the recorder directly. TimingView changes the recorder through add, remove and clear, then emits
 * tracesChanged and calls refresh, which recomputes the scroll ranges before repainting. While
 * following, each range update pins the view to the newest time. Export writes the recorder as a
 * VCD file.
 */
#include "TimingView.h"

#include "SimTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace px3 {

namespace {

constexpr double MinScale = 10;            // 10 µs a pixel: a tick is 10,000 pixels
constexpr double MaxScale = 86'400'000'000; // a day a pixel

// "12.3 s", "5 min 02.0 s", "3 h 04 min" for a ruler mark.
QString timeText(std::int64_t us)
{
    // Integer division truncates to tenths of a second; for example 125,430,000 µs gives tenths
    // 1254 and seconds 125, so the text is "2:05.4".
    const std::int64_t tenths = us / 100'000;
    const std::int64_t seconds = tenths / 10;
    if (seconds < 60)
        return QStringLiteral("%1.%2 s").arg(seconds).arg(tenths % 10);
    if (seconds < 3600)
        return QStringLiteral("%1:%2.%3").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')).arg(tenths % 10);
    // Past an hour the tenths are dropped and hours wrap at 24 behind a day count: 90,061 s gives
    // "1d 01:01:01".
    const std::int64_t days = seconds / 86400;
    const QString hms = QStringLiteral("%1:%2:%3")
                            .arg(seconds / 3600 % 24, 2, 10, QLatin1Char('0'))
                            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return days > 0 ? QStringLiteral("%1d %2").arg(days).arg(hms) : hms;
}

} // namespace

// --- the traces ---------------------------------------------------------------------

TimingTraces::TimingTraces(const TimingRecorder &recorder, QWidget *parent)
    : QAbstractScrollArea(parent), m_recorder(recorder)
{
    setObjectName(QStringLiteral("TimingTraces"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setMinimumHeight(RulerHeight + 3 * RowHeight);
}

// At least one pixel, so the range and page step computed from it never go to zero or below.
int TimingTraces::traceWidth() const { return std::max(1, viewport()->width() - NameWidth); }

// A firstTime below zero means nothing is recorded, so time is measured from zero. For example,
// with scale 1000, first time 0 and scroll 200, time 500,000 lands at NameWidth + 300.
double TimingTraces::xOf(std::int64_t time) const
{
    const std::int64_t first = std::max<std::int64_t>(0, m_recorder.firstTime());
    return NameWidth + double(time - first) / m_scale - horizontalScrollBar()->value();
}

// The inverse of xOf, rounded to the nearest microsecond, so timeAt(xOf(t)) returns t up to
// rounding.
std::int64_t TimingTraces::timeAt(double x) const
{
    const std::int64_t first = std::max<std::int64_t>(0, m_recorder.firstTime());
    return first + std::int64_t(std::llround((x - NameWidth + horizontalScrollBar()->value()) * m_scale));
}

std::int64_t TimingTraces::leftTime() const { return timeAt(NameWidth); }
std::int64_t TimingTraces::rightTime() const { return timeAt(NameWidth + traceWidth()); }

void TimingTraces::setScale(double microsecondsPerPixel)
{
    // The scroll value is left as it was, so the view may jump; zoom re-anchors it after calling
    // this.
    m_scale = std::clamp(microsecondsPerPixel, MinScale, MaxScale);
    updateRange();
    viewport()->update();
}

void TimingTraces::zoom(double factor)
{
    // Around the cursor when it is in sight, else around the middle.
    const std::int64_t c = m_cursor;
    // The cursor counts as shown only between the times at the trace column's two edges.
    const bool cursorShown = c >= leftTime() && c <= rightTime();
    const double anchorX = cursorShown ? xOf(c) : NameWidth + traceWidth() / 2.0;
    const std::int64_t anchor = timeAt(anchorX);
    setScale(m_scale / factor);
    const std::int64_t first = std::max<std::int64_t>(0, m_recorder.firstTime());
    // Puts the anchor time back at anchorX. Halving a scale of 1000 moves an anchor from content
    // pixel 800 to 1600; with anchorX 300 pixels into the column the scroll becomes 1300, clamped
    // to the range that setScale just set.
    horizontalScrollBar()->setValue(int(std::clamp<double>(double(anchor - first) / m_scale - (anchorX - NameWidth), 0,
                                                            horizontalScrollBar()->maximum())));
}

void TimingTraces::setFollow(bool follow)
{
    m_follow = follow;
    refresh();
}

void TimingTraces::setCursorTime(std::int64_t time)
{
    m_cursor = time;
    viewport()->update();
}

void TimingTraces::updateRange()
{
    // With nothing recorded the span is zero, so the horizontal range collapses to 0.
    const std::int64_t span = m_recorder.firstTime() < 0 ? 0 : m_recorder.lastTime() - m_recorder.firstTime();
    const double pixels = double(span) / m_scale;
    // Leaves 20 pixels of slack past the last change and caps the range so it fits in an int. A 60
    // s span at 10,000 µs a pixel is 6000 pixels; with an 800-pixel column the maximum is 5220.
    const int maximum = int(std::clamp<double>(pixels - traceWidth() + 20, 0, 1'000'000'000));
    horizontalScrollBar()->setRange(0, maximum);
    horizontalScrollBar()->setPageStep(traceWidth());
    const int rows = int(m_recorder.count());
    verticalScrollBar()->setRange(0, std::max(0, RulerHeight + rows * RowHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    // Following keeps the newest change at the right edge each time the range is recomputed.
    if (m_follow)
        horizontalScrollBar()->setValue(maximum);
}

void TimingTraces::refresh()
{
    updateRange();
    viewport()->update();
}

QString TimingTraces::readout(std::size_t trace) const
{
    if (m_recorder.firstTime() < 0)
        return {};
    // With no cursor (-1) the name column shows each trace's latest value.
    const std::int64_t at = m_cursor >= 0 ? m_cursor : m_recorder.lastTime();
    return QString::number(m_recorder.valueAt(trace, at));
}

void TimingTraces::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
}

// The deltas are ignored because painting reads the scroll bars' values directly.
void TimingTraces::scrollContentsBy(int, int) { viewport()->update(); }

void TimingTraces::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    if (p.x() < NameWidth) {
        // A click on the ruler or below the last row clears the selection to -1; selectionChanged
        // is emitted even when the row is unchanged.
        const int row = int((p.y() - RulerHeight + verticalScrollBar()->value()) / RowHeight);
        m_selected = p.y() >= RulerHeight && row < int(m_recorder.count()) ? row : -1;
        emit selectionChanged();
    } else if (m_recorder.firstTime() >= 0) {
        // The cursor stays inside the recorded span; clicks in the traces do nothing while nothing
        // is recorded.
        m_cursor = std::clamp(timeAt(p.x()), m_recorder.firstTime(), m_recorder.lastTime());
    }
    viewport()->update();
}

void TimingTraces::wheelEvent(QWheelEvent *event)
{
    // One notch is 120 units; smaller deltas round down to zero steps. With Ctrl each notch
    // doubles or halves the zoom; otherwise each notch scrolls a quarter of the trace width.
    const int steps = event->angleDelta().y() / 120;
    if (event->modifiers() & Qt::ControlModifier) {
        zoom(std::pow(2.0, steps));
    } else {
        // Scrolling by hand stops following; otherwise the next range update would jump back to
        // the end.
        m_follow = false;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - steps * traceWidth() / 4);
    }
    event->accept();
}

void TimingTraces::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QPalette &pal = palette();
    const int w = viewport()->width();
    const int h = viewport()->height();
    // The y of row 0, moved up by the vertical scroll.
    const int top = RulerHeight - verticalScrollBar()->value();
    const QColor traceColour(0, 140, 0);
    const QColor bandColour(30, 90, 200);

    // The ruler: a mark about every 100 pixels, on a round step of time.
    p.fillRect(0, 0, w, RulerHeight, pal.window());
    if (m_recorder.firstTime() >= 0) {
        static constexpr std::int64_t Steps[] = {100'000, 200'000, 500'000, 1'000'000, 2'000'000, 5'000'000,
                                                 10'000'000, 30'000'000, 60'000'000, 120'000'000, 300'000'000,
                                                 600'000'000, 1'800'000'000, 3'600'000'000, 7'200'000'000,
                                                 21'600'000'000, 43'200'000'000, 86'400'000'000, 604'800'000'000};
        // Uses the first step that spans at least 100 pixels, or the largest step if none does. At
        // 10,000 µs a pixel, 1,000,000 is the first to reach 100, so marks fall every second.
        std::int64_t step = Steps[std::size(Steps) - 1];
        for (const std::int64_t s : Steps)
            if (double(s) / m_scale >= 100) {
                step = s;
                break;
            }
        p.setPen(pal.color(QPalette::WindowText));
        // Starts at the multiple of step at or before the left edge, so marks sit on round times;
        // marks that fall in the name column are skipped.
        for (std::int64_t t = leftTime() / step * step; t <= rightTime(); t += step) {
            const double x = xOf(t);
            if (x < NameWidth)
                continue;
            p.drawLine(QPointF(x, RulerHeight - 5), QPointF(x, RulerHeight));
            p.drawText(QPointF(x + 2, RulerHeight - 6), timeText(t));
        }
    }

    // Rows scrolled up must not paint over the ruler.
    p.setClipRect(0, RulerHeight, w, h - RulerHeight);
    for (std::size_t i = 0; i < m_recorder.count(); ++i) {
        const int y = top + int(i) * RowHeight;
        // Rows wholly outside the viewport are skipped.
        if (y + RowHeight < RulerHeight || y > h)
            continue;
        if (int(i) == m_selected)
            p.fillRect(0, y, NameWidth, RowHeight, pal.highlight());
        p.setPen(int(i) == m_selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        const Probe &probe = m_recorder.probe(i);
        p.drawText(QRect(4, y, NameWidth - 8, RowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(probe.name));
        p.drawText(QRect(4, y, NameWidth - 8, RowHeight), Qt::AlignVCenter | Qt::AlignRight, readout(i));
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(0, y + RowHeight - 1, w, y + RowHeight - 1);

        const std::vector<TimingRecorder::Change> &changes = m_recorder.changes(i);
        if (changes.empty())
            continue;
        p.save();
        // Confines the signal to this row's trace column and keeps it below the ruler.
        p.setClipRect(NameWidth, std::max(y, RulerHeight), w - NameWidth, RowHeight);
        const std::int64_t left = leftTime();
        // The trace ends at the last recorded time and does not reach to the edge of the view.
        const std::int64_t right = std::min(rightTime(), m_recorder.lastTime());
        // upper_bound finds the first change after the left edge; stepping back one gives the
        // change in force at that edge, so the first segment shows the value held there.
        auto it = std::ranges::upper_bound(changes, left, {}, &TimingRecorder::Change::time);
        if (it != changes.begin())
            --it;
        const double high = y + 4;
        const double low = y + RowHeight - 5;
        const bool bit = probe.isBit();
        p.setPen(QPen(bit ? traceColour : bandColour, 1.5));
        // One segment per change, merged where changes share a pixel.
        for (; it != changes.end() && it->time <= right; ++it) {
            // Very early changes are clamped just left of the column, which keeps coordinates
            // small; the clip hides the two extra pixels.
            const double x0 = std::max<double>(NameWidth - 2, xOf(it->time));
            const auto next = std::next(it);
            // Each segment runs to the next change, or to the right limit for the last one.
            const std::int64_t end = next != changes.end() && next->time < right ? next->time : right;
            const double x1 = xOf(end);
            if (bit) {
                const double yv = it->value ? high : low;
                p.drawLine(QPointF(x0, yv), QPointF(x1, yv));
                // The vertical edge is drawn only where a later change follows within view.
                if (next != changes.end() && next->time <= right)
                    p.drawLine(QPointF(x1, high), QPointF(x1, low));
            } else {
                // A value trace is a band closed on its left at each change; the number is written
                // only when it fits with 6 pixels to spare.
                p.drawLine(QPointF(x0, high), QPointF(x1, high));
                p.drawLine(QPointF(x0, low), QPointF(x1, low));
                p.drawLine(QPointF(x0, high), QPointF(x0, low));
                const QString text = QString::number(it->value);
                if (x1 - x0 > p.fontMetrics().horizontalAdvance(text) + 6)
                    p.drawText(QRectF(x0 + 3, high, x1 - x0 - 4, low - high), Qt::AlignVCenter | Qt::AlignLeft, text);
            }
        }
        p.restore();
    }

    if (m_cursor >= 0) {
        const double x = xOf(m_cursor);
        if (x >= NameWidth) {
            // The cursor line crosses the ruler as well, so clipping is turned off.
            p.setClipping(false);
            p.setPen(QPen(QColor(200, 0, 0), 1));
            p.drawLine(QPointF(x, 0), QPointF(x, h));
            p.drawText(QPointF(x + 3, 12), timeText(m_cursor));
        }
    }
}

// --- the view ---------------------------------------------------------------------

TimingView::TimingView(TimingRecorder &recorder, QWidget *parent) : QWidget(parent), m_recorder(recorder)
{
    setObjectName(QStringLiteral("TimingView"));
    setAcceptDrops(true); // operands dragged from the diagram
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    const auto button = [this, bar](const char *name) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
        return b;
    };
    m_names = new QComboBox(this);
    m_names->setObjectName(QStringLiteral("TimingNameBox"));
    m_names->setEditable(true);
    m_names->setInsertPolicy(QComboBox::NoInsert);
    m_names->setMinimumContentsLength(14);
    bar->addWidget(m_names);
    m_add = button("TimingAddButton");
    m_remove = button("TimingRemoveButton");
    m_clear = button("TimingClearButton");
    bar->addSpacing(12);
    m_zoomIn = button("TimingZoomInButton");
    m_zoomOut = button("TimingZoomOutButton");
    m_follow = new QCheckBox(this);
    m_follow->setObjectName(QStringLiteral("TimingFollowBox"));
    m_follow->setChecked(true);
    bar->addWidget(m_follow);
    bar->addSpacing(12);
    m_export = button("TimingExportButton");
    bar->addStretch();
    m_traces = new TimingTraces(recorder, this);
    layout->addWidget(m_traces, 1);

    // A trace can be added with the button or by pressing Enter in the name box.
    connect(m_add, &QToolButton::clicked, this, [this] { addTrace(m_names->currentText()); });
    connect(m_names->lineEdit(), &QLineEdit::returnPressed, this, [this] { addTrace(m_names->currentText()); });
    connect(m_remove, &QToolButton::clicked, this, &TimingView::removeSelected);
    // Clear drops every trace and resets the cursor to none before the traces are redrawn.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_recorder.clear();
        m_traces->setCursorTime(-1);
        emit tracesChanged();
        m_traces->refresh();
    });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { m_traces->zoom(2); });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { m_traces->zoom(0.5); });
    connect(m_follow, &QCheckBox::toggled, m_traces, &TimingTraces::setFollow);
    connect(m_export, &QToolButton::clicked, this, &TimingView::exportClicked);
    // Sets the initial texts in the default language.
    UpdateLanguage(m_lang);
}

void TimingView::setOffered(const std::vector<Probe> &probes)
{
    // The typed text is saved because clear() would erase the edit field.
    const QString typed = m_names->currentText();
    m_names->clear();
    for (const Probe &p : probes)
        m_names->addItem(QString::fromStdString(p.name));
    m_names->setCurrentText(typed);
}

bool TimingView::addTrace(const QString &name)
{
    // Fails with no signal when the name does not parse, names a text probe, or the recorder's add
    // returns false.
    const auto probe = parseProbe(name.trimmed().toStdString());
    if (!probe || probe->isText() || !m_recorder.add(*probe))
        return false;
    emit tracesChanged();
    m_traces->refresh();
    return true;
}

void TimingView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(TraceMimeType)))
        event->acceptProposedAction();
}

void TimingView::dropEvent(QDropEvent *event)
{
    const QByteArray names = event->mimeData()->data(QString::fromLatin1(TraceMimeType));
    // Only the first line of the dropped data is used; empty data leaves the drop unaccepted.
    const QString first = QString::fromUtf8(names).section(QLatin1Char('\n'), 0, 0);
    if (first.isEmpty())
        return;
    addTrace(first);
    event->acceptProposedAction();
}

void TimingView::removeSelected()
{
    const int selected = m_traces->selectedTrace();
    // The selection may be -1 or out of date after the traces change, so it is checked against the
    // recorder's current count.
    if (selected < 0 || std::size_t(selected) >= m_recorder.count())
        return;
    m_recorder.remove(std::size_t(selected));
    emit tracesChanged();
    m_traces->refresh();
}

bool TimingView::exportVcd(const QString &path, const QString &scope)
{
    // An existing file is overwritten; binary mode leaves line endings untranslated.
    std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    m_recorder.writeVcd(out, scope.toStdString());
    out.flush();
    // Flushing first means a failed write shows in the stream state that is returned.
    return bool(out);
}

void TimingView::exportClicked()
{
    const QString path = QFileDialog::getSaveFileName(this, m_export->text(), QString(),
                                                      simtext::pick(m_lang, "Value Change Dump (*.vcd)", "Değer Değişim Dökümü (*.vcd)"));
    if (path.isEmpty())
        return;
    // The VCD scope is the file name without its last suffix, so "run.trace.vcd" gives
    // "run.trace".
    if (!exportVcd(path, QFileInfo(path).completeBaseName()))
        QMessageBox::warning(this, m_export->text(), simtext::pick(m_lang, "Cannot write %1", "%1 yazılamıyor").arg(path));
}

void TimingView::UpdateLanguage(Language lang)
{
    m_lang = lang;
    m_names->setToolTip(simtext::pick(lang, "An operand or value to add (DQ1, Tmr1.value)",
                            "Eklenecek operand veya değer (DQ1, Tmr1.value)"));
    m_add->setText(simtext::pick(lang, "Add", "Ekle"));
    m_remove->setText(simtext::pick(lang, "Remove", "Kaldır"));
    m_clear->setText(simtext::pick(lang, "Clear", "Temizle"));
    m_zoomIn->setText(QStringLiteral("+"));
    m_zoomIn->setToolTip(simtext::pick(lang, "Zoom in (Ctrl+wheel)", "Yakınlaştır (Ctrl+tekerlek)"));
    m_zoomOut->setText(QStringLiteral("−"));
    m_zoomOut->setToolTip(simtext::pick(lang, "Zoom out (Ctrl+wheel)", "Uzaklaştır (Ctrl+tekerlek)"));
    m_follow->setText(simtext::pick(lang, "Follow", "Takip et"));
    m_export->setText(simtext::pick(lang, "Export VCD...", "VCD olarak dışa aktar..."));
}

} // namespace px3
