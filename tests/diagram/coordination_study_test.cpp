#include "diagram/coordination_study.h"
#include "diagram/coordination_overlay.h"

#include "curves/chart_coordinates.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace {

// Components with hand-made bands: the check reads only Data's category and Properties (curves,
// pairing, fault current), so known power laws stand in for catalogue curves. A straight line in
// amperes and seconds on log-log axes is a power law, so two points give the exact curve.
class CoordinationStudyTest : public ::testing::Test
{
protected:
    using TAS = std::initializer_list<QPointF>;

    void SetUp() override { mobjDocument.Parse(QStringLiteral("{\"Components\": []}")); }
    TKVLDataObjectArray& Components() { return *mobjDocument.Data()->GetArray(QStringLiteral("Components")); }

    QString Curve(TAS aarrAS) const
    {
        TPointFArray larrXY;
        for (const QPointF& lrecAS : aarrAS)
            larrXY.append(mobjCoordinates.AStoXY(lrecAS));
        return TKVLPointFHelper::XYArrayToString(larrXY);
    }

    // A device with minimum and maximum curves given in amperes and seconds.
    TKVLDataObjectDictionary& AddDevice(const QString& astrCategory, const QString& astrSubCategory, TAS aarrMin,
                                        TAS aarrMax, const QString& astrFaultKA = QString())
    {
        TKVLDataObjectDictionary& lobjComponent = *Components().AddDictionary();
        TKVLDataObjectDictionary& lobjData = *lobjComponent.AddDictionary(QStringLiteral("Data"));
        lobjData.WriteAsString(QStringLiteral("Category"), astrCategory);
        lobjData.WriteAsString(QStringLiteral("SubCategory"), astrSubCategory);
        lobjData.WriteAsString(QStringLiteral("ModelNo"), QStringLiteral("M%1").arg(Components().GetCount()));
        TKVLDataObjectDictionary& lobjProperties = *lobjComponent.AddDictionary(QStringLiteral("Properties"));
        if (!astrFaultKA.isEmpty())
            lobjProperties.WriteAsString(cstrFaultCurrentMaxKey, astrFaultKA);
        TKVLDataObjectDictionary& lobjPart =
            *lobjProperties.AddDictionary(QStringLiteral("Curves"))->AddDictionary(QStringLiteral("@"));
        lobjPart.WriteAsString(QStringLiteral("Min"), Curve(aarrMin));
        lobjPart.WriteAsString(QStringLiteral("Center"), QString());
        lobjPart.WriteAsString(QStringLiteral("Max"), Curve(aarrMax));
        return lobjComponent;
    }
    TKVLDataObjectDictionary& AddBreaker(TAS aarrMin, TAS aarrMax, const QString& astrFaultKA = QString())
    {
        return AddDevice(QStringLiteral("MCCB"), QStringLiteral("ThermalMagnetic"), aarrMin, aarrMax, astrFaultKA);
    }
    void AddTransformer(int aintSecondary)
    {
        TKVLDataObjectDictionary& lobjComponent = *Components().AddDictionary();
        lobjComponent.AddDictionary(QStringLiteral("Data"))->WriteAsString(QStringLiteral("Category"), QStringLiteral("T"));
        lobjComponent.AddDictionary(QStringLiteral("Properties"))
            ->WriteAsInteger(QStringLiteral("SecondaryVoltage"), aintSecondary);
    }

    TCoordinationPairResult CheckOnlyPair(int aintBaseVoltage = 400)
    {
        PairByPosition(Components());
        const TCoordinationStudyResult lobjResult =
            CheckStudyCoordination(Components(), aintBaseVoltage, mobjCoordinates, TCoordinationIntervals());
        EXPECT_EQ(lobjResult.marrPairs.size(), 1u);
        return lobjResult.marrPairs.empty() ? TCoordinationPairResult() : lobjResult.marrPairs.front();
    }

    TChartCoordinates mobjCoordinates;
    TKVLDataObject mobjDocument;
};

// Currents on the grid are a hundredth of a decade apart: 2.3 % either way.
::testing::AssertionResult CurrentNear(double adblActual, double adblExpected)
{
    if (std::fabs(std::log10(adblActual / adblExpected)) <= 0.011)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << adblActual << " A, expected about " << adblExpected << " A";
}

// Upstream device: a steady 0.5 s from 150 A up to 1 MA; downstream: 0.35 s from 100 A to 1 kA, then
// instantaneous. The margin is 0.15 s from 150 A to 1 kA.
TEST_F(CoordinationStudyTest, ThermalMagneticPairWithA015SecondMarginIsMarginal)
{
    AddBreaker({{150, 1000}, {150, 0.5}, {1e6, 0.5}}, {{150, 1000}, {150, 0.5}, {1e6, 0.5}});
    AddBreaker({{100, 1000}, {100, 0.35}, {1000, 0.35}, {1000, 0.01}},
               {{100, 1000}, {100, 0.35}, {1000, 0.35}, {1000, 0.01}});
    const TCoordinationPairResult lobjPair = CheckOnlyPair();
    EXPECT_EQ(lobjPair.mintDownstream, 1);
    EXPECT_EQ(lobjPair.mintUpstream, 0);
    EXPECT_DOUBLE_EQ(lobjPair.mdblInterval, 0.2);
    EXPECT_EQ(lobjPair.menmVerdict, TCoordinationVerdict::Marginal);
    EXPECT_NEAR(lobjPair.mdblWorstMargin, 0.15, 0.002);
    double ldblFrom = 0.0, ldblTo = 0.0;
    ASSERT_TRUE(lobjPair.RangeOf(TCoordinationVerdict::Marginal, mobjCoordinates, ldblFrom, ldblTo));
    EXPECT_TRUE(CurrentNear(ldblFrom, 150));
    EXPECT_TRUE(CurrentNear(ldblTo, 1000));
    EXPECT_FALSE(lobjPair.RangeOf(TCoordinationVerdict::Fails, mobjCoordinates, ldblFrom, ldblTo));
}

// Downstream t = 1000 s (I / 100 A)^-3 up to 2 kA, upstream t = 10 s (I / 100 A)^-1: they cross at
// 1 kA, 1 s. Below it the upstream band lies under the downstream one.
TEST_F(CoordinationStudyTest, CrossingBandsFailOverTheRangeWhereTheyCross)
{
    AddBreaker({{100, 10}, {10000, 0.1}}, {{100, 10}, {10000, 0.1}});
    AddBreaker({{100, 1000}, {2000, 0.125}, {2000, 0.01}}, {{100, 1000}, {2000, 0.125}, {2000, 0.01}});
    const TCoordinationPairResult lobjPair = CheckOnlyPair();
    EXPECT_EQ(lobjPair.menmVerdict, TCoordinationVerdict::Fails);
    double ldblFrom = 0.0, ldblTo = 0.0;
    ASSERT_TRUE(lobjPair.RangeOf(TCoordinationVerdict::Fails, mobjCoordinates, ldblFrom, ldblTo));
    EXPECT_TRUE(CurrentNear(ldblFrom, 100));
    EXPECT_TRUE(CurrentNear(ldblTo, 1000));
    // The worst place is the lowest current: 10 s against 1000 s.
    EXPECT_NEAR(lobjPair.mdblWorstMargin, -990.0, 5.0);
    EXPECT_TRUE(CurrentNear(lobjPair.mdblWorstCurrent, 100));
    // Above the crossing the margin 10/x - 1000/x^3 (x = I / 100 A) stays under 0.2 s up to x = 11.38;
    // once the downstream device is instantaneous (0.01 s from 2 kA on) the margin 10/x - 0.01 falls
    // under 0.2 s again from x = 47.6 to the upstream curve's end at 10 kA.
    ASSERT_EQ(lobjPair.marrSpans.size(), 3u);
    const struct
    {
        TCoordinationVerdict menmState;
        double mdblFrom, mdblTo;
    } carrSpans[] = {{TCoordinationVerdict::Fails, 100, 1000},
                     {TCoordinationVerdict::Marginal, 1000, 1138},
                     {TCoordinationVerdict::Marginal, 4760, 10000}};
    for (size_t i = 0; i < 3; ++i) {
        const TCoordinationSpan& lrecSpan = lobjPair.marrSpans[i];
        EXPECT_EQ(lrecSpan.menmState, carrSpans[i].menmState) << i;
        EXPECT_TRUE(CurrentNear(mobjCoordinates.XYtoAS(QPointF(lrecSpan.marrX.front(), 0)).x(), carrSpans[i].mdblFrom));
        EXPECT_TRUE(CurrentNear(mobjCoordinates.XYtoAS(QPointF(lrecSpan.marrX.back(), 0)).x(), carrSpans[i].mdblTo));
    }
}

TEST_F(CoordinationStudyTest, SeparatedBandsCoordinateWithTheirSmallestMargin)
{
    AddBreaker({{150, 1000}, {150, 0.5}, {1e6, 0.5}}, {{150, 1000}, {150, 0.6}, {1e6, 0.6}});
    AddBreaker({{100, 1000}, {100, 0.1}, {1000, 0.1}, {1000, 0.01}},
               {{100, 1000}, {100, 0.1}, {1000, 0.1}, {1000, 0.01}});
    const TCoordinationPairResult lobjPair = CheckOnlyPair();
    EXPECT_EQ(lobjPair.menmVerdict, TCoordinationVerdict::Coordinates);
    EXPECT_NEAR(lobjPair.mdblWorstMargin, 0.4, 0.002);
    EXPECT_TRUE(lobjPair.marrSpans.empty());
}

// An upstream electronic trip unit's ground-fault element (0.2 s from 50 A) lies under the downstream
// breaker's phase band, but it answers earth faults only: the phase check leaves it out.
TEST_F(CoordinationStudyTest, GroundFaultElementsTakeNoPartInThePhaseCheck)
{
    TKVLDataObjectDictionary& lobjUpstream =
        AddBreaker({{150, 1000}, {150, 0.5}, {1e6, 0.5}}, {{150, 1000}, {150, 0.6}, {1e6, 0.6}});
    TKVLDataObjectDictionary& lobjGround =
        *lobjUpstream.GetDictionary(QStringLiteral("Properties"))
             ->GetDictionary(QStringLiteral("Curves"))
             ->AddDictionary(QStringLiteral("GF"));
    lobjGround.WriteAsString(QStringLiteral("Min"), Curve({{50, 1000}, {50, 0.2}, {1e6, 0.2}}));
    lobjGround.WriteAsString(QStringLiteral("Center"), QString());
    lobjGround.WriteAsString(QStringLiteral("Max"), Curve({{50, 1000}, {50, 0.3}, {1e6, 0.3}}));
    AddBreaker({{100, 1000}, {100, 0.1}, {1000, 0.1}, {1000, 0.01}},
               {{100, 1000}, {100, 0.1}, {1000, 0.1}, {1000, 0.01}});
    const TCoordinationPairResult lobjPair = CheckOnlyPair();
    EXPECT_EQ(lobjPair.menmVerdict, TCoordinationVerdict::Coordinates);
    EXPECT_NEAR(lobjPair.mdblWorstMargin, 0.4, 0.002);
}

// Upstream t = 10 s (I / 200 A)^-1 meets the downstream's 0.1 s at 20 kA; with 5 kA of fault current
// at the downstream device the curves end long before.
TEST_F(CoordinationStudyTest, FaultCurrentCutsTheCheckBeforeTheBandsMeet)
{
    AddBreaker({{200, 10}, {200000, 0.01}}, {{200, 10}, {200000, 0.01}});
    TKVLDataObjectDictionary& lobjDown = AddBreaker({{100, 1000}, {100, 0.1}, {100000, 0.1}, {100000, 0.01}},
                                                    {{100, 1000}, {100, 0.1}, {100000, 0.1}, {100000, 0.01}});
    EXPECT_EQ(CheckOnlyPair().menmVerdict, TCoordinationVerdict::Fails);

    lobjDown.GetDictionary(QStringLiteral("Properties"))->WriteAsString(cstrFaultCurrentMaxKey, QStringLiteral("5"));
    const TCoordinationPairResult lobjPair = CheckOnlyPair();
    EXPECT_EQ(lobjPair.menmVerdict, TCoordinationVerdict::Coordinates);
    EXPECT_NEAR(lobjPair.mdblWorstMargin, 0.3, 0.01);
    EXPECT_TRUE(CurrentNear(lobjPair.mdblWorstCurrent, 5000));
}

// A relay on the 6600 V side backs up the 400 V main breaker; the chart's axis is at 6600 V. The
// breaker's 20 kA at 400 V are 1212 A on that axis, where the check stops: the relay's instantaneous
// element at 5 kA would otherwise undercut the breaker.
TEST_F(CoordinationStudyTest, PairAcrossATransformerIsCheckedOnTheBaseVoltage)
{
    AddDevice(QStringLiteral("OCR"), QStringLiteral("R"), {{100, 1000}, {100, 1.0}, {5000, 1.0}, {5000, 0.01}},
              {{100, 1000}, {100, 1.2}, {5000, 1.2}, {5000, 0.01}});
    AddTransformer(400);
    AddBreaker({{50, 1000}, {50, 0.5}, {1e5, 0.5}}, {{50, 1000}, {50, 0.5}, {1e5, 0.5}}, QStringLiteral("20"));
    const TCoordinationPairResult lobjPair = CheckOnlyPair(6600);
    EXPECT_EQ(lobjPair.mintDownstream, 2);
    EXPECT_EQ(lobjPair.mintUpstream, 0);
    // Relay above a thermal-magnetic breaker: 0.3 s.
    EXPECT_DOUBLE_EQ(lobjPair.mdblInterval, 0.3);
    EXPECT_EQ(lobjPair.menmVerdict, TCoordinationVerdict::Coordinates);
    EXPECT_NEAR(lobjPair.mdblWorstMargin, 0.5, 0.002);
    double ldblFrom = 0.0, ldblTo = 0.0;
    EXPECT_FALSE(lobjPair.RangeOf(TCoordinationVerdict::Marginal, mobjCoordinates, ldblFrom, ldblTo));
    const std::vector<double> larrLimits =
        FaultCurrentLimitsX(Components(), 6600, mobjCoordinates, cstrFaultCurrentMaxKey);
    EXPECT_TRUE(CurrentNear(mobjCoordinates.XYtoAS(QPointF(larrLimits[2], 0)).x(), 20000.0 * 400 / 6600));
    EXPECT_TRUE(std::isinf(larrLimits[0]));
}

TEST_F(CoordinationStudyTest, BothInstantaneousIsNotSelectiveByCurves)
{
    AddBreaker({{500, 1000}, {500, 0.5}, {2000, 0.5}, {2000, 0.01}}, {{500, 1000}, {500, 0.5}, {2000, 0.5}, {2000, 0.01}});
    AddBreaker({{100, 1000}, {100, 0.1}, {300, 0.1}, {300, 0.01}}, {{100, 1000}, {100, 0.1}, {300, 0.1}, {300, 0.01}});
    const TCoordinationPairResult lobjPair = CheckOnlyPair();
    EXPECT_EQ(lobjPair.menmVerdict, TCoordinationVerdict::NotSelective);
    EXPECT_TRUE(CurrentNear(lobjPair.mdblInstantaneousFrom, 2000));
    // Where both have curves (from 500 A) the downstream device is already instantaneous.
    EXPECT_NEAR(lobjPair.mdblWorstMargin, 0.49, 0.002);
}

TEST_F(CoordinationStudyTest, UnpairedStudyHasNoPairs)
{
    AddBreaker({{150, 1000}, {150, 0.5}}, {{150, 1000}, {150, 0.5}});
    AddBreaker({{100, 1000}, {100, 0.35}}, {{100, 1000}, {100, 0.35}});
    EXPECT_TRUE(CheckStudyCoordination(Components(), 400, mobjCoordinates, TCoordinationIntervals()).marrPairs.empty());
}

// The grid reads the bands a hundredth of a decade apart; what happens between two samples is read at
// the fault current and at every vertex of the two curves.
TEST_F(CoordinationStudyTest, MarginIsReadAtTheFaultCurrentAndAtEveryVertex)
{
    struct TCase
    {
        const char* mstrWhat;
        TAS marrUpMin, marrUpMax, marrDownMin, marrDownMax;
        const char* mstrFaultKA;
        TCoordinationVerdict menmVerdict;
        double mdblMargin;  // NaN: not compared
        double mdblCurrent; // where the worst margin lies
    };
    const double nan = std::nan("");
    // Upstream t = 100 s (I / 1 kA)^-4 over a downstream 1.1 s plateau: at the last sample below the
    // 3 kA fault current (2951 A) the margin is 0.219 s, at 3 kA it is 0.135 s.
    const TAS larrSteep{{1000, 100}, {10000, 0.01}};
    const TAS larrPlateau{{100, 1000}, {100, 1.1}, {1e5, 1.1}};
    // Upstream drops to 0.01 s at 1005 A, the downstream device only at 1015 A: between the samples at
    // 1000 A and 1023 A the upstream device trips first.
    const TCase carrCases[] = {
        {"fault current", larrSteep, larrSteep, larrPlateau, larrPlateau, "3", TCoordinationVerdict::Marginal, 0.135,
         3000},
        {"vertex", {{500, 1000}, {500, 0.5}, {1005, 0.5}, {1005, 0.01}, {1e5, 0.01}},
         {{520, 1000}, {520, 0.6}, {1100, 0.6}, {1100, 0.01}, {1e5, 0.01}},
         {{90, 1000}, {90, 0.3}, {950, 0.3}, {950, 0.01}}, {{100, 1000}, {100, 0.4}, {1015, 0.4}, {1015, 0.01}},
         "", TCoordinationVerdict::Fails, nan, 1005}};
    for (const TCase& c : carrCases) {
        SCOPED_TRACE(c.mstrWhat);
        SetUp();
        TKVLDataObjectDictionary& lobjUp = AddBreaker(c.marrUpMin, c.marrUpMin);
        lobjUp.GetDictionary(QStringLiteral("Properties"))
            ->GetDictionary(QStringLiteral("Curves"))
            ->GetDictionary(QStringLiteral("@"))
            ->WriteAsString(QStringLiteral("Max"), Curve(c.marrUpMax));
        TKVLDataObjectDictionary& lobjDown = AddBreaker(c.marrDownMin, c.marrDownMax, QString::fromLatin1(c.mstrFaultKA));
        (void)lobjDown;
        const TCoordinationPairResult lobjPair = CheckOnlyPair();
        EXPECT_EQ(lobjPair.menmVerdict, c.menmVerdict);
        if (!std::isnan(c.mdblMargin)) {
            EXPECT_NEAR(lobjPair.mdblWorstMargin, c.mdblMargin, 0.002);
        }
        const double ldblAt = c.menmVerdict == TCoordinationVerdict::Fails ? lobjPair.mdblCrossoverCurrent
                                                                           : lobjPair.mdblWorstCurrent;
        EXPECT_NEAR(ldblAt, c.mdblCurrent, c.mdblCurrent * 0.002);
    }
}

// An item whose drawing failed keeps its old curves: they say nothing about its settings now.
TEST_F(CoordinationStudyTest, PairWithAnUndrawnItemIsNotChecked)
{
    AddBreaker({{100, 10}, {10000, 0.1}}, {{100, 10}, {10000, 0.1}});
    TKVLDataObjectDictionary& lobjDown =
        AddBreaker({{100, 1000}, {2000, 0.125}, {2000, 0.01}}, {{100, 1000}, {2000, 0.125}, {2000, 0.01}});
    ASSERT_EQ(CheckOnlyPair().menmVerdict, TCoordinationVerdict::Fails);
    MarkNotDrawn(lobjDown, QStringLiteral("The setting \"abc\" is no number."));
    const TCoordinationPairResult lobjPair = CheckOnlyPair();
    EXPECT_EQ(lobjPair.menmVerdict, TCoordinationVerdict::NotChecked);
    EXPECT_TRUE(lobjPair.marrSpans.empty()) << "nothing to shade";
    const TCoordinationRow lrecRow = CoordinationRowOf(lobjPair, Components(), TKVLFmxLang());
    EXPECT_EQ(lrecRow.mstrVerdict, u"NotChecked");
    EXPECT_TRUE(lrecRow.mstrNote.contains(u"\"abc\""_qs)) << lrecRow.mstrNote.toStdString();
    MarkDrawn(lobjDown);
    EXPECT_EQ(CheckOnlyPair().menmVerdict, TCoordinationVerdict::Fails);
}

// An electronic unit's instantaneous element, drawn as one line at 5 kA, picks up anywhere from 4.5 kA
// to 5.5 kA: with 4.7 kA of fault current below it, it may undercut the downstream breaker's 0.05 s.
TEST_F(CoordinationStudyTest, UnbandedPickupsKeepTheirTolerance)
{
    struct TCase
    {
        const char* mstrCatalogueTolerance; // empty: none given
        TCoordinationVerdict menmVerdict;
    };
    for (const TCase& c : {TCase{"", TCoordinationVerdict::Fails}, TCase{"5", TCoordinationVerdict::Coordinates}}) {
        SCOPED_TRACE(c.mstrCatalogueTolerance);
        SetUp();
        TKVLDataObjectDictionary& lobjUnit = AddDevice(
            QStringLiteral("ACB"), QStringLiteral("OCR.HUV-A"),
            {{1000, 100}, {1000, 0.3}, {5000, 0.3}, {5000, 0.02}, {1e5, 0.02}},
            {{1100, 100}, {1100, 0.4}, {5000, 0.4}, {5000, 0.03}, {1e5, 0.03}});
        if (*c.mstrCatalogueTolerance)
            lobjUnit.GetDictionary(QStringLiteral("Data"))
                ->WriteAsString(QStringLiteral("PickupTolerance"), QString::fromLatin1(c.mstrCatalogueTolerance));
        AddBreaker({{100, 1000}, {100, 0.05}, {1e5, 0.05}}, {{100, 1000}, {100, 0.05}, {1e5, 0.05}},
                   QStringLiteral("4.7"));
        const TCoordinationPairResult lobjPair = CheckOnlyPair();
        EXPECT_EQ(lobjPair.menmVerdict, c.menmVerdict);
        if (c.menmVerdict == TCoordinationVerdict::Fails) {
            EXPECT_NEAR(lobjPair.mdblCrossoverCurrent, 4500, 10);
        }
    }
}

// An overload relay below its back-up fuse: t = 1000 s (I / 100 A)^-2 against t = 263.4 s (I / 300 A)^-5,
// which cross at 400 A. The contactor breaks up to 8 x Ie; the fuse must let the motor start.
TEST_F(CoordinationStudyTest, StarterCombinationPassesOnItsCrossoverCurrent)
{
    struct TCase
    {
        const char* mstrSetting;
        const char* mstrStartA;
        const char* mstrStartS;
        TCoordinationVerdict menmVerdict;
        const char* mstrNote;
    };
    const TCase carrCases[] = {
        {"68", "", "", TCoordinationVerdict::Coordinates, "within the contactor's breaking capacity of 544 A"},
        {"40", "", "", TCoordinationVerdict::Fails, "fails: above the contactor's breaking capacity of 320 A"},
        {"68", "350", "10", TCoordinationVerdict::Coordinates, "lets the motor start (350 A for 10 s)"},
        {"68", "350", "200", TCoordinationVerdict::Fails, "operates on the motor's starting current (350 A for 200 s)"},
    };
    for (const TCase& c : carrCases) {
        SCOPED_TRACE(c.mstrNote);
        SetUp();
        AddDevice(QStringLiteral("LVPF"), QStringLiteral("gG"), {{300, 263.4}, {2000, 263.4 / std::pow(2000.0 / 300, 5)}},
                  {{330, 263.4}, {2200, 263.4 / std::pow(2000.0 / 300, 5)}});
        TKVLDataObjectDictionary& lobjRelay =
            AddDevice(QStringLiteral("OLR"), QStringLiteral("Thermal"), {{90, 1000}, {1224, 5.4}},
                      {{100, 1000}, {1360, 5.4}});
        TKVLDataObjectDictionary& p = *lobjRelay.GetDictionary(QStringLiteral("Properties"));
        p.WriteAsString(QStringLiteral("AmpereSetting"), QString::fromLatin1(c.mstrSetting));
        if (*c.mstrStartA) {
            p.WriteAsString(cstrMotorStartingCurrentKey, QString::fromLatin1(c.mstrStartA));
            p.WriteAsString(cstrMotorStartingTimeKey, QString::fromLatin1(c.mstrStartS));
        }
        const TCoordinationPairResult lobjPair = CheckOnlyPair();
        EXPECT_TRUE(lobjPair.mobjStarter.mblnActive);
        EXPECT_EQ(lobjPair.menmVerdict, c.menmVerdict);
        EXPECT_NEAR(lobjPair.mdblCrossoverCurrent, 400, 4);
        const TCoordinationRow lrecRow = CoordinationRowOf(lobjPair, Components(), TKVLFmxLang());
        EXPECT_TRUE(lrecRow.mstrNote.startsWith(u"Starter combination, crossover at 400 A"_qs)) << lrecRow.mstrNote.toStdString();
        EXPECT_TRUE(lrecRow.mstrNote.contains(QString::fromLatin1(c.mstrNote))) << lrecRow.mstrNote.toStdString();
        EXPECT_EQ(lrecRow.mstrCurrent, u"400 A");
        if (c.menmVerdict == TCoordinationVerdict::Coordinates) {
            EXPECT_TRUE(lobjPair.marrSpans.empty()) << "the intended crossing is not shaded";
        }
    }
}

TEST_F(CoordinationStudyTest, FaultCurrentAboveTheUpstreamDevicesIsAWarning)
{
    AddBreaker({{150, 1000}, {150, 0.5}, {1e6, 0.5}}, {{150, 1000}, {150, 0.6}, {1e6, 0.6}}, QStringLiteral("10"));
    TKVLDataObjectDictionary& lobjDown = AddBreaker({{100, 1000}, {100, 0.1}, {1000, 0.1}, {1000, 0.01}},
                                                    {{100, 1000}, {100, 0.1}, {1000, 0.1}, {1000, 0.01}},
                                                    QStringLiteral("8"));
    EXPECT_FALSE(CheckOnlyPair().mblnFaultAboveUpstream);
    lobjDown.GetDictionary(QStringLiteral("Properties"))->WriteAsString(cstrFaultCurrentMaxKey, QStringLiteral("20"));
    const TCoordinationPairResult lobjPair = CheckOnlyPair();
    EXPECT_TRUE(lobjPair.mblnFaultAboveUpstream);
    EXPECT_EQ(CoordinationRowOf(lobjPair, Components(), TKVLFmxLang()).mstrNote,
              u"warning: the fault current is set higher than at the upstream device #1");
}

// A view box the system parameters would refuse, built directly: the grid stays bounded.
TEST(CoordinationGridTest, WideRangeIsSampledCoarser)
{
    const TChartCoordinates lobjWide({40, 120}, {2, 0.01}, 43.429, TChartRect{-1e8, 380, 1e8, 120},
                                     TChartRect{1e-30, 1e4, 1e30, 0.01});
    const TCoordinationGrid lobjGrid(lobjWide);
    EXPECT_EQ(lobjGrid.mintCount, cintCoordinationMaxSamples);
    EXPECT_NEAR(lobjGrid.X(lobjGrid.mintCount - 1), 1e8, 1.0);
    std::vector<double> larrBand(size_t(lobjGrid.mintCount), cdblNoTime);
    SampleCurve({{-5e9, 300}, {5e9, 130}}, lobjGrid, larrBand);
    EXPECT_NEAR(larrBand.front(), 216.7, 0.01);
}

// Below a transformer the curves sit at base-voltage amperes; the table says both.
TEST(CoordinationTextTest, CurrentsAreReadAtTheItemsVoltageAndTheBase)
{
    const TKVLFmxLang lobjLang;
    EXPECT_EQ(CoordinationCurrentAtVoltages(lobjLang, 1070, 400, 6600), u"17700 A at 400 V (1070 A at 6600 V)");
    EXPECT_EQ(CoordinationCurrentAtVoltages(lobjLang, 1250, 400, 400), u"1250 A");
    EXPECT_EQ(CoordinationCurrentAtVoltages(lobjLang, std::nan(""), 400, 6600), u"-");
}

TEST(CoordinationTextTest, MarginsAndCurrentsReadTheSameInEveryLocale)
{
    struct TCase
    {
        double mdblAmperes;
        const char* mstrText;
    };
    for (const TCase& c : {TCase{1234.5, "1230 A"}, TCase{98.76, "98.8 A"}, TCase{0.5, "0.500 A"},
                           TCase{std::nan(""), "-"}})
        EXPECT_EQ(CoordinationCurrentText(c.mdblAmperes).toStdString(), c.mstrText);
    EXPECT_EQ(CoordinationMarginText(-0.1504).toStdString(), "-0.150 s");
}

} // namespace

TEST(CoordinationTextTest, AFaultMarkNamesItsItemAndTheAmperesAtTheItemsOwnVoltage)
{
    TKVLFmxLang lobjLang;
    lobjLang.SetFolder(QStringLiteral(TSN_SOURCE_DIR "/resources/Languages"));
    lobjLang.SetDefaultLanguage(QStringLiteral("English"));
    lobjLang.SetLanguage(QStringLiteral("English"));
    TFaultCurrentMarker lrecMarker;
    lrecMarker.mintItem = 2;
    lrecMarker.mdblAmperes = 17600.0; // drawn at 1067 A on a 6600 V axis
    lrecMarker.mintVoltage = 400;
    EXPECT_EQ(FaultMarkerText(&lobjLang, lrecMarker), QStringLiteral("#3 Ik max 17.6 kA at 400 V"));
    lrecMarker.mblnMaximum = false;
    EXPECT_EQ(FaultMarkerText(&lobjLang, lrecMarker), QStringLiteral("#3 Ik min 17.6 kA at 400 V"));
    lobjLang.SetLanguage(QStringLiteral("Japanese"));
    EXPECT_EQ(FaultMarkerText(&lobjLang, lrecMarker), QStringLiteral("#3 最小短絡電流 17.6 kA（400 V）"));
    EXPECT_EQ(FaultMarkerText(nullptr, lrecMarker), QStringLiteral("#3 Ik min 17.6 kA at 400 V"));
}
