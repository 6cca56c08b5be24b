// px3-print: the printing half of `px3 print`, started by px3 with the
// arguments it has checked: WORK OUT.pdf SECTIONS ROWS LANGUAGE (SECTIONS
// empty for every section, LANGUAGE empty for the work's). It needs no
// display: pages are drawn offscreen straight into the PDF file.

#include "CliDialogs.h"
#include "OpenWork.h"
#include "PrintOptions.h"
#include "print/DocumentPrint.h"
#include "print/PrintJobs.h"
#include "storage/Document.h"

#include <QApplication>

#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    using namespace px3cli;
    if (argc != 6) {
        std::cerr << "px3-print: run it as 'px3 print WORK -o OUT.pdf'\n";
        return ExitUsage;
    }
    const std::string work = argv[1], output = argv[2], sectionList = argv[3], rowRange = argv[4], language = argv[5];
    const auto rows = parsePrintRows(rowRange);
    const auto sections = sectionList.empty() ? std::expected<PrintSections, std::string>(PrintSections().set())
                                              : parsePrintSections(sectionList);
    if (!rows || !sections || (!language.empty() && language != "en" && language != "tr")) {
        std::cerr << "px3: " << (!rows ? rows.error() : !sections ? sections.error() : "bad language") << '\n';
        return ExitUsage;
    }

    // A PDF needs no screen; the offscreen platform also serves the fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    const px3::Language messages = language == "tr" ? px3::Language::Turkish : px3::Language::English;
    CliDialogs dialogs(messages);
    px3::Document document(dialogs);
    if (const auto code = openWork(document, work))
        return *code;
    // Only this copy in memory prints in the language asked for; the file stays as it is.
    if (!language.empty())
        document.work().LanguageFlag = language == "tr" ? 1 : 0;

    px3::PrintRequest request;
    request.startRow = rows->first;
    request.endRow = rows->second;
    static_assert(px3cli::PrintSectionCount == px3::PrintSectionCount);
    request.sections = *sections;

    px3::PdfJobs jobs(QString::fromStdString(output));
    const auto printed = px3::printDocument(jobs, document, QString::fromStdString(document.caption()), request);
    if (!printed || !jobs.finish()) {
        std::cerr << "px3: cannot write " << output << '\n';
        return ExitUsage;
    }
    std::cout << output << ": " << printed->pages << (printed->pages == 1 ? " page\n" : " pages\n");
    return ExitOk;
}
