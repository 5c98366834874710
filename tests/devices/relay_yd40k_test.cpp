#include "curves/chart_coordinates.h"
#include "devices/relay_test_support.h"
#include "devices/relay_yd40k/form_property_relay_yd40k.h"
#include "devices/relay_yd40k/relay_yd40k.h"
#include "dialogs/property_controls.h"
#include "foundation/number_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class RelayYD40KTest : public TRelayTestFixture
{
protected:
    static std::vector<TTSNComponentInfo> Shipped()
    {
        return ShippedRows({u"TTSNComponentClassOCR_YD40K"_qs});
    }

    static TTSNComponentInfo Model(const QString& astrModelNo)
    {
        for (const TTSNComponentInfo& lobjInfo : Shipped())
            if (lobjInfo.mstrModelNo == astrModelNo)
                return lobjInfo;
        ADD_FAILURE() << astrModelNo.toStdString() << " is not shipped";
        return {};
    }

    // A KDR-40I on a 400 A tap: OC IEC-EI at 100 % (400 A) and TMS 0.05 with a 0.1 s minimum time,
    // DT at 8 x (3200 A) 0.06 s, INST at 12 x (4800 A) 0.03 s, ground fault 5 A 0.3 s.
    TKVLDataObjectDictionary& SetRelay()
    {
        TKVLDataObjectDictionary& c = AddComponent(Model(u"KDR-40I"_qs));
        for (const auto& [k, v] :
             std::initializer_list<std::pair<QString, QString>>{{u"CTTap"_qs, u"400"_qs},
                                                                {u"OCCharacteristics"_qs, u"IEC-EI"_qs},
                                                                {u"OCCurrent"_qs, u"100"_qs},
                                                                {u"OCTime"_qs, u"0.05"_qs},
                                                                {u"OCMinTime"_qs, u"0.1"_qs},
                                                                {u"DTCurrent"_qs, u"8"_qs},
                                                                {u"DTTime"_qs, u"0.06"_qs},
                                                                {u"INSTCurrent"_qs, u"12"_qs},
                                                                {u"INSTTime"_qs, u"0.03"_qs},
                                                                {u"GCurrent"_qs, u"5"_qs},
                                                                {u"GTime"_qs, u"0.3"_qs}})
            Set(c, k, v);
        return c;
    }

    static void ExpectPoint(const QPointF& arecAS, double adblAmperes, double adblSeconds,
                            const char* astrWhat)
    {
        EXPECT_NEAR(arecAS.x() / adblAmperes, 1.0, 0.001) << astrWhat;
        EXPECT_NEAR(arecAS.y() / adblSeconds, 1.0, 0.001) << astrWhat;
    }
};

} // namespace

// Every OC characteristic of the shipped catalogue, set to a pick-up and time multipliers other than
// the ones its curves were recorded with, drawn and converted back, starts at the top of the plot and
// lies within 1 % of its equation at 2, 5, 10 and 20 x the pick-up.
TEST_F(RelayYD40KTest, ShippedOCCurvesFollowTheirEquations)
{
    const std::vector<TTSNComponentInfo> larrRows = Shipped();
    ASSERT_GE(larrRows.size(), 4u);
    int lintChecked = 0;
    for (const TTSNComponentInfo& lobjInfo : larrRows) {
        TKVLDataObjectDictionary& c = AddComponent(lobjInfo);
        const TKVLDataObjectDictionary& d = *c.GetDictionary(u"Data"_qs);
        const double ldblTap = StrToFloat(SplitListText(d.ReadAsString(u"CTTapValues"_qs)).first());
        Set(c, u"CTTap"_qs, QString::number(ldblTap));
        Set(c, u"OCCurrent"_qs, u"120"_qs);
        for (const QString& lstrOff : {u"DTOff"_qs, u"INSTOff"_qs, u"GOff"_qs})
            Set(c, lstrOff, true);
        const QStringList larrRange = SplitListText(d.ReadAsString(u"OCTimeValues"_qs));
        for (const QString& lstrCharacteristic :
             SplitListText(d.ReadAsString(u"OCCharacteristicsValues"_qs))) {
            for (const QString& lstrTime :
                 {larrRange[0], d.ReadAsString(u"DefaultOCTimeValue"_qs), larrRange[1]}) {
                Set(c, u"OCCharacteristics"_qs, lstrCharacteristic);
                Set(c, u"OCTime"_qs, lstrTime);
                mobjClass->Draw(c, false);
                const QList<QPointF> larrAS = Drawn(c);
                // From the top of the plot down, whatever the multiplier.
                ASSERT_FALSE(larrAS.isEmpty());
                EXPECT_GE(larrAS.first().y(), mobjHost.Coordinates().RangeAS().Top * 0.999);
                for (double M : {2.0, 5.0, 10.0, 20.0}) {
                    // The curve ends on the plot's floor: times below it are not drawn.
                    const double ldblExpected = EquationTime(lstrCharacteristic, M, lstrTime.toDouble(), 1);
                    if (ldblExpected < mobjHost.Coordinates().RangeAS().Bottom)
                        continue;
                    EXPECT_NEAR(TimeAt(larrAS, M * ldblTap * 1.2) / ldblExpected, 1.0, 0.01)
                        << lobjInfo.mstrModelNo.toStdString() << " " << lstrCharacteristic.toStdString()
                        << " x" << lstrTime.toStdString() << " at " << M << " x";
                }
                ++lintChecked;
            }
        }
    }
    EXPECT_GE(lintChecked, 50);
}

// The pick-up and the time multiplier move the recorded curve by their ratios on the log chart: 120 %
// of a 400 A tap against 100 %, and a multiplier of 0.5 against 1.
TEST_F(RelayYD40KTest, SettingsMoveTheOCCurveByTheirRatios)
{
    TKVLDataObjectDictionary& c = SetRelay();
    mobjHost.mblnSeparateCurve = true;
    Set(c, u"OCMinTime"_qs, u""_qs);
    Set(c, u"OCTime"_qs, u"1"_qs);
    auto lfncOC = [&] {
        mobjClass->Draw(c, false);
        return TKVLPointFHelper::XYArrayFromString(c.Find(u"Properties.Curves.OC.Center"_qs)->AsString());
    };
    const TPointFArray larrBase = lfncOC();
    Set(c, u"OCCurrent"_qs, u"120"_qs);
    Set(c, u"OCTime"_qs, u"0.5"_qs);
    const TPointFArray larrMoved = lfncOC();
    // Both start at the plot's top, so the points are compared where both curves run: each point of
    // the base curve, moved, lies on the moved curve.
    int lintCompared = 0;
    for (qsizetype i = 0; i < larrBase.size(); i += 7) {
        const QPointF p = larrBase[i] + QPointF(3.439, -13.073);
        for (qsizetype j = 1; j < larrMoved.size(); ++j) {
            const QPointF a = larrMoved[j - 1], b = larrMoved[j];
            if (p.x() < a.x() || p.x() > b.x() || b.x() <= a.x())
                continue;
            // Its distance from the segment, which may be steep: the stored points have two decimals.
            const QPointF d = b - a;
            EXPECT_LT(std::abs(d.x() * (p.y() - a.y()) - d.y() * (p.x() - a.x())) / std::hypot(d.x(), d.y()),
                      0.015)
                << i;
            ++lintCompared;
            break;
        }
    }
    EXPECT_GE(lintCompared, 8);
}

TEST_F(RelayYD40KTest, ElementsSitWhereTheSettingsPutThem)
{
    TKVLDataObjectDictionary& c = SetRelay();
    const double ldblTop = mobjHost.Coordinates().RangeAS().Top;

    // Separate curves: each element under its own part.
    mobjHost.mblnSeparateCurve = true;
    mobjClass->Draw(c, false);
    EXPECT_TRUE(Drawn(c).isEmpty());
    const QList<QPointF> larrOC = Drawn(c, u"OC"_qs);
    ASSERT_GE(larrOC.size(), 2);
    // EI at TMS 0.05 reaches 0.1 s at M = sqrt(41); the curve ends there on the minimum time.
    ExpectPoint(larrOC.last(), 400 * std::sqrt(41.0), 0.1, "OC end");
    const QList<QPointF> larrDT = Drawn(c, u"DT"_qs);
    ASSERT_EQ(larrDT.size(), 3);
    ExpectPoint(larrDT[0], 3200, ldblTop, "DT top");
    ExpectPoint(larrDT[1], 3200, 0.06, "DT corner");
    ExpectPoint(larrDT[2], 32000, 0.06, "DT tail, one decade");
    const QList<QPointF> larrINST = Drawn(c, u"INST"_qs);
    ASSERT_EQ(larrINST.size(), 3);
    ExpectPoint(larrINST[1], 4800, 0.03, "INST corner");
    const QList<QPointF> larrGF = Drawn(c, u"GF"_qs);
    ASSERT_EQ(larrGF.size(), 3);
    ExpectPoint(larrGF[0], 5, 3, "GF top, one decade up");
    ExpectPoint(larrGF[1], 5, 0.3, "GF setting");
    ExpectPoint(larrGF[2], 5 * std::sqrt(10.0), 0.3, "GF end, half a decade right");

    // Joined: the OC curve, its minimum time, then DT below it, then INST; GF stays apart.
    mobjHost.mblnSeparateCurve = false;
    mobjClass->Draw(c, true);
    const QList<QPointF> larrTrip = Drawn(c);
    const struct
    {
        double mdblAmperes, mdblSeconds;
    } larrCases[] = {
        {800, 0.05 * 80 / 3}, {2000, 0.05 * 80 / 24}, {3000, 0.1}, {3300, 0.06}, {5000, 0.03}, {40000, 0.03},
    };
    for (const auto& t : larrCases)
        EXPECT_NEAR(TimeAt(larrTrip, t.mdblAmperes) / t.mdblSeconds, 1.0, 0.01) << t.mdblAmperes << " A";
    ExpectPoint(larrTrip.last(), 48000, 0.03, "trip end, one decade past INST");
    for (const QString& lstrPart : {u"OC"_qs, u"DT"_qs, u"INST"_qs})
        EXPECT_TRUE(Drawn(c, lstrPart).isEmpty()) << lstrPart.toStdString();
    EXPECT_EQ(Drawn(c, u"GF"_qs), larrGF);
    // Only the centre curve is in the catalogue, so only it is drawn.
    EXPECT_EQ(c.Find(u"Properties.Curves.@.Min"_qs)->AsString(), u"");

    // All three phase elements off: no trip curve, the ground-fault mark remains.
    for (const QString& lstrOff : {u"OCOff"_qs, u"DTOff"_qs, u"INSTOff"_qs})
        Set(c, lstrOff, true);
    mobjClass->Draw(c, true);
    EXPECT_TRUE(Drawn(c).isEmpty());
    EXPECT_EQ(Drawn(c, u"GF"_qs), larrGF);
}

// Below a 6600 V / 400 V transformer every element, lines and mark included, moves by the same ratio.
TEST_F(RelayYD40KTest, BelowATransformerEveryElementMovesAlike)
{
    mobjHost.mblnSeparateCurve = true;
    TKVLDataObjectDictionary& a = SetRelay();
    mobjClass->Draw(a, false);
    mobjHost.mrecVoltage = {6600, 6600, 400, 1};
    TKVLDataObjectDictionary& b = SetRelay();
    mobjClass->Draw(b, false);
    for (const QString& lstrPart : {u"OC"_qs, u"DT"_qs, u"INST"_qs, u"GF"_qs}) {
        const QList<QPointF> larrA = Drawn(a, lstrPart);
        const QList<QPointF> larrB = Drawn(b, lstrPart);
        ASSERT_EQ(larrA.size(), larrB.size()) << lstrPart.toStdString();
        // The corner points (the tails end at the plot edge or a decade on, whichever is nearer).
        EXPECT_NEAR(larrB[1].x() / larrA[1].x(), 400.0 / 6600, 1e-3) << lstrPart.toStdString();
        EXPECT_NEAR(larrB[1].y() / larrA[1].y(), 1.0, 1e-3) << lstrPart.toStdString();
    }
}

TEST_F(RelayYD40KTest, SettingsThatCannotBeDrawnGiveAClearMessage)
{
    const struct
    {
        QString mstrKey, mstrValue, mstrMessage;
    } larrCases[] = {
        {u"CTTap"_qs, u""_qs, u"The setting \"CTTap\""_qs},
        {u"OCTime"_qs, u"OFF"_qs, u"The setting \"OCTime\": \"OFF\" is not valid"_qs},
        {u"DTTime"_qs, u"0,3"_qs, u"The setting \"DTTime\": \"0,3\" is not valid"_qs},
        {u"CTTap"_qs, u"0"_qs, u"The setting \"CTTap\": \"0\" must be greater than 0"_qs},
        {u"GCurrent"_qs, u"-5"_qs, u"The setting \"GCurrent\": \"-5\" must be greater than 0"_qs},
        // An older study whose characteristic the catalogue no longer has.
        {u"OCCharacteristics"_qs, u"IEC-XI"_qs, u"The operate characteristic \"IEC-XI\" is not offered"_qs},
    };
    for (const auto& t : larrCases) {
        TKVLDataObjectDictionary& c = SetRelay();
        mobjClass->Draw(c, false);
        const QString lstrBefore = c.Find(u"Properties.Curves.@.Center"_qs)->AsString();
        ASSERT_FALSE(lstrBefore.isEmpty());
        Set(c, t.mstrKey, t.mstrValue);
        try {
            mobjClass->Draw(c, true);
            ADD_FAILURE() << t.mstrKey.toStdString() << " " << t.mstrValue.toStdString();
        } catch (const TKVLError& e) {
            EXPECT_TRUE(e.Message().startsWith(t.mstrMessage)) << e.Message().toStdString();
        }
        // Nothing half-drawn is left behind.
        EXPECT_EQ(c.Find(u"Properties.Curves.@.Center"_qs)->AsString(), lstrBefore);
    }
    // A switched-off element's values take no part, whatever they are.
    TKVLDataObjectDictionary& c = SetRelay();
    Set(c, u"DTOff"_qs, true);
    Set(c, u"DTTime"_qs, u"OFF"_qs);
    EXPECT_NO_THROW(mobjClass->Draw(c, false));
}

TEST_F(RelayYD40KTest, TitlesAndReportRows)
{
    TKVLDataObjectDictionary& c = SetRelay();
    Set(c, u"OCTime"_qs, u"0.050"_qs);
    EXPECT_EQ(mobjClass->ComponentTitle(c), u"KDR-40I [51OC:IEC-EI, 100%, 0.05 times, 51DT:8 times, 0.06s, "
                                            "50INST:12 times, 51G/67DG:5A, 0.3s, ]");
    Set(c, u"OCOff"_qs, true);
    Set(c, u"DTOff"_qs, true);
    Set(c, u"INSTCurrent"_qs, u"8"_qs);
    Set(c, u"GOff"_qs, true);
    EXPECT_EQ(mobjClass->ComponentTitle(c),
              u"KDR-40I [51OC:IEC-EI, OFF, 51DT:OFF, 50INST:8 times, 51G/67DG:OFF, ]");

    TTSNReportRow lobjRow;
    mobjClass->Print(c, lobjRow);
    const QString lstrU = lobjRow[u"SettingsU"_qs];
    const QString lstrL = lobjRow[u"SettingsL"_qs];
    EXPECT_TRUE(lstrU.contains(u"400A"_qs) && lstrU.contains(u"  [51OC]  "_qs) &&
                lstrU.contains(u"  [50INST]  "_qs) && lstrU.contains(u"x8"_qs))
        << lstrU.toStdString();
    EXPECT_TRUE(lstrL.startsWith(u"[51DT]  "_qs) && lstrL.contains(u"  [67DG/51G]  "_qs))
        << lstrL.toStdString();
    Set(c, u"OCOff"_qs, false);
    Set(c, u"GOff"_qs, false);
    mobjClass->Print(c, lobjRow);
    EXPECT_TRUE(lobjRow[u"SettingsU"_qs].contains(u"100%"_qs) &&
                lobjRow[u"SettingsU"_qs].contains(u"x0.050"_qs))
        << lobjRow[u"SettingsU"_qs].toStdString();
    EXPECT_TRUE(lobjRow[u"SettingsL"_qs].contains(u"5A"_qs) && lobjRow[u"SettingsL"_qs].contains(u"0.3s"_qs))
        << lobjRow[u"SettingsL"_qs].toStdString();
}

// Appended with the catalogue's defaults, set as a user would, saved and drawn; a stored pick-up the
// catalogue no longer lists waits for a choice.
TEST_F(RelayYD40KTest, DialogStartsFromTheCatalogueAndSavesEveryElement)
{
    mobjClass = TTSNComponentFactory::GetInstance(mobjHost, Model(u"KDR-40I"_qs));
    ASSERT_TRUE(mobjClass);
    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertyOCR_YD40K&>(aobjForm);
        EXPECT_EQ(TFormPropertyOCR_Dial::SelectedValue(f.ComboBoxCTTap()), u"400");
        EXPECT_EQ(TFormPropertyOCR_Dial::SelectedValue(f.ComboBoxOCCharacteristics()), u"IEC-SI");
        EXPECT_EQ(f.EditRatedOperatingCurrent()->text(), u"400");
        EXPECT_EQ(f.NumberBoxOCTime()->text(), u"0.10");
        EXPECT_EQ(f.NumberBoxDTCurrent()->text(), u"4.0");
        // Every list of the model offers "OFF": each element can be locked, and starts unlocked.
        for (TLockCheckBox* lobjLock :
             {f.CheckBoxOCOff(), f.CheckBoxDTOff(), f.CheckBoxINSTOff(), f.CheckBoxGOff()}) {
            EXPECT_FALSE(lobjLock->isHidden()) << lobjLock->objectName().toStdString();
            EXPECT_FALSE(lobjLock->isChecked()) << lobjLock->objectName().toStdString();
        }
        EXPECT_EQ(f.ComboBoxOCCurrent()->findData(u"OFF"_qs), -1);
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.ComboBoxCTTap()->setCurrentIndex(f.ComboBoxCTTap()->findData(u"200"_qs));
        f.ComboBoxOCCurrent()->setCurrentIndex(f.ComboBoxOCCurrent()->findData(u"120"_qs));
        EXPECT_EQ(f.EditRatedOperatingCurrent()->text(), u"240");
        f.NumberBoxDTTime()->setText(QString());
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        f.NumberBoxDTTime()->setText(u"0.50"_qs);
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.CheckBoxGOff()->setChecked(true);
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjClass->Append(), cintModalResultOk);
    ASSERT_EQ(mobjHost.Components().GetCount(), 1);
    TKVLDataObjectDictionary& c = *mobjHost.Components().GetValue(0)->AsDictionary();
    const TKVLDataObjectDictionary& p = *c.GetDictionary(u"Properties"_qs);
    const struct
    {
        QString mstrKey, mstrValue;
    } larrSaved[] = {
        {u"CTTap"_qs, u"200"_qs},
        {u"RatedOperatingCurrent"_qs, u"240"_qs},
        {u"OCCharacteristics"_qs, u"IEC-SI"_qs},
        {u"OCCurrent"_qs, u"120"_qs},
        {u"OCTime"_qs, u"0.10"_qs},
        {u"OCMinTime"_qs, u"0.04"_qs},
        {u"DTCurrent"_qs, u"4.0"_qs},
        {u"DTTime"_qs, u"0.50"_qs},
        {u"INSTCurrent"_qs, u"12.0"_qs},
        {u"INSTTime"_qs, u"0.03"_qs},
        {u"GCurrent"_qs, u"5"_qs},
        {u"GTime"_qs, u"0.3"_qs},
    };
    for (const auto& t : larrSaved)
        EXPECT_EQ(p.ReadAsString(t.mstrKey), t.mstrValue) << t.mstrKey.toStdString();
    EXPECT_TRUE(p.ReadAsBoolean(u"GOff"_qs));
    EXPECT_FALSE(p.ReadAsBoolean(u"DTOff"_qs));
    EXPECT_FALSE(Drawn(c).isEmpty());
    EXPECT_EQ(c.Find(u"Properties.Curves.GF.Center"_qs)->AsString(), u"");

    c.GetDictionary(u"Properties"_qs)->WriteAsString(u"OCCurrent"_qs, u"115"_qs);
    TFormPropertyModalDriverScope lobjModify([&](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertyOCR_YD40K&>(aobjForm);
        EXPECT_EQ(f.ComboBoxOCCurrent()->currentIndex(), -1);
        EXPECT_EQ(f.EditRatedOperatingCurrent()->text(), u"240");
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        f.ComboBoxOCCurrent()->setCurrentIndex(f.ComboBoxOCCurrent()->findData(u"110"_qs));
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjClass->Modify(c), cintModalResultOk);
    EXPECT_EQ(p.ReadAsString(u"OCCurrent"_qs), u"110");
    EXPECT_EQ(p.ReadAsString(u"RatedOperatingCurrent"_qs), u"220");
}
