// px3 print run as a user runs it, with no display: the PDF it writes read
// back, its exit codes, and the work file left as it was.

#include "PdfReader.h"
#include "PrintWork.h"
#include "storage/FakeDialogs.h"

#include "print/DocumentPrint.h"
#include "storage/Document.h"

#include "../CliRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace px3;
namespace fs = std::filesystem;

namespace {

class PrintCli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No display: px3 must find its own way.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            unsetenv(name);
        FakeDialogs dialogs;
        Document doc(dialogs);
        printwork::fillWork(doc.work());
        ASSERT_TRUE(doc.saveAs(m_folder.path("work.ldr")).has_value());
        m_work = clirun::readText(m_folder.path("work.ldr"));
    }

    QString pdf(std::string_view name) const { return QString::fromStdString(m_folder.path(name).string()); }
    bool workUnchanged() const { return clirun::readText(m_folder.path("work.ldr")) == m_work; }

    clirun::Folder m_folder{"px3-print"};
    std::string m_work;
};

TEST_F(PrintCli, PrintsTheLinesAndSectionsAsked)
{
    auto run = m_folder.px3({"print", "work.ldr", "-o", "rows.pdf", "--rows", "250-256", "--sections", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("rows.pdf: 1 page"), std::string::npos) << run.out;
    EXPECT_EQ(pdf::pageCount(pdf("rows.pdf")), 1);
    EXPECT_EQ(pdf::lineNumbers(pdf::text(pdf("rows.pdf"))), printwork::lineRange(250, 256));

    // Turkish pages: the 11 of the diagram, two portrait tables, the landscape timers last.
    run = m_folder.px3({"--lang", "tr", "print", "work.ldr", "-o", "tr.pdf", "--sections", "1,5-6,23"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(pdf::pageCount(pdf("tr.pdf")), 14);
    EXPECT_TRUE(pdf::text(pdf("tr.pdf"), 14).contains(QStringLiteral("14. Sayfa")));
    EXPECT_TRUE(pdf::landscape(pdf("tr.pdf"), 14));
    EXPECT_FALSE(pdf::landscape(pdf("tr.pdf"), 13));

    // Every section this build prints when none are named.
    run = m_folder.px3({"print", "work.ldr", "--output=all.pdf"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The ladder diagram 11 pages, a menu level a page, the state tables two
    // pages each, four run-time screens a page, the other 23 sections one each.
    EXPECT_EQ(pdf::pageCount(pdf("all.pdf")), 11 + 3 + 2 * 2 + 9 + 23);
    EXPECT_TRUE(workUnchanged());
}

struct Refusal
{
    const char *name;
    std::vector<std::string> words;
};

class PrintCliRefuses : public PrintCli, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(PrintCliRefuses, UsageErrorsWriteNothing)
{
    const auto run = m_folder.px3(GetParam().words);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_FALSE(run.err.empty());
    EXPECT_FALSE(fs::exists(m_folder.path("bad.pdf")));
    EXPECT_TRUE(workUnchanged());
}

std::vector<Refusal> refusals()
{
    const std::vector<std::string> base{"print", "work.ldr", "-o", "bad.pdf"};
    std::vector<Refusal> r{
        {"NoOutput", {"print", "work.ldr"}},
        {"OutputOverTheWork", {"print", "work.ldr", "-o", "./work.ldr"}},
        {"UnwritableOutput", {"print", "work.ldr", "-o", "no/such/dir/bad.pdf"}},
        {"MissingWork", {"print", "none.ldr", "-o", "bad.pdf"}},
    };
    const std::pair<const char *, const char *> sections[] = {
        {"Empty", ""},         {"Zero", "0"},           {"TooHigh", "29"}, {"Backwards", "3-1"},
        {"EmptyItem", "1,,2"}, {"TrailingComma", "1,"}, {"Word", "a"},     {"OpenRange", "1-"},
        {"Negative", "-3"},    {"Blank", "1 ,2"},       {"Plus", "+1"},
    };
    for (const auto &[name, list] : sections) {
        auto words = base;
        words.insert(words.end(), {"--sections", list});
        r.push_back({name, words});
    }
    const std::pair<const char *, const char *> rows[] = {
        {"RowsEmpty", ""},        {"RowsSingle", "7"},    {"RowsZero", "0-5"},  {"RowsBackwards", "5-3"},
        {"RowsTooHigh", "1-257"}, {"RowsThree", "1-2-3"}, {"RowsWords", "a-b"},
    };
    for (const auto &[name, range] : rows) {
        auto words = base;
        words.insert(words.end(), {"--rows", range});
        r.push_back({name, words});
    }
    return r;
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintCliRefuses, ::testing::ValuesIn(refusals()),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
