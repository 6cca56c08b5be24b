#pragma once

// The ladder diagram: 256 lines of five contacts, five links, one coil and a
// line comment, laid out exactly as the work file stores it (column-major).

#include "Bytes.h"
#include "Operands.h"

#include <array>
#include <cstdint>
#include <string>

namespace px3 {

inline constexpr int MaxLadderLines = 256;
inline constexpr int ContactColumns = 5;
inline constexpr std::size_t LineCommentCapacity = 38;

struct ContactCell
{
    std::int32_t kind = 0;
    std::int32_t number = 0;
    std::int32_t mode = 0;
    bool empty() const { return kind == 0; }
    bool operator==(const ContactCell &) const = default;
};
static_assert(sizeof(ContactCell) == 12);

struct CoilCell
{
    std::int32_t kind = 0;
    std::int32_t number = 0;
    std::int32_t coilType = 0;
    bool empty() const { return kind == 0; }
    bool operator==(const CoilCell &) const = default;
};
static_assert(sizeof(CoilCell) == 12);

struct LineComment : RawRecord<1 + LineCommentCapacity>
{
    std::string text() const { return RawRecord::text(0, LineCommentCapacity); }
    void setText(std::string_view cp1254) { RawRecord::setText(0, LineCommentCapacity, cp1254); }
    std::size_t length() const { return std::min<std::size_t>(raw[0], LineCommentCapacity); }
};
static_assert(sizeof(LineComment) == 39);

// Link codes: which arms of a link cell exist.
struct LinkArms
{
    bool left, right, up, down;
};
LinkArms linkArms(std::int32_t code); // all false for a code outside 0..11
inline constexpr int LinkCodeCount = 12;

// Columns and lines are 1-based throughout. Calling a cell operation with a
// column or line out of range is a programming error: it is logged and ignored.
struct LadderDiagram
{
    std::array<ContactCell, ContactColumns * MaxLadderLines> contacts{};
    std::array<std::int32_t, ContactColumns * MaxLadderLines> links{};
    std::array<CoilCell, MaxLadderLines> coils{};
    std::array<LineComment, MaxLadderLines> comments{};

    static bool validColumn(int c) { return c >= 1 && c <= ContactColumns; }
    static bool validLine(int n) { return n >= 1 && n <= MaxLadderLines; }

    ContactCell &contact(int column, int line) { return contacts[index(column, line)]; }
    const ContactCell &contact(int column, int line) const { return contacts[index(column, line)]; }
    std::int32_t &link(int column, int line) { return links[index(column, line)]; }
    std::int32_t link(int column, int line) const { return links[index(column, line)]; }
    CoilCell &coil(int line) { return coils[lineIndex(line)]; }
    const CoilCell &coil(int line) const { return coils[lineIndex(line)]; }
    LineComment &comment(int line) { return comments[lineIndex(line)]; }
    const LineComment &comment(int line) const { return comments[lineIndex(line)]; }

    // Primitive cell operations.
    void ClearContact_Link(int column, int line);
    void ClearCoil_Comment(int line);
    void DeleteContact(int column, int line);
    void DeleteCoil(int line);
    void SetContact(int column, int line, std::int32_t kind, std::int32_t number);
    void NormallyOpenClick(int column, int line);
    void NormallyClosedClick(int column, int line);
    void RisingEdgeClick(int column, int line);
    void FallingEdgeClick(int column, int line);
    void SetLink(int column, int line, std::int32_t code);
    void SetCoil(int line, std::int32_t kind, std::int32_t number);
    void SetCoilType(int line, std::int32_t kind, std::int32_t coilType);
    void InitializeLadder();

    // Line shifting of Insert Line and Delete Line (the editor asks first).
    // InsertLine: lines line..255 move down by one, the former line 256 is
    // lost and line `line` is cleared. DeleteLine: lines line+1..256 move up
    // by one and line 256 is cleared. Comments move with their lines, bytes
    // behind their length included.
    void InsertLine(int line);
    void DeleteLine(int line);
    void ClearLine(int line);

    bool lineEmpty(int line) const;

private:
    static std::size_t index(int column, int line);
    static std::size_t lineIndex(int line);
    void setMode(int column, int line, std::int32_t mode, bool evenIfEmpty);
    void copyLine(int from, int to);
};

static_assert(sizeof(LadderDiagram) == 15360 + 5120 + 3072 + 9984);

// One ladder cell naming a real operand. Column is 1..5 for a contact and 0
// for the line's coil; mode is the contact mode or the coil type.
struct OperandCell
{
    int line = 0;
    int column = 0;
    std::int32_t kind = 0;
    std::int32_t number = 0;
    std::int32_t mode = 0;
    bool isCoil() const { return column == 0; }
};

// Calls f(const OperandCell &) for every contact and coil naming a real
// operand, line by line, a line's contacts left to right before its coil.
// Links, inverters and a foreign file's out-of-range cells are skipped: they
// name nothing. The one walk over the cells every usage table is built from.
template<class F>
void forEachOperandCell(const LadderDiagram &d, F &&f)
{
    for (int n = 1; n <= MaxLadderLines; ++n) {
        for (int c = 1; c <= ContactColumns; ++c) {
            const ContactCell &cell = d.contact(c, n);
            if (cell.kind != Kind::Link && cell.kind != Kind::Inverter && validContactOperand(cell.kind, cell.number))
                f(OperandCell{n, c, cell.kind, cell.number, cell.mode});
        }
        const CoilCell &coil = d.coil(n);
        if (validCoilOperand(coil.kind, coil.number))
            f(OperandCell{n, 0, coil.kind, coil.number, coil.coilType});
    }
}

} // namespace px3
