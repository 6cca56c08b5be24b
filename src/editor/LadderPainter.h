#pragma once

// The one place that knows the pictures of the ladder grid: every contact,
// link, coil and coil-type picture by set and index, drawn as vector graphics
// with QPainter so they are sharp at any device pixel ratio, and the choice of
// picture, label and texts for one cell of the grid in editing and simulation.

#include "LadderPower.h"
#include "model/Work.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

class QFont;
class QPainter;
class QRect;
class QRectF;

namespace px3 {

enum class SymbolSet { Ladder = 0, Electrical = 1 };
// DiagramMode 1 is the electrical set; anything else draws ladder symbols.
inline SymbolSet symbolSetOf(std::int32_t diagramMode)
{
    return diagramMode == 1 ? SymbolSet::Electrical : SymbolSet::Ladder;
}

enum class PictureSet {
    NormallyOpen, // 9 each: 0 editing, 1..8 simulation (1 + 4 P(left) + 2 S + P(right))
    NormallyClosed,
    RisingEdge,
    FallingEdge,
    Inverter,             // 3: 0 editing, 1 no power at its left, 2 power at its left
    LinkContact,          // 3: 0 editing, 1 unpowered, 2 powered; the same in both symbol sets
    EmptyContact,         // 2: 0 grey placeholder, 1 nothing (simulation)
    Coil,                 // 5: 0 empty, 1 placed, 2 unpowered, 3 powered, 4 simulation empty (rail only)
    Link,                 // 36: code 0..11 editing, 12..23 unpowered, 24..35 powered
    DiscreteCoilType,     // 6, by coil type
    TimerCoilType,        // 3: START, RESET, GATE
    CounterCoilType,      // 3: count, reset, direction input
    ScreenCoilType,       // 6, by coil type; TmrTick coils show icon 1
    StateMachineCoilType, // 2: A, B
};

struct Picture
{
    PictureSet set;
    int index = 0;
    bool operator==(const Picture &) const = default;
};

namespace LadderColor {
inline constexpr QRgb Black = 0xff000000;
inline constexpr QRgb Grey = 0xff999999;      // placeholders and the right rail
inline constexpr QRgb LightGrey = 0xff959595; // the dotted cross of link code 0
inline constexpr QRgb Blue = 0xff0000ff;      // simulation: no power
inline constexpr QRgb Red = 0xffff0000;       // simulation: power
inline constexpr QRgb Amber = 0xffffcc00;     // simulation: operand on, contact passes nothing
inline constexpr QRgb Yellow = 0xffffff00;    // selection
inline constexpr QRgb Silver = 0xffc0c0c0;    // header row and line numbers
} // namespace LadderColor

class LadderPainter
{
public:
    static int pictureCount(PictureSet set);
    static QSize pictureSize(PictureSet set); // 100 x 60, 30 x 60 (links) or 32 x 16 (icons)

    // Draws a picture with its top-left corner at topLeft, in the picture's
    // own pixels; the painter's transform and device scale it. An index outside
    // the set is a programming error: it is logged and nothing is drawn.
    static void draw(QPainter &painter, QPointF topLeft, Picture picture, SymbolSet symbols);

    // The same, from pictures rendered once per device pixel ratio with draw:
    // as sharp, and much quicker for a screen full of cells. Falls back to
    // draw when the painter scales or rotates (printing).
    // With a background colour the picture comes opaque on it, covering its
    // whole box, so a cell needs no fill of its own underneath.
    static void drawCached(QPainter &painter, QPointF topLeft, Picture picture, SymbolSet symbols,
                           const QColor &background = Qt::transparent);

    // The link menu's picture of a code (15 x 23 in rect): the same arms,
    // drawn for the small size so they stay solid.
    static void drawLinkMenuPicture(QPainter &painter, const QRectF &rect, std::int32_t code);

    // The picture of a link code (0..11) in editing or, while simulating, by
    // the power that reaches the link. Codes outside 0..11 draw as 0.
    static Picture linkPicture(std::int32_t code, bool simulating, int power);
};

// Where a cell's pieces go, as offsets from its top-left corner.
struct CellContent
{
    enum class Background { Face, Fixed, Selected };
    Background background = Background::Face;
    std::optional<Picture> picture; // at (0, 0)
    std::optional<Picture> icon;    // coil-type icon
    QPoint iconAt;
    QString label; // operand label
    QPoint labelAt;
    QString ladderComment; // drawn when non-empty
    QPoint ladderCommentAt;
    QString text; // line number (centred) or line comment
    QPoint textAt;
    bool centred = false;
};

// What the grid knows about a cell besides the work.
struct CellState
{
    bool simulating = false;
    bool selected = false;                   // the current cell or inside the selected block
    const LadderPowerState *power = nullptr; // read while simulating; nullptr reads all zero
};

// The contents of grid cell (column 0..12, line 1..256) as the work shows it.
CellContent describeCell(const Work &work, int gridColumn, int line, const CellState &state);

// Paints a described cell into rect: background (button face given), picture,
// icon and texts in the font given, clipped to the cell.
void paintCell(QPainter &painter, const QRect &rect, const CellContent &content, SymbolSet symbols, const QColor &face,
               const QFont &font);

} // namespace px3
