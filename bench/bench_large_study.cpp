// Large studies, measured the way the engineer meets them: whole runs of tessarine-cli, each a process
// of its own (start-up, reading, drawing, writing and exit), on studies made in the set-up from the
// shipped examples' items taken in turn (every family) up to 2,000 and 200 items:
//   - save (pack) the 2,000-item study from its text          goal < 0.5 s, < 250 MB
//   - open, draw and render it to a PNG (render)               goal < 0.5 s, < 250 MB
//   - render the substation example at 1200 x 900              goal < 45 ms
//   - export the 200-item study to DXF                          goal < 30 ms
//   - the report PDF of the 200-item study                      goal < 250 ms
// (the chart repaint with labels is BM_ChartFullRepaintWithLabels in bench_chart). Peak memory is the
// child's maximum resident size, reported as the counter peak_MB. The in-process save and open of the
// 2,000-item study show the share of the document work alone.
//
// TSN_BENCH_CLI names another tessarine-cli to time (an older build, for comparison).

#include "bench/bench_support.h"
#include "diagram/document.h"
#include "foundation/data_object_utf8.h"
#include "foundation/text_file.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int cintLargeItems = 2000;
constexpr int cintSmallItems = 200;

QString CliPath()
{
    const QString strOverride = qEnvironmentVariable("TSN_BENCH_CLI");
    return strOverride.isEmpty() ? QStringLiteral(TSN_BIN_DIR "/tessarine-cli") : strOverride;
}

// The studies, written once: the 2,000-item text and .tsnd, the 200-item .tsnd.
class TLargeStudyFixture
{
public:
    TLargeStudyFixture() : mobjEnvironment(false)
    {
        MakeStudy(cintLargeItems, mobjLarge);
        mstrLargeText = mobjDir.filePath("study-2000.txt");
        mstrLargePath = mobjDir.filePath("study-2000.tsnd");
        mstrSmallPath = mobjDir.filePath("study-200.tsnd");
        QByteArray bytText("\xEF\xBB\xBF");
        bytText += DataObjectToUtf8(mobjLarge);
        QFile objText(mstrLargeText);
        if (!objText.open(QIODevice::WriteOnly) || objText.write(bytText) != bytText.size())
            throw TKVLError(QStringLiteral("Cannot write %1").arg(mstrLargeText));
        objText.close();
        WriteDocumentFile(mstrLargePath, mobjLarge);
        TKVLDataObject objSmall;
        MakeStudy(cintSmallItems, objSmall);
        WriteDocumentFile(mstrSmallPath, objSmall);
    }

    const TKVLDataObject& Large() const { return mobjLarge; }
    const QString& LargeText() const { return mstrLargeText; }
    const QString& LargePath() const { return mstrLargePath; }
    const QString& SmallPath() const { return mstrSmallPath; }
    QString OutPath(const QString& astrName) const { return mobjDir.filePath(astrName); }

private:
    void MakeStudy(int aintItems, TKVLDataObject& aobjStudy)
    {
        aobjStudy.Parse(
            QStringLiteral(R"({"FormatNo": 1, "Caption": "English=`%1 mixed items`", "Description": "",
                                           "Voltage": 6600, "Components": []})")
                .arg(aintItems));
        mobjEnvironment.RepeatExamples(TBenchEnvironment::ExampleStudies(),
                                       *aobjStudy.Data()->GetArray("Components"), aintItems);
        mobjEnvironment.Host().Clear();
    }

    QTemporaryDir mobjDir;
    TBenchEnvironment mobjEnvironment;
    TKVLDataObject mobjLarge;
    QString mstrLargeText;
    QString mstrLargePath;
    QString mstrSmallPath;
};

TLargeStudyFixture& Fixture()
{
    static TLargeStudyFixture sobjFixture;
    return sobjFixture;
}

// Runs tessarine-cli with the arguments, timed as a whole. The counters give the child's own
// figures, which the load of other processes on the machine leaves alone: peak_MB its largest
// resident size, cpu_ms its processor time (user and system, all threads).
void RunCli(benchmark::State& aobjState, const QStringList& aarrArgs)
{
    std::vector<QByteArray> arrArgs{QFile::encodeName(CliPath())};
    for (const QString& strArg : aarrArgs)
        arrArgs.push_back(QFile::encodeName(strArg));
    std::vector<char*> arrArgv;
    for (QByteArray& bytArg : arrArgs)
        arrArgv.push_back(bytArg.data());
    arrArgv.push_back(nullptr);
    posix_spawn_file_actions_t objActions;
    posix_spawn_file_actions_init(&objActions);
    posix_spawn_file_actions_addopen(&objActions, 1, "/dev/null", O_WRONLY, 0);
    double dblPeakMB = 0;
    double dblCpuMs = 0;
    for (auto _ : aobjState) {
        pid_t intPid = 0;
        int intStatus = 0;
        rusage objUsage{};
        if (posix_spawn(&intPid, arrArgv[0], &objActions, nullptr, arrArgv.data(), environ) != 0 ||
            wait4(intPid, &intStatus, 0, &objUsage) != intPid || !WIFEXITED(intStatus) ||
            WEXITSTATUS(intStatus) != 0) {
            aobjState.SkipWithError("tessarine-cli failed");
            break;
        }
        dblPeakMB = std::max(dblPeakMB, double(objUsage.ru_maxrss) / 1024.0);
        dblCpuMs += (objUsage.ru_utime.tv_sec + objUsage.ru_stime.tv_sec) * 1e3 +
                    (objUsage.ru_utime.tv_usec + objUsage.ru_stime.tv_usec) / 1e3;
    }
    posix_spawn_file_actions_destroy(&objActions);
    aobjState.counters["peak_MB"] = dblPeakMB;
    aobjState.counters["cpu_ms"] = benchmark::Counter(dblCpuMs, benchmark::Counter::kAvgIterations);
}

void BM_CliPackStudy2000(benchmark::State& aobjState)
{
    RunCli(aobjState, {"pack", Fixture().LargeText(), Fixture().OutPath("packed-2000.tsnd")});
}
BENCHMARK(BM_CliPackStudy2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CliRenderStudy2000(benchmark::State& aobjState)
{
    RunCli(aobjState, {"render", Fixture().LargePath(), "--png", Fixture().OutPath("study-2000.png")});
}
BENCHMARK(BM_CliRenderStudy2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CliRenderSubstation(benchmark::State& aobjState)
{
    RunCli(aobjState, {"render", TSN_SOURCE_DIR "/examples/substation.tsnd", "--png",
                       Fixture().OutPath("substation.png"), "--size", "1200x900"});
}
BENCHMARK(BM_CliRenderSubstation)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_CliExportStudy200(benchmark::State& aobjState)
{
    RunCli(aobjState, {"export", Fixture().SmallPath(), "--dxf", Fixture().OutPath("study-200.dxf")});
}
BENCHMARK(BM_CliExportStudy200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_CliReportStudy200(benchmark::State& aobjState)
{
    RunCli(aobjState, {"report", Fixture().SmallPath(), "--pdf", Fixture().OutPath("study-200.pdf")});
}
BENCHMARK(BM_CliReportStudy200)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// In process: the 2,000-item study written as a .tsnd (text and compression), and read back (inflate
// and parse, without drawing).
void BM_SaveStudy2000(benchmark::State& aobjState)
{
    for (auto _ : aobjState) {
        const QByteArray bytFile = DocumentToFileBytes(Fixture().Large());
        benchmark::DoNotOptimize(bytFile.constData());
    }
}
BENCHMARK(BM_SaveStudy2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenStudy2000(benchmark::State& aobjState)
{
    for (auto _ : aobjState) {
        TKVLDataObject objDocument;
        ParseDocumentUtf8(ReadDocumentFileUtf8(Fixture().LargePath()), objDocument);
        benchmark::DoNotOptimize(objDocument.Data());
    }
}
BENCHMARK(BM_OpenStudy2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunStudyBenchmarks(argc, argv, "bench_large_study", [] { Fixture(); });
}
