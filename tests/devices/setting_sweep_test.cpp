// Every numeric setting that takes part in a curve, set to what cannot be drawn, across the device
// families of the shipped catalogue: the item must be refused with a message naming the setting, never
// drawn at some other value (the catalogue's pick-up, the first catalogue entry, no scaling at all).

#include "devices/device_test_support.h"
#include "devices/relay_dial/form_property_relay_dial.h"
#include "dialogs/form_property.h"
#include "dialogs/property_test_host.h"
#include "foundation/data_object.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class SettingSweepTest : public ::testing::Test
{
protected:
    // A component of the catalogue model with the dialog's defaults.
    TKVLDataObjectDictionary& Add(const QString& astrModelNo)
    {
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, ShippedCatalogueRow(astrModelNo));
        EXPECT_TRUE(mobjClass) << astrModelNo.toStdString();
        TFormPropertyModalDriverScope lobjScope([](TFormProperty& aobjForm) {
            // The CT ratio of the R relay comes from the user's options, which the test host lacks.
            if (auto* lobjR = dynamic_cast<TFormPropertyOCR_R*>(&aobjForm))
                lobjR->ComboEditCTRatioPrimaryCurrent()->setEditText(u"200"_qs);
            aobjForm.ButtonOk()->click();
        });
        EXPECT_EQ(mobjClass->Append(), cintModalResultOk) << astrModelNo.toStdString();
        return *mobjHost.Components().GetValue(mobjHost.Components().GetCount() - 1)->AsDictionary();
    }

    static void Set(TKVLDataObjectDictionary& aobjComponent, const QString& astrKey, const QString& astrValue)
    {
        TKVLDataObjectDictionary& p = *aobjComponent.GetDictionary(u"Properties"_qs);
        if (astrValue == u"true" || astrValue == u"false")
            p.WriteAsBoolean(astrKey, astrValue == u"true");
        else
            p.WriteAsString(astrKey, astrValue);
    }

    TPropertyTestHost mobjHost;
    TTSNComponentClassPtr mobjClass;
};

// One setting of one model: the name the message must give (the setting's key or the quantity it
// sets), other settings made first (an element switched on), and the values of the sweep that are
// legitimate for it (a minimum time: empty and 0 mean none).
struct TSweepCase
{
    const char* mstrModel;
    const char* mstrKey;
    const char* mstrName;
    QList<std::pair<QString, QString>> marrFirst = {};
    QStringList marrLegitimate = {};
};

const QStringList carrNoMinimum = {u"0"_qs, u""_qs};

} // namespace

TEST_F(SettingSweepTest, EverySettingThatCannotBeDrawnIsRefusedByName)
{
    const TSweepCase larrCases[] = {
        // Thermal-magnetic breakers.
        {"KM-125", "RatedCurrent", "RatedCurrent"},
        {"KMB63-C", "RatedCurrent", "RatedCurrent"},
        // Control units, both frame ranges.
        {"KE-250S2", "In", "In"},
        {"KE-250S2", "Io", "Io"},
        {"KE-250S2", "IrAdjust", "IrAdjust"},
        {"KE-250S2", "Isd", "Isd"},
        {"KE-250S2", "Ii", "Ii"},
        {"KE-400S5", "IrAdjust", "Ir"},
        {"KE-400S5", "tr", "tr"},
        // An empty fine adjustment (older studies) takes the coarse Isd.
        {"KE-400S5", "IsdAdjust", "IsdAdjust", {}, {u""_qs}},
        {"KE-400S5", "tsd", "tsd"},
        {"KE-400S5", "Ii", "Ii"},
        {"KE-630S6", "IgAdjust", "Ig"},
        {"KE-630S6", "tg", "tg"},
        {"KA-16C2", "Ir", "Ir"},
        {"KA-16C2", "tr", "tr"},
        {"KA-16C2", "Isd", "Isd"},
        {"KA-16C6", "In", "In"},
        {"KA-16C6", "Ir", "Ir"},
        {"KA-16C6", "tr", "tr"},
        {"KA-16C6", "Isd", "Isd"},
        {"KA-16C6", "tsd", "tsd"},
        {"KA-16C6", "Ii", "Ii"},
        {"KA-16C6", "Ig", "Ig"},
        {"KA-16C6", "tg", "tg"},
        // Solid-state MCCBs.
        {"KS-225S", "IR", "IR"},
        {"KS-225S", "tR", "tR"},
        {"KS-225S", "Isd", "Isd"},
        {"KS-225S", "tsd", "tsd"},
        {"KS-225S", "Ii", "Ii"},
        {"KS-2000S", "ICT", "ICT"},
        {"KS-2000S", "I1", "I1"},
        {"KS-2000S", "T1", "T1"},
        {"KS-2000S", "I2", "I2"},
        {"KS-2000S", "T2", "T2"},
        {"KS-2000S", "I3", "I3"},
        // ACB trip units.
        {"AK-12L", "ICT", "ICT"},
        {"AK-12L", "In", "In"},
        {"AK-12L", "IR", "IR"},
        {"AK-12L", "tR", "tR"},
        {"AK-12L", "Isd", "Isd"},
        {"AK-12L", "tsd", "tsd"},
        {"AK-12L", "Ii", "Ii"},
        {"AH-20A", "Ir1", "Ir1"},
        {"AH-20A", "t1", "t1"},
        {"AH-20A", "Ir2", "Ir2"},
        {"AH-20A", "t2", "t2"},
        {"AH-20A", "Ir3", "Ir3"},
        {"AQ-160N", "In", "In"},
        {"AQ-160N", "Ir", "Ir"},
        {"AQ-160N", "Im", "Im"},
        // Dial relays.
        {"AW-SI", "PrimaryCurrent", "PrimaryCurrent"},
        {"AW-SI", "MultiplyingFactor", "MultiplyingFactor"},
        {"AW-SI", "OperatingTime", "OperatingTime"},
        {"AW-SI", "InstantaneousTrip", "InstantaneousTrip", {{u"INSTOff"_qs, u"false"_qs}}},
        {"VC-I", "PrimaryCurrentDial", "PrimaryCurrentDial"},
        {"VC-I", "TDCurrentDial", "TDCurrentDial"},
        {"VC-I", "TDTimeDial", "TDTimeDial"},
        {"VC-I", "INSTCurrentDial", "INSTCurrentDial", {{u"INSTOff"_qs, u"false"_qs}}},
        {"VC-I", "TDMinTime", "TDMinTime", {}, carrNoMinimum},
        {"KOR-I", "CTRatioPrimaryCurrentValue", "CTRatioPrimaryCurrentValue"},
        {"KOR-I", "CTRatioSecondaryCurrentValue", "CTRatioSecondaryCurrentValue"},
        {"KOR-I", "TDCurrentValue", "TDCurrentValue"},
        {"KOR-I", "TDTimeValue", "TDTimeValue"},
        {"KOR-I", "INSTCurrentValue", "INSTCurrentValue", {{u"INSTOff"_qs, u"false"_qs}}},
        {"KOR-I", "TDMinimumOperatingTimeValue", "TDMinimumOperatingTimeValue", {}, carrNoMinimum},
        // Multi-element and motor-protection relays.
        {"KDR-40I", "CTTap", "CTTap"},
        {"KDR-40I", "OCCurrent", "OCCurrent"},
        {"KDR-40I", "OCTime", "OCTime"},
        {"KDR-40I", "DTCurrent", "DTCurrent", {{u"DTOff"_qs, u"false"_qs}}},
        {"KDR-40I", "DTTime", "DTTime", {{u"DTOff"_qs, u"false"_qs}}},
        {"KDR-40I", "INSTCurrent", "INSTCurrent", {{u"INSTOff"_qs, u"false"_qs}}},
        {"KDR-40I", "GCurrent", "GCurrent", {{u"GOff"_qs, u"false"_qs}}},
        {"KDR-40I", "OCMinTime", "OCMinTime", {}, carrNoMinimum},
        {"KMP-60", "CTRatioPrimaryCurrent", "CTRatioPrimaryCurrent"},
        {"KMP-60", "OCCurrent", "OCCurrent", {{u"OCOff"_qs, u"false"_qs}}},
        {"KMP-60", "OCTime", "OCTime", {{u"OCOff"_qs, u"false"_qs}}},
        {"KMP-60", "DTCurrent", "DTCurrent", {{u"DTOff"_qs, u"false"_qs}}},
        {"KMP-60", "DTTime", "DTTime", {{u"DTOff"_qs, u"false"_qs}}},
        {"KMP-60", "INSTCurrent", "INSTCurrent", {{u"INSTOff"_qs, u"false"_qs}}},
        {"KMP-60", "OCMinTime", "OCMinTime", {{u"OCOff"_qs, u"false"_qs}}, carrNoMinimum},
        // Fuses, overload relays and starters.
        {"KHF-7.2T", "RatedCurrent", "RatedCurrent"},
        {"KF-NH00", "RatedCurrent", "RatedCurrent"},
        {"KTH-10", "HeatElement", "HeatElement"},
        {"KTH-10", "AmpereSetting", "AmpereSetting"},
        {"KMS-32", "RatedCurrent", "RatedCurrent"},
        {"KMS-32", "RatedOperationalCurrent", "RatedOperationalCurrent"},
        {"KMC-25", "RatedCurrent", "RatedCurrent"},
        {"KMC-25", "OperatingTime", "OperatingTime"},
    };
    const QStringList larrBad = {u"0"_qs, u"-1"_qs, u"OFF"_qs, u""_qs};
    for (const TSweepCase& c : larrCases) {
        TKVLDataObjectDictionary& u = Add(QString::fromLatin1(c.mstrModel));
        for (const auto& [lstrKey, lstrValue] : c.marrFirst)
            Set(u, lstrKey, lstrValue);
        const QString lstrKey = QString::fromLatin1(c.mstrKey);
        const QString lstrGood = u.GetDictionary(u"Properties"_qs)->ReadAsString(lstrKey);
        // The component draws as the dialog left it, with the element switched on.
        try {
            mobjClass->Draw(u, true);
        } catch (const TKVLError& e) {
            FAIL() << c.mstrModel << " " << c.mstrKey
                   << " as set by the dialog: " << e.Message().toStdString();
        }
        for (const QString& lstrBad : larrBad) {
            if (c.marrLegitimate.contains(lstrBad))
                continue;
            Set(u, lstrKey, lstrBad);
            const std::string lstrWhere =
                std::string(c.mstrModel) + " " + c.mstrKey + " = \"" + lstrBad.toStdString() + "\"";
            try {
                mobjClass->Draw(u, true);
                ADD_FAILURE() << lstrWhere << " was drawn";
            } catch (const TKVLError& e) {
                EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.mstrName)))
                    << lstrWhere << ": " << e.Message().toStdString();
            }
        }
        Set(u, lstrKey, lstrGood);
    }
}

TEST_F(SettingSweepTest, SettingsOfASwitchedOffElementAreNotRead)
{
    const struct
    {
        const char* mstrModel;
        QList<std::pair<QString, QString>> marrSettings;
    } larrCases[] = {
        {"KA-16C6", {{u"IiOff"_qs, u"true"_qs}, {u"Ii"_qs, u""_qs}}},
        {"KA-16C6", {{u"IgOff"_qs, u"true"_qs}, {u"Ig"_qs, u""_qs}, {u"tg"_qs, u"OFF"_qs}}},
        // No rating plug: no long-time element, so neither its pick-up nor its delay is read.
        {"KA-16C6", {{u"IrPlug"_qs, u"Off"_qs}, {u"Ir"_qs, u""_qs}, {u"tr"_qs, u""_qs}}},
        {"KS-225S", {{u"GFEnabled"_qs, u"false"_qs}, {u"Ig"_qs, u"0"_qs}, {u"tg"_qs, u""_qs}}},
        {"KOR-I",
         {{u"TDOff"_qs, u"true"_qs}, {u"TDCurrentValue"_qs, u"OFF"_qs}, {u"TDTimeValue"_qs, u""_qs}}},
        {"VC-I", {{u"INSTOff"_qs, u"true"_qs}, {u"INSTCurrentDial"_qs, u"OFF"_qs}}},
        {"KDR-40I", {{u"DTOff"_qs, u"true"_qs}, {u"DTCurrent"_qs, u""_qs}, {u"DTTime"_qs, u"0"_qs}}},
        {"KMP-60", {{u"DTOff"_qs, u"true"_qs}, {u"DTCurrent"_qs, u"-1"_qs}}},
    };
    for (const auto& c : larrCases) {
        TKVLDataObjectDictionary& u = Add(QString::fromLatin1(c.mstrModel));
        for (const auto& [lstrKey, lstrValue] : c.marrSettings)
            Set(u, lstrKey, lstrValue);
        try {
            mobjClass->Draw(u, true);
        } catch (const TKVLError& e) {
            ADD_FAILURE() << c.mstrModel << ": " << e.Message().toStdString();
        }
        EXPECT_FALSE(StoredCurve(u, u"@"_qs, u"Center"_qs).isEmpty()) << c.mstrModel;
    }
}
