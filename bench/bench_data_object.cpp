// Parsing and writing a ~10 MB document with the data object model, side by side with QJsonDocument
// on the same content. The summary at the end prints our time over Qt's.

#include "foundation/data_object.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

// A point-array text as the curve engine stores it: "x,y" pairs with two decimals.
QString PointArray(std::mt19937& aobjRandom, int aintPoints)
{
    // Reserves 14 characters per point. With these ranges a pair such as 123.45,876.54 is always
    // 13 characters, plus one separator.
    QString strPoints;
    strPoints.reserve(aintPoints * 14);
    // Each step raises X and lowers Y by 0.5 to 3.49, so the text traces a falling curve. After 80
    // points X stays below 479 and Y above 620, which keeps three integer digits each.
    double dblX = 100.0 + aobjRandom() % 100;
    double dblY = 900.0 + aobjRandom() % 100;
    for (int i = 0; i < aintPoints; ++i) {
        if (i > 0) {
            strPoints += QLatin1Char(' ');
        }
        dblX += 0.5 + (aobjRandom() % 300) / 100.0;
        dblY -= 0.5 + (aobjRandom() % 300) / 100.0;
        strPoints += QString::number(dblX, 'f', 2) + QLatin1Char(',') + QString::number(dblY, 'f', 2);
    }
    return strPoints;
}

// Many component objects shaped like those of a study document: catalogue data with value lists and
// curves, the engineer's settings, and computed curve parts with Min/Center/Max point arrays.
const TKVLDataObject& Document()
{
    // Built once, on first use. The fixed seed 1 gives the same content on every run, so timings
    // compare across runs.
    static const std::unique_ptr<TKVLDataObject> sobjDocument = [] {
        auto objDocument = std::make_unique<TKVLDataObject>();
        std::mt19937 objRandom(1);
        TKVLDataObjectDictionary* objRoot = objDocument->Data();
        objRoot->AddNumber(QStringLiteral("FormatNo"), 1.1);
        // The quote, slash and CR LF give the writer and both parsers escaping work.
        objRoot->AddString(QStringLiteral("Title"), QStringLiteral("Feeder \"A\" / main board\r\nrev. 3"));
        TKVLDataObjectArray* objComponents = objRoot->AddArray(QStringLiteral("Components"));
        // Each of the 1200 components carries 2 catalogue arrays of 60 points and 6 computed
        // arrays of 80 points. That is 600 points at about 14 characters, or roughly 8400
        // characters per component and about 10 million in all.
        for (int c = 0; c < 1200; ++c) {
            TKVLDataObjectDictionary* objComponent = objComponents->AddDictionary();
            TKVLDataObjectDictionary* objData = objComponent->AddDictionary(QStringLiteral("Data"));
            objData->AddString(QStringLiteral("Category"), QStringLiteral("MCCB"));
            objData->AddString(QStringLiteral("Model"), QStringLiteral("NF%1-SV").arg(125 + c % 7 * 125));
            objData->AddString(
                QStringLiteral("Caption"),
                QStringLiteral("English=`Breaker %1`\tJapanese=`\u30D6\u30EC\u30FC\u30AB %1`").arg(c));
            objData->AddNumber(QStringLiteral("FrameCurrent"), 125 + c % 7 * 125);
            objData->AddBoolean(QStringLiteral("Electronic"), c % 2 == 0);
            TKVLDataObjectArray* objList = objData->AddArray(QStringLiteral("InRange"));
            for (int i = 0; i < 12; ++i) {
                objList->AddNumber(0.4 + i * 0.05);
            }
            TKVLDataObjectDictionary* objCatalogue = objData->AddDictionary(QStringLiteral("Curves"));
            for (const char* pszPart : {"LTD", "INST"}) {
                objCatalogue->AddString(QString::fromLatin1(pszPart), PointArray(objRandom, 60));
            }
            TKVLDataObjectDictionary* objProperties =
                objComponent->AddDictionary(QStringLiteral("Properties"));
            objProperties->AddString(QStringLiteral("Symbol"), QStringLiteral("CB%1").arg(c));
            objProperties->AddNumber(QStringLiteral("Voltage"), 400);
            objProperties->AddNumber(QStringLiteral("Ir"), 0.8 + (c % 5) * 0.05);
            objProperties->AddString(QStringLiteral("Isd"), QStringLiteral("OFF"));
            // With this null, the values include nulls, booleans, numbers, strings, arrays and
            // dictionaries, so both parsers handle every value kind.
            objProperties->AddNull(QStringLiteral("GF"));
            objProperties->AddBoolean(QStringLiteral("Visible"), true);
            TKVLDataObjectDictionary* objCurves = objProperties->AddDictionary(QStringLiteral("Curves"));
            for (const char* pszPart : {"LTD", "INST"}) {
                TKVLDataObjectDictionary* objPart = objCurves->AddDictionary(QString::fromLatin1(pszPart));
                for (const char* pszKey : {"Min", "Center", "Max"}) {
                    objPart->AddString(QString::fromLatin1(pszKey), PointArray(objRandom, 80));
                }
            }
        }
        return objDocument;
    }();
    return *sobjDocument;
}

const QString& DocumentText()
{
    // The text, its UTF-8 bytes and the QJsonDocument are each built once, in that chain, from the
    // same document. Every benchmark therefore works on identical content.
    static const QString sstrText = Document().ToString();
    return sstrText;
}

const QByteArray& DocumentUtf8()
{
    static const QByteArray sbytText = DocumentText().toUtf8();
    return sbytText;
}

const QJsonDocument& JsonDocument()
{
    // If Qt cannot parse the bytes, this holds an empty document, and BM_QJsonToJson would then
    // time writing that instead.
    static const QJsonDocument sobjJson = QJsonDocument::fromJson(DocumentUtf8());
    return sobjJson;
}

void SetBytes(benchmark::State& aobjState)
{
    // Throughput is counted in the document's UTF-8 bytes for every benchmark, including those
    // that work on QString text, so all byte rates share one base.
    aobjState.SetBytesProcessed(int64_t(aobjState.iterations()) * DocumentUtf8().size());
}

void BM_DataObjectParse(benchmark::State& aobjState)
{
    const QString& strText = DocumentText();
    for (auto _ : aobjState) {
        // A fresh object in each iteration starts every parse empty. Its destruction at the end of
        // the iteration falls inside the timing.
        TKVLDataObject objDocument;
        objDocument.Parse(strText);
        benchmark::DoNotOptimize(objDocument.Data()->Count());
    }
    SetBytes(aobjState);
}

// The same starting from the UTF-8 bytes of a file, as QJsonDocument gets them.
void BM_DataObjectParseUtf8(benchmark::State& aobjState)
{
    const QByteArray& bytText = DocumentUtf8();
    for (auto _ : aobjState) {
        TKVLDataObject objDocument;
        // The UTF-8 decoding is inside the timed loop, so the input matches what fromJson
        // receives.
        objDocument.Parse(QString::fromUtf8(bytText));
        benchmark::DoNotOptimize(objDocument.Data()->Count());
    }
    SetBytes(aobjState);
}

void BM_QJsonFromJson(benchmark::State& aobjState)
{
    const QByteArray& bytText = DocumentUtf8();
    for (auto _ : aobjState) {
        QJsonParseError objError;
        const QJsonDocument objJson = QJsonDocument::fromJson(bytText, &objError);
        // On a parse error the run is marked as an error and the loop stops. The reporter then
        // ignores the run, so no ratio uses it.
        if (objError.error != QJsonParseError::NoError) {
            aobjState.SkipWithError("QJsonDocument cannot read the document");
            break;
        }
        benchmark::DoNotOptimize(objJson.object().size());
    }
    SetBytes(aobjState);
}

void BM_DataObjectToString(benchmark::State& aobjState)
{
    const TKVLDataObject& objDocument = Document();
    for (auto _ : aobjState) {
        const QString strText = objDocument.ToString();
        benchmark::DoNotOptimize(strText.size());
    }
    SetBytes(aobjState);
}

void BM_DataObjectToUtf8(benchmark::State& aobjState)
{
    const TKVLDataObject& objDocument = Document();
    for (auto _ : aobjState) {
        const QByteArray bytText = objDocument.ToString().toUtf8();
        benchmark::DoNotOptimize(bytText.size());
    }
    SetBytes(aobjState);
}

void BM_QJsonToJson(benchmark::State& aobjState)
{
    const QJsonDocument& objJson = JsonDocument();
    for (auto _ : aobjState) {
        const QByteArray bytText = objJson.toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(bytText.size());
    }
    SetBytes(aobjState);
}

BENCHMARK(BM_DataObjectParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataObjectParseUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonFromJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataObjectToString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataObjectToUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonToJson)->Unit(benchmark::kMillisecond);

// Remembers the time per iteration of every run to print the ratios at the end.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    // Records one CPU time per function name. try_emplace keeps the first plain iteration run, and
    // a later "median" aggregate overwrites it. With repetitions the median wins; without them,
    // the single run is used.
    void ReportRuns(const std::vector<Run>& aarrRuns) override
    {
        // CPU time, and the median when the runs are repeated: the machine is shared, and wall time
        // mostly measures the neighbours.
        for (const Run& objRun : aarrRuns) {
            if (objRun.error_occurred) {
                continue;
            }
            if (objRun.run_type == Run::RT_Iteration && objRun.iterations > 0) {
                // The adjusted CPU time is per iteration, in the unit set on the benchmark, here
                // milliseconds. This matches the "ms" that PrintRatio prints.
                mobjTimes.try_emplace(objRun.run_name.function_name, objRun.GetAdjustedCPUTime());
            } else if (objRun.aggregate_name == "median") {
                mobjTimes[objRun.run_name.function_name] = objRun.GetAdjustedCPUTime();
            }
        }
        // The console output itself is left to the base class, after the times are recorded.
        ConsoleReporter::ReportRuns(aarrRuns);
    }

    void PrintRatio(const char* apszWhat, const std::string& astrOurs, const std::string& astrQt) const
    {
        const auto itOurs = mobjTimes.find(astrOurs);
        const auto itQt = mobjTimes.find(astrQt);
        // A line prints only when both runs were recorded and Qt's time is above zero, so an
        // errored or skipped benchmark simply leaves its ratio out. For example, ours 40 ms over
        // Qt 50 ms prints 0.80.
        if (itOurs != mobjTimes.end() && itQt != mobjTimes.end() && itQt->second > 0) {
            std::printf("%-36s %.2f (ours %.1f ms, Qt %.1f ms CPU)\n", apszWhat,
                        itOurs->second / itQt->second, itOurs->second, itQt->second);
        }
    }

private:
    // Keyed by function name, such as "BM_DataObjectParse", which are the names main passes to
    // PrintRatio.
    std::map<std::string, double> mobjTimes;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // This call builds the document, its text and its bytes before any benchmark runs.
    std::printf("Document: %.1f MB of UTF-8 text\n", DocumentUtf8().size() / 1e6);
    TRatioReporter objReporter;
    benchmark::RunSpecifiedBenchmarks(&objReporter);
    // The ratios are printed after all benchmarks, from the times the reporter collected.
    std::printf("\nOur CPU time over QJsonDocument's (below 1 is faster):\n");
    objReporter.PrintRatio("parse, text in memory / fromJson", "BM_DataObjectParse", "BM_QJsonFromJson");
    objReporter.PrintRatio("parse, UTF-8 bytes / fromJson", "BM_DataObjectParseUtf8", "BM_QJsonFromJson");
    objReporter.PrintRatio("write, text / toJson", "BM_DataObjectToString", "BM_QJsonToJson");
    objReporter.PrintRatio("write, UTF-8 bytes / toJson", "BM_DataObjectToUtf8", "BM_QJsonToJson");
    benchmark::Shutdown();
    return 0;
}
