// HUV trip units drawn from the shipped catalogue: the numbers are read back from the stored curves
// (XYtoAS) and compared with the settings; the dialogs are played as a user would.

#include "curves/chart_coordinates.h"
#include "curves/curve_test_support.h"
#include "devices/acb_trip_unit_huv/form_property_huv_trip_unit.h"
#include "devices/acb_trip_unit_huv/huv_trip_unit.h"
#include "devices/device_test_support.h"
#include "dialogs/property_controls.h"
#include "dialogs/property_test_host.h"
#include "foundation/string_helper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using TSettings = QList<std::pair<QString, QString>>;

class HuvTripUnitTest : public ::testing::Test
{
protected:
    // A component of the catalogue model with the dialog's defaults, changed by aarrSettings ("true" and
    // "false" are flags), drawn.
    TKVLDataObjectDictionary& Add(const QString& astrModelNo, const TSettings& aarrSettings = {})
    {
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, ShippedCatalogueRow(astrModelNo));
        EXPECT_TRUE(mobjClass) << astrModelNo.toStdString();
        TFormPropertyModalDriverScope lobjScope(
            [](TFormProperty& aobjForm) { aobjForm.ButtonOk()->click(); });
        EXPECT_EQ(mobjClass->Append(), cintModalResultOk);
        TKVLDataObjectDictionary& lobjComponent =
            *mobjHost.Components().GetValue(mobjHost.Components().GetCount() - 1)->AsDictionary();
        Set(lobjComponent, aarrSettings);
        mobjClass->Draw(lobjComponent, true);
        return lobjComponent;
    }
    static void Set(TKVLDataObjectDictionary& aobjComponent, const TSettings& aarrSettings)
    {
        TKVLDataObjectDictionary& p = *aobjComponent.GetDictionary(u"Properties"_qs);
        for (const auto& [lstrKey, lstrValue] : aarrSettings) {
            if (lstrValue == u"true" || lstrValue == u"false")
                p.WriteAsBoolean(lstrKey, lstrValue == u"true");
            else
                p.WriteAsString(lstrKey, lstrValue);
        }
    }
    TPointFArray Curve(const TKVLDataObjectDictionary& aobjComponent, const QString& astrPart,
                       const QString& astrKey = u"Center"_qs) const
    {
        return StoredCurve(aobjComponent, astrPart, astrKey);
    }
    QPointF P(double adblAmperes, double adblSeconds) const
    {
        return {c().AtoX(adblAmperes), c().StoY(adblSeconds)};
    }
    const TChartCoordinates& c() const { return mobjHost.mobjCoordinates; }

    TPropertyTestHost mobjHost;
    TTSNComponentClassPtr mobjClass;
};

const QStringList carrKeys = {u"Min"_qs, u"Center"_qs, u"Max"_qs};

} // namespace

// ---------------------------------------------------------------------------------------------------
// Curves

TEST_F(HuvTripUnitTest, LongTimePassesThroughT1AtSixIr1ForEveryCurveType)
{
    mobjHost.mblnSeparateCurve = true;
    // Ir1 900 A has no catalogue entry of its own (the first, 800 A, is moved); t1 20 s is not the
    // delay the curves were drawn for.
    for (const QString& lstrType : {u"I2t"_qs, u"SI"_qs, u"VI"_qs, u"EI"_qs}) {
        SCOPED_TRACE(lstrType.toStdString());
        const TKVLDataObjectDictionary& u = Add(u"AH-20B"_qs, {{u"In"_qs, u"1000"_qs},
                                                               {u"Ir1CurveType"_qs, lstrType},
                                                               {u"Ir1"_qs, u"900"_qs},
                                                               {u"t1"_qs, u"20"_qs}});
        // Center through t1, the band edges 20 % faster and slower (the catalogue's declared band).
        const double larrTime[] = {0.8 * 20, 20, 1.2 * 20};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(CurveTimeAt(c(), Curve(u, u"LTD"_qs, carrKeys[k]), 6 * 900), larrTime[k],
                        larrTime[k] * 0.003)
                << carrKeys[k].toStdString();
        // The pick-up band: 1.05 and 1.20 x Ir1 start the Min and Max curves at the top of the plot.
        EXPECT_NEAR(c().XYtoAS(Curve(u, u"LTD"_qs, u"Min"_qs).first()).x(), 1.05 * 900, 900 * 1e-3);
        EXPECT_NEAR(c().XYtoAS(Curve(u, u"LTD"_qs, u"Max"_qs).first()).x(), 1.20 * 900, 900 * 1e-3);
        if (lstrType == u"I2t") {
            for (double m : {2.0, 3.0, 10.0})
                EXPECT_NEAR(CurveTimeAt(c(), Curve(u, u"LTD"_qs), m * 900) * m * m, 20.0 * 36,
                            20.0 * 36 * 0.005)
                    << m;
        }
    }
}

TEST_F(HuvTripUnitTest, ShortTimeRampAndInstantaneousSitAtTheirPickups)
{
    mobjHost.mblnSeparateCurve = true;
    const double lintTop = c().RangeXY().Top;
    // Ir1 800 A, the ramp to 10 x Ir1 = 8000 A, Ir2 4000 A, t2 0.4 s: the ramp starts at
    // 0.4 x (8000 / 4000)^2 = 1.6 s.
    TKVLDataObjectDictionary& u = Add(u"AH-20A"_qs, {{u"In"_qs, u"1000"_qs},
                                                     {u"Ir1"_qs, u"800"_qs},
                                                     {u"Ir2"_qs, u"4000"_qs},
                                                     {u"t2"_qs, u"0.4"_qs},
                                                     {u"t2I2t"_qs, u"true"_qs},
                                                     {u"Ir3"_qs, u"12000"_qs}});
    // Stored apart, a flat tail ends a decade right of its corner.
    const double D = c().DecadeSize();
    const TPointFArray larrRamp{
        {c().AtoX(4000), lintTop}, P(4000, 1.6), P(8000, 0.4), {c().AtoX(8000) + D, c().StoY(0.4)}};
    const TPointFArray larrInst{
        {c().AtoX(12000), lintTop}, P(12000, 0.4), {c().AtoX(12000), c().RangeXY().Bottom}};
    // Without an accuracy band the short-time and instantaneous curves are one for every key.
    for (const QString& lstrKey : carrKeys) {
        EXPECT_TRUE(CurvesNear(Curve(u, u"STD"_qs, lstrKey), larrRamp, 0.006)) << lstrKey.toStdString();
        EXPECT_TRUE(CurvesNear(Curve(u, u"INST"_qs, lstrKey), larrInst, 0.006)) << lstrKey.toStdString();
    }
    const QPointF lrecStart = c().XYtoAS(Curve(u, u"STD"_qs)[1]),
                  lrecEnd = c().XYtoAS(Curve(u, u"STD"_qs)[2]);
    EXPECT_NEAR(lrecStart.x() * lrecStart.x() * lrecStart.y(), lrecEnd.x() * lrecEnd.x() * lrecEnd.y(),
                lrecEnd.x() * lrecEnd.x() * lrecEnd.y() * 1e-3);

    // Ir2 at the ramp's end: no ramp. The I²t switch off: no ramp either.
    for (const auto& [ldblIr2, lstrI2t] : {std::pair{8000.0, u"true"_qs}, std::pair{4000.0, u"false"_qs}}) {
        Set(u, {{u"Ir2"_qs, QString::number(ldblIr2)}, {u"t2I2t"_qs, lstrI2t}});
        mobjClass->Draw(u, true);
        EXPECT_TRUE(CurvesNear(
            Curve(u, u"STD"_qs),
            {{c().AtoX(ldblIr2), lintTop}, P(ldblIr2, 0.4), {c().AtoX(ldblIr2) + D, c().StoY(0.4)}}, 0.006));
    }
    // Short time locked: the instantaneous line's middle point lies at t1.
    Set(u, {{u"Ir2Off"_qs, u"true"_qs}});
    mobjClass->Draw(u, true);
    EXPECT_EQ(Curve(u, u"STD"_qs).size(), 0);
    EXPECT_NEAR(c().XYtoAS(Curve(u, u"INST"_qs)[1]).y(), 10.0, 10.0 * 3e-4);

    // Combined: the unit's curve is flat at t2 from the ramp's end to Ir3, then drops.
    mobjHost.mblnSeparateCurve = false;
    Set(u, {{u"Ir2Off"_qs, u"false"_qs}, {u"Ir2"_qs, u"4000"_qs}, {u"t2I2t"_qs, u"true"_qs}});
    mobjClass->Draw(u, true);
    for (double a : {8100.0, 10000.0, 11900.0})
        EXPECT_NEAR(CurveTimeAt(c(), Curve(u, u"@"_qs), a), 0.4, 1e-3) << a;
    EXPECT_TRUE(std::isnan(CurveTimeAt(c(), Curve(u, u"@"_qs), 12100.0))) << CurveText(Curve(u, u"@"_qs));
    EXPECT_NEAR(c().XYtoAS(Curve(u, u"@"_qs).back()).x(), 12000, 12000 * 3e-4);
    // Short time locked: the long-time curve down to the instantaneous drop.
    Set(u, {{u"Ir2Off"_qs, u"true"_qs}});
    mobjClass->Draw(u, true);
    EXPECT_NEAR(c().XYtoAS(Curve(u, u"@"_qs).back()).x(), 12000, 12000 * 3e-4);
    EXPECT_NEAR(CurveTimeAt(c(), Curve(u, u"@"_qs), 11000), 10.0 * 36 / std::pow(11000 / 800.0, 2), 0.01);
    EXPECT_EQ(u.Find(u"Properties.Curves.STD.Center"_qs)->AsString(), u"");
}

TEST_F(HuvTripUnitTest, GroundFaultIsItsOwnCurve)
{
    const double D = c().DecadeSize();
    for (bool lblnSeparate : {true, false}) {
        mobjHost.mblnSeparateCurve = lblnSeparate;
        const TKVLDataObjectDictionary& u =
            Add(u"AH-20B"_qs, {{u"Ir4"_qs, u"600"_qs}, {u"t4"_qs, u"0.3"_qs}});
        const TPointFArray larrGF{
            {c().AtoX(600), c().StoY(0.3) + D}, P(600, 0.3), {c().AtoX(600) + D / 2, c().StoY(0.3)}};
        for (const QString& lstrKey : carrKeys)
            EXPECT_TRUE(CurvesNear(Curve(u, u"GF"_qs, lstrKey), larrGF, 0.006)) << lstrKey.toStdString();
    }
}

TEST_F(HuvTripUnitTest, FailsafeCurrentEndsTheLongTimeCurve)
{
    // In 1000 A and a fail-safe of 12 x In: with short time and instantaneous locked, the long-time
    // curve drops at 12000 A to the bottom of the plot.
    const TSettings larrLocked{{u"In"_qs, u"1000"_qs},
                               {u"Ir1"_qs, u"1000"_qs},
                               {u"Ir1Failsafe"_qs, u"12"_qs},
                               {u"Ir2Off"_qs, u"true"_qs},
                               {u"Ir3Off"_qs, u"true"_qs}};
    for (bool lblnSeparate : {false, true}) {
        mobjHost.mblnSeparateCurve = lblnSeparate;
        const TKVLDataObjectDictionary& u = Add(u"AH-20A"_qs, larrLocked);
        const QString lstrPart = lblnSeparate ? u"LTD"_qs : u"@"_qs;
        for (const QString& lstrKey : carrKeys) {
            const TPointFArray larrCurve = Curve(u, lstrPart, lstrKey);
            ASSERT_GE(larrCurve.size(), 2);
            EXPECT_NEAR(larrCurve.back().x(), c().AtoX(12000), 0.006) << lstrKey.toStdString();
            EXPECT_NEAR(larrCurve.back().y(), c().RangeXY().Bottom, 0.006);
            EXPECT_NEAR(larrCurve[larrCurve.size() - 2].x(), c().AtoX(12000), 0.006);
            // Left of the drop the curve is the long-time characteristic, not cut short.
            EXPECT_GT(CurveTimeAt(c(), larrCurve, 11000), 0.05);
        }
    }
    // With only one of them locked the long-time curve runs on.
    mobjHost.mblnSeparateCurve = false;
    const TKVLDataObjectDictionary& lobjOne =
        Add(u"AH-20A"_qs, {{u"In"_qs, u"1000"_qs}, {u"Ir1"_qs, u"1000"_qs}, {u"Ir2Off"_qs, u"true"_qs}});
    ASSERT_FALSE(Curve(lobjOne, u"@"_qs).isEmpty());
    EXPECT_GT(c().XYtoAS(Curve(lobjOne, u"@"_qs).back()).x(), 20000);

    // Below a transformer the drop moves with the curve it ends (a current of the unit's own side).
    mobjHost.mblnSeparateCurve = true;
    mobjHost.mrecVoltage = {6600, 6600, 400, 1};
    const TKVLDataObjectDictionary& lobjHigh = Add(u"AH-20A"_qs, larrLocked);
    ASSERT_FALSE(Curve(lobjHigh, u"LTD"_qs).isEmpty());
    EXPECT_NEAR(Curve(lobjHigh, u"LTD"_qs).back().x(), c().AtoX(12000 * 400.0 / 6600.0), 0.011);
}

TEST_F(HuvTripUnitTest, MinCenterMaxStayInOrder)
{
    for (const QString& lstrModel : {u"AH-20A"_qs, u"AH-40A"_qs, u"AH-20B"_qs, u"VH-16A"_qs, u"VH-32B"_qs}) {
        for (const QString& lstrI2t : {u"false"_qs, u"true"_qs}) {
            const TKVLDataObjectDictionary& u = Add(lstrModel, {{u"t2I2t"_qs, lstrI2t}});
            for (const QString& lstrPart : {u"@"_qs, u"GF"_qs}) {
                if (u.Find(u"Properties.Curves."_qs + lstrPart) == nullptr ||
                    u.Find(u"Properties.Curves."_qs + lstrPart + u".Center"_qs)->AsString().isEmpty())
                    continue;
                const TPointFArray larrMin = Curve(u, lstrPart, u"Min"_qs);
                const TPointFArray larrCenter = Curve(u, lstrPart, u"Center"_qs);
                const TPointFArray larrMax = Curve(u, lstrPart, u"Max"_qs);
                for (double y = larrMax.back().y() + 0.5; y < larrMin.first().y(); y += 2.0) {
                    const std::string lstrWhere =
                        lstrModel.toStdString() + " " + lstrPart.toStdString() + " y " + std::to_string(y);
                    EXPECT_LE(CurveXAtY(larrMin, y), CurveXAtY(larrCenter, y) + 0.01) << lstrWhere;
                    EXPECT_LE(CurveXAtY(larrCenter, y), CurveXAtY(larrMax, y) + 0.01) << lstrWhere;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Locked elements and settings that cannot be drawn

TEST_F(HuvTripUnitTest, PlaceholdersOfLockedElementsAreNeverReadAsNumbers)
{
    mobjHost.mblnSeparateCurve = true;
    // An older study stores "-" for the settings of locked elements.
    TKVLDataObjectDictionary& u = Add(u"AH-20B"_qs);
    Set(u, {{u"Ir2Off"_qs, u"true"_qs},
            {u"Ir2"_qs, u"-"_qs},
            {u"t2"_qs, u"-"_qs},
            {u"Ir3Off"_qs, u"true"_qs},
            {u"Ir3"_qs, u"-"_qs},
            {u"Ir4Off"_qs, u"true"_qs},
            {u"Ir4"_qs, u"-"_qs},
            {u"t4"_qs, u"-"_qs}});
    mobjClass->Draw(u, true);
    for (const QString& lstrPart : {u"STD"_qs, u"INST"_qs, u"GF"_qs})
        EXPECT_EQ(Curve(u, lstrPart).size(), 0) << lstrPart.toStdString();
    EXPECT_FALSE(Curve(u, u"LTD"_qs).isEmpty());
    EXPECT_TRUE(mobjClass->ComponentTitle(u).endsWith(u"Ir2:OFF, Ir3:OFF, Ir4:OFF]"_qs))
        << mobjClass->ComponentTitle(u).toStdString();
    TTSNReportRow lobjRow;
    mobjClass->Print(u, lobjRow);
    EXPECT_TRUE(lobjRow[u"SettingsU"_qs].contains(u"[GF]  Ir4 : "_qs))
        << lobjRow[u"SettingsU"_qs].toStdString();

    // A locked long time with a placeholder: the first catalogue entry gates the keys, nothing else.
    Set(u, {{u"Ir1Off"_qs, u"true"_qs},
            {u"Ir1"_qs, u"-"_qs},
            {u"Ir2Off"_qs, u"false"_qs},
            {u"Ir2"_qs, u"8000"_qs},
            {u"t2"_qs, u"0.2"_qs},
            {u"t2I2t"_qs, u"true"_qs}});
    mobjClass->Draw(u, true);
    EXPECT_EQ(Curve(u, u"LTD"_qs).size(), 0);
    EXPECT_EQ(Curve(u, u"STD"_qs).size(), 3); // the ramp needs Ir1
}

TEST_F(HuvTripUnitTest, SettingsThatCannotBeDrawnGiveAClearMessage)
{
    const struct
    {
        QString mstrKey, mstrValue, mstrMessage;
    } larrCases[] = {
        {u"Ir2"_qs, u"-"_qs, u"The setting \"Ir2\": \"-\" is not valid"_qs},
        {u"t4"_qs, u"-"_qs, u"The setting \"t4\": \"-\" is not valid"_qs},
        {u"Ir3"_qs, u"0"_qs, u"The instantaneous pick-up Ir3 must be a positive number"_qs},
        {u"Ir1CurveType"_qs, u"XI"_qs, u"The long-time curve type \"XI\" is not offered"_qs},
        // Beyond the range of the 32-bit floats the short time is rounded to.
        {u"Ir2"_qs, u"1"_qs + QString(40, u'0'), u"The short-time pick-up Ir2 is too large"_qs},
        {u"t2"_qs, u"1"_qs + QString(40, u'0'), u"The short-time delay t2 is too large"_qs},
    };
    for (const auto& lrecCase : larrCases) {
        TKVLDataObjectDictionary& u = Add(u"AH-20B"_qs);
        const QString lstrBefore = u.Find(u"Properties.Curves.@.Center"_qs)->AsString();
        Set(u, {{lrecCase.mstrKey, lrecCase.mstrValue}});
        try {
            mobjClass->Draw(u, true);
            ADD_FAILURE() << lrecCase.mstrKey.toStdString();
        } catch (const TKVLError& e) {
            EXPECT_TRUE(e.Message().startsWith(lrecCase.mstrMessage)) << e.Message().toStdString();
        }
        // Nothing half-drawn is left behind.
        EXPECT_EQ(u.Find(u"Properties.Curves.@.Center"_qs)->AsString(), lstrBefore);
    }
}

TEST_F(HuvTripUnitTest, TitlesAndReportRows)
{
    auto Q = [](const QString& s) {
        return TKVLStringHelper::QuoteHtmlTag(s, u"B,U"_qs);
    };
    TKVLDataObjectDictionary& u = Add(u"AH-20B"_qs, {{u"t2I2t"_qs, u"true"_qs}});
    EXPECT_EQ(mobjClass->ComponentTitle(u), u"AH-20 HUV-B [In:2000A, I²t, Ir1:2000A, t1:10s, Ir2:8000A, "
                                            u"t2:0.2s(I²t:ON), Ir3:24000A, Ir4:800A, t4:0.2s]");
    TTSNReportRow lobjRow;
    mobjClass->Print(u, lobjRow);
    EXPECT_EQ(lobjRow[u"ModelNo"_qs], u"AH-20 HUV-B");
    EXPECT_EQ(lobjRow[u"SettingsU"_qs], u"In : "_qs + Q(u"2000A"_qs) + u"  [INST]  Ir3 : "_qs +
                                            Q(u"24000A"_qs) + u"  [GF]  Ir4 : "_qs + Q(u"800A"_qs) +
                                            u",  t4 : "_qs + Q(u"0.2s"_qs));
    EXPECT_EQ(lobjRow[u"SettingsL"_qs], u"[LTD]  "_qs + Q(u"I²t"_qs) + u",  Ir1 : "_qs + Q(u"2000A"_qs) +
                                            u",  t1 : "_qs + Q(u"10s"_qs) + u"  [STD]  Ir2 : "_qs +
                                            Q(u"8000A"_qs) + u",  t2 : "_qs + Q(u"0.2s"_qs) +
                                            u" (I<sup>2</sup>t : "_qs + Q(u"On"_qs) + u")"_qs);

    // Locked where the unit offers the lock; a unit without the ramp shows t2 alone.
    TKVLDataObjectDictionary& v =
        Add(u"VH-16A"_qs, {{u"Ir3Off"_qs, u"true"_qs}, {u"Ir1CurveType"_qs, u"EI"_qs}});
    EXPECT_EQ(mobjClass->ComponentTitle(v),
              u"VH-16 HUV-A [In:1600A, Extremely inverse, Ir1:1600A, t1:10s, Ir2:6400A, t2:0.2s, Ir3:OFF]");
    mobjClass->Print(v, lobjRow);
    EXPECT_EQ(lobjRow[u"SettingsU"_qs], u"In : "_qs + Q(u"1600A"_qs) + u"  [INST]  Ir3 : "_qs + Q(u"Off"_qs));
    // A lock flag the unit does not offer is drawn, but the title keeps the value.
    Set(v, {{u"Ir2Off"_qs, u"true"_qs}});
    EXPECT_TRUE(mobjClass->ComponentTitle(v).contains(u"Ir2:6400A, t2:0.2s"_qs));
}

// ---------------------------------------------------------------------------------------------------
// The dialogs

namespace {

class HuvTripUnitDialogTest : public HuvTripUnitTest
{
protected:
    using TDriver = std::function<void(TFormPropertyTripUnit_HUVA&)>;
    int Append(const QString& astrModelNo, const TDriver& aevtDriver)
    {
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, ShippedCatalogueRow(astrModelNo));
        TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
            aevtDriver(dynamic_cast<TFormPropertyTripUnit_HUVA&>(aobjForm));
        });
        return mobjClass->Append();
    }
    TKVLDataObjectDictionary& Last()
    {
        return *mobjHost.Components().GetValue(mobjHost.Components().GetCount() - 1)->AsDictionary();
    }
    QString Setting(const QString& astrKey)
    {
        return Last().GetDictionary(u"Properties"_qs)->ReadAsString(astrKey);
    }
};

} // namespace

TEST_F(HuvTripUnitDialogTest, PickupsFollowTheRatedCurrentAndLocksAreStored)
{
    const int lintResult = Append(u"AH-20A"_qs, [&](TFormPropertyTripUnit_HUVA& f) {
        EXPECT_EQ(f.objectName(), u"FormPropertyTripUnit_HUVA");
        EXPECT_EQ(f.findChild<QLabel*>(u"LabelIr1"_qs)->text(), u"Current Setting (Ir1)");
        // In 2000 A and the range 0.4-1 x In in 10 A steps; DefaultIr1 1.
        EXPECT_EQ(f.NumberBox(u"NumberBoxIr1"_qs)->text(), u"2000");
        EXPECT_EQ(f.Range(u"Ir1"_qs).MinValue(), 800);
        EXPECT_EQ(f.Range(u"Ir1"_qs).MaxValue(), 2000);
        EXPECT_EQ(f.NumberBox(u"NumberBoxIr3"_qs)->text(), u"24000");
        EXPECT_FALSE(f.CheckBoxt2I2t()->isHidden());
        EXPECT_TRUE(f.Lock(u"Ir1"_qs)->isHidden()); // the long time cannot be locked on this unit
        EXPECT_FALSE(f.Lock(u"Ir3"_qs)->isHidden());
        // Another rating resets the pick-ups to its defaults.
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIn"_qs, u"800"_qs));
        EXPECT_EQ(f.NumberBox(u"NumberBoxIr1"_qs)->text(), u"800");
        EXPECT_EQ(f.NumberBox(u"NumberBoxIr2"_qs)->text(), u"3200");
        EXPECT_EQ(f.NumberBox(u"NumberBoxIr3"_qs)->text(), u"9600");
        EXPECT_EQ(f.Range(u"Ir1"_qs).MinValue(), 320);
        // Another curve type offers its delays, the last selected.
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIr1CurveType"_qs, u"Very inverse"_qs));
        EXPECT_EQ(f.Combo(u"ComboBoxt1"_qs)->currentText(), u"30");
        // An empty pick-up keeps OK off, a locked element counts as complete.
        f.NumberBox(u"NumberBoxIr3"_qs)->setText(QString());
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        f.Lock(u"Ir3"_qs)->setChecked(true);
        EXPECT_FALSE(f.NumberBox(u"NumberBoxIr3"_qs)->isEnabled());
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.CheckBoxt2I2t()->setChecked(true);
        f.ButtonOk()->click();
    });
    ASSERT_EQ(lintResult, cintModalResultOk);
    EXPECT_EQ(Setting(u"Inm"_qs), u"2000");
    EXPECT_EQ(Setting(u"In"_qs), u"800");
    EXPECT_EQ(Setting(u"Ir1CurveType"_qs), u"VI");
    EXPECT_EQ(Setting(u"t1"_qs), u"30");
    EXPECT_EQ(Setting(u"Ir1Failsafe"_qs), u"15");
    EXPECT_EQ(Setting(u"Ir3OffExists"_qs), u"true");
    EXPECT_EQ(Setting(u"Ir3Off"_qs), u"true");
    EXPECT_EQ(Setting(u"Ir1OffExists"_qs), u"false");
    EXPECT_EQ(Setting(u"t2I2tExists"_qs), u"true");
    EXPECT_EQ(Setting(u"t2I2t"_qs), u"true");
    EXPECT_EQ(Setting(u"t2AtxIr1"_qs), u"10");
    EXPECT_EQ(Curve(Last(), u"@"_qs).size() > 0, true);
}

TEST_F(HuvTripUnitDialogTest, SpecialCatalogueDefaultsStartLocked)
{
    // The catalogue starts the instantaneous element locked: the box shows the range's minimum.
    Append(u"AH-40A"_qs, [&](TFormPropertyTripUnit_HUVA& f) {
        EXPECT_TRUE(f.Lock(u"Ir3"_qs)->isChecked());
        EXPECT_EQ(f.NumberBox(u"NumberBoxIr3"_qs)->text(), u"4000");
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(u"Ir3Off"_qs), u"true");
    EXPECT_EQ(Setting(u"Ir3"_qs), u"4000");

    // No ramp in the catalogue: no I²t switch, nothing of it stored.
    Append(u"VH-16A"_qs, [&](TFormPropertyTripUnit_HUVA& f) {
        EXPECT_TRUE(f.CheckBoxt2I2t()->isHidden());
        EXPECT_TRUE(f.Lock(u"Ir2"_qs)->isHidden());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(u"t2I2tExists"_qs), u"false");
    EXPECT_EQ(Setting(u"t2AtxIr1"_qs), u"");
    // A catalogue default of "OFF" where the unit offers no lock would lock the element for good:
    // the element starts unlocked at its minimum instead.
    Last().GetDictionary(u"Data"_qs)->WriteAsString(u"DefaultIr2"_qs, u"OFF"_qs);
    Set(Last(), {{u"Ir2"_qs, QString()}});
    {
        TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
            auto& f = dynamic_cast<TFormPropertyTripUnit_HUVA&>(aobjForm);
            EXPECT_FALSE(f.Lock(u"Ir2"_qs)->isChecked());
            EXPECT_EQ(f.NumberBox(u"NumberBoxIr2"_qs)->text(), u"2400");
            f.ButtonCancel()->click();
        });
        mobjClass->Modify(Last());
    }

    // Ground fault off by default: locked, the delay the last real one; another In, the highest Ir4.
    Append(u"VH-32B"_qs, [&](TFormPropertyTripUnit_HUVA& f) {
        EXPECT_EQ(f.objectName(), u"FormPropertyTripUnit_HUVB");
        EXPECT_EQ(f.GroupBoxGF()->title(), u"Ground Fault Characteristics");
        EXPECT_EQ(f.findChild<QLabel*>(u"LabelIr1"_qs)->text(), u"Current Setting (Ir1)");
        EXPECT_TRUE(f.Lock(u"Ir4"_qs)->isChecked());
        EXPECT_EQ(f.Combo(u"ComboBoxt4"_qs)->currentText(), u"0.5");
        EXPECT_EQ(f.Combo(u"ComboBoxt4"_qs)->count(), 5);
        EXPECT_EQ(f.NumberBox(u"NumberBoxIr4"_qs)->text(), u"640");
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIn"_qs, u"1600"_qs));
        EXPECT_EQ(f.NumberBox(u"NumberBoxIr4"_qs)->text(), u"1600");
        f.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(u"Ir4Off"_qs), u"true");
    EXPECT_EQ(Setting(u"Ir4OffExists"_qs), u"true");
    EXPECT_EQ(Setting(u"t4"_qs), u"0.5");
    EXPECT_EQ(Curve(Last(), u"GF"_qs).size(), 0);
}

TEST_F(HuvTripUnitDialogTest, AnOlderStudyOpensWithTheUpdateNoticeNotAnError)
{
    // Saved from an older catalogue revision that offered t1 7 s and stored "-" for the locked ground
    // fault.
    mobjHost.marrRows = {ShippedCatalogueRow(u"AH-20B"_qs)};
    mobjHost.marrRows.front().mstrNotification = u"English=`The long-time delays were revised.`"_qs;
    Append(u"AH-20B"_qs, [&](TFormPropertyTripUnit_HUVA& f) { f.ButtonOk()->click(); });
    TKVLDataObjectDictionary& u = Last();
    u.GetDictionary(u"Data"_qs)->WriteAsInteger(u"Revision"_qs, 0);
    Set(u, {{u"t1"_qs, u"7"_qs}, {u"Ir4Off"_qs, u"true"_qs}, {u"Ir4"_qs, u"-"_qs}, {u"t4"_qs, u"-"_qs}});
    EXPECT_NO_THROW(mobjClass->Draw(u, true));
    // (At 6 x Ir1 the short time is faster: the long-time curve is read at 3 x Ir1, 7 x 36 / 9 s.)
    EXPECT_NEAR(CurveTimeAt(c(), Curve(u, u"@"_qs), 3 * 2000), 28.0, 28.0 * 0.003);

    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertyTripUnit_HUVA&>(aobjForm);
        EXPECT_TRUE(f.ImageUpdated()->isVisible());
        EXPECT_EQ(f.LabelNotification()->text(), u"The long-time delays were revised.");
        EXPECT_EQ(f.Combo(u"ComboBoxt1"_qs)->currentIndex(), -1);
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        // The placeholder shows as the range's minimum under the lock.
        EXPECT_TRUE(f.Lock(u"Ir4"_qs)->isChecked());
        EXPECT_EQ(f.NumberBox(u"NumberBoxIr4"_qs)->text(), u"400");
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxt1"_qs, u"5"_qs));
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjClass->Modify(u), cintModalResultOk);
    EXPECT_EQ(Setting(u"t1"_qs), u"5");
    EXPECT_EQ(Setting(u"Ir4"_qs), u"400");
}
