/*
 * Tests TChartRaster, which TChartRaster::For builds from a QPainter and which then fills polygons
 * and draws polylines straight into the painter's image. Each case paints on a white image,
 * through a fresh TCanvas or its own painter, and may narrow the drawing area with SetClip first.
 * It then judges the result by counting or sampling pixels that are no longer white. The cases
 * cover which images For accepts, the odd-even rule and pixel-centre coverage, translucent
 * blending, line widths, hairlines, joins and dashes. They also cover huge, infinite or NaN
 * coordinates, which must never change pixels outside the clip.
 */
#include "chart/chart_raster.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// A white image with a painter and its raster; counts what got painted.
struct TCanvas
{
    // Declared before the painter so it exists when the constructor starts painting on it, and
    // destroyed after the painter, whose destruction ends painting; the 20 by 20 size bounds every
    // coordinate the TCanvas tests use.
    QImage mobjImage{QSize(20, 20), QImage::Format_ARGB32_Premultiplied};
    QPainter mobjPainter;
    // Optional because For may return no raster; every TCanvas test dereferences it unchecked,
    // relying on the premultiplied 32-bit, unrotated image that For accepts.
    std::optional<TChartRaster> mobjRaster;

    TCanvas()
    {
        // Filled before painting begins because Painted treats any pixel other than exact white as
        // ink.
        mobjImage.fill(Qt::white);
        mobjPainter.begin(&mobjImage);
        // Taken after begin(), from a painter that is already active on this image.
        mobjRaster = TChartRaster::For(mobjPainter);
    }
    // Any difference from opaque white counts, so even a faint translucent blend registers as
    // painted.
    bool Painted(int x, int y) const { return mobjImage.pixel(x, y) != qRgb(255, 255, 255); }
    int CountPainted() const
    {
        int lintCount = 0;
        for (int y = 0; y < mobjImage.height(); ++y)
            for (int x = 0; x < mobjImage.width(); ++x)
                lintCount += Painted(x, y) ? 1 : 0;
        return lintCount;
    }
    // Counts painted rows down one column; the diagonal hairline test expects exactly one per
    // column.
    int RowsPaintedInColumn(int x) const
    {
        int lintCount = 0;
        for (int y = 0; y < mobjImage.height(); ++y)
            lintCount += Painted(x, y) ? 1 : 0;
        return lintCount;
    }
};

} // namespace

TEST(ChartRaster, OnlyForPlain32BitImagesWithoutRotation)
{
    // Both 32-bit formats must yield a raster; a failure message prints the format enum value.
    for (QImage::Format lenmFormat : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        QImage lobjImage(8, 8, lenmFormat);
        QPainter lobjPainter(&lobjImage);
        EXPECT_TRUE(TChartRaster::For(lobjPainter).has_value()) << lenmFormat;
    }
    // A 24-bit format yields no raster, so a caller has to fall back to ordinary painting.
    QImage lobjOther(8, 8, QImage::Format_RGB888);
    QPainter lobjOtherPainter(&lobjOther);
    EXPECT_FALSE(TChartRaster::For(lobjOtherPainter).has_value());
    QImage lobjTurned(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter lobjTurnedPainter(&lobjTurned);
    // A rotation is refused even on an otherwise accepted image.
    lobjTurnedPainter.rotate(90);
    EXPECT_FALSE(TChartRaster::For(lobjTurnedPainter).has_value());
}

TEST(ChartRaster, FillCoversPixelsWhoseCentresAreInside)
{
    TCanvas lobjCanvas;
    // The rectangle spans x 2..6 and y 2..5, and pixel centres sit at k + 0.5. Columns 2..5
    // (centres 2.5 to 5.5) and rows 2..4 (centres 2.5 to 4.5) fall inside, so 4 × 3 = 12 pixels
    // are painted. Column 6 and row 5 have their centres outside.
    const QPointF larrRect[] = {{2, 2}, {6, 2}, {6, 5}, {2, 5}};
    lobjCanvas.mobjRaster->FillPolygon(larrRect, 4, Qt::black);
    EXPECT_EQ(lobjCanvas.CountPainted(), 12); // columns 2..5, rows 2..4
    EXPECT_TRUE(lobjCanvas.Painted(2, 2));
    EXPECT_TRUE(lobjCanvas.Painted(5, 4));
    EXPECT_FALSE(lobjCanvas.Painted(6, 4));
    EXPECT_FALSE(lobjCanvas.Painted(5, 5));
}

TEST(ChartRaster, FillIsOddEvenAndClipped)
{
    TCanvas lobjCanvas;
    // One outline around a square and again around a square inside it: the
    // inner square is a hole under the odd-even rule.
    const QPointF larrRing[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                                {3, 3}, {7, 3},  {7, 7},   {3, 7},  {3, 3}};
    // The clip x 0..8 keeps columns 0..7, so column 7 is painted and column 8 is not; the ring
    // ends at y 10, so row 11 stays white either way.
    lobjCanvas.mobjRaster->SetClip(QRectF(0, 0, 8, 20));
    lobjCanvas.mobjRaster->FillPolygon(larrRing, 10, Qt::black);
    EXPECT_TRUE(lobjCanvas.Painted(1, 1));
    EXPECT_FALSE(lobjCanvas.Painted(5, 5));
    EXPECT_TRUE(lobjCanvas.Painted(7, 1));
    EXPECT_FALSE(lobjCanvas.Painted(8, 1)); // clipped
    EXPECT_FALSE(lobjCanvas.Painted(1, 11));
}

TEST(ChartRaster, TranslucentInkBlendsOverWhatIsThere)
{
    TCanvas lobjCanvas;
    const QPointF larrSquare[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // Alpha 0x1F is 31. Over white, green and blue become 255 × (1 − 31/255) = 224, and red stays
    // 255 because the ink's red is full.
    const QColor lclrBand = QColor::fromRgba(0x1FFF0000); // red at about 12 %
    lobjCanvas.mobjRaster->FillPolygon(larrSquare, 4, lclrBand);
    const QRgb lintOnce = lobjCanvas.mobjImage.pixel(1, 1);
    EXPECT_EQ(qRed(lintOnce), 255);
    EXPECT_NEAR(qGreen(lintOnce), 224, 1);
    EXPECT_NEAR(qBlue(lintOnce), 224, 1);
    // A second band over the first darkens it further, as overlapping bands should.
    lobjCanvas.mobjRaster->FillPolygon(larrSquare, 4, lclrBand);
    EXPECT_NEAR(qGreen(lobjCanvas.mobjImage.pixel(1, 1)), 197, 1);
    // A wide span goes through the vector path: same result on every pixel.
    TCanvas lobjWide;
    // One row 19 pixels wide; each pixel must equal lintOnce from the small square, so both span
    // paths must blend bit for bit alike.
    const QPointF larrWide[] = {{0, 0}, {19, 0}, {19, 1}, {0, 1}};
    lobjWide.mobjRaster->FillPolygon(larrWide, 4, lclrBand);
    for (int x = 0; x < 19; ++x)
        ASSERT_EQ(lobjWide.mobjImage.pixel(x, 0), lintOnce) << x;
}

TEST(ChartRaster, LineWidthsAcrossTheLine)
{
    struct TCase
    {
        const char* mstrName;
        QPointF mrecFrom, mrecTo;
        double mdblWidth;
        int mintColumn; // column (or row, for vertical lines) to measure
        bool mblnVertical;
        int mintExpected; // pixels across the line there
    };
    // The lines lie on y 5.5 (or x 5.5), the middle of row or column 5. Width 5 spans 3.0..8.0 and
    // so takes rows 3 to 7. Width 0 is a hairline and, like width 1, gives a single pixel.
    const TCase larrCases[] = {
        {"hairline", {2, 5.5}, {15, 5.5}, 0.0, 8, false, 1},
        {"width 1", {2, 5.5}, {15, 5.5}, 1.0, 8, false, 1},
        {"width 2", {2, 5.5}, {15, 5.5}, 2.0, 8, false, 2},
        {"width 5", {2, 5.5}, {15, 5.5}, 5.0, 8, false, 5},
        {"vertical width 2", {5.5, 2}, {5.5, 15}, 2.0, 8, true, 2},
        {"vertical width 5", {5.5, 2}, {5.5, 15}, 5.0, 8, true, 5},
    };
    for (const TCase& lrecCase : larrCases) {
        TCanvas lobjCanvas;
        const QPointF larrLine[] = {lrecCase.mrecFrom, lrecCase.mrecTo};
        lobjCanvas.mobjRaster->DrawPolyline(larrLine, 2, Qt::black, lrecCase.mdblWidth);
        int lintAcross = 0;
        // Counts down column 8 for horizontal lines, or along row 8 for vertical ones, well away
        // from either end.
        for (int i = 0; i < 20; ++i)
            lintAcross += lrecCase.mblnVertical ? (lobjCanvas.Painted(i, lrecCase.mintColumn) ? 1 : 0)
                                                : (lobjCanvas.Painted(lrecCase.mintColumn, i) ? 1 : 0);
        EXPECT_EQ(lintAcross, lrecCase.mintExpected) << lrecCase.mstrName;
    }
}

TEST(ChartRaster, DiagonalHairlineHasOnePixelPerColumnAndThickCornersAreClosed)
{
    TCanvas lobjCanvas;
    // Slope 1 from (1,1) to (18,18); the check skips the end columns and expects exactly one
    // painted row in each of columns 2..17.
    const QPointF larrDiagonal[] = {{1, 1}, {18, 18}};
    lobjCanvas.mobjRaster->DrawPolyline(larrDiagonal, 2, Qt::black, 0.0);
    for (int x = 2; x < 18; ++x)
        EXPECT_EQ(lobjCanvas.RowsPaintedInColumn(x), 1) << x;

    // A right-angle corner of a thick line leaves no notch on its outside.
    TCanvas lobjCorner;
    // Width 4 makes the first segment cover x 2..6 down to y 12 and the second cover y 10..14 from
    // x 4. Pixel (2,13), centre (2.5, 13.5), lies in neither segment, so only a joined corner
    // paints it; (5,13) lies inside the second segment.
    const QPointF larrCorner[] = {{4, 2}, {4, 12}, {16, 12}};
    lobjCorner.mobjRaster->DrawPolyline(larrCorner, 3, Qt::black, 4.0);
    EXPECT_TRUE(lobjCorner.Painted(2, 13)); // outer corner
    EXPECT_TRUE(lobjCorner.Painted(5, 13));
}

TEST(ChartRaster, DashesLeaveGaps)
{
    TCanvas lobjCanvas;
    const QPointF larrLine[] = {{0, 5.5}, {20, 5.5}};
    // A hairline dash: pixel 1 falls in the first run (x 0..4) and pixel 4 in the first gap (x
    // 4..6).
    lobjCanvas.mobjRaster->DrawPolyline(larrLine, 2, Qt::black, 0.0, Qt::DashLine);
    int lintPainted = 0;
    for (int x = 0; x < 20; ++x)
        lintPainted += lobjCanvas.Painted(x, 5) ? 1 : 0;
    // Four on, two off: about two thirds of the row.
    EXPECT_GE(lintPainted, 12);
    EXPECT_LE(lintPainted, 15);
    EXPECT_TRUE(lobjCanvas.Painted(1, 5));
    EXPECT_FALSE(lobjCanvas.Painted(4, 5));

    TCanvas lobjNone;
    // NoPen must draw nothing, even at width 2.
    lobjNone.mobjRaster->DrawPolyline(larrLine, 2, Qt::black, 2.0, Qt::NoPen);
    EXPECT_EQ(lobjNone.CountPainted(), 0);
}

TEST(ChartRaster, FarAwayCoordinatesAreClippedNotOverflowed)
{
    TCanvas lobjCanvas;
    lobjCanvas.mobjRaster->SetClip(QRectF(2, 2, 10, 10));
    // The ends lie a trillion pixels outside the image on y 6.5. Width 2 covers y 5.5..7.5, so row
    // 6 is painted, but only in columns 2..11 of the clip x 2..12.
    const QPointF larrLong[] = {{-1e12, 6.5}, {1e12, 6.5}};
    lobjCanvas.mobjRaster->DrawPolyline(larrLong, 2, Qt::black, 2.0);
    EXPECT_TRUE(lobjCanvas.Painted(2, 6));
    EXPECT_TRUE(lobjCanvas.Painted(11, 6));
    EXPECT_FALSE(lobjCanvas.Painted(12, 6));
    EXPECT_FALSE(lobjCanvas.Painted(1, 6));

    TCanvas lobjFill;
    lobjFill.mobjRaster->SetClip(QRectF(2, 2, 10, 10));
    // A triangle far larger than the image that covers the whole clip, so exactly its 10 × 10 =
    // 100 pixels are painted and none outside.
    const QPointF larrHuge[] = {{-1e15, -1e15}, {1e15, -1e15}, {0, 1e15}};
    lobjFill.mobjRaster->FillPolygon(larrHuge, 3, Qt::black);
    EXPECT_EQ(lobjFill.CountPainted(), 100);
}

// A segment that enters the clip from its left or top edge keeps its place along its whole length.
TEST(ChartRaster, LinesEnteringTheClipStayOnTheirLine)
{
    // Three widths, each with the line entering through the clip's left edge and through its top
    // edge.
    for (const double ldblWidth : {1.0, 2.0, 6.0}) {
        for (const bool lblnFromTop : {false, true}) {
            QImage lobjImage(QSize(60, 60), QImage::Format_ARGB32_Premultiplied);
            lobjImage.fill(Qt::white);
            QPainter lobjPainter(&lobjImage);
            auto lobjRaster = TChartRaster::For(lobjPainter);
            lobjRaster->SetClip(QRectF(20, 20, 30, 30));
            // Slope 1/2 along the major axis, starting well outside the clip.
            const QPointF lrecFrom = lblnFromTop ? QPointF(25.0, 0.0) : QPointF(0.0, 25.0);
            const QPointF lrecTo = lblnFromTop ? QPointF(45.0, 40.0) : QPointF(40.0, 45.0);
            const QPointF larrLine[] = {lrecFrom, lrecTo};
            lobjRaster->DrawPolyline(larrLine, 2, Qt::black, ldblWidth);
            // Across the major axis at every step inside the clip, the painted run is centred on the
            // line.
            for (int m = 21; m < 38; ++m) {
                double ldblSum = 0.0;
                int lintCount = 0;
                for (int k = 0; k < 60; ++k) {
                    const QRgb lintPixel = lblnFromTop ? lobjImage.pixel(k, m) : lobjImage.pixel(m, k);
                    if (lintPixel != qRgb(255, 255, 255)) {
                        // k + 0.5 is the pixel centre, the same convention the expected position
                        // uses.
                        ldblSum += k + 0.5;
                        ++lintCount;
                    }
                }
                ASSERT_GT(lintCount, 0) << ldblWidth << " " << lblnFromTop << " step " << m;
                const double ldblExpected = 25.0 + (m + 0.5) / 2.0;
                EXPECT_NEAR(ldblSum / lintCount, ldblExpected, 0.75)
                    << "width " << ldblWidth << (lblnFromTop ? " from the top" : " from the left") << " step "
                    << m;
            }
        }
    }
}

// Points that are not numbers, or lie unboundedly far away, never make the raster write outside its
// clip: the image lives in a buffer with guard rows, and every pixel outside the clip stays white.
TEST(ChartRaster, NonFiniteAndFarPointsStayInsideTheClip)
{
    // A 32 × 32 image is placed in the middle of a buffer with 64 spare rows above and below it.
    constexpr int cintSize = 32, cintGuardRows = 64;
    const double cdblInf = std::numeric_limits<double>::infinity();
    const double cdblNaN = std::numeric_limits<double>::quiet_NaN();
    // Infinite, NaN and near-maximum doubles appear as first, middle and last points.
    const std::vector<std::vector<QPointF>> larrCases = {
        {{10, 10}, {cdblInf, 20}},
        {{cdblInf, 20}, {10, 10}, {20, 12}},
        {{10, 10}, {cdblNaN, 5}, {20, 20}},
        {{-cdblInf, -cdblInf}, {cdblInf, cdblInf}},
        {{1e300, 10}, {-1e300, 12}},
        {{1.7e308, -1.7e308}, {-1.7e308, 1.7e308}, {16, 16}},
        {{8, 8}, {20, 8}, {8, 8.5}, {cdblInf, 8}}, // doubles back, then runs off
    };
    for (std::size_t c = 0; c < larrCases.size(); ++c) {
        for (const double ldblWidth : {0.0, 3.0}) {
            for (const Qt::PenStyle lenmStyle : {Qt::SolidLine, Qt::DashLine}) {
                // Every word starts as opaque white 0xFFFFFFFF. The image views the middle 32 rows
                // with a 32 × 4 byte stride, so stray writes in any direction land in words that
                // the loop below inspects.
                std::vector<std::uint32_t> larrBuffer((cintSize + 2 * cintGuardRows) * cintSize, 0xFFFFFFFFu);
                QImage lobjImage(reinterpret_cast<uchar*>(larrBuffer.data() + cintGuardRows * cintSize),
                                 cintSize, cintSize, cintSize * 4, QImage::Format_ARGB32_Premultiplied);
                QPainter lobjPainter(&lobjImage);
                auto lobjRaster = TChartRaster::For(lobjPainter);
                const QRect lrecClip(4, 4, 24, 24);
                // QRect(4, 4, 24, 24) spans pixels 4..27 on both axes.
                lobjRaster->SetClip(lrecClip);
                const auto& larrPoints = larrCases[c];
                // Each case is stroked as a polyline and then filled as a translucent polygon,
                // both into the same image.
                lobjRaster->DrawPolyline(larrPoints.data(), larrPoints.size(), Qt::black, ldblWidth, lenmStyle);
                lobjRaster->FillPolygon(larrPoints.data(), larrPoints.size(), QColor(0, 0, 255, 40));
                // Painting is ended before the raw buffer is read.
                lobjPainter.end();
                for (std::size_t i = 0; i < larrBuffer.size(); ++i) {
                    // Turns a buffer index back into an image row and column; guard words give
                    // negative rows or rows of 32 and above.
                    const long lintRow = static_cast<long>(i / cintSize) - cintGuardRows;
                    const int lintColumn = static_cast<int>(i % cintSize);
                    // Only pixels inside both the image and the clip may change; every other word
                    // must still be white.
                    if (lintRow >= 0 && lintRow < cintSize && lrecClip.contains(lintColumn, int(lintRow)))
                        continue;
                    ASSERT_EQ(larrBuffer[i], 0xFFFFFFFFu)
                        << "case " << c << " width " << ldblWidth << " pixel " << lintColumn << "," << lintRow;
                }
            }
        }
    }
}
