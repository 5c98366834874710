/*
 * Checks that the chart coordinate object converts current and time (A, S) to chart units (X, Y)
 * and back on a logarithmic scale, using either its built-in scale or an origin, decade size and
 * view box read from system parameters. Conversion goes X = DecadeSize·log10(A) − Offset.x and Y =
 * DecadeSize·log10(S) − Offset.y, with the offset derived from the origin. Further cases cover a
 * floor for non-positive inputs, refusal of bad parameters, accuracy bands that shift a curve
 * along one axis, and the splitting of primary/secondary voltage text.
 */
#include "curves/chart_coordinates.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"

#include "curve_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The published form of the built-in chart: X = 40 + 43.429 log10(I / 2 A), Y = 120 + 43.429 log10(t / 0.01
// s).
double PublishedX(double adblAmperes)
{
    // Independent reference for the built-in scale, so a wrong decade size or offset inside the
    // class cannot hide itself. At 2 A this gives exactly 40, and each factor of ten in current
    // adds 43.429.
    return 40 + 43.429 * std::log10(adblAmperes / 2);
}

double PublishedY(double adblSeconds)
{
    return 120 + 43.429 * std::log10(adblSeconds / 0.01);
}

// Each point is converted to XY against the reference formula, by the per-axis and point forms,
// and back to AS. The return trip is compared as a ratio because the values span from 0.001 to
// 1e6.
TEST(ChartCoordinates, BuiltInConversionsFollowThePublishedFormulaBothWays)
{
    const TChartCoordinates objCoordinates;
    // Includes the origin point (2 A, 0.01 s) and the corners of the built-in view box, so both
    // ends of the log range are exercised.
    const QPointF arrAS[] = {{2, 0.01}, {0.001, 10000}, {1e6, 0.01}, {20, 1}, {125.5, 0.37}, {3.3e4, 1234}};
    for (const QPointF& recAS : arrAS) {
        QPointF recXY;
        objCoordinates.AStoXY(recAS, recXY);
        EXPECT_NEAR(recXY.x(), PublishedX(recAS.x()), 1e-9) << recAS.x();
        EXPECT_NEAR(recXY.y(), PublishedY(recAS.y()), 1e-9) << recAS.y();
        EXPECT_NEAR(objCoordinates.AtoX(recAS.x()), recXY.x(), 1e-12);
        EXPECT_NEAR(objCoordinates.StoY(recAS.y()), recXY.y(), 1e-12);
        QPointF recBack;
        objCoordinates.XYtoAS(recXY, recBack);
        EXPECT_NEAR(recBack.x() / recAS.x(), 1.0, 1e-12);
        EXPECT_NEAR(recBack.y() / recAS.y(), 1.0, 1e-12);
    }
    // Worked corner: log10(0.001/2) = −3.30103, so X = 40 − 143.36 = −103.36. log10(10000/0.01) =
    // 6, so Y = 120 + 260.574 = 380.574.
    const QPointF recCorner = objCoordinates.AStoXY(QPointF(0.001, 10000));
    EXPECT_NEAR(recCorner.x(), -103.36, 0.005);
    EXPECT_NEAR(recCorner.y(), 380.574, 0.0005);
    // The offset is DecadeSize·log10(origin) minus the origin in XY. For X that is 43.429·log10(2)
    // − 40. For Y it is 43.429·log10(0.01) − 120, which is −2·43.429 − 120.
    EXPECT_NEAR(objCoordinates.OffsetXY().x(), std::log10(2.0) * 43.429 - 40, 1e-12);
    EXPECT_NEAR(objCoordinates.OffsetXY().y(), -2 * 43.429 - 120, 1e-12);
}

TEST(ChartCoordinates, BuiltInViewBoxesDescribeTheSameArea)
{
    const TChartCoordinates objCoordinates;
    const TChartRect& rXY = objCoordinates.RangeXY();
    const TChartRect& rAS = objCoordinates.RangeAS();
    // Top holds the larger Y value here, not the smaller one as screen coordinates would.
    EXPECT_GT(rXY.Top, rXY.Bottom);
    // Both boxes must bound the same area: mapping each AS edge through AtoX/StoY lands on the
    // matching XY edge, within the rounding of the stored box.
    EXPECT_NEAR(objCoordinates.AtoX(rAS.Left), rXY.Left, 1e-4);
    EXPECT_NEAR(objCoordinates.AtoX(rAS.Right), rXY.Right, 1e-4);
    EXPECT_NEAR(objCoordinates.StoY(rAS.Top), rXY.Top, 1e-4);
    EXPECT_NEAR(objCoordinates.StoY(rAS.Bottom), rXY.Bottom, 1e-4);
}

TEST(ChartCoordinates, NonPositiveValuesAreTakenAsTenToTheMinusSeven)
{
    const TChartCoordinates objCoordinates;
    const double dblFloorX = objCoordinates.AtoX(1e-7);
    const double dblFloorY = objCoordinates.StoY(1e-7);
    // Zero, a small negative and a huge negative all collapse to the 1e-7 value, so none of them
    // reaches log10 of a non-positive number.
    for (double dblValue : {0.0, -1.0, -1e300}) {
        EXPECT_DOUBLE_EQ(objCoordinates.AtoX(dblValue), dblFloorX);
        EXPECT_DOUBLE_EQ(objCoordinates.StoY(dblValue), dblFloorY);
        const QPointF recXY = objCoordinates.AStoXY(QPointF(dblValue, dblValue));
        EXPECT_DOUBLE_EQ(recXY.x(), dblFloorX);
        EXPECT_DOUBLE_EQ(recXY.y(), dblFloorY);
    }
    EXPECT_TRUE(std::isfinite(dblFloorX));
}

TEST(ChartCoordinates, ExplicitDecadeSizeAndOffsetServeOtherScales)
{
    // A scale sheet with 10 units per decade and 1 A, 1 s at the origin.
    QPointF recXY;
    // With decade size 10 and a zero offset, X = 10·log10(1000) = 30 and Y = 10·log10(0.1) = −10.
    // The static overloads take scale and offset as arguments, so no instance is needed.
    TChartCoordinates::AStoXY(QPointF(1000, 0.1), recXY, 10, QPointF(0, 0));
    EXPECT_NEAR(recXY.x(), 30, 1e-12);
    EXPECT_NEAR(recXY.y(), -10, 1e-12);
    QPointF recAS;
    TChartCoordinates::XYtoAS(QPointF(30, -10), recAS, 10, QPointF(0, 0));
    EXPECT_NEAR(recAS.x(), 1000, 1e-9);
    EXPECT_NEAR(recAS.y(), 0.1, 1e-12);
}

TEST(ChartCoordinates, ReadsOriginAndViewBoxFromSystemParameters)
{
    TKVLDataObject objParameters;
    objParameters.Parse(QStringLiteral(
        "{\r\n\"FormatNo\": 1.1,\r\n"
        "\"PlotOrigin\": { \"X\": 10.0, \"Y\": 20.0, \"A\": 1.0, \"S\": 1.0, \"DecadeSize\": 50.0 },\r\n"
        "\"ViewBox\": { \"MinX\": -150.0, \"MaxX\": 310.0, \"MinY\": -80.0, \"MaxY\": 220.0, \"MinA\": "
        "0.001, "
        "\"MaxA\": 1000000.0, \"MinS\": 0.01, \"MaxS\": 10000.0 }\r\n}\r\n"));
    // Origin (10, 20) at (1 A, 1 s) with 50 units per decade gives offset (0 − 10, 0 − 20). Then
    // AtoX(100) = 50·2 + 10 = 110 and StoY(0.1) = −50 + 20 = −30.
    const TChartCoordinates objCoordinates(*objParameters.Data());
    EXPECT_EQ(objCoordinates.DecadeSize(), 50.0);
    EXPECT_EQ(objCoordinates.OriginXY(), QPointF(10, 20));
    EXPECT_EQ(objCoordinates.OriginAS(), QPointF(1, 1));
    EXPECT_NEAR(objCoordinates.OffsetXY().x(), -10, 1e-12);
    EXPECT_NEAR(objCoordinates.OffsetXY().y(), -20, 1e-12);
    EXPECT_NEAR(objCoordinates.AtoX(100), 110, 1e-9);
    EXPECT_NEAR(objCoordinates.StoY(0.1), -30, 1e-9);
    // TChartRect is brace-initialised as Left, Top, Right, Bottom, so Top is MaxY and Bottom is
    // MinY. Likewise the AS box is MinA, MaxS, MaxA, MinS.
    EXPECT_EQ(objCoordinates.RangeXY(), (TChartRect{-150, 220, 310, -80}));
    EXPECT_EQ(objCoordinates.RangeAS(), (TChartRect{0.001, 10000, 1000000, 0.01}));
}

TEST(ChartCoordinates, AbsentParametersKeepTheBuiltInOnesAndBadOnesAreRefused)
{
    TKVLDataObject objEmpty;
    // An object with no PlotOrigin or ViewBox must yield exactly the default-constructed scale,
    // offset and box.
    objEmpty.Parse(QStringLiteral("{\r\n\"FormatNo\": 1.1\r\n}\r\n"));
    const TChartCoordinates objBuiltIn;
    const TChartCoordinates objRead(*objEmpty.Data());
    EXPECT_EQ(objRead.OffsetXY(), objBuiltIn.OffsetXY());
    EXPECT_EQ(objRead.DecadeSize(), objBuiltIn.DecadeSize());
    EXPECT_EQ(objRead.RangeXY(), objBuiltIn.RangeXY());

    // Each text breaks exactly one rule: a non-positive origin current or time, a zero decade
    // size, an oversized view box, MinY above MaxY, or a non-positive current or time bound. Each
    // must throw TKVLConvertError from the constructor.
    const char* arrBad[] = {
        "{ \"PlotOrigin\": { \"A\": 0 } }",
        "{ \"PlotOrigin\": { \"S\": -0.01 } }",
        "{ \"PlotOrigin\": { \"DecadeSize\": 0 } }",
        // A view box of a hundred million units asked for 460 million coordination samples.
        "{ \"ViewBox\": { \"MinX\": -100000000, \"MaxX\": 100000000 } }",
        "{ \"ViewBox\": { \"MinY\": 400, \"MaxY\": 120 } }",
        "{ \"ViewBox\": { \"MinA\": 0 } }",
        "{ \"ViewBox\": { \"MinS\": -1 } }",
    };
    for (const char* pchrText : arrBad) {
        TKVLDataObject objBad;
        objBad.Parse(QString::fromLatin1(pchrText));
        EXPECT_THROW(TChartCoordinates{*objBad.Data()}, TKVLConvertError) << pchrText;
    }
}

TEST(ChartCoordinates, AccuracyOffsetsMoveCurrentAndTimeSeparately)
{
    const TChartCoordinates objCoordinates;
    const TPointFArray arrCenter{objCoordinates.AStoXY(QPointF(100, 10)),
                                 objCoordinates.AStoXY(QPointF(1000, 0.1))};
    // A percentage band scales current: −20% takes 100 A to 80 A and 1000 A to 800 A. Time is left
    // untouched when its band is null.
    const TMinMaxAccuracy objCurrent(QStringLiteral("-20%,+20%"));
    // Without a percent sign the band is taken as absolute seconds here. +5 takes 10 s to 15 s and
    // 0.1 s to 5.1 s.
    const TMinMaxAccuracy objTime(QStringLiteral("-5,+5"));

    TPointFArray arrMin = arrCenter;
    // The Min call applies the negative side of each band and the Max call the positive side. Each
    // point in the array is rewritten in place.
    objCoordinates.OffsetMinAccuracy(arrMin, &objCurrent, nullptr);
    EXPECT_NEAR(objCoordinates.XYtoAS(arrMin[0]).x(), 80, 1e-9);
    EXPECT_NEAR(objCoordinates.XYtoAS(arrMin[0]).y(), 10, 1e-12);
    EXPECT_NEAR(objCoordinates.XYtoAS(arrMin[1]).x(), 800, 1e-9);

    TPointFArray arrMax = arrCenter;
    objCoordinates.OffsetMaxAccuracy(arrMax, &objCurrent, &objTime);
    EXPECT_NEAR(objCoordinates.XYtoAS(arrMax[0]).x(), 120, 1e-9);
    EXPECT_NEAR(objCoordinates.XYtoAS(arrMax[0]).y(), 15, 1e-9);
    EXPECT_NEAR(objCoordinates.XYtoAS(arrMax[1]).y(), 5.1, 1e-9);

    // A time band that takes the time below zero ends at the floor instead of failing.
    TPointFArray arrFloor = arrCenter;
    // 0.1 s − 5 s = −4.9 s, which falls to the same 1e-7 floor that AtoX/StoY use for non-positive
    // input.
    objCoordinates.OffsetMinAccuracy(arrFloor, nullptr, &objTime);
    EXPECT_NEAR(arrFloor[1].y(), objCoordinates.StoY(1e-7), 1e-9);

    TPointFArray arrUnchanged = arrCenter;
    objCoordinates.OffsetMinAccuracy(arrUnchanged, nullptr, nullptr);
    EXPECT_TRUE(CurvesNear(arrUnchanged, arrCenter, 1e-9));
}

TEST(ChartCoordinates, DataVoltageTextSplitsAtTheFirstSlash)
{
    struct TCase
    {
        const char* mpchrText;
        double mdblPrimary;
        double mdblSecondary;
    };
    // Blank text leaves both outputs at 0. Spaces around each number are trimmed. The returned
    // text always equals the input.
    const TCase arrCases[] = {
        {"", 0, 0},        {"6600/210", 6600, 210},   {" 400 / 200 ", 400, 200},
        {"440", 210, 210}, {"100.5/0.5", 100.5, 0.5},
    };
    for (const TCase& c : arrCases) {
        double dblPrimary = -1;
        double dblSecondary = -1;
        EXPECT_EQ(GetDataVoltage(QString::fromLatin1(c.mpchrText), dblPrimary, dblSecondary),
                  QString::fromLatin1(c.mpchrText));
        EXPECT_EQ(dblPrimary, c.mdblPrimary) << c.mpchrText;
        EXPECT_EQ(dblSecondary, c.mdblSecondary) << c.mpchrText;
    }
    // A non-numeric part, an empty second part, or a second slash all throw TKVLConvertError.
    // After the first slash the rest must parse as a single number.
    for (const char* pchrBad : {"kV/210", "6600/", "6600/210/105"}) {
        double dblPrimary = 0;
        double dblSecondary = 0;
        EXPECT_THROW(GetDataVoltage(QString::fromLatin1(pchrBad), dblPrimary, dblSecondary), TKVLConvertError)
            << pchrBad;
    }
}

} // namespace
