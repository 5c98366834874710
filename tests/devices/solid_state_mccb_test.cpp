// Solid-state MCCBs drawn from the shipped catalogue: the numbers are read back from the stored curves
// (XYtoAS) and compared with the settings and the catalogue's accuracy data.

#include "curves/chart_coordinates.h"
#include "curves/curve_test_support.h"
#include "devices/solid_state_mccb/form_property_solid_state_mccb.h"
#include "devices/solid_state_mccb/solid_state_mccb.h"
#include "devices/device_test_support.h"
#include "dialogs/property_controls.h"
#include "dialogs/property_test_host.h"
#include "foundation/string_helper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Stored with two decimals: a current or a time is good to about 3e-4 of itself.
constexpr double cdblStored = 3e-4;

class SolidStateMCCBTest : public ::testing::Test
{
protected:
    using TDriver = std::function<void(TFormPropertySolidStateMCCB&)>;

    // A new component of the model, set in its dialog by the driver (OK by default).
    int Append(const QString& astrModelNo, const TDriver& aevtDriver = {})
    {
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, ShippedCatalogueRow(astrModelNo));
        EXPECT_TRUE(mobjClass) << astrModelNo.toStdString();
        TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
            auto& f = dynamic_cast<TFormPropertySolidStateMCCB&>(aobjForm);
            if (aevtDriver)
                aevtDriver(f);
            else
                f.ButtonOk()->click();
        });
        return mobjClass->Append();
    }

    // A component with the dialog's defaults, its settings then changed, drawn again.
    TKVLDataObjectDictionary& Add(const QString& astrModelNo, const QList<std::pair<QString, QString>>& aarrSettings = {})
    {
        EXPECT_EQ(Append(astrModelNo), cintModalResultOk) << astrModelNo.toStdString();
        TKVLDataObjectDictionary& u = Last();
        for (const auto& [lstrKey, lstrValue] : aarrSettings) {
            if (lstrValue == u"true" || lstrValue == u"false")
                u.GetDictionary(u"Properties"_qs)->WriteAsBoolean(lstrKey, lstrValue == u"true");
            else
                u.GetDictionary(u"Properties"_qs)->WriteAsString(lstrKey, lstrValue);
        }
        mobjClass->Draw(u, true);
        return u;
    }

    // A dial-set component chosen in its dialog as the user would, the ground fault unlocked.
    TKVLDataObjectDictionary& AddDialed(const QString& astrModelNo, const QString& astrIR, const QString& astrDial)
    {
        const int lintResult = Append(astrModelNo, [&](TFormPropertySolidStateMCCB& f) {
            EXPECT_TRUE(f.SelectSetting(u"ComboBoxIR"_qs, astrIR));
            EXPECT_TRUE(f.SelectSetting(u"ComboBoxCharacteristicsDial"_qs, astrDial));
            f.CheckBoxGFOff()->setChecked(false);
            f.ButtonOk()->click();
        });
        EXPECT_EQ(lintResult, cintModalResultOk);
        return Last();
    }

    TKVLDataObjectDictionary& Last()
    {
        return *mobjHost.Components().GetValue(mobjHost.Components().GetCount() - 1)->AsDictionary();
    }
    QString Setting(const QString& astrKey) { return Last().GetDictionary(u"Properties"_qs)->ReadAsString(astrKey); }
    const TChartCoordinates& C() const { return mobjHost.mobjCoordinates; }
    // The pick-up (amperes) and the time (seconds) where a vertical ends: a curve's point, read back.
    QPointF AS(const TPointFArray& aarrCurve, qsizetype aintIndex) const { return C().XYtoAS(aarrCurve.at(aintIndex)); }

    TPropertyTestHost mobjHost;
    TTSNComponentClassPtr mobjClass;
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// RZ_S_225_1600AF

TEST_F(SolidStateMCCBTest, RevisionThreeBuildsEveryKeyFromTheBands)
{
    mobjHost.mblnSeparateCurve = true;
    // KS-800S ships all three long-time keys; VZ-630S only the Center, the others are derived from it.
    const struct
    {
        QString mstrModel, mstrIR, mstrDial;
        double mdbltR, mdblIsd, mdbltsd, mdblIi, mdblIg, mdbltg;
    } larrCases[] = {
        {u"KS-800S"_qs, u"630"_qs, u"3"_qs, 12, 6, 0.3, 8820, 240, 0.3},
        {u"VZ-630S"_qs, u"500"_qs, u"L"_qs, 16, 8, 0.3, 7000, 157.5, 0.1},
    };
    for (const auto& t : larrCases) {
        SCOPED_TRACE(t.mstrModel.toStdString());
        TKVLDataObjectDictionary& u = AddDialed(t.mstrModel, t.mstrIR, t.mstrDial);
        EXPECT_EQ(Setting(u"tR"_qs).toDouble(), t.mdbltR);
        EXPECT_EQ(Setting(u"Ii"_qs).toDouble(), t.mdblIi);
        const double IR = t.mstrIR.toDouble();
        const double Isd = IR * t.mdblIsd;
        // The Center passes through tR at 6 x IR; Min and Max lie on the tR band's edges (+/-20 %) at the
        // currents the IR factors (105 %, 112.5 %, 120 %) give them.
        EXPECT_NEAR(CurveTimeAt(C(), StoredCurve(u, u"LTD"_qs, u"Center"_qs), 6 * IR), t.mdbltR, t.mdbltR * 2e-3);
        EXPECT_NEAR(CurveTimeAt(C(), StoredCurve(u, u"LTD"_qs, u"Min"_qs), 6 * IR * 1.05 / 1.125), 0.8 * t.mdbltR,
                    t.mdbltR * 2e-3);
        EXPECT_NEAR(CurveTimeAt(C(), StoredCurve(u, u"LTD"_qs, u"Max"_qs), 6 * IR * 1.2 / 1.125), 1.2 * t.mdbltR,
                    t.mdbltR * 2e-3);
        EXPECT_NEAR(AS(StoredCurve(u, u"LTD"_qs, u"Min"_qs), 1).x(), 1.05 * IR, IR * 1e-3);
        // Short time, instantaneous and ground fault at their pick-ups, Min and Max on their bands.
        const struct
        {
            QString mstrPart;
            double mdblPickup, mdblTime, mdblLo, mdblHi, mdblTimeLo, mdblTimeHi;
        } larrElements[] = {
            {u"STD"_qs, Isd, t.mdbltsd, 0.9, 1.1, -0.04, 0.06},
            {u"INST"_qs, t.mdblIi, 0.01, 0.9, 1.1, 0, 0},
            {u"GF"_qs, t.mdblIg, t.mdbltg, 0.9, 1.1, -0.04, 0.06},
        };
        for (const auto& e : larrElements) {
            SCOPED_TRACE(e.mstrPart.toStdString());
            const QPointF lrecMin = AS(StoredCurve(u, e.mstrPart, u"Min"_qs), 1);
            const QPointF lrecCenter = AS(StoredCurve(u, e.mstrPart, u"Center"_qs), 1);
            const QPointF lrecMax = AS(StoredCurve(u, e.mstrPart, u"Max"_qs), 1);
            EXPECT_NEAR(lrecCenter.x(), e.mdblPickup, e.mdblPickup * cdblStored);
            EXPECT_NEAR(lrecCenter.y(), e.mdblTime, 1e-4);
            EXPECT_NEAR(lrecMin.x(), e.mdblLo * e.mdblPickup, e.mdblPickup * cdblStored);
            EXPECT_NEAR(lrecMax.x(), e.mdblHi * e.mdblPickup, e.mdblPickup * cdblStored);
            EXPECT_NEAR(lrecMin.y(), e.mdblTime + e.mdblTimeLo, 1e-4);
            EXPECT_NEAR(lrecMax.y(), e.mdblTime + e.mdblTimeHi, 1e-4);
        }
        // Combined: one curve, no elements of their own, the ground fault apart.
        mobjHost.mblnSeparateCurve = false;
        mobjClass->Draw(u, true);
        EXPECT_EQ(u.Find(u"Properties.Curves.LTD.Center"_qs)->AsString(), u"");
        EXPECT_NEAR(CurveTimeAt(C(), StoredCurve(u, u"@"_qs, u"Center"_qs), 2 * IR), t.mdbltR * 9, t.mdbltR * 9 * 2e-3);
        EXPECT_NEAR(CurveTimeAt(C(), StoredCurve(u, u"@"_qs, u"Center"_qs), Isd * 1.05), t.mdbltsd, 1e-4);
        EXPECT_FALSE(StoredCurve(u, u"GF"_qs, u"Center"_qs).isEmpty());
        mobjHost.mblnSeparateCurve = true;
    }
}

TEST_F(SolidStateMCCBTest, RevisionTwoDrawsTheWholeCatalogueCurve)
{
    // Dial D: tR 16 s, Isd 10 x IR, tsd 0.4 s; IR 300 A, Ii 14 x IR; ground fault 100 A, 0.2 s.
    TKVLDataObjectDictionary& u = AddDialed(u"KS-400S"_qs, u"300"_qs, u"D"_qs);
    const TPointFArray larrAll = StoredCurve(u, u"@"_qs, u"Center"_qs);
    EXPECT_NEAR(CurveTimeAt(C(), larrAll, 1800), 16.0, 16.0 * 2e-3);
    EXPECT_NEAR(CurveTimeAt(C(), larrAll, 3600), 0.4, 1e-4);
    EXPECT_NEAR(CurveTimeAt(C(), larrAll, 4300), 0.03, 1e-5);
    // The ground-fault delays are the setting plus the catalogue's offsets (-0.04 s, +0.06 s), not
    // fractions of it.
    EXPECT_NEAR(AS(StoredCurve(u, u"GF"_qs, u"Min"_qs), 1).y(), 0.16, 1e-4);
    EXPECT_NEAR(AS(StoredCurve(u, u"GF"_qs, u"Max"_qs), 1).y(), 0.26, 1e-4);
    EXPECT_NEAR(AS(StoredCurve(u, u"GF"_qs, u"Max"_qs), 1).x(), 110, 110 * cdblStored);

    // Separate mode writes the whole curve under "@" too and leaves the element parts as they were.
    u.Find(u"Properties.Curves.STD.Center"_qs)->SetAsString(u"200,200 210,190"_qs);
    mobjHost.mblnSeparateCurve = true;
    mobjClass->Draw(u, true);
    EXPECT_EQ(StoredCurve(u, u"@"_qs, u"Center"_qs), larrAll);
    EXPECT_EQ(u.Find(u"Properties.Curves.STD.Center"_qs)->AsString(), u"200,200 210,190");

    // An IR without a catalogue entry of its own: the first entry, moved by the ratio of the currents.
    TKVLDataObjectDictionary& v = Add(u"KS-400S"_qs, {{u"IR"_qs, u"320"_qs}});
    EXPECT_NEAR(AS(StoredCurve(v, u"@"_qs, u"Min"_qs), 0).x(), 1.05 * 320, 320 * 1e-3);
}

TEST_F(SolidStateMCCBTest, MinCenterMaxStayInOrder)
{
    for (const QString& lstrModel : {u"KS-225S"_qs, u"KS-400S"_qs, u"KS-800S"_qs, u"VZ-630S"_qs, u"VZ-1600S"_qs,
                                     u"KS-2000S"_qs, u"VZ-2500S"_qs}) {
        for (const QString& lstrI2t : {u"OFF"_qs, u"ON"_qs}) {
            TKVLDataObjectDictionary& u = Add(lstrModel, {{u"GFEnabled"_qs, u"true"_qs}, {u"T2I2t"_qs, lstrI2t}});
            for (const QString& lstrPart : {u"@"_qs, u"GF"_qs}) {
                const TPointFArray larrMin = StoredCurve(u, lstrPart, u"Min"_qs);
                const TPointFArray larrCenter = StoredCurve(u, lstrPart, u"Center"_qs);
                const TPointFArray larrMax = StoredCurve(u, lstrPart, u"Max"_qs);
                const std::string lstrWhere = lstrModel.toStdString() + " " + lstrPart.toStdString();
                // Models without a ground-fault element have no such curve.
                if (lstrPart == u"GF" && !SolidStateMCCBHasGroundFault(*u.GetDictionary(u"Data"_qs)))
                    continue;
                ASSERT_FALSE(larrCenter.isEmpty()) << lstrWhere;
                for (double y = larrMax.back().y() + 0.5; y < larrMin.first().y(); y += 2.0) {
                    EXPECT_LE(CurveXAtY(larrMin, y), CurveXAtY(larrCenter, y) + 0.01) << lstrWhere << " y " << y;
                    EXPECT_LE(CurveXAtY(larrCenter, y), CurveXAtY(larrMax, y) + 0.01) << lstrWhere << " y " << y;
                }
            }
        }
    }
}

TEST_F(SolidStateMCCBTest, AnUnknownDataRevisionIsListedUndrawnWithItsReason)
{
    TKVLDataObjectDictionary& u = Add(u"KS-400S"_qs);
    u.GetDictionary(u"Data"_qs)->WriteAsInteger(u"Revision"_qs, 4);
    mobjHost.marrPane.clear();
    mobjClass->Draw(u, false);
    ASSERT_EQ(mobjHost.marrPane.size(), 1u);
    EXPECT_TRUE(mobjHost.marrPane[0].mstrCaption.contains(u"revision 4"_qs))
        << mobjHost.marrPane[0].mstrCaption.toStdString();
    for (const QString& lstrPart : {u"@"_qs, u"GF"_qs})
        EXPECT_TRUE(StoredCurve(u, lstrPart, u"Center"_qs).isEmpty());

    // Its dialog says so as well and offers no curve to show.
    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& f) {
        EXPECT_FALSE(f.CheckBoxVisibleCurveCenter()->isEnabled());
        EXPECT_FALSE(f.CheckBoxVisibleCurveMax()->isChecked());
        f.ButtonCancel()->click();
    });
    mobjClass->Modify(u);
    ASSERT_FALSE(mobjHost.marrMessages.empty());
    EXPECT_EQ(mobjHost.marrMessages.back().second, TTSNHostMessage::Warning);
    EXPECT_TRUE(mobjHost.marrMessages.back().first.contains(u"revision 4"_qs));
}

TEST_F(SolidStateMCCBTest, AnOlderStudyDrawsFromItsOwnDataAndOpensWithTheUpdateNotice)
{
    // A VZ-630S set when its catalogue data was revision 2 with the dial "B", which the current
    // revision-3 catalogue no longer lists.
    const TTSNComponentInfo lobjRow = ShippedCatalogueRow(u"VZ-630S"_qs);
    mobjHost.marrRows.push_back(lobjRow);
    TKVLDataObjectDictionary& u = Add(u"KS-400S"_qs, {{u"CharacteristicsDial"_qs, u"B"_qs}});
    TKVLDataObjectDictionary& d = *u.GetDictionary(u"Data"_qs);
    d.WriteAsString(u"Manufacturer"_qs, lobjRow.mstrManufacturer);
    d.WriteAsString(u"ModelNo"_qs, lobjRow.mstrModelNo);
    mobjHost.marrPane.clear();
    TTSNComponentFactory::GetInstanceOfComponent(mobjHost, u)->Load(u);
    EXPECT_FALSE(StoredCurve(u, u"@"_qs, u"Center"_qs).isEmpty());

    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertySolidStateMCCB&>(aobjForm);
        EXPECT_TRUE(f.CalloutPanelNotification()->isVisible());
        EXPECT_TRUE(f.LabelNotification()->text().contains(u"Catalogue data revised"_qs));
        EXPECT_EQ(f.Combo(u"ComboBoxCharacteristicsDial"_qs)->currentText(), u"B");
        // Its data stays: the settings of one revision do not carry over to the other.
        EXPECT_FALSE(mobjClass->UpdateComponent(u));
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjClass->Modify(u), cintModalResultOk);
    EXPECT_EQ(u.Find(u"Data.Revision"_qs)->GetAsString(), u"2");
}

// ---------------------------------------------------------------------------------------------------
// RZ_S_2000_3200AF

TEST_F(SolidStateMCCBTest, LargeFrameElementsFollowTheSettings)
{
    mobjHost.mblnSeparateCurve = true;
    // I1 1600 A, T1 16 s, I2 4 x I1 with I²t (ramp to 8 x I1), T2 0.3 s, I3 12 x ICT, IG 0.3 x ICT, TG 0.2 s.
    TKVLDataObjectDictionary& u =
        Add(u"KS-2000S"_qs, {{u"I1"_qs, u"1600"_qs}, {u"T1"_qs, u"16"_qs}, {u"I2"_qs, u"4"_qs}, {u"T2"_qs, u"0.3"_qs},
                             {u"T2I2t"_qs, u"ON"_qs}, {u"I3"_qs, u"12"_qs}, {u"IG"_qs, u"0.3"_qs}, {u"TG"_qs, u"0.2"_qs}});
    EXPECT_NEAR(CurveTimeAt(C(), StoredCurve(u, u"LTD"_qs, u"Center"_qs), 6 * 1600), 16.0, 16.0 * 2e-3);
    const TPointFArray larrSTD = StoredCurve(u, u"STD"_qs, u"Center"_qs);
    ASSERT_EQ(larrSTD.size(), 4);
    EXPECT_NEAR(AS(larrSTD, 1).x(), 6400, 6400 * cdblStored);
    EXPECT_NEAR(AS(larrSTD, 1).y(), 1.2, 1.2 * cdblStored);
    EXPECT_NEAR(AS(larrSTD, 2).x(), 12800, 12800 * cdblStored);
    EXPECT_NEAR(AS(StoredCurve(u, u"STD"_qs, u"Min"_qs), 2).y(), 0.26, 1e-4);
    EXPECT_NEAR(AS(StoredCurve(u, u"STD"_qs, u"Max"_qs), 2).y(), 0.36, 1e-4);
    EXPECT_NEAR(AS(StoredCurve(u, u"INST"_qs, u"Center"_qs), 1).x(), 24000, 24000 * cdblStored);
    EXPECT_NEAR(AS(StoredCurve(u, u"GF"_qs, u"Min"_qs), 1).x(), 540, 540 * cdblStored);
    EXPECT_NEAR(AS(StoredCurve(u, u"GF"_qs, u"Min"_qs), 1).y(), 0.16, 1e-4);
    EXPECT_EQ(mobjClass->ComponentTitle(u),
              u"KS-2000 S [I1:1600A, T1:16s, I2:4(x I1)=6400A, T2:0.3s(I²t:ON), I3:12(x ICT)=24000A, "
              u"IG:0.3(x ICT)=600A, TG:0.2s]");

    // Locked: no ground-fault curve, "IG:OFF".
    u.GetDictionary(u"Properties"_qs)->WriteAsBoolean(u"GFEnabled"_qs, false);
    mobjClass->Draw(u, true);
    EXPECT_TRUE(StoredCurve(u, u"GF"_qs, u"Center"_qs).isEmpty());
    EXPECT_TRUE(mobjClass->ComponentTitle(u).endsWith(u"=24000A, IG:OFF]"_qs));
}

// ---------------------------------------------------------------------------------------------------
// Titles and report rows

TEST_F(SolidStateMCCBTest, TitlesAndReportRows)
{
    auto Q = [](const QString& s) {
        return TKVLStringHelper::QuoteHtmlTag(s, u"B,U"_qs);
    };
    TTSNReportRow r;
    TKVLDataObjectDictionary& lobjGF = Add(u"KS-400S"_qs);
    EXPECT_EQ(mobjClass->ComponentTitle(lobjGF), u"KS-400 S [IR:400A, Dial:B, GF:ON]");
    mobjClass->Print(lobjGF, r);
    EXPECT_EQ(r[u"SettingsU"_qs], u"Characteristics Dial : "_qs + Q(u"B"_qs) + u"  [INST]  Ii : "_qs + Q(u"5600A"_qs) +
                                      u"  [GF]  Ig : "_qs + Q(u"100A"_qs) + u",  tg : "_qs + Q(u"0.2s"_qs));
    EXPECT_EQ(r[u"SettingsL"_qs], u"[LTD]  IR : "_qs + Q(u"400A"_qs) + u",  tR : "_qs + Q(u"8s"_qs) +
                                      u"  [STD]  Isd : "_qs + Q(u"2400.0A"_qs) + u",  tsd : "_qs + Q(u"0.2s"_qs));
    // Locked by the catalogue's default; and a model without the element says nothing of it.
    TKVLDataObjectDictionary& lobjLocked = Add(u"KS-800S"_qs);
    EXPECT_TRUE(mobjClass->ComponentTitle(lobjLocked).endsWith(u", GF:OFF]"_qs));
    mobjClass->Print(lobjLocked, r);
    EXPECT_TRUE(r[u"SettingsU"_qs].endsWith(u"  [GF]  "_qs + Q(u"Off"_qs)));
    TKVLDataObjectDictionary& lobjNone = Add(u"KS-225S"_qs);
    EXPECT_EQ(mobjClass->ComponentTitle(lobjNone), u"KS-225 S [IR:225A, Dial:A]");

    TKVLDataObjectDictionary& lobjLarge = Add(u"VZ-2500S"_qs);
    mobjClass->Print(lobjLarge, r);
    EXPECT_EQ(r[u"SettingsU"_qs], u"[INST]  I3 : "_qs + Q(u"10"_qs) + u" (x ICT) = "_qs + Q(u"25000A"_qs) +
                                      u"  [GF]  IG : "_qs + Q(u"Off"_qs));
    EXPECT_EQ(r[u"SettingsL"_qs], u"[LTD]  I1 : "_qs + Q(u"2500A"_qs) + u",  T1 : "_qs + Q(u"12s"_qs) +
                                      u"  [STD]  I2 : "_qs + Q(u"4"_qs) + u" (x I1) = "_qs + Q(u"10000A"_qs) +
                                      u",  T2 : "_qs + Q(u"0.2s"_qs) + u" (I<sup>2</sup>t : "_qs + Q(u"Off"_qs) + u")"_qs);
    TKVLDataObjectDictionary& lobjNoGF = Add(u"VZ-3200S"_qs);
    EXPECT_FALSE(mobjClass->ComponentTitle(lobjNoGF).contains(u"IG"_qs));
    mobjClass->Print(lobjNoGF, r);
    EXPECT_FALSE(r[u"SettingsU"_qs].contains(u"[GF]"_qs));
}

// ---------------------------------------------------------------------------------------------------
// The dialogs

TEST_F(SolidStateMCCBTest, DialDialogDerivesEveryValueFromIRAndTheDial)
{
    Append(u"KS-400S"_qs, [&](TFormPropertySolidStateMCCB& f) {
        EXPECT_EQ(f.objectName(), u"FormPropertyMCCB_SolidState_RZ_S_225_1600AF");
        EXPECT_EQ(f.findChild<QLabel*>(u"LabelIR"_qs)->text(), u"Rated Current (IR)");
        EXPECT_EQ(f.Edit(u"EditICT"_qs)->text(), u"400");
        // Dial C: Isd 8 x IR.
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxCharacteristicsDial"_qs, u"C"_qs));
        EXPECT_EQ(f.Edit(u"EditIsd"_qs)->text(), u"3200.0");
        EXPECT_EQ(f.Edit(u"EdittR"_qs)->text(), u"12");
        EXPECT_EQ(f.Edit(u"Edittsd"_qs)->text(), u"0.3");
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIR"_qs, u"250"_qs));
        EXPECT_EQ(f.Edit(u"EditIsd"_qs)->text(), u"2000.0");
        EXPECT_EQ(f.Edit(u"EditIi"_qs)->text(), u"3500");
        EXPECT_EQ(f.Edit(u"EditIg"_qs)->text(), u"100");
        EXPECT_TRUE(f.Edit(u"EditIsd"_qs)->isReadOnly());
        f.CheckBoxGFOff()->setChecked(true);
        EXPECT_FALSE(f.Edit(u"EditIg"_qs)->isEnabled());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(u"Isd"_qs), u"2000.0");
    EXPECT_EQ(Setting(u"GFExists"_qs), u"true");
    EXPECT_EQ(Setting(u"GFEnabled"_qs), u"false");

    // Without a ground-fault element the group is hidden and nothing of it is stored.
    Append(u"KS-225S"_qs, [&](TFormPropertySolidStateMCCB& f) {
        EXPECT_TRUE(f.GroupBoxGF()->isHidden());
        EXPECT_TRUE(f.CheckBoxGFOff()->isHidden());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(u"GFExists"_qs), u"false");
    EXPECT_EQ(Setting(u"Ig"_qs), u"");
    EXPECT_EQ(Setting(u"tg"_qs), u"");

    // Revision 3: every visible-curve box ticked whatever was stored; a dial no longer listed waits for
    // a choice.
    TKVLDataObjectDictionary& u = Add(u"KS-800S"_qs);
    u.Find(u"Properties.CharacteristicsDial"_qs)->SetAsString(u"9"_qs);
    u.Find(u"Properties.CurveVisible.Max"_qs)->SetAsBoolean(false);
    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertySolidStateMCCB&>(aobjForm);
        EXPECT_TRUE(f.CheckBoxVisibleCurveMax()->isChecked());
        EXPECT_TRUE(f.CheckBoxVisibleCurveMax()->isEnabled());
        EXPECT_EQ(f.Combo(u"ComboBoxCharacteristicsDial"_qs)->currentIndex(), -1);
        EXPECT_EQ(f.Edit(u"EdittR"_qs)->text(), u"");
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        f.ButtonCancel()->click();
    });
    mobjClass->Modify(u);
}

TEST_F(SolidStateMCCBTest, LargeFrameDialogShowsTheAmperesOfItsMultiples)
{
    Append(u"KS-2000S"_qs, [&](TFormPropertySolidStateMCCB& f) {
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxI1"_qs, u"1600"_qs));
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxI2"_qs, u"4"_qs));
        EXPECT_EQ(f.Edit(u"EditI2Value"_qs)->text(), u"6400");
        ASSERT_TRUE(f.SelectSetting(u"ComboBoxIG"_qs, u"0.4"_qs));
        EXPECT_EQ(f.Edit(u"EditIGValue"_qs)->text(), u"800");
        dynamic_cast<TFormPropertyMCCB_SolidState_RZ_S_2000_3200AF&>(f).CheckBoxT2I2t()->setChecked(true);
        f.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(u"T2I2t"_qs), u"ON");
    EXPECT_EQ(Setting(u"IG"_qs), u"0.4");
    EXPECT_EQ(Setting(u"GFEnabled"_qs), u"true");
    // Locked by the catalogue's default; a model without the element stores none of it.
    Append(u"VZ-2500S"_qs, [&](TFormPropertySolidStateMCCB& f) {
        EXPECT_TRUE(f.CheckBoxGFOff()->isChecked());
        EXPECT_FALSE(f.Combo(u"ComboBoxTG"_qs)->isEnabled());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(u"GFEnabled"_qs), u"false");
    Append(u"VZ-3200S"_qs, [&](TFormPropertySolidStateMCCB& f) {
        EXPECT_TRUE(f.GroupBoxGF()->isHidden());
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(u"GFEnabled"_qs), u"false");
    EXPECT_EQ(Setting(u"IG"_qs), u"");
}
