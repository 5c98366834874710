// Opening a study: a .tsnd of 200 thermal-magnetic breakers from the shipped catalogue is read,
// inflated, parsed, and every component's class draws it (curves computed, pane items and chart
// series made). Goal: under 50 ms median. The same for 200 items that mix every device family of the
// shipped examples. Also the picture of the loaded chart and saving.

#include "bench/bench_support.h"
#include "diagram/document.h"
#include "foundation/text_file.h"

#include <QTemporaryDir>

namespace {

constexpr int cintComponents = 200;

// A 200-breaker study written once.
class TStudyFixture
{
public:
    TStudyFixture() : mobjEnvironment(true)
    {
        mstrPath = mobjDir.filePath("study-200.tsnd");
        WriteStudy();
    }

    TTSNDocumentHost& Host() { return mobjEnvironment.Host(); }
    const QString& Path() const { return mstrPath; }
    QString Dir() const { return mobjDir.path(); }

private:
    // Cycles through every thermal-magnetic model of the catalogue at its default settings.
    void WriteStudy()
    {
        const QList<qint64> arrIDs = TBenchEnvironment::BreakerIDs();
        TKVLDataObject objStudy;
        objStudy.Parse(
            R"({"FormatNo": 1, "Caption": "English=`200 breakers`", "Description": "", "Voltage": 400,
                          "Components": []})");
        TKVLDataObjectArray* objComponents = objStudy.Data()->GetArray("Components");
        for (int i = 0; i < cintComponents; ++i)
            mobjEnvironment.AddComponent(*objComponents, arrIDs[i % arrIDs.size()]);
        // Stored with its curves, as the program saves a study.
        const QStringList arrNotices = Host().LoadComponents(objStudy);
        if (!arrNotices.isEmpty())
            throw TKVLError(arrNotices.join("\n"));
        WriteDocumentFile(mstrPath, TextToLines(objStudy.ToString()));
    }

    QTemporaryDir mobjDir;
    TBenchEnvironment mobjEnvironment;
    QString mstrPath;
};

TStudyFixture& Fixture()
{
    static TStudyFixture cobjFixture;
    return cobjFixture;
}

// 200 items taken in turn from every shipped example: transformers, relays, trip units, breakers,
// fuses, starters and tools together, each family drawing through its own class.
class TMixedStudyFixture
{
public:
    TMixedStudyFixture() : mobjEnvironment(true)
    {
        mstrPath = mobjDir.filePath("mixed-200.tsnd");
        TKVLDataObject objStudy;
        objStudy.Parse(R"({"FormatNo": 1, "Caption": "English=`200 mixed items`", "Description": "",
                           "Voltage": 6600, "Components": []})");
        TKVLDataObjectArray* objComponents = objStudy.Data()->GetArray("Components");
        mobjEnvironment.RepeatExamples(TBenchEnvironment::ExampleStudies(), *objComponents, cintComponents);
        WriteDocumentFile(mstrPath, TextToLines(objStudy.ToString()));
        mobjEnvironment.Host().Clear();
    }

    TTSNDocumentHost& Host() { return mobjEnvironment.Host(); }
    const QString& Path() const { return mstrPath; }

private:
    QTemporaryDir mobjDir;
    TBenchEnvironment mobjEnvironment;
    QString mstrPath;
};

TMixedStudyFixture& MixedFixture()
{
    static TMixedStudyFixture cobjFixture;
    return cobjFixture;
}

void BM_OpenStudyAndDrawAll(benchmark::State& aobjState)
{
    TStudyFixture& objFixture = Fixture();
    for (auto _ : aobjState) {
        TKVLDataObject objDocument;
        const QStringList arrNotices = objFixture.Host().LoadStudy(objFixture.Path(), objDocument);
        if (!arrNotices.isEmpty() || objFixture.Host().PaneItems().size() != cintComponents)
            aobjState.SkipWithError("the study did not load completely");
        benchmark::DoNotOptimize(objDocument.Data());
        objFixture.Host().Clear(); // the chart's series go with the document
    }
    aobjState.counters["components"] = cintComponents;
}
BENCHMARK(BM_OpenStudyAndDrawAll)->Unit(benchmark::kMillisecond);

void BM_OpenMixedStudyAndDrawAll(benchmark::State& aobjState)
{
    TMixedStudyFixture& objFixture = MixedFixture();
    for (auto _ : aobjState) {
        TKVLDataObject objDocument;
        const QStringList arrNotices = objFixture.Host().LoadStudy(objFixture.Path(), objDocument);
        if (!arrNotices.isEmpty() || objFixture.Host().PaneItems().size() != cintComponents)
            aobjState.SkipWithError("the mixed study did not load completely");
        benchmark::DoNotOptimize(objDocument.Data());
        objFixture.Host().Clear();
    }
    aobjState.counters["components"] = cintComponents;
}
BENCHMARK(BM_OpenMixedStudyAndDrawAll)->Unit(benchmark::kMillisecond);

// The parts of opening, to see where the time goes.
void BM_ReadStudyText(benchmark::State& aobjState)
{
    TStudyFixture& objFixture = Fixture();
    for (auto _ : aobjState) {
        const QString strText = ReadDocumentFile(objFixture.Path());
        benchmark::DoNotOptimize(strText.constData());
    }
}
BENCHMARK(BM_ReadStudyText)->Unit(benchmark::kMillisecond);

void BM_ParseStudyText(benchmark::State& aobjState)
{
    TStudyFixture& objFixture = Fixture();
    const QString strText = ReadDocumentFile(objFixture.Path());
    for (auto _ : aobjState) {
        TKVLDataObject objDocument;
        ParseDocumentText(strText, objDocument);
        benchmark::DoNotOptimize(objDocument.Data());
    }
}
BENCHMARK(BM_ParseStudyText)->Unit(benchmark::kMillisecond);

void BM_DrawAllComponents(benchmark::State& aobjState)
{
    TStudyFixture& objFixture = Fixture();
    const QString strText = ReadDocumentFile(objFixture.Path());
    for (auto _ : aobjState) {
        aobjState.PauseTiming();
        auto objDocument = std::make_unique<TKVLDataObject>();
        ParseDocumentText(strText, *objDocument);
        aobjState.ResumeTiming();
        objFixture.Host().LoadComponents(*objDocument);
        aobjState.PauseTiming();
        objFixture.Host().Clear();
        objDocument.reset();
        aobjState.ResumeTiming();
    }
}
BENCHMARK(BM_DrawAllComponents)->Unit(benchmark::kMillisecond);

void BM_RenderLoadedStudy(benchmark::State& aobjState)
{
    TStudyFixture& objFixture = Fixture();
    TKVLDataObject objDocument;
    objFixture.Host().LoadStudy(objFixture.Path(), objDocument);
    objFixture.Host().SetupChart();
    for (auto _ : aobjState) {
        const QImage objImage = objFixture.Host().RenderImage(QSize(1200, 900));
        benchmark::DoNotOptimize(objImage.constBits());
    }
    objFixture.Host().Clear();
}
BENCHMARK(BM_RenderLoadedStudy)->Unit(benchmark::kMillisecond);

void BM_SaveStudy(benchmark::State& aobjState)
{
    TStudyFixture& objFixture = Fixture();
    TKVLDataObject objDocument;
    ParseDocumentText(ReadDocumentFile(objFixture.Path()), objDocument);
    const QString strPath = objFixture.Dir() + "/saved.tsnd";
    for (auto _ : aobjState)
        WriteDocumentFile(strPath, TextToLines(objDocument.ToString()));
}
BENCHMARK(BM_SaveStudy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunStudyBenchmarks(argc, argv, "bench_study", [] {
        Fixture();
        MixedFixture();
    });
}
