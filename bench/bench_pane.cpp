// The diagram-level work that runs on every selection change, hover and reorder of a large diagram:
// the selection highlight with the band fills, finding the component of the curve under the pointer,
// filling the pane, and moving an item. 200 components with min, centre and max curves of 100 points.

#include "devices/device_families.h"
#include "curves/chart_coordinates.h"
#include "curves/component_class.h"
#include "chart/chart.h"
#include "diagram/chart_view.h"
#include "diagram/diagram_pane.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_formats.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// With three curves per component, the diagram stores 200 × 3 × 100 = 60,000 points.
constexpr int cintComponents = 200;
constexpr int cintPoints = 100;

class TBenchHost : public ITSNComponentHost
{
public:
    // Members are built in declaration order, so the chart, list and coordinates exist before the
    // pane and view that take them. The hooks reach Components() only when called, after the body
    // has parsed the document.
    TBenchHost() : mobjPane(mobjList, *this, PaneHooks()), mobjView(mobjChart, *this, ViewHooks())
    {
        mobjUserOptions.Parse(
            QStringLiteral("{\"DeviceSettings\": {\"MCCB\": {\"CurveColor\": \"#004080\"}}}"));
        mobjDocument.Parse(QStringLiteral("{\"Voltage\": 400, \"Components\": []}"));
        // The scene takes the coordinates' units before any component is loaded.
        mobjChart.Scene().SetUnits({mobjCoordinates.DecadeSize(), mobjCoordinates.OffsetXY()});
    }

    void AppendDiagramItem(int aintIndex, const QString& astrCategory, const QString& astrSubCategory,
                           const QString& astrSymbol, const QString& astrTitle, const QString& astrCaption,
                           bool ablnVisible) override
    {
        mobjPane.AppendDiagramItem(aintIndex, astrCategory, astrSubCategory, astrSymbol, astrTitle,
                                   astrCaption, ablnVisible);
    }
    void UpdateDiagramItem(int aintIndex, const QString& astrSymbol, const QString& astrTitle,
                           const QString& astrCaption) override
    {
        mobjPane.UpdateDiagramItem(aintIndex, astrSymbol, astrTitle, astrCaption);
    }
    int SelectedIndex() const override { return mobjPane.SelectedIndex(); }
    // The same 400 V for every index.
    TTSNVoltageInfo GetVoltageFromIndex(int) const override { return {400, 400, 400, 0}; }
    const TChartCoordinates& Coordinates() const override { return mobjCoordinates; }
    TChartScene& ChartScene() override { return mobjChart.Scene(); }
    bool SeparateCurve() const override { return false; }
    const TKVLDataObject& UserOptions() const override { return mobjUserOptions; }
    const TKVLFmxLang& MultiLang() const override { return mobjLang; }
    // No component lookup: each component's curves come from its stored data.
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(const QString&, const QString&,
                                                        const QString&) const override
    {
        return nullptr;
    }
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(qint64) const override { return nullptr; }

    TKVLDataObjectArray& Components() { return *mobjDocument.Data()->GetArray(QStringLiteral("Components")); }

    // Adds a component with three stored curves of cintPoints points, without drawing it.
    void AddComponent(int aintNo)
    {
        // Builds one curve. The multiple m runs from 1.05 to 20.05; y = scale · 80 / (m² − 1) goes
        // from about 780.5 to 0.1995 at scale 1. Starting above 1 keeps m² − 1 off zero. x grows
        // with 1 + aintNo, so component 0 spans 10.5 to 200.5 and later components lie further
        // right.
        auto lfncCurve = [&](double adblScale) {
            TPointFArray larrXY;
            for (int i = 0; i < cintPoints; ++i) {
                const double ldblM = 1.05 + 19.0 * i / (cintPoints - 1);
                larrXY.append(mobjCoordinates.AStoXY(
                    QPointF(10.0 * (1 + aintNo) * ldblM, adblScale * 80.0 / (ldblM * ldblM - 1.0))));
            }
            return TKVLPointFHelper::XYArrayToString(larrXY);
        };
        TKVLDataObject lobjParsed;
        // Scales 0.7, 1.0 and 1.4 give the Min, Center and Max curves under the "@" key.
        lobjParsed.Parse(
            QStringLiteral("{\"Data\": {\"Category\": \"MCCB\", \"ModelNo\": \"M%1\"}, "
                           "\"Properties\": {\"Visible\": true, \"Curves\": {\"@\": {\"Min\": \"%2\", "
                           "\"Center\": \"%3\", \"Max\": \"%4\"}}}}")
                .arg(aintNo)
                .arg(lfncCurve(0.7), lfncCurve(1.0), lfncCurve(1.4)));
        // The parsed dictionary is cloned into the document's array; lobjParsed ends with this
        // function.
        Components().Add(lobjParsed.Data()->Clone());
    }
    void LoadAll()
    {
        // Components for which the factory returns no class are skipped; each of the others is
        // loaded from its stored dictionary.
        for (int i = 0; i < Components().GetCount(); ++i) {
            auto* lobjComponent = Components().GetValue(i)->AsDictionary();
            if (TTSNComponentClassPtr lobjClass =
                    TTSNComponentFactory::GetInstanceOfComponent(*this, *lobjComponent))
                lobjClass->Load(*lobjComponent);
        }
    }

    TChart mobjChart;
    TListBoxDiagram mobjList;
    TKVLDataObject mobjDocument;
    TKVLDataObject mobjUserOptions;
    TKVLFmxLang mobjLang;
    TChartCoordinates mobjCoordinates;
    TDiagramPane mobjPane;
    TChartView mobjView;

private:
    // The hooks capture this, so they hold only while the host lives.
    TDiagramPaneHooks PaneHooks()
    {
        TDiagramPaneHooks lobjHooks;
        lobjHooks.mevtComponents = [this] {
            return &Components();
        };
        return lobjHooks;
    }
    TChartViewHooks ViewHooks()
    {
        TChartViewHooks lobjHooks;
        lobjHooks.mevtComponents = [this] {
            return &Components();
        };
        // The view reads the selection from the pane, so both see the same selected item.
        lobjHooks.mevtSelectedIndex = [this] {
            return mobjPane.SelectedIndex();
        };
        return lobjHooks;
    }
};

// A component class that shows no dialog and prints nothing: its OK is immediate.
class TStoredCurves : public TTSNComponentClass
{
public:
    using TTSNComponentClass::TTSNComponentClass;
    int ShowPropertyDialog(TKVLDataObjectDictionary&, TPropertyEditMode) override
    {
        return cintModalResultOk;
    }
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override
    {
        // PrepareDraw and FinishDraw run with nothing between them, so the timed work is the
        // drawing of the curves already stored.
        TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
        FinishDraw(lrecContext, ablnUpdate);
    }
    void Print(const TKVLDataObjectDictionary&, TTSNReportRow&) override {}
};

struct TBenchDiagram
{
    // mobjClass is declared before mobjHost, so the class is in place when the body's LoadAll asks
    // the factory, and it stays until after the host is destroyed.
    TBenchDiagram()
        : mobjClass(QStringLiteral("TTSNComponentClassMCCB_ThermalMagnetic"),
                    [](ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo) {
                        return TTSNComponentClassPtr(std::make_unique<TStoredCurves>(aobjHost, aobjInfo));
                    })
    {
        for (int i = 0; i < cintComponents; ++i)
            mobjHost.AddComponent(i);
        mobjHost.LoadAll();
    }
    TTSNScopedComponentClass mobjClass;
    TBenchHost mobjHost;
};

// A selection change: every component's widths and the band fills.
void BM_UpdateActiveSeries(benchmark::State& aobjState)
{
    TBenchDiagram lobjDiagram;
    int lintSelected = 0;
    for (auto _ : aobjState) {
        // The step is 37 and 37 has no common factor with 200, so the selection visits all 200
        // items before repeating: 0, 37, 74, … 185, 22, …
        lobjDiagram.mobjHost.mobjPane.SelectItem(lintSelected);
        lobjDiagram.mobjHost.mobjView.UpdateActiveSeries();
        lintSelected = (lintSelected + 37) % cintComponents;
    }
}
BENCHMARK(BM_UpdateActiveSeries)->Unit(benchmark::kMicrosecond);

// A hover over the last component's curve: the longest search for the component of a series.
void BM_FindComponentOfHoveredSeries(benchmark::State& aobjState)
{
    TBenchDiagram lobjDiagram;
    const TChartScene& lobjScene = lobjDiagram.mobjHost.mobjChart.Scene();
    // The last group's third series, reached with the longest search.
    const TChartSeries* lobjLast = lobjScene.Group(lobjScene.GroupCount() - 1)->Series(2);
    for (auto _ : aobjState)
        benchmark::DoNotOptimize(lobjDiagram.mobjHost.mobjView.FindComponentIndexOfSeries(lobjLast));
}
BENCHMARK(BM_FindComponentOfHoveredSeries)->Unit(benchmark::kMicrosecond);

// Loading a 200-component diagram: pane items, groups and series.
void BM_LoadDiagram(benchmark::State& aobjState)
{
    // The class stays registered for the whole benchmark, while hosts are built and destroyed in
    // each iteration.
    TTSNScopedComponentClass lobjClass(QStringLiteral("TTSNComponentClassMCCB_ThermalMagnetic"),
                                       [](ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo) {
                                           return TTSNComponentClassPtr(
                                               std::make_unique<TStoredCurves>(aobjHost, aobjInfo));
                                       });
    for (auto _ : aobjState) {
        // Only LoadAll is timed; building the host, adding components and destroying the host are
        // paused.
        aobjState.PauseTiming();
        auto lobjHost = std::make_unique<TBenchHost>();
        for (int i = 0; i < cintComponents; ++i)
            lobjHost->AddComponent(i);
        aobjState.ResumeTiming();
        lobjHost->LoadAll();
        aobjState.PauseTiming();
        lobjHost.reset();
        aobjState.ResumeTiming();
    }
}
BENCHMARK(BM_LoadDiagram)->Unit(benchmark::kMillisecond);

// Moving the selected item up and back down: document, pane items and selection move together.
void BM_MoveUpAndDown(benchmark::State& aobjState)
{
    TBenchDiagram lobjDiagram;
    TDiagramPane& lobjPane = lobjDiagram.mobjHost.mobjPane;
    // The middle item has room both ways, and up then down leaves the order as it was after each
    // iteration.
    lobjPane.SelectItem(cintComponents / 2);
    for (auto _ : aobjState) {
        lobjPane.MoveUp();
        lobjPane.MoveDown();
    }
}
BENCHMARK(BM_MoveUpAndDown)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before the QApplication is made, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication lobjApp(argc, argv);
    // The device families are registered before any diagram asks the factory for a component
    // class.
    RegisterDeviceFamilies();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
