// Every fuse, overload relay, motor starter and motor controller curve of the shipped catalogue, read
// back in amperes and seconds, against the limits of the standard it names; and the generators that
// make them, on scratch catalogues: what they write and what they refuse.

#include "catalogue/catalogue_test_support.h"
#include "curves/curve_test_support.h"

#include <QSet>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace CatalogueTest;

const QStringList cobjEdgeKeys = {QStringLiteral("Min"), QStringLiteral("Center"), QStringLiteral("Max")};

struct TEdges
{
    TPointFArray marrCurves[3]; // Min, Center, Max
    const TPointFArray& Min() const { return marrCurves[0]; }
    const TPointFArray& Center() const { return marrCurves[1]; }
    const TPointFArray& Max() const { return marrCurves[2]; }
};

TEdges ReadEdges(const TKVLDataObjectDictionary* aobjCurves)
{
    TEdges lobjEdges;
    for (int i = 0; i < 3; ++i) {
        lobjEdges.marrCurves[i] =
            TKVLPointFHelper::XYArrayFromString(aobjCurves ? aobjCurves->ReadAsString(cobjEdgeKeys[i]) : QString());
    }
    return lobjEdges;
}

// Runs down from the top of the plot: current never falls, time never rises.
void ExpectFalling(const TPointFArray& aarrCurve)
{
    ASSERT_GE(aarrCurve.size(), 2);
    EXPECT_DOUBLE_EQ(aarrCurve.front().y(), 380.57) << "does not start at the top of the plot";
    for (qsizetype i = 1; i < aarrCurve.size(); ++i) {
        EXPECT_GE(aarrCurve[i].x(), aarrCurve[i - 1].x()) << "current falls at point " << i;
        EXPECT_LE(aarrCurve[i].y(), aarrCurve[i - 1].y()) << "time rises at point " << i;
        EXPECT_NE(aarrCurve[i], aarrCurve[i - 1]) << "repeated point " << i;
    }
}

// At every time where either curve has a point, the lower curve lies left of (trips at no more
// current than) the upper one. Compared in current, so that the near-vertical starts of thermal
// curves, where two decimals of time are nothing, do not count as crossings.
void ExpectNotAbove(const TPointFArray& aarrLower, const TPointFArray& aarrUpper, const char* astrWhat)
{
    constexpr double cdblRoundingX = 0.011;
    for (const TPointFArray* larrCurve : {&aarrLower, &aarrUpper}) {
        for (const QPointF& lobjPoint : *larrCurve) {
            const double ldblUpper = CurveXAtY(aarrUpper, lobjPoint.y());
            if (std::isinf(ldblUpper)) {
                continue;
            }
            EXPECT_LE(CurveXAtY(aarrLower, lobjPoint.y()), ldblUpper + cdblRoundingX)
                << astrWhat << " at " << Seconds(lobjPoint.y()) << " s";
        }
    }
}

void ExpectBand(const TEdges& aobjEdges)
{
    for (const TPointFArray& larrCurve : aobjEdges.marrCurves) {
        ExpectFalling(larrCurve);
    }
    ExpectNotAbove(aobjEdges.Min(), aobjEdges.Center(), "Min above Center");
    ExpectNotAbove(aobjEdges.Center(), aobjEdges.Max(), "Center above Max");
}

// A thermal element's "Hot" and "Cold" curves set to adblIr: the cold trip at 7.2 x Ir inside the
// class window, no trip within 2 h at 1.05 x Ir and a trip within 2 h at 1.2 x Ir from cold (the
// controllers' times scaled by the fastest and slowest setting), a hot trip at 1.5 x Ir within the
// class's limit, and hot below cold.
void ExpectThermalElement(const TKVLDataObjectDictionary* aobjCurves, double adblIr, const TTripClass* aobjClass,
                          double adblFastest = 1.0, double adblSlowest = 1.0)
{
    ASSERT_TRUE(aobjCurves);
    const TEdges lobjCold = ReadEdges(aobjCurves->GetDictionary(QStringLiteral("Cold")));
    const TEdges lobjHot = ReadEdges(aobjCurves->GetDictionary(QStringLiteral("Hot")));
    ExpectBand(lobjCold);
    ExpectBand(lobjHot);
    for (int i = 0; i < 3; ++i) {
        ExpectNotAbove(lobjHot.marrCurves[i], lobjCold.marrCurves[i], "hot above cold");
    }
    // Not merely touching: the heat already stored shortens the trip markedly.
    EXPECT_LT(TripSeconds(lobjHot.Center(), 7.2 * adblIr), 0.5 * TripSeconds(lobjCold.Center(), 7.2 * adblIr));
    ExpectOverloadLimits(lobjCold.Min(), lobjCold.Max(), lobjHot.Max(), adblIr, aobjClass, TripSeconds, adblFastest,
                         adblSlowest);
}

// "a,b" ampere range texts.
std::pair<double, double> Range(const QString& astrText)
{
    const QStringList larrParts = astrText.split(u',');
    EXPECT_EQ(larrParts.size(), 2) << astrText.toStdString();
    return {larrParts.value(0).toDouble(), larrParts.value(1).toDouble()};
}

class ShippedMotorCircuitCatalogue : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        marrRows = ShippedRows(QStringLiteral("F_Category IN ('LVPF', 'MVPF', 'OLR', 'MMS', 'CMC')"));
    }
    static void TearDownTestSuite() { marrRows.clear(); }

    // Every Plot entry of every row of a category, with a trace naming it.
    static void ForEachEntry(const QString& astrCategory,
                             const std::function<void(const TCatalogueRow&, const TKVLDataObjectDictionary&)>& aevtCheck)
    {
        int lintEntries = 0;
        for (const auto& lobjRow : marrRows) {
            if (lobjRow->mobjInfo->Category() != astrCategory) {
                continue;
            }
            const TKVLDataObjectArray* lobjPlot = lobjRow->mobjData.Data()->GetArray(QStringLiteral("Plot"));
            ASSERT_TRUE(lobjPlot && lobjPlot->GetCount() > 0) << lobjRow->mobjInfo->ModelNo().toStdString();
            for (int i = 0; i < lobjPlot->GetCount(); ++i) {
                const TKVLDataObjectDictionary* lobjEntry = lobjPlot->GetValue(i)->AsDictionary();
                ASSERT_TRUE(lobjEntry);
                SCOPED_TRACE(QStringLiteral("%1 %2 entry %3")
                                 .arg(astrCategory, lobjRow->mobjInfo->ModelNo())
                                 .arg(i)
                                 .toStdString());
                aevtCheck(*lobjRow, *lobjEntry);
                ++lintEntries;
            }
        }
        EXPECT_GT(lintEntries, 0) << "no " << astrCategory.toStdString() << " entries";
    }

    static inline std::vector<std::unique_ptr<TCatalogueRow>> marrRows;
};

TEST_F(ShippedMotorCircuitCatalogue, EveryCategoryComesFromTwoMakersWithListsMatchingThePlot)
{
    QHash<QString, QSet<QString>> lobjMakers;
    for (const auto& lobjRow : marrRows) {
        SCOPED_TRACE(lobjRow->mobjInfo->ModelNo().toStdString());
        const QString lstrCategory = lobjRow->mobjInfo->Category();
        lobjMakers[lstrCategory].insert(lobjRow->mobjInfo->Manufacturer());
        const TKVLDataObjectDictionary& lobjData = *lobjRow->mobjData.Data();
        const bool lblnHeatElements = lstrCategory == "OLR";
        const QString lstrKey = lblnHeatElements ? QStringLiteral("HeatElement") : QStringLiteral("RatedCurrent");
        // The dialog's list: a comma list, or a dictionary of ampere ranges keyed by the value.
        QStringList larrListed;
        const QString lstrValues = lstrKey + QStringLiteral("Values");
        if (const TKVLDataObjectDictionary* lobjRanges = lobjData.GetDictionary(lstrValues)) {
            for (int i = 0; i < lobjRanges->GetCount(); ++i) {
                larrListed.append(lobjRanges->GetKey(i));
                const auto [ldblLow, ldblHigh] = Range(lobjRanges->ReadAsString(lobjRanges->GetKey(i)));
                EXPECT_LT(ldblLow, ldblHigh);
                EXPECT_LE(ldblHigh, lobjRanges->GetKey(i).toDouble() * 1.5);
            }
        } else {
            larrListed = lobjData.ReadAsString(lstrValues).split(u',');
        }
        EXPECT_TRUE(larrListed.contains(lobjData.ReadAsString(QStringLiteral("Default") + lstrKey)));
        // Exactly one entry per listed value, in the list's order, so that no listed choice is
        // drawn from a substitute.
        QStringList larrPlotted;
        const TKVLDataObjectArray* lobjPlot = lobjData.GetArray(QStringLiteral("Plot"));
        ASSERT_TRUE(lobjPlot);
        for (int i = 0; i < lobjPlot->GetCount(); ++i) {
            larrPlotted.append(lobjPlot->GetValue(i)->AsDictionary()->ReadAsString(lstrKey));
        }
        EXPECT_EQ(larrPlotted, larrListed);
        if (lstrCategory == "MMS") {
            const TKVLDataObjectDictionary* lobjTrips = lobjData.GetDictionary(QStringLiteral("InstantaneousTripValues"));
            ASSERT_TRUE(lobjTrips);
            EXPECT_EQ(lobjTrips->GetCount(), larrListed.size());
        }
        if (lstrCategory == "CMC") {
            EXPECT_TRUE(lobjData.ReadAsString(QStringLiteral("OperatingTimeValues"))
                            .split(u',')
                            .contains(lobjData.ReadAsString(QStringLiteral("DefaultOperatingTime"))));
        }
    }
    for (const char* lstrCategory : {"LVPF", "MVPF", "OLR", "MMS", "CMC"}) {
        EXPECT_GE(lobjMakers.value(QLatin1String(lstrCategory)).size(), 2) << lstrCategory;
    }
}

TEST_F(ShippedMotorCircuitCatalogue, GgFusesPassTheirGatesAndConventionalCurrents)
{
    // The no-melting gates are checked on the permissible curve and the melting ones on the
    // total-clearing curve, so that the whole band passes.
    QHash<double, int> lobjGated;
    double ldblSmallest = cdblInfinity, ldblLargest = 0;
    ForEachEntry(QStringLiteral("LVPF"), [&](const TCatalogueRow& aobjRow, const TKVLDataObjectDictionary& aobjEntry) {
        EXPECT_EQ(aobjRow.mobjData.ReadAsString(QStringLiteral("Standard")), "IEC 60269-2");
        const double ldblIn = aobjEntry.ReadAsString(QStringLiteral("RatedCurrent")).toDouble();
        ldblSmallest = std::min(ldblSmallest, ldblIn);
        ldblLargest = std::max(ldblLargest, ldblIn);
        const TEdges lobjEdges = ReadEdges(aobjEntry.GetDictionary(QStringLiteral("Curves")));
        if (ExpectGgLimits(lobjEdges.Min(), lobjEdges.Max(), ldblIn, TripSeconds)) {
            ++lobjGated[ldblIn];
        }
    });
    EXPECT_EQ(ldblSmallest, 2.0);
    EXPECT_EQ(ldblLargest, 630.0);
    for (const TGgGate& lobjGate : carrGgGates) {
        EXPECT_GE(lobjGated.value(lobjGate.mdblRating), 2) << "both makers offer " << lobjGate.mdblRating << " A";
    }
}

TEST_F(ShippedMotorCircuitCatalogue, FuseCurvesFallFromThePlotTopIntoTheCurrentLimitingRange)
{
    for (const char* lstrCategory : {"LVPF", "MVPF"}) {
        ForEachEntry(QLatin1String(lstrCategory), [&](const TCatalogueRow& aobjRow,
                                                      const TKVLDataObjectDictionary& aobjEntry) {
            const double ldblIn = aobjEntry.ReadAsString(QStringLiteral("RatedCurrent")).toDouble();
            const TEdges lobjEdges = ReadEdges(aobjEntry.GetDictionary(QStringLiteral("Curves")));
            ExpectBand(lobjEdges);
            // Melting becomes adiabatic: the pre-arcing curve runs on down to about 4 ms.
            ASSERT_FALSE(lobjEdges.Center().isEmpty());
            EXPECT_LE(Seconds(lobjEdges.Center().back().y()), 0.0045);
            // Every fuse carries its rated current indefinitely.
            EXPECT_TRUE(std::isinf(TripSeconds(lobjEdges.Min(), ldblIn)));
            if (aobjRow.mobjData.ReadAsString(QStringLiteral("Standard")) == "IEC 60282-1") {
                // The band stays within +/-20 % of the pre-arcing current.
                for (double ldblSeconds : {1000.0, 10.0, 0.1}) {
                    const double ldblCenter = Amperes(CurveXAtY(lobjEdges.Center(), ChartY(ldblSeconds)));
                    EXPECT_GE(Amperes(CurveXAtY(lobjEdges.Min(), ChartY(ldblSeconds))), 0.8 * ldblCenter);
                    EXPECT_LE(Amperes(CurveXAtY(lobjEdges.Max(), ChartY(ldblSeconds))), 1.2 * ldblCenter);
                }
            }
        });
    }
}

TEST_F(ShippedMotorCircuitCatalogue, OverloadRelaysMeetTheirTripClassHotAndCold)
{
    QSet<QString> lobjClasses;
    ForEachEntry(QStringLiteral("OLR"), [&](const TCatalogueRow& aobjRow, const TKVLDataObjectDictionary& aobjEntry) {
        const QString lstrClass = aobjRow.mobjData.ReadAsString(QStringLiteral("TripClass"));
        lobjClasses.insert(lstrClass);
        const TTripClass* lobjClass = FindTripClass(lstrClass);
        ASSERT_TRUE(lobjClass) << lstrClass.toStdString();
        // The curves are drawn for the heat element's own current; the class scales them to the setting.
        ExpectThermalElement(aobjEntry.GetDictionary(QStringLiteral("Curves")),
                             aobjEntry.ReadAsString(QStringLiteral("HeatElement")).toDouble(), lobjClass);
    });
    EXPECT_EQ(lobjClasses, (QSet<QString>{"10A", "10", "20", "30"}));
}

TEST_F(ShippedMotorCircuitCatalogue, MotorStartersTripThermallyByClassAndMagneticallyAtTwelveTimesTheRating)
{
    bool lblnFixed = false, lblnAdjustable = false;
    ForEachEntry(QStringLiteral("MMS"), [&](const TCatalogueRow& aobjRow, const TKVLDataObjectDictionary& aobjEntry) {
        const TKVLDataObjectDictionary& lobjData = *aobjRow.mobjData.Data();
        const QString lstrRated = aobjEntry.ReadAsString(QStringLiteral("RatedCurrent"));
        const double ldblRated = lstrRated.toDouble();
        const TKVLDataObjectDictionary* lobjCurves = aobjEntry.GetDictionary(QStringLiteral("Curves"));
        ASSERT_TRUE(lobjCurves);
        const TEdges lobjInst = ReadEdges(lobjCurves->GetDictionary(QStringLiteral("INST")));
        ExpectBand(lobjInst);
        const double ldblTrip =
            lobjData.GetDictionary(QStringLiteral("InstantaneousTripValues"))->ReadAsString(lstrRated).toDouble();
        EXPECT_NEAR(ldblTrip, 12 * ldblRated, 0.006);
        // Min, Center and Max drop within +/-20 % of the trip current, the Center at it.
        const double larrLow[] = {0.8, 1.0, 1.0};
        const double larrHigh[] = {1.0, 1.0, 1.2};
        for (int i = 0; i < 3; ++i) {
            const TPointFArray& larrCurve = lobjInst.marrCurves[i];
            ASSERT_EQ(larrCurve.size(), 2) << "a drop from the top of the plot";
            EXPECT_EQ(larrCurve[0].x(), larrCurve[1].x());
            EXPECT_LE(Seconds(larrCurve[1].y()), 0.01 * cdblReadFactor);
            const double ldblShare = Amperes(larrCurve[0].x()) / ldblTrip;
            EXPECT_GE(ldblShare * cdblReadFactor, larrLow[i]);
            EXPECT_LE(ldblShare / cdblReadFactor, larrHigh[i]);
        }
        const TKVLDataObjectDictionary* lobjRanges = lobjData.GetDictionary(QStringLiteral("RatedCurrentValues"));
        if (!lobjRanges) {
            // Fixed models are the magnetic trip alone.
            lblnFixed = true;
            EXPECT_FALSE(lobjCurves->Exists(QStringLiteral("TD")));
            return;
        }
        lblnAdjustable = true;
        // The thermal curves are recorded at the lowest setting of the range.
        const double ldblLowest = Range(lobjRanges->ReadAsString(lstrRated)).first;
        const TKVLDataObjectDictionary* lobjTD = lobjCurves->GetDictionary(QStringLiteral("TD"));
        ExpectThermalElement(lobjTD, ldblLowest, FindTripClass(lobjData.ReadAsString(QStringLiteral("TripClass"))));
        // Moved to the highest setting, the thermal curve still runs past the magnetic trip, so that
        // the two meet whatever the setting.
        const TPointFArray larrHotMax =
            TKVLPointFHelper::XYArrayFromString(lobjTD->GetDictionary(QStringLiteral("Hot"))->ReadAsString("Max"));
        ASSERT_FALSE(larrHotMax.isEmpty());
        EXPECT_GT(Amperes(larrHotMax.back().x()) * ldblRated / ldblLowest, 1.2 * ldblTrip);
    });
    EXPECT_TRUE(lblnFixed && lblnAdjustable);
}

TEST_F(ShippedMotorCircuitCatalogue, MotorControllersTripAtTheirOperatingTimeAtSixTimesTheSetting)
{
    ForEachEntry(QStringLiteral("CMC"), [&](const TCatalogueRow& aobjRow, const TKVLDataObjectDictionary& aobjEntry) {
        const double ldblIr = aobjEntry.ReadAsString(QStringLiteral("RatedCurrent")).toDouble();
        const double ldblTime = aobjEntry.ReadAsString(QStringLiteral("OperatingTime")).toDouble();
        const QStringList larrTimes =
            aobjRow.mobjData.ReadAsString(QStringLiteral("OperatingTimeValues")).split(u',');
        const TKVLDataObjectDictionary* lobjCurves = aobjEntry.GetDictionary(QStringLiteral("Curves"));
        ASSERT_TRUE(lobjCurves);
        // The class stretches the curves in time from the entry's operating time to the setting.
        ExpectThermalElement(lobjCurves, ldblIr, nullptr, larrTimes.first().toDouble() / ldblTime,
                             larrTimes.last().toDouble() / ldblTime);
        const TEdges lobjCold = ReadEdges(lobjCurves->GetDictionary(QStringLiteral("Cold")));
        EXPECT_NEAR(TripSeconds(lobjCold.Center(), 6 * ldblIr) / ldblTime, 1.0, 0.01);
    });
}

// ---------------------------------------------------------------------------
// The generators on scratch catalogues. Line numbers matter to the fault tables.

// A series of one model "M" whose parameters change one thing: the series' parameters start on
// line 3, the model's on the line after them.
QByteArray ScratchSeries(const char* astrCategory, const char* astrGenerator, const QByteArray& abytParameters,
                         const QByteArray& abytModelParameters)
{
    return QByteArray("{\n\"Defaults\": {\"Category\": \"") + astrCategory +
           "\", \"Manufacturer\": \"Korvane Electric\", \"Generator\": \"" + astrGenerator + "\",\n" +
           "\"Parameters\": {" + abytParameters + "}},\n\"Models\": [{\"ModelNo\": \"M\",\n\"Parameters\": {\n" +
           abytModelParameters + "}}]}\n";
}

QByteArray FuseSeries(const QByteArray& abytModelParameters) // model from line 11
{
    return ScratchSeries("LVPF", "Fuse",
                         "\"Standard\": \"IEC 60269-2\", \"RatedCurrents\": [16, 63, 100],\n"   // 3
                         "\"PreArcing\": {\"Asymptote\": 1.4, \"AdiabaticShare\": 0.3,\n"       // 4
                         "\"Anchors\": [{\"RatedCurrent\": 16, \"At10s\": 2.6, \"At100ms\": 7},\n" // 5
                         "{\"RatedCurrent\": 100, \"At10s\": 3.6, \"At100ms\": 10.9}]},\n"      // 6
                         "\"Band\": {\"Permissible\": 0.9, \"Clearing\": 1.1, \"ArcingTime\": 0.004},\n" // 7
                         "\"EndTime\": 0.004",                                                 // 8
                         abytModelParameters);
}

QByteArray OverloadSeries(const QByteArray& abytModelParameters) // model from line 9
{
    return ScratchSeries("OLR", "OverloadRelay",
                         "\"Standard\": \"IEC 60947-4-1\", \"TripClass\": \"10\",\n" // 3
                         "\"HeatElements\": [[9, 7, 11], [15, 12, 18]],\n"                // 4
                         "\"Thermal\": {\"Min\": {\"Pickup\": 1.08, \"Time\": 5},\n"      // 5
                         "\"Max\": {\"Pickup\": 1.16, \"Time\": 9}}",                    // 6
                         abytModelParameters);
}

QByteArray StarterSeries(const QByteArray& abytModelParameters) // model from line 7
{
    return ScratchSeries("MMS", "MotorStarter",
                         "\"Standard\": \"IEC 60947-4-1\",\n"                         // 3
                         "\"Instantaneous\": {\"Multiple\": 12, \"Tolerance\": 20}", // 4
                         abytModelParameters);
}

QByteArray ControllerSeries(const QByteArray& abytModelParameters) // model from line 9
{
    return ScratchSeries("CMC", "MotorController",
                         "\"Standard\": \"IEC 60947-4-1\", \"RatedCurrents\": [10, 20],\n" // 3
                         "\"OperatingTimes\": [2, 10, 30], \"DefaultOperatingTime\": 10,\n"  // 4
                         "\"Thermal\": {\"Min\": {\"Pickup\": 1.08, \"TimeFactor\": 0.8},\n" // 5
                         "\"Max\": {\"Pickup\": 1.16, \"TimeFactor\": 1.25}}",             // 6
                         abytModelParameters);
}

// Compiles a source that must pass and reads the one model's data.
void CompiledData(const QByteArray& abytSource, const char* astrCategory, const char* astrModel,
                  TKVLDataObject& lobjData)
{
    TScratchCatalogue lobjCatalogue(abytSource);
    QString lstrErrors;
    EXPECT_EQ(lobjCatalogue.Compile(lstrErrors), 0) << lstrErrors.toStdString();
    const auto lobjInfo = TApplicationDataModule(lobjCatalogue.Output())
                              .GetComponentInfo(QLatin1String(astrCategory), "`Korvane Electric`", astrModel);
    EXPECT_TRUE(lobjInfo);
    if (lobjInfo) {
        lobjData.Parse(lobjInfo->Data());
    }
}

TPointFArray Curve(const TKVLDataObject& aobjData, const char* astrPath)
{
    return TKVLPointFHelper::XYArrayFromString(aobjData.FindAndReadAsString(QLatin1String(astrPath)));
}

TEST(FuseGenerator, PreArcingCurvePassesItsAnchorsBetweenAnchorRatings)
{
    TKVLDataObject lobjData;
    CompiledData(FuseSeries(""), "LVPF", "M", lobjData);
    EXPECT_EQ(lobjData.ReadAsString("RatedCurrentValues"), "16,63,100");
    EXPECT_EQ(lobjData.ReadAsString("DefaultRatedCurrent"), "100");
    // 16 A melts in 10 s at 2.6 x In and in 0.1 s at 7 x In; 63 A at the multiples interpolated on
    // log scales between the 16 A and 100 A anchors.
    const TPointFArray larr16 = Curve(lobjData, "Plot[0].Curves.Center");
    EXPECT_NEAR(Amperes(CurveXAtY(larr16, ChartY(10))), 2.6 * 16, 0.05);
    EXPECT_NEAR(Amperes(CurveXAtY(larr16, ChartY(0.1))), 7 * 16, 0.15);
    const double ldblShare = std::log(63.0 / 16) / std::log(100.0 / 16);
    const TPointFArray larr63 = Curve(lobjData, "Plot[1].Curves.Center");
    EXPECT_NEAR(Amperes(CurveXAtY(larr63, ChartY(10))) / 63, 2.6 * std::pow(3.6 / 2.6, ldblShare), 0.005);
    // The total-clearing curve is 1.1 times the pre-arcing current plus 4 ms of arcing.
    const TPointFArray larrMax = Curve(lobjData, "Plot[0].Curves.Max");
    EXPECT_NEAR(Amperes(CurveXAtY(larrMax, ChartY(10.004))), 1.1 * 2.6 * 16, 0.1);
}

TEST(MotorStarterGenerator, RecordsTheThermalCurveAtTheLowestSettingAndTheTripInAmperes)
{
    TKVLDataObject lobjData;
    CompiledData(
        StarterSeries("\"TripClass\": \"10\", \"SettingRanges\": [[16, 10, 16]],\n"
                      "\"Thermal\": {\"Min\": {\"Pickup\": 1.08, \"Time\": 5}, \"Max\": {\"Pickup\": 1.16, \"Time\": 9}}\n"),
        "MMS", "M", lobjData);
    EXPECT_EQ(lobjData.FindAndReadAsString("RatedCurrentValues.16"), "10,16");
    EXPECT_EQ(lobjData.FindAndReadAsString("InstantaneousTripValues.16"), "192");
    // The Center edge lies halfway (on log scales) between Min and Max: sqrt(5 x 9) s at 7.2 x 10 A.
    EXPECT_NEAR(TripSeconds(Curve(lobjData, "Plot[0].Curves.TD.Cold.Center"), 72), std::sqrt(45.0), 0.02);
    EXPECT_NEAR(Amperes(Curve(lobjData, "Plot[0].Curves.INST.Center").front().x()), 192, 0.1);
}

TEST(MotorControllerGenerator, DrawsTheDefaultOperatingTimeAtSixTimesTheRating)
{
    TKVLDataObject lobjData;
    CompiledData(ControllerSeries(""), "CMC", "M", lobjData);
    EXPECT_EQ(lobjData.ReadAsString("OperatingTimeValues"), "2,10,30");
    EXPECT_EQ(lobjData.FindAndReadAsString("Plot[1].OperatingTime"), "10");
    EXPECT_NEAR(TripSeconds(Curve(lobjData, "Plot[1].Curves.Cold.Center"), 120), 10, 0.02);
    EXPECT_LT(TripSeconds(Curve(lobjData, "Plot[1].Curves.Hot.Center"), 120), 10);
}

class MotorCircuitGeneratorFaultTest : public ::testing::TestWithParam<TParameterFault>
{
};

TEST_P(MotorCircuitGeneratorFaultTest, RefusesWithFileLineAndReason)
{
    ExpectRefusal(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MotorCircuitGeneratorFaultTest,
    ::testing::Values(
        TParameterFault{"fuse_melts_inside_the_10s_gate",
                        FuseSeries("\"PreArcing\": {\"Asymptote\": 1.4, \"AdiabaticShare\": 0.3,\n"
                                   "\"Anchors\": [{\"RatedCurrent\": 16, \"At10s\": 2.2, \"At100ms\": 7}]}\n"),
                        11, "requires no operation within 10s"},
        TParameterFault{"fuse_holds_the_fusing_current",
                        FuseSeries("\"Band\": {\"Permissible\": 0.9, \"Clearing\": 1.2, \"ArcingTime\": 0.004}\n"), 4,
                        "Max curve operates at 25.6 A after never; IEC 60269-2 requires operation within 3600s"},
        TParameterFault{"fuse_anchors_out_of_order",
                        FuseSeries("\"PreArcing\": {\"Asymptote\": 1.4, \"AdiabaticShare\": 0.3,\n"
                                   "\"Anchors\": [{\"RatedCurrent\": 16, \"At10s\": 8, \"At100ms\": 7}]}\n"),
                        12, "needs Asymptote < At10s < At100ms"},
        TParameterFault{"fuse_permissible_right_of_pre_arcing",
                        FuseSeries("\"Band\": {\"Permissible\": 1.05, \"Clearing\": 1.1, \"ArcingTime\": 0.004}\n"), 11,
                        "must be below 1"},
        TParameterFault{"mv_fuse_band_too_wide",
                        FuseSeries("\"Standard\": \"IEC 60282-1\",\n"
                                   "\"Band\": {\"Permissible\": 0.75, \"Clearing\": 1.1, \"ArcingTime\": 0.004}\n"),
                        12, "may not leave +/-20 %"},
        TParameterFault{"relay_outside_class_window", OverloadSeries("\"TripClass\": \"20\"\n"), 5,
                        "class 20 requires above 6s up to 20s"},
        TParameterFault{"relay_slow_from_hot",
                        OverloadSeries("\"TripClass\": \"10A\",\n"
                                       "\"Thermal\": {\"Min\": {\"Pickup\": 1.08, \"Time\": 3},\n"
                                       "\"Max\": {\"Pickup\": 1.19, \"Time\": 10}}\n"),
                        11, "trips at 1.5 x Ir from hot after"},
        TParameterFault{"relay_trips_at_non_tripping_current",
                        OverloadSeries("\"Thermal\": {\"Min\": {\"Pickup\": 1.04, \"Time\": 5},\n"
                                       "\"Max\": {\"Pickup\": 1.16, \"Time\": 9}}\n"),
                        9, "requires no trip within 7200s"},
        TParameterFault{"relay_unknown_class", OverloadSeries("\"TripClass\": \"15\"\n"), 9, "is not a trip class"},
        TParameterFault{"heat_element_outside_its_range", OverloadSeries("\"HeatElements\": [[9, 10, 11]]\n"), 9,
                        "needs minimum <= rated <= maximum"},
        TParameterFault{"fixed_starter_with_trip_class", StarterSeries("\"RatedCurrents\": [16],\n\"TripClass\": \"10\"\n"),
                        8, "only adjustable starters have a thermal element"},
        TParameterFault{"starter_both_fixed_and_adjustable",
                        StarterSeries("\"RatedCurrents\": [16],\n\"SettingRanges\": [[16, 10, 16]]\n"), 8,
                        "give either"},
        TParameterFault{"starter_magnetic_tolerance",
                        StarterSeries("\"RatedCurrents\": [16],\n\"Instantaneous\": {\"Multiple\": 12, \"Tolerance\": 25}\n"),
                        8, "must not exceed 20 %"},
        TParameterFault{"controller_too_slow_at_longest_time", ControllerSeries("\"OperatingTimes\": [2, 10, 300]\n"), 6,
                        "requires a trip within 7200s"},
        TParameterFault{"controller_center_not_the_operating_time",
                        ControllerSeries("\"Thermal\": {\"Min\": {\"Pickup\": 1.08, \"TimeFactor\": 0.8},\n"
                                         "\"Center\": {\"Pickup\": 1.12, \"TimeFactor\": 0.9},\n"
                                         "\"Max\": {\"Pickup\": 1.16, \"TimeFactor\": 1.25}}\n"),
                        10, "must be 1"}),
    FaultName);

} // namespace
