/*
 * Tests the fuse, overload relay, motor starter and motor controller component classes against
 * catalogue JSON built in the test, not read from the shipped database. Helper functions build
 * that JSON from three parallel curves in chart units, shifted by chosen offsets, and Info wraps
 * the JSON in component info. AddComponent creates the class through the factory, merges its
 * default properties, adds the component to the host and writes the settings. Tests then call
 * Draw, Refresh or Load and read the stored curves back, expecting moves of 43.429 chart units per
 * decade of current or time. The dialog fixture drives the property forms through a modal driver
 * scope and checks what they store.
 */
#include "devices/device_test_support.h"
#include "devices/fuse_starter/form_property_fuse_starter.h"
#include "devices/fuse_starter/fuse_starter.h"
#include "dialogs/property_controls.h"
#include "dialogs/property_test_host.h"
#include "foundation/string_helper.h"
#include "foundation/text_formats.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The chart units per decade that the expected shifts assume. Changing a rating or setting by a
// factor k moves a curve by 43.429·log10(k); 80/50 gives 8.865.
constexpr double cdblDecade = 43.429;

// Three curves in chart units, moved by (dx, dy); a key left out of akeys is left out of the text.
QString Curves(double adblDx, double adblDy = 0.0, const QStringList& aarrKeys = {"Min", "Center", "Max"})
{
    // Min, Center and Max run in parallel from Y 300 down to Y 100, with Center 5 units and Max 10
    // units right of Min.
    const QList<std::pair<QString, QString>> larrBase = {
        {u"Min"_qs, u"100,300 150,200 200,100"_qs},
        {u"Center"_qs, u"105,300 155,200 205,100"_qs},
        {u"Max"_qs, u"110,300 160,200 210,100"_qs}};
    QStringList larrParts;
    for (const auto& [lstrKey, lstrCurve] : larrBase) {
        if (!aarrKeys.contains(lstrKey))
            continue;
        TPointFArray larrCurve = TKVLPointFHelper::XYArrayFromString(lstrCurve);
        // Every point gets the same offset, so the three curves stay parallel. Curves(8.865) puts
        // Min at 108.865,300 through 208.865,100.
        for (QPointF& p : larrCurve)
            p += QPointF(adblDx, adblDy);
        // Each kept key becomes a JSON member whose value is the point text from XYArrayToString.
        // The data helpers below splice these objects into catalogue JSON.
        larrParts << u"\""_qs + lstrKey + u"\": \""_qs + TKVLPointFHelper::XYArrayToString(larrCurve) +
                         u"\""_qs;
    }
    return u"{"_qs + larrParts.join(u", "_qs) + u"}"_qs;
}

QString Head(const QString& astrCategory, const QString& astrModelNo)
{
    // Opens a catalogue object with the category, the model and a ModelType of T-<model>, which
    // titles show (T-F1). It ends in a comma and a space, so callers append the remaining members
    // and the closing brace.
    return u"{\"Category\": \""_qs + astrCategory +
           u"\", \"SubCategory\": \"\", \"Manufacturer\": \"English=`Aldmark`\\tJapanese=`アルドマーク`\", "
           "\"ModelNo\": \""_qs +
           astrModelNo + u"\", \"ModelType\": \"English=`T-"_qs + astrModelNo + u"`\", "_qs;
}

// A fuse with curves for 50 A and 80 A, 63 A offered besides; the 50 A entry has no Min curve.
QString FuseData(const QString& astrCategory = u"LVPF"_qs)
{
    // The 80 A entry is the 50 A one moved right by 8.865 = 43.429·log10(80/50), so both entries
    // are the same curves scaled by rating. The default rating, 63 A, has no Plot entry of its
    // own.
    return Head(astrCategory, u"F1"_qs) +
           u"\"RatedCurrentValues\": \"50,63,80\", \"DefaultRatedCurrent\": \"63\", \"Plot\": ["
           "{\"RatedCurrent\": \"50\", \"Curves\": "_qs +
           Curves(0, 0, {u"Center"_qs, u"Max"_qs}) + u"}, {\"RatedCurrent\": \"80\", \"Curves\": "_qs +
           Curves(8.865) + u"}]}"_qs;
}

// An overload relay with heater elements 10 A (7-10 A) and 16 A (11-16 A); hot curves lie 20 units
// below the cold ones, and the 10 A cold Min curve starts with a vertical segment.
QString OLRData(const QString& astrElements = u"{\"10\": \"7,10\", \"16\": \"11,16\"}"_qs)
{
    // Starts from the unshifted curves; only the 10 A cold set gets the vertical start.
    QString lstrCold10 = Curves(0);
    // Inserts (100,220) after the first point, which makes a vertical drop from Y 300 to 220. This
    // depends on XYArrayToString writing two decimals; otherwise the text would not match and
    // nothing would change.
    lstrCold10.replace(u"100.00,300.00 150.00,200.00"_qs, u"100.00,300.00 100.00,220.00 150.00,200.00"_qs);
    // The 16 A element's curves are the 10 A ones moved by 8.865 = 43.429·log10(16/10). The hot
    // sets sit 20 units lower on the time axis.
    return Head(u"OLR"_qs, u"R1"_qs) + u"\"HeatElementValues\": "_qs + astrElements +
           u", \"DefaultHeatElement\": \"10\", \"Plot\": ["
           "{\"HeatElement\": \"10\", \"Curves\": {\"Hot\": "_qs +
           Curves(0, -20) + u", \"Cold\": "_qs + lstrCold10 +
           u"}}, {\"HeatElement\": \"16\", \"Curves\": {\"Hot\": "_qs + Curves(8.865, -20) +
           u", \"Cold\": "_qs + Curves(8.865) + u"}}]}"_qs;
}

// The instantaneous element's Min curve: a vertical drop at X 220 from Y 200 to 110, then a flat
// part to X 270. Both starters use it.
const QString cstrInstMin = u"220.00,200.00 220.00,110.00 270.00,110.00"_qs;

// A starter with rated currents 10 A (6.3-10 A) and 16 A (10-16 A), curves for 16 A only. The thermal
// curve crosses the vertical of the instantaneous one.
QString MMSAdjustableData()
{
    // The thermal curve ends at (260,120), right of the instantaneous vertical at X 220 and above
    // its flat part at Y 110. Hot and cold use the same points.
    const QString lstrTD = u"{\"Min\": \"100.00,300.00 150.00,200.00 200.00,150.00 260.00,120.00\"}"_qs;
    // Only the 16 A rating has curves, so the 10 A curves must be derived from them. The
    // instantaneous trip current is listed per rating.
    return Head(u"MMS"_qs, u"S1"_qs) +
           u"\"RatedCurrentValues\": {\"10\": \"6.3,10\", \"16\": \"10,16\"}, \"DefaultRatedCurrent\": \"16\", "
           "\"InstantaneousTripValues\": {\"10\": \"120\", \"16\": \"192\"}, \"Plot\": ["
           "{\"RatedCurrent\": \"16\", \"Curves\": {\"TD\": {\"Hot\": "_qs +
           lstrTD + u", \"Cold\": "_qs + lstrTD + u"}, \"INST\": {\"Min\": \""_qs + cstrInstMin +
           u"\"}}}]}"_qs;
}

QString MMSFixedData()
{
    // A plain rating list marks this starter as fixed. Its plot has the instantaneous curve only,
    // given for 16 A while the default rating is 10 A.
    return Head(u"MMS"_qs, u"S2"_qs) +
           u"\"RatedCurrentValues\": \"10,16\", \"DefaultRatedCurrent\": \"10\", "
           "\"InstantaneousTripValues\": {\"10\": \"120\", \"16\": \"192\"}, \"Plot\": ["
           "{\"RatedCurrent\": \"16\", \"Curves\": {\"INST\": {\"Min\": \""_qs +
           cstrInstMin + u"\"}}}]}"_qs;
}

QString CMCData()
{
    // A single Plot entry, 12 A at 5 s, from which every other rating and time is derived.
    return Head(u"CMC"_qs, u"C1"_qs) +
           u"\"RatedCurrentValues\": \"9,12\", \"OperatingTimeValues\": \"5,10,15\", "
           "\"DefaultRatedCurrent\": \"12\", \"DefaultOperatingTime\": \"5\", \"Plot\": ["
           "{\"RatedCurrent\": \"12\", \"OperatingTime\": \"5\", \"Curves\": {\"Hot\": "_qs +
           Curves(0, -20) + u", \"Cold\": "_qs + Curves(0) + u"}}]}"_qs;
}

TTSNComponentInfo Info(const QString& astrData)
{
    // Builds component info straight from the JSON, without the database. Category and model are
    // read from it (empty when absent), and the full text becomes the data from which the class
    // reads its lists and plots.
    TKVLDataObject lobjData;
    lobjData.Parse(astrData);
    TTSNComponentInfo lobjInfo;
    lobjInfo.mintID = 20;
    lobjInfo.mstrCategory = lobjData.FindAndReadAsString(u"Category"_qs, QString());
    lobjInfo.mstrManufacturer = u"Aldmark"_qs;
    lobjInfo.mstrModelNo = lobjData.FindAndReadAsString(u"ModelNo"_qs, QString());
    lobjInfo.mstrData = astrData;
    return lobjInfo;
}

// Each test adds its components to one host, whose coordinates let the test curves below the
// built-in floor be drawn.
class FuseStarterTest : public ::testing::Test
{
protected:
    // The hand-made curves above run down to Y 80, under the built-in plot floor.
    FuseStarterTest() { mobjHost.mobjCoordinates = CoordinatesWithoutFloor(); }

    // A component of the model placed last in the document with the given settings.
    TKVLDataObjectDictionary& AddComponent(const QString& astrData,
                                           const QList<std::pair<QString, QString>>& aarrSettings)
    {
        // mobjClass is replaced on each call, so after several adds it belongs to the latest
        // component. The tests call it right after AddComponent and rely on this.
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, Info(astrData));
        EXPECT_TRUE(mobjClass);
        TKVLDataObject lobjHolder;
        // The defaults come from the class, and the settings below overwrite single keys. Nothing
        // is drawn until the test calls Draw, Refresh or Load.
        lobjHolder.Parse(u"{\"Data\": "_qs + astrData + u", \"Properties\": "_qs +
                         mobjClass->DefaultProperty() + u"}"_qs);
        // Cloned out of the local holder and handed to the host's list, which owns it from here
        // on, so the returned reference stays usable for the rest of the test.
        TKVLDataObjectDictionary* lobjComponent = lobjHolder.Data()->Clone().release()->AsDictionary();
        mobjHost.Components().Add(std::unique_ptr<TKVLDataObjectItem>(lobjComponent));
        for (const auto& [lstrKey, lstrValue] : aarrSettings)
            lobjComponent->GetDictionary(u"Properties"_qs)->WriteAsString(lstrKey, lstrValue);
        return *lobjComponent;
    }

    // The top of the plot in chart Y. Curves whose start is vertical are expected to begin here
    // after drawing.
    double Top() const { return mobjHost.mobjCoordinates.RangeXY().Top; }

    TPropertyTestHost mobjHost;
    TTSNComponentClassPtr mobjClass;
};

} // namespace

// Each family's defaults hold the common keys, then the family's own settings in this order, then
// Curves. The curve parts are @ alone, except for the adjustable starter, which also has TD and
// INST.
TEST_F(FuseStarterTest, FactoryGivesEachFamilyItsClassAndSettings)
{
    const struct
    {
        QString mstrData;
        QString mstrKeys;
        QString mstrParts;
    } larrCases[] = {
        {FuseData(u"MVPF"_qs), u"RatedCurrent"_qs, u"@"_qs},
        {FuseData(u"LVPF"_qs), u"RatedCurrent"_qs, u"@"_qs},
        {OLRData(), u"HotStartOrColdStart,HeatElement,AmpereSetting"_qs, u"@"_qs},
        {MMSAdjustableData(), u"HotStartOrColdStart,RatedCurrent,RatedOperationalCurrent,InstantaneousTripValue"_qs,
         u"@,TD,INST"_qs},
        {CMCData(), u"HotStartOrColdStart,RatedCurrent,OperatingTime"_qs, u"@"_qs},
    };
    // Ends in a comma, so the family keys can be appended directly.
    const QString lstrCommon =
        u"Symbol,Caption,Description,PrimaryVoltage,SecondaryVoltage,CurveColor,CurveVisible,Visible,"_qs;
    for (const auto& c : larrCases) {
        TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstance(mobjHost, Info(c.mstrData));
        ASSERT_TRUE(lobjClass) << c.mstrKeys.toStdString();
        TKVLDataObject lobjDefault;
        lobjDefault.Parse(lobjClass->DefaultProperty());
        QStringList larrKeys, larrParts;
        // The keys are joined in stored order, so the checks below also fix the order of the
        // defaults.
        for (int i = 0; i < lobjDefault.Data()->GetCount(); ++i)
            larrKeys << lobjDefault.Data()->GetKey(i);
        const TKVLDataObjectDictionary* lobjCurves = lobjDefault.Data()->AsDictionary()->GetDictionary(u"Curves"_qs);
        for (int i = 0; i < lobjCurves->GetCount(); ++i)
            larrParts << lobjCurves->GetKey(i);
        EXPECT_EQ(larrKeys.join(u','), lstrCommon + c.mstrKeys + u",Curves"_qs);
        EXPECT_EQ(larrParts.join(u','), c.mstrParts);
    }
    // Both fuse categories use the same JSON but must come out as two different classes.
    EXPECT_TRUE(dynamic_cast<TTSNComponentClassMVPF*>(
        TTSNComponentFactory::GetInstance(mobjHost, Info(FuseData(u"MVPF"_qs))).get()));
    EXPECT_TRUE(dynamic_cast<TTSNComponentClassLVPF*>(
        TTSNComponentFactory::GetInstance(mobjHost, Info(FuseData(u"LVPF"_qs))).get()));
}

TEST_F(FuseStarterTest, TitlesAndReportLines)
{
    // Setting values are expected wrapped in the B and U tags that QuoteHtmlTag adds.
    auto lfncBold = [](const QString& astrText) { return TKVLStringHelper::QuoteHtmlTag(astrText, u"B,U"_qs); };
    const struct
    {
        QString mstrData;
        QList<std::pair<QString, QString>> marrSettings;
        // SettingsL holds the bold start state for families that have one; it stays empty for the
        // fuse and the fixed starter.
        QString mstrTitle, mstrSettingsU, mstrSettingsL;
    } larrCases[] = {
        {FuseData(), {{u"RatedCurrent"_qs, u"63"_qs}}, u"T-F1 [63A]"_qs,
         u"Rated Current : "_qs + lfncBold(u"63A"_qs), QString()},
        {OLRData(),
         {{u"HotStartOrColdStart"_qs, u"Hot"_qs}, {u"HeatElement"_qs, u"10"_qs}, {u"AmpereSetting"_qs, u"8.5"_qs}},
         u"T-R1 [10A, 8.5A]"_qs,
         u"Heater Element : "_qs + lfncBold(u"10A"_qs) + u",  Current Setting : "_qs + lfncBold(u"8.5A"_qs),
         lfncBold(u"Hot Start"_qs)},
        {MMSAdjustableData(),
         {{u"HotStartOrColdStart"_qs, u"Cold"_qs},
          {u"RatedCurrent"_qs, u"16"_qs},
          {u"RatedOperationalCurrent"_qs, u"12.5"_qs},
          {u"InstantaneousTripValue"_qs, u"192"_qs}},
         u"T-S1 [16A, 12.5A, 192A]"_qs,
         u"Rated Current : "_qs + lfncBold(u"16A"_qs) + u",  Current Setting : "_qs + lfncBold(u"12.5A"_qs) +
             u",  Instantaneous Trip Current : "_qs + lfncBold(u"192A"_qs),
         lfncBold(u"Cold Start"_qs)},
        {MMSFixedData(), {{u"RatedCurrent"_qs, u"10"_qs}, {u"InstantaneousTripValue"_qs, u"120"_qs}},
         u"T-S2 [10A, 120A]"_qs,
         u"Rated Current : "_qs + lfncBold(u"10A"_qs) + u",  Instantaneous Trip Current : "_qs +
             lfncBold(u"120A"_qs),
         QString()},
        {CMCData(),
         {{u"HotStartOrColdStart"_qs, u"Hot"_qs}, {u"RatedCurrent"_qs, u"12"_qs}, {u"OperatingTime"_qs, u"10"_qs}},
         u"T-C1 [12A, 10s]"_qs,
         u"Rated Current : "_qs + lfncBold(u"12A"_qs) + u",  Operating Time : "_qs + lfncBold(u"10s"_qs),
         lfncBold(u"Hot Start"_qs)},
    };
    for (const auto& c : larrCases) {
        // Each case adds its own component, so the class used below is the one made for that case.
        TKVLDataObjectDictionary& lobjComponent = AddComponent(c.mstrData, c.marrSettings);
        // A title is the ModelType followed by the settings with their units in brackets: T-R1
        // [10A, 8.5A] for element 10 A set at 8.5 A.
        EXPECT_EQ(mobjClass->ComponentTitle(lobjComponent), c.mstrTitle);
        TTSNReportRow lobjRow;
        mobjClass->Print(lobjComponent, lobjRow);
        EXPECT_EQ(lobjRow[u"SettingsU"_qs], c.mstrSettingsU) << c.mstrTitle.toStdString();
        EXPECT_EQ(lobjRow[u"SettingsL"_qs], c.mstrSettingsL) << c.mstrTitle.toStdString();
        // No family produces a label.
        EXPECT_EQ(lobjRow[u"Label"_qs], u"");
    }
}

// A rating with its own Plot entry uses that entry. Any other rating takes the first entry and
// moves it by 43.429·log10(rating / entry rating).
TEST_F(FuseStarterTest, FuseEntryChoiceAndRatingShift)
{
    const struct
    {
        QString mstrRated;
        double mdblEntryDx, mdblEntryRated;
    } larrCases[] = {
        {u"80"_qs, 8.865, 80.0},
        // No curves for 63 A: the first entry (50 A) moved right by 43.429 * log10(63 / 50), 4.358 units.
        {u"63"_qs, 0.0, 50.0},
        // A rating the catalogue no longer lists is drawn the same way.
        {u"100"_qs, 0.0, 50.0},
    };
    for (const auto& c : larrCases) {
        TKVLDataObjectDictionary& lobjComponent = AddComponent(FuseData(), {{u"RatedCurrent"_qs, c.mstrRated}});
        mobjClass->Draw(lobjComponent, false);
        // Zero for 80 A. For 100 A it is 43.429·log10(2) = 13.073, so Max must start at 123.073.
        const double ldblShift = cdblDecade * std::log10(c.mstrRated.toDouble() / c.mdblEntryRated);
        EXPECT_NEAR(StoredCurve(lobjComponent, u"@"_qs, u"Max"_qs).first().x(), 110.0 + c.mdblEntryDx + ldblShift, 0.006)
            << c.mstrRated.toStdString();
        // The shift runs along the current axis only, so the curve still ends at Y 100.
        EXPECT_NEAR(StoredCurve(lobjComponent, u"@"_qs, u"Max"_qs).last().y(), 100.0, 0.006);
    }
    // Pins the number quoted for the 63 A case.
    EXPECT_NEAR(cdblDecade * std::log10(63.0 / 50.0), 4.358, 0.001);

    // The 50 A entry has no Min curve: a new component keeps its empty text and gets no series for it.
    const int lintGroups = mobjHost.mobjScene.GroupCount();
    TKVLDataObjectDictionary& lobjComponent = AddComponent(FuseData(), {{u"RatedCurrent"_qs, u"50"_qs}});
    mobjClass->Draw(lobjComponent, false);
    EXPECT_EQ(lobjComponent.Find(u"Properties.Curves.@.Min"_qs)->AsString(), u"");
    ASSERT_EQ(mobjHost.mobjScene.GroupCount(), lintGroups + 1);
    // Two series: Center and Max only.
    EXPECT_EQ(mobjHost.mobjScene.Group(lintGroups)->Count(), 2);
    // Fuses keep the catalogue's own start: no clamp to the plot top.
    EXPECT_NEAR(StoredCurve(lobjComponent, u"@"_qs, u"Center"_qs).first().y(), 300.0, 0.006);
}

// The start state picks the Hot or Cold set, the element picks the Plot entry, and the ampere
// setting moves the curves by 43.429·log10(setting / entry current).
TEST_F(FuseStarterTest, OverloadRelayHotColdAndAmpereSetting)
{
    const struct
    {
        QString mstrState, mstrElement, mstrAmpere;
        double mdblEntryDx, mdblEntryDy, mdblEntryAmpere;
    } larrCases[] = {
        {u"Hot"_qs, u"10"_qs, u"10"_qs, 0.0, -20.0, 10.0},
        {u"Cold"_qs, u"16"_qs, u"12.5"_qs, 8.865, 0.0, 16.0},
        // Anything but "Hot" is a cold start.
        {u""_qs, u"16"_qs, u"16"_qs, 8.865, 0.0, 16.0},
        // An element no longer listed: the first entry, scaled to the setting.
        {u"Hot"_qs, u"25"_qs, u"20"_qs, 0.0, -20.0, 10.0},
    };
    for (const auto& c : larrCases) {
        TKVLDataObjectDictionary& lobjComponent = AddComponent(
            OLRData(), {{u"HotStartOrColdStart"_qs, c.mstrState},
                        {u"HeatElement"_qs, c.mstrElement},
                        {u"AmpereSetting"_qs, c.mstrAmpere}});
        mobjClass->Draw(lobjComponent, false);
        // Example for cold, element 16, setting 12.5: 8.865 + 43.429·log10(12.5/16) = 4.209, so
        // Max ends at 214.209.
        const double ldblShift = cdblDecade * std::log10(c.mstrAmpere.toDouble() / c.mdblEntryAmpere);
        const TPointFArray larrMax = StoredCurve(lobjComponent, u"@"_qs, u"Max"_qs);
        EXPECT_NEAR(larrMax.last().x(), 210.0 + c.mdblEntryDx + ldblShift, 0.006) << c.mstrAmpere.toStdString();
        // The hot entries sit 20 units lower. The setting does not touch the time axis.
        EXPECT_NEAR(larrMax.last().y(), 100.0 + c.mdblEntryDy, 0.006) << c.mstrAmpere.toStdString();
    }

    // The cold 10 A Min curve begins with a vertical segment: after drawing it starts at the plot top.
    TKVLDataObjectDictionary& lobjComponent = AddComponent(
        OLRData(),
        {{u"HotStartOrColdStart"_qs, u"Cold"_qs}, {u"HeatElement"_qs, u"10"_qs}, {u"AmpereSetting"_qs, u"10"_qs}});
    // Setting 10 equals the element's current, so no shift applies and the points can be compared
    // with the raw data.
    mobjClass->Draw(lobjComponent, false);
    const TPointFArray larrMin = StoredCurve(lobjComponent, u"@"_qs, u"Min"_qs);
    // All four points of the modified curve remain; only the upper end of the vertical segment has
    // moved.
    ASSERT_EQ(larrMin.size(), 4);
    EXPECT_NEAR(larrMin[0].y(), Top(), 0.006);
    EXPECT_NEAR(larrMin[0].x(), 100.0, 0.006);
    EXPECT_NEAR(larrMin[1].y(), 220.0, 0.006);
    // A curve that does not start vertically keeps its start.
    EXPECT_NEAR(StoredCurve(lobjComponent, u"@"_qs, u"Center"_qs).first().y(), 300.0, 0.006);
}

TEST_F(FuseStarterTest, StarterThermalMovesWithTheSettingAndInstantaneousDoesNot)
{
    // Separate mode stores the thermal and instantaneous curves under TD and INST and leaves the
    // joined @ text empty.
    mobjHost.mblnSeparateCurve = true;
    TKVLDataObjectDictionary& lobjComponent = AddComponent(MMSAdjustableData(),
                                                           {{u"HotStartOrColdStart"_qs, u"Cold"_qs},
                                                            {u"RatedCurrent"_qs, u"16"_qs},
                                                            {u"RatedOperationalCurrent"_qs, u"12.5"_qs},
                                                            {u"MinimumRatedOperationalCurrent"_qs, u"10"_qs},
                                                            {u"InstantaneousTripValue"_qs, u"192"_qs}});
    // The 16 A rating has its own Plot entry, so only the setting moves the thermal curve,
    // measured from the range minimum of 10 A.
    mobjClass->Draw(lobjComponent, false);
    // 43.429 * log10(12.5 / 10) = 4.209 units right for the thermal curve.
    const TPointFArray larrTD = StoredCurve(lobjComponent, u"TD"_qs, u"Min"_qs);
    ASSERT_EQ(larrTD.size(), 4);
    EXPECT_NEAR(larrTD[0].x(), 104.209, 0.002);
    EXPECT_NEAR(larrTD[3].x(), 264.209, 0.002);
    const TPointFArray larrINST = StoredCurve(lobjComponent, u"INST"_qs, u"Min"_qs);
    // The instantaneous curve ignores the setting: its vertical stays at X 220 and its flat part
    // at Y 110.
    EXPECT_NEAR(larrINST[0].x(), 220.0, 0.006);
    EXPECT_NEAR(larrINST[1].y(), 110.0, 0.006);
    // The flat tail ends a decade past its corner.
    EXPECT_NEAR(larrINST.last().x(), 220.0 + cdblDecade, 0.006);
    // In separate mode the joined text stays empty.
    EXPECT_EQ(lobjComponent.Find(u"Properties.Curves.@.Min"_qs)->AsString(), u"");

    // Joined: the thermal curve from the plot top down to the magnetic trip, then its flat tail.
    mobjHost.mblnSeparateCurve = false;
    // Redraws the same component in joined mode; the separate texts are cleared.
    mobjClass->Refresh(lobjComponent);
    const TPointFArray larrTrip = StoredCurve(lobjComponent, u"@"_qs, u"Min"_qs);
    ASSERT_GE(larrTrip.size(), 5);
    // The joined curve starts where the shifted thermal curve starts, raised to the plot top.
    EXPECT_NEAR(larrTrip.first().x(), 104.209, 0.002);
    EXPECT_NEAR(larrTrip.first().y(), Top(), 0.006);
    EXPECT_NEAR(larrTrip.last().y(), 110.0, 0.006);
    // The flat tail runs a decade past its corner, or on to where the thermal curve ends when that is
    // further (as for the relays' joined curves).
    EXPECT_NEAR(larrTrip.last().x(), 264.209, 0.002);
    // Looks for two consecutive points at X 220, which is the instantaneous vertical inside the
    // joined curve.
    bool lblnVertical = false;
    for (int i = 1; i < larrTrip.size(); ++i)
        lblnVertical |= std::abs(larrTrip[i].x() - 220.0) < 0.006 && std::abs(larrTrip[i - 1].x() - 220.0) < 0.006;
    // The point text is printed on failure to show where the curve runs.
    EXPECT_TRUE(lblnVertical) << TKVLPointFHelper::XYArrayToString(larrTrip).toStdString();
    EXPECT_EQ(lobjComponent.Find(u"Properties.Curves.TD.Min"_qs)->AsString(), u"");
    EXPECT_EQ(lobjComponent.Find(u"Properties.Curves.INST.Min"_qs)->AsString(), u"");

    // A 10 A starter drawn from the 16 A curves: both elements follow the rated current.
    TKVLDataObjectDictionary& lobjTen = AddComponent(MMSAdjustableData(),
                                                     {{u"RatedCurrent"_qs, u"10"_qs},
                                                      {u"RatedOperationalCurrent"_qs, u"6.3"_qs},
                                                      {u"MinimumRatedOperationalCurrent"_qs, u"6.3"_qs}});
    // Set after adding, so this draw stores TD and INST separately.
    mobjHost.mblnSeparateCurve = true;
    mobjClass->Draw(lobjTen, false);
    // 43.429·log10(10/16) = -8.865, so both elements move left by the rating ratio. The setting
    // equals its own minimum, so the thermal curve gets no further shift.
    const double ldblRatio = cdblDecade * std::log10(10.0 / 16.0);
    EXPECT_NEAR(StoredCurve(lobjTen, u"TD"_qs, u"Min"_qs).first().x(), 100.0 + ldblRatio, 0.006);
    EXPECT_NEAR(StoredCurve(lobjTen, u"INST"_qs, u"Min"_qs).first().x(), 220.0 + ldblRatio, 0.006);

    // A fixed starter has no thermal element: its trip curve is the magnetic one alone.
    mobjHost.mblnSeparateCurve = false;
    TKVLDataObjectDictionary& lobjFixed =
        AddComponent(MMSFixedData(), {{u"RatedCurrent"_qs, u"16"_qs}, {u"InstantaneousTripValue"_qs, u"192"_qs}});
    mobjClass->Draw(lobjFixed, false);
    const TPointFArray larrFixed = StoredCurve(lobjFixed, u"@"_qs, u"Min"_qs);
    // The magnetic curve alone: its vertical at X 220 is raised to the plot top.
    EXPECT_NEAR(larrFixed.first().x(), 220.0, 0.006);
    EXPECT_NEAR(larrFixed.first().y(), Top(), 0.006);
    EXPECT_EQ(lobjFixed.Find(u"Properties.Curves.TD.Min"_qs)->AsString(), u"");
}

// The operating time moves each point along the time axis by 43.429·log10(time / 5 s), and the
// rating moves it along the current axis by 43.429·log10(rating / 12 A).
TEST_F(FuseStarterTest, ControllerOperatingTimeMovesTheCurvesInTime)
{
    const struct
    {
        QString mstrState, mstrRated, mstrTime;
        double mdblDx, mdblDy;
    } larrCases[] = {
        {u"Cold"_qs, u"12"_qs, u"5"_qs, 0.0, 0.0},
        // 10 s against the entry's 5 s: every point up by 43.429 * log10(2) = 13.073 units.
        {u"Cold"_qs, u"12"_qs, u"10"_qs, 0.0, 13.073},
        {u"Hot"_qs, u"9"_qs, u"15"_qs, cdblDecade * std::log10(9.0 / 12.0), -20.0 + cdblDecade * std::log10(3.0)},
    };
    for (const auto& c : larrCases) {
        TKVLDataObjectDictionary& lobjComponent = AddComponent(
            CMCData(), {{u"HotStartOrColdStart"_qs, c.mstrState},
                        {u"RatedCurrent"_qs, c.mstrRated},
                        {u"OperatingTime"_qs, c.mstrTime}});
        // Example for hot, 9 A, 15 s: dx = 43.429·log10(0.75) = -5.426 and dy = -20 +
        // 43.429·log10(3) = 0.721.
        mobjClass->Draw(lobjComponent, false);
        const TPointFArray larrCenter = StoredCurve(lobjComponent, u"@"_qs, u"Center"_qs);
        ASSERT_EQ(larrCenter.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // The Center base points are (105,300), (155,200) and (205,100).
            EXPECT_NEAR(larrCenter[i].x(), 105.0 + 50.0 * i + c.mdblDx, 0.006) << c.mstrTime.toStdString();
            EXPECT_NEAR(larrCenter[i].y(), 300.0 - 100.0 * i + c.mdblDy, 0.006) << c.mstrTime.toStdString();
        }
    }
}

// Draw must throw an entry error that names where the bad value sits (Setting for stored
// properties, Data for the catalogue) and gives the entry text in key: value form. In the last
// case the replace hits only the Plot entry, because DefaultOperatingTime has no quote directly
// before Operating.
TEST_F(FuseStarterTest, BadStoredSettingsAreNamed)
{
    const struct
    {
        QString mstrData;
        QList<std::pair<QString, QString>> marrSettings;
        QString mstrEntry;
        TTSNComponentEntryError::TPlace menmPlace;
    } larrCases[] = {
        {FuseData(), {{u"RatedCurrent"_qs, u""_qs}}, u"\"RatedCurrent\": \"\""_qs,
         TTSNComponentEntryError::tsnEntrySetting},
        {OLRData(), {{u"HeatElement"_qs, u"10"_qs}, {u"AmpereSetting"_qs, u"OFF"_qs}},
         u"\"AmpereSetting\": \"OFF\""_qs, TTSNComponentEntryError::tsnEntrySetting},
        {MMSAdjustableData(),
         {{u"RatedCurrent"_qs, u"16"_qs},
          {u"RatedOperationalCurrent"_qs, u"OFF"_qs},
          {u"MinimumRatedOperationalCurrent"_qs, u"10"_qs}},
         u"\"RatedOperationalCurrent\": \"OFF\""_qs, TTSNComponentEntryError::tsnEntrySetting},
        {CMCData(), {{u"RatedCurrent"_qs, u"12"_qs}, {u"OperatingTime"_qs, u"OFF"_qs}},
         u"\"OperatingTime\": \"OFF\""_qs, TTSNComponentEntryError::tsnEntrySetting},
        // A catalogue entry without its operating time is the catalogue's fault, named as such.
        {QString(CMCData()).replace(u"\"OperatingTime\": \"5\", "_qs, QString()),
         {{u"RatedCurrent"_qs, u"12"_qs}, {u"OperatingTime"_qs, u"10"_qs}}, u"\"OperatingTime\""_qs,
         TTSNComponentEntryError::tsnEntryData},
    };
    for (const auto& c : larrCases) {
        TKVLDataObjectDictionary& lobjComponent = AddComponent(c.mstrData, c.marrSettings);
        try {
            mobjClass->Draw(lobjComponent, false);
            // Reached only when Draw returns normally.
            ADD_FAILURE() << "no error for " << c.mstrEntry.toStdString();
        } catch (const TTSNComponentEntryError& e) {
            EXPECT_EQ(e.Place(), c.menmPlace) << c.mstrEntry.toStdString();
            EXPECT_EQ(e.EntryText(), c.mstrEntry);
        }
    }
    // A failed draw leaves nothing in the pane.
    EXPECT_TRUE(mobjHost.marrPane.empty());
}

TEST_F(FuseStarterTest, ControllerStudiesWithTheEarlierUnusedTimeKeyStillDraw)
{
    // Earlier new controllers carried "FunctionalTime" from the template beside the "OperatingTime"
    // the dialog wrote; a study holding only the former has its value taken over.
    const struct
    {
        QList<std::pair<QString, QString>> marrStored;
        QString mstrTime;
    } larrCases[] = {
        {{{u"FunctionalTime"_qs, u""_qs}, {u"OperatingTime"_qs, u"10"_qs}}, u"10"_qs},
        {{{u"FunctionalTime"_qs, u"15"_qs}}, u"15"_qs},
    };
    for (const auto& c : larrCases) {
        TKVLDataObjectDictionary& u = AddComponent(CMCData(), {{u"RatedCurrent"_qs, u"12"_qs}});
        TKVLDataObjectDictionary& p = *u.GetDictionary(u"Properties"_qs);
        // The default OperatingTime is removed, so each case starts from its own stored keys only.
        p.Remove(u"OperatingTime"_qs);
        for (const auto& [lstrKey, lstrValue] : c.marrStored)
            p.WriteAsString(lstrKey, lstrValue);
        // Load copies a FunctionalTime value into a missing OperatingTime, never lets an empty
        // FunctionalTime overwrite a stored OperatingTime, removes FunctionalTime in both cases,
        // and draws.
        mobjClass->Load(u);
        EXPECT_FALSE(p.Exists(u"FunctionalTime"_qs));
        EXPECT_EQ(p.ReadAsString(u"OperatingTime"_qs), c.mstrTime);
        // The curve is also drawn for 15 s, a listed time without its own Plot entry.
        EXPECT_FALSE(p.Find(u"Curves.@.Center"_qs)->AsString().isEmpty()) << c.mstrTime.toStdString();
    }
}

// A single value is used as both ends, two values get the default step 0.01A, and three parts are
// trimmed and kept. An empty text or four parts give an empty result.
TEST(AmpereRangeText, OnePartTwoPartsOrThreeParts)
{
    const std::pair<QString, QString> larrCases[] = {
        {u"5"_qs, u"5,5,0.01A"_qs},         {u"10,16"_qs, u"10,16,0.01A"_qs},
        {u" 1, 2 ,0.1A"_qs, u"1,2,0.1A"_qs}, {u""_qs, u""_qs},
        {u"1,2,3,4"_qs, u""_qs},
    };
    for (const auto& [lstrRange, lstrExpected] : larrCases)
        EXPECT_EQ(AmpereRangeText(lstrRange), lstrExpected) << lstrRange.toStdString();
}

// ---------------------------------------------------------------------------------------------------
// The dialogs

namespace {

// Dialog tests: a driver callback receives the form while it is shown modally and acts on it, and
// the modal result of Append or Modify is returned to the test.
class FuseStarterDialogTest : public FuseStarterTest
{
protected:
    // What a test does with the open form, typed to the form class it expects.
    template <class TForm> using TDriver = std::function<void(TForm&)>;

    template <class TForm> int Append(const QString& astrData, const TDriver<TForm>& aevtDriver)
    {
        TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstance(mobjHost, Info(astrData));
        // The scope must live across the call so the form opened inside it reaches the driver.
        // dynamic_cast to a reference throws std::bad_cast if a different form opens.
        TFormPropertyModalDriverScope lobjScope(
            [&](TFormProperty& aobjForm) { aevtDriver(dynamic_cast<TForm&>(aobjForm)); });
        // Returns the modal result, such as cintModalResultOk after the driver clicks OK.
        return lobjClass->Append();
    }

    template <class TForm> int Modify(TKVLDataObjectDictionary& aobjComponent, const TDriver<TForm>& aevtDriver)
    {
        // The class is chosen from the stored component itself, not from catalogue info.
        TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstanceOfComponent(mobjHost, aobjComponent);
        TFormPropertyModalDriverScope lobjScope(
            [&](TFormProperty& aobjForm) { aevtDriver(dynamic_cast<TForm&>(aobjForm)); });
        return lobjClass->Modify(aobjComponent);
    }

    QString Setting(int aintIndex, const QString& astrKey)
    {
        // The index is the position in the host's component list; tests read index 0 after their
        // first Append.
        return mobjHost.Components().GetValue(aintIndex)->AsDictionary()->GetDictionary(u"Properties"_qs)->ReadAsString(
            astrKey);
    }
};

} // namespace

// The LV fuse dialog lists three ratings with the default selected, enables OK only while a rating
// is selected, and stores 80 from row 2.
TEST_F(FuseStarterDialogTest, FuseListAndCurveNames)
{
    const int lintResult = Append<TFormPropertyLVPF>(FuseData(), [&](TFormPropertyLVPF& aobjForm) {
        EXPECT_EQ(aobjForm.objectName(), u"FormPropertyLVPF");
        EXPECT_EQ(aobjForm.windowTitle(), u"LVPF   Low-Voltage Power Fuse");
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->Columns(), 12);
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->count(), 3);
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->SelectedText(), u"63");
        EXPECT_EQ(aobjForm.CheckBoxVisibleCurveMin()->text(), u"Permissible Time");
        EXPECT_EQ(aobjForm.CheckBoxVisibleCurveCenter()->text(), u"Pre-Arcing Time");
        EXPECT_EQ(aobjForm.CheckBoxVisibleCurveMax()->text(), u"Operating Time");
        // Fuses have no start state, so the form has no hot-start button.
        EXPECT_EQ(aobjForm.RadioButtonHotStart(), nullptr);
        aobjForm.ListBoxRatedCurrent()->clearSelection();
        EXPECT_FALSE(aobjForm.ButtonOk()->isEnabled());
        aobjForm.ListBoxRatedCurrent()->setCurrentRow(2);
        EXPECT_TRUE(aobjForm.ButtonOk()->isEnabled());
        aobjForm.ButtonOk()->click();
    });
    EXPECT_EQ(lintResult, cintModalResultOk);
    EXPECT_EQ(Setting(0, u"RatedCurrent"_qs), u"80");
    EXPECT_EQ(mobjHost.marrPane.back().mstrTitle, u"T-F1 [80A]");
}

// A new relay starts cold at its element's own current. Picking another element resets the setting
// to the minimum of that element's range.
TEST_F(FuseStarterDialogTest, OverloadRelayElementRangeAndStartState)
{
    Append<TFormPropertyOLR>(OLRData(), [&](TFormPropertyOLR& aobjForm) {
        EXPECT_EQ(aobjForm.ListBoxHeatElement()->Columns(), 12);
        EXPECT_EQ(aobjForm.ListBoxHeatElement()->SelectedText(), u"10");
        EXPECT_EQ(aobjForm.AmpereSettingRanges(), QStringList({u"7,10"_qs, u"11,16"_qs}));
        // A new relay starts at its element's own current, cold.
        EXPECT_EQ(aobjForm.NumberBoxAmpereSetting()->text(), u"10.00");
        EXPECT_TRUE(aobjForm.RadioButtonColdStart()->isChecked());
        EXPECT_FALSE(aobjForm.RadioButtonHotStart()->isChecked());
        EXPECT_TRUE(aobjForm.LabelAmpereSettingRange()->text().startsWith(u"7 - 10"_qs))
            << aobjForm.LabelAmpereSettingRange()->text().toStdString();
        // Another element: its range, its minimum shown.
        aobjForm.ListBoxHeatElement()->setCurrentRow(1);
        EXPECT_EQ(aobjForm.NumberBoxAmpereSetting()->text(), u"11.00");
        EXPECT_EQ(aobjForm.NumberBoxAmpereSetting()->Max(), 16.0);
        // One increment adds 0.01 A.
        EXPECT_TRUE(aobjForm.NumberBoxDoIncrement(aobjForm.NumberBoxAmpereSetting(), 1));
        EXPECT_EQ(aobjForm.NumberBoxAmpereSetting()->text(), u"11.01");
        // An empty setting disables OK.
        aobjForm.NumberBoxAmpereSetting()->clear();
        EXPECT_FALSE(aobjForm.ButtonOk()->isEnabled());
        aobjForm.NumberBoxAmpereSetting()->setText(u"12.5"_qs);
        aobjForm.RadioButtonHotStart()->setChecked(true);
        aobjForm.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(0, u"HotStartOrColdStart"_qs), u"Hot");
    EXPECT_EQ(Setting(0, u"HeatElement"_qs), u"16");
    EXPECT_EQ(Setting(0, u"AmpereSetting"_qs), u"12.5");
    EXPECT_EQ(mobjHost.marrPane.back().mstrTitle, u"T-R1 [16A, 12.5A]");

    // Reopened: the stored setting, not the element's minimum.
    TKVLDataObjectDictionary& lobjComponent = *mobjHost.Components().GetValue(0)->AsDictionary();
    Modify<TFormPropertyOLR>(lobjComponent, [](TFormPropertyOLR& aobjForm) {
        // Shown with two decimals.
        EXPECT_EQ(aobjForm.NumberBoxAmpereSetting()->text(), u"12.50");
        EXPECT_TRUE(aobjForm.RadioButtonHotStart()->isChecked());
    });
}

TEST_F(FuseStarterDialogTest, BadStoredSettingsOpenWithUsableValues)
{
    // Not listed any more, not a number, a catalogue range that is no range: each dialog opens usable.
    TKVLDataObjectDictionary& lobjOLR = AddComponent(
        OLRData(), {{u"HeatElement"_qs, u"25"_qs}, {u"AmpereSetting"_qs, u"OFF"_qs}, {u"HotStartOrColdStart"_qs, u"?"_qs}});
    Modify<TFormPropertyOLR>(lobjOLR, [](TFormPropertyOLR& aobjForm) {
        // An unlisted element falls back to the first one, OFF falls back to the element's
        // current, and an unknown start state to cold.
        EXPECT_EQ(aobjForm.ListBoxHeatElement()->SelectedText(), u"10");
        EXPECT_EQ(aobjForm.NumberBoxAmpereSetting()->text(), u"10.00");
        EXPECT_TRUE(aobjForm.RadioButtonColdStart()->isChecked());
        EXPECT_TRUE(aobjForm.ButtonOk()->isEnabled());
    });
    TKVLDataObjectDictionary& lobjBadRange =
        AddComponent(OLRData(u"{\"10\": \"seven,ten\"}"_qs), {{u"HeatElement"_qs, u"10"_qs}});
    Modify<TFormPropertyOLR>(lobjBadRange, [](TFormPropertyOLR& aobjForm) {
        // With a range that is not numbers, the setting shows the element's value unformatted and
        // the range label is empty.
        EXPECT_EQ(aobjForm.NumberBoxAmpereSetting()->text(), u"10");
        EXPECT_EQ(aobjForm.LabelAmpereSettingRange()->text(), u"");
    });
    TKVLDataObjectDictionary& lobjMMS = AddComponent(
        MMSAdjustableData(), {{u"RatedCurrent"_qs, u""_qs}, {u"RatedOperationalCurrent"_qs, u"OFF"_qs}});
    Modify<TFormPropertyMMS>(lobjMMS, [](TFormPropertyMMS& aobjForm) {
        // An empty rating selects the default 16, and the setting shows that rating's range
        // minimum, 10.
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->SelectedText(), u"16");
        EXPECT_EQ(aobjForm.NumberBoxAmpereSetting()->text(), u"10.00");
    });
    TKVLDataObjectDictionary& lobjCMC =
        AddComponent(CMCData(), {{u"RatedCurrent"_qs, u"OFF"_qs}, {u"OperatingTime"_qs, u"7"_qs}});
    Modify<TFormPropertyCMC>(lobjCMC, [](TFormPropertyCMC& aobjForm) {
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->SelectedText(), u"12");
        // Time 7 is not listed, so the first listed time is selected.
        EXPECT_EQ(aobjForm.ListBoxOperatingTime()->SelectedText(), u"5");
        EXPECT_TRUE(aobjForm.ButtonOk()->isEnabled());
    });
    // None of these cases shows a message.
    EXPECT_TRUE(mobjHost.marrMessages.empty());
}

TEST_F(FuseStarterDialogTest, AdjustableStarterSavesTheRangeMinimumAndTripCurrent)
{
    Append<TFormPropertyMMS>(MMSAdjustableData(), [&](TFormPropertyMMS& aobjForm) {
        // The trip current is read-only and follows the selected rating (16 gives 192, 10 gives
        // 120). The setting resets to the range minimum each time the rating changes.
        EXPECT_TRUE(aobjForm.AdjustableRatedCurrent());
        EXPECT_FALSE(aobjForm.NumberBoxAmpereSetting()->isHidden());
        EXPECT_FALSE(aobjForm.RadioButtonHotStart()->isHidden());
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->SelectedText(), u"16");
        EXPECT_EQ(aobjForm.EditInstantaneousTripValue()->text(), u"192");
        EXPECT_TRUE(aobjForm.EditInstantaneousTripValue()->isReadOnly());
        // The range 10-16 A steps by 0.01 A.
        EXPECT_EQ(aobjForm.NumberBoxAmpereSetting()->text(), u"10.00");
        EXPECT_TRUE(aobjForm.NumberBoxDoIncrement(aobjForm.NumberBoxAmpereSetting(), 1));
        EXPECT_EQ(aobjForm.NumberBoxAmpereSetting()->text(), u"10.01");
        aobjForm.ListBoxRatedCurrent()->setCurrentRow(0);
        EXPECT_EQ(aobjForm.EditInstantaneousTripValue()->text(), u"120");
        EXPECT_EQ(aobjForm.NumberBoxAmpereSetting()->text(), u"6.30");
        aobjForm.ListBoxRatedCurrent()->setCurrentRow(1);
        aobjForm.NumberBoxAmpereSetting()->setText(u"12.5"_qs);
        aobjForm.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(0, u"RatedCurrent"_qs), u"16");
    EXPECT_EQ(Setting(0, u"RatedOperationalCurrent"_qs), u"12.5");
    // The lower end of the 16 A range, from which the thermal shift is measured.
    EXPECT_EQ(Setting(0, u"MinimumRatedOperationalCurrent"_qs), u"10");
    EXPECT_EQ(Setting(0, u"InstantaneousTripValue"_qs), u"192");
    // Stored as cold because the start state was never changed.
    EXPECT_EQ(Setting(0, u"HotStartOrColdStart"_qs), u"Cold");
    // Drawn with the saved settings: the thermal curve moved from the range minimum.
    EXPECT_NEAR(StoredCurve(*mobjHost.Components().GetValue(0)->AsDictionary(), u"@"_qs, u"Min"_qs).first().x(), 104.209,
                0.002);
}

TEST_F(FuseStarterDialogTest, FixedStarterHidesTheThermalControls)
{
    Append<TFormPropertyMMS>(MMSFixedData(), [&](TFormPropertyMMS& aobjForm) {
        // A fixed starter hides the setting and start-state controls.
        EXPECT_FALSE(aobjForm.AdjustableRatedCurrent());
        for (QWidget* lobjWidget :
             std::initializer_list<QWidget*>{aobjForm.NumberBoxAmpereSetting(), aobjForm.RadioButtonHotStart(),
                                             aobjForm.RadioButtonColdStart(), aobjForm.LineVisibleCurvesSP1()})
            EXPECT_TRUE(lobjWidget->isHidden()) << lobjWidget->objectName().toStdString();
        // The rating list's bottom lines up with the bottom of the hidden setting box.
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->geometry().bottom(),
                  aobjForm.NumberBoxAmpereSetting()->geometry().bottom());
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->SelectedText(), u"10");
        EXPECT_EQ(aobjForm.EditInstantaneousTripValue()->text(), u"120");
        EXPECT_TRUE(aobjForm.ButtonOk()->isEnabled());
        aobjForm.ButtonOk()->click();
    });
    // With no setting shown, both currents are stored as the rating.
    EXPECT_EQ(Setting(0, u"RatedOperationalCurrent"_qs), u"10");
    EXPECT_EQ(Setting(0, u"MinimumRatedOperationalCurrent"_qs), u"10");
    EXPECT_EQ(Setting(0, u"InstantaneousTripValue"_qs), u"120");
    EXPECT_EQ(mobjHost.marrPane.back().mstrTitle, u"T-S2 [10A, 120A]");
}

TEST_F(FuseStarterDialogTest, ControllerNeedsBothLists)
{
    Append<TFormPropertyCMC>(CMCData(), [&](TFormPropertyCMC& aobjForm) {
        EXPECT_EQ(aobjForm.ListBoxOperatingTime()->Columns(), 12);
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->SelectedText(), u"12");
        EXPECT_EQ(aobjForm.ListBoxOperatingTime()->SelectedText(), u"5");
        aobjForm.ListBoxOperatingTime()->clearSelection();
        // Apply is disabled once no time is selected.
        EXPECT_FALSE(aobjForm.ButtonApply()->isEnabled());
        aobjForm.ListBoxOperatingTime()->setCurrentRow(1);
        aobjForm.RadioButtonHotStart()->setChecked(true);
        aobjForm.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(0, u"OperatingTime"_qs), u"10");
    EXPECT_EQ(Setting(0, u"HotStartOrColdStart"_qs), u"Hot");
    // No value is stored under the earlier FunctionalTime key.
    EXPECT_EQ(Setting(0, u"FunctionalTime"_qs), u"");
    EXPECT_EQ(mobjHost.marrPane.back().mstrTitle, u"T-C1 [12A, 10s]");
}

TEST_F(FuseStarterDialogTest, TranslatedByFormName)
{
    // A host in Japanese; the texts checked below are those of controls found by object name.
    TPropertyTestHost lobjJapanese(u"Japanese"_qs);
    TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstance(lobjJapanese, Info(MMSAdjustableData()));
    TFormPropertyModalDriverScope lobjScope([](TFormProperty& aobjForm) {
        auto& lobjForm = dynamic_cast<TFormPropertyMMS&>(aobjForm);
        EXPECT_EQ(lobjForm.RadioButtonHotStart()->text(), u"ホットスタート");
        EXPECT_EQ(lobjForm.findChild<QLabel*>(u"LabelAmpereSetting"_qs)->text(), u"電流整定値");
        EXPECT_EQ(lobjForm.findChild<QGroupBox*>(u"GroupBoxRatedCurrent"_qs)->title(), u"定格電流 [A]");
    });
    // The driver presses no button, so Append returns cancel.
    EXPECT_EQ(lobjClass->Append(), cintModalResultCancel);
}
