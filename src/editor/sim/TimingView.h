#pragma once

// The timing view of the simulation mode, a logic analyser over simulated
// time: the chosen operands as traces (bits high or low, timer, counter and
// state values as bands with their value), a time ruler, zoom, scroll, a
// cursor with the value of every trace at it, and "follow" that keeps the
// newest time in sight while the simulation runs. What it shows comes from
// a TimingRecorder the controller feeds; the view only reads it.

#include "model/Messages.h"
#include "sim/TimingRecorder.h"

#include <QAbstractScrollArea>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QToolButton;

namespace px3 {

// What a diagram cell dragged to the view carries: trace names, one a line;
// the first is added.
inline constexpr char TraceMimeType[] = "application/x-px3-traces";

class TimingTraces : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int NameWidth = 170;
    static constexpr int RulerHeight = 20;
    static constexpr int RowHeight = 24;

    TimingTraces(const TimingRecorder &recorder, QWidget *parent = nullptr);

    // Microseconds per pixel; 1000 is 100 pixels per tick.
    double scale() const { return m_scale; }
    void setScale(double microsecondsPerPixel);
    void zoom(double factor);
    bool follow() const { return m_follow; }
    void setFollow(bool follow);
    // The cursor's instant; -1 when none is set.
    std::int64_t cursorTime() const { return m_cursor; }
    void setCursorTime(std::int64_t time);
    int selectedTrace() const { return m_selected; }
    // The value the readout shows for a trace: at the cursor, or the newest.
    QString readout(std::size_t trace) const;
    // The instants at the viewport's left and right edges.
    std::int64_t leftTime() const;
    std::int64_t rightTime() const;

    // After new samples or traces: the scroll range, follow, a repaint.
    void refresh();

signals:
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int traceWidth() const;
    double xOf(std::int64_t time) const;
    std::int64_t timeAt(double x) const;
    void updateRange();

    const TimingRecorder &m_recorder;
    double m_scale = 10'000; // 10 pixels a tick
    bool m_follow = true;
    std::int64_t m_cursor = -1;
    int m_selected = -1;
};

class TimingView : public QWidget
{
    Q_OBJECT

public:
    TimingView(TimingRecorder &recorder, QWidget *parent = nullptr);

    // The names the add box offers (the operands and values the work uses).
    void setOffered(const std::vector<Probe> &probes);
    // Adds a trace by its name (DQ1, Tmr1.value); false when unknown or there.
    bool addTrace(const QString &name);
    void removeSelected();
    // Writes what was recorded; false when the file cannot be written.
    bool exportVcd(const QString &path, const QString &scope);
    void refresh() { m_traces->refresh(); }
    void UpdateLanguage(Language lang);

    TimingTraces *traces() const { return m_traces; }
    QComboBox *nameBox() const { return m_names; }
    QCheckBox *followBox() const { return m_follow; }

signals:
    // A trace was added or removed: the controller samples it from now on.
    void tracesChanged();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void exportClicked();

    TimingRecorder &m_recorder;
    Language m_lang = Language::English;
    TimingTraces *m_traces;
    QComboBox *m_names;
    QToolButton *m_add;
    QToolButton *m_remove;
    QToolButton *m_clear;
    QToolButton *m_zoomIn;
    QToolButton *m_zoomOut;
    QCheckBox *m_follow;
    QToolButton *m_export;
};

} // namespace px3
