// ACB trip units (KLX1L, KLX2R) and the PQN trip unit drawn from the shipped catalogue: the numbers are
// read back from the stored curves (XYtoAS) and compared with the settings.

#include "curves/curve_test_support.h"
#include "devices/acb_trip_unit/form_property_klx.h"
#include "devices/acb_trip_unit/form_property_pqn.h"
#include "devices/acb_trip_unit/klx_trip_unit.h"
#include "devices/acb_trip_unit/pqn_trip_unit.h"
#include "devices/device_test_support.h"
#include "dialogs/property_controls.h"
#include "dialogs/property_test_host.h"
#include "foundation/string_helper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <gmock/gmock.h>

namespace {

class AcbTripUnitTest : public ::testing::Test
{
protected:
    // A component of the catalogue model with the dialog's defaults, changed by aarrSettings, drawn.
    TKVLDataObjectDictionary& Add(const QString& astrModelNo,
                                  const QList<std::pair<QString, QString>>& aarrSettings = {})
    {
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, ShippedCatalogueRow(astrModelNo));
        EXPECT_TRUE(mobjClass) << astrModelNo.toStdString();
        TFormPropertyModalDriverScope lobjScope(
            [](TFormProperty& aobjForm) { aobjForm.ButtonOk()->click(); });
        EXPECT_EQ(mobjClass->Append(), cintModalResultOk);
        TKVLDataObjectDictionary& lobjComponent = Last();
        Set(lobjComponent, aarrSettings);
        mobjClass->Draw(lobjComponent, true);
        return lobjComponent;
    }
    static void Set(TKVLDataObjectDictionary& aobjComponent,
                    const QList<std::pair<QString, QString>>& aarrSettings)
    {
        TKVLDataObjectDictionary& p = *aobjComponent.GetDictionary(u"Properties"_qs);
        for (const auto& [lstrKey, lstrValue] : aarrSettings) {
            if (lstrValue == u"true" || lstrValue == u"false")
                p.WriteAsBoolean(lstrKey, lstrValue == u"true");
            else
                p.WriteAsString(lstrKey, lstrValue);
        }
    }
    TKVLDataObjectDictionary& Last()
    {
        return *mobjHost.Components().GetValue(mobjHost.Components().GetCount() - 1)->AsDictionary();
    }
    const TChartCoordinates& C() const { return mobjHost.mobjCoordinates; }
    // The current (amperes) of a stored point.
    double AmpsAt(const TPointFArray& aarrCurve, qsizetype aintIndex) const
    {
        return C().XYtoAS(aarrCurve.at(aintIndex)).x();
    }

    TPropertyTestHost mobjHost;
    TTSNComponentClassPtr mobjClass;
};

// Stored with two decimals: a current read back is good to 3e-4 of itself.
constexpr double cdblAmps = 3e-4;

} // namespace

// ---------------------------------------------------------------------------------------------------
// KLX drawing

TEST_F(AcbTripUnitTest, KLXElementsSitWhereTheSettingsPutThem)
{
    mobjHost.mblnSeparateCurve = true;
    // ICT 1600 A, In 0.5 (800 A): IR 0.9 = 720 A, tR 12 s; Isd 4 = 3200 A, tsd 0.2 s with the ramp to
    // 10 x In; Ii 12 = 9600 A; Ig 0.2 x ICT = 320 A, tg 0.3 s with the ramp to 2 x ICT = 3200 A.
    TKVLDataObjectDictionary& u = Add(u"KX-16L"_qs, {{u"ICT"_qs, u"1600"_qs},
                                                     {u"In"_qs, u"0.5"_qs},
                                                     {u"IR"_qs, u"0.9"_qs},
                                                     {u"tR"_qs, u"12"_qs},
                                                     {u"Isd"_qs, u"4"_qs},
                                                     {u"tsd"_qs, u"0.2"_qs},
                                                     {u"tsdI2t"_qs, u"ON"_qs},
                                                     {u"Ii"_qs, u"12"_qs},
                                                     {u"Ig"_qs, u"0.2"_qs},
                                                     {u"tg"_qs, u"0.3"_qs},
                                                     {u"tgI2t"_qs, u"ON"_qs}});
    const TPointFArray larrLTD = StoredCurve(u, u"LTD"_qs, u"Center"_qs);
    EXPECT_NEAR(CurveTimeAt(C(), larrLTD, 6 * 720), 12.0, 12.0 * 0.002);
    for (double m : {2.0, 3.0, 10.0})
        EXPECT_NEAR(CurveTimeAt(C(), larrLTD, m * 720) * m * m, 12.0 * 36, 12.0 * 36 * 0.005) << m;
    // The long-time band starts at 1.05 and 1.20 x IR.
    // (Catalogue curves are rounded twice, in the catalogue and when stored.)
    EXPECT_NEAR(AmpsAt(StoredCurve(u, u"LTD"_qs, u"Min"_qs), 0), 1.05 * 720, 1.05 * 720 * 2 * cdblAmps);
    EXPECT_NEAR(AmpsAt(StoredCurve(u, u"LTD"_qs, u"Max"_qs), 0), 1.20 * 720, 1.20 * 720 * 2 * cdblAmps);

    // Short time: (3200 A, top), (3200 A, 0.2 x (8000 / 3200)^2 s), (8000 A, 0.2 s), (right, 0.2 s).
    const TPointFArray larrSTD = StoredCurve(u, u"STD"_qs, u"Center"_qs);
    ASSERT_EQ(larrSTD.size(), 4);
    EXPECT_NEAR(AmpsAt(larrSTD, 1), 3200, 3200 * cdblAmps);
    EXPECT_NEAR(C().XYtoAS(larrSTD[1]).y(), 0.2 * 6.25, 1.25 * 1e-3);
    EXPECT_NEAR(AmpsAt(larrSTD, 2), 8000, 8000 * cdblAmps);
    EXPECT_NEAR(C().XYtoAS(larrSTD[2]).y(), 0.2, 1e-4);
    // The STD band: +/-10 % on the pick-up, the tsd band on the plateau.
    EXPECT_NEAR(AmpsAt(StoredCurve(u, u"STD"_qs, u"Min"_qs), 0), 0.9 * 3200, 3200 * cdblAmps);
    EXPECT_NEAR(AmpsAt(StoredCurve(u, u"STD"_qs, u"Max"_qs), 0), 1.1 * 3200, 3200 * cdblAmps);

    // Instantaneous at Ii, within its band.
    for (const auto& [lstrKey, ldblFactor] :
         {std::pair{u"Min"_qs, 0.9}, {u"Center"_qs, 1.0}, {u"Max"_qs, 1.1}})
        EXPECT_NEAR(AmpsAt(StoredCurve(u, u"INST"_qs, lstrKey), 0), ldblFactor * 9600, 9600 * cdblAmps)
            << lstrKey.toStdString();

    // Ground fault: a multiple of ICT, its ramp current too.
    const TPointFArray larrGF = StoredCurve(u, u"GF"_qs, u"Center"_qs);
    ASSERT_EQ(larrGF.size(), 4);
    EXPECT_NEAR(AmpsAt(larrGF, 1), 320, 320 * cdblAmps);
    EXPECT_NEAR(AmpsAt(larrGF, 2), 3200, 3200 * cdblAmps);
    EXPECT_NEAR(C().XYtoAS(larrGF[2]).y(), 0.3, 1e-4);

    // Combined: the long time is cut where it meets the instantaneous, the plateau runs at tsd from the
    // ramp's end up to Ii, and the ground fault stays a curve of its own.
    mobjHost.mblnSeparateCurve = false;
    mobjClass->Draw(u, true);
    const TPointFArray larrAll = StoredCurve(u, u"@"_qs, u"Center"_qs);
    for (double a : {8100.0, 9000.0, 9500.0})
        EXPECT_NEAR(CurveTimeAt(C(), larrAll, a), 0.2, 1e-4) << a;
    EXPECT_LT(CurveTimeAt(C(), larrAll, 9700.0), 0.05);
    EXPECT_EQ(u.Find(u"Properties.Curves.LTD.Center"_qs)->AsString(), u"");
    EXPECT_EQ(StoredCurve(u, u"GF"_qs, u"Center"_qs), larrGF);
}

TEST_F(AcbTripUnitTest, KLX2RCurveTypeChoosesTheLongTimeShape)
{
    mobjHost.mblnSeparateCurve = true;
    TKVLDataObjectDictionary& lobjI2t =
        Add(u"KX-16R"_qs, {{u"IRCurveType"_qs, u"I2t"_qs}, {u"tR"_qs, u"8"_qs}});
    TKVLDataObjectDictionary& lobjEI =
        Add(u"KX-16R"_qs, {{u"IRCurveType"_qs, u"EI"_qs}, {u"tR"_qs, u"8"_qs}});
    TKVLDataObjectDictionary& lobjVI =
        Add(u"KX-16R"_qs, {{u"IRCurveType"_qs, u"VI"_qs}, {u"tR"_qs, u"8"_qs}});
    const double ldblIR = 1600;
    // Every shape passes through tR at 6 x IR ...
    for (TKVLDataObjectDictionary* lobjUnit : {&lobjI2t, &lobjEI, &lobjVI})
        EXPECT_NEAR(CurveTimeAt(C(), StoredCurve(*lobjUnit, u"LTD"_qs, u"Center"_qs), 6 * ldblIR), 8.0,
                    8.0 * 0.003);
    // ... and follows its own law elsewhere: EI t ~ 1 / (M^2 - 1), VI t ~ 1 / (M - 1).
    EXPECT_NEAR(CurveTimeAt(C(), StoredCurve(lobjEI, u"LTD"_qs, u"Center"_qs), 3 * ldblIR), 8.0 * 35 / 8,
                8.0 * 35 / 8 * 0.005);
    EXPECT_NEAR(CurveTimeAt(C(), StoredCurve(lobjVI, u"LTD"_qs, u"Center"_qs), 3 * ldblIR), 8.0 * 5 / 2,
                8.0 * 5 / 2 * 0.005);
    EXPECT_NEAR(CurveTimeAt(C(), StoredCurve(lobjI2t, u"LTD"_qs, u"Center"_qs), 3 * ldblIR), 8.0 * 4,
                8.0 * 4 * 0.005);

    // The characteristic names itself in the title, also while the long time is locked.
    Set(lobjVI, {{u"IROff"_qs, u"true"_qs}});
    mobjClass->Draw(lobjVI, true);
    EXPECT_THAT(mobjClass->ComponentTitle(lobjVI).toStdString(),
                ::testing::HasSubstr("In:1(x ICT)=1600A, Very inverse, IR:NON, Isd:"));
    // A characteristic the catalogue does not offer is named in the message.
    Set(lobjVI, {{u"IRCurveType"_qs, u"XI"_qs}});
    EXPECT_THROW(
        {
            try {
                mobjClass->Draw(lobjVI, true);
            } catch (const TKVLError& e) {
                EXPECT_TRUE(e.Message().startsWith(u"The long-time characteristic \"XI\""_qs))
                    << e.Message().toStdString();
                throw;
            }
        },
        TKVLError);
}

TEST_F(AcbTripUnitTest, LockedElementsAreAbsent)
{
    const struct
    {
        QString mstrLock, mstrPart;
    } larrCases[] = {{u"IROff"_qs, u"LTD"_qs},
                     {u"IsdOff"_qs, u"STD"_qs},
                     {u"IiOff"_qs, u"INST"_qs},
                     {u"IgOff"_qs, u"GF"_qs}};
    for (const auto& c : larrCases) {
        mobjHost.mblnSeparateCurve = true;
        TKVLDataObjectDictionary& u = Add(u"KX-16L"_qs, {{c.mstrLock, u"true"_qs}});
        for (const QString& lstrPart : {u"LTD"_qs, u"STD"_qs, u"INST"_qs, u"GF"_qs})
            for (const QString& lstrKey : {u"Min"_qs, u"Center"_qs, u"Max"_qs})
                EXPECT_EQ(StoredCurve(u, lstrPart, lstrKey).isEmpty(), lstrPart == c.mstrPart)
                    << c.mstrLock.toStdString() << " " << lstrPart.toStdString() << " "
                    << lstrKey.toStdString();
    }
    // Long time locked, combined: the curve starts with the short time's Min pick-up (0.9 x 4 x 1600 A).
    mobjHost.mblnSeparateCurve = false;
    TKVLDataObjectDictionary& u = Add(u"KX-16L"_qs, {{u"IROff"_qs, u"true"_qs}});
    EXPECT_NEAR(AmpsAt(StoredCurve(u, u"@"_qs, u"Min"_qs), 0), 0.9 * 6400, 6400 * cdblAmps);
    // Everything phase-side locked: nothing is drawn but the ground fault.
    Set(u, {{u"IsdOff"_qs, u"true"_qs}, {u"IiOff"_qs, u"true"_qs}});
    mobjClass->Draw(u, true);
    EXPECT_EQ(u.Find(u"Properties.Curves.@.Center"_qs)->AsString(), u"");
    EXPECT_FALSE(StoredCurve(u, u"GF"_qs, u"Center"_qs).isEmpty());
}

TEST_F(AcbTripUnitTest, MinCenterMaxStayInOrderForEveryShippedUnit)
{
    for (const QString& lstrModel :
         {u"KX-08L"_qs, u"KX-16L"_qs, u"KX-16R"_qs, u"KX-32R"_qs, u"AK-12L"_qs, u"AK-20L"_qs, u"VA-20R"_qs,
          u"VA-40R"_qs, u"AQ-160N"_qs, u"AQ-250N"_qs, u"VQ-250N"_qs, u"VQ-400N"_qs}) {
        for (bool lblnI2t : {false, true}) {
            TKVLDataObjectDictionary& u = Add(lstrModel, {{u"tsdI2t"_qs, lblnI2t ? u"ON"_qs : u"OFF"_qs},
                                                          {u"tgI2t"_qs, lblnI2t ? u"ON"_qs : u"OFF"_qs},
                                                          {u"IgOff"_qs, u"false"_qs},
                                                          {u"Ig"_qs, u"0.4"_qs}});
            for (const QString& lstrPart : {u"@"_qs, u"GF"_qs}) {
                if (u.Find(u"Properties.Curves."_qs + lstrPart) == nullptr)
                    continue;
                const TPointFArray larrMin = StoredCurve(u, lstrPart, u"Min"_qs);
                const TPointFArray larrCenter = StoredCurve(u, lstrPart, u"Center"_qs);
                const TPointFArray larrMax = StoredCurve(u, lstrPart, u"Max"_qs);
                ASSERT_FALSE(larrCenter.isEmpty())
                    << lstrModel.toStdString() << " " << lstrPart.toStdString();
                ExpectKeysInOrder(larrMin, larrCenter, larrMax, larrMax.back().y() + 0.5, 2.0, 0.01,
                                  lstrModel.toStdString() + " " + lstrPart.toStdString() + " I2t " +
                                      (lblnI2t ? "on" : "off"));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// KLX titles, report rows and placeholders

TEST_F(AcbTripUnitTest, KLXTitlesAndReportRowsShowTheRoundedRating)
{
    auto Q = [](const QString& s) {
        return TKVLStringHelper::QuoteHtmlTag(s, u"B,U"_qs);
    };
    mobjHost.mblnSeparateCurve = true;
    // ICT 630 A, In 0.63: In = 396.9 A shown as 397; Ii 12 shows 12 x 397 = 4764 A, drawn at 4762.8 A.
    TKVLDataObjectDictionary& u = Add(u"KX-08L"_qs, {{u"ICT"_qs, u"630"_qs},
                                                     {u"In"_qs, u"0.63"_qs},
                                                     {u"IR"_qs, u"1"_qs},
                                                     {u"tR"_qs, u"12"_qs},
                                                     {u"Isd"_qs, u"4"_qs},
                                                     {u"tsd"_qs, u"0.2"_qs},
                                                     {u"tsdI2t"_qs, u"on"_qs},
                                                     {u"Ii"_qs, u"12"_qs},
                                                     {u"Ig"_qs, u"0.2"_qs},
                                                     {u"tg"_qs, u"0.1"_qs},
                                                     {u"tgI2t"_qs, u"ON"_qs}});
    EXPECT_EQ(mobjClass->ComponentTitle(u),
              u"KX-08 KLX-1L [ICT:630A, In:0.63(x ICT)=397A, IR:1(x In)=397A, tR:12s, Isd:4(x In)=1588A, "
              u"tsd:0.2s(I²t:OFF), Ii:12(x In)=4764A, Ig:0.2(x ICT)=126A, tg:0.1s(I²t:ON)]");
    // The catalogue entry for ICT 630 A was drawn for Ii 7560 A: moved by the exact ratio, to the hundredth.
    const TKVLDataObjectDictionary* lobjEntry =
        u.Find(u"Data.Plot"_qs)->AsArray()->GetValue(1)->AsDictionary();
    ASSERT_EQ(lobjEntry->ReadAsString(u"Ii"_qs), u"7560");
    const double ldblEntryX =
        TKVLPointFHelper::XYArrayFromString(lobjEntry->Find(u"Curves.INST.Center"_qs)->AsString())
            .first()
            .x();
    EXPECT_NEAR(StoredCurve(u, u"INST"_qs, u"Center"_qs).first().x(),
                ldblEntryX + C().DecadeSize() * std::log10(4762.8 / 7560), 0.006);
    TTSNReportRow lobjRow;
    mobjClass->Print(u, lobjRow);
    EXPECT_EQ(lobjRow[u"SettingsU"_qs],
              u"ICT : "_qs + Q(u"630A"_qs) + u",  In : "_qs + Q(u"0.63"_qs) + u" (x ICT) = "_qs +
                  Q(u"397A"_qs) + u"  [INST]  Ii : "_qs + Q(u"12"_qs) + u" (x In) = "_qs + Q(u"4764A"_qs) +
                  u"  [GF]  Ig : "_qs + Q(u"0.2"_qs) + u" (x ICT) = "_qs + Q(u"126A"_qs) + u",  tg : "_qs +
                  Q(u"0.1s"_qs) + u" (I<sup>2</sup>t : "_qs + Q(u"On"_qs) + u")"_qs);
    EXPECT_EQ(lobjRow[u"SettingsL"_qs],
              u"[LTD]  IR : "_qs + Q(u"1"_qs) + u" (x In) = "_qs + Q(u"397A"_qs) + u",  tR : "_qs +
                  Q(u"12s"_qs) + u"  [STD]  Isd : "_qs + Q(u"4"_qs) + u" (x In) = "_qs + Q(u"1588A"_qs) +
                  u",  tsd : "_qs + Q(u"0.2s"_qs) + u" (I<sup>2</sup>t : "_qs + Q(u"Off"_qs) + u")"_qs);

    // KLX2R: the characteristic leads the long-time part; locked elements show the locked label.
    TKVLDataObjectDictionary& r =
        Add(u"KX-16R"_qs, {{u"IRCurveType"_qs, u"EI"_qs}, {u"IsdOff"_qs, u"true"_qs}});
    mobjClass->Print(r, lobjRow);
    EXPECT_EQ(lobjRow[u"SettingsL"_qs], u"[LTD]  "_qs + Q(u"Extremely inverse"_qs) + u",  IR : "_qs +
                                            Q(u"1"_qs) + u" (x In) = "_qs + Q(u"1600A"_qs) + u",  tR : "_qs +
                                            Q(u"12s"_qs) + u"  [STD]  Isd : "_qs + Q(u"None"_qs));
}

TEST_F(AcbTripUnitTest, ALockedElementsPlaceholderIsNeverReadAsANumber)
{
    // Studies store "-" (or "NON") for the settings of a locked element.
    TKVLDataObjectDictionary& u = Add(u"AK-12L"_qs, {{u"IgOff"_qs, u"true"_qs},
                                                     {u"Ig"_qs, u"-"_qs},
                                                     {u"tg"_qs, u"-"_qs},
                                                     {u"IiOff"_qs, u"true"_qs},
                                                     {u"Ii"_qs, u"NON"_qs}});
    EXPECT_TRUE(mobjClass->ComponentTitle(u).endsWith(u"Ii:NON, Ig:NON]"_qs))
        << mobjClass->ComponentTitle(u).toStdString();
    TTSNReportRow lobjRow;
    mobjClass->Print(u, lobjRow);
    EXPECT_THAT(lobjRow[u"SettingsU"_qs].toStdString(), ::testing::EndsWith("[GF]  Ig : <b><u>None</u></b>"));
    EXPECT_FALSE(StoredCurve(u, u"@"_qs, u"Center"_qs).isEmpty());

    // The dialog keeps the placeholder of the element that stays locked.
    TFormPropertyModalDriverScope lobjScope([](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertyTripUnit_KLX&>(aobjForm);
        EXPECT_TRUE(f.Lock(u"CheckBoxIgOff"_qs)->isChecked());
        EXPECT_EQ(f.Combo(u"ComboBoxIg"_qs)->currentIndex(), -1);
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjClass->Modify(u), cintModalResultOk);
    EXPECT_EQ(u.Find(u"Properties.Ig"_qs)->AsString(), u"-");

    // Unlocked, the placeholder is a setting that is no number: the message names it.
    Set(u, {{u"IgOff"_qs, u"false"_qs}});
    try {
        mobjClass->Draw(u, true);
        ADD_FAILURE() << "drawn with Ig \"-\"";
    } catch (const TTSNComponentEntryError& e) {
        EXPECT_EQ(e.Key(), u"Ig");
    }
}

TEST_F(AcbTripUnitTest, KLXSettingsThatCannotBeDrawnGiveAClearMessage)
{
    const struct
    {
        QString mstrKey, mstrValue, mstrMessage;
    } larrCases[] = {
        {u"tsd"_qs, u"0.7"_qs, u"The setting tsd \"0.7\" is not offered"_qs},
        {u"tg"_qs, u"0.9"_qs, u"The setting tg \"0.9\" is not offered"_qs},
        {u"ICT"_qs, u"0"_qs, u"The CT rated current ICT must be a positive current"_qs},
        {u"tR"_qs, u"0"_qs, u"The long-time delay tR must be a positive time"_qs},
        {u"IR"_qs, u"x"_qs, u"The setting \"IR\": \"x\" is not valid"_qs},
    };
    for (const auto& c : larrCases) {
        TKVLDataObjectDictionary& u = Add(u"KX-16L"_qs);
        const QString lstrBefore = u.Find(u"Properties.Curves.@.Center"_qs)->AsString();
        Set(u, {{c.mstrKey, c.mstrValue}});
        try {
            mobjClass->Draw(u, true);
            ADD_FAILURE() << c.mstrKey.toStdString();
        } catch (const TKVLError& e) {
            EXPECT_TRUE(e.Message().startsWith(c.mstrMessage)) << e.Message().toStdString();
        }
        EXPECT_EQ(u.Find(u"Properties.Curves.@.Center"_qs)->AsString(), lstrBefore);
    }
}

// ---------------------------------------------------------------------------------------------------
// PQN

TEST_F(AcbTripUnitTest, PQNThermalAndMagneticFollowTheSettings)
{
    mobjHost.mblnSeparateCurve = true;
    // In 125 A, Ir 0.8 = 100 A, Im 1000 A (8 x In).
    TKVLDataObjectDictionary& u = Add(
        u"AQ-160N"_qs,
        {{u"In"_qs, u"125"_qs}, {u"Ir"_qs, u"0.8"_qs}, {u"IrLabel"_qs, u"100"_qs}, {u"Im"_qs, u"1000"_qs}});
    EXPECT_EQ(mobjClass->ComponentTitle(u), u"AQ-160 PQN [In:125A, Ir:0.8(x In)=100A, Im:1000A]");
    // IEC 60947-2: no trip at 1.05 x Ir, a trip at 1.30 x Ir within the hour.
    for (const QString& lstrKey : {u"Min"_qs, u"Center"_qs, u"Max"_qs}) {
        const TPointFArray larrLTD = StoredCurve(u, u"LTD"_qs, lstrKey);
        EXPECT_GT(AmpsAt(larrLTD, 0), 105) << lstrKey.toStdString();
        EXPECT_LT(CurveTimeAt(C(), larrLTD, 130), 3600) << lstrKey.toStdString();
    }
    for (const auto& [lstrKey, ldblFactor] :
         {std::pair{u"Min"_qs, 0.802}, {u"Center"_qs, 1.0}, {u"Max"_qs, 1.198}})
        EXPECT_NEAR(AmpsAt(StoredCurve(u, u"INST"_qs, lstrKey), 0), ldblFactor * 1000, 1000 * cdblAmps)
            << lstrKey.toStdString();

    // Combined: the thermal curve runs into the magnetic drop, which is not carried to the bottom.
    const double ldblThermal = CurveTimeAt(C(), StoredCurve(u, u"LTD"_qs, u"Center"_qs), 500);
    mobjHost.mblnSeparateCurve = false;
    mobjClass->Draw(u, true);
    const TPointFArray larrAll = StoredCurve(u, u"@"_qs, u"Center"_qs);
    EXPECT_NEAR(CurveTimeAt(C(), larrAll, 500), ldblThermal, ldblThermal * 1e-3);
    EXPECT_LT(C().XYtoAS(larrAll.back()).y(), 0.011);
    EXPECT_EQ(u.Find(u"Properties.Curves.INST.Center"_qs)->AsString(), u"");

    TTSNReportRow lobjRow;
    mobjClass->Print(u, lobjRow);
    EXPECT_EQ(lobjRow[u"SettingsU"_qs],
              u"In : <b><u>125A</u></b>,  Ir : <b><u>0.8</u></b> (x In) = <b><u>100A</u></b>,  "
              u"Im : <b><u>1000A</u></b>");
}

TEST_F(AcbTripUnitTest, PQNEntryWithoutImTakesTheLastOfTheRatingsList)
{
    mobjHost.mblnSeparateCurve = true;
    TKVLDataObjectDictionary& u = Add(u"AQ-160N"_qs, {{u"In"_qs, u"100"_qs}, {u"Im"_qs, u"1000"_qs}});
    const TPointFArray larrBefore = StoredCurve(u, u"INST"_qs, u"Center"_qs);
    // The entry for 100 A loses its Im: the list for 100 A ends with 1000 A, so nothing moves.
    TKVLDataObjectArray& lobjPlot = *u.Find(u"Data.Plot"_qs)->AsArray();
    for (int i = 0; i < lobjPlot.GetCount(); ++i)
        if (lobjPlot.GetValue(i)->AsDictionary()->ReadAsString(u"In"_qs) == u"100")
            lobjPlot.GetValue(i)->AsDictionary()->Remove(u"Im"_qs);
    mobjClass->Draw(u, true);
    EXPECT_EQ(StoredCurve(u, u"INST"_qs, u"Center"_qs), larrBefore);
    // A rating the catalogue has no entry for is drawn from the first, its pick-ups still where set.
    Set(u, {{u"In"_qs, u"90"_qs}, {u"Ir"_qs, u"1"_qs}, {u"Im"_qs, u"720"_qs}});
    mobjClass->Draw(u, true);
    EXPECT_NEAR(AmpsAt(StoredCurve(u, u"INST"_qs, u"Center"_qs), 0), 720, 720 * cdblAmps);
    EXPECT_NEAR(CurveTimeAt(C(), StoredCurve(u, u"LTD"_qs, u"Center"_qs), 6 * 90),
                CurveTimeAt(C(),
                            StoredCurve(Add(u"AQ-160N"_qs, {{u"In"_qs, u"63"_qs}}), u"LTD"_qs, u"Center"_qs),
                            6 * 63),
                0.01);
}

TEST_F(AcbTripUnitTest, PQNStandInEntryWithoutImTakesItsOwnRatingsList)
{
    mobjHost.mblnSeparateCurve = true;
    TKVLDataObjectDictionary& u = Add(u"AQ-160N"_qs, {{u"In"_qs, u"63"_qs}});
    // No entry gives its Im, and 100 A has no entry: the first (63 A) stands in. Its magnetic curve was
    // drawn for the last Im of the 63 A list (630 A), not of the 100 A list (1000 A).
    TKVLDataObjectArray& lobjPlot = *u.Find(u"Data.Plot"_qs)->AsArray();
    for (int i = lobjPlot.GetCount() - 1; i >= 0; --i) {
        TKVLDataObjectDictionary& lobjEntry = *lobjPlot.GetValue(i)->AsDictionary();
        if (lobjEntry.ReadAsString(u"In"_qs) == u"100")
            lobjPlot.Delete(i);
        else if (lobjEntry.Exists(u"Im"_qs))
            lobjEntry.Remove(u"Im"_qs);
    }
    ASSERT_EQ(lobjPlot.GetValue(0)->AsDictionary()->ReadAsString(u"In"_qs), u"63");
    Set(u, {{u"In"_qs, u"100"_qs}, {u"Ir"_qs, u"1"_qs}, {u"Im"_qs, u"800"_qs}});
    mobjClass->Draw(u, true);
    EXPECT_NEAR(AmpsAt(StoredCurve(u, u"INST"_qs, u"Center"_qs), 0), 800, 800 * cdblAmps);
}

// ---------------------------------------------------------------------------------------------------
// Dialogs

namespace {

class AcbTripUnitDialogTest : public AcbTripUnitTest
{
protected:
    template <class TForm>
    int Append(const QString& astrModelNo, const std::function<void(TForm&)>& aevtDriver)
    {
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, ShippedCatalogueRow(astrModelNo));
        TFormPropertyModalDriverScope lobjScope(
            [&](TFormProperty& aobjForm) { aevtDriver(dynamic_cast<TForm&>(aobjForm)); });
        return mobjClass->Append();
    }
    QString Setting(const QString& astrKey)
    {
        return Last().GetDictionary(u"Properties"_qs)->ReadAsString(astrKey);
    }
    static QStringList Items(const QComboBox* aobjCombo)
    {
        QStringList larrItems;
        for (int i = 0; i < aobjCombo->count(); ++i)
            larrItems << aobjCombo->itemText(i);
        return larrItems;
    }
};

} // namespace

TEST_F(AcbTripUnitDialogTest, KLXListsLocksAndI2t)
{
    const int lintResult = Append<TFormPropertyTripUnit_KLX>(u"VA-20R"_qs, [&](TFormPropertyTripUnit_KLX& f) {
        EXPECT_EQ(f.objectName(), u"FormPropertyTripUnit_KLX2R");
        // The ground-fault list offers "NON" through the lock box; the instantaneous one cannot be locked.
        EXPECT_EQ(Items(f.Combo(u"ComboBoxIg"_qs)),
                  (QStringList{u"0.2"_qs, u"0.3"_qs, u"0.4"_qs, u"0.5"_qs, u"0.6"_qs, u"0.8"_qs, u"1"_qs}));
        EXPECT_FALSE(f.Lock(u"CheckBoxIgOff"_qs)->isHidden());
        EXPECT_TRUE(f.Lock(u"CheckBoxIiOff"_qs)->isHidden());
        // The characteristics by name; the catalogue default first.
        EXPECT_EQ(Items(f.Combo(u"ComboBoxIRCurveType"_qs)),
                  (QStringList{u"I²t"_qs, u"Very inverse"_qs, u"Extremely inverse"_qs}));
        EXPECT_EQ(f.Combo(u"ComboBoxIRCurveType"_qs)->currentText(), u"I²t");
        // The catalogue's I²t default "OFF" leaves the boxes clear.
        EXPECT_FALSE(f.I2tBox(u"CheckBoxtsdI2t"_qs)->isChecked());
        EXPECT_TRUE(f.ButtonOk()->isEnabled());

        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIRCurveType"_qs, u"Very inverse"_qs));
        f.Lock(u"CheckBoxIsdOff"_qs)->setChecked(true);
        EXPECT_FALSE(f.Combo(u"ComboBoxIsd"_qs)->isEnabled());
        EXPECT_FALSE(f.Combo(u"ComboBoxtsd"_qs)->isEnabled());
        EXPECT_FALSE(f.I2tBox(u"CheckBoxtsdI2t"_qs)->isEnabled());
        EXPECT_FALSE(f.findChild<QWidget*>(u"LockCoverSTD"_qs)->isHidden());
        // An unselected list keeps OK off, unless its element is locked.
        f.Combo(u"ComboBoxtR"_qs)->setCurrentIndex(-1);
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        f.Lock(u"CheckBoxIROff"_qs)->setChecked(true);
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.Lock(u"CheckBoxIROff"_qs)->setChecked(false);
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxtR"_qs, u"16"_qs));
        f.I2tBox(u"CheckBoxtgI2t"_qs)->setChecked(true);
        f.ButtonOk()->click();
    });
    ASSERT_EQ(lintResult, cintModalResultOk);
    EXPECT_EQ(Setting(u"IRCurveType"_qs), u"VI");
    EXPECT_EQ(Setting(u"tR"_qs), u"16");
    EXPECT_EQ(Setting(u"IsdOff"_qs), u"true");
    EXPECT_EQ(Setting(u"IROff"_qs), u"false");
    EXPECT_EQ(Setting(u"tsdI2t"_qs), u"OFF");
    EXPECT_EQ(Setting(u"tgI2t"_qs), u"ON");
    EXPECT_TRUE(StoredCurve(Last(), u"STD"_qs, u"Center"_qs).isEmpty());
}

TEST_F(AcbTripUnitDialogTest, AGroundFaultDefaultOfNONStartsLocked)
{
    Append<TFormPropertyTripUnit_KLX>(u"AK-12L"_qs, [&](TFormPropertyTripUnit_KLX& f) {
        EXPECT_EQ(f.objectName(), u"FormPropertyTripUnit_KLX1L");
        EXPECT_EQ(f.Combo(u"ComboBoxIRCurveType"_qs), nullptr);
        EXPECT_TRUE(f.Lock(u"CheckBoxIgOff"_qs)->isChecked());
        EXPECT_EQ(f.Combo(u"ComboBoxIg"_qs)->currentText(), u"0.2");
        f.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(u"IgOff"_qs), u"true");
    EXPECT_TRUE(StoredCurve(Last(), u"GF"_qs, u"Center"_qs).isEmpty());
}

TEST_F(AcbTripUnitDialogTest, PQNListsFollowTheRating)
{
    Append<TFormPropertyTripUnit_PQN>(u"AQ-160N"_qs, [&](TFormPropertyTripUnit_PQN& f) {
        // Catalogue defaults: In 160 A, Ir 1 x In, Im 10 x In.
        EXPECT_EQ(f.ComboBoxIn()->currentText(), u"160");
        EXPECT_EQ(Items(f.ComboBoxIr()), (QStringList{u"100.8"_qs, u"128"_qs, u"144"_qs, u"160"_qs}));
        EXPECT_EQ(f.ComboBoxIr()->currentText(), u"160");
        EXPECT_EQ(f.ComboBoxIm()->currentText(), u"1600");
        f.ComboBoxIr()->setCurrentIndex(1);
        f.ComboBoxIm()->setCurrentIndex(2);
        // Another rating keeps the positions.
        f.ComboBoxIn()->setCurrentIndex(f.ComboBoxIn()->findText(u"100"_qs));
        EXPECT_EQ(f.ComboBoxIr()->currentText(), u"80");
        EXPECT_EQ(f.ComboBoxIm()->currentText(), u"800");
        f.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(u"In"_qs), u"100");
    EXPECT_EQ(Setting(u"Ir"_qs), u"0.8");
    EXPECT_EQ(Setting(u"IrLabel"_qs), u"80");
    EXPECT_EQ(Setting(u"Im"_qs), u"800");

    // A rating whose magnetic list is shorter than the position chosen takes its last entry.
    TKVLDataObjectDictionary& u = Last();
    u.Find(u"Data.Im"_qs)->AsDictionary()->WriteAsString(u"125"_qs, u"625,750"_qs);
    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertyTripUnit_PQN&>(aobjForm);
        f.ComboBoxIn()->setCurrentIndex(f.ComboBoxIn()->findText(u"125"_qs));
        EXPECT_EQ(f.ComboBoxIm()->currentText(), u"750");
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjClass->Modify(u), cintModalResultOk);
    EXPECT_EQ(Setting(u"Im"_qs), u"750");
}
