// Every HUV trip-unit row of the shipped catalogue: both kinds from two makers, the range texts, lists
// and keyed objects the dialogs and the drawing look up, and long-time curves inside the band the data
// declares (pick-up 1.05-1.20 x Ir1, t1 at 6 x Ir1).

#include "catalogue/long_time_band_support.h"
#include "foundation/data_object.h"
#include "foundation/number_text.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The database built into the binary folder, so the tests read the catalogue as it ships rather
// than a fixture.
const QString cstrDatabase = QStringLiteral(TSN_BIN_DIR "/Data/Components.db");

// One catalogue row: its component info and its data text parsed for lookups by key.
struct THuvRow
{
    std::unique_ptr<TTSNComponentInfo> mobjInfo;
    TKVLDataObject mobjData;
};

class ShippedHuvTripUnits : public ::testing::Test
{
protected:
    // Loads every row whose subcategory starts with OCR.HUV- once for the whole suite, in id
    // order; the connection only lists the ids, and each row's info comes from the data module.
    static void SetUpTestSuite()
    {
        TApplicationDataModule lobjModule(cstrDatabase);
        TSQLiteConnection lobjDb(cstrDatabase, TSQLiteConnection::TOpenMode::ReadOnly);
        TSQLiteStatement lobjQuery = lobjDb.Prepare(QStringLiteral(
            "SELECT F_ID FROM M_Components WHERE F_SubCategory LIKE 'OCR.HUV-%' ORDER BY F_ID"));
        while (lobjQuery.Step()) {
            auto lobjRow = std::make_unique<THuvRow>();
            lobjRow->mobjInfo = lobjModule.GetComponentInfo(lobjQuery.ColumnInteger(0));
            lobjRow->mobjData.Parse(lobjRow->mobjInfo->Data());
            marrRows.push_back(std::move(lobjRow));
        }
    }
    // Empties the shared rows once the suite's last test is done.
    static void TearDownTestSuite() { marrRows.clear(); }
    static inline std::vector<std::unique_ptr<THuvRow>> marrRows;
};

// A range text "low,high,stepA[,OFF]": its bounds.
std::pair<double, double> RangeBounds(const QString& astrText)
{
    // For "low,high,step" the first two parts are the bounds; QStringList::value gives an empty
    // string for a missing part.
    const QStringList larrParts = astrText.split(u',');
    return {StrToFloat(larrParts.value(0)), StrToFloat(larrParts.value(1))};
}

// The dialogs step from the range's minimum: a value off the step's grid would be offered as an odd one.
::testing::AssertionResult OnGrid(const QString& astrRange, double adblAmperes)
{
    // The step is the third part with its last character dropped; a value counts as on the grid
    // when it is a whole number of steps to within 1e-6 of a step.
    const double ldblStep = StrToFloat(astrRange.section(u',', 2, 2).chopped(1));
    const double ldblSteps = adblAmperes / ldblStep;
    if (std::fabs(ldblSteps - std::round(ldblSteps)) < 1e-6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << adblAmperes << " A is off the grid of " << astrRange.toStdString();
}

// The number of a default, 0 for a special one ("OFF").
double NumberOrZero(const QString& astrText)
{
    // A special default such as OFF counts as 0, which lies on every grid.
    return IsSpecialSettingText(astrText) ? 0.0 : StrToFloat(astrText);
}

} // namespace

TEST_F(ShippedHuvTripUnits, BothKindsFromTwoMakers)
{
    // A set per subcategory, so a maker with many rows counts once.
    QMap<QString, QSet<QString>> larrMakers;
    for (const auto& lobjRow : marrRows) {
        EXPECT_EQ(lobjRow->mobjInfo->Category(), u"ACB");
        larrMakers[lobjRow->mobjInfo->SubCategory()] << lobjRow->mobjInfo->Manufacturer();
    }
    // Each of HUV-A and HUV-B must come from at least two makers.
    EXPECT_GE(larrMakers.value(u"OCR.HUV-A"_qs).size(), 2);
    EXPECT_GE(larrMakers.value(u"OCR.HUV-B"_qs).size(), 2);
}

TEST_F(ShippedHuvTripUnits, ListsHoldWhatTheDialogsAndTheDrawingLookUp)
{
    for (const auto& lobjRow : marrRows) {
        SCOPED_TRACE(lobjRow->mobjInfo->ModelNo().toStdString());
        const TKVLDataObjectDictionary& d = *lobjRow->mobjData.Data();
        // HUV-B rows are also checked for the Ir4 and t4 entries below.
        const bool lblnGF = lobjRow->mobjInfo->SubCategory() == u"OCR.HUV-B";
        EXPECT_EQ(d.ReadAsString(u"Standard"_qs), u"IEC 60947-2");
        const QStringList larrIn = SplitListText(d.ReadAsString(u"In"_qs));
        EXPECT_TRUE(larrIn.contains(d.ReadAsString(u"DefaultIn"_qs)));
        const QStringList larrCodes = SplitListText(d.ReadAsString(u"Ir1CurveTypes"_qs));
        EXPECT_TRUE(larrCodes.contains(d.ReadAsString(u"DefaultIr1CurveType"_qs)));
        // Every curve-type code offered must have its own t1 entry.
        for (const QString& lstrCode : larrCodes)
            EXPECT_FALSE(d.GetDictionary(u"t1"_qs)->ReadAsString(lstrCode).isEmpty())
                << lstrCode.toStdString();
        EXPECT_GT(StrToFloat(d.ReadAsString(u"Ir1Failsafe"_qs)), 2.0);
        // Pick-up ranges within the figures of the standard (x In), the instantaneous one in amperes.
        const auto [ldblIr1Low, ldblIr1High] = RangeBounds(d.ReadAsString(u"Ir1"_qs));
        EXPECT_GE(ldblIr1Low, 0.4);
        EXPECT_LE(ldblIr1High, 1.0);
        const auto [ldblIr2Low, ldblIr2High] = RangeBounds(d.ReadAsString(u"Ir2"_qs));
        EXPECT_GE(ldblIr2Low, 1.5);
        EXPECT_LE(ldblIr2High, 10.0);
        const auto [ldblIr3Low, ldblIr3High] = RangeBounds(d.ReadAsString(u"Ir3"_qs));
        EXPECT_LT(ldblIr3Low, ldblIr3High);
        EXPECT_TRUE(SplitListText(d.ReadAsString(u"t2"_qs)).contains(d.ReadAsString(u"Defaultt2"_qs)));
        // t2AtxIr1 is optional; when present, it must be above the lowest Ir2 multiple.
        if (d.Exists(u"t2AtxIr1"_qs))
            EXPECT_GT(StrToFloat(d.ReadAsString(u"t2AtxIr1"_qs)), ldblIr2Low);
        // For each rating, the bounds and default of Ir1 and Ir2 are turned into amperes by
        // multiplying by In and must lie on their range's grid.
        for (const QString& lstrIn : larrIn) {
            const double ldblIn = StrToFloat(lstrIn);
            for (const QString& lstrKey : {u"Ir1"_qs, u"Ir2"_qs}) {
                const QString lstrRange = d.ReadAsString(lstrKey);
                const auto [ldblLow, ldblHigh] = RangeBounds(lstrRange);
                const double ldblDefault = NumberOrZero(d.ReadAsString(u"Default"_qs + lstrKey));
                for (double ldblMultiple : {ldblLow, ldblHigh, ldblDefault})
                    EXPECT_TRUE(OnGrid(lstrRange, ldblMultiple * ldblIn)) << lstrKey.toStdString();
            }
            // The Ir3 bounds are already amperes, but its default is a multiple kept per rating,
            // so only the default is multiplied by In.
            for (double ldblAmperes :
                 {ldblIr3Low, ldblIr3High,
                  NumberOrZero(d.GetDictionary(u"DefaultIr3"_qs)->ReadAsString(lstrIn)) * ldblIn})
                EXPECT_TRUE(OnGrid(d.ReadAsString(u"Ir3"_qs), ldblAmperes));
            // The instantaneous default of every rating lies in its range, or locks the element.
            const QString lstrIr3 = d.GetDictionary(u"DefaultIr3"_qs)->ReadAsString(lstrIn);
            if (!IsSpecialSettingText(lstrIr3)) {
                EXPECT_GE(StrToFloat(lstrIr3) * ldblIn, ldblIr3Low) << lstrIn.toStdString();
                EXPECT_LE(StrToFloat(lstrIr3) * ldblIn, ldblIr3High) << lstrIn.toStdString();
            } else {
                // A special Ir3 default is allowed only when the range itself offers OFF.
                EXPECT_TRUE(d.ReadAsString(u"Ir3"_qs).endsWith(u",OFF"_qs));
            }
            if (lblnGF) {
                const auto [ldblIr4Low, ldblIr4High] =
                    RangeBounds(d.GetDictionary(u"Ir4"_qs)->ReadAsString(lstrIn));
                // The ground-fault range of each rating must start near 0.2 x In, within 0.5 A,
                // and end no higher than In.
                EXPECT_NEAR(ldblIr4Low, 0.2 * ldblIn, 0.5);
                EXPECT_LE(ldblIr4High, ldblIn);
                EXPECT_TRUE(OnGrid(d.GetDictionary(u"Ir4"_qs)->ReadAsString(lstrIn), ldblIr4Low));
                EXPECT_TRUE(OnGrid(d.GetDictionary(u"Ir4"_qs)->ReadAsString(lstrIn), ldblIr4High));
            }
        }
        if (lblnGF) {
            // The ground-fault lock is offered by the delay list and the pick-up ranges alike.
            const bool lblnLock = ContainsSpecialSettingText(SplitListText(d.ReadAsString(u"t4"_qs)));
            EXPECT_EQ(d.GetDictionary(u"Ir4"_qs)->ReadAsString(larrIn.first()).endsWith(u",OFF"_qs),
                      lblnLock);
        }
        const TKVLDataObjectArray& lobjPlot = *d.GetArray(u"Plot"_qs);
        // There must be one plot entry per rating, and each must hold every offered curve-type
        // code.
        ASSERT_EQ(lobjPlot.GetCount(), larrIn.size());
        for (int i = 0; i < lobjPlot.GetCount(); ++i)
            for (const QString& lstrCode : larrCodes)
                EXPECT_TRUE(
                    lobjPlot.GetValue(i)->AsDictionary()->GetDictionary(u"CurveTypes"_qs)->Exists(lstrCode));
    }
}

TEST_F(ShippedHuvTripUnits, LongTimeCurvesStayInsideTheirDeclaredBand)
{
    // With no rows, the loops below would pass without checking anything.
    ASSERT_FALSE(marrRows.empty());
    const QStringList larrKeys = {u"Min"_qs, u"Center"_qs, u"Max"_qs};
    for (const auto& lobjRow : marrRows) {
        const TKVLDataObjectDictionary& d = *lobjRow->mobjData.Data();
        // Each row declares its band; the pick-up pair must stay within 1.05 to 1.20.
        const auto lrecPickup = LongTimeBand::Pair(d.ReadAsString(u"LongTimePickupBand"_qs));
        const auto lrecDelay = LongTimeBand::Pair(d.ReadAsString(u"LongTimeDelayBand"_qs));
        EXPECT_GE(lrecPickup.first, 1.05);
        EXPECT_LE(lrecPickup.second, 1.20);
        const TKVLDataObjectArray& lobjPlot = *d.GetArray(u"Plot"_qs);
        for (int i = 0; i < lobjPlot.GetCount(); ++i) {
            const TKVLDataObjectDictionary& e = *lobjPlot.GetValue(i)->AsDictionary();
            const TKVLDataObjectDictionary& lobjTypes = *e.GetDictionary(u"CurveTypes"_qs);
            for (int t = 0; t < lobjTypes.GetCount(); ++t) {
                SCOPED_TRACE((lobjRow->mobjInfo->ModelNo() + u" Ir1 "_qs + e.ReadAsString(u"Ir1"_qs) +
                              u" "_qs + lobjTypes.GetKey(t))
                                 .toStdString());
                // The long-time curves sit at CurveTypes, then the code, then Curves.LTD.
                const TKVLDataObjectDictionary& lobjLTD = *lobjTypes.GetValueFromIndex(t)
                                                               ->AsDictionary()
                                                               ->GetDictionary(u"Curves"_qs)
                                                               ->GetDictionary(u"LTD"_qs);
                std::array<TPointFArray, 3> larrCurves;
                for (int k = 0; k < 3; ++k)
                    larrCurves[k] = TKVLPointFHelper::XYArrayFromString(lobjLTD.ReadAsString(larrKeys[k]));
                // ExpectInsideBand gets the three curves, this plot entry's Ir1 and t1, and the
                // declared pick-up and delay pairs.
                LongTimeBand::ExpectInsideBand(larrCurves, e.ReadAsString(u"Ir1"_qs).toDouble(),
                                               e.ReadAsString(u"t1"_qs).toDouble(), lrecPickup, lrecDelay);
            }
        }
    }
}
