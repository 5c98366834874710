// Every solid-state MCCB row of the shipped catalogue: both frames from two makers, both data
// revisions of the dial-set frame, the lists the dialogs and the drawing look up, and every curve
// inside the band its data declares (long-time pick-up and delay, short-time delay offsets,
// instantaneous pick-up tolerance).

#include "curves/curve_test_support.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The shipped component database from the build's binary directory, opened read-only by the suite
// setup.
const QString cstrDatabase = QStringLiteral(TSN_BIN_DIR "/Data/Components.db");
// Two decimals of chart units.
constexpr double cdblRounding = 0.0051;
// Each setting may draw up to three edges of its tolerance band.
const QStringList carrKeys = {u"Min"_qs, u"Center"_qs, u"Max"_qs};

// Log-log chart coordinates take 43.429 units per decade. X is 40 at 2 A, so 20 A gives 83.429; Y
// is 120 at 0.01 s, so 1 s gives 206.858.
double X(double adblAmperes)
{
    return 40.0 + 43.429 * std::log10(adblAmperes / 2.0);
}
double Y(double adblSeconds)
{
    return 120.0 + 43.429 * std::log10(adblSeconds / 0.01);
}
// This inverts Y, turning a chart height back into seconds.
double Seconds(double adblY)
{
    return 0.01 * std::pow(10.0, (adblY - 120.0) / 43.429);
}

// Parses "a,b". A missing part reads as an empty string and so gives 0.
std::pair<double, double> Pair(const QString& astrText)
{
    const QStringList larrParts = astrText.split(u',');
    return {larrParts.value(0).toDouble(), larrParts.value(1).toDouble()};
}

// The chart Y of a curve at chart X, linear between its points (the last point of a vertical at it).
double CurveYAtX(const TPointFArray& aarrCurve, double adblX)
{
    // The result stays NaN when the curve has fewer than two points or no segment spans the given
    // X. Later segments overwrite earlier ones, so the last match wins. For example, segment
    // (10,200)-(20,100) at x = 15 gives 150.
    double y = std::nan("");
    for (qsizetype i = 1; i < aarrCurve.size(); ++i) {
        const QPointF p = aarrCurve[i - 1], q = aarrCurve[i];
        if (p.x() <= adblX && adblX <= q.x())
            y = q.x() > p.x() ? p.y() + (q.y() - p.y()) * (adblX - p.x()) / (q.x() - p.x()) : q.y();
    }
    return y;
}

// Owns a row's component info together with its parsed data. D() dereferences the parsed
// dictionary without checking it.
struct TRow
{
    std::unique_ptr<TTSNComponentInfo> mobjInfo;
    TKVLDataObject mobjData;
    const TKVLDataObjectDictionary& D() const { return *mobjData.Data(); }
};

class ShippedSolidStateMCCBs : public ::testing::Test
{
protected:
    // Runs once per suite and shares one row list with every test. It loads each component whose
    // subcategory starts with SolidState.RZ-S., in F_ID order.
    static void SetUpTestSuite()
    {
        TApplicationDataModule lobjModule(cstrDatabase);
        TSQLiteConnection lobjDb(cstrDatabase, TSQLiteConnection::TOpenMode::ReadOnly);
        TSQLiteStatement lobjQuery = lobjDb.Prepare(
            u"SELECT F_ID FROM M_Components WHERE F_SubCategory LIKE 'SolidState.RZ-S.%' ORDER BY F_ID"_qs);
        while (lobjQuery.Step()) {
            auto lobjRow = std::make_unique<TRow>();
            lobjRow->mobjInfo = lobjModule.GetComponentInfo(lobjQuery.ColumnInteger(0));
            lobjRow->mobjData.Parse(lobjRow->mobjInfo->Data());
            marrRows.push_back(std::move(lobjRow));
        }
    }
    static void TearDownTestSuite() { marrRows.clear(); }
    static inline std::vector<std::unique_ptr<TRow>> marrRows;

    // The long-time band at 2 x the pick-up setting: t / (T x 9) between the slowest and fastest edge the
    // declared pick-up and delay bands allow (the key curves are scaled in current by their pick-up).
    static void ExpectLongTimeInBand(const TKVLDataObjectDictionary& d, const TPointFArray& aarrCurve, double adblIr,
                                     double adblT)
    {
        // Here the pick-up band holds absolute multiples of the setting, and c is its midpoint.
        const auto [lo, hi] = Pair(d.ReadAsString(u"LongTimePickupBand"_qs));
        const auto [tlo, thi] = Pair(d.ReadAsString(u"LongTimeDelayBand"_qs));
        const double c = (lo + hi) / 2;
        EXPECT_GE(aarrCurve.first().x(), X(lo * adblIr) - cdblRounding);
        EXPECT_LE(aarrCurve.first().x(), X(hi * adblIr) + cdblRounding);
        const double ldblRatio = Seconds(CurveYAtX(aarrCurve, X(2 * adblIr))) / (adblT * 9);
        // The time at 2×Ir grows with the square of the pick-up multiple. The lower bound is
        // therefore (1+tlo)·(lo/c)² with 0.5% slack; lo = 1.05, hi = 1.2, tlo = −0.2 gives
        // 0.8·0.933² ≈ 0.697.
        EXPECT_GE(ldblRatio, (1 + tlo) * (lo / c) * (lo / c) * 0.995);
        EXPECT_LE(ldblRatio, (1 + thi) * (hi / c) * (hi / c) * 1.005);
    }
    // An instantaneous drop inside the pick-up tolerance.
    static void ExpectDropInBand(const TKVLDataObjectDictionary& d, const TPointFArray& aarrCurve, double adblIi,
                                 double adblBelow)
    {
        // Unlike the long-time band, PickupBand holds offsets around the setting, so the crossing
        // at adblBelow seconds must lie between (1+lo)·Ii and (1+hi)·Ii.
        const auto [lo, hi] = Pair(d.ReadAsString(u"PickupBand"_qs));
        const double x = CurveXAtY(aarrCurve, Y(adblBelow));
        EXPECT_GE(x, X((1 + lo) * adblIi) - cdblRounding);
        EXPECT_LE(x, X((1 + hi) * adblIi) + cdblRounding);
    }
};

} // namespace

TEST_F(ShippedSolidStateMCCBs, BothFramesAndBothRevisionsFromTwoMakers)
{
    QSet<QString> lobjKinds, lobjMakers;
    for (const auto& r : marrRows) {
        const QString lstrSub = r->mobjInfo->SubCategory();
        // Rows without a Revision count as revision 1. Dial-frame rows get their revision appended
        // to the kind, so the expected set below requires both revisions 2 and 3.
        const int lintRevision = int(r->D().ReadAsInteger(u"Revision"_qs, 1));
        lobjMakers << r->mobjInfo->Manufacturer();
        lobjKinds << (lstrSub.endsWith(u"225-1600AF") ? lstrSub + QString::number(lintRevision) : lstrSub);
        // The data's layout is that of the revision the row declares.
        if (lstrSub.endsWith(u"225-1600AF"))
            EXPECT_EQ(r->D().Exists(u"IRAccuracy"_qs), lintRevision == 3) << r->mobjInfo->ModelNo().toStdString();
    }
    EXPECT_EQ(lobjKinds, (QSet<QString>{u"SolidState.RZ-S.225-1600AF2"_qs, u"SolidState.RZ-S.225-1600AF3"_qs,
                                        u"SolidState.RZ-S.2000-3200AF"_qs}));
    EXPECT_GE(lobjMakers.size(), 2);
}

TEST_F(ShippedSolidStateMCCBs, DialFrameCurvesStayInsideTheirDeclaredBand)
{
    for (const auto& r : marrRows) {
        const TKVLDataObjectDictionary& d = r->D();
        if (!r->mobjInfo->SubCategory().endsWith(u"225-1600AF"))
            continue;
        // Only revision 2 data is checked beyond the long-time band.
        const bool lblnWhole = d.ReadAsInteger(u"Revision"_qs) == 2;
        const QStringList larrDials = d.ReadAsString(u"CharacteristicsDial"_qs).split(u',');
        const QStringList larrIR = d.ReadAsString(u"IR"_qs).split(u',');
        EXPECT_TRUE(larrIR.contains(d.ReadAsString(u"DefaultIR"_qs)));
        EXPECT_TRUE(larrDials.contains(d.ReadAsString(u"DefaultCharacteristicsDial"_qs)));
        // Every IR setting needs its own instantaneous entry.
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
                // Isd is stored per dial as a multiple of the IR setting.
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
                    // The geometric mean lies halfway in log X between the top of the short-time
                    // pick-up and the bottom of the instantaneous one, so it lands on the plateau.
                    // With Isd 800, Ii 4000 and a ±0.2 band, that is √(960·3200) ≈ 1752.7 A.
                    const double ldblFlat = Seconds(CurveYAtX(c, X(std::sqrt(Isd * (1 + hi) * Ii * (1 + lo)))));
                    EXPECT_GE(ldblFlat, tsd + ldblA - 1e-3);
                    EXPECT_LE(ldblFlat, tsd + ldblB + 1e-3);
                    // Probing 5 ms below the fastest plateau time puts the crossing on the
                    // instantaneous drop rather than on the plateau.
                    ExpectDropInBand(d, c, Ii, tsd + ldblA - 0.005);
                }
                // Min, Center and Max may each be absent, but at least one must be drawn.
                EXPECT_GE(lintCurves, 1);
            }
        }
    }
}

TEST_F(ShippedSolidStateMCCBs, LargeFrameCurvesStayInsideTheirDeclaredBand)
{
    for (const auto& r : marrRows) {
        const TKVLDataObjectDictionary& d = r->D();
        if (!r->mobjInfo->SubCategory().endsWith(u"2000-3200AF"))
            continue;
        SCOPED_TRACE(r->mobjInfo->ModelNo().toStdString());
        // Each setting's default must be one of the values in its own list.
        for (const char* lpchrKey : {"I1", "T1", "I2", "T2", "I3"})
            EXPECT_TRUE(d.ReadAsString(QString::fromLatin1(lpchrKey))
                            .split(u',')
                            .contains(d.ReadAsString(u"Default"_qs + QString::fromLatin1(lpchrKey))))
                << lpchrKey;
        // The ground-fault list and its default must be present together or absent together.
        EXPECT_EQ(d.Exists(u"GF"_qs), d.Exists(u"DefaultGF"_qs));
        // Only the first Plot entry is checked, using that entry's own I1, T1 and I3 settings.
        const TKVLDataObjectDictionary& e = *d.GetArray(u"Plot"_qs)->GetValue(0)->AsDictionary();
        const TKVLDataObjectDictionary& lobjCurves = *e.GetDictionary(u"Curves"_qs);
        for (const QString& lstrKey : carrKeys) {
            ExpectLongTimeInBand(d, TKVLPointFHelper::XYArrayFromString(lobjCurves.GetDictionary(u"LTD"_qs)->ReadAsString(lstrKey)),
                                 e.ReadAsString(u"I1"_qs).toDouble(), e.ReadAsString(u"T1"_qs).toDouble());
            // The instantaneous drop is probed at 0.1 s.
            ExpectDropInBand(d, TKVLPointFHelper::XYArrayFromString(lobjCurves.GetDictionary(u"INST"_qs)->ReadAsString(lstrKey)),
                             e.ReadAsString(u"I3"_qs).toDouble(), 0.1);
        }
    }
}
