// Full repaints of a busy chart: 200 groups (600 series of 100 points each) at
// 1920 x 1080 into an image, as the window does after every change, with and
// without the label pass over it, aliased and smooth.
#include "chart/chart_scene.h"
#include "chart/rect_area_map.h"
#include "diagram/chart_labels.h"
#include "foundation/data_object.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A breaker-like characteristic in amperes and seconds: inverse-time overload
// from 1.05 Ir, an instantaneous drop at aIi, then a flat tail to the right.
QList<QPointF> BreakerCurve(double adblIr, double adblIi, double adblTimeScale, int aintPoints)
{
    QList<QPointF> larrPoints;
    larrPoints.reserve(aintPoints);
    const int lintThermal = aintPoints - 4;
    const double ldblStart = std::log10(1.05 * adblIr);
    const double ldblEnd = std::log10(adblIi);
    for (int i = 0; i < lintThermal; ++i) {
        const double ldblI = std::pow(10.0, ldblStart + (ldblEnd - ldblStart) * i / (lintThermal - 1));
        const double ldblRatio = ldblI / adblIr;
        larrPoints.append({ldblI, adblTimeScale * 3000.0 / (ldblRatio * ldblRatio - 1.0)});
    }
    larrPoints.append({adblIi, 0.05 * adblTimeScale});
    larrPoints.append({adblIi * 1.5, 0.02 * adblTimeScale});
    larrPoints.append({adblIi * 4.0, 0.02 * adblTimeScale});
    larrPoints.append({adblIi * 40.0, 0.02 * adblTimeScale});
    return larrPoints;
}

void FillBusyChart(TChartScene& aobjScene, int aintGroups)
{
    const QColor larrColors[] = {QColor(0xD0, 0x20, 0x20), QColor(0x20, 0x60, 0xD0), QColor(0x10, 0x90, 0x30),
                                 QColor(0xB0, 0x60, 0x00), QColor(0x80, 0x20, 0xA0)};
    for (int g = 0; g < aintGroups; ++g) {
        TChartSeriesGroup* lobjGroup = aobjScene.AddGroup(QStringLiteral("Device %1").arg(g + 1));
        const double ldblIr = std::pow(10.0, 0.0 + 3.7 * g / aintGroups);
        const double ldblIi = ldblIr * (5.0 + g % 7);
        const QColor lclrColor = larrColors[g % 5];
        const double larrScale[3][2] = {{0.9, 0.8}, {1.0, 1.0}, {1.1, 1.25}}; // Min, Center, Max
        for (int k = 0; k < 3; ++k) {
            TChartSeries* lobjSeries = lobjGroup->AddSeries(k + 1);
            lobjSeries->SetColor(lclrColor);
            lobjSeries->SetWidth(2.0);
            lobjSeries->SetValues(
                BreakerCurve(ldblIr * larrScale[k][0], ldblIi * larrScale[k][0], larrScale[k][1], 100));
        }
    }
}

// A document of one breaker per group, each linked to its group as the curve
// framework links them, so the label pass finds every curve and names it.
struct TLabelledChart
{
    TChartScene mobjScene;
    TKVLDataObject mobjDocument;
    TRectAreaMap mobjMap;
    std::vector<TCurveLabel> marrLabels;
    TChartLabelInput mrecInput;

    explicit TLabelledChart(bool ablnLabels)
    {
        mobjScene.SetTitle(QStringLiteral("Coordination study"));
        FillBusyChart(mobjScene, 200);
        QString lstrComponents;
        for (int g = 0; g < 200; ++g)
            lstrComponents += QStringLiteral("%1{\"Data\": {\"Category\": \"MCCB\", \"ModelNo\": \"KM-%2\"}, "
                                             "\"Properties\": {\"Caption\": \"English=`Feeder %2`\", "
                                             "\"Curves\": {\"@\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}}}}")
                                  .arg(g ? QStringLiteral(", ") : QString())
                                  .arg(g + 1);
        mobjDocument.Parse(QStringLiteral("{\"Components\": [%1]}").arg(lstrComponents));
        TKVLDataObjectArray* lobjComponents = mobjDocument.Data()->GetArray(QStringLiteral("Components"));
        for (int g = 0; g < 200; ++g)
            lobjComponents->GetValue(g)->AsDictionary()->Find(QStringLiteral("Properties.Curves.@"))->SetObjectReference(
                mobjScene.Group(g));
        mrecInput.mobjComponents = lobjComponents;
        mrecInput.mfntLabel = mobjScene.LegendFont();
        mrecInput.mrecViewBoxA = mobjScene.AxisRange(TChartAxisId::Bottom);
        mrecInput.mrecViewBoxS = mobjScene.AxisRange(TChartAxisId::Left);
        if (ablnLabels)
            mobjScene.SetAfterDrawHook([this](QPainter& aobjPainter, const TChartFrame& aobjFrame) {
                DrawChartLabels(aobjPainter, aobjFrame, mrecInput, mobjMap, marrLabels);
            });
    }
};

void BM_ChartFullRepaint(benchmark::State& aobjState)
{
    TChartScene lobjScene;
    lobjScene.SetTitle(QStringLiteral("Coordination study"));
    lobjScene.SetAntialiased(aobjState.range(0) != 0);
    FillBusyChart(lobjScene, 200);
    QImage lobjImage(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : aobjState) {
        QPainter lobjPainter(&lobjImage);
        lobjScene.Render(lobjPainter, QRectF(0, 0, 1920, 1080), 1.0, true);
        lobjPainter.end();
        benchmark::DoNotOptimize(lobjImage.constBits());
    }
    aobjState.SetLabel(aobjState.range(0) ? "antialiased" : "aliased");
}
// The plot is drawn on two threads: CPU time counts both, real time is what the window waits.
BENCHMARK(BM_ChartFullRepaint)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The window's repaint: chart and label pass, 200 labels. Arg: antialiased.
void BM_ChartFullRepaintWithLabels(benchmark::State& aobjState)
{
    TLabelledChart lobjChart(true);
    lobjChart.mobjScene.SetAntialiased(aobjState.range(0) != 0);
    QImage lobjImage(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : aobjState) {
        QPainter lobjPainter(&lobjImage);
        lobjChart.mobjScene.Render(lobjPainter, QRectF(0, 0, 1920, 1080), 1.0, true);
        lobjPainter.end();
        benchmark::DoNotOptimize(lobjImage.constBits());
    }
    aobjState.counters["labels"] = double(lobjChart.marrLabels.size());
    aobjState.SetLabel(aobjState.range(0) ? "antialiased" : "aliased");
}
BENCHMARK(BM_ChartFullRepaintWithLabels)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The label pass alone over a drawn chart: 200 curve labels placed and drawn.
void BM_ChartLabelPass(benchmark::State& aobjState)
{
    TLabelledChart lobjChart(false);
    QImage lobjImage(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    QPainter lobjPainter(&lobjImage);
    const TChartFrame lobjFrame = lobjChart.mobjScene.Render(lobjPainter, QRectF(0, 0, 1920, 1080), 1.0, true);
    for (auto _ : aobjState) {
        DrawChartLabels(lobjPainter, lobjFrame, lobjChart.mrecInput, lobjChart.mobjMap, lobjChart.marrLabels);
        benchmark::DoNotOptimize(lobjImage.constBits());
    }
    aobjState.counters["labels"] = double(lobjChart.marrLabels.size());
}
BENCHMARK(BM_ChartLabelPass)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A hover hit-test over the same chart (must stay far below a frame).
void BM_ChartHitTest(benchmark::State& aobjState)
{
    TChartScene lobjScene;
    FillBusyChart(lobjScene, 200);
    const TChartFrame lobjFrame = lobjScene.Layout(QRectF(0, 0, 1920, 1080));
    int i = 0;
    for (auto _ : aobjState) {
        const QPointF lrecPos(200.0 + (i * 37) % 1600, 60.0 + (i * 53) % 800);
        benchmark::DoNotOptimize(lobjScene.HitTest(lobjFrame, lrecPos));
        ++i;
    }
}
BENCHMARK(BM_ChartHitTest)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication lobjApp(argc, argv); // fonts need a GUI application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
