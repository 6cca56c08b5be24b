/*
 * Turns the work's cross-reference into text for the xref command. runXrefCommand first checks the
 * optional operand name, then builds the list with crossReference and either prints every entry or
 * searches for the one entry of the asked operand. printEntry writes the operand's name, its marks
 * in brackets when there are any, then one indented line per use.
 */
#include "cmd_xref.h"

#include "OpenWork.h"
#include "check/CrossReference.h"
#include "model/Cp1254.h"

#include <ostream>

namespace px3cli {

namespace {

void printEntry(const px3::XrefEntry &e, px3::Language lang, std::ostream &out)
{
    out << e.operand.name();
    if (const std::string marks = px3::xrefMarksText(e, lang); !marks.empty())
        out << "  [" << marks << ']';
    out << '\n';
    for (const px3::XrefUse &u : e.uses)
        out << "  " << px3::xrefUseText(e.operand, u, lang) << '\n';
}

} // namespace

int runXrefCommand(const px3::Work &work, const std::optional<std::string> &operand, px3::Language lang,
                   std::ostream &out, std::ostream &err)
{
    const bool en = lang == px3::Language::English;
    std::optional<px3::OperandId> wanted;
    if (operand) {
        wanted = px3::parseOperandName(*operand);
        if (!wanted) {
            err << "px3 xref: " << (en ? "no operand is named '" : "şu adda bir işlenen yok: '") << px3::escapeControls(*operand) << "'\n";
            return ExitUsage;
        }
    }
    const std::vector<px3::XrefEntry> xref = px3::crossReference(work);
    // With no operand asked for, an empty list still prints one line, so the output is never
    // blank.
    if (!wanted) {
        if (xref.empty())
            out << (en ? "no operand is used" : "hiçbir işlenen kullanılmıyor") << '\n';
        for (const px3::XrefEntry &e : xref)
            printEntry(e, lang, out);
        return ExitOk;
    }
    for (const px3::XrefEntry &e : xref) {
        if (e.operand == *wanted) {
            printEntry(e, lang, out);
            return ExitOk;
        }
    }
    // A valid name that the work never uses is not an error: it prints a note and returns ExitOk,
    // the same as a found operand.
    out << wanted->name() << (en ? ": not used" : ": kullanılmıyor") << '\n';
    return ExitOk;
}

} // namespace px3cli
