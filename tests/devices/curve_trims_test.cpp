// Where the drawn curves of the shipped catalogue begin and end: within the plot's times, and, for the
// electronic units, never below the instantaneous element they trip on. Numbers are read back from the
// stored curves.

#include "curves/chart_coordinates.h"
#include "devices/device_test_support.h"
#include "dialogs/form_property.h"
#include "dialogs/property_test_host.h"
#include "foundation/data_object.h"

#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Draws catalogue units and reads back every stored curve to check where it begins and ends.
class CurveTrimsTest : public ::testing::Test
{
protected:
    // A component of the catalogue model with the dialog's defaults, changed by aarrSettings, drawn.
    TKVLDataObjectDictionary& Add(const QString& astrModelNo,
                                  const QList<std::pair<QString, QString>>& aarrSettings)
    {
        // The class of the model's catalogue row; the modal dialog that Append opens is answered
        // by clicking OK.
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, ShippedCatalogueRow(astrModelNo));
        EXPECT_TRUE(mobjClass) << astrModelNo.toStdString();
        TFormPropertyModalDriverScope lobjScope(
            [](TFormProperty& aobjForm) { aobjForm.ButtonOk()->click(); });
        EXPECT_EQ(mobjClass->Append(), cintModalResultOk) << astrModelNo.toStdString();
        // The appended component is the last one in the host's list.
        TKVLDataObjectDictionary& u =
            *mobjHost.Components().GetValue(mobjHost.Components().GetCount() - 1)->AsDictionary();
        TKVLDataObjectDictionary& p = *u.GetDictionary(u"Properties"_qs);
        for (const auto& [lstrKey, lstrValue] : aarrSettings) {
            // "true" and "false" are written as booleans, other values as text.
            if (lstrValue == u"true" || lstrValue == u"false")
                p.WriteAsBoolean(lstrKey, lstrValue == u"true");
            else
                p.WriteAsString(lstrKey, lstrValue);
        }
        // Redrawn because the settings were written after Append.
        mobjClass->Draw(u, true);
        return u;
    }

    // Every non-empty stored curve of the component.
    static std::vector<std::pair<std::string, TPointFArray>> AllCurves(const TKVLDataObjectDictionary& u)
    {
        std::vector<std::pair<std::string, TPointFArray>> larrCurves;
        const TKVLDataObjectDictionary& lobjCurves = *u.Find(u"Properties.Curves"_qs)->AsDictionary();
        for (int i = 0; i < lobjCurves.GetCount(); ++i) {
            const TKVLDataObjectDictionary& lobjPart = *lobjCurves.GetValueFromIndex(i)->AsDictionary();
            for (int k = 0; k < lobjPart.GetCount(); ++k) {
                const QString lstrText = lobjPart.GetValueFromIndex(k)->AsString();
                // Empty texts are skipped: locked elements, and the parts not drawn in the current
                // separate or combined mode.
                if (!lstrText.isEmpty())
                    larrCurves.emplace_back((lobjCurves.GetKey(i) + u'.' + lobjPart.GetKey(k)).toStdString(),
                                            TKVLPointFHelper::XYArrayFromString(lstrText));
            }
        }
        return larrCurves;
    }

    const TChartCoordinates& C() const { return mobjHost.mobjCoordinates; }

    TPropertyTestHost mobjHost;
    TTSNComponentClassPtr mobjClass;
};

// Stored points have two decimals of chart units.
constexpr double cdblRound = 0.006;

// The lowest chart Y a curve gives at X: none (infinity) left of its start, its last level right of
// its end, where the characteristic runs on flat.
double YAt(const TPointFArray& aarrCurve, double x)
{
    // Left of the curve's start there is no level, so infinity passes any "at most" comparison.
    if (aarrCurve.isEmpty() || x < aarrCurve.first().x())
        return std::numeric_limits<double>::infinity();
    if (x >= aarrCurve.last().x())
        return aarrCurve.last().y();
    double y = std::numeric_limits<double>::infinity();
    // Every segment that spans x is looked at; a vertical segment gives its lower end's Y, and
    // where segments overlap the lowest Y wins. Between (1, 10) and (3, 4) at x = 2: 10 + (4 − 10)
    // × 1 / 2 = 7.
    for (qsizetype i = 1; i < aarrCurve.size(); ++i) {
        const QPointF p = aarrCurve[i - 1], q = aarrCurve[i];
        if (x < p.x() || x > q.x())
            continue;
        y = std::min(y, q.x() > p.x() ? p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x()) : q.y());
    }
    return y;
}

} // namespace

TEST_F(CurveTrimsTest, CurvesStartAtThePlotTopAndEndOnItsFloor)
{
    enum TEdge
    {
        ceTop,  // a time setting above the catalogue's: the curve would start above the top
        ceFloor // a fuse or long-time curve running below the lowest time of the plot
    };
    const struct
    {
        const char* mstrModel;
        QList<std::pair<QString, QString>> marrSettings;
        bool mblnSeparate;
        TEdge menmEdge;
        const char* mstrPart;
    } larrCases[] = {
        {"KA-16C2", {{u"tr"_qs, u"12"_qs}}, false, ceTop, "@"},
        {"KS-2000S", {{u"T1"_qs, u"24"_qs}}, false, ceTop, "@"},
        {"KDR-40I", {{u"OCTime"_qs, u"1.2"_qs}}, false, ceTop, "@"},
        {"KDR-40I", {{u"OCTime"_qs, u"1.2"_qs}}, true, ceTop, "OC"},
        {"KHF-7.2T", {{u"RatedCurrent"_qs, u"63"_qs}}, false, ceFloor, "@"},
        {"KF-NH00", {{u"RatedCurrent"_qs, u"63"_qs}}, false, ceFloor, "@"},
        {"KE-250S2", {}, true, ceFloor, "LTD"},
    };
    const TChartRect& R = C().RangeXY();
    for (const auto& c : larrCases) {
        mobjHost.mblnSeparateCurve = c.mblnSeparate;
        const TKVLDataObjectDictionary& u = Add(QString::fromLatin1(c.mstrModel), c.marrSettings);
        const std::string lstrCase = std::string(c.mstrModel) + (c.mblnSeparate ? " separate" : "");
        // Every point of every stored curve lies between the plot's floor and top, allowing for
        // rounding.
        for (const auto& [lstrCurve, larrCurve] : AllCurves(u))
            for (const QPointF& p : larrCurve) {
                EXPECT_LE(p.y(), R.Top + cdblRound) << lstrCase << " " << lstrCurve;
                EXPECT_GE(p.y(), R.Bottom - cdblRound) << lstrCase << " " << lstrCurve;
            }
        const TPointFArray larrCenter = StoredCurve(u, QString::fromLatin1(c.mstrPart), u"Center"_qs);
        ASSERT_GE(larrCenter.size(), 2) << lstrCase;
        // A time setting above the catalogue's must be cut to start exactly at the plot's top.
        if (c.menmEdge == ceTop) {
            EXPECT_NEAR(larrCenter.first().y(), R.Top, cdblRound) << lstrCase;
            continue;
        }
        // Cut where it reaches the floor, then flat along it for at most a decade.
        const qsizetype i = larrCenter.size() - 2;
        ASSERT_GE(i, 1) << lstrCase;
        EXPECT_NEAR(larrCenter.last().y(), R.Bottom, cdblRound) << lstrCase;
        EXPECT_NEAR(larrCenter[i].y(), R.Bottom, cdblRound) << lstrCase;
        // The tail along the floor is at most a decade long.
        EXPECT_LE(larrCenter.last().x() - larrCenter[i].x(), C().DecadeSize() + cdblRound) << lstrCase;
        // The point before i still lies above the floor, so the cut is made where the curve first
        // reaches it.
        EXPECT_GT(larrCenter[i - 1].y(), R.Bottom) << lstrCase;
    }
}

TEST_F(CurveTrimsTest, ElectronicUnitsStopAtTheirInstantaneousAndKeepMinCenterMaxInOrder)
{
    const struct
    {
        const char* mstrModel;
        QList<std::pair<QString, QString>> marrSettings;
    } larrCases[] = {
        {"KE-250S2", {}},
        {"KE-250S2", {{u"Ii"_qs, u"1500"_qs}}},
        {"KS-225S", {}},
        {"KS-400S", {}},
        {"KS-800S", {}},
        {"VZ-630S", {}},
        {"VZ-1600S", {}},
        {"KS-2000S", {}},
        {"KS-2000S", {{u"T1"_qs, u"24"_qs}, {u"T2I2t"_qs, u"ON"_qs}}},
        {"VZ-2500S", {{u"T1"_qs, u"24"_qs}}},
        {"VZ-3200S", {}},
    };
    const TChartRect& R = C().RangeXY();
    const QStringList larrKeys = {u"Min"_qs, u"Center"_qs, u"Max"_qs};
    for (const auto& c : larrCases) {
        const std::string lstrCase = std::string(c.mstrModel) + (c.marrSettings.isEmpty() ? "" : " set");
        // The instantaneous element on its own gives the lowest time the unit can show.
        mobjHost.mblnSeparateCurve = true;
        TKVLDataObjectDictionary& u = Add(QString::fromLatin1(c.mstrModel), c.marrSettings);
        std::vector<double> larrInstY;
        for (const QString& lstrKey : larrKeys) {
            const TPointFArray larrINST = StoredCurve(u, u"INST"_qs, lstrKey);
            // Without an INST curve the floor is used, which bounds nothing.
            larrInstY.push_back(larrINST.isEmpty() ? R.Bottom : larrINST.last().y());
        }
        // Then drawn again as one combined curve under "@".
        mobjHost.mblnSeparateCurve = false;
        mobjClass->Draw(u, true);
        std::vector<TPointFArray> larrCurves;
        for (qsizetype k = 0; k < larrKeys.size(); ++k) {
            larrCurves.push_back(StoredCurve(u, u"@"_qs, larrKeys[k]));
            ASSERT_FALSE(larrCurves.back().isEmpty()) << lstrCase;
            // No combined point lies below the last level of its matching Min, Center or Max
            // instantaneous.
            for (const QPointF& p : larrCurves.back())
                EXPECT_GE(p.y(), larrInstY[size_t(k)] - cdblRound)
                    << lstrCase << " " << larrKeys[k].toStdString() << " runs below its instantaneous at "
                    << C().XYtoAS(p).x() << " A";
        }
        // Sweeps X in steps of 0.25 from Min's start to the plot's right edge; YAt gives infinity
        // left of a curve's start, and two roundings are allowed.
        for (double x = larrCurves[0].first().x(); x <= R.Right; x += 0.25) {
            const double ldblMin = YAt(larrCurves[0], x), ldblCenter = YAt(larrCurves[1], x),
                         ldblMax = YAt(larrCurves[2], x);
            const double ldblAmps = C().XYtoAS(QPointF(x, 0)).x();
            EXPECT_LE(ldblMin, ldblCenter + 2 * cdblRound)
                << lstrCase << " Min above Center at " << ldblAmps << " A";
            EXPECT_LE(ldblCenter, ldblMax + 2 * cdblRound)
                << lstrCase << " Center above Max at " << ldblAmps << " A";
        }
    }
}
