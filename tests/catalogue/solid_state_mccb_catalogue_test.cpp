// Every solid-state MCCB row of the shipped catalogue: both frames from two makers, both data
// revisions of the dial-set frame, the lists the dialogs and the drawing look up, and every curve
// inside the band its data declares (long-time pick-up and delay, short-time delay offsets,
// instantaneous pick-up tolerance).

#include "catalogue/catalogue_test_support.h"
#include "catalogue/long_time_band_support.h"
#include "curves/curve_test_support.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using CatalogueTest::ChartX;
using CatalogueTest::ChartY;
using CatalogueTest::TripSeconds;
using LongTimeBand::cdblRounding;
using LongTimeBand::Pair;

const QStringList carrKeys = {u"Min"_qs, u"Center"_qs, u"Max"_qs};

class ShippedSolidStateMCCBs : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { marrRows = CatalogueTest::ShippedRows(u"F_SubCategory LIKE 'SolidState.RZ-S.%'"_qs); }
    static void TearDownTestSuite() { marrRows.clear(); }
    static inline std::vector<std::unique_ptr<CatalogueTest::TCatalogueRow>> marrRows;

    // The long-time band at 2 x the pick-up setting: t / (T x 9) between the slowest and fastest edge the
    // declared pick-up and delay bands allow (the key curves are scaled in current by their pick-up).
    static void ExpectLongTimeInBand(const TKVLDataObjectDictionary& d, const TPointFArray& aarrCurve, double adblIr,
                                     double adblT)
    {
        const auto [lo, hi] = Pair(d.ReadAsString(u"LongTimePickupBand"_qs));
        const auto [tlo, thi] = Pair(d.ReadAsString(u"LongTimeDelayBand"_qs));
        const double c = (lo + hi) / 2;
        EXPECT_GE(aarrCurve.first().x(), ChartX(lo * adblIr) - cdblRounding);
        EXPECT_LE(aarrCurve.first().x(), ChartX(hi * adblIr) + cdblRounding);
        const double ldblRatio = TripSeconds(aarrCurve, 2 * adblIr) / (adblT * 9);
        EXPECT_GE(ldblRatio, (1 + tlo) * (lo / c) * (lo / c) * 0.995);
        EXPECT_LE(ldblRatio, (1 + thi) * (hi / c) * (hi / c) * 1.005);
    }
    // An instantaneous drop inside the pick-up tolerance.
    static void ExpectDropInBand(const TKVLDataObjectDictionary& d, const TPointFArray& aarrCurve, double adblIi,
                                 double adblBelow)
    {
        const auto [lo, hi] = Pair(d.ReadAsString(u"PickupBand"_qs));
        const double x = CurveXAtY(aarrCurve, ChartY(adblBelow));
        EXPECT_GE(x, ChartX((1 + lo) * adblIi) - cdblRounding);
        EXPECT_LE(x, ChartX((1 + hi) * adblIi) + cdblRounding);
    }
};

} // namespace

TEST_F(ShippedSolidStateMCCBs, BothFramesAndBothRevisionsFromTwoMakers)
{
    QSet<QString> lobjKinds, lobjMakers;
    for (const auto& r : marrRows) {
        const QString lstrSub = r->mobjInfo->SubCategory();
        const int lintRevision = int(r->mobjData.Data()->ReadAsInteger(u"Revision"_qs, 1));
        lobjMakers << r->mobjInfo->Manufacturer();
        lobjKinds << (lstrSub.endsWith(u"225-1600AF") ? lstrSub + QString::number(lintRevision) : lstrSub);
        // The data's layout is that of the revision the row declares.
        if (lstrSub.endsWith(u"225-1600AF"))
            EXPECT_EQ(r->mobjData.Data()->Exists(u"IRAccuracy"_qs), lintRevision == 3) << r->mobjInfo->ModelNo().toStdString();
    }
    EXPECT_EQ(lobjKinds, (QSet<QString>{u"SolidState.RZ-S.225-1600AF2"_qs, u"SolidState.RZ-S.225-1600AF3"_qs,
                                        u"SolidState.RZ-S.2000-3200AF"_qs}));
    EXPECT_GE(lobjMakers.size(), 2);
}

TEST_F(ShippedSolidStateMCCBs, DialFrameCurvesStayInsideTheirDeclaredBand)
{
    for (const auto& r : marrRows) {
        const TKVLDataObjectDictionary& d = *r->mobjData.Data();
        if (!r->mobjInfo->SubCategory().endsWith(u"225-1600AF"))
            continue;
        const bool lblnWhole = d.ReadAsInteger(u"Revision"_qs) == 2;
        const QStringList larrDials = d.ReadAsString(u"CharacteristicsDial"_qs).split(u',');
        const QStringList larrIR = d.ReadAsString(u"IR"_qs).split(u',');
        EXPECT_TRUE(larrIR.contains(d.ReadAsString(u"DefaultIR"_qs)));
        EXPECT_TRUE(larrDials.contains(d.ReadAsString(u"DefaultCharacteristicsDial"_qs)));
        for (const QString& lstrIR : larrIR)
            EXPECT_TRUE(d.GetDictionary(u"Ii"_qs)->Exists(lstrIR));
        const auto [ldblA, ldblB] = Pair(d.ReadAsString(u"DelayOffsets"_qs));
        const TKVLDataObjectArray& lobjPlot = *d.GetArray(u"Plot"_qs);
        ASSERT_GT(lobjPlot.GetCount(), 0);
        for (int i = 0; i < lobjPlot.GetCount(); ++i) {
            const TKVLDataObjectDictionary& e = *lobjPlot.GetValue(i)->AsDictionary();
            const QString lstrIR = e.ReadAsString(u"IR"_qs);
            const double IR = lstrIR.toDouble();
            const TKVLDataObjectDictionary& lobjDials =
                *e.GetDictionary(u"Curves"_qs)->GetDictionary(u"CharacteristicsDial"_qs);
            for (const QString& lstrDial : larrDials) {
                SCOPED_TRACE((r->mobjInfo->ModelNo() + u" IR "_qs + lstrIR + u" dial "_qs + lstrDial).toStdString());
                ASSERT_TRUE(lobjDials.Exists(lstrDial));
                const double tR = d.GetDictionary(u"tR"_qs)->ReadAsString(lstrDial).toDouble();
                const double Isd = d.GetDictionary(u"Isd"_qs)->ReadAsString(lstrDial).toDouble() * IR;
                const double tsd = d.GetDictionary(u"tsd"_qs)->ReadAsString(lstrDial).toDouble();
                const double Ii = d.GetDictionary(u"Ii"_qs)->ReadAsString(lstrIR).toDouble();
                int lintCurves = 0;
                for (const QString& lstrKey : carrKeys) {
                    const TPointFArray c =
                        TKVLPointFHelper::XYArrayFromString(lobjDials.GetDictionary(lstrDial)->ReadAsString(lstrKey));
                    if (c.isEmpty())
                        continue;
                    ++lintCurves;
                    // Revision 3 curves carry the nominal delay: the class puts them on the band's edges.
                    ExpectLongTimeInBand(d, c, IR, tR);
                    if (!lblnWhole)
                        continue;
                    const auto [lo, hi] = Pair(d.ReadAsString(u"PickupBand"_qs));
                    const double ldblFlat = TripSeconds(c, std::sqrt(Isd * (1 + hi) * Ii * (1 + lo)));
                    EXPECT_GE(ldblFlat, tsd + ldblA - 1e-3);
                    EXPECT_LE(ldblFlat, tsd + ldblB + 1e-3);
                    ExpectDropInBand(d, c, Ii, tsd + ldblA - 0.005);
                }
                EXPECT_GE(lintCurves, 1);
            }
        }
    }
}

TEST_F(ShippedSolidStateMCCBs, LargeFrameCurvesStayInsideTheirDeclaredBand)
{
    for (const auto& r : marrRows) {
        const TKVLDataObjectDictionary& d = *r->mobjData.Data();
        if (!r->mobjInfo->SubCategory().endsWith(u"2000-3200AF"))
            continue;
        SCOPED_TRACE(r->mobjInfo->ModelNo().toStdString());
        for (const char* lpchrKey : {"I1", "T1", "I2", "T2", "I3"})
            EXPECT_TRUE(d.ReadAsString(QString::fromLatin1(lpchrKey))
                            .split(u',')
                            .contains(d.ReadAsString(u"Default"_qs + QString::fromLatin1(lpchrKey))))
                << lpchrKey;
        EXPECT_EQ(d.Exists(u"GF"_qs), d.Exists(u"DefaultGF"_qs));
        const TKVLDataObjectDictionary& e = *d.GetArray(u"Plot"_qs)->GetValue(0)->AsDictionary();
        const TKVLDataObjectDictionary& lobjCurves = *e.GetDictionary(u"Curves"_qs);
        for (const QString& lstrKey : carrKeys) {
            ExpectLongTimeInBand(d, TKVLPointFHelper::XYArrayFromString(lobjCurves.GetDictionary(u"LTD"_qs)->ReadAsString(lstrKey)),
                                 e.ReadAsString(u"I1"_qs).toDouble(), e.ReadAsString(u"T1"_qs).toDouble());
            ExpectDropInBand(d, TKVLPointFHelper::XYArrayFromString(lobjCurves.GetDictionary(u"INST"_qs)->ReadAsString(lstrKey)),
                             e.ReadAsString(u"I3"_qs).toDouble(), 0.1);
        }
    }
}
