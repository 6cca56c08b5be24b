#pragma once

// The page operations every printed section uses: the page geometry in
// device units, the three fonts, the page header (caption, date, page
// number), the centred title and ruled tables drawn from a parameter
// window's grid. One session spans the portrait and the landscape job so the
// page numbers run on from one into the other.
//
// Lengths of the screen layout become device units through scaleToPage:
// a layout `divisor` units wide fills the usable width.

#include "PrintJobs.h"
#include "model/Operands.h"

#include <QDate>
#include <QFont>
#include <QString>

namespace px3 {

class ParameterTableModel;

class PrintSession
{
public:
    static constexpr int DefaultDivisor = 800;

    PrintSession(PrintJobs &jobs, QString caption, Language language, QDate date = QDate::currentDate());

    // Jobs. beginJob starts the counting of sections printed in the job.
    bool beginJob(QPageLayout::Orientation orientation);
    void newPage();
    void endJob();
    bool jobRunning() const { return m_jobRunning; }

    QPainter &painter() { return m_jobs.painter(); }
    Language language() const { return m_language; }
    const QString &caption() const { return m_caption; }

    // The page counter: 1 when printing starts, one more after every header.
    int pageCounter() const { return m_pageCounter; }
    void setPageCounter(int page) { m_pageCounter = page; }

    // Geometry of the current page: usable width and height (93 %), left and
    // top margins (4 %); the divisor back to 800.
    void SetPageGeometry();
    int width() const { return m_w; }
    int height() const { return m_h; }
    int left() const { return m_x0; }
    int top() const { return m_y0; }
    bool landscape() const { return m_landscape; }
    void setDivisor(int divisor) { m_divisor = divisor; }
    int divisor() const { return m_divisor; }
    int scaleToPage(int a) const;

    void SetHeaderFont();
    void SetTableFont();
    void SetTitleFont();
    // The height of a line of text in the painter's font, in device units.
    int textHeight() const;
    int textWidth(const QString &text) const;
    // Writes text with its top-left corner at (x, y).
    void textOut(int x, int y, const QString &text);
    // The same, clipped to clip.
    void textOut(int x, int y, const QString &text, const QRect &clip);

    // Caption at the top left, the date "dd-mm-yyyy" at the top right, the page
    // number centred at the bottom; then the counter goes on.
    void PrintPageHeader();
    void PrintPageTitle(const QString &text);
    // A title in the title font, centred, its top at y.
    void printTitleAt(const QString &text, int y);
    // Header row (grid row 0) and records firstRow .. endRow - 1 (1-based) of a
    // window's grid as a ruled table, centred, topOffset layout units below
    // the top margin. Cell texts as the grid shows them, clipped to their cells.
    void PrintGridTable(const ParameterTableModel &grid, int topOffset, int firstRow, int endRow);

    // The pen of every printed rule: one unit of a 600 dpi printer.
    QPen rulePen() const;

private:
    void setFont(int height);

    PrintJobs &m_jobs;
    QString m_caption;
    Language m_language;
    QDate m_date;
    int m_pageCounter = 1;
    bool m_jobRunning = false;
    bool m_landscape = false;
    int m_w = 0, m_h = 0, m_x0 = 0, m_y0 = 0;
    int m_divisor = DefaultDivisor;
};

} // namespace px3
