#include "curves/chart_coordinates.h"
#include "devices/motor_relay/form_property_motor_relay.h"
#include "devices/motor_relay/motor_relay.h"
#include "devices/relay_test_support.h"
#include "dialogs/property_controls.h"
#include "dialogs/property_test_host.h"
#include "foundation/number_text.h"
#include "foundation/text_formats.h"
#include "library/component_database.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The settings every drawing test starts from: CT 300 A, element 51 at 80 % (240 A) without a
// minimum time, every other element off.
const std::pair<const char*, const char*> carrBaseline[] = {
    {"CTRatioPrimaryCurrent", "300"}, {"CTRatioSecondaryCurrent", "5"}, {"OCCurrent", "80"}, {"OCTime", "0.5"},
    {"OCMinTime", ""},   {"DTCurrent", "3"},   {"DTTime", "2"},      {"DT2Current", "50"}, {"DT2Time", "10"},
    {"INSTCurrent", "8"}, {"INSTTime", "0.03"}, {"GCurrent", "0.2"}, {"GTime", "0.3"},    {"50GCurrent", "0.2"},
    {"50GTime", "0.1"},   {"51GCurrent", "0.1"}, {"51GTime", "0.2"},  {"67DGCurrent", "0.1"}, {"67DGTime", "0.3"}};

class MotorRelayTest : public TRelayTestFixture
{
protected:
    static const std::vector<TTSNComponentInfo>& MotorRelayRows()
    {
        static const std::vector<TTSNComponentInfo> sarrRows = ShippedRows({u"TTSNComponentClassOCR_NVLR"_qs});
        return sarrRows;
    }

    static TTSNComponentInfo Row(const QString& astrModelNo)
    {
        for (const TTSNComponentInfo& lobjInfo : MotorRelayRows())
            if (lobjInfo.mstrModelNo == astrModelNo)
                return lobjInfo;
        ADD_FAILURE() << "no row " << astrModelNo.toStdString();
        return {};
    }

    // A component of the row in the document, with the baseline settings.
    TKVLDataObjectDictionary& AddComponent(const TTSNComponentInfo& aobjInfo)
    {
        TKVLDataObjectDictionary& c = TRelayTestFixture::AddComponent(aobjInfo);
        const TKVLDataObjectDictionary& d = *c.GetDictionary(u"Data"_qs);
        for (const auto& [lstrKey, lstrValue] : carrBaseline)
            Set(c, QString::fromLatin1(lstrKey), QString::fromUtf8(lstrValue));
        Set(c, u"OCCharacteristics"_qs, d.ReadAsString(u"DefaultOCCharacteristicsValue"_qs));
        for (const char* lstrOff : {"DTOff", "INSTOff"})
            Set(c, QString::fromLatin1(lstrOff), true);
        return c;
    }

    // A drawn curve part of one curve key, converted back to amperes and seconds.
    QList<QPointF> Drawn(const TKVLDataObjectDictionary& aobjComponent, const QString& astrPart,
                         const QString& astrKey = u"Center"_qs)
    {
        const QString lstrText =
            aobjComponent.Find(u"Properties.Curves."_qs + astrPart + u"."_qs + astrKey)->AsString();
        QList<QPointF> larrAS;
        for (const QPointF& p : TKVLPointFHelper::XYArrayFromString(lstrText))
            larrAS.append(mobjHost.Coordinates().XYtoAS(p));
        return larrAS;
    }
};

void ExpectPoint(const QPointF& arecAS, double adblAmperes, double adblSeconds, const std::string& astrWhat)
{
    EXPECT_NEAR(arecAS.x() / adblAmperes, 1.0, 0.002) << astrWhat;
    EXPECT_NEAR(arecAS.y() / adblSeconds, 1.0, 0.002) << astrWhat;
}

} // namespace

// Every shipped inverse characteristic of elements 51 and 51 G, at the slowest, default and fastest
// time multiplier and a pick-up other than the catalogue's, lies within 1 % of its equation at 2, 5,
// 10 and 20 x the pick-up; the minimum and maximum curves are the operate-time tolerance either side.
TEST_F(MotorRelayTest, InverseElementsFollowTheirEquations)
{
    ASSERT_GE(MotorRelayRows().size(), 2u);
    mobjHost.mblnSeparateCurve = true;
    int lintChecked = 0;
    for (const TTSNComponentInfo& lobjInfo : MotorRelayRows()) {
        TKVLDataObjectDictionary& c = AddComponent(lobjInfo);
        const TKVLDataObjectDictionary& d = *c.GetDictionary(u"Data"_qs);
        const double ldblTolerance = d.ReadAsFloat(u"TimeTolerance"_qs) / 100.0;
        struct TElement
        {
            QString mstrPart, mstrCharacteristicKey, mstrCurrentKey, mstrTimeKey;
            QStringList marrCharacteristics;
            QStringList marrTimes;
            double mdblPickup;
        };
        std::vector<TElement> larrElements;
        const QStringList larrOCTimes = SplitListText(d.ReadAsString(u"OCTimeValues"_qs));
        larrElements.push_back({u"OC"_qs, u"OCCharacteristics"_qs, u"OCCurrent"_qs, u"OCTime"_qs,
                                SplitListText(d.ReadAsString(u"OCCharacteristicsValues"_qs)),
                                {larrOCTimes[0], larrOCTimes[1], d.ReadAsString(u"DefaultOCTimeValue"_qs)},
                                240.0});
        if (d.Exists(u"51GCurrentValues"_qs)) {
            Set(c, u"51GExists"_qs, true);
            Set(c, u"51GTimeUnit"_qs, u"X"_qs);
            QStringList larrInverse = SplitListText(d.ReadAsString(u"51GCharacteristicsValues"_qs));
            larrInverse.removeAll(u"DT"_qs);
            Set(c, u"51GCharacteristics"_qs, larrInverse.first());
            const QStringList larrTimes = SplitListText(d.ReadAsString(u"51GTimeValues"_qs).remove(u'X'));
            larrElements.push_back({u"51G"_qs, u"51GCharacteristics"_qs, u"51GCurrent"_qs, u"51GTime"_qs,
                                    larrInverse, {larrTimes[0], larrTimes[1]}, 30.0});
        }
        for (const TElement& e : larrElements) {
            for (const QString& lstrCharacteristic : e.marrCharacteristics) {
                for (const QString& lstrTime : e.marrTimes) {
                    Set(c, e.mstrCharacteristicKey, lstrCharacteristic);
                    Set(c, e.mstrTimeKey, lstrTime);
                    mobjClass->Draw(c, false);
                    // Whatever the multiplier, the curve starts at the top of the plot.
                    EXPECT_NEAR(Drawn(c, e.mstrPart).first().y(), 10000, 10) << lstrCharacteristic.toStdString();
                    for (double M : {2.0, 5.0, 10.0, 20.0}) {
                        const double ldblExpected = EquationTime(lstrCharacteristic, M, lstrTime.toDouble(), 1.0);
                        // The curves end on the plot's floor: times below it are not drawn.
                        if (ldblExpected * (1.0 - ldblTolerance) < mobjHost.Coordinates().RangeAS().Bottom)
                            continue;
                        const std::string lstrWhat = lobjInfo.mstrModelNo.toStdString() + " " +
                                                     lstrCharacteristic.toStdString() + " x" + lstrTime.toStdString() +
                                                     " at " + std::to_string(M);
                        EXPECT_NEAR(TimeAt(Drawn(c, e.mstrPart), M * e.mdblPickup) / ldblExpected, 1.0, 0.01)
                            << lstrWhat;
                        EXPECT_NEAR(TimeAt(Drawn(c, e.mstrPart, u"Min"_qs), M * e.mdblPickup) / ldblExpected,
                                    1.0 - ldblTolerance, 0.01)
                            << lstrWhat;
                        EXPECT_NEAR(TimeAt(Drawn(c, e.mstrPart, u"Max"_qs), M * e.mdblPickup) / ldblExpected,
                                    1.0 + ldblTolerance, 0.01)
                            << lstrWhat;
                    }
                    ++lintChecked;
                }
            }
        }
    }
    EXPECT_GE(lintChecked, 20);
}

// The definite-time lines stand where the settings put them, widened by their bands for the minimum
// and maximum curves; the ground marks rise one decade above the setting point and run half a decade
// to its right, the combined element's current in amperes or in times the CT primary.
TEST_F(MotorRelayTest, LinesAndMarksSitAtTheirSettingsWithinTheirBands)
{
    mobjHost.mblnSeparateCurve = true;
    TKVLDataObjectDictionary& k = AddComponent(Row(u"KMP-60"_qs));
    Set(k, u"CTRatioPrimaryCurrent"_qs, u"200"_qs);
    for (const char* lstrKey : {"DTOff", "INSTOff"})
        Set(k, QString::fromLatin1(lstrKey), false);
    for (const char* lstrKey : {"DT2Exists", "50GExists", "67DGExists"})
        Set(k, QString::fromLatin1(lstrKey), true);
    mobjClass->Draw(k, false);
    struct
    {
        const char* mstrPart;
        double mdblAmperes, mdblSeconds, mdblCurrentBand, mdblTimeBand;
    } const larrCases[] = {
        {"DT", 600, 2, 0.05, 0.05},     // 3 x 200 A
        {"DT2", 100, 10, 0.05, 0.05},   // 50 % of 200 A
        {"INST", 1600, 0.03, 0.10, 0},  // 8 x 200 A, the catalogue's time without a band
        {"50G", 40, 0.1, 0.05, 0.05},   // 0.2 x 200 A
        {"67DG", 20, 0.3, 0.05, 0.05},  // 0.1 x 200 A
    };
    for (const auto& e : larrCases) {
        const QString lstrPart = QString::fromLatin1(e.mstrPart);
        for (const auto& [lstrKey, ldblSign] : {std::pair{u"Min"_qs, -1.0}, {u"Center"_qs, 0.0}, {u"Max"_qs, 1.0}}) {
            const QList<QPointF> larrAS = Drawn(k, lstrPart, lstrKey);
            ASSERT_GE(larrAS.size(), 3) << e.mstrPart;
            ExpectPoint(larrAS[1], e.mdblAmperes * (1 + ldblSign * e.mdblCurrentBand),
                        e.mdblSeconds * (1 + ldblSign * e.mdblTimeBand), e.mstrPart + lstrKey.toStdString());
        }
    }
    // A mark: one decade up, half a decade right.
    const QList<QPointF> larrMark = Drawn(k, u"50G"_qs);
    ExpectPoint(larrMark[0], 40, 1.0, "50G top");
    ExpectPoint(larrMark[2], 40 * std::sqrt(10.0), 0.1, "50G end");

    // The combined ground element: "X" is times the CT primary, "A" amperes.
    TKVLDataObjectDictionary& a = AddComponent(Row(u"AMP-20"_qs));
    Set(a, u"CTRatioPrimaryCurrent"_qs, u"100"_qs);
    Set(a, u"GExists"_qs, true);
    for (const auto& [lstrUnit, ldblAmperes] : {std::pair{u"X"_qs, 20.0}, {u"A"_qs, 0.2}}) {
        Set(a, u"GCurrentUnit"_qs, lstrUnit);
        mobjClass->Draw(a, false);
        ExpectPoint(Drawn(a, u"67DG/51G"_qs)[1], ldblAmperes, 0.3, "G " + lstrUnit.toStdString());
    }
}

// In the overload mode the inverse curve is split at the DT element: left of its pick-up the
// overload part, right of it the inverse curve down to the DT time and then the DT line; a curve
// wholly left of and below the DT corner is all overload, and the trip curve is the DT line.
TEST_F(MotorRelayTest, OverloadModeSplitsTheInverseCurveAtTheDefiniteTimeElement)
{
    TKVLDataObjectDictionary& c = AddComponent(Row(u"KMP-60"_qs));
    // 100 A pick-up, IEC-EI at TMS 1: t = 80 / (M^2 - 1).
    for (const auto& [lstrKey, lstrValue] :
         {std::pair{u"CTRatioPrimaryCurrent"_qs, u"100"_qs}, {u"OCCurrent"_qs, u"100"_qs}, {u"OCTime"_qs, u"1"_qs},
          {u"OCCharacteristics"_qs, u"IEC-EI"_qs}, {u"DTCurrent"_qs, u"2"_qs}, {u"DTTime"_qs, u"1"_qs}})
        Set(c, lstrKey, lstrValue);
    Set(c, u"DTOff"_qs, false);
    Set(c, u"OLExists"_qs, true);
    Set(c, u"OLOn"_qs, true);
    mobjClass->Draw(c, false);
    QList<QPointF> larrOL = Drawn(c, u"OL"_qs);
    QList<QPointF> larrTrip = Drawn(c, u"@"_qs);
    ASSERT_FALSE(larrOL.isEmpty());
    ASSERT_FALSE(larrTrip.isEmpty());
    ExpectPoint(larrOL.last(), 200, 80.0 / 3, "OL ends on the DT pick-up");
    ExpectPoint(larrTrip.first(), 200, 80.0 / 3, "trip starts there");
    EXPECT_NEAR(TimeAt(larrTrip, 400) / (80.0 / 15), 1.0, 0.01);
    EXPECT_NEAR(TimeAt(larrTrip, 2000), 1.0, 0.01);
    EXPECT_TRUE(std::isnan(TimeAt(larrTrip, 150)));

    // DT at 20 x, 60 s: the whole inverse curve lies left of and below the corner.
    Set(c, u"DTCurrent"_qs, u"20"_qs);
    Set(c, u"DTTime"_qs, u"60"_qs);
    mobjClass->Draw(c, false);
    larrOL = Drawn(c, u"OL"_qs);
    larrTrip = Drawn(c, u"@"_qs);
    EXPECT_NEAR(TimeAt(larrOL, 500) / (80.0 / 24), 1.0, 0.01);
    ExpectPoint(larrTrip[1], 2000, 60, "trip is the DT line");
    EXPECT_TRUE(std::isnan(TimeAt(larrTrip, 1000)));
}

// With separate ground elements the envelope "GF" joins them: a 50 G mark alone becomes its line
// from one decade above its corner to one decade right of it.
TEST_F(MotorRelayTest, GroundEnvelopeOfASingleElement)
{
    TKVLDataObjectDictionary& c = AddComponent(Row(u"KMP-60"_qs));
    Set(c, u"CTRatioPrimaryCurrent"_qs, u"100"_qs);
    Set(c, u"50GExists"_qs, true);
    mobjClass->Draw(c, false);
    const QList<QPointF> larrGF = Drawn(c, u"GF"_qs);
    ASSERT_EQ(larrGF.size(), 3);
    ExpectPoint(larrGF[0], 20, 1.0, "start");
    ExpectPoint(larrGF[1], 20, 0.1, "corner");
    ExpectPoint(larrGF[2], 200, 0.1, "end");
    // Switched off, the envelope is empty; the phase trip curve is unaffected.
    Set(c, u"50GOff"_qs, true);
    mobjClass->Draw(c, false);
    EXPECT_TRUE(Drawn(c, u"GF"_qs).isEmpty());
    EXPECT_FALSE(Drawn(c, u"@"_qs).isEmpty());
}

// A bad stored setting of an element that is on stops the drawing with a message naming it; the same
// text in an element that is off is never read.
TEST_F(MotorRelayTest, BadStoredSettingsAreNamed)
{
    const struct
    {
        const char* mstrKey;
        const char* mstrValue;
    } larrCases[] = {
        {"OCCurrent", ""},                // an empty text
        {"DT2Time", "OFF"},               // "OFF" where a number is expected
        {"CTRatioPrimaryCurrent", "abc"},
        {"OCCharacteristics", "IEC-XX"},  // no longer listed
        {"51GCharacteristics", "IEEE-ZZ"},
    };
    for (const auto& e : larrCases) {
        TKVLDataObjectDictionary& c = AddComponent(Row(u"KMP-60"_qs));
        Set(c, u"DT2Exists"_qs, true);
        Set(c, u"51GExists"_qs, true);
        Set(c, u"51GCharacteristics"_qs, u"IEC-SI"_qs);
        Set(c, QString::fromLatin1(e.mstrKey), QString::fromLatin1(e.mstrValue));
        try {
            mobjClass->Draw(c, false);
            ADD_FAILURE() << e.mstrKey << " drew";
        } catch (const TTSNComponentEntryError& aobjError) {
            EXPECT_EQ(aobjError.Key(), QString::fromLatin1(e.mstrKey));
            EXPECT_EQ(aobjError.Place(), TTSNComponentEntryError::tsnEntrySetting);
        }
    }
    TKVLDataObjectDictionary& c = AddComponent(Row(u"KMP-60"_qs));
    Set(c, u"DTTime"_qs, u"OFF"_qs); // DT is off in the baseline
    EXPECT_NO_THROW(mobjClass->Draw(c, false));
}

TEST_F(MotorRelayTest, TitleAndReportRows)
{
    TKVLDataObjectDictionary& c = AddComponent(Row(u"KMP-60"_qs));
    Set(c, u"DTOff"_qs, false);
    Set(c, u"OLExists"_qs, true);
    Set(c, u"OLOn"_qs, true);
    Set(c, u"OCTime"_qs, u"0.50"_qs);
    Set(c, u"51GExists"_qs, true);
    Set(c, u"51GCharacteristics"_qs, u"DT"_qs);
    Set(c, u"51GTimeUnit"_qs, u"s"_qs);
    Set(c, u"67DGExists"_qs, true);
    Set(c, u"67DGOff"_qs, true);
    EXPECT_EQ(mobjClass->ComponentTitle(c),
              u"KMP-60 [51OL:IEC-EI, 80%, 0.5 times, 51DT:3 times, 2s, 50INST:OFF, 51G:DT, 0.1 times, 0.2s, "
              "67DG:OFF, ]"_qs);
    TTSNReportRow lobjRow;
    mobjClass->Print(c, lobjRow);
    EXPECT_EQ(lobjRow[u"SettingsU"_qs],
              u"CT Primary Current : <b><u>300A</u></b>  [51<b><u>OL</u></b>]  <b><u>IEC Extremely Inverse</u></b>  "
              "Current : <b><u>80%</u></b>,  Time : <b><u>x0.5</u></b>  [50INST]  <b><u>Locked</u></b>"_qs);
    EXPECT_EQ(lobjRow[u"SettingsL"_qs],
              u"[51DT]  Current : <b><u>x3</u></b>,  Time : <b><u>2s</u></b>  [51G]  <b><u>Definite Time</u></b>  "
              "Current : <b><u>x0.1</u></b>,  Time : <b><u>0.2s</u></b>  [67DG]  <b><u>Locked</u></b>"_qs);
}

// ---------------------------------------------------------------------------------------------------
// The dialog

// The full model opens with its catalogue defaults: DT2 and 67 DG locked, 51 G definite with both
// variants offered; unlocking 67 DG locks 51 G; OL is offered and saved.
TEST_F(MotorRelayTest, DialogOfTheFullModel)
{
    mobjClass = TTSNComponentFactory::GetInstance(mobjHost, Row(u"KMP-60"_qs));
    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertyOCR_NVLR&>(aobjForm);
        // The fault-current group every protective device's dialog has adds its room above the buttons.
        EXPECT_EQ(f.height(), TFormPropertyOCR_NVLR::cintDesignHeight + TFormProperty::cintFaultCurrentGroupSpan);
        EXPECT_EQ(f.NumberBox(u"CTRatioPrimaryCurrent"_qs)->text(), u"100");
        EXPECT_EQ(f.ComboBoxOCCharacteristics()->currentData().toString(), u"IEC-EI");
        EXPECT_TRUE(f.RadioButton51OC_OL()->isEnabled());
        EXPECT_TRUE(f.LockBox(u"DT2"_qs)->isChecked());
        EXPECT_TRUE(f.LockBox(u"67DG"_qs)->isChecked());
        EXPECT_FALSE(f.LockBox(u"51G"_qs)->isChecked());
        EXPECT_TRUE(f.Group(u"G"_qs)->isHidden());
        EXPECT_FALSE(f.Group(u"51G"_qs)->isHidden());
        EXPECT_TRUE(f.RadioButton51G_DT()->isChecked());
        EXPECT_TRUE(f.RadioButton51G_IT()->isEnabled());
        EXPECT_EQ(f.Label51GTimeUnit()->text(), u"[s]");
        f.RadioButton51G_IT()->setChecked(true);
        EXPECT_EQ(f.Label51GTimeUnit()->text(), u"[times]");
        EXPECT_FALSE(f.NumberBox(u"51GTime"_qs)->isHidden());
        EXPECT_TRUE(f.NumberBox(u"51GTime_DT"_qs)->isHidden());
        f.LockBox(u"67DG"_qs)->setChecked(false);
        EXPECT_TRUE(f.LockBox(u"51G"_qs)->isChecked());
        f.RadioButton51OC_OL()->setChecked(true);
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjClass->Append(), cintModalResultOk);
    ASSERT_EQ(mobjHost.Components().GetCount(), 1);
    const TKVLDataObjectDictionary& p =
        *mobjHost.Components().GetValue(0)->AsDictionary()->GetDictionary(u"Properties"_qs);
    EXPECT_TRUE(p.ReadAsBoolean(u"OLExists"_qs));
    EXPECT_TRUE(p.ReadAsBoolean(u"OLOn"_qs));
    EXPECT_TRUE(p.ReadAsBoolean(u"DT2Exists"_qs));
    EXPECT_TRUE(p.ReadAsBoolean(u"DT2Off"_qs));
    EXPECT_FALSE(p.ReadAsBoolean(u"GExists"_qs));
    EXPECT_TRUE(p.ReadAsBoolean(u"51GOff"_qs));
    EXPECT_FALSE(p.ReadAsBoolean(u"67DGOff"_qs));
    EXPECT_EQ(p.ReadAsString(u"51GCharacteristics"_qs), u"IEC-SI");
    EXPECT_EQ(p.ReadAsString(u"51GTimeUnit"_qs), u"X");
    EXPECT_EQ(p.ReadAsString(u"OCMinTime"_qs), u"0.04");
    EXPECT_EQ(p.ReadAsString(u"INSTTime"_qs), u"0.03");
    EXPECT_EQ(p.ReadAsString(u"51GMinTime"_qs), u"0.05");
    // Saved, it draws: the trip curve and the ground envelope.
    EXPECT_FALSE(Drawn(*mobjHost.Components().GetValue(0)->AsDictionary(), u"@"_qs).isEmpty());
    EXPECT_FALSE(Drawn(*mobjHost.Components().GetValue(0)->AsDictionary(), u"GF"_qs).isEmpty());
}

// A model without DT2 and 67 DG closes up the form; without the OL switch it keeps OC; the combined
// ground element shows its unit.
TEST_F(MotorRelayTest, DialogOfTheSmallModel)
{
    mobjClass = TTSNComponentFactory::GetInstance(mobjHost, Row(u"AMP-20"_qs));
    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertyOCR_NVLR&>(aobjForm);
        EXPECT_EQ(f.height(), TFormPropertyOCR_NVLR::cintDesignHeight - 96 + TFormProperty::cintFaultCurrentGroupSpan);
        EXPECT_TRUE(f.Group(u"DT2"_qs)->isHidden());
        EXPECT_FALSE(f.Group(u"G"_qs)->isHidden());
        EXPECT_TRUE(f.Group(u"50G"_qs)->isHidden());
        EXPECT_TRUE(f.RadioButton51OC_OC()->isChecked());
        EXPECT_FALSE(f.RadioButton51OC_OC()->isEnabled());
        EXPECT_FALSE(f.RadioButton51OC_OL()->isEnabled());
        EXPECT_EQ(f.LabelGCurrentUnit()->text(), u"[A]");
        f.NumberBox(u"INSTCurrent"_qs)->clear();
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        f.NumberBox(u"INSTCurrent"_qs)->setText(u"12"_qs);
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjClass->Append(), cintModalResultOk);
    ASSERT_EQ(mobjHost.Components().GetCount(), 1);
    const TKVLDataObjectDictionary& p =
        *mobjHost.Components().GetValue(0)->AsDictionary()->GetDictionary(u"Properties"_qs);
    EXPECT_FALSE(p.ReadAsBoolean(u"OLOn"_qs));
    EXPECT_FALSE(p.ReadAsBoolean(u"DT2Exists"_qs));
    EXPECT_TRUE(p.ReadAsBoolean(u"GExists"_qs));
    EXPECT_EQ(p.ReadAsString(u"GCurrentUnit"_qs), u"A");
    EXPECT_EQ(p.ReadAsString(u"INSTCurrent"_qs), u"12");
}

// OL cannot run on the I2t characteristic: OK is refused with a warning and nothing is saved.
TEST_F(MotorRelayTest, DialogRefusesOverloadWithI2t)
{
    TTSNComponentInfo lobjInfo = Row(u"KMP-60"_qs);
    lobjInfo.mstrData.replace(u"\"IEC-SI,IEC-VI,IEC-EI,IEC-LTI\""_qs, u"\"I2t,IEC-SI,IEC-VI,IEC-EI,IEC-LTI\""_qs);
    ASSERT_TRUE(lobjInfo.mstrData.contains(u"I2t,"_qs));
    mobjClass = TTSNComponentFactory::GetInstance(mobjHost, lobjInfo);
    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertyOCR_NVLR&>(aobjForm);
        f.ComboBoxOCCharacteristics()->setCurrentIndex(f.ComboBoxOCCharacteristics()->findData(u"I2t"_qs));
        f.RadioButton51OC_OL()->setChecked(true);
        f.ButtonOk()->click();
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(mobjHost.marrMessages.size(), 1u);
        EXPECT_EQ(mobjHost.marrMessages[0].first, u"OL cannot be combined with the I2t characteristic.");
        EXPECT_EQ(mobjHost.marrMessages[0].second, TTSNHostMessage::Warning);
        EXPECT_EQ(mobjHost.Components().GetCount(), 0);
        f.ButtonCancel()->click();
    });
    EXPECT_EQ(mobjClass->Append(), cintModalResultCancel);
    EXPECT_EQ(mobjHost.Components().GetCount(), 0);
}
