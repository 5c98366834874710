// Every control-unit row of the shipped catalogue: the families the factory knows are all there, the
// lists hold what the dialogs and the drawing rely on, and every curve stays inside the band its data
// declares (long-time pick-up, tr at 6 x Ir, pick-up tolerance of the instantaneous release).

#include "catalogue/catalogue_test_support.h"
#include "catalogue/long_time_band_support.h"
#include "curves/curve_test_support.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace CatalogueTest;
using LongTimeBand::cdblRounding;
using LongTimeBand::Pair;

using TUnitRow = TCatalogueRow;

// Reads the shipped rows once for the whole suite. The tests share them read-only, and they are
// released after the last test.
class ShippedControlUnits : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The trailing % makes LIKE a prefix match on the subcategory.
        marrRows = ShippedRows(QStringLiteral("F_SubCategory LIKE 'SolidState.ControlUnit%'"));
    }
    static void TearDownTestSuite() { marrRows.clear(); }
    static inline std::vector<std::unique_ptr<TUnitRow>> marrRows;
};

} // namespace

TEST_F(ShippedControlUnits, EveryFamilyInBothFrameRangesFromTwoMakers)
{
    QSet<QString> lobjSubCategories, lobjMakers;
    bool lblnIncomer = false;
    for (const auto& lobjRow : marrRows) {
        lobjSubCategories << lobjRow->mobjInfo->SubCategory();
        lobjMakers << lobjRow->mobjInfo->Manufacturer();
        // The substation incomer: 1600 A with all four elements.
        lblnIncomer |= lobjRow->mobjInfo->SubCategory().startsWith(u"SolidState.ControlUnit6.") &&
                       lobjRow->mobjData.ReadAsString(QStringLiteral("In")).split(u',').contains(u"1600");
    }
    // Four codes without P across three ranges, plus three P codes across two ranges, gives 18
    // subcategories that must all be present.
    for (const char* lpchrUnit : {"2", "5", "7", "5P", "7P", "6", "6P"}) {
        for (const char* lpchrRange : {"630-6300AF", "800-1600AF", "100-630AF"}) {
            if (QByteArray(lpchrUnit).endsWith('P') && QByteArray(lpchrRange) == "100-630AF")
                continue;
            const QString lstrSub = QStringLiteral("SolidState.ControlUnit%1.%2").arg(lpchrUnit, lpchrRange);
            EXPECT_TRUE(lobjSubCategories.contains(lstrSub)) << lstrSub.toStdString();
        }
    }
    // Counts distinct manufacturer names across all control-unit rows.
    EXPECT_GE(lobjMakers.size(), 2);
    EXPECT_TRUE(lblnIncomer);
}

// For each row, every default must be a member of its list, every offered delay must have its band
// table, and every In must have its lookups.
TEST_F(ShippedControlUnits, ListsHoldWhatTheDrawingLooksUp)
{
    for (const auto& lobjRow : marrRows) {
        SCOPED_TRACE(lobjRow->mobjInfo->ModelNo().toStdString());
        const TKVLDataObjectDictionary& d = *lobjRow->mobjData.Data();
        EXPECT_EQ(d.ReadAsString(QStringLiteral("Standard")), "IEC 60947-2");
        const QStringList larrIn = d.ReadAsString(QStringLiteral("In")).split(u',');
        EXPECT_TRUE(larrIn.contains(d.ReadAsString(QStringLiteral("DefaultIn"))));
        for (const char* lpchrKey : {"tsd", "Isd", "tr"}) {
            const QString lstrKey = QString::fromLatin1(lpchrKey);
            // A key is checked only when it is stored as a string list. Absent keys and other
            // forms are skipped.
            if (d.GetValue(lstrKey) && d.GetValue(lstrKey)->IsString())
                EXPECT_TRUE(
                    d.ReadAsString(lstrKey).split(u',').contains(d.ReadAsString(u"Default"_qs + lstrKey)))
                    << lpchrKey;
        }
        // Every delay offered has its band, every In its lists.
        for (const QString& lstrTsd : d.ReadAsString(QStringLiteral("tsd")).split(u',', Qt::SkipEmptyParts)) {
            // (Keys such as "0.1" hold a dot: looked up level by level, not as a path.)
            if (d.Exists(u"STD"_qs))
                EXPECT_TRUE(d.GetDictionary(u"STD"_qs)->GetDictionary(u"tsd"_qs)->Exists(lstrTsd));
            if (d.Exists(u"GF"_qs))
                EXPECT_TRUE(d.GetDictionary(u"GF"_qs)->GetDictionary(u"tg"_qs)->Exists(lstrTsd));
        }
        // Missing Io, Ii or Ig dictionaries are skipped, but a present one must cover every rated
        // current.
        for (const QString& lstrIn : larrIn)
            for (const char* lpchrKey : {"Io", "Ii", "Ig"})
                if (const TKVLDataObjectDictionary* lobjByIn = d.GetDictionary(QString::fromLatin1(lpchrKey)))
                    EXPECT_TRUE(lobjByIn->Exists(lstrIn)) << lpchrKey << " " << lstrIn.toStdString();
        // One Plot entry per listed In; for example, In "800,1000" needs exactly two entries.
        EXPECT_EQ(d.GetArray(QStringLiteral("Plot"))->GetCount(), larrIn.size());
    }
}

TEST_F(ShippedControlUnits, CurvesStayInsideTheirDeclaredBand)
{
    ASSERT_FALSE(marrRows.empty());
    const QStringList larrKeys = {u"Min"_qs, u"Center"_qs, u"Max"_qs};
    for (const auto& lobjRow : marrRows) {
        const TKVLDataObjectDictionary& d = *lobjRow->mobjData.Data();
        // Pair reads a missing part as 0, so an absent band text gives 0,0.
        const auto [ldblPickLow, ldblPickHigh] = Pair(d.ReadAsString(QStringLiteral("LongTimePickupBand")));
        const auto [ldblTimeLow, ldblTimeHigh] = Pair(d.ReadAsString(QStringLiteral("LongTimeDelayBand")));
        const auto [ldblLo, ldblHi] = Pair(d.ReadAsString(QStringLiteral("PickupBand")));
        EXPECT_GE(ldblPickLow, 1.05);
        EXPECT_LE(ldblPickHigh, 1.20);
        EXPECT_GE(ldblLo, -0.1);
        EXPECT_LE(ldblHi, 0.1);
        const TKVLDataObjectArray& lobjPlot = *d.GetArray(QStringLiteral("Plot"));
        for (int i = 0; i < lobjPlot.GetCount(); ++i) {
            const TKVLDataObjectDictionary& e = *lobjPlot.GetValue(i)->AsDictionary();
            const double ldblIr = e.ReadAsString(u"Ir"_qs).toDouble();
            // An entry's own tr overrides the row's Defaulttr.
            const double ldblTr = e.Exists(u"tr"_qs) ? e.ReadAsString(u"tr"_qs).toDouble()
                                                     : d.ReadAsString(u"Defaulttr"_qs).toDouble();
            const TKVLDataObjectDictionary& lobjLTD =
                *e.GetDictionary(u"Curves"_qs)->GetDictionary(u"LTD"_qs);
            // One set of three curves, or one per operate characteristic.
            std::vector<std::pair<QString, const TKVLDataObjectDictionary*>> larrSets;
            // A Center key directly under LTD adds LTD itself as one set, labelled I2t. Each
            // dictionary-valued child then adds a further set under its own key.
            if (lobjLTD.Exists(u"Center"_qs))
                larrSets.push_back({u"I2t"_qs, &lobjLTD});
            for (int k = 0; k < lobjLTD.GetCount(); ++k)
                if (lobjLTD.GetValueFromIndex(k)->AsDictionary())
                    larrSets.push_back({lobjLTD.GetKey(k), lobjLTD.GetValueFromIndex(k)->AsDictionary()});
            // ASSERT ends the whole test at the first Plot entry that has no curve set.
            ASSERT_FALSE(larrSets.empty());
            for (const auto& [lstrCode, lobjSet] : larrSets) {
                SCOPED_TRACE((lobjRow->mobjInfo->ModelNo() + u" Ir "_qs + e.ReadAsString(u"Ir"_qs) + u" "_qs +
                              lstrCode)
                                 .toStdString());
                // Filled in larrKeys order, so index 0, 1 and 2 are Min, Center and Max, as
                // ExpectInsideBand expects.
                std::array<TPointFArray, 3> larrCurves;
                for (int k = 0; k < 3; ++k)
                    larrCurves[k] = TKVLPointFHelper::XYArrayFromString(lobjSet->ReadAsString(larrKeys[k]));
                LongTimeBand::ExpectInsideBand(larrCurves, ldblIr, ldblTr, {ldblPickLow, ldblPickHigh},
                                               {ldblTimeLow, ldblTimeHigh});
            }
            // The instantaneous band around its pick-up (Isd for the simple large unit).
            const double ldblInst = e.Exists(u"Ii"_qs) ? e.ReadAsString(u"Ii"_qs).toDouble()
                                                       : e.ReadAsString(u"Isd"_qs).toDouble();
            const TKVLDataObjectDictionary& lobjINST =
                *e.GetDictionary(u"Curves"_qs)->GetDictionary(u"INST"_qs);
            // For example, with PickupBand "-0.1,0.1" and Ii 8000 A, the first points of Min,
            // Center and Max must lie at ChartX of 7200, 8000 and 8800 A, within two decimals.
            const double larrEdge[] = {1 + ldblLo, 1.0, 1 + ldblHi};
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(
                    TKVLPointFHelper::XYArrayFromString(lobjINST.ReadAsString(larrKeys[k])).first().x(),
                    ChartX(ldblInst * larrEdge[k]), cdblRounding)
                    << lobjRow->mobjInfo->ModelNo().toStdString();
        }
    }
}
