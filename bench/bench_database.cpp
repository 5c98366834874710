// Browser queries on a generated 50,000-row catalogue. Every operation opens
// and closes the database as the program does, so the figures include that.
// Goal: at most 20 ms per QueryComponents call.

#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int cintRows = 50000;
const QString cstrKorvane =
    QStringLiteral("English=`Korvane Electric`\tJapanese=`コルヴェイン電機`\tChinese=`科尔万电机`");
const QString cstrAldmark = QStringLiteral("English=`Aldmark`\tJapanese=`アルドマーク`");
const int carrFrames[] = {30, 50, 63, 100, 125, 160, 225, 250, 400, 630, 800, 1000, 1250, 1600};

// A catalogue data text of realistic size: a few curves of point pairs.
QByteArray DataText(QRandomGenerator& aobjRandom)
{
    QByteArray lbytText = "{\r\n\"Plot\": {\r\n";
    for (const char* lstrKey : {"Min", "Center", "Max"}) {
        lbytText += QByteArray("\"") + lstrKey + "\": \"";
        for (int i = 0; i < 40; ++i) {
            lbytText += QByteArray::number(aobjRandom.bounded(100000) / 100.0, 'f', 2) + ',' +
                        QByteArray::number(aobjRandom.bounded(100000) / 100.0, 'f', 2) + ' ';
        }
        lbytText += "\",\r\n";
    }
    return lbytText + "}\r\n}\r\n";
}

// Nine rows in ten sit in the one category most benchmarks query (45,000
// rows, far beyond any real category): the worst case for the browser.
class TCatalogue
{
public:
    TCatalogue()
    {
        // The directory is deleted with the static catalogue at exit, and both database files go
        // with it.
        mstrPath = mobjDir.filePath(QStringLiteral("Components.db"));
        TSQLiteConnection lobjDb(mstrPath, TSQLiteConnection::TOpenMode::Create);
        // No journal and no forced syncs, only to speed up the bulk build of a file that is made
        // anew on every run.
        lobjDb.Execute(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"));
        // The schema comes from the application module, so the benchmark queries the same tables
        // and indexes the program uses.
        lobjDb.Execute(TApplicationDataModule::SchemaSql());
        lobjDb.Execute(
            QStringLiteral("INSERT INTO M_Version VALUES (1.2, '20261213', '1', '', 'Bench', '')"));
        // One transaction around all 50,000 inserts; without it SQLite would commit each insert on
        // its own.
        TSQLiteTransaction lobjTransaction(lobjDb);
        // Prepared once and rebound for each row; the :name placeholders are matched by the names
        // passed to the Bind calls.
        TSQLiteStatement lobjInsert = lobjDb.Prepare(QStringLiteral(
            "INSERT INTO M_Components (F_Category, F_SubCategory, F_Manufacturer, F_ModelNo, F_ModelType, "
            "F_FrameCurrent, F_Discontinued, F_Deprecated, F_Data) VALUES (:cat, 'ThermalMagnetic', :maker, "
            ":model, :type, :frame, :disc, :dep, :data)"));
        // A fixed seed gives the same catalogue and data texts on every run, so figures can be
        // compared between runs.
        QRandomGenerator lobjRandom(20261213);
        for (int i = 0; i < cintRows; ++i) {
            // Rows with i % 5 == 0 get the first multi-language maker and rows with i % 5 == 1 the
            // second; the rest get one of 37 plain makers. For example, i = 42 gives "Maker 5" and
            // i = 40 gives the first maker.
            const QString lstrMaker = i % 5 == 0   ? cstrKorvane
                                      : i % 5 == 1 ? cstrAldmark
                                                   : QStringLiteral("English=`Maker %1`").arg(i % 37);
            // std::size gives 14 frames, so row i takes carrFrames[i % 14]; for example, i = 7
            // gets 250.
            const int lintFrame = carrFrames[i % std::size(carrFrames)];
            // A letter, the frame and the row number: i = 27 gives 'A' + 1 = 'B' and frame
            // carrFrames[13] = 1600, so "B-1600F-27".
            const QString lstrModel =
                QStringLiteral("%1-%2F-%3").arg(char('A' + i % 26)).arg(lintFrame).arg(i);
            // Reset before rebinding, so the statement stepped for the last row can run again.
            lobjInsert.Reset();
            // i % 10 == 9 puts 5,000 rows in ELCB and 45,000 in MCCB. The frame text holds the
            // frame and its double, e.g. "|250|500|". Every 7th row is discontinued and every
            // 101st deprecated. The data text is deflated at level 6.
            lobjInsert
                .BindText(QStringLiteral("cat"),
                          i % 10 == 9 ? QStringLiteral("ELCB") : QStringLiteral("MCCB"))
                .BindText(QStringLiteral("maker"), lstrMaker)
                .BindText(QStringLiteral("model"), lstrModel)
                .BindText(QStringLiteral("type"),
                          QStringLiteral("English=`%1`\tJapanese=`%1型`").arg(lstrModel))
                .BindText(QStringLiteral("frame"),
                          QStringLiteral("|%1|%2|").arg(lintFrame).arg(lintFrame * 2))
                .BindInteger(QStringLiteral("disc"), i % 7 == 0 ? 1 : 0)
                .BindInteger(QStringLiteral("dep"), i % 101 == 0 ? 1 : 0)
                .BindBlob(QStringLiteral("data"), TSNDeflate(DataText(lobjRandom), 6));
            lobjInsert.Step();
        }
        // Committed before the copy, so the unordered file holds all the rows.
        lobjTransaction.Commit();
        // A copy as older compilers left catalogues, without the browser's listing; the catalogue itself
        // gets it as the compiler writes it.
        mstrUnorderedPath = mobjDir.filePath(QStringLiteral("Unordered.db"));
        // The copy must come before BuildBrowserOrder; taken afterwards, Unordered.db would carry
        // the listing too.
        QFile::copy(mstrPath, mstrUnorderedPath);
        TApplicationDataModule::BuildBrowserOrder(lobjDb);
    }
    const QString& Path() const { return mstrPath; }
    const QString& UnorderedPath() const { return mstrUnorderedPath; }

private:
    QTemporaryDir mobjDir;
    QString mstrPath;
    QString mstrUnorderedPath;
};

// Function-local static: built on the first call only, which main makes before any timing, so no
// benchmark pays for the build.
const TCatalogue& Catalogue()
{
    static const TCatalogue cobjCatalogue;
    return cobjCatalogue;
}

// The module is made once per benchmark, outside the timed loop. larrItems is reused by every
// call, and the items counter shows the size left by the last call.
void RunQuery(benchmark::State& aobjState, const QString& astrModel, const QString& astrFrame,
              const QString& astrMaker, bool ablnDiscontinued, TComponentsSortOrder aenmSort,
              const QString& astrCategory = QStringLiteral("MCCB"), bool ablnOrdered = true)
{
    const TApplicationDataModule lobjModule(ablnOrdered ? Catalogue().Path() : Catalogue().UnorderedPath());
    std::vector<TTSNComponentListItem> larrItems;
    for (auto _ : aobjState) {
        lobjModule.QueryComponents(larrItems, astrCategory, astrModel, astrFrame, astrMaker, ablnDiscontinued,
                                   aenmSort);
        // Keeps the query result alive, so the call cannot be optimised away.
        benchmark::DoNotOptimize(larrItems.data());
    }
    aobjState.counters["items"] = double(larrItems.size());
}

void BM_QueryComponents_NoFilter(benchmark::State& aobjState)
{
    // Empty model, frame and maker with true for the discontinued flag; the filtered benchmarks
    // pass false.
    RunQuery(aobjState, {}, {}, {}, true, tsqSortOrder_ModelNo);
}
// The same on a catalogue without the precomputed listing: every row translated and sorted.
void BM_QueryComponents_NoFilterUnordered(benchmark::State& aobjState)
{
    RunQuery(aobjState, {}, {}, {}, true, tsqSortOrder_ModelNo, QStringLiteral("MCCB"), false);
}
void BM_QueryComponents_NoFilterFrameSort(benchmark::State& aobjState)
{
    RunQuery(aobjState, {}, {}, {}, true, tsqSortOrder_Frame);
}
void BM_QueryComponents_Discontinued(benchmark::State& aobjState)
{
    // Differs from NoFilter only in the discontinued flag.
    RunQuery(aobjState, {}, {}, {}, false, tsqSortOrder_ModelNo);
}
void BM_QueryComponents_Model(benchmark::State& aobjState)
{
    RunQuery(aobjState, QStringLiteral("C-1*F-2?"), {}, {}, false, tsqSortOrder_ModelNo);
}
void BM_QueryComponents_Frame(benchmark::State& aobjState)
{
    // "250" occurs in the frame text of frame-250 rows ("|250|500|") and of frame-125 rows
    // ("|125|250|").
    RunQuery(aobjState, {}, QStringLiteral("250"), {}, false, tsqSortOrder_ModelNo);
}
void BM_QueryComponents_Maker(benchmark::State& aobjState)
{
    // Rows with i % 5 == 0 have i % 10 of 0 or 5, never 9, so all 10,000 of them are in MCCB.
    RunQuery(aobjState, {}, {}, QStringLiteral("Korvane Electric"), false, tsqSortOrder_ModelNo);
}
void BM_QueryComponents_AllFilters(benchmark::State& aobjState)
{
    RunQuery(aobjState, QStringLiteral("A"), QStringLiteral("100"), QStringLiteral("Korvane"), false,
             tsqSortOrder_Frame);
}

// A category of 5,000 rows, the size of the largest real ones.
void BM_QueryComponents_SmallCategory(benchmark::State& aobjState)
{
    // Every row with i % 10 == 9 is an ELCB row: 5,000 rows.
    RunQuery(aobjState, {}, {}, {}, true, tsqSortOrder_ModelNo, QStringLiteral("ELCB"));
}

void BM_QueryManufacturers(benchmark::State& aobjState)
{
    const TApplicationDataModule lobjModule(Catalogue().Path());
    QStringList larrList;
    for (auto _ : aobjState) {
        lobjModule.QueryManufacturers(larrList, QStringLiteral("MCCB"));
    }
    aobjState.counters["items"] = double(larrList.size());
}

void BM_QueryFrameCurrents(benchmark::State& aobjState)
{
    const TApplicationDataModule lobjModule(Catalogue().Path());
    QStringList larrList;
    for (auto _ : aobjState) {
        lobjModule.QueryFrameCurrents(larrList, QStringLiteral("MCCB"));
    }
    aobjState.counters["items"] = double(larrList.size());
}

void BM_QueryCategories(benchmark::State& aobjState)
{
    const TApplicationDataModule lobjModule(Catalogue().Path());
    QStringList larrList;
    for (auto _ : aobjState) {
        lobjModule.QueryCategories(larrList);
    }
}

void BM_GetComponentInfo(benchmark::State& aobjState)
{
    const TApplicationDataModule lobjModule(Catalogue().Path());
    // Ids run 1 to cintRows and wrap: at 50,000, 50000 % 50000 + 1 = 1.
    qint64 lintID = 1;
    for (auto _ : aobjState) {
        benchmark::DoNotOptimize(lobjModule.GetComponentInfo(lintID));
        lintID = lintID % cintRows + 1;
    }
}

} // namespace

BENCHMARK(BM_QueryComponents_NoFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryComponents_NoFilterUnordered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryComponents_NoFilterFrameSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryComponents_Discontinued)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryComponents_Model)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryComponents_Frame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryComponents_Maker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryComponents_AllFilters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryComponents_SmallCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryManufacturers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryFrameCurrents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryCategories)->Unit(benchmark::kMillisecond);
// Microseconds, since a single lookup is far shorter than a list query.
BENCHMARK(BM_GetComponentInfo)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The Qt application object is made before the catalogue is built with Qt's file and
    // temporary-directory classes.
    QCoreApplication lobjApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    Catalogue(); // build the catalogue before any timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
