/*
 * Converts screen-layout lengths into device units and draws the page parts that the sections
 * share, using the painter of the PrintJobs. SetPageGeometry reads the painter's device, so it
 * runs after a job begins. The fonts, header, title and tables all depend on the m_w and m_divisor
 * it sets. beginJob records the orientation, which chooses the header and title sizes, and endJob
 * forwards to the jobs only when beginJob succeeded. The page counter is kept across jobs.
 */
#include "PrintSession.h"

#include "tables/ParameterTable.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPen>

#include <algorithm>
#include <vector>

namespace px3 {

namespace {

// Grid rows are 19 layout units apart; texts sit 2 units right of a rule and
// 4 below it.
constexpr int RowPitch = 19;
constexpr int TextIndent = 2;
constexpr int TextDrop = 4;

} // namespace

PrintSession::PrintSession(PrintJobs &jobs, QString caption, Language language, QDate date)
    : m_jobs(jobs), m_caption(std::move(caption)), m_language(language), m_date(date)
{}

bool PrintSession::beginJob(QPageLayout::Orientation orientation)
{
    m_landscape = orientation == QPageLayout::Landscape;
    m_jobRunning = m_jobs.beginJob(m_caption, orientation);
    return m_jobRunning;
}

void PrintSession::newPage()
{
    m_jobs.newPage();
}

void PrintSession::endJob()
{
    if (m_jobRunning)
        m_jobs.endJob();
    m_jobRunning = false;
}

void PrintSession::SetPageGeometry()
{
    const QPaintDevice *device = painter().device();
    const int pageWidth = device ? device->width() : 0;
    const int pageHeight = device ? device->height() : 0;
    // For a device 4960 units wide, m_w = 4612 and m_x0 = 198. Without a device, all four are 0.
    m_w = pageWidth * 93 / 100;
    m_h = pageHeight * 93 / 100;
    m_x0 = pageWidth * 4 / 100;
    m_y0 = pageHeight * 4 / 100;
    m_divisor = DefaultDivisor;
}

// With m_w 4612 and divisor 800, a = 19 gives 87628 / 800 = 109, truncated.
int PrintSession::scaleToPage(int a) const
{
    // In 64 bits: a page of a high-resolution device times a long layout
    // length leaves the range of int.
    return int(std::int64_t(a) * m_w / m_divisor);
}

void PrintSession::setFont(int height)
{
    // A character height in device units: the same share of the page on any
    // printer, whatever its resolution.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // At least 1, because a page width of 0 would otherwise yield a zero pixel size.
    font.setPixelSize(std::max(1, height));
    painter().setFont(font);
    painter().setPen(Qt::black);
}

void PrintSession::SetHeaderFont()
{
    // Landscape takes smaller layout sizes because the width it scales by is larger.
    setFont(scaleToPage(m_landscape ? 10 : 12));
}

void PrintSession::SetTableFont()
{
    setFont(scaleToPage(10));
}

void PrintSession::SetTitleFont()
{
    setFont(scaleToPage(m_landscape ? 16 : 20));
}

int PrintSession::textHeight() const
{
    return m_jobs.painter().fontMetrics().height();
}

int PrintSession::textWidth(const QString &text) const
{
    return m_jobs.painter().fontMetrics().horizontalAdvance(text);
}

void PrintSession::textOut(int x, int y, const QString &text)
{
    // drawText places the baseline at the point, so the ascent is added to put the top of the text
    // at y.
    painter().drawText(QPoint(x, y + painter().fontMetrics().ascent()), text);
}

void PrintSession::textOut(int x, int y, const QString &text, const QRect &clip)
{
    QPainter &p = painter();
    // save and restore keep the clip from lasting beyond this text.
    p.save();
    p.setClipRect(clip);
    textOut(x, y, text);
    p.restore();
}

QPen PrintSession::rulePen() const
{
    const QPaintDevice *device = m_jobs.painter().device();
    // For example, 1200 logical dpi gives a width of 2, and anything below 1200 gives 1.
    const int width = device ? std::max(1, device->logicalDpiX() / 600) : 1;
    QPen pen(Qt::black, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

void PrintSession::PrintPageHeader()
{
    SetHeaderFont();
    textOut(m_x0, m_y0, m_caption);
    const QString date = m_date.toString(QStringLiteral("dd-MM-yyyy"));
    textOut(m_x0 + m_w - textWidth(date), m_y0, date);
    // For example, page 3 reads "3. Page" in English. The line sits one text height above the
    // bottom of the usable area.
    const QString page = QString::number(m_pageCounter)
                         + (m_language == Language::English ? QStringLiteral(". Page") : QStringLiteral(". Sayfa"));
    textOut(m_x0 + (m_w - textWidth(page)) / 2, m_y0 + m_h - textHeight(), page);
    ++m_pageCounter;
}

void PrintSession::PrintPageTitle(const QString &text)
{
    // The title font is set before textHeight, so the title's top is one title-font line below the
    // top margin.
    SetTitleFont();
    printTitleAt(text, m_y0 + textHeight());
}

void PrintSession::printTitleAt(const QString &text, int y)
{
    SetTitleFont();
    textOut(m_x0 + (m_w - textWidth(text)) / 2, y, text);
}

void PrintSession::PrintGridTable(const ParameterTableModel &grid, int topOffset, int firstRow, int endRow)
{
    const int columns = grid.columnCount();
    // endRow is kept within firstRow..rowCount + 1. For example, firstRow 1 and endRow 4 give 4
    // lines: the header and records 1 to 3. endRow == firstRow gives the header alone.
    endRow = std::clamp(endRow, firstRow, grid.rowCount() + 1);
    const int lines = endRow - firstRow + 1; // the header and the records

    std::vector<int> x(std::size_t(columns) + 1, 0);
    int sum = 0;
    for (int k = 0; k < columns; ++k) {
        sum += grid.column(k).width + 1;
        // Each boundary is scaled from the running sum of widths plus one rule unit, so rounding
        // does not add up across columns.
        x[std::size_t(k) + 1] = scaleToPage(sum);
    }
    const auto y = [this](int j) { return scaleToPage(RowPitch * j); };
    const int tableWidth = x.back();
    const int left = m_x0 + (m_w - tableWidth) / 2;
    const int tableTop = m_y0 + scaleToPage(topOffset);

    QPainter &p = painter();
    p.setPen(rulePen());
    for (int k = 0; k <= columns; ++k)
        p.drawLine(left + x[std::size_t(k)], tableTop, left + x[std::size_t(k)], tableTop + y(lines));
    for (int j = 0; j <= lines; ++j)
        p.drawLine(left, tableTop + y(j), left + tableWidth, tableTop + y(j));

    SetTableFont();
    for (int line = 0; line < lines; ++line) {
        const int record = line == 0 ? 0 : firstRow + line - 1;
        for (int k = 0; k < columns; ++k) {
            const QString text = record == 0 ? grid.headerData(k, Qt::Horizontal).toString()
                                             : grid.data(grid.index(record - 1, k)).toString();
            if (text.isEmpty())
                continue;
            const QRect cell(left + x[std::size_t(k)], tableTop + y(line), x[std::size_t(k) + 1] - x[std::size_t(k)],
                             y(line + 1) - y(line));
            textOut(cell.left() + scaleToPage(TextIndent), cell.top() + scaleToPage(TextDrop), text, cell);
        }
    }
}

} // namespace px3
