/*
 * Checks the dial-set relay classes against the shipped component catalogue and against small
 * hand-built catalogue rows. Each test adds a component through the fixture, writes its Properties
 * with Set and calls Draw on the class the fixture left in mobjClass. It then reads the stored
 * curve back in amperes and seconds with Drawn and compares it with EquationTime or TimeAt.
 * AddComponent replaces mobjClass, so Draw, ComponentTitle and Print go to the class of the most
 * recently added component unless that class was moved out first. The dialog tests drive the modal
 * property form from a callback installed by TFormPropertyModalDriverScope, then inspect what
 * Append or Modify saved.
 */
#include "curves/chart_coordinates.h"
#include "devices/relay_dial/form_property_relay_dial.h"
#include "devices/relay_dial/relay_dial.h"
#include "devices/relay_test_support.h"
#include "dialogs/property_controls.h"
#include "dialogs/property_test_host.h"
#include "foundation/number_text.h"
#include "foundation/text_formats.h"
#include "library/component_database.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class RelayDialTest : public TRelayTestFixture
{
protected:
    // The shipped relay rows of the three dial-set classes.
    static std::vector<TTSNComponentInfo> ShippedRelays()
    {
        // Filters the OCR and VCB catalogue rows by the class name the factory assigns, so a
        // family filed under either category is picked up.
        return ShippedRows({u"TTSNComponentClassOCR_WMT_A_B"_qs, u"TTSNComponentClassOCR_WMT_C"_qs,
                            u"TTSNComponentClassOCR_R"_qs});
    }
};

} // namespace

// Every time-delay curve of the shipped catalogue, dialled to a pick-up other than the catalogue's
// reference, drawn and converted back, lies within 1 % of its equation at 2, 5, 10 and 20 x the
// pick-up.
TEST_F(RelayDialTest, ShippedCurvesFollowTheirEquationsAtAnyPickup)
{
    const std::vector<TTSNComponentInfo> larrRows = ShippedRelays();
    // Keeps an empty or truncated catalogue from letting the loop below pass with nothing checked.
    ASSERT_GE(larrRows.size(), 7u);
    int lintChecked = 0;
    for (const TTSNComponentInfo& lobjInfo : larrRows) {
        TKVLDataObjectDictionary& c = AddComponent(lobjInfo);
        const TKVLDataObjectDictionary& d = *c.GetDictionary(u"Data"_qs);
        const QString lstrClass =
            TTSNComponentFactory::ClassNameOf(lobjInfo.mstrCategory, lobjInfo.mstrSubCategory);
        QString lstrCharacteristicKey, lstrDialKey, lstrDialsKey;
        QStringList larrCharacteristics;
        double ldblPickup = 0;
        // Each family names its characteristic, dial and dial-list keys differently, so each
        // branch picks the keys and a pick-up known from its settings. Here 150 A x 1.2 gives 180
        // A, and only the catalogue's default characteristic is checked.
        if (lstrClass.endsWith(u"WMT_A_B")) {
            Set(c, u"PrimaryCurrent"_qs, u"150"_qs);
            Set(c, u"MultiplyingFactor"_qs, u"1.2"_qs);
            Set(c, u"INSTOff"_qs, true);
            ldblPickup = 180;
            larrCharacteristics = {d.ReadAsString(u"DefaultTDCharacteristicsValue"_qs)};
            lstrCharacteristicKey = u"TDCharacteristics"_qs;
            lstrDialKey = u"OperatingTime"_qs;
            lstrDialsKey = u"OperatingTimeValues"_qs;
        } else if (lstrClass.endsWith(u"WMT_C")) {
            Set(c, u"PrimaryCurrentDial"_qs, u"300"_qs);
            Set(c, u"TDCurrentDial"_qs, u"0.8"_qs);
            Set(c, u"INSTOff"_qs, true);
            ldblPickup = 240;
            larrCharacteristics = SplitListText(d.ReadAsString(u"TDCharacteristicsValues"_qs));
            lstrCharacteristicKey = u"TDCharacteristics"_qs;
            lstrDialKey = u"TDTimeDial"_qs;
            lstrDialsKey = u"TDTimeDialValues"_qs;
        } else {
            // Any other class must be the _R family; the assertion stops the test rather than go
            // on with keys the class does not read.
            ASSERT_TRUE(lstrClass.endsWith(u"_R")) << lstrClass.toStdString();
            // CT 200/5 against the catalogue's 100/5, tap 4 A: 160 A on the primary side.
            Set(c, u"CTRatioPrimaryCurrentValue"_qs, u"200"_qs);
            Set(c, u"CTRatioSecondaryCurrentValue"_qs, u"5"_qs);
            Set(c, u"TDCurrentValue"_qs, u"4"_qs);
            Set(c, u"INSTOff"_qs, true);
            ldblPickup = 160;
            larrCharacteristics = SplitListText(d.ReadAsString(u"TDCharacteristicsValues"_qs));
            lstrCharacteristicKey = u"TDCharacteristicsValue"_qs;
            lstrDialKey = u"TDTimeValue"_qs;
            lstrDialsKey = u"TDTimeValues"_qs;
        }
        // Used by EquationTime only when the name matches none of its equations, as the
        // definite-time multiplier of the dial; 1.0 when the row has no such key.
        const double ldblScale = d.ReadAsFloat(u"DefiniteTimeScale"_qs, 1.0);
        for (const QString& lstrCharacteristic : larrCharacteristics) {
            // Every dial of the row's list is tried for every characteristic.
            for (const QString& lstrDial : SplitListText(d.ReadAsString(lstrDialsKey))) {
                Set(c, lstrCharacteristicKey, lstrCharacteristic);
                Set(c, lstrDialKey, lstrDial);
                // INSTOff was set above, so the multiples up to 20 x are read off the time-delay
                // characteristic alone.
                mobjClass->Draw(c, false);
                const QList<QPointF> larrAS = Drawn(c);
                for (double M : {2.0, 5.0, 10.0, 20.0}) {
                    const double ldblExpected =
                        EquationTime(lstrCharacteristic, M, lstrDial.toDouble(), ldblScale);
                    // Compared as a ratio, so one 1 % tolerance serves long and short times alike;
                    // for EI at dial 0.1 and M = 2 the expected 0.1 x 80 / 3 ≈ 2.67 s must come
                    // back between 2.64 and 2.69 s.
                    EXPECT_NEAR(TimeAt(larrAS, M * ldblPickup) / ldblExpected, 1.0, 0.01)
                        << lobjInfo.mstrModelNo.toStdString() << " " << lstrCharacteristic.toStdString()
                        << " dial " << lstrDial.toStdString() << " at " << M << " x";
                }
                ++lintChecked;
            }
        }
    }
    // More than 250 characteristic-dial pairs must have been drawn, so a catalogue that lost most
    // of its dial lists fails here instead of passing on a few cases.
    EXPECT_GT(lintChecked, 250);
}

// The minimum time holds the curve flat where the characteristic would fall below it; the
// instantaneous step drops at the dialled current to the element's own time; a curve that stays
// above the minimum time is left alone.
TEST_F(RelayDialTest, MinimumTimeCutAndInstantaneousStepSitWhereTheDialsPutThem)
{
    // Picks the KOR-I row by model number; the last match is kept if the model appears more than
    // once.
    TTSNComponentInfo lobjKOR;
    for (const TTSNComponentInfo& lobjInfo : ShippedRelays())
        if (lobjInfo.mstrModelNo == u"KOR-I")
            lobjKOR = lobjInfo;
    // An empty data string means the default-constructed info was never replaced, so no KOR-I row
    // was found.
    ASSERT_FALSE(lobjKOR.mstrData.isEmpty());
    TKVLDataObjectDictionary& c = AddComponent(lobjKOR);
    Set(c, u"CTRatioPrimaryCurrentValue"_qs, u"200"_qs);
    Set(c, u"CTRatioSecondaryCurrentValue"_qs, u"5"_qs);
    Set(c, u"TDCharacteristicsValue"_qs, u"IEC-EI"_qs);
    Set(c, u"TDCurrentValue"_qs, u"5"_qs); // 200 A
    Set(c, u"TDTimeValue"_qs, u"0.05"_qs);
    Set(c, u"TDMinimumOperatingTimeValue"_qs, u"0.3"_qs);
    Set(c, u"INSTCharacteristicsValue"_qs, u"3"_qs);
    Set(c, u"INSTCurrentValue"_qs, u"60"_qs); // 60 A x 40 = 2400 A
    mobjClass->Draw(c, false);
    QList<QPointF> larrAS = Drawn(c);

    // EI, TMS 0.05: 4 / (M^2 - 1) s, 0.3 s at M = 3.79.
    EXPECT_NEAR(TimeAt(larrAS, 2 * 200.0) / (0.05 * 80 / 3), 1.0, 0.01);
    // 5 x (1000 A) and 10 x (2000 A) lie past the M ≈ 3.79 crossing, so both read the 0.3 s
    // minimum instead of the equation's 4/24 ≈ 0.167 s and 4/99 ≈ 0.040 s.
    EXPECT_NEAR(TimeAt(larrAS, 5 * 200.0), 0.3, 0.003);
    EXPECT_NEAR(TimeAt(larrAS, 10 * 200.0), 0.3, 0.003);
    // The step: still 0.3 s just below 2400 A, 50 ms just above.
    EXPECT_NEAR(TimeAt(larrAS, 2400 * 0.995), 0.3, 0.003);
    EXPECT_NEAR(TimeAt(larrAS, 2400 * 1.005), 0.05, 0.0005);
    // Scans for vertical drops: neighbouring points with the same current (ratio within 1e-6) and
    // a falling time. The last such pair wins, and its current must be the 2400 A instantaneous
    // setting.
    double ldblStep = 0;
    for (qsizetype i = 1; i < larrAS.size(); ++i)
        if (std::abs(larrAS[i].x() / larrAS[i - 1].x() - 1) < 1e-6 && larrAS[i].y() < larrAS[i - 1].y())
            ldblStep = larrAS[i].x();
    EXPECT_NEAR(ldblStep / 2400, 1.0, 0.001);
    // The trip curve ends flat one decade after the step.
    EXPECT_NEAR(larrAS.last().x() / 24000, 1.0, 0.001);
    EXPECT_NEAR(larrAS.last().y(), 0.05, 0.0005);

    // SI at TMS 1 never gets down to 0.3 s (2.97 s at 20 x): no cut, the 20 x time carries on.
    Set(c, u"TDCharacteristicsValue"_qs, u"IEC-SI"_qs);
    Set(c, u"TDTimeValue"_qs, u"1"_qs);
    Set(c, u"INSTOff"_qs, true);
    mobjClass->Draw(c, true);
    larrAS = Drawn(c);
    EXPECT_NEAR(TimeAt(larrAS, 20 * 200.0) / (0.14 / (std::pow(20, 0.02) - 1)), 1.0, 0.01);
    // At 30 x the SI equation alone would give about 1.99 s, so matching the 20 x time shows the
    // curve is held flat past 20 x.
    EXPECT_NEAR(TimeAt(larrAS, 30 * 200.0) / (0.14 / (std::pow(20, 0.02) - 1)), 1.0, 0.01);

    // Separate curves: each element under its own part, nothing under "@".
    Set(c, u"INSTOff"_qs, false);
    mobjHost.mblnSeparateCurve = true;
    mobjClass->Draw(c, true);
    EXPECT_TRUE(Drawn(c).isEmpty());
    EXPECT_FALSE(Drawn(c, u"TD"_qs).isEmpty());
    const QList<QPointF> larrINST = Drawn(c, u"INST"_qs);
    ASSERT_FALSE(larrINST.isEmpty());
    // The INST part starts at the same 2400 A as the step in the combined curve.
    EXPECT_NEAR(larrINST.first().x() / 2400, 1.0, 0.001);
}

namespace {

// A WMT-A model whose catalogue has entries for 100 A and 300 A, with one SI curve each; INST at 10 x.
QString WMTData()
{
    // Builds one Plot entry: an operating current, a single SI curve at dial 0.1 and a two-point
    // INST curve at 10 x, each point an x,y pair in stored chart coordinates.
    auto lfncEntry = [](int aintCurrent, const QString& astrCurve) {
        return u"{\"OperatingCurrent\": \""_qs + QString::number(aintCurrent) +
               u"\", \"Curves\": {\"TD\": {\"IEC-SI\": {\"Center\": {\"0.1\": \""_qs + astrCurve +
               u"\"}}}, \"INST\": {\"Center\": {\"10\": \"200.00,330.00 200.00,50.00\"}}}}"_qs;
    };
    // The two entries differ only in their SI curves' x values, so the first drawn point tells
    // which entry was used: 100 for the 100 A entry, 120 for the 300 A entry.
    return u"{\"Category\": \"OCR\", \"SubCategory\": \"OCR.WMT-A\", \"ModelNo\": \"AW-T\", \"ModelType\": "
           u"\"\", "
           "\"DefaultTDCharacteristicsValue\": \"IEC-SI\", \"Plot\": ["_qs +
           lfncEntry(100, u"100.00,300.00 150.00,200.00"_qs) + u", "_qs +
           lfncEntry(300, u"120.00,300.00 170.00,200.00"_qs) + u"]}"_qs;
}

// A minimal catalogue row for hand-built data; the titles below show the data's ModelNo, not this
// X.
TTSNComponentInfo Info(const QString& astrCategory, const QString& astrSubCategory, const QString& astrData)
{
    TTSNComponentInfo lobjInfo;
    lobjInfo.mstrCategory = astrCategory;
    lobjInfo.mstrSubCategory = astrSubCategory;
    lobjInfo.mstrModelNo = u"X"_qs;
    lobjInfo.mstrData = astrData;
    return lobjInfo;
}

} // namespace

// PrimaryCurrent x MultiplyingFactor picks the entry: a pick-up equal to an entry's
// OperatingCurrent draws that entry as stored, while any other pick-up shifts an entry right by a
// log-ratio of currents.
TEST_F(RelayDialTest, EntryOfTheDialledPickupIsTakenAsItIsOthersAreScaled)
{
    TKVLDataObjectDictionary& c = AddComponent(Info(u"OCR"_qs, u"OCR.WMT-A"_qs, WMTData()));
    Set(c, u"TDCharacteristics"_qs, u"IEC-SI"_qs);
    Set(c, u"PrimaryCurrent"_qs, u"150"_qs);
    Set(c, u"OperatingTime"_qs, u"0.1"_qs);
    Set(c, u"InstantaneousTrip"_qs, u"10"_qs);
    Set(c, u"INSTOff"_qs, true);
    mobjHost.mblnSeparateCurve = true;
    // Reads the stored TD centre curve in chart coordinates, without converting back to amperes,
    // so the x shift can be compared directly.
    const auto lfncFirstX = [&] {
        return TKVLPointFHelper::XYArrayFromString(c.Find(u"Properties.Curves.TD.Center"_qs)->AsString())
            .first()
            .x();
    };
    Set(c, u"MultiplyingFactor"_qs, u"2"_qs); // 300 A: that entry, unshifted
    mobjClass->Draw(c, false);
    EXPECT_NEAR(lfncFirstX(), 120.0, 0.005);
    Set(c, u"MultiplyingFactor"_qs, u"3"_qs); // 450 A: the first entry moved right
    mobjClass->Draw(c, true);
    // log10(450 / 100) ≈ 0.653, so the expected first x is about 100 + 28.37 = 128.37.
    EXPECT_NEAR(lfncFirstX(), 100.0 + 43.429 * std::log10(450.0 / 100.0), 0.01);
}

TEST_F(RelayDialTest, TitlesAndReportRows)
{
    // Pick-up 150 A x 1.5 = 225 A; the instantaneous setting of 10 times that is the 2250 A in the
    // title.
    TKVLDataObjectDictionary& a = AddComponent(Info(u"OCR"_qs, u"OCR.WMT-A"_qs, WMTData()));
    Set(a, u"TDCharacteristics"_qs, u"IEC-SI"_qs);
    Set(a, u"PrimaryCurrent"_qs, u"150"_qs);
    Set(a, u"MultiplyingFactor"_qs, u"1.5"_qs);
    Set(a, u"OperatingTime"_qs, u"0.1"_qs);
    Set(a, u"InstantaneousTrip"_qs, u"10"_qs);
    EXPECT_EQ(mobjClass->ComponentTitle(a), u"AW-T [225A, TD:T=0.1, INST:2250A]");
    TTSNReportRow lobjRow;
    mobjClass->Print(a, lobjRow);
    EXPECT_TRUE(lobjRow[u"SettingsU"_qs].contains(u"225.00A"_qs)) << lobjRow[u"SettingsU"_qs].toStdString();
    EXPECT_TRUE(lobjRow[u"SettingsL"_qs].startsWith(u"[TD]  "_qs));
    EXPECT_TRUE(lobjRow[u"SettingsL"_qs].contains(u"2250.00A"_qs));
    Set(a, u"INSTOff"_qs, true);
    EXPECT_EQ(mobjClass->ComponentTitle(a), u"AW-T [225A, TD:T=0.1, INST:LOCK]");
    mobjClass->Print(a, lobjRow);
    EXPECT_TRUE(lobjRow[u"SettingsL"_qs].endsWith(u"Locked</U></B>"_qs) ||
                lobjRow[u"SettingsL"_qs].contains(u"Locked"_qs))
        << lobjRow[u"SettingsL"_qs].toStdString();

    // The titles below come from this row's ModelNo and the settings; its single Plot entry is
    // empty.
    const QString lstrEmpty = u"{\"ModelNo\": \"VC-T\", \"Plot\": [{}]}"_qs;
    TKVLDataObjectDictionary& w = AddComponent(Info(u"VCB"_qs, u"OCR.WMT-C"_qs, lstrEmpty));
    // AddComponent left the WMT-C class in mobjClass; moving it out keeps it usable after the next
    // AddComponent installs the R class. mobjClass stays empty until then.
    TTSNComponentClassPtr lobjWMTC = std::move(mobjClass);
    for (const auto& [k, v] :
         std::initializer_list<std::pair<QString, QString>>{{u"PrimaryCurrentDial"_qs, u"300"_qs},
                                                            {u"TDCharacteristics"_qs, u"IEC-VI"_qs},
                                                            {u"TDCurrentDial"_qs, u"0.8"_qs},
                                                            {u"TDTimeDial"_qs, u"0.2"_qs},
                                                            {u"TDMinTime"_qs, u"0.1"_qs},
                                                            {u"INSTCharacteristics"_qs, u"3"_qs},
                                                            {u"INSTCurrentDial"_qs, u"10"_qs}})
        Set(w, k, v);
    EXPECT_EQ(lobjWMTC->ComponentTitle(w),
              u"VC-T [300A, TD:IEC-VI, 0.8(xA), 0.2(xT), Min=0.1s, INST:3 Phase, 10(xA)]");
    Set(w, u"TDOff"_qs, true);
    Set(w, u"INSTOff"_qs, true);
    // With both elements switched off the WMT-C title reads OFF, while the R family below reads
    // LOCK.
    EXPECT_EQ(lobjWMTC->ComponentTitle(w), u"VC-T [300A, TD:IEC-VI, OFF, INST:3 Phase, OFF]");

    TKVLDataObjectDictionary& r = AddComponent(Info(u"OCR"_qs, u"R"_qs, lstrEmpty));
    for (const auto& [k, v] :
         std::initializer_list<std::pair<QString, QString>>{{u"TDCharacteristicsValue"_qs, u"IEC-EI"_qs},
                                                            {u"TDCurrentValue"_qs, u"5"_qs},
                                                            {u"TDTimeValue"_qs, u"0.3"_qs},
                                                            {u"INSTCharacteristicsValue"_qs, u"3"_qs},
                                                            {u"INSTCurrentValue"_qs, u"40"_qs},
                                                            {u"CTRatioPrimaryCurrentValue"_qs, u"200"_qs}})
        Set(r, k, v);
    // The R title leaves out the CT ratio; it shows up only in the report row, as 200A.
    EXPECT_EQ(mobjClass->ComponentTitle(r), u"VC-T [TD:IEC-EI, 5A, T=0.3, INST:3 Phase, 40A]");
    Set(r, u"TDOff"_qs, true);
    EXPECT_EQ(mobjClass->ComponentTitle(r), u"VC-T [TD:IEC-EI, LOCK, INST:3 Phase, 40A]");
    mobjClass->Print(r, lobjRow);
    EXPECT_TRUE(lobjRow[u"SettingsU"_qs].contains(u"200A"_qs));
    EXPECT_TRUE(lobjRow[u"SettingsL"_qs].startsWith(u"[TD]  "_qs));
}

// WMT-C with its time-delay element switched off trips on the instantaneous element alone.
TEST_F(RelayDialTest, SwitchedOffTimeDelayLeavesTheInstantaneousElement)
{
    TTSNComponentInfo lobjVC;
    for (const TTSNComponentInfo& lobjInfo : ShippedRelays())
        if (lobjInfo.mstrModelNo == u"VC-I")
            lobjVC = lobjInfo;
    TKVLDataObjectDictionary& c = AddComponent(lobjVC);
    for (const auto& [k, v] :
         std::initializer_list<std::pair<QString, QString>>{{u"PrimaryCurrentDial"_qs, u"300"_qs},
                                                            {u"TDCharacteristics"_qs, u"IEC-SI"_qs},
                                                            {u"TDCurrentDial"_qs, u"0.8"_qs},
                                                            {u"TDTimeDial"_qs, u"0.1"_qs},
                                                            {u"INSTCharacteristics"_qs, u"3"_qs},
                                                            {u"INSTCurrentDial"_qs, u"10"_qs}})
        Set(c, k, v);
    // Only the instantaneous element remains, so the whole trip curve is its vertical line and
    // tail.
    Set(c, u"TDOff"_qs, true);
    mobjClass->Draw(c, false);
    const QList<QPointF> larrAS = Drawn(c);
    ASSERT_GE(larrAS.size(), 2);
    // 300 x 0.8 x 10 = 2400 A, from the top of the plot down.
    EXPECT_NEAR(larrAS.first().x() / 2400, 1.0, 0.001);
    EXPECT_NEAR(larrAS.first().y(), 10000, 5);
    // 2000 A lies left of the curve's first point, so TimeAt finds no segment and returns NaN: no
    // trip below 2400 A.
    EXPECT_TRUE(std::isnan(TimeAt(larrAS, 2000)));
}

TEST_F(RelayDialTest, DialogStartsFromTheCatalogueAndRefusesAZeroCT)
{
    TTSNComponentInfo lobjKOR;
    for (const TTSNComponentInfo& lobjInfo : ShippedRelays())
        if (lobjInfo.mstrModelNo == u"KOR-I")
            lobjKOR = lobjInfo;
    // Only the class is made; no component exists until Append runs the dialog and OK saves one.
    mobjClass = TTSNComponentFactory::GetInstance(mobjHost, lobjKOR);
    // Counts the showings of the form: the retry after the warning happens in the same dialog, so
    // exactly one is expected.
    int lintShown = 0;
    // The scope installs the callback that drives each modal property form while it lives; the
    // callback runs inside Append below.
    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
        ++lintShown;
        auto& f = dynamic_cast<TFormPropertyOCR_R&>(aobjForm);
        EXPECT_EQ(TFormPropertyOCR_Dial::SelectedValue(f.ComboBoxTDCharacteristics()), u"IEC-SI");
        EXPECT_EQ(TFormPropertyOCR_Dial::SelectedValue(f.ComboBoxTDCurrent()), u"5");
        // "LOCK" in the lists offers the lock boxes, which start open with real defaults.
        EXPECT_FALSE(f.CheckBoxTDOff()->isHidden());
        EXPECT_FALSE(f.CheckBoxINSTOff()->isChecked());
        EXPECT_EQ(f.ComboBoxINSTCurrent()->findData(u"LOCK"_qs), -1);
        // A zero primary makes the CT ratio zero; OK must refuse it and leave the form open with
        // one message.
        f.ComboEditCTRatioPrimaryCurrent()->setEditText(u"0"_qs);
        f.ButtonOk()->click();
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(mobjHost.marrMessages.size(), 1u);
        EXPECT_EQ(mobjHost.marrMessages[0].first, u"\"CT Ratio\" must be greater than 0.");
        // A setting to correct, not a failure: a warning, and the dialog stays for the correction.
        EXPECT_EQ(mobjHost.marrMessages[0].second, TTSNHostMessage::Warning);
        // After the CT is corrected and INST locked, the second OK is accepted and closes the
        // form.
        f.ComboEditCTRatioPrimaryCurrent()->setEditText(u"400"_qs);
        f.CheckBoxINSTOff()->setChecked(true);
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjClass->Append(), cintModalResultOk);
    EXPECT_EQ(lintShown, 1);
    ASSERT_EQ(mobjHost.Components().GetCount(), 1);
    const TKVLDataObjectDictionary& p =
        *mobjHost.Components().GetValue(0)->AsDictionary()->GetDictionary(u"Properties"_qs);
    // The corrected primary is saved; the secondary and the minimum time, never edited in the
    // dialog, keep the values the form started with.
    EXPECT_EQ(p.ReadAsString(u"CTRatioPrimaryCurrentValue"_qs), u"400");
    EXPECT_EQ(p.ReadAsString(u"CTRatioSecondaryCurrentValue"_qs), u"5");
    EXPECT_EQ(p.ReadAsString(u"TDMinimumOperatingTimeValue"_qs), u"0.1");
    EXPECT_TRUE(p.ReadAsBoolean(u"INSTOff"_qs));
    EXPECT_FALSE(p.ReadAsBoolean(u"TDOff"_qs));
}

TEST_F(RelayDialTest, EnterInTheOperatingCurrentsMovesToTheTimeDialAndToTheButtons)
{
    // The same keyboard path is checked for two shipped models; both forms must name their fields
    // alike for findChild to find them.
    for (const QString& lstrModel : {u"AW-SI"_qs, u"VC-I"_qs}) {
        TTSNComponentInfo lobjInfo;
        for (const TTSNComponentInfo& lobjRow : ShippedRelays())
            if (lobjRow.mstrModelNo == lstrModel)
                lobjInfo = lobjRow;
        // The assertion stops the whole test if either model is missing from the catalogue.
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, lobjInfo);
        ASSERT_TRUE(mobjClass) << lstrModel.toStdString();
        TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
            // The form is activated so the hasFocus checks can see the moves; processEvents in the
            // helper lets setFocus take effect before the Return key is sent.
            aobjForm.activateWindow();
            auto lfncEnter = [](QWidget* aobjFrom) {
                aobjFrom->setFocus();
                QApplication::processEvents();
                QKeyEvent lobjEnter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(aobjFrom, &lobjEnter);
            };
            lfncEnter(aobjForm.findChild<QWidget*>(u"EditTDOperatingCurrent"_qs));
            EXPECT_TRUE(aobjForm.findChild<QWidget*>(u"ComboBoxTDTimeDial"_qs)->hasFocus())
                << lstrModel.toStdString();
            // The separate switch is hidden in the test host: the first usable button.
            lfncEnter(aobjForm.findChild<QWidget*>(u"EditINSTOperatingCurrent"_qs));
            EXPECT_TRUE(aobjForm.ButtonApply()->hasFocus()) << lstrModel.toStdString();
            // Cancel closes the form; the result of Append is not checked here.
            aobjForm.ButtonCancel()->click();
        });
        mobjClass->Append();
    }
}
