// Every thermal-magnetic breaker curve of the shipped catalogue is checked
// against the limits of the standard it names, on the point arrays as the
// program reads them; and the generator that makes them refuses parameters
// that would break those limits, pointing at the faulty line.

#include "catalogue/catalogue_test_support.h"
#include "curves/curve_test_support.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace CatalogueTest;

// One catalogue curve set with what is needed to judge it.
struct TPlotEntry
{
    // Entries fills this with the category, model number, rating text and setting text.
    // SCOPED_TRACE in ForEachEntry prints it with every failure of a curve check.
    QString mstrContext; // "MCB KMB63-C 16 A" for messages
    QString mstrCategory;
    QString mstrStandard;
    QString mstrCurveType;
    double mdblRating = 0;
    double mdblSetting = 0;     // instantaneous setting, percent of In (IEC 60947-2)
    TPointFArray marrCurves[3]; // Min, Center, Max
};

using TBreakerRow = TCatalogueRow;

// Fixture shared by the catalogue tests. SetUpTestSuite reads the rows into marrRows once per
// suite. Each TEST_F walks them either directly or through ForEachEntry.
class ShippedBreakerCatalogue : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Selects MCCB, ELCB and MCB rows whose subcategory does not start with "SolidState." or
        // "ThermalMagnetic.". ListsMatchThePlotEntries then requires the subcategory to be exactly
        // "ThermalMagnetic".
        marrRows = ShippedRows(QStringLiteral(
            "F_Category IN ('MCCB', 'ELCB', 'MCB') AND F_SubCategory NOT LIKE 'SolidState.%' "
            "AND F_SubCategory NOT LIKE 'ThermalMagnetic.%'"));
    }
    // marrRows is static, so without this clear the rows would be kept until program exit.
    static void TearDownTestSuite() { marrRows.clear(); }

    // Turns a row's Plot array into one TPlotEntry per element, in stored order. Standard, curve
    // type and category come from the row and are the same for each entry. Rating, setting and the
    // three curves come from the element. A row without Plot gives an empty vector, which
    // ForEachEntry reports.
    static std::vector<TPlotEntry> Entries(const TBreakerRow& aobjRow)
    {
        std::vector<TPlotEntry> larrEntries;
        const TKVLDataObjectDictionary& lobjData = *aobjRow.mobjData.Data();
        const TKVLDataObjectArray* lobjPlot = lobjData.GetArray(QStringLiteral("Plot"));
        if (!lobjPlot) {
            return larrEntries;
        }
        for (int i = 0; i < lobjPlot->GetCount(); ++i) {
            const TKVLDataObjectDictionary* lobjEntry = lobjPlot->GetValue(i)->AsDictionary();
            TPlotEntry lobjPlotEntry;
            lobjPlotEntry.mstrCategory = aobjRow.mobjInfo->Category();
            lobjPlotEntry.mstrStandard = lobjData.ReadAsString(QStringLiteral("Standard"));
            lobjPlotEntry.mstrCurveType = lobjData.ReadAsString(QStringLiteral("CurveType"));
            lobjPlotEntry.mdblRating = lobjEntry->ReadAsString(QStringLiteral("RatedCurrent")).toDouble();
            lobjPlotEntry.mdblSetting =
                lobjEntry->ReadAsString(QStringLiteral("InstantaneousTripValue")).toDouble();
            lobjPlotEntry.mstrContext =
                QStringLiteral("%1 %2 %3 A %4")
                    .arg(aobjRow.mobjInfo->Category(), aobjRow.mobjInfo->ModelNo(),
                         lobjEntry->ReadAsString(QStringLiteral("RatedCurrent")),
                         lobjEntry->ReadAsString(QStringLiteral("InstantaneousTripValue")));
            // When an entry has no Curves dictionary, each of the three arrays is parsed from an
            // empty QString instead of being skipped.
            const TKVLDataObjectDictionary* lobjCurves = lobjEntry->GetDictionary(QStringLiteral("Curves"));
            // The key order Min, Center, Max must match marrCurves, which the checks read as [0],
            // [1] and [2].
            const char* carrKeys[] = {"Min", "Center", "Max"};
            for (int k = 0; k < 3; ++k) {
                lobjPlotEntry.marrCurves[k] = TKVLPointFHelper::XYArrayFromString(
                    lobjCurves ? lobjCurves->ReadAsString(QString::fromLatin1(carrKeys[k])) : QString());
            }
            larrEntries.push_back(std::move(lobjPlotEntry));
        }
        return larrEntries;
    }

    // Every curve of every row, with a failure message naming the curve.
    template <typename TCheck> static void ForEachEntry(TCheck aevtCheck)
    {
        // An ASSERT here returns only from ForEachEntry. An empty row set therefore fails the
        // calling test without running any check.
        ASSERT_FALSE(marrRows.empty()) << "no breaker rows in " << cstrDatabase.toStdString();
        for (const auto& lobjRow : marrRows) {
            const std::vector<TPlotEntry> larrEntries = Entries(*lobjRow);
            // EXPECT rather than ASSERT, so a row without entries is reported and the remaining
            // rows are still checked.
            EXPECT_FALSE(larrEntries.empty())
                << lobjRow->mobjInfo->ModelNo().toStdString() << ": no Plot entries";
            for (const TPlotEntry& lobjEntry : larrEntries) {
                // Lets failures of the same check on different ratings or settings of one model be
                // told apart.
                SCOPED_TRACE(lobjEntry.mstrContext.toStdString());
                // An ASSERT inside the check returns only from the lambda, so the remaining
                // entries are still checked.
                aevtCheck(lobjEntry);
            }
        }
    }

    // Filled in SetUpTestSuite and emptied in TearDownTestSuite; the tests only read it.
    static inline std::vector<std::unique_ptr<TBreakerRow>> marrRows;
};

// Checks the lists each row offers against its Plot entries. Covered are: the standard by
// category, the subcategory, the defaults being among the listed values, the last rating against
// the frame currents, and one entry per rating and setting pair in order.
TEST_F(ShippedBreakerCatalogue, ListsMatchThePlotEntries)
{
    for (const auto& lobjRow : marrRows) {
        SCOPED_TRACE(lobjRow->mobjInfo->ModelNo().toStdString());
        const TKVLDataObject& lobjData = lobjRow->mobjData;
        const QString lstrStandard = lobjData.ReadAsString(QStringLiteral("Standard"));
        // MCB rows must name IEC 60898-1, and MCCB and ELCB rows IEC 60947-2. The curve tests pick
        // their limits from this Standard text.
        EXPECT_EQ(lstrStandard, lobjRow->mobjInfo->Category() == "MCB" ? "IEC 60898-1" : "IEC 60947-2");
        EXPECT_EQ(lobjRow->mobjInfo->SubCategory(), "ThermalMagnetic");

        const QStringList larrRatings =
            lobjData.ReadAsString(QStringLiteral("RatedCurrentValues")).split(u',');
        // Compared as text, so the default must be spelt exactly as in the list.
        EXPECT_TRUE(larrRatings.contains(lobjData.ReadAsString(QStringLiteral("DefaultRatedCurrent"))));
        // A rating never exceeds the largest frame of the model.
        double ldblLargestFrame = 0;
        // FrameCurrent holds one or more frame ratings separated by '|', and empty parts are
        // skipped. For example, "63|125" gives a largest frame of 125.
        for (const QString& lstrFrame : lobjRow->mobjInfo->FrameCurrent().split(u'|', Qt::SkipEmptyParts)) {
            ldblLargestFrame = std::max(ldblLargestFrame, lstrFrame.toDouble());
        }
        // Only the last listed rating is compared, so this check relies on RatedCurrentValues
        // being in ascending order.
        EXPECT_LE(larrRatings.last().toDouble(), ldblLargestFrame);

        // Starts as one empty setting, so that models without InstantaneousTripValues still give
        // one key per rating in the product below, e.g. "16/".
        QStringList larrSettings{QString()};
        if (lobjData.Data()->Exists(QStringLiteral("InstantaneousTripValues"))) {
            larrSettings = lobjData.ReadAsString(QStringLiteral("InstantaneousTripValues")).split(u',');
            EXPECT_TRUE(larrSettings.contains(
                lobjData.ReadAsString(QStringLiteral("DefaultInstantaneousTripValue"))));
        }
        // Exactly one entry for every offered rating and setting, so that the
        // dialog never picks a substitute for a listed choice.
        QStringList larrExpected;
        // Keys are built rating by rating, with the settings inner. A rating of 100 with settings
        // 500,1000 gives "100/500", "100/1000". The QStringList comparison below is
        // order-sensitive, so the Plot entries must follow this order.
        for (const QString& lstrRating : larrRatings) {
            for (const QString& lstrSetting : larrSettings) {
                larrExpected.append(lstrRating + u'/' + lstrSetting);
            }
        }
        QStringList larrFound;
        for (const TPlotEntry& lobjEntry : Entries(*lobjRow)) {
            // The setting text stays empty when the model lists no settings, matching the keys
            // built above. Otherwise the stored number is turned back into text with NumberToText,
            // so it must format the same as the listed text.
            const QString lstrSetting = larrSettings.size() > 1 || !larrSettings[0].isEmpty()
                                            ? TKVLJSONHelper::NumberToText(lobjEntry.mdblSetting)
                                            : QString();
            larrFound.append(TKVLJSONHelper::NumberToText(lobjEntry.mdblRating) + u'/' + lstrSetting);
        }
        // A missing, extra, duplicate or misordered entry each changes the list and fails here.
        EXPECT_EQ(larrFound, larrExpected);
    }
}

// Checks the shape of every stored curve: 2 to 80 points, starting exactly at the plot top and
// ending below the 0.1 s line in a vertical step. Along the curve, current never falls, time never
// rises and no point repeats.
TEST_F(ShippedBreakerCatalogue, CurvesRunMonotonicallyFromThePlotTopToTheClearingTime)
{
    ForEachEntry([](const TPlotEntry& aobjEntry) {
        for (const TPointFArray& larrCurve : aobjEntry.marrCurves) {
            // A curve with fewer than two points ends this entry's check before size() - 2 is
            // indexed below.
            ASSERT_GE(larrCurve.size(), 2);
            EXPECT_LE(larrCurve.size(), 80) << "too many points for a fast build";
            EXPECT_DOUBLE_EQ(larrCurve.front().y(), 380.57) << "does not start at the top of the plot";
            // Chart Y grows with time, so a last point below ChartY(0.1) means the curve reaches a
            // time shorter than 0.1 s.
            EXPECT_LT(larrCurve.back().y(), ChartY(0.1)) << "does not reach the instantaneous clearing time";
            // The last two points share X: the vertical drop of the instantaneous release.
            EXPECT_EQ(larrCurve.back().x(), larrCurve[larrCurve.size() - 2].x())
                << "does not end in a vertical drop";
            // Equal X (a vertical run) and equal Y (a horizontal run) are each allowed, but not
            // both at once, which the repeated-point check catches.
            for (qsizetype i = 1; i < larrCurve.size(); ++i) {
                EXPECT_GE(larrCurve[i].x(), larrCurve[i - 1].x()) << "current falls at point " << i;
                EXPECT_LE(larrCurve[i].y(), larrCurve[i - 1].y()) << "time rises at point " << i;
                EXPECT_NE(larrCurve[i], larrCurve[i - 1]) << "repeated point " << i;
            }
        }
    });
}

// At every time, the current read off Min must not exceed Center's, and Center's must not exceed
// Max's, up to one stored rounding step.
TEST_F(ShippedBreakerCatalogue, MinCenterMaxStayInOrderAtEveryTime)
{
    // One rounding step of the stored two decimals.
    constexpr double cdblRounding = 0.01;
    ForEachEntry([&](const TPlotEntry& aobjEntry) {
        // Times are gathered from all three curves, so a crossing near a vertex of any one of them
        // is sampled.
        std::vector<double> larrTimes;
        for (const TPointFArray& larrCurve : aobjEntry.marrCurves) {
            for (qsizetype i = 0; i < larrCurve.size(); ++i) {
                larrTimes.push_back(larrCurve[i].y());
                if (i > 0) {
                    // Midpoints catch crossings between vertices. For example, points at Y 200 and
                    // 180 add a sample at 190.
                    larrTimes.push_back((larrCurve[i].y() + larrCurve[i - 1].y()) / 2);
                }
            }
        }
        for (double ldblY : larrTimes) {
            const double ldblMin = CurveXAtY(aobjEntry.marrCurves[0], ldblY);
            const double ldblCenter = CurveXAtY(aobjEntry.marrCurves[1], ldblY);
            const double ldblMax = CurveXAtY(aobjEntry.marrCurves[2], ldblY);
            // cdblRounding lets curves that meet within 0.01 pass, e.g. Min 85.34 against Center
            // 85.33.
            EXPECT_LE(ldblMin, ldblCenter + cdblRounding) << "at Y " << ldblY;
            EXPECT_LE(ldblCenter, ldblMax + cdblRounding) << "at Y " << ldblY;
        }
    });
}

// IEC 60898-1 and IEC 60947-2 give the conventional time as 1 h up to 63 A
// and 2 h above. The curves are checked against the stricter reading of both:
// no trip at the non-tripping current for 2 h, a trip at the tripping current
// within 1 h.
TEST_F(ShippedBreakerCatalogue, ConventionalCurrentsHoldAndTripWithinTheConventionalTime)
{
    ForEachEntry([](const TPlotEntry& aobjEntry) {
        const bool lblnMiniature = aobjEntry.mstrStandard == "IEC 60898-1";
        // For example, a 16 A MCB gives 18.08 A non-tripping and 23.2 A tripping, and a 100 A MCCB
        // gives 105 A and 130 A.
        const double ldblNonTripping = (lblnMiniature ? 1.13 : 1.05) * aobjEntry.mdblRating;
        const double ldblTripping = (lblnMiniature ? 1.45 : 1.30) * aobjEntry.mdblRating;
        // Min is the fastest curve, so if it holds for at least 2 h, the whole band holds. Larger
        // chart Y means a longer time.
        EXPECT_GE(TripY(aobjEntry.marrCurves[0], ChartX(ldblNonTripping)), ChartY(7200))
            << "Min trips at the conventional non-tripping current within 2 h";
        // Max is the slowest curve, so only it needs to be checked for tripping within 1 h.
        EXPECT_LE(TripY(aobjEntry.marrCurves[2], ChartX(ldblTripping)), ChartY(3600))
            << "Max does not trip at the conventional tripping current within 1 h";
    });
}

TEST_F(ShippedBreakerCatalogue, MiniatureBreakersTripAt255TimesInWithinTheirWindow)
{
    ForEachEntry([](const TPlotEntry& aobjEntry) {
        // Entries under IEC 60947-2 return at once and pass this test.
        if (aobjEntry.mstrStandard != "IEC 60898-1") {
            return;
        }
        const double ldblX = ChartX(2.55 * aobjEntry.mdblRating);
        // A 40 A breaker is tested at 102 A and may take up to 120 s; a 32 A one at 81.6 A must
        // trip within 60 s.
        const double ldblLatest = aobjEntry.mdblRating <= 32 ? 60 : 120;
        // At the same current, Min must not trip before 1 s.
        EXPECT_GE(TripY(aobjEntry.marrCurves[0], ldblX), ChartY(1)) << "Min trips at 2.55 x In before 1 s";
        EXPECT_LE(TripY(aobjEntry.marrCurves[2], ldblX), ChartY(ldblLatest))
            << "Max trips at 2.55 x In after " << ldblLatest << " s";
    });
}

TEST_F(ShippedBreakerCatalogue, InstantaneousReleaseStaysInsideItsBand)
{
    // The band ends are multiples of In. For IEC 60898-1 they come from the curve type (B 3 to 5,
    // C 5 to 10, D 10 to 20); otherwise they come from the setting.
    ForEachEntry([](const TPlotEntry& aobjEntry) {
        double ldblLow = 0;
        double ldblHigh = 0;
        if (aobjEntry.mstrStandard == "IEC 60898-1") {
            const struct
            {
                const char* mstrType;
                double mdblLow;
                double mdblHigh;
            } carrTypes[] = {{"B", 3, 5}, {"C", 5, 10}, {"D", 10, 20}};
            for (const auto& lobjType : carrTypes) {
                if (aobjEntry.mstrCurveType == QLatin1String(lobjType.mstrType)) {
                    ldblLow = lobjType.mdblLow;
                    ldblHigh = lobjType.mdblHigh;
                }
            }
            // A curve type other than B, C or D leaves ldblLow at 0 and ends this entry's check
            // here.
            ASSERT_GT(ldblLow, 0) << "unknown curve type \"" << aobjEntry.mstrCurveType.toStdString() << "\"";
        } else {
            // Magnetic release: +/-20 % of its setting.
            ASSERT_GT(aobjEntry.mdblSetting, 100) << "no instantaneous setting";
            // For example, a setting of 1000 on 100 A gives 8 x In to 12 x In, that is 800 A to
            // 1200 A.
            ldblLow = 0.8 * aobjEntry.mdblSetting / 100;
            ldblHigh = 1.2 * aobjEntry.mdblSetting / 100;
        }
        // At the band's low end Min must not yet trip within 0.1 s. At its high end Max must
        // already trip within 0.1 s.
        EXPECT_GE(TripY(aobjEntry.marrCurves[0], ChartX(ldblLow * aobjEntry.mdblRating)), ChartY(0.1))
            << "Min trips within 0.1 s at " << ldblLow << " x In";
        EXPECT_LE(TripY(aobjEntry.marrCurves[2], ChartX(ldblHigh * aobjEntry.mdblRating)), ChartY(0.1))
            << "Max does not trip within 0.1 s at " << ldblHigh << " x In";
    });
}

// Each deprecated row must name its replacements in ReplacedTo, separated by '|'. Each one must
// exist under the same category and manufacturer and must not be deprecated itself.
TEST_F(ShippedBreakerCatalogue, WithdrawnModelsNameAnAvailableReplacement)
{
    for (const auto& lobjRow : marrRows) {
        const TTSNComponentInfo& lobjInfo = *lobjRow->mobjInfo;
        if (!lobjInfo.Deprecated()) {
            continue;
        }
        SCOPED_TRACE(lobjInfo.ModelNo().toStdString());
        EXPECT_FALSE(lobjInfo.ReplacedTo().isEmpty());
        // An empty ReplacedTo still splits into one empty name, which is looked up as well after
        // the EXPECT above fails.
        for (const QString& lstrModel : lobjInfo.ReplacedTo().split(u'|')) {
            // A new data module on cstrDatabase is opened for each lookup.
            const auto lobjReplacement =
                TApplicationDataModule(cstrDatabase)
                    .GetComponentInfo(lobjInfo.Category(), lobjInfo.Manufacturer(), lstrModel);
            ASSERT_TRUE(lobjReplacement) << lstrModel.toStdString() << " is not in the catalogue";
            EXPECT_EQ(lobjReplacement->Deprecated(), 0) << lstrModel.toStdString() << " is withdrawn too";
        }
    }
}

// ---------------------------------------------------------------------------
// The generator on scratch catalogues.

// A miniature series whose models each change one thing; line numbers matter
// to the fault table below.
QByteArray MiniatureSeries(const QByteArray& abytModelParameters)
{
    return "{\n"                                                                             // 1
           "\"Defaults\": {\"Category\": \"MCB\", \"Manufacturer\": \"Korvane Electric\",\n" // 2
           "\"Generator\": \"ThermalMagnetic\",\n"                                           // 3
           "\"Parameters\": {\n"                                                             // 4
           "\"Standard\": \"IEC 60898-1\",\n"                                                // 5
           "\"RatedCurrents\": [10, 40],\n"                                                  // 6
           "\"Thermal\": {\n"                                                                // 7
           "\"Min\": {\"Pickup\": 1.2, \"TimeConstant\": 20},\n"                             // 8
           "\"Max\": {\"Pickup\": 1.4, \"TimeConstant\": 100}},\n"                           // 9
           "\"Instantaneous\": {\"Type\": \"C\"}}},\n"                                       // 10
           "\"Models\": [{\"ModelNo\": \"M\",\n"                                             // 11
           "\"Parameters\": {\n" +                                                           // 12
           abytModelParameters +
           "}}]}\n"; // 13...
}

const char* const cstrMouldedCase = R"({
"Models": [{"ModelNo": "K", "Category": "MCCB", "Manufacturer": "Korvane Electric",
"Generator": "ThermalMagnetic",
"Parameters": {"Standard": "IEC 60947-2", "RatedCurrents": [100],
"Thermal": {"Min": {"Pickup": 1.1, "TimeConstant": 200}, "Max": {"Pickup": 1.22, "TimeConstant": 900}},
"Instantaneous": {"Settings": [500, 1000],
"Default": 700}}}]}
)";

// The model overrides only Instantaneous.Type. The series' Standard, ratings and Thermal values
// must survive while the curve type becomes D.
TEST(ThermalMagneticGenerator, ModelParametersReplaceTheSeriesOnesKeyByKey)
{
    TScratchCatalogue lobjCatalogue(MiniatureSeries("\"Instantaneous\": {\"Type\": \"D\"}\n"));
    QString lstrErrors;
    ASSERT_EQ(lobjCatalogue.Compile(lstrErrors), 0) << lstrErrors.toStdString();
    const auto lobjInfo =
        TApplicationDataModule(lobjCatalogue.Output()).GetComponentInfo("MCB", "`Korvane Electric`", "M");
    ASSERT_TRUE(lobjInfo);
    TKVLDataObject lobjData;
    lobjData.Parse(lobjInfo->Data());
    EXPECT_EQ(lobjData.ReadAsString("CurveType"), "D");
    // The series ratings [10, 40] come through unchanged. With no default rating given, 40, the
    // last of them, is expected.
    EXPECT_EQ(lobjData.ReadAsString("RatedCurrentValues"), "10,40");
    EXPECT_EQ(lobjData.ReadAsString("DefaultRatedCurrent"), "40");
    // Miniature breakers given by type get no setting list.
    EXPECT_FALSE(lobjData.Data()->Exists("InstantaneousTripValues"));

    // The Min curve of 10 A follows t = 20 s * ln(m^2 / (m^2 - 1.2^2)) and
    // drops at 1.01 x 10 In (type D, held inside the band) to 0.01 s.
    const TPointFArray larrMin =
        TKVLPointFHelper::XYArrayFromString(lobjData.FindAndReadAsString("Plot[0].Curves.Min"));
    ASSERT_GE(larrMin.size(), 3);
    // The curve starts at the pick-up, 1.2 x 10 A = 12 A. The 0.006 allows for the two-decimal
    // rounding of the stored X.
    EXPECT_NEAR(larrMin.front().x(), ChartX(1.2 * 10), 0.006);
    // The last point is the drop at 101 A, with X rounded to two decimals as stored and Y 120,
    // which the conversion below turns into 0.01 s.
    EXPECT_EQ(larrMin.back(), QPointF(std::round(ChartX(10.1 * 10) * 100) / 100, 120.0));
    int lintChecked = 0;
    for (const QPointF& lobjPoint : larrMin) {
        // Inverts the chart scales for the 10 A rating. X 40 gives 2 A, i.e. 0.2 x In, and each
        // 43.429 of X multiplies the current by 10. Y 120 gives 0.01 s, with the same step per
        // factor of 10 in time.
        const double ldblMultiple = std::pow(10.0, (lobjPoint.x() - 40) / 43.429) * 2 / 10;
        const double ldblSeconds = 0.01 * std::pow(10.0, (lobjPoint.y() - 120) / 43.429);
        // Multiples below 2.4 and points on the final drop are left out. The first multiple
        // checked, 2.4, expects 20 s x ln(5.76 / 4.32) = 5.75 s.
        if (ldblMultiple < 2.4 || lobjPoint.y() <= 120.0) {
            continue; // near the pick-up two decimals cannot pin the time down
        }
        // Must be within 1 % of the formula's time; 1.44 is the square of the Min pick-up 1.2.
        EXPECT_NEAR(ldblSeconds,
                    20 * std::log(ldblMultiple * ldblMultiple / (ldblMultiple * ldblMultiple - 1.44)),
                    ldblSeconds * 0.01)
            << "at " << ldblMultiple << " x In";
        ++lintChecked;
    }
    // More than five points must pass the filter, so a curve with too few thermal points fails
    // even if every checked point is right.
    EXPECT_GT(lintChecked, 5);
}

TEST(ThermalMagneticGenerator, SettingsListGivesOneEntryPerRatingAndSetting)
{
    QByteArray lbytSource = cstrMouldedCase;
    // Default 700 is not among Settings [500, 1000] and would be refused, so it is set to 500
    // here.
    lbytSource.replace("\"Default\": 700", "\"Default\": 500");
    TScratchCatalogue lobjCatalogue(lbytSource);
    QString lstrErrors;
    ASSERT_EQ(lobjCatalogue.Compile(lstrErrors), 0) << lstrErrors.toStdString();
    const auto lobjInfo =
        TApplicationDataModule(lobjCatalogue.Output()).GetComponentInfo("MCCB", "`Korvane Electric`", "K");
    ASSERT_TRUE(lobjInfo);
    TKVLDataObject lobjData;
    lobjData.Parse(lobjInfo->Data());
    EXPECT_EQ(lobjData.ReadAsString("InstantaneousTripValues"), "500,1000");
    EXPECT_EQ(lobjData.ReadAsString("DefaultInstantaneousTripValue"), "500");
    // Entries follow rating, then setting. With the single 100 A rating, Plot[1] is the 1000
    // setting.
    EXPECT_EQ(lobjData.FindAndReadAsString("Plot[1].InstantaneousTripValue"), "1000");
    // The Center curve drops at the setting itself: 10 x 100 A.
    const TPointFArray larrCenter =
        TKVLPointFHelper::XYArrayFromString(lobjData.FindAndReadAsString("Plot[1].Curves.Center"));
    ASSERT_FALSE(larrCenter.isEmpty());
    // A setting of 1000 percent of 100 A puts the drop at 1000 A.
    EXPECT_NEAR(larrCenter.back().x(), ChartX(1000), 0.006);
}

// Empty fixture. Its parameter is one fault row: a name, a source, the expected line and a text
// the reason must contain.
class ThermalMagneticGeneratorFaultTest : public ::testing::TestWithParam<TParameterFault>
{
};

TEST_P(ThermalMagneticGeneratorFaultTest, RefusesWithFileLineAndReason)
{
    ExpectRefusal(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ThermalMagneticGeneratorFaultTest,
    ::testing::Values(
        // Faults in the series defaults are reported there, model overrides at the model.
        TParameterFault{"max_too_slow_at_tripping_current",
                        MiniatureSeries("\"Thermal\": {\n"
                                        "\"Min\": {\"Pickup\": 1.2, \"TimeConstant\": 20},\n"
                                        "\"Max\": {\"Pickup\": 1.44, \"TimeConstant\": 900}}\n"),
                        15, "Thermal.Max: trips at 1.45 x In after"},
        TParameterFault{"min_too_fast_at_2_55",
                        MiniatureSeries("\"Thermal\": {\n"
                                        "\"Min\": {\"Pickup\": 1.2, \"TimeConstant\": 3},\n"
                                        "\"Max\": {\"Pickup\": 1.4, \"TimeConstant\": 100}}\n"),
                        14, "before the 1 s the standard requires"},
        TParameterFault{"max_too_slow_at_2_55",
                        MiniatureSeries("\"RatedCurrents\": [16]\n")
                            .replace("\"TimeConstant\": 100", "\"TimeConstant\": 200"),
                        9, "a 16 A breaker must trip within 60s"},
        TParameterFault{"pickup_at_rated_current",
                        MiniatureSeries("\"Thermal\": {\n"
                                        "\"Min\": {\"Pickup\": 1, \"TimeConstant\": 20},\n"
                                        "\"Max\": {\"Pickup\": 1.4, \"TimeConstant\": 100}}\n"),
                        14, "must be above 1"},
        TParameterFault{"edges_out_of_order",
                        MiniatureSeries("\"Thermal\": {\n"
                                        "\"Min\": {\"Pickup\": 1.3, \"TimeConstant\": 20},\n"
                                        "\"Max\": {\"Pickup\": 1.25, \"TimeConstant\": 100}}\n"),
                        13, "must not decrease from Min to Center to Max"},
        TParameterFault{"unknown_type", MiniatureSeries("\"Instantaneous\": {\"Type\": \"K\"}\n"), 13,
                        "\"K\" is not an instantaneous type"},
        TParameterFault{"band_outside_type",
                        MiniatureSeries("\"Instantaneous\": {\"Type\": \"B\",\n\"Min\": 2.9}\n"), 14,
                        "must lie inside type B's band"},
        TParameterFault{"ratings_not_ascending", MiniatureSeries("\"RatedCurrents\": [16,\n10]\n"), 14,
                        "ascending order"},
        TParameterFault{"misspelt_key",
                        MiniatureSeries("\"Thermal\": {\"Min\": {\"Pickup\": 1.2, \"TimeConstant\": 20},\n"
                                        "\"Mx\": {\"Pickup\": 1.4, \"TimeConstant\": 100}}\n"),
                        14, "Thermal.Mx: unknown key"},
        TParameterFault{"slow_clearing", MiniatureSeries("\"ClearingTime\": 0.1\n"), 13,
                        "must be below 0.1 s"},
        TParameterFault{"unknown_standard", MiniatureSeries("\"Standard\": \"IEC 60898\"\n"), 13,
                        "not a supported standard"},
        TParameterFault{"default_setting_not_offered", cstrMouldedCase, 7,
                        "700 is not one of the listed values"},
        TParameterFault{
            "tolerance_wider_than_standard",
            QByteArray(cstrMouldedCase).replace("\"Default\": 700", "\"Default\": 500,\n\"Tolerance\": 25"),
            8, "must not exceed the standard's 20 %"}),
    FaultName);

} // namespace

// ---------------------------------------------------------------------------
// The over-current relay generator on scratch catalogues.

namespace {

// A class R relay whose model changes one thing; line numbers matter to the table below.
QByteArray RelaySeries(const QByteArray& abytModelParameters)
{
    return "{\n"                                                                                 // 1
           "\"Defaults\": {\"Category\": \"OCR\", \"SubCategory\": \"R\",\n"                     // 2
           "\"Manufacturer\": \"Korvane Electric\", \"Generator\": \"OvercurrentRelay\",\n"       // 3
           "\"Parameters\": {\"Class\": \"R\", \"Characteristics\": [\"IEC-SI\", \"DT\"],\n"     // 4
           "\"TimeDials\": [0.1, 0.5], \"CurrentDials\": [4, 5],\n"                              // 5
           "\"InstantaneousDials\": [20, 40], \"InstantaneousCharacteristics\": [\"3\"]}},\n"   // 6
           "\"Models\": [{\"ModelNo\": \"R1\",\n"                                                // 7
           "\"Parameters\": {\n" +                                                               // 8
           abytModelParameters +
           "}}]}\n"; // 9...
}

} // namespace

// Checks the lists copied from the class R parameters, one point of the SI curve at TMS 0.1, and
// the instantaneous drop.
TEST(OvercurrentRelayGenerator, WritesTheClassListsAndOneCurvePerDial)
{
    TScratchCatalogue lobjCatalogue(RelaySeries("\"DefaultTimeDial\": 0.1\n"));
    QString lstrErrors;
    ASSERT_EQ(lobjCatalogue.Compile(lstrErrors), 0) << lstrErrors.toStdString();
    const auto lobjInfo =
        TApplicationDataModule(lobjCatalogue.Output()).GetComponentInfo("OCR", "`Korvane Electric`", "R1");
    ASSERT_TRUE(lobjInfo);
    TKVLDataObject lobjData;
    lobjData.Parse(lobjInfo->Data());
    EXPECT_EQ(lobjData.ReadAsString("TDCharacteristicsValues"), "IEC-SI,DT");
    EXPECT_EQ(lobjData.ReadAsString("TDTimeValues"), "0.1,0.5");
    EXPECT_EQ(lobjData.ReadAsString("DefaultTDTimeValue"), "0.1");
    EXPECT_EQ(lobjData.ReadAsString("CTRatioSecondaryCurrentValue"), "5");
    EXPECT_FALSE(lobjData.Data()->Exists("TDMinimumOperatingTimeValues"));
    // SI at TMS 0.1 through 100 A (the entry's pick-up): 2.971 s at 1000 A, 10 x Is.
    // Dial keys hold dots, so the last steps are taken by hand.
    const TKVLDataObjectDictionary* lobjSI =
        lobjData.Data()->Find("Plot[0].Curves.TD.IEC-SI.Center")->AsDictionary();
    ASSERT_TRUE(lobjSI);
    // The dial value "0.1" is read as a plain key, since a Find path would split it at its dot.
    const TPointFArray larrSI = TKVLPointFHelper::XYArrayFromString(lobjSI->ReadAsString("0.1"));
    ASSERT_FALSE(larrSI.isEmpty());
    bool lblnFound = false;
    // Every point within rounding of 1000 A is checked, and at least one must be found.
    for (const QPointF& p : larrSI) {
        if (std::abs(p.x() - ChartX(1000)) < 0.006) {
            // SI time is 0.14 x TMS / (M^0.02 - 1). At M = 1000 / 100 = 10 and TMS 0.1 that is
            // 0.014 / 0.0471 = 2.971 s.
            EXPECT_NEAR(p.y(), ChartY(0.14 * 0.1 / (std::pow(10.0, 0.02) - 1)), 0.006);
            lblnFound = true;
        }
    }
    EXPECT_TRUE(lblnFound);
    // The instantaneous curve of 40 A on a 100/5 CT drops at 800 A.
    const TPointFArray larrINST =
        TKVLPointFHelper::XYArrayFromString(lobjData.FindAndReadAsString("Plot[0].Curves.INST.3.Center.40"));
    // Exactly two points, the first at 800 A: the 40 A setting times the CT ratio 100/5 = 20.
    ASSERT_EQ(larrINST.size(), 2);
    EXPECT_NEAR(larrINST.front().x(), ChartX(800), 0.006);
}

class OvercurrentRelayGeneratorFaultTest : public ::testing::TestWithParam<TParameterFault>
{
};

TEST_P(OvercurrentRelayGeneratorFaultTest, RefusesWithFileLineAndReason)
{
    ExpectRefusal(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OvercurrentRelayGeneratorFaultTest,
    ::testing::Values(
        TParameterFault{"unknown_characteristic", RelaySeries("\"Characteristics\": [\"IEC-XI\"]\n"), 9,
                        "IEC-XI is not a known characteristic"},
        TParameterFault{"unknown_class", RelaySeries("\"Class\": \"Q\"\n"), 9, "must be WMT_A_B, WMT_C or R"},
        TParameterFault{"dials_not_ascending", RelaySeries("\"TimeDials\": [0.5, 0.1]\n"), 9,
                        "ascending order"},
        TParameterFault{"slow_instantaneous", RelaySeries("\"InstantaneousTime\": 2\n"), 9, "within 1 s"}),
    FaultName);
