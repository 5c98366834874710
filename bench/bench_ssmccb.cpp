// Drawing one solid-state MCCB (combined curves, ground fault on): the work of every redraw, from the
// settings to the refilled chart series, for the dial-set frame's two catalogue data revisions
// (whole catalogue curves; long time from the catalogue with the other elements built from the
// accuracy bands) and for the control-unit-like large frame. The goal is under 0.5 ms each.

#include "curves/component_class.h"
#include "devices/device_families.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"
#include "tests/dialogs/property_test_host.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Times one redraw of a single catalogue breaker for three models, each with its own settings.
// DrawBreaker does all its setup inside the benchmark body. It looks the model up in the built
// Components.db and builds a component from the row's Data and the class's default Properties. It
// then writes the given settings over those Properties and draws once without timing. A model
// missing from the catalogue skips only that benchmark, with an error.
const QString cstrDatabase = QStringLiteral(TSN_BIN_DIR "/Data/Components.db");

void DrawBreaker(benchmark::State& aobjState, const QString& astrModelNo,
                 const QList<std::pair<QString, QString>>& aarrSettings)
{
    // Called by every benchmark. Each run builds its own host, data module and read-only
    // connection, and they are destroyed when the function returns.
    RegisterDeviceFamilies();
    TPropertyTestHost lobjHost;
    TApplicationDataModule lobjModule(cstrDatabase);
    TSQLiteConnection lobjDb(cstrDatabase, TSQLiteConnection::TOpenMode::ReadOnly);
    TSQLiteStatement lobjQuery =
        lobjDb.Prepare(QStringLiteral("SELECT F_ID FROM M_Components WHERE F_ModelNo = :F_ModelNo"));
    lobjQuery.BindText(QStringLiteral("F_ModelNo"), astrModelNo);
    if (!lobjQuery.Step()) {
        aobjState.SkipWithError("the model is not in the catalogue");
        return;
    }
    const std::unique_ptr<TTSNComponentInfo> lobjInfo = lobjModule.GetComponentInfo(lobjQuery.ColumnInteger(0));
    TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstance(lobjHost, *lobjInfo);
    TKVLDataObject lobjHolder;
    lobjHolder.Parse(u"{\"Data\": "_qs + lobjInfo->mstrData + u", \"Properties\": "_qs +
                     lobjClass->DefaultProperty() + u"}"_qs);
    lobjHost.Components().Add(lobjHolder.Data()->Clone());
    // The host is new, so its only component, at index 0, is the one just added.
    TKVLDataObjectDictionary& lobjUnit = *lobjHost.Components().GetValue(0)->AsDictionary();
    for (const auto& [lstrKey, lstrValue] : aarrSettings) {
        // Only the text "true" becomes a boolean. Every other value, such as "630" or "ON", is
        // written as a string.
        if (lstrValue == u"true")
            lobjUnit.GetDictionary(u"Properties"_qs)->WriteAsBoolean(lstrKey, true);
        else
            lobjUnit.GetDictionary(u"Properties"_qs)->WriteAsString(lstrKey, lstrValue);
    }
    // This untimed first draw passes false. The timed loop then redraws the already drawn
    // component with true.
    lobjClass->Draw(lobjUnit, false);
    for (auto _ : aobjState)
        lobjClass->Draw(lobjUnit, true);
}

// Only the Revision3 benchmark uses this list. Revision2 and the large frame pass their own lists
// inline.
const QList<std::pair<QString, QString>> carrDialSettings = {
    {u"ICT"_qs, u"800"_qs}, {u"IR"_qs, u"630"_qs},        {u"CharacteristicsDial"_qs, u"3"_qs},
    {u"tR"_qs, u"12"_qs},   {u"Isd"_qs, u"3780.0"_qs},    {u"tsd"_qs, u"0.3"_qs},
    {u"Ii"_qs, u"8820"_qs}, {u"GFExists"_qs, u"true"_qs}, {u"GFEnabled"_qs, u"true"_qs},
    {u"Ig"_qs, u"240"_qs},  {u"tg"_qs, u"0.3"_qs}};

void BM_DrawSolidStateMCCB_Revision2(benchmark::State& aobjState)
{
    DrawBreaker(aobjState, u"KS-400S"_qs,
                {{u"ICT"_qs, u"400"_qs}, {u"IR"_qs, u"300"_qs}, {u"CharacteristicsDial"_qs, u"B"_qs},
                 {u"tR"_qs, u"8"_qs}, {u"Isd"_qs, u"1800.0"_qs}, {u"tsd"_qs, u"0.2"_qs}, {u"Ii"_qs, u"4200"_qs},
                 {u"GFExists"_qs, u"true"_qs}, {u"GFEnabled"_qs, u"true"_qs}, {u"Ig"_qs, u"100"_qs},
                 {u"tg"_qs, u"0.2"_qs}});
}
BENCHMARK(BM_DrawSolidStateMCCB_Revision2)->Unit(benchmark::kMicrosecond);

void BM_DrawSolidStateMCCB_Revision3(benchmark::State& aobjState)
{
    DrawBreaker(aobjState, u"KS-800S"_qs, carrDialSettings);
}
BENCHMARK(BM_DrawSolidStateMCCB_Revision3)->Unit(benchmark::kMicrosecond);

void BM_DrawSolidStateMCCB_LargeFrame(benchmark::State& aobjState)
{
    // The large frame uses different keys (I1, T1, I2, T2, T2I2t, I3, IG, TG) from the dial-set
    // frames.
    DrawBreaker(aobjState, u"KS-2000S"_qs,
                {{u"ICT"_qs, u"2000"_qs}, {u"I1"_qs, u"1600"_qs}, {u"T1"_qs, u"12"_qs}, {u"I2"_qs, u"4"_qs},
                 {u"T2"_qs, u"0.3"_qs}, {u"T2I2t"_qs, u"ON"_qs}, {u"I3"_qs, u"10"_qs}, {u"GFEnabled"_qs, u"true"_qs},
                 {u"IG"_qs, u"0.3"_qs}, {u"TG"_qs, u"0.2"_qs}});
}
BENCHMARK(BM_DrawSolidStateMCCB_LargeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before the application is constructed, so QApplication can start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication lobjApp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
