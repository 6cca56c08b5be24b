/*
 * Runs px3 check on a loaded work: a syntax fault prints its text, and its cell when it has one,
 * and gives 1; otherwise the warning lines are printed and 0 returned.
 */
#include "cmd_check.h"

#include "check/CheckSyntax.h"
#include "check/CheckWarnings.h"

#include <ostream>

namespace px3cli {

int runCheckCommand(const px3::Work &work, px3::Language lang, std::ostream &out)
{
    if (const auto fault = px3::findSyntaxFault(work)) {
        out << fault->text(lang) << '\n';
        if (fault->cell)
            out << "cell: line=" << fault->cell->line << " grid-column=" << fault->cell->gridColumn << '\n';
        return 1;
    }
    const px3::WarningList warnings = px3::CheckWarnings(work, lang);
    for (const std::string &line : warnings.lines())
        out << line << '\n';
    return 0;
}

} // namespace px3cli
