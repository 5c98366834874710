// Every ACB trip-unit (KLX) and PQN row of the shipped catalogue: both makers per sub-category, lists
// that hold what the dialogs and the drawing look up, and curves inside the bands the data declares
// (long-time pick-up and tR at 6 x IR, instantaneous tolerance; PQN 1.05 / 1.30 x Ir and the magnetic band).

#include "catalogue/catalogue_test_support.h"
#include "catalogue/long_time_band_support.h"
#include "curves/curve_test_support.h"
#include "foundation/data_object.h"
#include "foundation/number_text.h"
#include "foundation/text_formats.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QSet>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using CatalogueTest::ChartX;
using CatalogueTest::ChartY;
using LongTimeBand::cdblRounding;
using LongTimeBand::Pair;

std::array<TPointFArray, 3> Curves(const TKVLDataObjectDictionary& aobjSet)
{
    std::array<TPointFArray, 3> larrCurves;
    int k = 0;
    for (const QString& lstrKey : {u"Min"_qs, u"Center"_qs, u"Max"_qs})
        larrCurves[k++] = TKVLPointFHelper::XYArrayFromString(aobjSet.ReadAsString(lstrKey));
    return larrCurves;
}

// Min left of Center left of Max at every height the three share.
void ExpectInOrder(const std::array<TPointFArray, 3>& aarrCurves)
{
    // The last point of each curve is taken as its bottom. The highest of the three bottoms is the
    // lowest height that all three reach, and the extra half chart unit keeps the first compared
    // height inside that shared range rather than on an end point.
    const double ldblBottom =
        std::max({aarrCurves[0].back().y(), aarrCurves[1].back().y(), aarrCurves[2].back().y()});
    ExpectKeysInOrder(aarrCurves[0], aarrCurves[1], aarrCurves[2], ldblBottom + 0.5, 1.0, cdblRounding, "");
}

// The rows of the three sub-categories are read once per suite from the shipped database and
// shared read-only by every test. They are cleared when the suite ends, so the component infos and
// parsed data do not outlive it.
class ShippedTripUnits : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // This text is pasted into the WHERE clause that ShippedRows builds, so the sub-category
        // names must match the stored F_SubCategory text exactly. Rows arrive in F_ID order.
        marrRows = CatalogueTest::ShippedRows(
            u"F_SubCategory IN ('OCR.KLX-1L', 'OCR.KLX-2R', 'ThermalMagnetic.PQ-N')"_qs);
    }
    static void TearDownTestSuite() { marrRows.clear(); }
    // Both KLX sub-categories start with this prefix. Every other row the fixture loads is a PQ-N
    // row, so the tests treat a row that is not KLX as PQ-N.
    static bool IsKLX(const CatalogueTest::TCatalogueRow& aobjRow)
    {
        return aobjRow.mobjInfo->SubCategory().startsWith(u"OCR.KLX");
    }
    // An inline static member is defined inside the class, so the suite needs no separate
    // definition.
    static inline std::vector<std::unique_ptr<CatalogueTest::TCatalogueRow>> marrRows;
};

} // namespace

// The set per sub-category collapses repeated manufacturers, so two models from one maker still
// count as one.
TEST_F(ShippedTripUnits, EverySubCategoryFromTwoMakersAndAnIncomer)
{
    QMap<QString, QSet<QString>> lobjMakers;
    bool lblnIncomer = false;
    // The incomer check compares whole list elements: an ICT of "1250,1600" passes, but "16000"
    // alone would not.
    for (const auto& lobjRow : marrRows) {
        lobjMakers[lobjRow->mobjInfo->SubCategory()] << lobjRow->mobjInfo->Manufacturer();
        // The substation incomer: a 1600 A KLX2R.
        lblnIncomer |= lobjRow->mobjInfo->SubCategory() == u"OCR.KLX-2R" &&
                       lobjRow->mobjData.Data()->ReadAsString(u"ICT"_qs).split(u',').contains(u"1600");
    }
    // value() gives an empty set for a sub-category with no rows, so a missing sub-category fails
    // with size 0 instead of touching a map entry.
    for (const QString& lstrSub : {u"OCR.KLX-1L"_qs, u"OCR.KLX-2R"_qs, u"ThermalMagnetic.PQ-N"_qs})
        EXPECT_GE(lobjMakers.value(lstrSub).size(), 2) << lstrSub.toStdString();
    EXPECT_TRUE(lblnIncomer);
}

TEST_F(ShippedTripUnits, ListsHoldWhatTheDrawingLooksUp)
{
    for (const auto& lobjRow : marrRows) {
        SCOPED_TRACE(lobjRow->mobjInfo->ModelNo().toStdString());
        const TKVLDataObjectDictionary& d = *lobjRow->mobjData.Data();
        EXPECT_EQ(d.ReadAsString(u"Standard"_qs), u"IEC 60947-2");
        auto lfncList = [&](const QString& astrKey) {
            return d.ReadAsString(astrKey).split(u',');
        };
        // For PQ-N rows, each In value is a key into the IrLabels and Im dictionaries. The labels
        // for an In must be as many as the Ir settings, and every In must have an Im text.
        if (!IsKLX(*lobjRow)) {
            for (const QString& lstrIn : lfncList(u"In"_qs)) {
                EXPECT_EQ(SplitListText(d.GetDictionary(u"IrLabels"_qs)->ReadAsString(lstrIn)).size(),
                          lfncList(u"Ir"_qs).size());
                EXPECT_FALSE(d.GetDictionary(u"Im"_qs)->ReadAsString(lstrIn).isEmpty());
            }
            continue;
        }
        // Each Default<key> must be one of the comma-separated entries of <key>, for example
        // DefaultIR inside IR. The comparison is on text, so "1600" and "1600.0" would not match.
        for (const QString& lstrKey :
             {u"ICT"_qs, u"In"_qs, u"IR"_qs, u"tR"_qs, u"Isd"_qs, u"tsd"_qs, u"Ii"_qs, u"tg"_qs})
            EXPECT_TRUE(lfncList(lstrKey).contains(d.ReadAsString(u"Default"_qs + lstrKey)))
                << lstrKey.toStdString();
        // Every delay offered has its band; every characteristic its curves in every entry.
        for (const QString& lstrTsd : lfncList(u"tsd"_qs))
            EXPECT_TRUE(d.GetDictionary(u"STD"_qs)->GetDictionary(u"tsd"_qs)->Exists(lstrTsd));
        for (const QString& lstrTg : lfncList(u"tg"_qs))
            EXPECT_TRUE(d.GetDictionary(u"GF"_qs)->GetDictionary(u"tg"_qs)->Exists(lstrTg));
        // Plot holds one entry per ICT value, in the order the drawing indexes it.
        const TKVLDataObjectArray& lobjPlot = *d.GetArray(u"Plot"_qs);
        EXPECT_EQ(lobjPlot.GetCount(), lfncList(u"ICT"_qs).size());
        // The curve codes are split with SplitListText, not on commas. Each code must have a
        // Center list under Curves.LTD.<code> in every Plot entry, and Find follows the dotted
        // path.
        for (const QString& lstrCode : SplitListText(d.ReadAsString(u"IRCurveTypes"_qs)))
            for (int i = 0; i < lobjPlot.GetCount(); ++i)
                EXPECT_TRUE(
                    lobjPlot.GetValue(i)->AsDictionary()->Find(u"Curves.LTD."_qs + lstrCode + u".Center"_qs))
                    << lstrCode.toStdString();
    }
}

TEST_F(ShippedTripUnits, KLXCurvesStayInsideTheirDeclaredBand)
{
    int lintChecked = 0;
    for (const auto& lobjRow : marrRows) {
        if (!IsKLX(*lobjRow))
            continue;
        const TKVLDataObjectDictionary& d = *lobjRow->mobjData.Data();
        const auto [ldblPickLow, ldblPickHigh] = Pair(d.ReadAsString(u"LongTimePickupBand"_qs));
        const auto [ldblTimeLow, ldblTimeHigh] = Pair(d.ReadAsString(u"LongTimeDelayBand"_qs));
        const auto [ldblLo, ldblHi] = Pair(d.ReadAsString(u"PickupBand"_qs));
        // The declared bands must themselves lie inside the limits: pick-up between 1.05 and 1.20
        // x IR, and an instantaneous tolerance of at most ±20 %.
        EXPECT_GE(ldblPickLow, 1.05);
        EXPECT_LE(ldblPickHigh, 1.20);
        EXPECT_GE(ldblLo, -0.2);
        EXPECT_LE(ldblHi, 0.2);
        const TKVLDataObjectArray& lobjPlot = *d.GetArray(u"Plot"_qs);
        for (int i = 0; i < lobjPlot.GetCount(); ++i) {
            const TKVLDataObjectDictionary& e = *lobjPlot.GetValue(i)->AsDictionary();
            const double ldblIR = e.ReadAsString(u"IR"_qs).toDouble();
            const double ldblTr = e.ReadAsString(u"tR"_qs).toDouble();
            const TKVLDataObjectDictionary& lobjLTD = *e.Find(u"Curves.LTD"_qs)->AsDictionary();
            // A Center list directly under LTD counts as the I2t set. Every child that is itself a
            // dictionary counts as a further set named by its key, so one entry can give both
            // kinds.
            std::vector<std::pair<QString, const TKVLDataObjectDictionary*>> larrSets;
            if (lobjLTD.Exists(u"Center"_qs))
                larrSets.push_back({u"I2t"_qs, &lobjLTD});
            for (int k = 0; k < lobjLTD.GetCount(); ++k)
                if (lobjLTD.GetValueFromIndex(k)->AsDictionary())
                    larrSets.push_back({lobjLTD.GetKey(k), lobjLTD.GetValueFromIndex(k)->AsDictionary()});
            // ASSERT ends the test here, because an entry without any curve set would otherwise
            // pass unchecked.
            ASSERT_FALSE(larrSets.empty());
            for (const auto& [lstrCode, lobjSet] : larrSets) {
                SCOPED_TRACE((lobjRow->mobjInfo->ModelNo() + u" IR "_qs + e.ReadAsString(u"IR"_qs) + u" "_qs +
                              lstrCode)
                                 .toStdString());
                LongTimeBand::ExpectInsideBand(Curves(*lobjSet), ldblIR, ldblTr, {ldblPickLow, ldblPickHigh},
                                               {ldblTimeLow, ldblTimeHigh});
                ++lintChecked;
            }
            const double ldblIi = e.ReadAsString(u"Ii"_qs).toDouble();
            const std::array<TPointFArray, 3> larrINST = Curves(*e.Find(u"Curves.INST"_qs)->AsDictionary());
            // These are the start multipliers for the Min, Center and Max instantaneous curves.
            // With PickupBand "-0.1,0.1" and Ii 8000, the three curves must start at ChartX(7200),
            // ChartX(8000) and ChartX(8800).
            const double larrEdge[] = {1 + ldblLo, 1.0, 1 + ldblHi};
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(larrINST[k].first().x(), ChartX(ldblIi * larrEdge[k]), cdblRounding)
                    << lobjRow->mobjInfo->ModelNo().toStdString();
        }
    }
    // This keeps the test from passing when no KLX row or no curve set was found.
    EXPECT_GT(lintChecked, 0);
}

TEST_F(ShippedTripUnits, PQNCurvesKeepTheConventionalCurrentsAndTheMagneticBand)
{
    int lintChecked = 0;
    for (const auto& lobjRow : marrRows) {
        if (IsKLX(*lobjRow))
            continue;
        const TKVLDataObjectDictionary& d = *lobjRow->mobjData.Data();
        // The thermal band gives the conventional non-tripping and tripping multiples of Ir, in
        // that order.
        const auto [ldblNonTrip, ldblTrip] = Pair(d.ReadAsString(u"ThermalBand"_qs));
        const auto [ldblLo, ldblHi] = Pair(d.ReadAsString(u"MagneticBand"_qs));
        EXPECT_GE(ldblNonTrip, 1.05);
        EXPECT_LE(ldblTrip, 1.30);
        EXPECT_GE(ldblLo, -0.2);
        EXPECT_LE(ldblHi, 0.2);
        const TKVLDataObjectArray& lobjPlot = *d.GetArray(u"Plot"_qs);
        for (int i = 0; i < lobjPlot.GetCount(); ++i) {
            const TKVLDataObjectDictionary& e = *lobjPlot.GetValue(i)->AsDictionary();
            SCOPED_TRACE(
                (lobjRow->mobjInfo->ModelNo() + u" In "_qs + e.ReadAsString(u"In"_qs)).toStdString());
            // PQ-N Plot entries are keyed by In, and the rated current is used as Ir.
            const double ldblIr = e.ReadAsString(u"In"_qs).toDouble();
            const std::array<TPointFArray, 3> larrLTD = Curves(*e.Find(u"Curves.LTD"_qs)->AsDictionary());
            // With In 100 and a band of "1.05,1.30": every point must lie right of ChartX(105) ≈
            // 114.7, less the rounding, and each curve must reach ChartY(3600) left of ChartX(130)
            // ≈ 118.7.
            for (const TPointFArray& larrCurve : larrLTD) {
                // No point at or below 1.05 x Ir; at 1.30 x Ir a trip within the hour.
                for (const QPointF& p : larrCurve)
                    EXPECT_GT(p.x(), ChartX(ldblNonTrip * ldblIr) - cdblRounding);
                EXPECT_LT(CurveXAtY(larrCurve, ChartY(3600)), ChartX(ldblTrip * ldblIr));
            }
            ExpectInOrder(larrLTD);
            const double ldblIm = e.ReadAsString(u"Im"_qs).toDouble();
            const std::array<TPointFArray, 3> larrINST = Curves(*e.Find(u"Curves.INST"_qs)->AsDictionary());
            // Only the Center curve must start exactly at Im. Min and Max need only stay inside
            // the magnetic band, not on its edges as the KLX curves must.
            EXPECT_NEAR(larrINST[1].first().x(), ChartX(ldblIm), cdblRounding);
            EXPECT_GE(larrINST[0].first().x(), ChartX(ldblIm * (1 + ldblLo)) - cdblRounding);
            EXPECT_LE(larrINST[2].first().x(), ChartX(ldblIm * (1 + ldblHi)) + cdblRounding);
            ++lintChecked;
        }
    }
    // This keeps the test from passing when no PQ-N row or Plot entry was checked.
    EXPECT_GT(lintChecked, 0);
}
