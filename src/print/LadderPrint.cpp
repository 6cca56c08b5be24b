#include "LadderPrint.h"

#include "PrintSession.h"
#include "editor/LadderModel.h"
#include "editor/LadderPainter.h"
#include "model/Messages.h"

#include <algorithm>

namespace px3 {

namespace {

// The screen grid the page follows: a 30-pixel link, five contact/link
// pairs of 100 + 30, the coil (100) and a 186-pixel comment column.
constexpr int ScreenWidth = 966;
constexpr int ContactWidth = 100;
constexpr int LinkWidth = 30;
constexpr int CommentWidth = LadderModel::CommentHeaderWidth;
constexpr int PictureHeight = 60;
constexpr int LadderCommentTop = 45; // of the 60-pixel cell

struct Layout
{
    int r = 0;  // line height
    int wc = 0; // contact and coil width
    int wl = 0; // link width
    int t = 0;  // header height above the first line

    int contactX(int x0, int c) const { return x0 + wl + (c - 1) * (wl + wc); }
    int linkX(int x0, int c) const { return x0 + c * (wl + wc); }
    int coilX(int x0) const { return x0 + wl + 5 * (wl + wc); }
    int commentX(int x0) const { return x0 + 6 * (wl + wc); }
};

// Draws a picture of the 100 x 60 (or 30 x 60) cell plan scaled into a box
// of the page, as vectors.
void drawPicture(QPainter &p, const QRectF &box, Picture picture, SymbolSet symbols, QPointF at = {})
{
    // Icons are placed on the plan of the coil they belong to.
    const QSize cell
        = picture.set == PictureSet::Link ? QSize(LinkWidth, PictureHeight) : QSize(ContactWidth, PictureHeight);
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / cell.width(), box.height() / cell.height());
    LadderPainter::draw(p, at, picture, symbols);
    p.restore();
}

void printPage(PrintSession &s, const Work &work, const Layout &l, int first, int last)
{
    const SymbolSet symbols = symbolSetOf(work.DiagramMode);
    const Language lang = s.language();
    const int x0 = s.left();
    const int linesTop = s.top() + l.t;
    const int lines = last - first + 1;
    QPainter &p = s.painter();

    s.PrintPageHeader();
    s.PrintPageTitle(QString::fromStdString(messageText(198, lang)));
    s.SetHeaderFont();

    for (int i = 0; i < lines; ++i) {
        const QString number = QString::number(first + i);
        s.textOut(x0, linesTop + i * l.r + (l.r - s.textHeight()) / 2, number);
    }

    const auto y = [&](int i) { return linesTop + i * l.r; };
    const auto texts = [&](const CellContent &cell, int x, int top, int labelIndent, int commentIndent) {
        if (!cell.label.isEmpty())
            s.textOut(x + labelIndent, top, cell.label);
        if (!cell.ladderComment.isEmpty())
            s.textOut(x + commentIndent, top + LadderCommentTop * l.r / PictureHeight, cell.ladderComment);
    };

    // Contacts, column by column. Empty cells stay blank on paper.
    s.SetTableFont();
    for (int c = 1; c <= ContactColumns; ++c) {
        const int x = l.contactX(x0, c);
        for (int i = 0; i < lines; ++i) {
            const CellContent cell = describeCell(work, 2 * c - 1, first + i, {});
            if (!cell.picture || cell.picture->set == PictureSet::EmptyContact)
                continue;
            drawPicture(p, QRectF(x, y(i), l.wc, l.r), *cell.picture, symbols);
            texts(cell, x, y(i), l.wc / 100, 0);
        }
    }

    // Links: code 0 draws nothing.
    for (int c = 1; c <= ContactColumns; ++c) {
        const int x = l.linkX(x0, c);
        for (int i = 0; i < lines; ++i) {
            const std::int32_t code = work.ladder.link(c, first + i);
            if (code <= 0 || code >= LinkCodeCount)
                continue;
            drawPicture(p, QRectF(x, y(i), l.wl, l.r), LadderPainter::linkPicture(code, false, 0), symbols);
        }
    }

    // Coils: an empty coil keeps the right rail.
    const int coilX = l.coilX(x0);
    for (int i = 0; i < lines; ++i) {
        CellContent cell = describeCell(work, LadderModel::Coil, first + i, {});
        const bool empty = cell.label.isEmpty();
        drawPicture(p, QRectF(coilX, y(i), l.wc, l.r), Picture{PictureSet::Coil, empty ? 4 : 1}, symbols);
        if (cell.icon)
            drawPicture(p, QRectF(coilX, y(i), l.wc, l.r), *cell.icon, symbols, QPointF(cell.iconAt));
        texts(cell, coilX, y(i), l.wc / 100, l.wc / 100);
    }

    // Line comments under a centred column header.
    const int commentX = l.commentX(x0);
    s.SetHeaderFont();
    const QString header = LadderModel::headerText(LadderModel::Comment, lang);
    const int headerWidth = CommentWidth * l.wc / 100;
    s.textOut(commentX + (headerWidth - s.textWidth(header)) / 2, linesTop - s.textHeight(), header);
    s.SetTableFont();
    // A comment too long for one line of the column goes on in a second
    // rather than off the page.
    const int commentLeft = commentX + 2 * (l.wc / 100);
    const int commentWidth = s.width() * CommentWidth / ScreenWidth - l.wc / 100;
    for (int i = 0; i < lines; ++i) {
        const CellContent cell = describeCell(work, LadderModel::Comment, first + i, {});
        if (cell.text.isEmpty())
            continue;
        const int top = y(i) + (l.r - s.textHeight()) / 2;
        p.drawText(QRect(commentLeft, top, commentWidth, 2 * s.textHeight()),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, cell.text);
    }

    // The left power rail: 2 % of a contact wide, ending one unit before the first link.
    const int railWidth = 2 * l.wc / 100 + 1;
    p.fillRect(QRect(x0 + l.wl - railWidth, linesTop, railWidth, lines * l.r), Qt::black);
}

} // namespace

int ladderPageCount(int startRow, int endRow)
{
    return endRow < startRow ? 0 : (endRow - startRow) / LadderLinesPerPage + 1;
}

void PrintLadderDiagram(PrintSession &s, const Work &work, int startRow, int endRow)
{
    startRow = std::clamp(startRow, 1, MaxLadderLines);
    endRow = std::clamp(endRow, startRow, MaxLadderLines);
    s.setDivisor(PrintSession::DefaultDivisor);

    Layout l;
    l.r = s.height() / 26;
    l.wc = s.width() * ContactWidth / ScreenWidth;
    l.wl = s.width() * LinkWidth / ScreenWidth;
    l.t = l.r * 130 / 100;

    for (int first = startRow; first <= endRow; first += LadderLinesPerPage) {
        if (first != startRow)
            s.newPage();
        printPage(s, work, l, first, std::min(first + LadderLinesPerPage - 1, endRow));
    }
}

} // namespace px3
