// Renders a sample coordination chart to the file named by TSN_CHART_SAMPLE,
// for looking at; skipped when the variable is not set.
#include "chart/chart_scene.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A thermal-magnetic breaker: inverse-time overload, magnetic drop, flat tail.
QList<QPointF> Breaker(double adblIr, double adblIi, double adblTime)
{
    QList<QPointF> larrPoints;
    // Forty-one currents spaced evenly in log from 1.05 × Ir up to Ii: the exponent is log10(1.05)
    // at i = 0 and log10(Ii/Ir) at i = 40.
    for (int i = 0; i <= 40; ++i) {
        const double ldblI =
            adblIr *
            std::pow(10.0, std::log10(1.05) + (std::log10(adblIi / adblIr) - std::log10(1.05)) * i / 40);
        const double ldblRatio = ldblI / adblIr;
        // Time is adblTime × 40 / (ratio² − 1), capped at 20000 s; at ratio 1.05 that is 40/0.1025
        // ≈ 390 × adblTime.
        larrPoints.append({ldblI, std::min(20000.0, adblTime * 40.0 / (ldblRatio * ldblRatio - 1.0))});
    }
    // Once the curve reaches Ii, it drops at once to 0.02 s, then runs flat out to 200 × Ii.
    larrPoints.append({adblIi, 0.02});
    larrPoints.append({adblIi * 200, 0.02});
    return larrPoints;
}

// A fuse: a steep inverse curve down to a quarter cycle.
QList<QPointF> Fuse(double adblIn, double adblScale)
{
    QList<QPointF> larrPoints;
    for (int i = 0; i <= 40; ++i) {
        // Currents run from 10^0.2 ≈ 1.58 to 10^1.8 ≈ 63 times the scaled rating, and time falls
        // as the −4.5 power: 3000 × 10^−0.9 ≈ 376 s at the first point.
        const double ldblI = adblIn * adblScale * std::pow(10.0, 0.2 + 1.6 * i / 40);
        larrPoints.append({ldblI, 3000.0 * std::pow(ldblI / (adblIn * adblScale), -4.5)});
    }
    return larrPoints;
}

void AddDevice(TChartScene& aobjScene, const QString& astrTitle, const QColor& aclrColor,
               const std::function<QList<QPointF>(double)>& aevtCurve)
{
    TChartSeriesGroup* lobjGroup = aobjScene.AddGroup(astrTitle);
    // Three series tagged 1, 2 and 3 for the low, nominal and high scale, so the nominal curve is
    // the middle series.
    const double larrScale[3] = {0.85, 1.0, 1.15};
    for (int k = 0; k < 3; ++k) {
        TChartSeries* lobjSeries = lobjGroup->AddSeries(k + 1);
        lobjSeries->SetColor(aclrColor);
        lobjSeries->SetWidth(2.0);
        lobjSeries->SetValues(aevtCurve(larrScale[k]));
    }
}

} // namespace

TEST(ChartSample, WritesPictureWhenAsked)
{
    // The test runs only when the variable names an output path.
    const QByteArray lbytPath = qgetenv("TSN_CHART_SAMPLE");
    if (lbytPath.isEmpty())
        GTEST_SKIP() << "set TSN_CHART_SAMPLE to a PNG path to write the sample";
    TChartScene lobjScene;
    lobjScene.SetTitle(QStringLiteral("Main switchboard MSB-1"));
    AddDevice(lobjScene, QStringLiteral("1. Feeder 100 A"), QColor(0x00, 0x66, 0xCC),
              [](double s) { return Breaker(100 * s, 1000 * s, 1.0); });
    AddDevice(lobjScene, QStringLiteral("2. Incomer 800 A"), QColor(0xCC, 0x22, 0x22),
              [](double s) { return Breaker(800 * s, 8000 * s, 3.0); });
    AddDevice(lobjScene, QStringLiteral("3. Fuse 25 A"), QColor(0x11, 0x88, 0x33),
              [](double s) { return Fuse(25, s); });
    // One dashed series, with the band fill turned off.
    TChartSeriesGroup* lobjLine = lobjScene.AddGroup(QStringLiteral("4. Cable damage"));
    lobjLine->SetFillMode(TChartFillMode::None);
    TChartSeries* lobjCable = lobjLine->AddSeries(2);
    lobjCable->SetColor(QColor(0x88, 0x44, 0xAA));
    lobjCable->SetWidth(2.0);
    lobjCable->SetStyle(Qt::DashLine);
    lobjCable->SetValues({{1500, 1000}, {30000, 2.5}, {300000, 0.025}});
    // Index 1 is the incomer, the second group added; it is drawn highlighted and wider.
    lobjScene.Group(1)->SetHighlighted(true);
    lobjScene.Group(1)->SetWidth(5.0);
    lobjScene.SetLegendVisible(true);
    // The save result is asserted, so an unwritable path fails the test.
    const QImage lobjImage = lobjScene.RenderImage(QSize(1280, 800));
    ASSERT_TRUE(lobjImage.save(QString::fromLocal8Bit(lbytPath)));
}
