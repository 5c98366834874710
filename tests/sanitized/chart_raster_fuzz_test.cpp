// The raster writes pixels through raw pointers. This program is built with AddressSanitizer and
// throws random polylines and polygons at it: random widths, dashes, clips and scales, points near
// the edges, far off (±1e9, ±1e300), infinite or not a number, and curves that double back. Whatever
// it gets, nothing may land outside the clip, and lines that enter the clip over its left or top edge
// must lie where QPainter draws the same line.
#include "chart/chart_raster.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr int cintSize = 64;
constexpr int cintGuardRows = 32;
constexpr std::uint32_t cintWhite = 0xFFFFFFFFu;

// An image inside a buffer with guard rows above and below, so a stray write is seen even where the
// sanitizer's red zones do not reach.
struct TGuardedImage
{
    std::vector<std::uint32_t> marrBuffer =
        std::vector<std::uint32_t>((cintSize + 2 * cintGuardRows) * cintSize, cintWhite);
    QImage mobjImage{reinterpret_cast<uchar*>(marrBuffer.data() + cintGuardRows * cintSize), cintSize, cintSize,
                     cintSize * 4, QImage::Format_ARGB32_Premultiplied};

    // The first pixel outside the clip (or in a guard row) that is not white; empty when none.
    std::optional<QPoint> StrayPixel(const QRect& arecClip) const
    {
        for (std::size_t i = 0; i < marrBuffer.size(); ++i) {
            const int lintRow = static_cast<int>(i / cintSize) - cintGuardRows;
            const int lintColumn = static_cast<int>(i % cintSize);
            const bool lblnInImage = lintRow >= 0 && lintRow < cintSize;
            if (lblnInImage && arecClip.contains(lintColumn, lintRow))
                continue;
            if (marrBuffer[i] != cintWhite)
                return QPoint(lintColumn, lintRow);
        }
        return std::nullopt;
    }
};

class TRandomShapes
{
public:
    explicit TRandomShapes(unsigned aintSeed) : mobjEngine(aintSeed) {}

    double Uniform(double adblLow, double adblHigh)
    {
        return std::uniform_real_distribution<double>(adblLow, adblHigh)(mobjEngine);
    }
    int Pick(int aintCount) { return std::uniform_int_distribution<int>(0, aintCount - 1)(mobjEngine); }

    double Coordinate()
    {
        const double cdblInf = std::numeric_limits<double>::infinity();
        switch (Pick(12)) {
        case 0:
            return cdblInf;
        case 1:
            return -cdblInf;
        case 2:
            return std::numeric_limits<double>::quiet_NaN();
        case 3:
            return Pick(2) ? 1e9 : -1e9;
        case 4:
            return Pick(2) ? 1e300 : -1.7e308;
        case 5: // on or a hair off an edge of the image or a clip
            return Pick(cintSize + 1) + (Pick(3) - 1) * std::ldexp(1.0, -Pick(40));
        case 6:
            return Uniform(-300.0, 300.0);
        default:
            return Uniform(-8.0, cintSize + 8.0);
        }
    }

    std::vector<QPointF> Polyline()
    {
        std::vector<QPointF> larrPoints;
        const int lintCount = 2 + Pick(8);
        for (int i = 0; i < lintCount; ++i) {
            if (i >= 2 && Pick(4) == 0) {
                larrPoints.push_back(larrPoints[larrPoints.size() - 2]); // doubles back
                continue;
            }
            if (i >= 1 && Pick(6) == 0) {
                larrPoints.push_back(larrPoints.back()); // a repeated point
                continue;
            }
            larrPoints.emplace_back(Coordinate(), Coordinate());
        }
        return larrPoints;
    }

    double Width()
    {
        static constexpr double carrWidths[] = {0.0, 0.3, 1.0, 1.5, 2.0, 3.0, 5.0, 6.0, 17.0, 90.0};
        return carrWidths[Pick(std::size(carrWidths))];
    }

    Qt::PenStyle Style()
    {
        static constexpr Qt::PenStyle carrStyles[] = {Qt::SolidLine,   Qt::SolidLine,      Qt::DashLine,
                                                      Qt::DotLine,     Qt::DashDotLine,    Qt::DashDotDotLine,
                                                      Qt::CustomDashLine, Qt::NoPen};
        return carrStyles[Pick(std::size(carrStyles))];
    }

    QColor Colour() { return Pick(2) ? QColor(Qt::black) : QColor(200, 0, 0, 1 + Pick(254)); }

    QRectF Clip()
    {
        switch (Pick(5)) {
        case 0:
            return QRectF(-20, -20, cintSize + 40, cintSize + 40); // larger than the image
        case 1:
            return QRectF(Uniform(-1e9, 1e9), Uniform(-1e9, 1e9), Uniform(0, 1e9), Uniform(0, 1e9));
        default: {
            const double ldblLeft = Uniform(-10, cintSize), ldblTop = Uniform(-10, cintSize);
            return QRectF(ldblLeft, ldblTop, Uniform(0, cintSize), Uniform(0, cintSize));
        }
        }
    }

private:
    std::mt19937 mobjEngine;
};

// Centre across the line of the painted pixels at one step along the major axis; NaN when none.
double RunCentre(const QImage& aobjImage, bool ablnAlongX, int aintStep)
{
    double ldblSum = 0.0;
    int lintCount = 0;
    for (int k = 0; k < cintSize; ++k) {
        const QRgb lintPixel = ablnAlongX ? aobjImage.pixel(aintStep, k) : aobjImage.pixel(k, aintStep);
        if (lintPixel != qRgb(255, 255, 255)) {
            ldblSum += k;
            ++lintCount;
        }
    }
    return lintCount ? ldblSum / lintCount : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

TEST(ChartRasterFuzz, NothingLandsOutsideTheClip)
{
    TRandomShapes lobjRandom(20260813u);
    for (int lintRound = 0; lintRound < 4000; ++lintRound) {
        TGuardedImage lobjCanvas;
        QPainter lobjPainter(&lobjCanvas.mobjImage);
        // Now and then a scaled painter, as a high-resolution device gives.
        if (lobjRandom.Pick(4) == 0) {
            lobjPainter.translate(lobjRandom.Uniform(-10, 10), lobjRandom.Uniform(-10, 10));
            lobjPainter.scale(lobjRandom.Uniform(0.2, 4.0), lobjRandom.Uniform(0.2, 4.0));
        }
        auto lobjRaster = TChartRaster::For(lobjPainter);
        ASSERT_TRUE(lobjRaster.has_value());
        if (lobjRandom.Pick(5) != 0)
            lobjRaster->SetClip(lobjRandom.Clip());
        const QRect lrecClip = lobjRaster->DeviceClip(); // in device pixels
        const std::vector<QPointF> larrPoints = lobjRandom.Polyline();
        const double ldblWidth = lobjRandom.Width();
        const Qt::PenStyle lenmStyle = lobjRandom.Style();
        if (lobjRandom.Pick(3) == 0)
            lobjRaster->FillPolygon(larrPoints.data(), larrPoints.size(), lobjRandom.Colour());
        else
            lobjRaster->DrawPolyline(larrPoints.data(), larrPoints.size(), lobjRandom.Colour(), ldblWidth,
                                     lenmStyle);
        lobjPainter.end();
        const std::optional<QPoint> lrecStray = lobjCanvas.StrayPixel(lrecClip);
        ASSERT_FALSE(lrecStray.has_value()) << "round " << lintRound << ": pixel " << lrecStray->x() << ","
                                            << lrecStray->y() << " outside the clip, width " << ldblWidth;
    }
}

TEST(ChartRasterFuzz, LinesEnteringOverTheLeftOrTopEdgeMatchQPainter)
{
    TRandomShapes lobjRandom(7u);
    const QRect lrecClip(16, 16, 40, 40);
    int lintCompared = 0;
    for (int lintRound = 0; lintRound < 600; ++lintRound) {
        // From outside the left or top edge to a point well inside.
        const bool lblnFromLeft = lobjRandom.Pick(2) == 0;
        const double ldblOutside = 16.0 - lobjRandom.Uniform(0.5, 300.0);
        const double ldblAlong = lobjRandom.Uniform(-200.0, 260.0);
        const QPointF lrecFrom = lblnFromLeft ? QPointF(ldblOutside, ldblAlong) : QPointF(ldblAlong, ldblOutside);
        const QPointF lrecTo(lobjRandom.Uniform(30.0, 54.0), lobjRandom.Uniform(30.0, 54.0));
        static constexpr double carrWidths[] = {0.0, 1.0, 2.0, 3.0, 6.0};
        const double ldblWidth = carrWidths[lobjRandom.Pick(std::size(carrWidths))];

        QImage lobjOurs(cintSize, cintSize, QImage::Format_ARGB32_Premultiplied);
        lobjOurs.fill(Qt::white);
        QPainter lobjPainter(&lobjOurs);
        auto lobjRaster = TChartRaster::For(lobjPainter);
        lobjRaster->SetClip(lrecClip);
        const QPointF larrLine[] = {lrecFrom, lrecTo};
        lobjRaster->DrawPolyline(larrLine, 2, Qt::black, ldblWidth);
        lobjPainter.end();

        QImage lobjTheirs(cintSize, cintSize, QImage::Format_ARGB32_Premultiplied);
        lobjTheirs.fill(Qt::white);
        lobjPainter.begin(&lobjTheirs);
        lobjPainter.setClipRect(lrecClip);
        lobjPainter.setPen(QPen(Qt::black, ldblWidth, Qt::SolidLine, Qt::SquareCap));
        lobjPainter.drawLine(lrecFrom, lrecTo);
        lobjPainter.end();

        // Step by step along the major axis inside the clip, away from the inner end, the two runs
        // share their centre across the line.
        const bool lblnAlongX = std::abs(lrecTo.x() - lrecFrom.x()) >= std::abs(lrecTo.y() - lrecFrom.y());
        const double ldblEnd = lblnAlongX ? lrecTo.x() : lrecTo.y();
        const int lintFirst = lblnAlongX ? lrecClip.left() : lrecClip.top();
        for (int m = lintFirst + 1; m < ldblEnd - ldblWidth - 2.0; ++m) {
            const double ldblOurs = RunCentre(lobjOurs, lblnAlongX, m);
            const double ldblTheirs = RunCentre(lobjTheirs, lblnAlongX, m);
            if (std::isnan(ldblTheirs))
                continue; // the line runs outside the clip across this step
            // Runs cut by the clip's far sides are not centred on the line: compare the whole ones.
            const int lintLow = lblnAlongX ? lrecClip.top() : lrecClip.left();
            const int lintHigh = lblnAlongX ? lrecClip.bottom() : lrecClip.right();
            if (ldblTheirs - ldblWidth / 2 - 1 <= lintLow || ldblTheirs + ldblWidth / 2 + 1 >= lintHigh)
                continue;
            ASSERT_FALSE(std::isnan(ldblOurs)) << "round " << lintRound << " step " << m;
            ASSERT_NEAR(ldblOurs, ldblTheirs, 1.0)
                << "round " << lintRound << " step " << m << " width " << ldblWidth << " from " << lrecFrom.x()
                << "," << lrecFrom.y() << " to " << lrecTo.x() << "," << lrecTo.y();
            ++lintCompared;
        }
    }
    EXPECT_GT(lintCompared, 2000);
}
