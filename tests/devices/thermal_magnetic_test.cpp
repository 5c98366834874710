/*
 * Checks the thermal-magnetic breaker family in two parts. The first part covers how the factory
 * picks a class by category, and how Draw picks a catalogue entry and scales it by rating and
 * voltage, offsets it, writes it back and puts it on the chart. It also covers how a bad setting
 * stops a drawing. The second part drives the property dialog through a modal driver scope to
 * append and modify components and to check its layout. Every fixture owns a TPropertyTestHost
 * that holds the document's components and records panes, messages, chart groups and option
 * writes. The catalogue JSON is built from three sample curves by the helpers below.
 */
#include "devices/device_test_support.h"
#include "devices/thermal_magnetic/form_property_thermal_magnetic.h"
#include "devices/thermal_magnetic/thermal_magnetic.h"
#include "dialogs/property_controls.h"
#include "dialogs/property_test_host.h"
#include "foundation/string_helper.h"
#include "foundation/text_formats.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Sample curves of a 100 A entry, as space-separated "x,y" points. At each of Y 300, 200 and 100,
// Center lies 5 units and Max 10 units right of Min. The expected X values in the tests rely on
// these offsets.
const QString cstrMin100 = u"100.00,300.00 150.00,200.00 200.00,100.00"_qs;
const QString cstrCenter100 = u"105.00,300.00 155.00,200.00 205.00,100.00"_qs;
// Later tests drop a Max curve by searching for this exact text in built catalogue data.
const QString cstrMax100 = u"110.00,300.00 160.00,200.00 210.00,100.00"_qs;

// Builds one entry's Curves object with every sample curve moved right by adblDx. With ablnMax
// false the entry has only Min and Center. Example: Curves(4.21) starts Min at X 104.21, Y 300.
QString Curves(double adblDx, bool ablnMax = true)
{
    // Parses and re-formats the curve through TKVLPointFHelper. The later text replacements of
    // cstrMin100 and cstrMax100 rely on this round trip giving back the same text for a shift of
    // 0.
    auto lfncShift = [adblDx](const QString& astrCurve) {
        TPointFArray larrCurve = TKVLPointFHelper::XYArrayFromString(astrCurve);
        for (QPointF& p : larrCurve)
            p.rx() += adblDx;
        return TKVLPointFHelper::XYArrayToString(larrCurve);
    };
    QString lstrCurves = u"{\"Min\": \""_qs + lfncShift(cstrMin100) + u"\", \"Center\": \""_qs +
                         lfncShift(cstrCenter100) + u"\""_qs;
    if (ablnMax)
        lstrCurves += u", \"Max\": \""_qs + lfncShift(cstrMax100) + u"\""_qs;
    return lstrCurves + u"}"_qs;
}

// Catalogue data of a model with ratings 100 and 125 A in its curves and 110 A offered besides.
QString FixedData(const QString& astrCategory = u"MCCB"_qs, const QString& astrExtra = QString())
{
    // astrExtra is spliced in just before Plot, so it must end with ", " to keep the JSON valid.
    // The Manufacturer value holds an English and a Japanese text separated by a tab; the Japanese
    // dialog test reads the second one back. The 125 A entry's curves are moved 4.21 right of the
    // 100 A ones.
    return u"{\"Category\": \""_qs + astrCategory +
           u"\", \"SubCategory\": \"\", \"Manufacturer\": \"English=`Korvane "
           u"Electric`\\tJapanese=`コルヴェイン電機`\", "
           "\"ModelNo\": \"KV-100\", \"ModelType\": \"English=`XY-100`\", \"ModelName\": \"English=`Feeder "
           "breaker`\", "
           "\"Specification\": \"IEC 60947-2\", \"Characteristics\": \"English=`Standard`\", "
           "\"RatedCurrentValues\": \"100,110,125\", \"DefaultRatedCurrent\": \"100\", "_qs +
           astrExtra + u"\"Plot\": [{\"RatedCurrent\": \"100\", \"Curves\": "_qs + Curves(0) +
           u"}, {\"RatedCurrent\": \"125\", \"Curves\": "_qs + Curves(4.21) + u"}]}"_qs;
}

// A model whose instantaneous trip is chosen: 100 A at 500 % and 1000 %, 125 A at 1000 % only.
QString InstantaneousData()
{
    // There is no entry for 125 A at 500 %. Each entry's curves are moved by a different dx (0, 1,
    // 2), so the selection test can tell from the drawn X which entry Draw took.
    return u"{\"Category\": \"MCCB\", \"SubCategory\": \"ThermalMagnetic\", \"Manufacturer\": \"Korvane "
           u"Electric\", "
           "\"ModelNo\": \"KV-125\", \"ModelType\": \"English=`XY-100`\", "
           "\"RatedCurrentValues\": \"100,125\", \"DefaultRatedCurrent\": \"125\", "
           "\"InstantaneousTripValues\": \"500,1000\", \"DefaultInstantaneousTripValue\": \"1000\", "
           "\"Plot\": [{\"RatedCurrent\": \"100\", \"InstantaneousTripValue\": \"500\", \"Curves\": "_qs +
           Curves(0) +
           u"}, {\"RatedCurrent\": \"100\", \"InstantaneousTripValue\": \"1000\", \"Curves\": "_qs +
           Curves(1) +
           u"}, {\"RatedCurrent\": \"125\", \"InstantaneousTripValue\": \"1000\", \"Curves\": "_qs +
           Curves(2) + u"}]}"_qs;
}

// Only the category and the data vary; the ID, manufacturer and model number are fixed. The
// category given here is not checked against the Category inside astrData.
TTSNComponentInfo Info(const QString& astrData, const QString& astrCategory = u"MCCB"_qs)
{
    TTSNComponentInfo lobjInfo;
    lobjInfo.mintID = 10;
    lobjInfo.mstrCategory = astrCategory;
    lobjInfo.mstrManufacturer = u"Korvane Electric"_qs;
    lobjInfo.mstrModelNo = u"KV-100"_qs;
    lobjInfo.mstrData = astrData;
    return lobjInfo;
}

// X of the first point of a stored curve.
double FirstX(const TKVLDataObjectDictionary& aobjComponent, const QString& astrKey)
{
    // The Find result is used without a check, so Draw must already have stored the key.
    const QString lstrText = aobjComponent.Find(u"Properties.Curves.@."_qs + astrKey)->AsString();
    return TKVLPointFHelper::XYArrayFromString(lstrText).first().x();
}

// Tests the component class without its dialog. Each AddComponent replaces mobjClass, so later
// calls go to the class of the model added last.
class ThermalMagneticTest : public ::testing::Test
{
protected:
    // The hand-made curves below run down to Y 100, under the built-in plot floor.
    ThermalMagneticTest() { mobjHost.mobjCoordinates = CoordinatesWithoutFloor(); }

    // A new component of the model placed as the document's last entry, as the dialog would add it.
    TKVLDataObjectDictionary& AddComponent(const QString& astrData, const QString& astrRated,
                                           const QString& astrInstantaneous = QString(),
                                           const QString& astrCategory = u"MCCB"_qs)
    {
        // The factory chooses the class from the category and data in the info. EXPECT_TRUE only
        // records a failure, so a null class would still be dereferenced on the next lines.
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, Info(astrData, astrCategory));
        EXPECT_TRUE(mobjClass);
        // The data and the class's default Properties are parsed together into one object shaped
        // like a document entry.
        TKVLDataObject lobjHolder;
        lobjHolder.Parse(u"{\"Data\": "_qs + astrData + u", \"Properties\": "_qs +
                         mobjClass->DefaultProperty() + u"}"_qs);
        // The whole parsed root is cloned because the local holder is destroyed on return. The
        // clone's ownership goes to the document's component list on the next line.
        TKVLDataObjectDictionary* lobjComponent = lobjHolder.Data()->Clone().release()->AsDictionary();
        mobjHost.Components().Add(std::unique_ptr<TKVLDataObjectItem>(lobjComponent));
        // The settings are written after the entry is added. An empty astrInstantaneous stores an
        // empty string, as a model without an instantaneous choice keeps it.
        lobjComponent->GetDictionary(u"Properties"_qs)->WriteAsString(u"RatedCurrent"_qs, astrRated);
        lobjComponent->GetDictionary(u"Properties"_qs)
            ->WriteAsString(u"InstantaneousTripValue"_qs, astrInstantaneous);
        return *lobjComponent;
    }

    // X units per factor of ten on the plot. A rating or voltage ratio r moves a curve Decade() *
    // log10(r) units along X.
    double Decade() const { return mobjHost.mobjCoordinates.DecadeSize(); }

    TPropertyTestHost mobjHost;
    TTSNComponentClassPtr mobjClass;
};

} // namespace

TEST_F(ThermalMagneticTest, FactoryGivesTheFamilyForItsCategories)
{
    // Each case says which of the three family classes the factory must return for a category and
    // subcategory pair. At most one of them may be true.
    const struct
    {
        QString mstrCategory, mstrSubCategory;
        bool mblnMCCB, mblnELCB, mblnMCB;
    } larrCases[] = {
        {u"MCCB"_qs, u""_qs, true, false, false},
        {u"MCCB"_qs, u"ThermalMagnetic"_qs, true, false, false},
        {u"ELCB"_qs, u""_qs, false, true, false},
        {u"ELCB"_qs, u"ThermalMagnetic"_qs, false, true, false},
        {u"MCB"_qs, u""_qs, false, false, true},
        {u"MCB"_qs, u"ThermalMagnetic"_qs, false, false, true},
        {u"MCCB"_qs, u"ThermalMagnetic.PQ-N"_qs, false, false, false},
    };
    for (const auto& c : larrCases) {
        TTSNComponentInfo lobjInfo = Info(FixedData(c.mstrCategory), c.mstrCategory);
        lobjInfo.mstrSubCategory = c.mstrSubCategory;
        TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstance(mobjHost, lobjInfo);
        const std::string lstrCase = (c.mstrCategory + u"/"_qs + c.mstrSubCategory).toStdString();
        // dynamic_cast yields null both for another class and for a null pointer. A case that
        // expects no family class therefore passes either way.
        EXPECT_EQ(dynamic_cast<TTSNComponentClassMCCB_ThermalMagnetic*>(lobjClass.get()) != nullptr,
                  c.mblnMCCB)
            << lstrCase;
        EXPECT_EQ(dynamic_cast<TTSNComponentClassELCB_ThermalMagnetic*>(lobjClass.get()) != nullptr,
                  c.mblnELCB)
            << lstrCase;
        EXPECT_EQ(dynamic_cast<TTSNComponentClassMCB_ThermalMagnetic*>(lobjClass.get()) != nullptr, c.mblnMCB)
            << lstrCase;
    }
    // A new component's Properties list the family's keys in order with their initial values.
    TKVLDataObject lobjDefault;
    // DefaultProperty is JSON text. Its key order is checked because a new component's Properties
    // are built from it in this order.
    lobjDefault.Parse(TTSNComponentFactory::GetInstance(mobjHost, Info(FixedData()))->DefaultProperty());
    QStringList larrKeys;
    for (int i = 0; i < lobjDefault.Data()->GetCount(); ++i)
        larrKeys << lobjDefault.Data()->GetKey(i);
    EXPECT_EQ(larrKeys.join(u','), u"Symbol,Caption,Description,PrimaryVoltage,SecondaryVoltage,CurveColor,"
                                   "CurveVisible,Visible,RatedCurrent,InstantaneousTripValue,Curves");
    // Before any Draw, the curve strings in the defaults are expected to be empty.
    EXPECT_EQ(lobjDefault.FindAndReadAsString(u"Curves.@.Max"_qs, u"x"_qs), u"");
    EXPECT_TRUE(lobjDefault.Data()->Find(u"CurveVisible.Center"_qs)->AsBoolean());
}

TEST_F(ThermalMagneticTest, TitleAndReportLines)
{
    // The fixed model offers no instantaneous trip, so the title carries the rating only, and
    // SettingsL and Label stay empty.
    TKVLDataObjectDictionary& lobjFixed = AddComponent(FixedData(), u"100"_qs);
    EXPECT_EQ(mobjClass->ComponentTitle(lobjFixed), u"XY-100 [100A]");
    TTSNReportRow lobjRow;
    mobjClass->Print(lobjFixed, lobjRow);
    EXPECT_EQ(lobjRow[u"ModelNo"_qs], u"XY-100");
    // The rating is written with its unit and wrapped by QuoteHtmlTag with "B,U".
    EXPECT_EQ(lobjRow[u"SettingsU"_qs],
              u"Rated Current : "_qs + TKVLStringHelper::QuoteHtmlTag(u"100A"_qs, u"B,U"_qs));
    EXPECT_EQ(lobjRow[u"SettingsL"_qs], u"");
    EXPECT_EQ(lobjRow[u"Label"_qs], u"");

    // 800 % is not offered by the catalogue, yet the title and the report show the setting as
    // stored.
    TKVLDataObjectDictionary& lobjChoice = AddComponent(InstantaneousData(), u"100"_qs, u"800"_qs);
    EXPECT_EQ(mobjClass->ComponentTitle(lobjChoice), u"XY-100 [100A, 800%]");
    mobjClass->Print(lobjChoice, lobjRow);
    EXPECT_EQ(lobjRow[u"SettingsU"_qs], u"Rated Current : "_qs +
                                            TKVLStringHelper::QuoteHtmlTag(u"100A"_qs, u"B,U"_qs) +
                                            u",  Instantaneous Trip Current : "_qs +
                                            TKVLStringHelper::QuoteHtmlTag(u"800%"_qs, u"B,U"_qs));

    // Without a localized type the model number names it.
    lobjFixed.GetDictionary(u"Data"_qs)->WriteAsString(u"ModelType"_qs, QString());
    // Clearing ModelType makes the title fall back to Data's ModelNo, KV-100.
    EXPECT_EQ(mobjClass->ComponentTitle(lobjFixed), u"KV-100 [100A]");
}

TEST_F(ThermalMagneticTest, EntrySelectionAndRatingSubstitution)
{
    const struct
    {
        QString mstrData;
        QString mstrRated;
        QString mstrInstantaneous;
        // mdblEntryDx and mdblEntryRating give the expected X: 100 + entry dx + Decade() *
        // log10(rated / entry rating).
        double mdblEntryDx;     // which catalogue entry was taken
        double mdblEntryRating; // its rating, which the curve is scaled from
    } larrCases[] = {
        {FixedData(), u"100"_qs, u""_qs, 0.0, 100.0},
        {FixedData(), u"125"_qs, u""_qs, 4.21, 125.0},
        // Offered but without curves: the first entry scaled to the rating.
        {FixedData(), u"110"_qs, u""_qs, 0.0, 100.0},
        {FixedData(), u"100.0"_qs, u""_qs, 0.0, 100.0},
        {InstantaneousData(), u"100"_qs, u"1000"_qs, 1.0, 100.0},
        {InstantaneousData(), u"125"_qs, u"1000"_qs, 2.0, 125.0},
        // No entry for (125 A, 500 %): the first with 500 %, scaled to 125 A.
        {InstantaneousData(), u"125"_qs, u"500"_qs, 0.0, 100.0},
        // No entry with 800 % at all: the first entry.
        {InstantaneousData(), u"125"_qs, u"800"_qs, 0.0, 100.0},
    };
    for (const auto& c : larrCases) {
        TKVLDataObjectDictionary& lobjComponent = AddComponent(c.mstrData, c.mstrRated, c.mstrInstantaneous);
        mobjClass->Draw(lobjComponent, false);
        // Example: 125 A at 500 % takes the 100 A, 500 % entry, so the shift is about 43.429 *
        // log10(1.25) ≈ 4.21 units.
        const double ldblShift = Decade() * std::log10(c.mstrRated.toDouble() / c.mdblEntryRating);
        const std::string lstrCase = (c.mstrRated + u"A "_qs + c.mstrInstantaneous + u"%"_qs).toStdString();
        // The stored points have two decimals, so a tolerance of 0.006 covers rounding of up to
        // 0.005.
        EXPECT_NEAR(FirstX(lobjComponent, u"Min"_qs), 100.0 + c.mdblEntryDx + ldblShift, 0.006) << lstrCase;
        EXPECT_NEAR(FirstX(lobjComponent, u"Max"_qs), 110.0 + c.mdblEntryDx + ldblShift, 0.006) << lstrCase;
    }
    // The shift of the 110 A substitute, spelled out: 43.429 * log10(110 / 100) units to the right.
    TKVLDataObjectDictionary& lobjComponent = AddComponent(FixedData(), u"110"_qs);
    mobjClass->Draw(lobjComponent, false);
    // Worked value: 43.429 * log10(1.1) ≈ 1.80, so Min's X values 100, 150 and 200 become 101.80,
    // 151.80 and 201.80.
    EXPECT_EQ(lobjComponent.Find(u"Properties.Curves.@.Min"_qs)->AsString(),
              u"101.80,300.00 151.80,200.00 201.80,100.00");
}

TEST_F(ThermalMagneticTest, VoltageOffsetAndStartTreatments)
{
    // The top of the plot in XY units, which a curve's vertical start is expected to reach.
    const double ldblTop = mobjHost.mobjCoordinates.RangeXY().Top;
    const struct
    {
        QString mstrExtra;
        TTSNVoltageInfo mrecVoltage;
        double mdblDx;
        double mdblDy;
    } larrCases[] = {
        {u""_qs, {6600, 6600, 6600, 0}, 0.0, 0.0},
        {u"\"Offset\": \"1.5,-2\", "_qs, {6600, 6600, 6600, 0}, 1.5, -2.0},
        // Catalogue curves given on another voltage pair.
        {u"\"Voltage\": \"440/220\", "_qs, {400, 400, 400, 0}, 43.429 * std::log10(2.0), 0.0},
        // Below a transformer whose secondary differs from the base voltage.
        {u""_qs, {6600, 6600, 420, 1}, 43.429 * std::log10(420.0 / 6600.0), 0.0},
        // A transformer that keeps the base voltage changes nothing.
        {u""_qs, {420, 420, 420, 1}, 0.0, 0.0},
    };
    for (const auto& c : larrCases) {
        // Each case sets the host voltages before the component is added, so AddComponent and Draw
        // read the case's values.
        mobjHost.mrecVoltage = c.mrecVoltage;
        TKVLDataObjectDictionary& lobjComponent = AddComponent(FixedData(u"MCCB"_qs, c.mstrExtra), u"100"_qs);
        mobjClass->Draw(lobjComponent, false);
        const TPointFArray larrMin = TKVLPointFHelper::XYArrayFromString(
            lobjComponent.Find(u"Properties.Curves.@.Min"_qs)->AsString());
        // ASSERT stops this test here, because the indexes below need all three points.
        ASSERT_EQ(larrMin.size(), 3);
        EXPECT_NEAR(larrMin[0].x(), 100.0 + c.mdblDx, 0.006) << c.mstrExtra.toStdString();
        // Y is checked on the last point, where the sample curve has Y 100.
        EXPECT_NEAR(larrMin[2].y(), 100.0 + c.mdblDy, 0.006) << c.mstrExtra.toStdString();
    }

    // A curve that starts with a vertical segment is carried up to the top of the plot.
    mobjHost.mrecVoltage = {6600, 6600, 6600, 0};
    QString lstrData = FixedData();
    // The 100 A entry's Min now starts with two points at X 100, a vertical segment from Y 300
    // down to 250.
    lstrData.replace(cstrMin100, u"100.00,300.00 100.00,250.00 200.00,100.00"_qs);
    TKVLDataObjectDictionary& lobjComponent = AddComponent(lstrData, u"100"_qs);
    mobjClass->Draw(lobjComponent, false);
    const TPointFArray larrMin =
        TKVLPointFHelper::XYArrayFromString(lobjComponent.Find(u"Properties.Curves.@.Min"_qs)->AsString());
    // The first point is raised from 300 to the plot's top. The second point, where the vertical
    // segment ends, keeps Y 250.
    EXPECT_NEAR(larrMin[0].y(), ldblTop, 0.006);
    EXPECT_NEAR(larrMin[1].y(), 250.0, 0.006);
}

TEST_F(ThermalMagneticTest, DrawPutsThreeSeriesOnTheChartAndKeepsMissingKeys)
{
    QString lstrData = FixedData();
    // Only the 100 A entry loses its Max curve; the 125 A entry keeps one, which the redraw below
    // relies on.
    lstrData.replace(u", \"Max\": \""_qs + cstrMax100 + u"\""_qs, QString()); // the 100 A entry lacks Max
    TKVLDataObjectDictionary& lobjComponent = AddComponent(lstrData, u"100"_qs);
    // A Max curve is written into the Properties first, to show that Draw leaves it alone when the
    // catalogue entry has no Max.
    lobjComponent.FindAndWriteAsString(u"Properties.Curves.@.Max"_qs, u"1.00,2.00 3.00,1.00"_qs);
    mobjClass->Draw(lobjComponent, false);

    EXPECT_EQ(lobjComponent.Find(u"Properties.Curves.@.Max"_qs)->AsString(), u"1.00,2.00 3.00,1.00");
    // The first Draw of a component appends one pane entry, titled like ComponentTitle.
    ASSERT_EQ(mobjHost.marrPane.size(), 1u);
    EXPECT_TRUE(mobjHost.marrPane[0].mblnAppend);
    EXPECT_EQ(mobjHost.marrPane[0].mstrTitle, u"XY-100 [100A]");
    ASSERT_EQ(mobjHost.mobjScene.GroupCount(), 1);
    const TChartSeriesGroup* lobjGroup = mobjHost.mobjScene.Group(0);
    // One group holds three series. Series 0 is Min, with tag 1 and the default curve colour blue.
    ASSERT_EQ(lobjGroup->Count(), 3);
    const TChartSeries* lobjMin = lobjGroup->Series(0);
    EXPECT_EQ(lobjMin->Tag(), 1);
    EXPECT_EQ(lobjMin->Color(), QColor(0, 0, 255));
    // Series values are in the chart's AS coordinates. The stored XY point is converted through
    // XYtoAS and compared with a relative tolerance.
    const QPointF lrecAS = mobjHost.mobjCoordinates.XYtoAS(QPointF(100.0, 300.0));
    EXPECT_NEAR(lobjMin->Value(0).x(), lrecAS.x(), lrecAS.x() * 1e-9);
    EXPECT_NEAR(lobjMin->Value(0).y(), lrecAS.y(), lrecAS.y() * 1e-9);

    // A redraw after a rating change refills the same series.
    lobjComponent.FindAndWriteAsString(u"Properties.RatedCurrent"_qs, u"125"_qs);
    // Refresh redraws into the existing group and replaces the pane entry instead of appending
    // one.
    mobjClass->Refresh(lobjComponent);
    EXPECT_EQ(mobjHost.mobjScene.GroupCount(), 1);
    EXPECT_FALSE(mobjHost.marrPane.back().mblnAppend);
    EXPECT_EQ(mobjHost.marrPane.back().mstrTitle, u"XY-100 [125A]");
    // The 125 A entry has Max, with X 110 + 4.21 = 114.21.
    EXPECT_NEAR(FirstX(lobjComponent, u"Max"_qs), 114.21, 0.006);
}

TEST_F(ThermalMagneticTest, CatalogueFaultsStopTheDrawing)
{
    QString lstrEmpty = FixedData();
    // Keeps the catalogue text up to Plot and closes it with an empty Plot array.
    lstrEmpty = lstrEmpty.left(lstrEmpty.indexOf(u"\"Plot\""_qs)) + u"\"Plot\": []}"_qs;
    TKVLDataObjectDictionary& lobjNoPlot = AddComponent(lstrEmpty, u"100"_qs);
    // With no entry to choose, Draw throws before a pane entry is added.
    EXPECT_THROW(mobjClass->Draw(lobjNoPlot, false), TKVLError);
    EXPECT_TRUE(mobjHost.marrPane.empty());
}

TEST_F(ThermalMagneticTest, SettingsThatAreNoNumbersAreNamedWithTheirValue)
{
    const struct
    {
        QString mstrData, mstrRated, mstrTrip, mstrEntry;
    } larrCases[] = {
        {FixedData(), u"banana"_qs, QString(), u"\"RatedCurrent\": \"banana\""_qs},
        {FixedData(), QString(), QString(), u"\"RatedCurrent\": \"\""_qs},
        {InstantaneousData(), u"100"_qs, u"x%"_qs, u"\"InstantaneousTripValue\": \"x%\""_qs},
    };
    // Each unusable setting must throw TTSNComponentEntryError with the setting place and with the
    // key and raw value in JSON form. An empty rating counts as unusable too.
    for (const auto& lrecCase : larrCases) {
        TKVLDataObjectDictionary& lobjComponent =
            AddComponent(lrecCase.mstrData, lrecCase.mstrRated, lrecCase.mstrTrip);
        try {
            mobjClass->Draw(lobjComponent, false);
            // This line is reached only if Draw returns instead of throwing.
            ADD_FAILURE() << "no error for " << lrecCase.mstrEntry.toStdString();
        } catch (const TTSNComponentEntryError& e) {
            EXPECT_EQ(e.Place(), TTSNComponentEntryError::tsnEntrySetting);
            EXPECT_EQ(e.EntryText(), lrecCase.mstrEntry);
        }
    }
    // A setting that is no text at all is named the same way, also by the title.
    TKVLDataObjectDictionary& lobjNull = AddComponent(FixedData(), u"100"_qs);
    // The rating is replaced by a null object instead of a string. The error text then shows it as
    // null, without quotes.
    lobjNull.GetDictionary(u"Properties"_qs)
        ->SetValue(u"RatedCurrent"_qs, std::make_unique<TKVLDataObjectNull>());
    try {
        mobjClass->Draw(lobjNull, false);
        ADD_FAILURE() << "no error for a null rating";
    } catch (const TTSNComponentEntryError& e) {
        EXPECT_EQ(e.EntryText(), u"\"RatedCurrent\": null");
    }
    // None of the failed draws added a pane entry.
    EXPECT_TRUE(mobjHost.marrPane.empty());
}

// ---------------------------------------------------------------------------------------------------
// The dialog

namespace {

// Drives the real property dialog. Each helper installs a driver scope that receives the dialog
// once it is shown modally.
class ThermalMagneticDialogTest : public ::testing::Test
{
protected:
    using TDriver = std::function<void(TFormPropertyThermalMagnetic&)>;

    // Appends a new component of the model through the dialog the driver plays.
    int Append(const QString& astrData, const TDriver& aevtDriver, const QString& astrCategory = u"MCCB"_qs)
    {
        TTSNComponentClassPtr lobjClass =
            TTSNComponentFactory::GetInstance(mobjHost, Info(astrData, astrCategory));
        // The scope hands each property form shown modally to this lambda. The reference
        // dynamic_cast throws std::bad_cast if the form is of another type. aevtDriver is captured
        // by reference, which holds because the scope ends before Append returns.
        TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
            aevtDriver(dynamic_cast<TFormPropertyThermalMagnetic&>(aobjForm));
        });
        // Returns the dialog's modal result code, one of the cintModalResult values checked in the
        // tests.
        return lobjClass->Append();
    }

    int Modify(int aintIndex, const TDriver& aevtDriver)
    {
        TKVLDataObjectDictionary& lobjComponent = Component(aintIndex);
        TTSNComponentClassPtr lobjClass =
            TTSNComponentFactory::GetInstanceOfComponent(mobjHost, lobjComponent);
        TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
            aevtDriver(dynamic_cast<TFormPropertyThermalMagnetic&>(aobjForm));
        });
        return lobjClass->Modify(lobjComponent);
    }

    TKVLDataObjectDictionary& Component(int aintIndex)
    {
        // The index counts every document entry, transformers included.
        return *mobjHost.Components().GetValue(aintIndex)->AsDictionary();
    }
    QString Setting(int aintIndex, const QString& astrKey)
    {
        return Component(aintIndex).GetDictionary(u"Properties"_qs)->ReadAsString(astrKey);
    }

    // A transformer entry, as the document holds one.
    void AddTransformer()
    {
        // A bare entry of category "T" with empty Properties, added at the end of the document.
        TKVLDataObject lobjHolder;
        lobjHolder.Parse(u"{\"Data\": {\"Category\": \"T\"}, \"Properties\": {}}"_qs);
        mobjHost.Components().Add(lobjHolder.Data()->Clone());
    }

    TPropertyTestHost mobjHost;
};

} // namespace

TEST_F(ThermalMagneticDialogTest, ApplyThenCancelKeepsTheComponent)
{
    const int lintResult = Append(FixedData(), [&](TFormPropertyThermalMagnetic& aobjForm) {
        EXPECT_EQ(aobjForm.objectName(), u"FormPropertyMCCB_ThermalMagnetic");
        EXPECT_EQ(aobjForm.windowTitle(), u"MCCB   Moulded-Case Circuit Breaker");
        // The catalogue offers three ratings: 100, 110 and 125.
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->Columns(), 12);
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->count(), 3);
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->SelectedText(), u"100"); // the catalogue default
        EXPECT_TRUE(aobjForm.ButtonApply()->isEnabled());

        // Row 2 selects 125 A.
        aobjForm.ListBoxRatedCurrent()->setCurrentRow(2);
        aobjForm.EditCaption()->setText(u"Feeder 1"_qs);
        // Apply stores and draws the component while the dialog stays open. It switches the dialog
        // to Modify, so a later Apply updates this entry instead of adding another.
        aobjForm.ButtonApply()->click();
        EXPECT_EQ(mobjHost.Components().GetCount(), 1);
        EXPECT_EQ(aobjForm.EditMode(), tsqPropertyEditMode_Modify);
        ASSERT_EQ(mobjHost.marrPane.size(), 1u);
        EXPECT_TRUE(mobjHost.marrPane[0].mblnAppend);
        EXPECT_EQ(mobjHost.marrSelected, std::vector<int>{0});

        // Changed again and cancelled: the applied settings stay.
        aobjForm.ListBoxRatedCurrent()->setCurrentRow(0);
        // Cancel after an Apply gives Close, not Cancel, and does not undo the applied rating of
        // 125.
        aobjForm.ButtonCancel()->click();
    });
    EXPECT_EQ(lintResult, cintModalResultClose);
    ASSERT_EQ(mobjHost.Components().GetCount(), 1);
    EXPECT_EQ(Setting(0, u"RatedCurrent"_qs), u"125");
    EXPECT_EQ(Setting(0, u"InstantaneousTripValue"_qs), u"");
    // The caption is stored tagged with the interface language.
    EXPECT_EQ(Setting(0, u"Caption"_qs), u"English=`Feeder 1`");
    // A new MCCB gets the default blue curve colour and the symbol CB.
    EXPECT_EQ(Setting(0, u"CurveColor"_qs), u"#0000FF");
    EXPECT_EQ(Setting(0, u"Symbol"_qs), u"CB");
    EXPECT_FALSE(Component(0).Find(u"Properties.Curves.@.Center"_qs)->AsString().isEmpty());
    EXPECT_EQ(mobjHost.mobjScene.GroupCount(), 1);
}

TEST_F(ThermalMagneticDialogTest, CancelAndOkResults)
{
    EXPECT_EQ(
        Append(FixedData(), [](TFormPropertyThermalMagnetic& aobjForm) { aobjForm.ButtonCancel()->click(); }),
        cintModalResultCancel);
    // Closing a new component's dialog any other way is a cancel as well.
    EXPECT_EQ(Append(FixedData(), [](TFormPropertyThermalMagnetic&) {}), cintModalResultCancel);
    // Neither cancelled dialog added a component or a pane entry.
    EXPECT_EQ(mobjHost.Components().GetCount(), 0);
    EXPECT_TRUE(mobjHost.marrPane.empty());

    EXPECT_EQ(
        Append(FixedData(), [](TFormPropertyThermalMagnetic& aobjForm) { aobjForm.ButtonOk()->click(); }),
        cintModalResultOk);
    EXPECT_EQ(mobjHost.Components().GetCount(), 1);

    // The dialog opens on the stored rating, 100; row 1 selects 110.
    const int lintModify = Modify(0, [](TFormPropertyThermalMagnetic& aobjForm) {
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->SelectedText(), u"100");
        aobjForm.ListBoxRatedCurrent()->setCurrentRow(1);
        aobjForm.ButtonOk()->click();
    });
    EXPECT_EQ(lintModify, cintModalResultOk);
    EXPECT_EQ(Setting(0, u"RatedCurrent"_qs), u"110");
    // A modify redraw replaces the pane entry instead of appending one.
    EXPECT_FALSE(mobjHost.marrPane.back().mblnAppend);
    EXPECT_EQ(mobjHost.marrPane.back().mstrTitle, u"XY-100 [110A]");
    // Cancel in a Modify dialog returns Close, not Cancel.
    EXPECT_EQ(Modify(0, [](TFormPropertyThermalMagnetic& aobjForm) { aobjForm.ButtonCancel()->click(); }),
              cintModalResultClose);
}

TEST_F(ThermalMagneticDialogTest, OkAndApplyNeedEveryListSelected)
{
    const struct
    {
        QString mstrData;
        int mintRated;
        // A row of -1 means nothing is selected in that list. The fixed model's instantaneous list
        // is empty, so its value does not change the outcome.
        int mintInstantaneous;
        bool mblnEnabled;
    } larrCases[] = {
        {FixedData(), 0, -1, true},          {FixedData(), -1, -1, false},
        {InstantaneousData(), 1, 1, true},   {InstantaneousData(), 1, -1, false},
        {InstantaneousData(), -1, 0, false},
    };
    for (const auto& c : larrCases) {
        Append(c.mstrData, [&](TFormPropertyThermalMagnetic& aobjForm) {
            for (auto [lobjList, lintRow] :
                 {std::pair{aobjForm.ListBoxRatedCurrent(), c.mintRated},
                  std::pair{aobjForm.ListBoxInstantaneousTripValue(), c.mintInstantaneous}}) {
                // The selection is cleared first so that -1 leaves the list with nothing selected.
                lobjList->clearSelection();
                if (lintRow >= 0)
                    lobjList->setCurrentRow(lintRow);
            }
            EXPECT_EQ(aobjForm.ButtonOk()->isEnabled(), c.mblnEnabled)
                << c.mintRated << "/" << c.mintInstantaneous;
            EXPECT_EQ(aobjForm.ButtonApply()->isEnabled(), c.mblnEnabled);
        });
    }

    // Without a rated-current list nothing can be chosen.
    QString lstrNoRatings = FixedData();
    // Without RatedCurrentValues the rating list is empty, so OK can never be enabled.
    lstrNoRatings.replace(u"\"RatedCurrentValues\": \"100,110,125\", "_qs, QString());
    Append(lstrNoRatings, [](TFormPropertyThermalMagnetic& aobjForm) {
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->count(), 0);
        EXPECT_FALSE(aobjForm.ButtonOk()->isEnabled());
    });
}

TEST_F(ThermalMagneticDialogTest, InstantaneousGroupShowsOrShrinksTheForm)
{
    // Every breaker's dialog also has the fault-current group just above its button bar.
    constexpr int lintFault = TFormProperty::cintFaultCurrentGroupSpan;
    int lintGap = 0;
    Append(InstantaneousData(), [&](TFormPropertyThermalMagnetic& aobjForm) {
        EXPECT_FALSE(aobjForm.GroupBoxInstantaneousTripValue()->isHidden());
        EXPECT_EQ(aobjForm.height(), TFormPropertyThermalMagnetic::cintDesignHeight + lintFault);
        // 112 is the height the hidden instantaneous group takes off the form, as the second half
        // checks.
        EXPECT_EQ(aobjForm.Line1()->y() - aobjForm.GroupBoxInstantaneousTripValue()->y(), 112 + lintFault);
        // The catalogue defaults, 125 A and 1000 %, are preselected.
        EXPECT_EQ(aobjForm.ListBoxInstantaneousTripValue()->SelectedText(), u"1000");
        EXPECT_EQ(aobjForm.ListBoxRatedCurrent()->SelectedText(), u"125");
        // The space below the OK button is recorded, so the shrunk form can be checked to keep it.
        lintGap = aobjForm.height() - aobjForm.ButtonOk()->geometry().bottom();
        aobjForm.ListBoxInstantaneousTripValue()->setCurrentRow(0);
        aobjForm.ButtonOk()->click();
    });
    EXPECT_EQ(Setting(0, u"InstantaneousTripValue"_qs), u"500");
    EXPECT_EQ(Setting(0, u"RatedCurrent"_qs), u"125");

    Append(FixedData(), [&](TFormPropertyThermalMagnetic& aobjForm) {
        EXPECT_TRUE(aobjForm.GroupBoxInstantaneousTripValue()->isHidden());
        // Without instantaneous values the group is hidden and the form is 112 shorter.
        EXPECT_EQ(aobjForm.height(), TFormPropertyThermalMagnetic::cintDesignHeight - 112 + lintFault);
        EXPECT_EQ(aobjForm.height() - aobjForm.ButtonOk()->geometry().bottom(), lintGap);
        EXPECT_EQ(aobjForm.height() - aobjForm.ButtonCancel()->geometry().bottom(), lintGap);
        // Line1 now sits only the fault group's span below the hidden group's position, so the
        // group's 112 units are gone from between them.
        EXPECT_EQ(aobjForm.Line1()->y(), aobjForm.GroupBoxInstantaneousTripValue()->y() + lintFault);
    });
}

TEST_F(ThermalMagneticDialogTest, VoltageGroupFollowsTheFirstTransformer)
{
    Append(FixedData(), [](TFormPropertyThermalMagnetic& aobjForm) { aobjForm.ButtonOk()->click(); });
    // A primary voltage is stored, to show that the dialog ignores it when no transformer allows a
    // transformation.
    Component(0).FindAndWriteAsString(u"Properties.PrimaryVoltage"_qs, u"6600"_qs);
    // No transformer in the diagram.
    Modify(0, [](TFormPropertyThermalMagnetic& aobjForm) {
        EXPECT_FALSE(aobjForm.GroupBoxTransformation()->isEnabled());
        EXPECT_EQ(aobjForm.EditPrimaryVoltage()->text(), u"");
    });
    // The transformer is added after component 0, so that component lies above it.
    AddTransformer();
    // Above the first transformer.
    Modify(0, [](TFormPropertyThermalMagnetic& aobjForm) {
        EXPECT_FALSE(aobjForm.GroupBoxTransformation()->isEnabled());
        EXPECT_EQ(aobjForm.EditSecondaryVoltage()->text(), u"");
    });
    // A new component goes below it.
    mobjHost.mrecVoltage = {6600, 6600, 420, 1};
    Append(FixedData(), [](TFormPropertyThermalMagnetic& aobjForm) {
        EXPECT_TRUE(aobjForm.GroupBoxTransformation()->isEnabled());
        EXPECT_EQ(aobjForm.EditPrimaryVoltage()->text(), u"6600");
        EXPECT_EQ(aobjForm.EditSecondaryVoltage()->text(), u"420");
        // The secondary voltage comes from the transformer and cannot be edited.
        EXPECT_TRUE(aobjForm.EditSecondaryVoltage()->isReadOnly());
    });
}

TEST_F(ThermalMagneticDialogTest, CurveColourAndVisibility)
{
    // "Discontinued" is spliced in through astrExtra, so the dialog shows its label.
    QString lstrData = FixedData(u"MCCB"_qs, u"\"Discontinued\": 1, "_qs);
    // The regular expression removes Max from both entries, so no Max curve can be shown.
    lstrData.replace(QRegularExpression(u", \"Max\": \"[^\"]*\""_qs), QString()); // no Max curve anywhere
    // The colour dialog's answer, so that clicking the colour button picks red.
    mobjHost.mobjColorDialog.mclrAnswer = QColor(255, 0, 0);
    Append(lstrData, [&](TFormPropertyThermalMagnetic& aobjForm) {
        EXPECT_EQ(aobjForm.LabelDiscontinued()->text(), u"Discontinued");
        EXPECT_FALSE(aobjForm.LabelDiscontinued()->isHidden());
        EXPECT_EQ(aobjForm.EditManufacturer()->text(), u"Korvane Electric");
        EXPECT_TRUE(aobjForm.EditModelNo()->isReadOnly());

        // With no Max curve in the catalogue, its checkbox is disabled and unchecked.
        EXPECT_FALSE(aobjForm.CheckBoxVisibleCurveMax()->isEnabled());
        EXPECT_FALSE(aobjForm.CheckBoxVisibleCurveMax()->isChecked());
        EXPECT_TRUE(aobjForm.CheckBoxVisibleCurveMin()->isChecked());
        aobjForm.CheckBoxVisibleCurveMin()->setChecked(false);

        // Colours are ARGB; the initial colour is opaque blue, the MCCB default.
        EXPECT_EQ(aobjForm.ColorButtonCurveColor()->Color(), 0xFF0000FFu);
        // Reset is disabled while the colour equals the default.
        EXPECT_FALSE(aobjForm.ButtonResetCurveColor()->isEnabled());
        aobjForm.ColorButtonCurveColor()->click();
        EXPECT_EQ(aobjForm.ColorButtonCurveColor()->Color(), 0xFFFF0000u);
        EXPECT_TRUE(aobjForm.ButtonResetCurveColor()->isEnabled());
        EXPECT_TRUE(aobjForm.ButtonPresetCurveColor()->isEnabled());
        // Picking a colour writes the 16 custom colours to the user options. The last one is
        // white.
        EXPECT_EQ(mobjHost.mintOptionWrites, 16); // the custom colours
        EXPECT_EQ(mobjHost.mobjUserOptions.FindAndReadAsString(u"CustomColors[15]"_qs), u"#FFFFFF");

        // Reset returns to the default colour and disables Preset, since nothing differs any more.
        aobjForm.ButtonResetCurveColor()->click();
        EXPECT_EQ(aobjForm.ColorButtonCurveColor()->Color(), 0xFF0000FFu);
        EXPECT_FALSE(aobjForm.ButtonPresetCurveColor()->isEnabled());

        aobjForm.ColorButtonCurveColor()->click();
        // Preset makes red the MCCB default in the user options. Reset becomes disabled because
        // the colour now equals the default.
        aobjForm.ButtonPresetCurveColor()->click();
        EXPECT_EQ(mobjHost.mobjUserOptions.FindAndReadAsString(u"DeviceSettings.MCCB.CurveColor"_qs),
                  u"#FF0000");
        EXPECT_EQ(aobjForm.DefaultCurveColor(), 0xFFFF0000u);
        EXPECT_FALSE(aobjForm.ButtonResetCurveColor()->isEnabled());
        aobjForm.ButtonOk()->click();
    });
    // The chosen colour and the curve visibilities are stored; Max is stored as unchecked.
    EXPECT_EQ(Setting(0, u"CurveColor"_qs), u"#FF0000");
    const TKVLDataObjectDictionary* lobjVisible =
        Component(0).GetDictionary(u"Properties"_qs)->GetDictionary(u"CurveVisible"_qs);
    EXPECT_FALSE(lobjVisible->ReadAsBoolean(u"Min"_qs));
    EXPECT_TRUE(lobjVisible->ReadAsBoolean(u"Center"_qs));
    EXPECT_FALSE(lobjVisible->ReadAsBoolean(u"Max"_qs));
    // The hidden Min curve's series is inactive on the chart.
    EXPECT_FALSE(mobjHost.mobjScene.Group(0)->Series(0)->Active()); // Min hidden
    EXPECT_TRUE(mobjHost.mobjScene.Group(0)->Series(1)->Active());
}

TEST_F(ThermalMagneticDialogTest, FailedDrawingKeepsTheNewComponentOutOfTheDocument)
{
    QString lstrData = FixedData();
    // An empty Plot makes the draw on OK fail.
    lstrData = lstrData.left(lstrData.indexOf(u"\"Plot\""_qs)) + u"\"Plot\": []}"_qs;
    const int lintResult = Append(lstrData, [&](TFormPropertyThermalMagnetic& aobjForm) {
        aobjForm.ButtonOk()->click();
        // A failed draw reports one error and keeps the dialog open in New mode, with nothing
        // added to the document.
        EXPECT_TRUE(aobjForm.isVisible());
        ASSERT_EQ(mobjHost.marrMessages.size(), 1u);
        EXPECT_EQ(mobjHost.marrMessages[0].second, TTSNHostMessage::Error);
        EXPECT_EQ(mobjHost.Components().GetCount(), 0);
        EXPECT_EQ(aobjForm.EditMode(), tsqPropertyEditMode_New);
        // Trying again fails the same way without losing the component.
        aobjForm.ButtonApply()->click();
        EXPECT_EQ(mobjHost.marrMessages.size(), 2u);
        EXPECT_EQ(mobjHost.Components().GetCount(), 0);
        aobjForm.ButtonCancel()->click();
    });
    // Cancel after failed draws is a plain Cancel, and no pane entry or chart group remains.
    EXPECT_EQ(lintResult, cintModalResultCancel);
    EXPECT_TRUE(mobjHost.marrPane.empty());
    EXPECT_EQ(mobjHost.mobjScene.GroupCount(), 0);
}

TEST_F(ThermalMagneticDialogTest, TranslatedByFormName)
{
    // A host with Japanese as its language, so the form's texts come from the Japanese translation
    // looked up by the form name.
    TPropertyTestHost lobjJapanese(u"Japanese"_qs);
    TTSNComponentClassPtr lobjClass =
        TTSNComponentFactory::GetInstance(lobjJapanese, Info(FixedData(u"MCB"_qs), u"MCB"_qs));
    TFormPropertyModalDriverScope lobjScope([](TFormProperty& aobjForm) {
        auto& lobjForm = dynamic_cast<TFormPropertyThermalMagnetic&>(aobjForm);
        EXPECT_EQ(lobjForm.objectName(), u"FormPropertyMCB_ThermalMagnetic");
        EXPECT_EQ(lobjForm.GroupBoxRatedCurrent()->title(), u"定格電流 [A]");
        EXPECT_EQ(lobjForm.ButtonCancel()->text(), u"キャンセル");
        EXPECT_TRUE(lobjForm.windowTitle().startsWith(u"MCB   "_qs));
        // The Japanese part of the Manufacturer value is shown.
        EXPECT_EQ(lobjForm.EditManufacturer()->text(), u"コルヴェイン電機");
        // The MCB family's default curve colour.
        EXPECT_EQ(lobjForm.ColorButtonCurveColor()->Color(), 0xFF800080u);
    });
    // The driver closes without a button, so the result is Cancel.
    EXPECT_EQ(lobjClass->Append(), cintModalResultCancel);
}

TEST_F(ThermalMagneticDialogTest, CurveBoxesKeepTheirTextsAndLongCatalogueTextsHaveTooltips)
{
    const QString lstrLong =
        u"Long-time inverse, short-time definite, instantaneous at 10 In; tolerance +-20 %"_qs;
    QString lstrData = FixedData();
    // The Characteristics text is replaced by a long one, which the dialog must show as a tooltip
    // in both languages.
    lstrData.replace(u"English=`Standard`"_qs, u"English=`"_qs + lstrLong + u"`"_qs);
    for (const QString& lstrLanguage : {u"English"_qs, u"Japanese"_qs}) {
        TPropertyTestHost lobjHost(lstrLanguage);
        TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstance(lobjHost, Info(lstrData));
        TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
            EXPECT_EQ(aobjForm.EditCharacteristics()->toolTip(), lstrLong);
            // Each row of controls in its group: every one as wide as its text needs, none over the next.
            const std::vector<std::vector<QString>> larrRows = {
                {u"CheckBoxVisibleCurveMin"_qs, u"CheckBoxVisibleCurveCenter"_qs,
                 u"CheckBoxVisibleCurveMax"_qs},
                {u"LabelPrimaryVoltage"_qs, u"EditPrimaryVoltage"_qs, u"LabelSecondaryVoltage"_qs,
                 u"EditSecondaryVoltage"_qs}};
            for (const std::vector<QString>& larrRow : larrRows) {
                const QWidget* lobjPrevious = nullptr;
                for (const QString& lstrName : larrRow) {
                    const QWidget* lobjWidget = aobjForm.findChild<QWidget*>(lstrName);
                    ASSERT_NE(lobjWidget, nullptr) << lstrName.toStdString();
                    // Activating the parent's layout computes the geometries now, before they are
                    // measured.
                    lobjWidget->parentWidget()->layout()->activate();
                    // Edits are allowed to be narrower than their size hint; labels and checkboxes
                    // are not.
                    if (!lstrName.startsWith(u"Edit"))
                        EXPECT_GE(lobjWidget->width(), lobjWidget->sizeHint().width())
                            << lstrName.toStdString();
                    EXPECT_LE(lobjWidget->geometry().right(),
                              lobjWidget->parentWidget()->contentsRect().right());
                    // Each widget must start right of where the previous one ends, so no control
                    // overlaps the next.
                    if (lobjPrevious)
                        EXPECT_LT(lobjPrevious->geometry().right(), lobjWidget->geometry().left())
                            << lstrName.toStdString();
                    lobjPrevious = lobjWidget;
                }
            }
            // Cancel closes the dialog, so Append returns Cancel for each language.
            aobjForm.ButtonCancel()->click();
        });
        EXPECT_EQ(lobjClass->Append(), cintModalResultCancel);
    }
}
