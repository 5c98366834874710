// Drawing one control unit with all four elements (long time, short time with its I²t ramp,
// instantaneous, ground fault; Min, Center and Max each): the work of every redraw of such a unit,
// from the settings to the refilled chart series. The goal is under 0.5 ms.

#include "curves/component_class.h"
#include "devices/device_families.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"
#include "tests/dialogs/property_test_host.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// The catalogue database path is fixed at build time from TSN_BIN_DIR. The data module and the
// direct SQLite query below both read this same file.
const QString cstrDatabase = QStringLiteral(TSN_BIN_DIR "/Data/Components.db");

// Builds one control unit from the catalogue and times only its redraws. ablnSeparate sets the
// host's mblnSeparateCurve switch, which is the only difference between the two benchmarks below.
void DrawControlUnit(benchmark::State& aobjState, bool ablnSeparate)
{
    // Runs before the component class is looked up through TTSNComponentFactory below.
    RegisterDeviceFamilies();
    TPropertyTestHost lobjHost;
    lobjHost.mblnSeparateCurve = ablnSeparate;
    TApplicationDataModule lobjModule(cstrDatabase);
    TSQLiteConnection lobjDb(cstrDatabase, TSQLiteConnection::TOpenMode::ReadOnly);
    TSQLiteStatement lobjQuery =
        lobjDb.Prepare(QStringLiteral("SELECT F_ID FROM M_Components WHERE F_ModelNo = 'KA-16C6'"));
    // When the model is missing from the catalogue, the run is marked as an error and returns
    // before the timed loop, so it reports no timing.
    if (!lobjQuery.Step()) {
        aobjState.SkipWithError("KA-16C6 is not in the catalogue");
        return;
    }
    const std::unique_ptr<TTSNComponentInfo> lobjInfo = lobjModule.GetComponentInfo(lobjQuery.ColumnInteger(0));
    TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstance(lobjHost, *lobjInfo);
    TKVLDataObject lobjHolder;
    // The holder pairs the catalogue "Data" text with the class's default "Properties", which is
    // the shape of one component entry.
    lobjHolder.Parse(u"{\"Data\": "_qs + lobjInfo->mstrData + u", \"Properties\": "_qs +
                     lobjClass->DefaultProperty() + u"}"_qs);
    // The host's list gets a clone of the holder's root, and lobjUnit refers to that clone. The
    // settings below therefore change the host's copy, not lobjHolder.
    lobjHost.Components().Add(lobjHolder.Data()->Clone());
    TKVLDataObjectDictionary& lobjUnit = *lobjHost.Components().GetValue(0)->AsDictionary();
    // Settings for all four elements, written as strings into "Properties". Both I²t switches are
    // ON, so the short-time and ground-fault ramps are drawn too.
    const QList<std::pair<QString, QString>> larrSettings = {
        {u"In"_qs, u"1600"_qs}, {u"IrPlug"_qs, u"Standard"_qs}, {u"Ir"_qs, u"0.8"_qs},  {u"tr"_qs, u"12"_qs},
        {u"Isd"_qs, u"4"_qs},   {u"tsd"_qs, u"0.3"_qs},          {u"tsdI2t"_qs, u"ON"_qs}, {u"Ii"_qs, u"10"_qs},
        {u"IgDial"_qs, u"C"_qs}, {u"Ig"_qs, u"640"_qs},          {u"tg"_qs, u"0.2"_qs},    {u"tgI2t"_qs, u"ON"_qs}};
    for (const auto& [lstrKey, lstrValue] : larrSettings)
        lobjUnit.GetDictionary(u"Properties"_qs)->WriteAsString(lstrKey, lstrValue);
    // One draw with false runs before the loop and is not timed. Only the draws with true are
    // measured.
    lobjClass->Draw(lobjUnit, false);
    for (auto _ : aobjState)
        lobjClass->Draw(lobjUnit, true);
}

void BM_DrawControlUnit_Combined(benchmark::State& aobjState)
{
    DrawControlUnit(aobjState, false);
}
BENCHMARK(BM_DrawControlUnit_Combined)->Unit(benchmark::kMicrosecond);

void BM_DrawControlUnit_Separate(benchmark::State& aobjState)
{
    DrawControlUnit(aobjState, true);
}
BENCHMARK(BM_DrawControlUnit_Separate)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication lobjApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
