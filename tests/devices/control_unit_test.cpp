// Control units drawn from the shipped catalogue: the numbers are read back from the stored curves
// (XYtoAS) and compared with the settings; the element kit on its own with small hand-made inputs.

#include "curves/chart_coordinates.h"
#include "curves/curve_test_support.h"
#include "devices/control_unit/control_unit.h"
#include "devices/control_unit/form_property_control_unit.h"
#include "devices/device_test_support.h"
#include "devices/kits/solid_state_elements.h"
#include "dialogs/property_controls.h"
#include "dialogs/property_test_host.h"
#include "foundation/string_helper.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// The shared helpers under this file's names.
const auto CatalogueRow = &ShippedCatalogueRow;
// Curve(unit, part, key) returns the stored points of one curve, such as part "LTD" and key
// "Center", in chart coordinates; XYtoAS turns a point back into amperes and seconds.
const auto Curve = &StoredCurve;
// TimeAt(coordinates, curve, amperes) reads the curve's time in seconds at a current, so a setting
// such as tr can be checked against the drawn line.
const auto TimeAt = &CurveTimeAt;

// The host is shared by the whole test, so each Add appends one more component; mobjClass always
// holds the class of the component added last, and Draw or ComponentTitle calls go through it.
class ControlUnitTest : public ::testing::Test
{
protected:
    // A component of the catalogue model with the dialog's defaults, changed by aobjSettings, drawn.
    TKVLDataObjectDictionary& Add(const QString& astrModelNo,
                                  const QList<std::pair<QString, QString>>& aarrSettings = {})
    {
        // The class comes from the catalogue row of the model; EXPECT rather than ASSERT lets the
        // remaining checks report too.
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, CatalogueRow(astrModelNo));
        EXPECT_TRUE(mobjClass) << astrModelNo.toStdString();
        // While the scope lives, the dialog that Append opens is answered by this lambda, which
        // clicks OK and so keeps every dialog default.
        TFormPropertyModalDriverScope lobjScope(
            [](TFormProperty& aobjForm) { aobjForm.ButtonOk()->click(); });
        EXPECT_EQ(mobjClass->Append(), cintModalResultOk);
        // The new component is the last one in the host's list.
        TKVLDataObjectDictionary& lobjComponent =
            *mobjHost.Components().GetValue(mobjHost.Components().GetCount() - 1)->AsDictionary();
        for (const auto& [lstrKey, lstrValue] : aarrSettings) {
            // The texts "true" and "false" are written as booleans, as the lock flags IiOff and
            // IgOff are; anything else, including "ON" and "OFF", is written as text.
            if (lstrValue == u"true" || lstrValue == u"false")
                lobjComponent.GetDictionary(u"Properties"_qs)->WriteAsBoolean(lstrKey, lstrValue == u"true");
            else
                lobjComponent.GetDictionary(u"Properties"_qs)->WriteAsString(lstrKey, lstrValue);
        }
        // The settings were written after Append, so the stored curves only follow them after this
        // draw.
        mobjClass->Draw(lobjComponent, true);
        return lobjComponent;
    }

    const TChartCoordinates& Coordinates() const { return mobjHost.mobjCoordinates; }

    TPropertyTestHost mobjHost;
    TTSNComponentClassPtr mobjClass;
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// The kit

TEST(SolidStateElements, ShortTimeAndGroundFaultCurves)
{
    // Default coordinates of its own, not the host's: the kit is drawn without any component.
    const TChartCoordinates c;
    // D is one decade in chart units; several expected points lie a decade or half a decade from a
    // corner.
    const double D = c.DecadeSize();
    const double lintTop = c.RangeXY().Top, lintRight = c.RangeXY().Right;
    // P(amperes, seconds) gives the chart point of a current and a time.
    auto P = [&](double a, double s) {
        return QPointF(c.AtoX(a), c.StoY(s));
    };
    // Ir 400 A, Isd 5 x Ir, I²t current 10 x Ir, tsd 0.2 s (band 0.15-0.25) with I²t on.
    TDefiniteTimeElement lrecSTD{2000, {-0.1, 0.1}, 0.2, {0.15, 0.25}, true, 4000};
    // Index 1 is the Center curve: down from the top at 2000 A, then the I²t ramp from 0.8 s at
    // 2000 A to 0.2 s at 4000 A, then flat to the right edge. 0.8 s keeps I²t constant: 2000² ×
    // 0.8 = 4000² × 0.2.
    EXPECT_EQ(ShortTimeCurve(c, lrecSTD, 1),
              (TPointFArray{{c.AtoX(2000), lintTop}, P(2000, 0.8), P(4000, 0.2), {lintRight, c.StoY(0.2)}}));
    // For index 0 (Min) the pick-up is 2000 − 10 % = 1800 A and the time is the band's lower 0.15
    // s, so the ramp starts at 0.15 × (4000 / 1800)² ≈ 0.741 s.
    EXPECT_NEAR(lrecSTD.RampStart(0), 0.15 * std::pow(4000 / 1800.0, 2), 1e-12);
    // The I²t current below the pick-up: no ramp although I²t is on.
    lrecSTD.mdblI2tCurrent = 1600;
    // With 1600 A below the 2000 A pick-up the ramp is left out, and the curve turns straight from
    // the pick-up to the 0.2 s plateau.
    EXPECT_EQ(ShortTimeCurve(c, lrecSTD, 1),
              (TPointFArray{{c.AtoX(2000), lintTop}, P(2000, 0.2), {lintRight, c.StoY(0.2)}}));

    // Ground fault: Ig 100 A +/-10 %, tg 0.15 s in the band 0.1-0.2, I²t off.
    TDefiniteTimeElement lrecGF{100, {-0.1, 0.1}, 0.15, {0.1, 0.2}, false, 300};
    // Min: the pick-up is 100 − 10 % = 90 A; the curve starts one decade from the band's top time,
    // turns at 90 A to the band's lower 0.1 s and ends half a decade right of the nominal 100 A.
    EXPECT_EQ(GroundFaultCurve(c, lrecGF, 0),
              (TPointFArray{{c.AtoX(90), c.StoY(0.2) + D}, P(90, 0.1), {c.AtoX(100) + D / 2, c.StoY(0.1)}}));
    // Max: 100 + 10 % = 110 A at the band's upper 0.2 s.
    EXPECT_EQ(
        GroundFaultCurve(c, lrecGF, 2),
        (TPointFArray{{c.AtoX(110), c.StoY(0.2) + D}, P(110, 0.2), {c.AtoX(100) + D / 2, c.StoY(0.2)}}));
    // I²t on with its current between the Min and the Center pick-up: only Min has the ramp.
    lrecGF.mblnI2t = true;
    lrecGF.mdblI2tCurrent = 95;
    // Only the Min pick-up (90 A) lies below the 95 A I²t current, so only Min gets the extra ramp
    // point: four points against three.
    EXPECT_EQ(GroundFaultCurve(c, lrecGF, 0).size(), 4);
    EXPECT_EQ(GroundFaultCurve(c, lrecGF, 1).size(), 3);
    EXPECT_EQ(GroundFaultCurve(c, lrecGF, 2).size(), 3);
    // The ramp starts at 0.1 × (95 / 90)² ≈ 0.1114 s, the band's lower time scaled by the squared
    // ratio of the I²t current to the Min pick-up.
    EXPECT_NEAR(GroundFaultCurve(c, lrecGF, 0)[1].y(), c.StoY(0.1 * std::pow(95 / 90.0, 2)), 1e-9);
}

TEST(SolidStateElements, AccuracyTextsThatCannotBeDrawnAreRefused)
{
    // A single number is not a pair of accuracies and fails as a conversion.
    EXPECT_THROW(ParseRelativeAccuracy(u"-0.1"_qs, u"STD Isd"_qs), TKVLConvertError);
    // A lower accuracy of −150 % is refused.
    EXPECT_THROW(ParseRelativeAccuracy(u"-1.5,0.1"_qs, u"STD Isd"_qs), TKVLError);
    // A band whose shortest time is 0 is refused.
    EXPECT_THROW(ParseTimeBand(u"0,0.2"_qs, u"STD tsd"_qs), TKVLError);
    // A band given with its longer time first is refused.
    EXPECT_THROW(ParseTimeBand(u"0.3,0.2"_qs, u"STD tsd"_qs), TKVLError);
    // Check refuses an element whose pick-up is 0.
    EXPECT_THROW((TDefiniteTimeElement{0, {}, 0.2, {0.1, 0.3}}.Check(u"Short time"_qs)), TKVLError);
}

// ---------------------------------------------------------------------------------------------------
// Curves of shipped units

TEST_F(ControlUnitTest, LongTimePassesThroughTrAtSixIrAndShortTimeHoldsTsd)
{
    // Separate curves are stored under each element's name (LTD, STD, INST, GF), so each element
    // can be read on its own.
    mobjHost.mblnSeparateCurve = true;
    // 1600 A frame, Ir 0.5 x In = 800 A, tr 12 s, Isd 4 x Ir, tsd 0.3 s with I²t, Ii 10 x In.
    TKVLDataObjectDictionary& lobjUnit = Add(u"KA-16C6"_qs, {{u"Ir"_qs, u"0.5"_qs},
                                                             {u"tr"_qs, u"12"_qs},
                                                             {u"Isd"_qs, u"4"_qs},
                                                             {u"tsd"_qs, u"0.3"_qs},
                                                             {u"tsdI2t"_qs, u"ON"_qs},
                                                             {u"Ii"_qs, u"10"_qs}});
    const TChartCoordinates& c = Coordinates();
    // At 6 × Ir = 4800 A the long-time curve gives tr = 12 s, to within 0.2 %.
    EXPECT_NEAR(TimeAt(c, Curve(lobjUnit, u"LTD"_qs, u"Center"_qs), 6 * 800), 12.0, 12.0 * 0.002);
    // I²t = constant along the long-time curve.
    const TPointFArray larrLTD = Curve(lobjUnit, u"LTD"_qs, u"Center"_qs);
    // Along an I²t curve t × m² is constant: 12 × 6² = 432 at every multiple m, here to within 0.5
    // %.
    for (double m : {2.0, 3.0, 10.0, 20.0})
        EXPECT_NEAR(TimeAt(c, larrLTD, m * 800) * m * m, 12.0 * 36, 12.0 * 36 * 0.005) << m;

    // Short time: the ramp keeps I²t constant and meets the plateau at 10 x Ir.
    const TPointFArray larrSTD = Curve(lobjUnit, u"STD"_qs, u"Center"_qs);
    // Four points: the drop from the top, the ramp's start, its end, and the flat tail.
    ASSERT_EQ(larrSTD.size(), 4);
    const QPointF lrecStart = c.XYtoAS(larrSTD[1]), lrecEnd = c.XYtoAS(larrSTD[2]);
    // Stored with two decimals: a current is good to 3e-4 of itself.
    EXPECT_NEAR(lrecStart.x(), 3200, 3200 * 3e-4);
    EXPECT_NEAR(lrecEnd.x(), 8000, 8000 * 3e-4);
    // Constant I²t: 3200² × t at the start equals 8000² × 0.3 at the end, so the start time is 0.3
    // × 6.25 = 1.875 s.
    EXPECT_NEAR(lrecStart.x() * lrecStart.x() * lrecStart.y(), lrecEnd.x() * lrecEnd.x() * lrecEnd.y(),
                lrecEnd.x() * lrecEnd.x() * lrecEnd.y() * 1e-3);
    EXPECT_NEAR(lrecEnd.y(), 0.3, 1e-5);

    // Combined: flat at tsd from the ramp's end to the instantaneous pick-up, then the drop.
    mobjHost.mblnSeparateCurve = false;
    // Drawn again, now as one curve stored under "@".
    mobjClass->Draw(lobjUnit, true);
    const TPointFArray larrAll = Curve(lobjUnit, u"@"_qs, u"Center"_qs);
    // Between the ramp's end at 8000 A and the instantaneous pick-up at 10 × 1600 = 16000 A the
    // combined curve stays at tsd.
    for (double a : {8100.0, 12000.0, 15900.0})
        EXPECT_NEAR(TimeAt(c, larrAll, a), 0.3, 1e-4) << a;
    // Just past 16000 A the instantaneous takes over and the time falls below 0.05 s.
    EXPECT_LT(TimeAt(c, larrAll, 16100.0), 0.05);
    // In combined mode the element curves are emptied, but the ground fault keeps its own curve.
    EXPECT_EQ(lobjUnit.Find(u"Properties.Curves.LTD.Center"_qs)->AsString(), u"");
    EXPECT_NE(lobjUnit.Find(u"Properties.Curves.GF.Center"_qs)->AsString(), u"");
}

TEST_F(ControlUnitTest, MinCenterMaxStayInOrderForEveryClass)
{
    for (const QString& lstrModel :
         {u"KE-250S2"_qs, u"KE-400S5"_qs, u"KE-630S6"_qs, u"KA-16C2"_qs, u"KA-16C5"_qs, u"KA-16C5P"_qs,
          u"KA-16C6"_qs, u"KA-16C6P"_qs, u"AD-400E6"_qs}) {
        // The short-time and ground-fault I²t ramps change the curve's shape, so both states are
        // tried for each model.
        for (bool lblnI2t : {false, true}) {
            TKVLDataObjectDictionary& lobjUnit =
                Add(lstrModel, {{u"tsdI2t"_qs, lblnI2t ? u"ON"_qs : u"OFF"_qs},
                                {u"tgI2t"_qs, lblnI2t ? u"ON"_qs : u"OFF"_qs}});
            for (const QString& lstrPart : {u"@"_qs, u"GF"_qs}) {
                // A part the unit does not store, such as a ground fault on a unit without one, is
                // skipped.
                if (lobjUnit.Find(u"Properties.Curves."_qs + lstrPart) == nullptr)
                    continue;
                const TPointFArray larrMin = Curve(lobjUnit, lstrPart, u"Min"_qs);
                const TPointFArray larrCenter = Curve(lobjUnit, lstrPart, u"Center"_qs);
                const TPointFArray larrMax = Curve(lobjUnit, lstrPart, u"Max"_qs);
                ASSERT_FALSE(larrCenter.isEmpty())
                    << lstrModel.toStdString() << " " << lstrPart.toStdString();
                // Heights run in steps of 2 chart units from half a unit past Max's last Y up to
                // Min's first Y; at each the X of Min, Center and Max stay in that order, with
                // 0.01 of slack for the two stored decimals.
                for (double y = larrMax.back().y() + 0.5; y < larrMin.first().y(); y += 2.0) {
                    const std::string lstrWhere = lstrModel.toStdString() + " " + lstrPart.toStdString() +
                                                  " I2t " + (lblnI2t ? "on" : "off") + " y " +
                                                  std::to_string(y);
                    EXPECT_LE(CurveXAtY(larrMin, y), CurveXAtY(larrCenter, y) + 0.01) << lstrWhere;
                    EXPECT_LE(CurveXAtY(larrCenter, y), CurveXAtY(larrMax, y) + 0.01) << lstrWhere;
                }
            }
        }
    }
}

TEST_F(ControlUnitTest, OffElementsAndSeparateCurves)
{
    const TChartCoordinates& c = Coordinates();
    // Instantaneous locked: no INST curve, and the long-time curve is not cut short.
    mobjHost.mblnSeparateCurve = true;
    // A boolean IiOff locks the instantaneous: its separate curve stays empty, and so does the
    // combined "@" curve while curves are separate.
    TKVLDataObjectDictionary& lobjIiOff = Add(u"KA-16C5"_qs, {{u"IiOff"_qs, u"true"_qs}});
    EXPECT_EQ(lobjIiOff.Find(u"Properties.Curves.INST.Max"_qs)->AsString(), u"");
    EXPECT_EQ(lobjIiOff.Find(u"Properties.Curves.@.Max"_qs)->AsString(), u"");
    mobjHost.mblnSeparateCurve = false;
    mobjClass->Draw(lobjIiOff, true);
    // Without the instantaneous the combined curve is not ended at its pick-up and runs on down to
    // below 0.31 s.
    EXPECT_LT(c.XYtoAS(Curve(lobjIiOff, u"@"_qs, u"Center"_qs).back()).y(), 0.31);

    // No rating plug: no long-time element, Ir = In everywhere.
    TKVLDataObjectDictionary& lobjNoPlug =
        Add(u"KA-16C6"_qs, {{u"IrPlug"_qs, u"Off"_qs}, {u"Ir"_qs, u"0.4"_qs}});
    // The Ir setting 0.4 is ignored without a plug: Ir = In = 1600 A, so Isd 5 × Ir = 8000 A.
    EXPECT_THAT(mobjClass->ComponentTitle(lobjNoPlug).toStdString(),
                ::testing::HasSubstr("Plug:No plug, Ir=In, Isd:5(x Ir)=8000.0A"));
    const TPointFArray larrAll = Curve(lobjNoPlug, u"@"_qs, u"Min"_qs);
    ASSERT_FALSE(larrAll.isEmpty());
    // No point is NaN or infinite, although there is no long-time element to start the curve.
    for (const QPointF& p : larrAll)
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    // The curve starts at the short-time Min pick-up: 8000 A − 10 % = 7200 A, read to the 3e-4 of
    // stored rounding.
    EXPECT_NEAR(c.XYtoAS(larrAll.first()).x(), 0.9 * 8000,
                8000 * 3e-4); // the STD Min pick-up starts the curve

    // Ground fault locked: its curves are emptied and its series removed.
    TKVLDataObjectDictionary& lobjGFOff = Add(u"KA-16C6"_qs, {{u"IgOff"_qs, u"true"_qs}});
    EXPECT_EQ(lobjGFOff.Find(u"Properties.Curves.GF.Center"_qs)->AsString(), u"");
}

TEST_F(ControlUnitTest, SettingsThatCannotBeDrawnGiveAClearMessage)
{
    // Each case gives the model, a property key, a value the draw cannot use, and the start of the
    // error message it gives.
    const struct
    {
        QString mstrModel, mstrKey, mstrValue, mstrMessage;
    } larrCases[] = {
        // An older study whose delay the catalogue no longer offers.
        {u"KA-16C6"_qs, u"tsd"_qs, u"0.5"_qs, u"The setting tsd \"0.5\" is not offered"_qs},
        {u"KA-16C6"_qs, u"tg"_qs, u"0.8"_qs, u"The setting tg \"0.8\" is not offered"_qs},
        {u"KA-16C5P"_qs, u"IDMTL"_qs, u"XI"_qs, u"The operate characteristic \"XI\""_qs},
        {u"KE-630S6"_qs, u"In"_qs, u"500"_qs, u"The setting In \"500\" is not offered"_qs},
        {u"KA-16C6"_qs, u"Ir"_qs, u"x"_qs, u"The setting \"Ir\": \"x\" is not valid"_qs},
        {u"KA-16C6"_qs, u"In"_qs, u"0"_qs, u"The rated current In must be a positive current"_qs},
        {u"KE-400S5"_qs, u"IrAdjust"_qs, u"0"_qs, u"The long-time pick-up Ir must be a positive current"_qs},
        {u"KA-16C5"_qs, u"tr"_qs, u"0"_qs, u"The long-time delay tr must be a positive time"_qs},
    };
    for (const auto& c : larrCases) {
        // Each case starts from freshly drawn defaults, so lstrBefore holds a good curve.
        TKVLDataObjectDictionary& lobjUnit = Add(c.mstrModel);
        const QString lstrBefore = lobjUnit.Find(u"Properties.Curves.@.Center"_qs)->AsString();
        // Written straight into the properties, not through the dialog, which would not offer the
        // value.
        lobjUnit.GetDictionary(u"Properties"_qs)->WriteAsString(c.mstrKey, c.mstrValue);
        try {
            mobjClass->Draw(lobjUnit, true);
            // Reached only if Draw did not throw.
            ADD_FAILURE() << c.mstrKey.toStdString() << " " << c.mstrValue.toStdString();
        } catch (const TKVLError& e) {
            // Only the start of the message is compared, so text after it may vary.
            EXPECT_TRUE(e.Message().startsWith(c.mstrMessage)) << e.Message().toStdString();
        }
        // Nothing half-drawn is left behind.
        EXPECT_EQ(lobjUnit.Find(u"Properties.Curves.@.Center"_qs)->AsString(), lstrBefore);
    }
}

TEST_F(ControlUnitTest, TitlesAndReportRows)
{
    // Q wraps a value the way the report row quotes it, leaving only the tags B and U as markup.
    auto Q = [](const QString& s) {
        return TKVLStringHelper::QuoteHtmlTag(s, u"B,U"_qs);
    };
    TKVLDataObjectDictionary& lobjLarge = Add(
        u"KA-16C6P"_qs,
        {{u"Ir"_qs, u"0.8"_qs}, {u"tsdI2t"_qs, u"on"_qs}, {u"IgDial"_qs, u"C"_qs}, {u"Ig"_qs, u"640"_qs}});
    // Ir 0.8 × 1600 = 1280 A, Isd 5 × 1280 = 6400 A, Ii 12 × 1600 = 19200 A.
    EXPECT_EQ(
        mobjClass->ComponentTitle(lobjLarge),
        u"KA-16 C6P [In:1600A, IDMTL:I²t, Plug:Standard, Ir:0.8(x In)=1280.0A, tr:8s, Isd:5(x Ir)=6400.0A, "
        u"tsd:0.2s(I²t:OFF), Ii:12(x In)=19200A, Ig:C=640A, tg:0.2s(I²t:OFF)]");
    TTSNReportRow lobjRow;
    // Print splits the settings into two cells: SettingsU holds In, INST and STD, SettingsL holds
    // LTD and GF.
    mobjClass->Print(lobjLarge, lobjRow);
    EXPECT_EQ(lobjRow[u"SettingsU"_qs],
              u"In : "_qs + Q(u"1600A"_qs) + u"  [INST]  Ii : "_qs + Q(u"12"_qs) + u" (x In) = "_qs +
                  Q(u"19200A"_qs) + u"  [STD]  Isd : "_qs + Q(u"5"_qs) + u" (x Ir) = "_qs + Q(u"6400.0A"_qs) +
                  u",  tsd : "_qs + Q(u"0.2s"_qs) + u" (I<sup>2</sup>t : "_qs + Q(u"Off"_qs) + u")"_qs);
    EXPECT_EQ(lobjRow[u"SettingsL"_qs],
              u"[LTD]  IDMTL : "_qs + Q(u"I²t"_qs) + u",  Rating Plug : "_qs + Q(u"Standard"_qs) +
                  u",  Ir : "_qs + Q(u"0.8"_qs) + u" (x In) = "_qs + Q(u"1280.0A"_qs) + u",  tr : "_qs +
                  Q(u"8s"_qs) + u"  [GF]  Ig : "_qs + Q(u"C"_qs) + u" = "_qs + Q(u"640A"_qs) +
                  u",  tg : "_qs + Q(u"0.2s"_qs) + u" (I<sup>2</sup>t : "_qs + Q(u"Off"_qs) + u")"_qs);

    // IrAdjust is a multiple of Io: 0.9 × 250 = 225 A, and Isd 5 × 225 = 1125 A.
    TKVLDataObjectDictionary& lobjSmall = Add(u"KE-250S2"_qs, {{u"IrAdjust"_qs, u"0.9"_qs}});
    EXPECT_EQ(mobjClass->ComponentTitle(lobjSmall),
              u"KE-250 S2 [In:250A, Io:250, Ir:0.9(x Io)=225.00A, Isd:5(x Ir)=1125.00A, Ii:3000A]");
    // The same row is filled again; this unit's SettingsU holds only In and a fixed Ii in amperes.
    mobjClass->Print(lobjSmall, lobjRow);
    EXPECT_EQ(lobjRow[u"SettingsU"_qs], u"In : "_qs + Q(u"250A"_qs) + u"  [INST]  Ii : "_qs + Q(u"3000A"_qs));

    TKVLDataObjectDictionary& lobjOff =
        Add(u"KE-630S6"_qs, {{u"IiOff"_qs, u"true"_qs}, {u"IgOff"_qs, u"true"_qs}});
    // Locked elements show as OFF at the end of the title.
    EXPECT_TRUE(mobjClass->ComponentTitle(lobjOff).endsWith(u"Ii:OFF, Ig:OFF]"_qs))
        << mobjClass->ComponentTitle(lobjOff).toStdString();
}

// ---------------------------------------------------------------------------------------------------
// The dialog

namespace {

// Tests that drive the dialog by hand instead of accepting its defaults.
class ControlUnitDialogTest : public ControlUnitTest
{
protected:
    using TDriver = std::function<void(TFormPropertyCtrlUnit&)>;
    // The driver decides how the dialog ends, and the returned value is its modal result.
    int Append(const QString& astrModelNo, const TDriver& aevtDriver)
    {
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, CatalogueRow(astrModelNo));
        TFormPropertyModalDriverScope lobjScope(
            [&](TFormProperty& aobjForm) { aevtDriver(dynamic_cast<TFormPropertyCtrlUnit&>(aobjForm)); });
        return mobjClass->Append();
    }
    // Reads component 0, the one each dialog test appends first.
    QString Setting(const QString& astrKey)
    {
        return mobjHost.Components()
            .GetValue(0)
            ->AsDictionary()
            ->GetDictionary(u"Properties"_qs)
            ->ReadAsString(astrKey);
    }
    // The combo's item texts in their listed order.
    static QStringList Items(const QComboBox* aobjCombo)
    {
        QStringList larrItems;
        for (int i = 0; i < aobjCombo->count(); ++i)
            larrItems << aobjCombo->itemText(i);
        return larrItems;
    }
};

} // namespace

TEST_F(ControlUnitDialogTest, LargeUnitPlugLocksAndI2t)
{
    const int lintResult = Append(u"KA-16C6"_qs, [&](TFormPropertyCtrlUnit& f) {
        EXPECT_EQ(f.objectName(), u"FormPropertyCtrlUnit6_630_6300AF");
        EXPECT_EQ(f.findChild<QLabel*>(u"LabelIsd"_qs)->text(), u"Pick-up (Isd)");
        // Catalogue defaults: In 1600, Standard plug, Ir 1 x In.
        EXPECT_EQ(f.Display(u"EditIrValue"_qs)->text(), u"1600.0");
        EXPECT_EQ(f.Display(u"EditIsdValue"_qs)->text(), u"8000.0");
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        // The instantaneous list offers "OFF" through the lock box, not as an item.
        EXPECT_FALSE(Items(f.Combo(u"ComboBoxIi"_qs)).contains(u"OFF"_qs));
        EXPECT_FALSE(f.CheckBoxIiOff()->isHidden());

        // No plug: Ir and tr out of use, Ir = In.
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIrPlug"_qs, u"No plug"_qs));
        EXPECT_FALSE(f.Combo(u"ComboBoxIr"_qs)->isEnabled());
        EXPECT_FALSE(f.Combo(u"ComboBoxtr"_qs)->isEnabled());
        // With no plug, Ir follows In straight away: In 800 gives Ir 800.0 A.
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIn"_qs, u"800"_qs));
        EXPECT_EQ(f.Display(u"EditIrValue"_qs)->text(), u"800.0");
        // The ground-fault dials follow the rating: C is 0.4 x In.
        EXPECT_EQ(f.Display(u"EditIgValue"_qs)->text(), u"320");

        // Locking the instantaneous disables its list and shows "-" in place of a current.
        f.CheckBoxIiOff()->setChecked(true);
        EXPECT_FALSE(f.Combo(u"ComboBoxIi"_qs)->isEnabled());
        EXPECT_EQ(f.Display(u"EditIiValue"_qs)->text(), u"-");
        f.CheckBoxtsdI2t()->setChecked(true);
        EXPECT_TRUE(f.CheckBoxtsdI2t()->isEnabled());
        // Locking the ground fault disables both its delay and its I²t box.
        f.CheckBoxIgOff()->setChecked(true);
        EXPECT_FALSE(f.Combo(u"ComboBoxtg"_qs)->isEnabled());
        EXPECT_FALSE(f.CheckBoxtgI2t()->isEnabled());
        f.ButtonOk()->click();
    });
    ASSERT_EQ(lintResult, cintModalResultOk);
    // The plug is stored as "Off", the I²t box as "ON", the lock flags as booleans read back as
    // "true".
    EXPECT_EQ(Setting(u"IrPlug"_qs), u"Off");
    EXPECT_EQ(Setting(u"In"_qs), u"800");
    EXPECT_EQ(Setting(u"tsdI2t"_qs), u"ON");
    EXPECT_EQ(Setting(u"IiOff"_qs), u"true");
    EXPECT_EQ(Setting(u"IgOff"_qs), u"true");
    EXPECT_EQ(Setting(u"IgDial"_qs), u"C");
    // Drawn: no long-time element, no instantaneous, no ground fault; the short time with its ramp.
    const TKVLDataObjectDictionary& u = *mobjHost.Components().GetValue(0)->AsDictionary();
    EXPECT_EQ(u.Find(u"Properties.Curves.GF.Center"_qs)->AsString(), u"");
    // The combined curve has four points: the short-time drop, its ramp and its plateau.
    EXPECT_EQ(Curve(u, u"@"_qs, u"Center"_qs).size(), 4);
}

TEST_F(ControlUnitDialogTest, SmallUnitFineAdjustmentsFollowTheCoarseSettings)
{
    Append(u"KE-630S6"_qs, [&](TFormPropertyCtrlUnit& f) {
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIn"_qs, u"400"_qs));
        // The In's Io list, Io 400 selected as it is listed; the Ir range ceil(0.9 x 160) ... 400 A.
        EXPECT_EQ(Items(f.Combo(u"ComboBoxIo"_qs)),
                  (QStringList{u"160"_qs, u"200"_qs, u"252"_qs, u"320"_qs, u"400"_qs}));
        EXPECT_EQ(f.Combo(u"ComboBoxIo"_qs)->currentText(), u"400");
        EXPECT_EQ(f.NumberBoxIrAdjust()->text(), u"400");
        EXPECT_EQ(f.NumberBoxIrAdjust()->Min(), 144);
        EXPECT_EQ(f.NumberBoxIrAdjust()->Max(), 400);
        // Isd 4: the fine list runs from the first Isd in steps of 0.5.
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIsd"_qs, u"4"_qs));
        // Isd 4: the fine list runs from 1.5 up to 4 in steps of 0.5.
        EXPECT_EQ(Items(f.Combo(u"ComboBoxIsdAdjust"_qs)),
                  (QStringList{u"1.5"_qs, u"2"_qs, u"2.5"_qs, u"3"_qs, u"3.5"_qs, u"4"_qs}));
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIsdAdjust"_qs, u"3.5"_qs));
        // 3.5 × Ir 400 = 1400.0 A.
        EXPECT_EQ(f.Display(u"EditIsdValue"_qs)->text(), u"1400.0");
        // Ground fault 0.3 x In: the fine box shows its amperes, in a range from the first dial up.
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIg"_qs, u"0.3"_qs));
        // 0.3 × In 400 = 120.00 A, shown with two decimals and stored that way.
        EXPECT_EQ(f.NumberBoxIgAdjust()->text(), u"120.00");
        // An empty fine adjustment keeps OK and Apply off.
        f.NumberBoxIrAdjust()->setText(QString());
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        f.NumberBoxIrAdjust()->setText(u"350"_qs);
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(u"IrAdjust"_qs), u"350");
    EXPECT_EQ(Setting(u"IsdAdjust"_qs), u"3.5");
    EXPECT_EQ(Setting(u"IgAdjust"_qs), u"120.00");
    // Isd 3.5 × Ir 350 = 1225.0 A.
    EXPECT_TRUE(mobjClass->ComponentTitle(*mobjHost.Components().GetValue(0)->AsDictionary())
                    .contains(u"Ir:350A, tr:8s, Isd:3.5(x Ir)=1225.0A"_qs));
}

TEST_F(ControlUnitDialogTest, AStoredSettingOutsideItsListWaitsForAChoice)
{
    // An older study: its tsd is no longer offered.
    Append(u"KA-16C5"_qs, [&](TFormPropertyCtrlUnit& f) { f.ButtonOk()->click(); });
    TKVLDataObjectDictionary& u = *mobjHost.Components().GetValue(0)->AsDictionary();
    // 0.5 is stored directly, so Modify opens the dialog with a value the tsd list does not hold.
    u.GetDictionary(u"Properties"_qs)->WriteAsString(u"tsd"_qs, u"0.5"_qs);
    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertyCtrlUnit&>(aobjForm);
        // The value is not in the list, so nothing is selected, and OK stays off until a delay is
        // chosen.
        EXPECT_EQ(f.Combo(u"ComboBoxtsd"_qs)->currentIndex(), -1);
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxtsd"_qs, u"0.3"_qs));
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjClass->Modify(u), cintModalResultOk);
    EXPECT_EQ(Setting(u"tsd"_qs), u"0.3");
}

TEST_F(ControlUnitTest, BelowATransformerEveryElementMovesToTheBaseVoltage)
{
    mobjHost.mblnSeparateCurve = true;
    // The first unit is drawn at the default voltage, before any voltage is set.
    TKVLDataObjectDictionary& lobjAt400 = Add(u"KA-16C6"_qs);
    // The second unit is drawn under this voltage setting.
    mobjHost.mrecVoltage = {6600, 6600, 400, 1};
    TKVLDataObjectDictionary& lobjAt6600 = Add(u"KA-16C6"_qs);
    // A current at 6600 V is 400 / 6600 of one at 400 V, so each point moves by −log10(16.5) ≈
    // −1.217 decades in X.
    const double ldblShift = -Coordinates().DecadeSize() * std::log10(6600.0 / 400.0);
    for (const QString& lstrPart : {u"LTD"_qs, u"STD"_qs, u"INST"_qs, u"GF"_qs}) {
        const TPointFArray larrLow = Curve(lobjAt400, lstrPart, u"Max"_qs);
        const TPointFArray larrHigh = Curve(lobjAt6600, lstrPart, u"Max"_qs);
        // The shift must keep the number of points; a cut or an added corner would break the
        // pairing below.
        ASSERT_EQ(larrLow.size(), larrHigh.size()) << lstrPart.toStdString();
        for (qsizetype i = 0; i < larrLow.size(); ++i) {
            // The flat tails (also the long time's along the plot floor) end at a fixed distance from
            // their corner, so the plot edge may cut one.
            if (i + 1 == larrLow.size())
                continue;
            // 0.011 and 0.006 allow for two stored values rounded to two decimals.
            EXPECT_NEAR(larrHigh[i].x() - larrLow[i].x(), ldblShift, 0.011) << lstrPart.toStdString() << i;
            EXPECT_NEAR(larrHigh[i].y(), larrLow[i].y(), 0.006) << lstrPart.toStdString() << i;
        }
    }
}

TEST_F(ControlUnitDialogTest, EnterInADisplayMovesOnToItsElementsDelay)
{
    const struct
    {
        const char* mstrModel;
        const char* mstrFrom;
        const char* mstrTo; // empty: the buttons (the first usable of Separate, Apply, OK, Cancel)
        QList<std::pair<QString, QString>> marrFirst = {};
    } larrCases[] = {
        {"KA-16C6", "EditIrValue", "ComboBoxtr"},
        {"KA-16C6", "EditIsdValue", "ComboBoxtsd"},
        {"KA-16C6", "EditIgValue", "ComboBoxtg"},
        {"KA-16C6", "EditIiValue", "CheckBoxIgOff"},
        // Without a plug there is no delay to set: on to the short-time pick-up.
        {"KA-16C6", "EditIrValue", "ComboBoxIsd", {{u"ComboBoxIrPlug"_qs, u"No plug"_qs}}},
        // No ground-fault element: from the instantaneous display straight to the buttons.
        {"KA-16C5", "EditIiValue", ""},
        {"KE-630S6", "NumberBoxIrAdjust", "ComboBoxtr"},
        {"KE-630S6", "EditIsdValue", "ComboBoxtsd"},
        {"KE-630S6", "NumberBoxIgAdjust", "ComboBoxtg"},
        {"KE-630S6", "EditIiValue", "CheckBoxIgOff"},
    };
    // Each case opens its own dialog and ends it with Cancel.
    for (const auto& c : larrCases) {
        Append(QString::fromLatin1(c.mstrModel), [&](TFormPropertyCtrlUnit& f) {
            for (const auto& [lstrCombo, lstrItem] : c.marrFirst)
                ASSERT_TRUE(f.SelectSetting(lstrCombo, lstrItem));
            // The window is activated and pending events run, so the focus reaches lobjFrom before
            // the key is sent.
            f.activateWindow();
            QWidget* lobjFrom = f.findChild<QWidget*>(QString::fromLatin1(c.mstrFrom));
            ASSERT_NE(lobjFrom, nullptr) << c.mstrFrom;
            lobjFrom->setFocus();
            QApplication::processEvents();
            QKeyEvent lobjEnter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // Return goes straight to the display widget, as a key press in it would.
            QApplication::sendEvent(lobjFrom, &lobjEnter);
            // An empty target expects the Apply button.
            QWidget* lobjExpected = *c.mstrTo ? f.findChild<QWidget*>(QString::fromLatin1(c.mstrTo))
                                              : static_cast<QWidget*>(f.ButtonApply());
            ASSERT_NE(lobjExpected, nullptr) << c.mstrTo;
            EXPECT_TRUE(lobjExpected->hasFocus())
                << c.mstrModel << " " << c.mstrFrom << " -> "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                : "none");
            f.ButtonCancel()->click();
        });
    }
}

TEST_F(ControlUnitDialogTest, NoPlugNeedsNoLongTimeSettings)
{
    Append(u"KA-16C5"_qs, [&](TFormPropertyCtrlUnit& f) {
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIrPlug"_qs, u"No plug"_qs));
        // A delay the catalogue no longer offers, out of use without a plug, holds nothing up.
        f.Combo(u"ComboBoxtr"_qs)->setCurrentIndex(-1);
        f.Combo(u"ComboBoxIr"_qs)->setCurrentIndex(-1);
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.ButtonOk()->click();
    });
    ASSERT_EQ(mobjHost.Components().GetCount(), 1);
    EXPECT_EQ(Setting(u"IrPlug"_qs), u"Off");
    // The unit is still drawn from its other elements.
    EXPECT_FALSE(Curve(*mobjHost.Components().GetValue(0)->AsDictionary(), u"@"_qs, u"Center"_qs).isEmpty());
}

TEST_F(ControlUnitTest, ADelayOfZeroIsDrawnAtTheShortestTimeOfItsBand)
{
    const TChartCoordinates& c = Coordinates();
    mobjHost.mblnSeparateCurve = true;
    for (const QString& lstrDelay : {u"tsd"_qs, u"tg"_qs}) {
        TKVLDataObjectDictionary& u = Add(u"KA-16C6"_qs);
        // A catalogue that offers 0 with its band, as some units do.
        TKVLDataObjectDictionary& d = *u.GetDictionary(u"Data"_qs);
        // Puts 0 in front of the unit's offered tsd list.
        d.WriteAsString(u"tsd"_qs, u"0,"_qs + d.ReadAsString(u"tsd"_qs));
        const QString lstrElement = lstrDelay == u"tsd" ? u"STD"_qs : u"GF"_qs;
        // The band offered with a delay of 0: 0.02 s to 0.08 s.
        d.GetDictionary(lstrElement)->GetDictionary(lstrDelay)->WriteAsString(u"0"_qs, u"0.02,0.08"_qs);
        u.GetDictionary(u"Properties"_qs)->WriteAsString(lstrDelay, u"0"_qs);
        // I²t is on, yet a delay of 0 is drawn with no ramp.
        u.GetDictionary(u"Properties"_qs)->WriteAsString(lstrDelay + u"I2t"_qs, u"ON"_qs);
        mobjClass->Draw(u, true);
        const QString lstrPart = lstrElement;
        // Center and Min at 0.02 s, Max at 0.08 s: definite times, no ramp.
        for (const auto& [lstrKey, ldblTime] :
             {std::pair{u"Min"_qs, 0.02}, {u"Center"_qs, 0.02}, {u"Max"_qs, 0.08}}) {
            const TPointFArray larrCurve = Curve(u, lstrPart, lstrKey);
            ASSERT_EQ(larrCurve.size(), 3) << lstrDelay.toStdString() << " " << lstrKey.toStdString();
            EXPECT_NEAR(c.XYtoAS(larrCurve[1]).y(), ldblTime, ldblTime * 1e-3)
                << lstrDelay.toStdString() << " " << lstrKey.toStdString();
        }
    }
}
