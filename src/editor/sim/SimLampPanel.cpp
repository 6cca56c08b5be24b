/*
 * Draws a grid of cells in one widget and turns mouse presses on its buttons and check boxes into
 * signals that carry the cell's number. setCells fixes the cells, the number per row and the cell
 * width. cellRect then places every other rectangle, and paintEvent, the hit tests and the partial
 * updates all use those same rectangles, so a change repaints only the area it touched. m_held
 * tracks the single button held down between a press and its release.
 */
#include "SimLampPanel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace px3 {

namespace {

constexpr int Margin = 2;
constexpr int LampSize = 12;
constexpr int LampTop = 2;
constexpr int ButtonTop = 17;
constexpr int ButtonHeight = 22;
constexpr int CheckTop = 42;
constexpr int CheckSize = 14;
constexpr int LabelHeight = 14;

} // namespace

SimLampPanel::SimLampPanel(Style style, QWidget *parent) : QWidget(parent), m_style(style)
{
    // Not opaque: the space around and between the cells, which paintEvent leaves unpainted, shows
    // what lies beneath.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    QFont small = font();
    if (style == Style::Lamp)
        small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);
}

void SimLampPanel::setCells(std::vector<Cell> cells, int perRow)
{
    m_cells.clear();
    m_cells.reserve(cells.size());
    int widest = 0;
    const QFontMetrics fm(font());
    for (Cell &c : cells) {
        // Widths are measured with the font in use at this call; a later font change does not
        // resize the cells.
        widest = std::max(widest, fm.horizontalAdvance(c.text));
        m_cells.push_back({std::move(c), SimColor::Off, false});
    }
    m_perRow = std::max(1, perRow);
    // Example: a widest text of 40 pixels gives cells 52 wide; a text of 10 pixels gives the
    // minimum, 28 for lamps and 34 for buttons.
    m_cellWidth = std::max(m_style == Style::Lamp ? 28 : 34, widest + 12);
    // A button held across the replacement is forgotten, so its later release is ignored.
    m_held = -1;
    m_lampRepaints = 0;
    updateGeometry();
    resize(sizeHint());
    update();
}

int SimLampPanel::indexOf(int number) const
{
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].cell.number == number)
            return int(i);
    return -1;
}

int SimLampPanel::numberAt(int index) const
{
    return index >= 0 && index < count() ? m_cells[std::size_t(index)].cell.number : 0;
}

QString SimLampPanel::textAt(int index) const
{
    return index >= 0 && index < count() ? m_cells[std::size_t(index)].cell.text : QString();
}

bool SimLampPanel::setLamp(int index, QRgb color)
{
    if (index < 0 || index >= count())
        return false;
    State &s = m_cells[std::size_t(index)];
    if (s.color == color)
        return false;
    s.color = color;
    // Counts only real colour changes, since an unchanged colour has already returned above.
    ++m_lampRepaints;
    // Grown by one pixel on each side, the same margin paintEvent tests, so the whole outline of
    // the ellipse is redrawn.
    update(lampRect(index).adjusted(-1, -1, 1, 1));
    return true;
}

QRgb SimLampPanel::lamp(int index) const
{
    return index >= 0 && index < count() ? m_cells[std::size_t(index)].color : SimColor::Off;
}

void SimLampPanel::setChecked(int index, bool checked)
{
    if (index < 0 || index >= count() || m_cells[std::size_t(index)].checked == checked)
        return;
    m_cells[std::size_t(index)].checked = checked;
    update(checkRect(index));
}

bool SimLampPanel::checked(int index) const
{
    return index >= 0 && index < count() && m_cells[std::size_t(index)].checked;
}

void SimLampPanel::setCellText(int index, const QString &text)
{
    if (index < 0 || index >= count() || m_cells[std::size_t(index)].cell.text == text)
        return;
    m_cells[std::size_t(index)].cell.text = text;
    update(cellRect(index));
}

int SimLampPanel::cellHeight() const
{
    // Heights per style: 30 for lamps (2 + 12 + 2 + 14), 41 for buttons (17 + 22 + 2), 58 with
    // check boxes (42 + 14 + 2).
    switch (m_style) {
    case Style::Lamp:
        return LampTop + LampSize + 2 + LabelHeight;
    case Style::Button:
        return ButtonTop + ButtonHeight + 2;
    case Style::ButtonCheck:
        return CheckTop + CheckSize + 2;
    }
    return 0;
}

QRect SimLampPanel::cellRect(int index) const
{
    // Cells fill rows left to right. With 16 per row and cells 34 wide, index 17 is column 1 of
    // row 1, at x = 2 + 34 = 36 and y = 2 + one cell height.
    return QRect(Margin + (index % m_perRow) * m_cellWidth, Margin + (index / m_perRow) * cellHeight(), m_cellWidth,
                 cellHeight());
}

QRect SimLampPanel::lampRect(int index) const
{
    const QRect cell = cellRect(index);
    // The +1 centres the 12-pixel lamp because QRect::center rounds down: a cell spanning x = 2 to
    // 35 has centre 18, so the lamp spans 13 to 24, whose middle matches the cell's.
    return QRect(cell.center().x() - LampSize / 2 + 1, cell.top() + LampTop, LampSize, LampSize);
}

QRect SimLampPanel::buttonRect(int index) const
{
    if (m_style == Style::Lamp)
        return {};
    const QRect cell = cellRect(index);
    return QRect(cell.left() + 2, cell.top() + ButtonTop, cell.width() - 4, ButtonHeight);
}

QRect SimLampPanel::checkRect(int index) const
{
    if (m_style != Style::ButtonCheck)
        return {};
    const QRect cell = cellRect(index);
    return QRect(cell.center().x() - CheckSize / 2 + 1, cell.top() + CheckTop, CheckSize, CheckSize);
}

QSize SimLampPanel::sizeHint() const
{
    const int n = count();
    // Columns are capped at perRow and rows round up: 20 cells at 16 per row give 16 columns and 2
    // rows, and an empty panel still reserves room for one cell.
    const int columns = std::min(std::max(n, 1), m_perRow);
    const int rows = std::max(1, (n + m_perRow - 1) / m_perRow);
    return QSize(2 * Margin + columns * m_cellWidth, 2 * Margin + rows * cellHeight());
}

int SimLampPanel::buttonAt(const QPoint &pos) const
{
    for (int i = 0; i < count(); ++i)
        if (buttonRect(i).contains(pos))
            return i;
    return -1;
}

int SimLampPanel::checkAt(const QPoint &pos) const
{
    for (int i = 0; i < count(); ++i)
        if (checkRect(i).adjusted(-2, -2, 2, 2).contains(pos))
            return i;
    return -1;
}

void SimLampPanel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect dirty = event->rect();
    for (int i = 0; i < count(); ++i) {
        const QRect cell = cellRect(i);
        // Only the parts that meet the dirty area are drawn, so an update from setLamp redraws
        // just that lamp.
        if (!cell.intersects(dirty))
            continue;
        const State &s = m_cells[std::size_t(i)];

        const QRect lampArea = lampRect(i);
        if (lampArea.adjusted(-1, -1, 1, 1).intersects(dirty)) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(QColor(64, 64, 64), 1));
            p.setBrush(QColor(s.color));
            // Inset by half a pixel so the 1-pixel pen stays inside the lamp's rectangle.
            p.drawEllipse(QRectF(lampArea).adjusted(0.5, 0.5, -0.5, -0.5));
            p.setRenderHint(QPainter::Antialiasing, false);
        }

        if (m_style == Style::Lamp) {
            const QRect label(cell.left(), lampArea.bottom() + 2, cell.width(), LabelHeight);
            if (label.intersects(dirty)) {
                p.setPen(palette().color(QPalette::WindowText));
                p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, s.cell.text);
            }
            continue;
        }

        const QRect button = buttonRect(i);
        if (button.intersects(dirty)) {
            QStyleOptionButton opt;
            opt.initFrom(this);
            opt.rect = button;
            opt.text = s.cell.text;
            // The held button is drawn sunken until its release.
            opt.state |= (m_held == i) ? QStyle::State_Sunken : QStyle::State_Raised;
            style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
        }
        if (m_style == Style::ButtonCheck) {
            const QRect box = checkRect(i);
            if (box.intersects(dirty)) {
                QStyleOptionButton opt;
                opt.initFrom(this);
                opt.rect = box;
                opt.state |= s.checked ? QStyle::State_On : QStyle::State_Off;
                style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
            }
        }
    }
}

void SimLampPanel::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Only one button is held at a time: while m_held is set, a press on another button falls
    // through to the check-box test or is ignored.
    if (const int b = buttonAt(pos); b >= 0 && m_held < 0) {
        m_held = b;
        // The mouse button that pressed is remembered, so only the release of that same mouse
        // button ends the hold.
        m_heldButton = event->button();
        update(buttonRect(b));
        emit pressed(numberAt(b), event->button());
        event->accept();
        return;
    }
    if (const int c = checkAt(pos); c >= 0 && event->button() == Qt::LeftButton) {
        State &s = m_cells[std::size_t(c)];
        s.checked = !s.checked;
        update(checkRect(c));
        emit toggled(s.cell.number, s.checked);
        event->accept();
        return;
    }
    // Not ours: the box behind may start a drag.
    event->ignore();
}

void SimLampPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release with no button held, or of a different mouse button, is left to the parent.
    if (m_held < 0 || event->button() != m_heldButton) {
        event->ignore();
        return;
    }
    const int b = m_held;
    m_held = -1;
    m_heldButton = Qt::NoButton;
    update(buttonRect(b));
    const int number = numberAt(b);
    emit released(number, event->button());
    // clicked requires the left button and the pointer still on the button at release; released is
    // sent either way.
    if (event->button() == Qt::LeftButton && buttonRect(b).contains(event->position().toPoint()))
        emit clicked(number);
    event->accept();
}

} // namespace px3
