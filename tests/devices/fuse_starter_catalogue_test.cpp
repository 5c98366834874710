// The shipped fuses, overload relays, motor starters and motor controllers drawn through their classes
// at the settings their dialogs offer, and the drawn curves read back in amperes and seconds against the
// limits of their standards: what the chart shows must pass, not only what the catalogue stores.

#include "catalogue/catalogue_test_support.h"
#include "curves/component_class.h"
#include "dialogs/property_test_host.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace CatalogueTest;

// Reads the shipped rows of five motor-circuit categories once per suite and draws them into a
// host owned by each test. Every Draw call adds a new component to mobjHost, so several drawings
// of one row can be compared side by side.
class ShippedMotorCircuitDrawing : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The argument is a condition on F_Category passed to ShippedRows. All tests share the
        // rows it loads, and each test only filters them by category.
        marrRows = ShippedRows(QStringLiteral("F_Category IN ('LVPF', 'MVPF', 'OLR', 'MMS', 'CMC')"));
    }
    // Releases the static rows so they do not outlive the suite.
    static void TearDownTestSuite() { marrRows.clear(); }

    // Draws the row as a new diagram entry with the given settings; "@" curves joined.
    const TKVLDataObjectDictionary& Draw(const TCatalogueRow& aobjRow,
                                         const QList<std::pair<QString, QString>>& aarrSettings)
    {
        // mobjClass is replaced on every call, so it belongs to the row drawn last.
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, *aobjRow.mobjInfo);
        // EXPECT and not ASSERT, because gtest's fatal assertions only compile in functions
        // returning void, and this one returns a reference.
        EXPECT_TRUE(mobjClass);
        TKVLDataObject lobjHolder;
        lobjHolder.Parse(QStringLiteral("{\"Data\": %1, \"Properties\": %2}")
                             .arg(aobjRow.mobjInfo->Data(), mobjClass->DefaultProperty()));
        // Cloned so the dictionary outlives the local holder. Ownership then passes to the host's
        // component list, so the returned reference stays usable after later Draw calls in the
        // same test.
        TKVLDataObjectDictionary* lobjComponent = lobjHolder.Data()->Clone().release()->AsDictionary();
        mobjHost.Components().Add(std::unique_ptr<TKVLDataObjectItem>(lobjComponent));
        for (const auto& [lstrKey, lstrValue] : aarrSettings) {
            // The settings overwrite the class defaults as strings before drawing, so the class
            // draws with them.
            lobjComponent->GetDictionary(QStringLiteral("Properties"))->WriteAsString(lstrKey, lstrValue);
        }
        // Draw writes the curves it plots back under Properties.Curves, which is where Drawn reads
        // them.
        mobjClass->Draw(*lobjComponent, false);
        return *lobjComponent;
    }

    static TPointFArray Drawn(const TKVLDataObjectDictionary& aobjComponent, const char* astrKey)
    {
        const TKVLDataObjectItem* lobjText =
            aobjComponent.Find(QStringLiteral("Properties.Curves.@.") + QLatin1String(astrKey));
        // A missing curve entry is parsed from an empty string instead of dereferencing a null
        // item.
        return TKVLPointFHelper::XYArrayFromString(lobjText ? lobjText->AsString() : QString());
    }

    // The seconds a drawn curve takes at a current: the lowest point it reaches at currents up to it,
    // converted by the chart's own coordinates; infinite when the curve starts to its right.
    TTripSecondsAt Trip() const
    {
        // Captures this and reads the host's coordinates at call time. It maps the current to
        // chart X, lets TripY find the curve's Y there, and converts that point back to seconds.
        // An infinite Y becomes cdblInfinity, so callers can test for "never trips" with
        // std::isinf.
        return [this](const TPointFArray& aarrCurve, double adblAmperes) {
            const TChartCoordinates& c = mobjHost.mobjCoordinates;
            const double ldblY = TripY(aarrCurve, c.AtoX(adblAmperes));
            return std::isinf(ldblY) ? cdblInfinity : c.XYtoAS(QPointF(c.AtoX(adblAmperes), ldblY)).y();
        };
    }

    // The rows of a category, each with its parsed data.
    static std::vector<const TCatalogueRow*> Rows(const char* astrCategory)
    {
        std::vector<const TCatalogueRow*> larrRows;
        // Pointers into marrRows stay valid until TearDownTestSuite clears it.
        for (const auto& lobjRow : marrRows) {
            if (lobjRow->mobjInfo->Category() == QLatin1String(astrCategory)) {
                larrRows.push_back(lobjRow.get());
            }
        }
        // An empty category fails here, so a category missing from the catalogue cannot pass by
        // looping over nothing.
        EXPECT_FALSE(larrRows.empty()) << astrCategory;
        return larrRows;
    }

    // A value list: a comma list, or the keys of a dictionary of ranges.
    static QStringList Listed(const TCatalogueRow& aobjRow, const QString& astrKey)
    {
        const TKVLDataObjectDictionary& lobjData = *aobjRow.mobjData.Data();
        // A dictionary means the values carry ranges: {"10": "7,10", "16": "11,16"} gives 10 and
        // 16 in stored order. Otherwise the value is a comma list, such as "50,63,80".
        if (const TKVLDataObjectDictionary* lobjRanges = lobjData.GetDictionary(astrKey)) {
            QStringList larrKeys;
            for (int i = 0; i < lobjRanges->GetCount(); ++i) {
                larrKeys.append(lobjRanges->GetKey(i));
            }
            return larrKeys;
        }
        return lobjData.ReadAsString(astrKey).split(u',');
    }

    static QStringList RangeEnds(const TCatalogueRow& aobjRow, const QString& astrList, const QString& astrKey)
    {
        // The two ends of one range: key 10 of {"10": "7,10"} gives 7 and 10. astrList must name a
        // dictionary of ranges, because the result of GetDictionary is dereferenced directly.
        return aobjRow.mobjData.Data()->GetDictionary(astrList)->ReadAsString(astrKey).split(u',');
    }

    // gtest builds a new fixture for each test, so each test gets a fresh host that collects every
    // component drawn in it.
    TPropertyTestHost mobjHost;
    TTSNComponentClassPtr mobjClass;
    // Shared by all tests of the suite and filled in SetUpTestSuite.
    static inline std::vector<std::unique_ptr<TCatalogueRow>> marrRows;
};

// Every listed rating of each shipped fuse is drawn and read back. LV fuses are held to the gG
// gate limits; MV fuses are only checked to carry their rating.
TEST_F(ShippedMotorCircuitDrawing, GgFusesPassTheirGatesAsDrawnAndMvFusesCarryTheirRating)
{
    for (const char* lstrCategory : {"LVPF", "MVPF"}) {
        for (const TCatalogueRow* lobjRow : Rows(lstrCategory)) {
            for (const QString& lstrRated : Listed(*lobjRow, QStringLiteral("RatedCurrentValues"))) {
                SCOPED_TRACE((lobjRow->mobjInfo->ModelNo() + u' ' + lstrRated).toStdString());
                // Each rating is drawn as a separate component, so the checks below see only the
                // curves for this rating.
                const TKVLDataObjectDictionary& lobjFuse = Draw(*lobjRow, {{QStringLiteral("RatedCurrent"), lstrRated}});
                const double ldblIn = lstrRated.toDouble();
                for (const char* lstrKey : {"Min", "Center", "Max"}) {
                    // A curve needs at least two points to be a line, so a missing or empty curve
                    // entry fails here.
                    EXPECT_GE(Drawn(lobjFuse, lstrKey).size(), 2) << lstrKey;
                }
                // Trip gives infinity only when the Min curve starts right of the rated current,
                // so the fuse does not operate at its rating.
                EXPECT_TRUE(std::isinf(Trip()(Drawn(lobjFuse, "Min"), ldblIn)));
                if (QLatin1String(lstrCategory) == "LVPF") {
                    // The gG limits are applied to LV fuses only; MV fuses stop at the rating
                    // check above.
                    ExpectGgLimits(Drawn(lobjFuse, "Min"), Drawn(lobjFuse, "Max"), ldblIn, Trip());
                }
            }
        }
    }
}

// For each heater element, the relay is drawn cold and hot at both ends of the element's range and
// at the element's own current, and each drawing is checked against the relay's trip class.
TEST_F(ShippedMotorCircuitDrawing, OverloadRelaysMeetTheirClassAcrossTheirRanges)
{
    for (const TCatalogueRow* lobjRow : Rows("OLR")) {
        const TTripClass* lobjClass = FindTripClass(lobjRow->mobjData.ReadAsString(QStringLiteral("TripClass")));
        // ASSERT stops the test, because a row whose TripClass is unknown cannot be checked
        // further.
        ASSERT_TRUE(lobjClass);
        for (const QString& lstrElement : Listed(*lobjRow, QStringLiteral("HeatElementValues"))) {
            QStringList larrSettings = RangeEnds(*lobjRow, QStringLiteral("HeatElementValues"), lstrElement);
            // Element 10 with range 7,10 gives the settings 7, 10 and 10.
            larrSettings.append(lstrElement);
            for (const QString& lstrSetting : larrSettings) {
                SCOPED_TRACE((lobjRow->mobjInfo->ModelNo() + u' ' + lstrElement + u' ' + lstrSetting).toStdString());
                // Each call draws a new component, so the cold and hot references below refer to
                // two separate entries.
                auto Drawing = [&](const char* astrState) -> const TKVLDataObjectDictionary& {
                    return Draw(*lobjRow, {{QStringLiteral("HotStartOrColdStart"), QLatin1String(astrState)},
                                           {QStringLiteral("HeatElement"), lstrElement},
                                           {QStringLiteral("AmpereSetting"), lstrSetting}});
                };
                const TKVLDataObjectDictionary& lobjCold = Drawing("Cold");
                const TKVLDataObjectDictionary& lobjHot = Drawing("Hot");
                const double ldblIr = lstrSetting.toDouble();
                ExpectOverloadLimits(Drawn(lobjCold, "Min"), Drawn(lobjCold, "Max"), Drawn(lobjHot, "Max"), ldblIr,
                                     lobjClass, Trip());
                // At 7.2 times the setting (72 A for a 10 A setting), the hot Center curve must
                // trip sooner than the cold one.
                EXPECT_LT(Trip()(Drawn(lobjHot, "Center"), 7.2 * ldblIr), Trip()(Drawn(lobjCold, "Center"), 7.2 * ldblIr));
            }
        }
    }
}

// Each rating is drawn at every setting the dialog offers, with the instantaneous trip current the
// catalogue pairs with that rating.
TEST_F(ShippedMotorCircuitDrawing, MotorStartersJoinTheirClassAndTheMagneticTripAtEverySetting)
{
    for (const TCatalogueRow* lobjRow : Rows("MMS")) {
        const TKVLDataObjectDictionary* lobjTrips =
            lobjRow->mobjData.Data()->GetDictionary(QStringLiteral("InstantaneousTripValues"));
        ASSERT_TRUE(lobjTrips);
        // A dictionary of ranges under RatedCurrentValues marks an adjustable starter with a
        // thermal element; a plain list marks a fixed one.
        const bool lblnAdjustable =
            lobjRow->mobjData.Data()->GetDictionary(QStringLiteral("RatedCurrentValues")) != nullptr;
        const TTripClass* lobjClass = FindTripClass(lobjRow->mobjData.ReadAsString(QStringLiteral("TripClass")));
        for (const QString& lstrRated : Listed(*lobjRow, QStringLiteral("RatedCurrentValues"))) {
            // The trip current is looked up by the rated current text.
            const QString lstrTrip = lobjTrips->ReadAsString(lstrRated);
            const double ldblTrip = lstrTrip.toDouble();
            // A fixed starter has one setting, its rating. An adjustable one is drawn at both ends
            // of its range.
            const QStringList larrSettings = lblnAdjustable
                                                 ? RangeEnds(*lobjRow, QStringLiteral("RatedCurrentValues"), lstrRated)
                                                 : QStringList{lstrRated};
            for (const QString& lstrSetting : larrSettings) {
                SCOPED_TRACE((lobjRow->mobjInfo->ModelNo() + u' ' + lstrRated + u' ' + lstrSetting).toStdString());
                auto Drawing = [&](const char* astrState) -> const TKVLDataObjectDictionary& {
                    // MinimumRatedOperationalCurrent is the first setting: the range's lower end,
                    // or the fixed rating. It is the same in every drawing of this rating.
                    return Draw(*lobjRow, {{QStringLiteral("HotStartOrColdStart"), QLatin1String(astrState)},
                                           {QStringLiteral("RatedCurrent"), lstrRated},
                                           {QStringLiteral("RatedOperationalCurrent"), lstrSetting},
                                           {QStringLiteral("MinimumRatedOperationalCurrent"), larrSettings.first()},
                                           {QStringLiteral("InstantaneousTripValue"), lstrTrip}});
                };
                const TKVLDataObjectDictionary& lobjCold = Drawing("Cold");
                // The magnetic trip: the Max curve is down at the clearing time just past 120 % of the trip
                // current, the Center one just past the trip current.
                EXPECT_LE(Trip()(Drawn(lobjCold, "Max"), 1.2 * ldblTrip * cdblReadFactor), 0.01 * cdblReadFactor);
                EXPECT_LE(Trip()(Drawn(lobjCold, "Center"), ldblTrip * cdblReadFactor), 0.01 * cdblReadFactor);
                if (!lblnAdjustable) {
                    // The magnetic trip alone: nothing below its band.
                    EXPECT_TRUE(std::isinf(Trip()(Drawn(lobjCold, "Min"), 0.8 * ldblTrip / cdblReadFactor)));
                    // A fixed starter gets no hot drawing and no trip class check.
                    continue;
                }
                const TKVLDataObjectDictionary& lobjHot = Drawing("Hot");
                // The limits are measured against the setting, not the rating.
                ExpectOverloadLimits(Drawn(lobjCold, "Min"), Drawn(lobjCold, "Max"), Drawn(lobjHot, "Max"),
                                     lstrSetting.toDouble(), lobjClass, Trip());
                // Below the magnetic band the thermal element alone acts, well above the clearing time.
                EXPECT_GT(Trip()(Drawn(lobjCold, "Min"), 0.8 * ldblTrip / cdblReadFactor), 0.05);
            }
        }
    }
}

// The first and last listed ratings are each drawn at every operating time, with a cold start
// only.
TEST_F(ShippedMotorCircuitDrawing, MotorControllersTripAtTheSetOperatingTime)
{
    for (const TCatalogueRow* lobjRow : Rows("CMC")) {
        const QStringList larrRated = Listed(*lobjRow, QStringLiteral("RatedCurrentValues"));
        const QStringList larrTimes = Listed(*lobjRow, QStringLiteral("OperatingTimeValues"));
        // When only one rating is listed, both entries are that rating and it is drawn twice.
        for (const QString& lstrRated : {larrRated.first(), larrRated.last()}) {
            for (const QString& lstrTime : larrTimes) {
                SCOPED_TRACE((lobjRow->mobjInfo->ModelNo() + u' ' + lstrRated + u' ' + lstrTime).toStdString());
                const TKVLDataObjectDictionary& lobjCold =
                    Draw(*lobjRow, {{QStringLiteral("HotStartOrColdStart"), QStringLiteral("Cold")},
                                    {QStringLiteral("RatedCurrent"), lstrRated},
                                    {QStringLiteral("OperatingTime"), lstrTime}});
                // Example: a 12 A rating at 5 s needs the Center curve to give 4.95 to 5.05 s at
                // 72 A.
                const double ldblIr = lstrRated.toDouble();
                // The operating time is the cold trip time at 600 % of the setting.
                EXPECT_NEAR(Trip()(Drawn(lobjCold, "Center"), 6 * ldblIr) / lstrTime.toDouble(), 1.0, 0.01);
                // An empty hot curve and a null trip class are passed, because controllers are
                // drawn cold here and no trip class is read for them.
                ExpectOverloadLimits(Drawn(lobjCold, "Min"), Drawn(lobjCold, "Max"), {}, ldblIr, nullptr, Trip());
            }
        }
    }
}

} // namespace
