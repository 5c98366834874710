// The multi-element relay generator on scratch catalogues.

#include "catalogue/catalogue_test_support.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"
#include "library/component_database.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace CatalogueTest;

// A multi-element relay whose model changes one thing; line numbers matter to the table below.
QByteArray MultiElementSeries(const QByteArray& abytModelParameters)
{
    return "{\n"                                                                                       // 1
           "\"Defaults\": {\"Category\": \"VCB\", \"SubCategory\": \"OCR.YD40-K\",\n"                 // 2
           "\"Manufacturer\": \"Korvane Electric\", \"Generator\": \"MultiElementRelay\",\n"          // 3
           "\"Parameters\": {\"Characteristics\": [\"IEC-SI\", \"IEEE-VI\"], \"CTTaps\": [200, 400],\n" // 4
           "\"OCCurrents\": [50, 100], \"OCLock\": true, \"OCTimeRange\": [0.1, 1, 0.05],\n"         // 5
           "\"DefaultOCTime\": 0.5, \"MinimumOCTime\": 0.05, \"DTCurrentRange\": [1, 10, 0.5],\n"    // 6
           "\"DefaultDTCurrent\": 4, \"DTLock\": true, \"DTTimeRange\": [0.1, 2, 0.1],\n"             // 7
           "\"DefaultDTTime\": 0.3, \"INSTCurrentRange\": [2, 20, 1], \"DefaultINSTCurrent\": 10,\n"  // 8
           "\"INSTTime\": 0.03, \"GCurrents\": [1, 5], \"GTimeRange\": [0.1, 1, 0.1],\n"              // 9
           "\"DefaultGTime\": 0.2}},\n"                                                                // 10
           "\"Models\": [{\"ModelNo\": \"Y1\",\n"                                                      // 11
           "\"Parameters\": {\n" +                                                                     // 12
           abytModelParameters +
           "}}]}\n"; // 13...
}

} // namespace

TEST(MultiElementRelayGenerator, WritesTheDialogListsAndOneCurvePerCharacteristic)
{
    TScratchCatalogue lobjCatalogue(MultiElementSeries("\"DefaultCTTap\": 200\n"));
    QString lstrErrors;
    // Compile returns zero when the catalogue builds; otherwise the assertion stops here and
    // prints the collected error text.
    ASSERT_EQ(lobjCatalogue.Compile(lstrErrors), 0) << lstrErrors.toStdString();
    // The manufacturer is passed wrapped in backquotes, and the model is looked up by its ModelNo
    // from the series.
    const auto lobjInfo =
        TApplicationDataModule(lobjCatalogue.Output()).GetComponentInfo("VCB", "`Korvane Electric`", "Y1");
    ASSERT_TRUE(lobjInfo);
    TKVLDataObject lobjData;
    lobjData.Parse(lobjInfo->Data());
    const struct
    {
        const char* mstrKey;
        const char* mstrValue;
    } larrLists[] = {
        {"CTTapValues", "200,400"},        {"DefaultCTTapValue", "200"},
        {"OCCharacteristicsValues", "IEC-SI,IEEE-VI"}, {"DefaultOCCharacteristicsValue", "IEC-SI"},
        {"OCCurrentValues", "50,100,OFF"}, {"DefaultOCCurrentValue", "100"},
        {"OCTimeValues", "0.1,1,0.05"},    {"MinimumOCOperationTime", "0.05"},
        {"DTCurrentValues", "1,10,0.5,OFF"}, {"INSTCurrentValues", "2,20,1"},
        {"INSTTimeValue", "0.03"},         {"GCurrentValues", "1,5"},
        {"GTimeValues", "0.1,1,0.1"},      {"DefaultGCurrentValue", "5"},
    };
    // OC and DT both set a Lock flag and their current lists expect a trailing OFF, while INST has
    // none and expects none. Both default currents expected (100 and 5) are the largest listed
    // value, and DefaultCTTapValue comes from the model's own DefaultCTTap.
    for (const auto& t : larrLists)
        EXPECT_EQ(lobjData.ReadAsString(t.mstrKey), t.mstrValue) << t.mstrKey;
    // Recorded at 100 A and the smallest multiplier, from the top of the plot: SI at TMS 0.1 gives
    // 2.971 s at 1000 A.
    EXPECT_EQ(lobjData.FindAndReadAsString("Plot[0].OCCurrentSettingValue"), "100");
    EXPECT_EQ(lobjData.FindAndReadAsString("Plot[0].OCTimeSettingValue"), "0.1");
    // Curves are keyed by element and then by characteristic name, so each name in Characteristics
    // gets its own Center curve.
    const TPointFArray larrSI =
        TKVLPointFHelper::XYArrayFromString(lobjData.FindAndReadAsString("Plot[0].Curves.OC.IEC-SI.Center"));
    ASSERT_FALSE(larrSI.isEmpty());
    // The first point sits at the 10000 s row, which is the top of the plot the comment above
    // refers to.
    EXPECT_NEAR(larrSI.front().y(), ChartY(10000), 0.006);
    bool lblnFound = false;
    // Every point is scanned, and lblnFound also makes the test fail when no point falls within
    // 0.006 chart units of 1000 A.
    for (const QPointF& p : larrSI) {
        if (std::abs(p.x() - ChartX(1000)) < 0.006) {
            // Standard inverse is 0.14·TMS/((I/Is)^0.02 − 1); here I/Is is 1000/100 = 10 and TMS
            // is 0.1.
            EXPECT_NEAR(p.y(), ChartY(0.14 * 0.1 / (std::pow(10.0, 0.02) - 1)), 0.006);
            lblnFound = true;
        }
    }
    EXPECT_TRUE(lblnFound);
    // Only the presence of the second characteristic's curve is checked; its shape is not traced.
    EXPECT_FALSE(lobjData.FindAndReadAsString("Plot[0].Curves.OC.IEEE-VI.Center").isEmpty());
}

// Each parameter is one faulty series: a name, its source, the expected line and a fragment of the
// expected reason.
class MultiElementRelayGeneratorFaultTest : public ::testing::TestWithParam<TParameterFault>
{
};

TEST_P(MultiElementRelayGeneratorFaultTest, RefusesWithFileLineAndReason)
{
    ExpectRefusal(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MultiElementRelayGeneratorFaultTest,
    ::testing::Values(
        // The definite-time element has settings of its own; the OC element is inverse only.
        TParameterFault{"definite_time_oc", MultiElementSeries("\"Characteristics\": [\"DT\"]\n"), 13,
                        "must be an inverse characteristic name"},
        TParameterFault{"range_upside_down", MultiElementSeries("\"DTTimeRange\": [2, 0.1, 0.1]\n"), 13,
                        "must exceed the minimum"},
        TParameterFault{"range_not_three", MultiElementSeries("\"GTimeRange\": [0.1, 1]\n"), 13,
                        "[minimum, maximum, step]"},
        TParameterFault{"default_outside_range", MultiElementSeries("\"DefaultDTTime\": 5\n"), 13,
                        "must lie in the range"},
        TParameterFault{"slow_instantaneous", MultiElementSeries("\"INSTTime\": 1.5\n"), 13, "within 1 s"},
        TParameterFault{"unknown_key", MultiElementSeries("\"DTLocked\": true\n"), 13, "DTLocked"}),
    FaultName);
