#pragma once

// The printed documentation of a work: 28 sections in a fixed order, 1..22
// printed as the portrait job and 23..28 as the landscape job. A table
// section prints the grid of its parameter window, as the window shows it,
// under the window's title; the ladder diagram prints a range of lines.
// Printing only reads the work.

#include "PrintJobs.h"
#include "model/Operands.h"

#include <QDate>
#include <QString>

#include <bitset>
#include <expected>
#include <span>
#include <string_view>

namespace px3 {

class Document;
class PrintSession;

inline constexpr int PrintSectionCount = 28;
inline constexpr int LadderSection = 1;
inline constexpr int FirstLandscapeSection = 23;

// Bit n - 1 stands for section n.
using SectionSet = std::bitset<PrintSectionCount>;

struct PrintRequest
{
    SectionSet sections;
    int startRow = 1; // ladder lines, 1 <= startRow <= endRow <= 256
    int endRow = 256;
};

struct PrintSection;
using SectionPrinter = void (*)(PrintSession &, const PrintSection &, const Document &, const PrintRequest &);

struct PrintSection
{
    int number = 0;
    // The check box caption: a message, or two joined by " - ", or a text.
    int message = -1;
    int secondMessage = -1;
    Bilingual text = {};
    // A table section: the Parameters menu item of the window whose grid is
    // printed, the layout width that fills the page and the table's top.
    std::string_view menuItem = {};
    int divisor = 800;
    int topOffset = 0;
    // A table longer than a page: records after this one go on a new page.
    int breakAfter = 0;
    // One page of a window of several grids (the comparators, the state
    // machines): that page's grid, titled with the caption.
    int page = -1;
    // A section with pages of its own (the ladder diagram).
    SectionPrinter print = nullptr;

    bool landscape() const { return number >= FirstLandscapeSection; }
    QString caption(Language lang) const;
};

// Sections 1..28 in print order.
std::span<const PrintSection> printSections();
const PrintSection &printSection(int number);
inline SectionSet allSections()
{
    return SectionSet().set();
}

// Prints one section from the current page of a running job (the geometry
// set), starting new pages as it needs them.
void printSection(PrintSession &session, const PrintSection &section, const Document &document,
                  const PrintRequest &request);

struct PrintOutcome
{
    int pages = 0; // pages drawn, both jobs
    int portraitPages = 0;
};

// Prints the chosen sections: page counter 1, the portrait job, then the
// landscape job with the page numbers running on. A job with no section is
// not begun. The job title is the caption given (the main window's); texts
// in the work's language. An error names a device that refused.
std::expected<PrintOutcome, QString> printDocument(PrintJobs &jobs, const Document &document, const QString &caption,
                                                   const PrintRequest &request, QDate date = QDate::currentDate());

} // namespace px3
