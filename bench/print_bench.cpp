// Printing into a PDF: the 11 pages of a full ladder diagram (every cell
// drawn, every label, ladder comment and line comment written) and every
// section this build prints. A user waits for this after clicking Print.
// Runs offscreen unless a platform is set.

#include "print/DocumentPrint.h"
#include "print/PrintJobs.h"
#include "storage/Document.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

class NoDialogs : public px3::Dialogs
{
public:
    int ShowLadderMessageText(std::string_view, int, int, int) override { return 0; }
    px3::Language language() const override { return px3::Language::English; }
};

void fillDiagram(px3::Work &w)
{
    using namespace px3;
    for (int n = 1; n <= MaxLadderLines; ++n) {
        for (int c = 1; c <= ContactColumns; ++c) {
            w.ladder.contact(c, n) = {Kind::DIn, 1 + (n + c) % 28, (n + c) % 4};
            w.ladder.link(c, n) = 1 + n % 11;
        }
        w.ladder.coil(n) = {Kind::Aux, 1 + n % 48, n % 6};
        w.ladder.comment(n).setText(std::string(LineCommentCapacity, 'x'));
    }
    for (auto &input : w.discreteInputs) {
        input.setLadderComment("Ladder comment");
        input.setLadderCommentShown(1);
    }
}

void print(benchmark::State &state, px3::SectionSet sections)
{
    NoDialogs dialogs;
    px3::Document doc(dialogs);
    fillDiagram(doc.work());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    int pages = 0;
    for (auto _ : state) {
        px3::PdfJobs jobs(path);
        pages = px3::printDocument(jobs, doc, QStringLiteral("bench"), {sections, 1, 256})
                    .value_or(px3::PrintOutcome{})
                    .pages;
        jobs.finish();
    }
    state.counters["pages"] = pages;
}

void BM_PrintLadder256(benchmark::State &state)
{
    print(state, px3::SectionSet().set(px3::LadderSection - 1));
}
BENCHMARK(BM_PrintLadder256)->Unit(benchmark::kMillisecond);

void BM_PrintEverySection(benchmark::State &state)
{
    print(state, px3::allSections());
}
BENCHMARK(BM_PrintEverySection)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
