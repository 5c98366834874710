/*
 * Tests the component factory and the component class base against a fake main window. The fake
 * keeps a real chart scene, coordinates and data objects, records every diagram-pane call, and
 * serves catalogue rows from a vector. The factory maps a category and subcategory to a class
 * name. A scoped registration binds that name to a creator for one scope, so each test supplies
 * TTestClass, whose curves come straight from Properties.Curves. Components are JSON-like
 * dictionaries with Data and Properties. Drawing links each part of Curves to a chart series group
 * and each filled key to a series through ObjectReference. Update checks compare a component's
 * Data against its catalogue row.
 */
#include "curves/chart_coordinates.h"
#include "curves/component_class.h"
#include "chart/chart_scene.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_formats.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

// The main window as the component classes see it: a real chart scene, coordinates and data objects,
// and a pane and a catalogue that only record.
class TFakeHost : public ITSNComponentHost
{
public:
    // One recorded pane call. mblnAppend tells AppendDiagramItem from UpdateDiagramItem. An update
    // has no visibility argument, so it records false.
    struct TPaneCall
    {
        bool mblnAppend;
        int mintIndex;
        QString mstrSymbol;
        QString mstrTitle;
        QString mstrCaption;
        bool mblnVisible;
    };

    TFakeHost()
    {
        // The MCCB CurveColor here is the colour a series takes when the component's own
        // CurveColor is empty or absent.
        mobjUserOptions.Parse(u"{\"DeviceSettings\": {\"MCCB\": {\"CurveColor\": \"#0000FF\"}}}"_qs);
        // The scene gets the same decade size and offset as mobjCoordinates, so the series values
        // it holds match XYtoAS of the stored curve text.
        mobjScene.SetUnits({mobjCoordinates.DecadeSize(), mobjCoordinates.OffsetXY()});
    }

    void AppendDiagramItem(int aintIndex, const QString&, const QString&, const QString& astrSymbol,
                           const QString& astrTitle, const QString& astrCaption, bool ablnVisible) override
    {
        marrPane.push_back({true, aintIndex, astrSymbol, astrTitle, astrCaption, ablnVisible});
    }
    void UpdateDiagramItem(int aintIndex, const QString& astrSymbol, const QString& astrTitle,
                           const QString& astrCaption) override
    {
        marrPane.push_back({false, aintIndex, astrSymbol, astrTitle, astrCaption, false});
    }
    int SelectedIndex() const override { return mintSelected; }
    TTSNVoltageInfo GetVoltageFromIndex(int aintIndex) const override
    {
        // Records which index the class asked voltage for. The default −2 means never asked;
        // appending a new component asks with −1.
        mintVoltageIndex = aintIndex;
        return mrecVoltage;
    }
    const TChartCoordinates& Coordinates() const override { return mobjCoordinates; }
    TChartScene& ChartScene() override { return mobjScene; }
    bool SeparateCurve() const override { return false; }
    const TKVLDataObject& UserOptions() const override { return mobjUserOptions; }
    const TKVLFmxLang& MultiLang() const override { return mobjLang; }
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(const QString& astrCategory,
                                                        const QString& astrManufacturer,
                                                        const QString& astrModelNo) const override
    {
        // Linear scan needing an exact match on all three keys. The first matching row is returned
        // as a copy, and null is returned when none matches.
        for (const TTSNComponentInfo& lobjRow : marrRows) {
            if (lobjRow.mstrCategory == astrCategory && lobjRow.mstrManufacturer == astrManufacturer &&
                lobjRow.mstrModelNo == astrModelNo)
                return std::make_unique<TTSNComponentInfo>(lobjRow);
        }
        return nullptr;
    }
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(qint64 aintID) const override
    {
        for (const TTSNComponentInfo& lobjRow : marrRows) {
            if (lobjRow.mintID == aintID)
                return std::make_unique<TTSNComponentInfo>(lobjRow);
        }
        return nullptr;
    }

    std::vector<TPaneCall> marrPane;
    int mintSelected = -1;
    // Primary 6600 and secondary 420 are what a new component's PrimaryVoltage and
    // SecondaryVoltage show in the Append test.
    TTSNVoltageInfo mrecVoltage{6600, 6600, 420, 1};
    mutable int mintVoltageIndex = -2;
    TChartCoordinates mobjCoordinates;
    TChartScene mobjScene;
    TKVLDataObject mobjUserOptions;
    TKVLFmxLang mobjLang;
    std::vector<TTSNComponentInfo> marrRows;
};

// Builds a catalogue row with one fixed manufacturer. The lookups by model number and the update
// checks rely on that manufacturer matching.
TTSNComponentInfo Row(qint64 aintID, const QString& astrCategory, const QString& astrSubCategory,
                      const QString& astrModelNo, const QString& astrData = u"{}"_qs)
{
    TTSNComponentInfo lobjInfo;
    lobjInfo.mintID = aintID;
    lobjInfo.mstrCategory = astrCategory;
    lobjInfo.mstrSubCategory = astrSubCategory;
    lobjInfo.mstrManufacturer = u"Korvane Electric"_qs;
    lobjInfo.mstrModelNo = astrModelNo;
    lobjInfo.mstrData = astrData;
    return lobjInfo;
}

// A family as small as a family can be: its curves are whatever Properties.Curves holds, and its dialog
// records what it was shown and may take a new component into a document.
class TTestClass : public TTSNComponentClass
{
public:
    TTestClass(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo)
        : TTSNComponentClass(aobjHost, aobjInfo)
    {
        // Symbol is the first key of the template. The Append test checks that this order survives
        // into the component shown in the dialog.
        mstrDefaultProperty = u"{\"Symbol\": \"\", \"Caption\": \"\", \"PrimaryVoltage\": 0, "
                              "\"SecondaryVoltage\": 0, \"Visible\": true}"_qs;
    }

    // Stands in for a modal dialog: it records the mode and the component's text. When a document
    // is attached, it takes ownership of the new component from the class and adds it there. The
    // return value mimics the dialog's result.
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override
    {
        menmShownMode = aenmEditMode;
        mstrShownText = aobjComponent.ToString();
        if (mobjDocument != nullptr)
            mobjDocument->Add(TakeNewComponent(&aobjComponent));
        return mintDialogResult;
    }
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override
    {
        // Uses only the shared draw steps, so every group and series seen in these tests comes
        // from the base class.
        TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
        FinishDraw(lrecContext, ablnUpdate);
    }
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override
    {
        // One setting row so Print can be checked for the label lookup and the "label : value"
        // formatting done by SettingText.
        PrintCommon(aobjComponent, aobjRow, SettingText(u"Report.Label.RatedCurrent"_qs, u"100A"_qs));
    }

    int mintDialogResult = cintModalResultOk;
    TKVLDataObjectArray* mobjDocument = nullptr;
    TPropertyEditMode menmShownMode = tsqPropertyEditMode_Remove;
    QString mstrShownText;
};

TTSNComponentFactory::TCreator TestCreator()
{
    return [](ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo) {
        // Each call builds a fresh TTestClass for the given host and row. This lets registration
        // stand in for any family name.
        return TTSNComponentClassPtr(std::make_unique<TTestClass>(aobjHost, aobjInfo));
    };
}

TEST(ComponentFactory, TableResolvesEveryKindOfRow)
{
    const QString lstrCU = u"SolidState.ControlUnit"_qs;
    // Each tuple is category, subcategory and expected class name; an empty name means no class.
    // The cases show several rules. An empty and a null subcategory resolve alike. Category "T"
    // ignores the subcategory. Category matching is case-sensitive ("mccb" finds nothing). A
    // control-unit frame resolves differently per breaker category.
    const std::tuple<QString, QString, QString> larrCases[] = {
        {"MCCB", "", "TTSNComponentClassMCCB_ThermalMagnetic"},
        {"MCCB", QString(), "TTSNComponentClassMCCB_ThermalMagnetic"},
        {"MCCB", "ThermalMagnetic", "TTSNComponentClassMCCB_ThermalMagnetic"},
        {"ELCB", lstrCU + "7.100-630AF", "TTSNComponentClassCtrlUnit5_100_630AF"},
        {"TOOLS", "Arrow", ""},
        {"TOOLS", "CircleMark", "TTSNComponentClassTools_CircleMark"},
        {"T", "anything at all", "TTSNComponentClassTransformer"},
        {"VCB", "OCR.WMT-C1/C2", "TTSNComponentClassOCR_WMT_C"},
        {"OCR", "OCR.WMT-B1A/B2A", "TTSNComponentClassOCR_WMT_A_B"},
        {"OCR", "OCR.YD40-K", ""}, // only breakers carry that relay
        {"ACB", "", ""},
        {"ACB", lstrCU + "7P.630-6300AF", "TTSNComponentClassCtrlUnit5P_630_6300AF"},
        {"ACB", lstrCU + "2.800-1600AF", ""}, // that frame exists only as a moulded-case breaker
        {"MCCB", lstrCU + "2.800-1600AF", "TTSNComponentClassCtrlUnit2_630_6300AF"},
        {"ELCB", lstrCU + "6P.800-1600AF", "TTSNComponentClassCtrlUnit6P_630_6300AF"},
        {"MCB", "ThermalMagnetic", "TTSNComponentClassMCB_ThermalMagnetic"},
        {"MCB", "ThermalMagnetic.PQ-N", ""},
        {"LVPF", "x", "TTSNComponentClassLVPF"},
        {"mccb", "", ""},
        {"", "", ""},
    };
    for (const auto& [lstrCategory, lstrSubCategory, lstrClass] : larrCases)
        EXPECT_EQ(TTSNComponentFactory::ClassNameOf(lstrCategory, lstrSubCategory), lstrClass)
            << lstrCategory.toStdString() << " / " << lstrSubCategory.toStdString();
}

TEST(ComponentFactory, InstancesComeOnlyFromRegisteredClasses)
{
    TFakeHost lobjHost;
    // The registration lasts until the end of the test. The OLR registration with an empty creator
    // makes that name count as unregistered.
    TTSNScopedComponentClass lobjMCCB(u"TTSNComponentClassMCCB_ThermalMagnetic"_qs, TestCreator());
    TTSNScopedComponentClass lobjNoOLR(u"TTSNComponentClassOLR"_qs, {});

    TTSNComponentClassPtr lobjClass =
        TTSNComponentFactory::GetInstance(lobjHost, Row(7, "MCCB", "", "NF-100"));
    ASSERT_TRUE(lobjClass);
    EXPECT_EQ(lobjClass->Info().mstrModelNo, u"NF-100");
    EXPECT_TRUE(lobjClass->DefaultProperty().startsWith(u"{"));
    // OLR has an empty creator and TOOLS/Arrow has no class name, so both give no instance rather
    // than throwing.
    EXPECT_FALSE(TTSNComponentFactory::GetInstance(lobjHost, Row(8, "OLR", "", "TH-1")));
    EXPECT_FALSE(TTSNComponentFactory::GetInstance(lobjHost, Row(9, "TOOLS", "Arrow", "A")));
    EXPECT_TRUE(TTSNComponentFactory::HasClass(u"MCCB"_qs, u"ThermalMagnetic"_qs));
    EXPECT_FALSE(TTSNComponentFactory::HasClass(u"OLR"_qs, QString()));

    lobjHost.marrRows = {Row(7, "MCCB", "", "NF-100"), Row(8, "OLR", "", "TH-1")};
    // These look up the row in the host's catalogue first. ID 8 exists but its family has no
    // creator, and ID 99 has no row at all.
    EXPECT_TRUE(TTSNComponentFactory::GetInstanceOfID(lobjHost, 7));
    EXPECT_FALSE(TTSNComponentFactory::GetInstanceOfID(lobjHost, 8)); // row without class
    EXPECT_FALSE(TTSNComponentFactory::GetInstanceOfID(lobjHost, 99));
    EXPECT_TRUE(TTSNComponentFactory::GetInstanceOfModelNo(lobjHost, "MCCB", "Korvane Electric", "NF-100"));
    // Same model number under a different manufacturer finds no row, so no instance is made.
    EXPECT_FALSE(TTSNComponentFactory::GetInstanceOfModelNo(lobjHost, "MCCB", "Aldmark", "NF-100"));
}

TEST(ComponentFactory, ScopedRegistrationRestoresThePreviousClass)
{
    const QString lstrName = u"TTSNComponentClassCMC"_qs;
    const bool lblnBefore = TTSNComponentFactory::HasClass(u"CMC"_qs, QString());
    {
        // Registrations stack per name. The inner one with an empty creator hides the outer one
        // while it lives, and each destructor restores what was bound before it.
        TTSNScopedComponentClass lobjOuter(lstrName, TestCreator());
        {
            TTSNScopedComponentClass lobjInner(lstrName, {});
            EXPECT_FALSE(TTSNComponentFactory::HasClass(u"CMC"_qs, QString()));
        }
        EXPECT_TRUE(TTSNComponentFactory::HasClass(u"CMC"_qs, QString()));
    }
    EXPECT_EQ(TTSNComponentFactory::HasClass(u"CMC"_qs, QString()), lblnBefore);
}

TEST(ComponentFactory, InstanceOfComponentIsBuiltFromItsOwnData)
{
    TFakeHost lobjHost;
    TTSNScopedComponentClass lobjMCCB(u"TTSNComponentClassMCCB_ThermalMagnetic"_qs, TestCreator());
    TKVLDataObject lobjDocument;
    lobjDocument.Parse(u"{\"Data\": {\"Category\": \"MCCB\", \"SubCategory\": \"ThermalMagnetic\", "
                       "\"Manufacturer\": \"Korvane Electric\", \"ModelNo\": \"NF-250\", \"Area\": \"JP\", "
                       "\"Revision\": 3, \"Create\": \"20240101\", \"Deprecated\": 1, \"Discontinued\": 1, "
                       "\"ReplacedTo\": \"NF-250A|NF-250B\", \"Plot\": {\"Min\": \"1.00,2.00\"}}, "
                       "\"Properties\": {}}"_qs);

    // The model is not in the catalogue at all, yet the document's component still gets its class.
    TTSNComponentClassPtr lobjClass =
        TTSNComponentFactory::GetInstanceOfComponent(lobjHost, *lobjDocument.Data());
    ASSERT_TRUE(lobjClass);
    const TTSNComponentInfo& lobjInfo = lobjClass->Info();
    // −1 is the ID given to info built from a component instead of a catalogue row.
    EXPECT_EQ(lobjInfo.mintID, -1);
    EXPECT_EQ(lobjInfo.mstrModelNo, u"NF-250");
    EXPECT_EQ(lobjInfo.mstrRegion, u"JP");
    EXPECT_EQ(lobjInfo.mintRevision, 3);
    EXPECT_EQ(lobjInfo.mstrCreated, u"20240101");
    EXPECT_EQ(lobjInfo.mintDeprecated, 1);
    EXPECT_EQ(lobjInfo.mintDiscontinued, 1);
    EXPECT_EQ(lobjInfo.mstrReplacedTo, u"NF-250A|NF-250B");
    // The class works on the component's own Data; the record rebuilt for a catalogue lookup carries
    // that Data as its text.
    EXPECT_TRUE(lobjInfo.mstrData.isEmpty());
    TKVLDataObject lobjData;
    // InfoOfComponent serialises the whole Data dictionary into mstrData. Parsing it back must
    // compare equal to the original Data.
    lobjData.Parse(TTSNComponentFactory::InfoOfComponent(*lobjDocument.Data()).mstrData);
    EXPECT_TRUE(lobjData.Data()->Compare(lobjDocument.Data()->GetDictionary(u"Data"_qs)));
}

class ComponentClassTest : public ::testing::Test
{
protected:
    // Every fixture test runs with TTestClass bound to the thermal-magnetic MCCB name. An MCCB
    // with an empty subcategory resolves there, as the table test shows.
    ComponentClassTest() : mobjRegistration(u"TTSNComponentClassMCCB_ThermalMagnetic"_qs, TestCreator()) {}

    // A document with one breaker whose curves are already computed.
    TKVLDataObjectDictionary& AddComponent(const QString& astrProperties)
    {
        // Each call re-parses mobjDocument. The returned reference stays valid only until the next
        // Parse of the same fixture.
        mobjDocument.Parse(u"{\"Components\": [{\"Data\": {\"Category\": \"MCCB\", \"SubCategory\": \"\", "
                           "\"ModelNo\": \"NF-100\", \"ModelType\": \"English=`NF 100 type`\"}, "
                           "\"Properties\": "_qs +
                           astrProperties + u"}]}"_qs);
        return *mobjDocument.Data()->GetArray(u"Components"_qs)->GetValue(0)->AsDictionary();
    }

    // The default row has ID 1 and the model number the document uses, so UpdateComponent and
    // CheckUpdate can find it once it is put into marrRows.
    std::unique_ptr<TTestClass> NewClass(const TTSNComponentInfo& aobjInfo = Row(1, "MCCB", "", "NF-100"))
    {
        return std::make_unique<TTestClass>(mobjHost, aobjInfo);
    }

    static TKVLDataObjectItem* Node(TKVLDataObjectDictionary& aobjComponent, const QString& astrPath)
    {
        return aobjComponent.Find(astrPath);
    }
    static TChartSeries* SeriesAt(TKVLDataObjectDictionary& aobjComponent, const QString& astrPath)
    {
        // The node at the path must already be linked to a series by a draw; the cast does not
        // check this.
        return static_cast<TChartSeries*>(Node(aobjComponent, astrPath)->ObjectReference());
    }
    static QList<int> Tags(const TChartSeriesGroup& aobjGroup)
    {
        QList<int> larrTags;
        // Tags are read in group order, which is the order a band fill walks the series.
        for (qsizetype i = 0; i < aobjGroup.Count(); ++i)
            larrTags << aobjGroup.Series(i)->Tag();
        return larrTags;
    }

    TFakeHost mobjHost;
    TTSNScopedComponentClass mobjRegistration;
    TKVLDataObject mobjDocument;
};

// The "@" part has all three keys filled with two XY points each. The LTD part has every key
// empty, so drawing it makes a group with no series.
const QString cstrCurves =
    u"\"Curves\": {\"@\": {\"Min\": \"10.00,200.00 60.00,100.00\", \"Center\": \"12.00,210.00 "
    u"62.00,110.00\", "
    "\"Max\": \"14.00,220.00 64.00,120.00\"}, \"LTD\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}}"_qs;

TEST_F(ComponentClassTest, AppendBuildsTheComponentAndFreesItWhenCancelled)
{
    struct TCase
    {
        QString mstrCategory;
        QString mstrSubCategory;
        QString mstrCatalogueSymbol;
        QString mstrSymbol;
    };
    // Symbol rules for a new component. An ACB with an OCR subcategory becomes "CB+OCR" and a
    // plain ACB becomes "CB". A catalogue Symbol ("Motor") is used as given. The TOOLS Text row
    // becomes "Line".
    const TCase larrCases[] = {
        {"ACB", "OCR.KLX-1L", "", "CB+OCR"},
        {"ACB", "", "", "CB"},
        {"MCCB", "", "Motor", "Motor"},
        {"TOOLS", "Text", "", "Line"},
    };
    for (const TCase& c : larrCases) {
        const QString lstrData = u"{\"Category\": \""_qs + c.mstrCategory + u"\", \"SubCategory\": \""_qs +
                                 c.mstrSubCategory + u"\", \"Symbol\": \""_qs + c.mstrCatalogueSymbol +
                                 u"\", \"ModelNo\": \"X-1\"}"_qs;
        std::unique_ptr<TTestClass> lobjClass =
            NewClass(Row(1, c.mstrCategory, c.mstrSubCategory, "X-1", lstrData));
        lobjClass->mintDialogResult = cintModalResultCancel;
        // Cancel is passed straight back from the dialog. Per the test name, the class then frees
        // the component it built instead of keeping it.
        EXPECT_EQ(lobjClass->Append(), cintModalResultCancel);

        EXPECT_EQ(lobjClass->menmShownMode, tsqPropertyEditMode_New);
        // −1 is the index asked for a component not yet in the document. The voltages then come
        // from the fake's mrecVoltage.
        EXPECT_EQ(mobjHost.mintVoltageIndex, -1);
        TKVLDataObject lobjShown;
        lobjShown.Parse(lobjClass->mstrShownText);
        EXPECT_EQ(lobjShown.Data()->GetKey(0), u"Data");
        EXPECT_EQ(lobjShown.Data()->GetKey(1), u"Properties");
        EXPECT_EQ(lobjShown.FindAndReadAsString(u"Data.ModelNo"_qs), u"X-1");
        EXPECT_EQ(lobjShown.FindAndReadAsString(u"Properties.Symbol"_qs), c.mstrSymbol)
            << c.mstrCategory.toStdString();
        EXPECT_EQ(lobjShown.FindAndReadAsString(u"Properties.PrimaryVoltage"_qs), u"6600");
        EXPECT_EQ(lobjShown.FindAndReadAsString(u"Properties.SecondaryVoltage"_qs), u"420");
        // The template's order is kept: Symbol stays first.
        EXPECT_EQ(lobjShown.Data()->GetDictionary(u"Properties"_qs)->GetKey(0), u"Symbol");
    }
}

TEST_F(ComponentClassTest, AppendHandsTheComponentToTheDocumentOnOk)
{
    TKVLDataObjectArray lobjComponents;
    std::unique_ptr<TTestClass> lobjClass =
        NewClass(Row(1, "MCCB", "", "NF-100", u"{\"ModelNo\": \"NF-100\"}"_qs));
    lobjClass->mobjDocument = &lobjComponents;
    EXPECT_EQ(lobjClass->Append(), cintModalResultOk);
    ASSERT_EQ(lobjComponents.GetCount(), 1);
    EXPECT_EQ(lobjComponents.GetValue(0)->AsDictionary()->FindAndReadAsString(u"Data.ModelNo"_qs), u"NF-100");
    // Once the document has taken the component, the class holds none, so a second take yields
    // nothing.
    EXPECT_FALSE(lobjClass->TakeNewComponent(lobjComponents.GetValue(0)->AsDictionary()));
}

TEST_F(ComponentClassTest, FirstDrawCreatesAGroupPerPartAndASeriesPerFilledKey)
{
    TKVLDataObjectDictionary& lobjComponent = AddComponent(
        u"{\"Symbol\": \"\", \"Caption\": \"English=`Feeder 1`\", \"CurveColor\": \"\", "
        "\"CurveVisible\": {\"Min\": true, \"Center\": false, \"Max\": true}, \"Visible\": true, "_qs +
        cstrCurves + u"}"_qs);
    // Load runs the whole first draw: it fills the symbol, appends one pane row at the component's
    // index (0), asks voltage for that index, and creates the chart objects.
    NewClass()->Load(lobjComponent);

    // The missing symbol is filled before drawing.
    EXPECT_EQ(lobjComponent.FindAndReadAsString(u"Properties.Symbol"_qs), u"CB");
    ASSERT_EQ(mobjHost.marrPane.size(), 1u);
    const TFakeHost::TPaneCall& lrecPane = mobjHost.marrPane[0];
    EXPECT_TRUE(lrecPane.mblnAppend);
    EXPECT_EQ(lrecPane.mintIndex, 0);
    EXPECT_EQ(lrecPane.mstrSymbol, u"CB");
    EXPECT_EQ(lrecPane.mstrTitle, u"NF-100");
    // The caption is stored as language-tagged text and reaches the pane as its English value
    // only.
    EXPECT_EQ(lrecPane.mstrCaption, u"Feeder 1");
    EXPECT_EQ(mobjHost.mintVoltageIndex, 0);

    // One group for each part under Curves, even the empty LTD part. The group is linked from the
    // part's node through ObjectReference.
    ASSERT_EQ(mobjHost.mobjScene.GroupCount(), 2);
    auto* lobjGroup =
        static_cast<TChartSeriesGroup*>(Node(lobjComponent, u"Properties.Curves.@"_qs)->ObjectReference());
    ASSERT_EQ(lobjGroup, mobjHost.mobjScene.Group(0));
    EXPECT_EQ(Node(lobjComponent, u"Properties.Curves.LTD"_qs)->ObjectReference(),
              mobjHost.mobjScene.Group(1));
    EXPECT_EQ(mobjHost.mobjScene.Group(1)->Count(), 0);
    EXPECT_EQ(lobjGroup->Title(), u"NF-100");
    EXPECT_EQ(lobjGroup->FillMode(), TChartFillMode::Band);
    // Tags 1, 2 and 3 are Min, Center and Max, in that key order.
    EXPECT_EQ(Tags(*lobjGroup), (QList<int>{1, 2, 3}));

    const QStringList larrKeys = {"Min", "Center", "Max"};
    for (const QString& lstrKey : larrKeys) {
        TChartSeries* lobjSeries = SeriesAt(lobjComponent, u"Properties.Curves.@."_qs + lstrKey);
        ASSERT_NE(lobjSeries, nullptr);
        EXPECT_EQ(lobjSeries->Group(), lobjGroup);
        EXPECT_EQ(lobjSeries->Title(), u"NF-100");
        EXPECT_EQ(lobjSeries->Color(), QColor(0, 0, 255)); // the category's colour of the user options
        EXPECT_EQ(lobjSeries->Width(), 2.0);
        // The series exists for every filled key, but Center is inactive because
        // CurveVisible.Center is false.
        EXPECT_EQ(lobjSeries->Active(), lstrKey != u"Center");
        const TPointFArray larrXY = TKVLPointFHelper::XYArrayFromString(
            lobjComponent.FindAndReadAsString(u"Properties.Curves.@."_qs + lstrKey));
        // The series holds AS values, so each must match XYtoAS of the stored XY text. The match
        // is compared as a ratio within 1e-9.
        const QList<QPointF> larrAS = lobjSeries->Values();
        ASSERT_EQ(larrAS.size(), larrXY.size());
        for (qsizetype i = 0; i < larrXY.size(); ++i) {
            const QPointF lrecExpected = mobjHost.mobjCoordinates.XYtoAS(larrXY[i]);
            EXPECT_NEAR(larrAS[i].x() / lrecExpected.x(), 1.0, 1e-9);
            EXPECT_NEAR(larrAS[i].y() / lrecExpected.y(), 1.0, 1e-9);
        }
    }
}

TEST_F(ComponentClassTest, UpdateRemovesTheEmptiedSeriesAndKeepsTheOthers)
{
    TKVLDataObjectDictionary& lobjComponent = AddComponent(
        u"{\"Symbol\": \"CB\", \"CurveColor\": \"#00FF00\", \"Visible\": true, "_qs + cstrCurves + u"}"_qs);
    std::unique_ptr<TTestClass> lobjClass = NewClass();
    lobjClass->Draw(lobjComponent, false);
    TChartSeries* lobjMin = SeriesAt(lobjComponent, u"Properties.Curves.@.Min"_qs);
    TChartSeries* lobjCenter = SeriesAt(lobjComponent, u"Properties.Curves.@.Center"_qs);
    TChartSeriesGroup* lobjGroup = lobjMin->Group();

    // Emptying Max should remove its series. Center gets a different three-point curve.
    lobjComponent.FindAndWriteAsString(u"Properties.Curves.@.Max"_qs, QString());
    lobjComponent.FindAndWriteAsString(u"Properties.Curves.@.Center"_qs,
                                       u"1.00,300.00 2.00,250.00 3.00,200.00"_qs);
    mobjHost.mintSelected = 0;
    // Refresh redraws with ablnUpdate set, so the pane gets an update call instead of a second
    // append.
    lobjClass->Refresh(lobjComponent);

    EXPECT_FALSE(mobjHost.marrPane.back().mblnAppend);
    EXPECT_EQ(mobjHost.mobjScene.GroupCount(), 2);
    EXPECT_EQ(Node(lobjComponent, u"Properties.Curves.@.Max"_qs)->ObjectReference(), nullptr);
    // The same series objects are reused, not recreated, so pointers taken before the refresh stay
    // valid.
    EXPECT_EQ(SeriesAt(lobjComponent, u"Properties.Curves.@.Min"_qs), lobjMin);
    EXPECT_EQ(SeriesAt(lobjComponent, u"Properties.Curves.@.Center"_qs), lobjCenter);
    EXPECT_EQ(Tags(*lobjGroup), (QList<int>{1, 2}));
    EXPECT_EQ(lobjCenter->Count(), 3); // refilled, not appended to
    // Width goes from 2 to 5 because mintSelected now equals the component's index 0. The
    // component's own CurveColor overrides the user-options colour.
    EXPECT_EQ(lobjMin->Width(), 5.0);  // now the selected component
    EXPECT_EQ(lobjMin->Color(), QColor(0, 255, 0));
}

TEST_F(ComponentClassTest, RefilledKeyKeepsTheSeriesInKeyOrder)
{
    TKVLDataObjectDictionary& lobjComponent =
        AddComponent(u"{\"Symbol\": \"CB\", \"Visible\": true, "_qs + cstrCurves + u"}"_qs);
    std::unique_ptr<TTestClass> lobjClass = NewClass();
    lobjClass->Draw(lobjComponent, false);
    TChartSeriesGroup* lobjGroup = SeriesAt(lobjComponent, u"Properties.Curves.@.Min"_qs)->Group();

    const QString lstrMin = lobjComponent.FindAndReadAsString(u"Properties.Curves.@.Min"_qs);
    lobjComponent.FindAndWriteAsString(u"Properties.Curves.@.Min"_qs, QString());
    lobjClass->Draw(lobjComponent, true);
    // With Min emptied only Center and Max (tags 2 and 3) remain. Refilling Min must insert it in
    // front of them, not append it after Max.
    EXPECT_EQ(Tags(*lobjGroup), (QList<int>{2, 3}));
    lobjComponent.FindAndWriteAsString(u"Properties.Curves.@.Min"_qs, lstrMin);
    lobjClass->Draw(lobjComponent, true);
    // The band fill walks the series in group order, so Min must come first again.
    EXPECT_EQ(Tags(*lobjGroup), (QList<int>{1, 2, 3}));
    EXPECT_EQ(SeriesAt(lobjComponent, u"Properties.Curves.@.Max"_qs)->Group(), lobjGroup);
}

TEST_F(ComponentClassTest, DrawVisibilityAndMalformedCurves)
{
    TKVLDataObjectDictionary& lobjComponent =
        AddComponent(u"{\"Symbol\": \"CB\", \"Visible\": false, "_qs + cstrCurves + u"}"_qs);
    std::unique_ptr<TTestClass> lobjClass = NewClass();
    lobjClass->Draw(lobjComponent, false);
    TChartSeries* lobjMax = SeriesAt(lobjComponent, u"Properties.Curves.@.Max"_qs);
    // Visible false leaves every series inactive even though no CurveVisible entry exists.
    EXPECT_FALSE(lobjMax->Active());
    const QList<QPointF> larrBefore = lobjMax->Values();

    // A bad text is a catalogue fault: it propagates, and the chart keeps what it had.
    lobjComponent.FindAndWriteAsString(u"Properties.Curves.@.Max"_qs, u"1.00,2.00 x,3.00"_qs);
    EXPECT_THROW(lobjClass->Draw(lobjComponent, true), TKVLError);
    EXPECT_EQ(lobjMax->Values(), larrBefore);
}

TEST_F(ComponentClassTest, RemoveChartObjectsDropsGroupsAndLinks)
{
    TKVLDataObjectDictionary& lobjComponent =
        AddComponent(u"{\"Symbol\": \"CB\", \"Visible\": true, "_qs + cstrCurves + u"}"_qs);
    NewClass()->Draw(lobjComponent, false);
    // Static, so it needs only the host and the component, not a class instance. Afterwards every
    // group is gone from the scene and every node link is cleared.
    TTSNComponentClass::RemoveChartObjects(mobjHost, lobjComponent);
    EXPECT_EQ(mobjHost.mobjScene.GroupCount(), 0);
    for (const char* lstrPath : {"Properties.Curves.@", "Properties.Curves.LTD", "Properties.Curves.@.Min"})
        EXPECT_EQ(Node(lobjComponent, QString::fromUtf8(lstrPath))->ObjectReference(), nullptr) << lstrPath;
}

TEST_F(ComponentClassTest, DrawOfAComponentWithoutPropertiesIsAClearError)
{
    // The component has Data but no Properties. The error must name the missing key instead of
    // failing deeper in the draw.
    mobjDocument.Parse(u"{\"Components\": [{\"Data\": {\"Category\": \"MCCB\"}}]}"_qs);
    auto& lobjComponent = *mobjDocument.Data()->GetArray(u"Components"_qs)->GetValue(0)->AsDictionary();
    try {
        NewClass()->Draw(lobjComponent, false);
        ADD_FAILURE() << "no error";
    } catch (const TKVLError& e) {
        EXPECT_TRUE(e.Message().contains(u"\"Properties\""_qs)) << e.Message().toStdString();
    }
}

TEST_F(ComponentClassTest, PrintFillsTheCommonColumns)
{
    // The label path matches the key passed to SettingText in TTestClass::Print, so "Rated
    // current" replaces the key text.
    mobjHost.mobjLang.Parse(
        u"{\"Label\": {\"Report\": {\"Label\": {\"RatedCurrent\": \"Rated current\"}}}}"_qs);
    TKVLDataObjectDictionary& lobjComponent =
        AddComponent(u"{\"Symbol\": \"CB\", \"Caption\": \"English=`Main`\", \"Visible\": true}"_qs);
    TTSNReportRow lobjRow;
    NewClass()->Print(lobjComponent, lobjRow);
    // Label and Description stay empty with no source in this component. ModelNo is the English
    // value of Data.ModelType, and Caption the English value of Properties.Caption.
    EXPECT_EQ(lobjRow.value(u"Label"_qs), u"");
    EXPECT_EQ(lobjRow.value(u"ModelNo"_qs), u"NF 100 type");
    EXPECT_EQ(lobjRow.value(u"Caption"_qs), u"Main");
    EXPECT_EQ(lobjRow.value(u"Description"_qs), u"");
    EXPECT_EQ(lobjRow.value(u"SettingsU"_qs), u"Rated current : <b><u>100A</u></b>");
    EXPECT_TRUE(lobjRow.contains(u"SettingsL"_qs));
}

TEST_F(ComponentClassTest, CurveExistsLooksAnywhereUnderPlot)
{
    struct TCase
    {
        QString mstrData;
        bool mblnMin, mblnCenter, mblnMax;
    };
    // Only keys under Data.Plot count, at any depth and through arrays as well as dictionaries. A
    // blank or empty string does not count. Any other value does, including a nested dictionary or
    // the number 0. Keys outside Plot are ignored.
    const TCase larrCases[] = {
        {"{\"Plot\": {\"A\": {\"Center\": {\"x\": 1}}}}", false, true, false},
        {"{\"Plot\": {\"Center\": \"  \", \"Min\": \"1.00,2.00\"}}", true, false, false},
        {"{\"Plot\": [{\"Max\": \"1.00,2.00\"}, {\"Min\": 0}]}", true, false, true},
        {"{\"Plot\": {\"LTD\": {\"Min\": \"\", \"Max\": \"1,1\"}}}", false, false, true},
        {"{\"Min\": \"1,1\", \"Center\": \"1,1\"}", false, false, false},
    };
    for (const TCase& c : larrCases) {
        TKVLDataObject lobjComponent;
        lobjComponent.Parse(u"{\"Data\": "_qs + c.mstrData + u", \"Properties\": {}}"_qs);
        // Outputs start true, so a case expecting false shows that CurveExists sets each flag
        // rather than only raising it.
        bool lblnMin = true, lblnCenter = true, lblnMax = true;
        NewClass()->CurveExists(*lobjComponent.Data(), lblnMin, lblnCenter, lblnMax);
        EXPECT_EQ(std::make_tuple(lblnMin, lblnCenter, lblnMax),
                  std::make_tuple(c.mblnMin, c.mblnCenter, c.mblnMax))
            << c.mstrData.toStdString();
    }
}

TEST_F(ComponentClassTest, CheckUpdateClassifiesAgainstTheCatalogue)
{
    struct TCase
    {
        const char* mstrName;
        QString mstrSubCategory;
        int mintRevision;
        QString mstrCreated;
        int mintDeprecated;
        bool mblnRow;
        int mintDBRevision;
        QString mstrDBCreated;
        int mintDBDeprecated;
        TTSNComponentUpdateType menmExpected;
    };
    // A higher catalogue revision gives Updated even when its creation date is older. An equal
    // revision with a later creation date gives Modified. A withdrawn flag on either side gives
    // Deprecated. With no row, only the document's own flag counts. An unresolvable subcategory
    // gives NoUpdate and reads no row.
    const TCase larrCases[] = {
        {"same", "", 2, "20240101", 0, true, 2, "20240101", 0, tsnNoUpdate},
        {"newer revision", "", 1, "20240101", 0, true, 2, "20230101", 0, tsnUpdated},
        {"newer creation", "", 2, "20240101", 0, true, 2, "20240102", 0, tsnModified},
        {"document newer", "", 3, "20250101", 0, true, 2, "20240101", 0, tsnNoUpdate},
        {"withdrawn row", "", 1, "20240101", 0, true, 5, "20250101", 1, tsnDeprecated},
        {"withdrawn document", "", 2, "20240101", 1, true, 2, "20240101", 0, tsnDeprecated},
        {"no row", "", 1, "20240101", 0, false, 0, "", 0, tsnNoUpdate},
        {"no row, withdrawn", "", 1, "20240101", 1, false, 0, "", 0, tsnDeprecated},
        {"no class", "Unknown.Family", 1, "20240101", 1, true, 9, "20990101", 1, tsnNoUpdate},
    };
    for (const TCase& c : larrCases) {
        TTSNComponentInfo lobjRow = Row(1, "MCCB", c.mstrSubCategory, "NF-100");
        lobjRow.mintRevision = c.mintDBRevision;
        lobjRow.mstrCreated = c.mstrDBCreated;
        lobjRow.mintDeprecated = c.mintDBDeprecated;
        lobjRow.mstrNotification = u"English=`Curve data corrected`"_qs;
        mobjHost.marrRows.clear();
        if (c.mblnRow)
            mobjHost.marrRows.push_back(lobjRow);

        TKVLDataObject lobjComponent;
        lobjComponent.Parse(
            u"{\"Data\": {\"Category\": \"MCCB\", \"SubCategory\": \"%1\", \"Manufacturer\": \"Korvane "
            u"Electric\", "
            "\"ModelNo\": \"NF-100\", \"Revision\": %2, \"Create\": \"%3\", \"Deprecated\": %4, "
            "\"ReplacedTo\": \"NF-125\"}}"_qs.arg(c.mstrSubCategory)
                .arg(c.mintRevision)
                .arg(c.mstrCreated)
                .arg(c.mintDeprecated));
        TTSNComponentUpdateInfo lrecInfo;
        // A leftover value from a previous call; the check must reset the record before filling
        // it.
        lrecInfo.mintDBRevision = 77; // stale values must not survive
        EXPECT_EQ(TTSNComponentClass::CheckUpdate(mobjHost, *lobjComponent.Data(), lrecInfo), c.menmExpected)
            << c.mstrName;
        EXPECT_EQ(lrecInfo.menmUpdateType, c.menmExpected) << c.mstrName;
        EXPECT_EQ(lrecInfo.mintRevision, c.mintRevision) << c.mstrName;
        EXPECT_EQ(lrecInfo.mstrReplacedTo, u"NF-125") << c.mstrName;
        // The catalogue row's revision and notification are copied only when the row was found and
        // the family has a class. Otherwise the catalogue fields stay at their reset values.
        const bool lblnRowRead = c.mblnRow && c.mstrSubCategory.isEmpty();
        EXPECT_EQ(lrecInfo.mintDBRevision, lblnRowRead ? c.mintDBRevision : 0) << c.mstrName;
        EXPECT_EQ(lrecInfo.mstrDBNotification.isEmpty(), !lblnRowRead) << c.mstrName;
    }
}

TEST_F(ComponentClassTest, ReplacedToModelTypesNameTheRowsThatExist)
{
    TTSNComponentInfo lobjA = Row(1, "MCCB", "", "NF-125");
    lobjA.mstrModelType = u"English=`NF 125 type`\tJapanese=`NF125形`"_qs;
    TTSNComponentInfo lobjC = Row(3, "MCCB", "", "NF-160");
    TTSNComponentInfo lobjOther = Row(4, "ELCB", "", "NF-140");
    mobjHost.marrRows = {lobjA, lobjC, lobjOther};
    // The text splits on "|" and empty parts are skipped. Each part is looked up under the same
    // category and manufacturer, so NF-140, an ELCB, drops out. The English model type is used
    // when present, else the model number, and results join with ", ".
    EXPECT_EQ(TTSNComponentClass::GetReplacedToModelTypes(mobjHost, "MCCB", "Korvane Electric",
                                                          "NF-125|NF-140||NF-160"),
              u"NF 125 type, NF-160");
    EXPECT_EQ(TTSNComponentClass::GetReplacedToModelTypes(mobjHost, "MCCB", "Aldmark", "NF-125"), u"");
    EXPECT_EQ(TTSNComponentClass::GetReplacedToModelTypes(mobjHost, "MCCB", "Korvane Electric", ""), u"");
}

TEST_F(ComponentClassTest, UpdateComponentReplacesDataAndKeepsProperties)
{
    TKVLDataObjectDictionary& lobjComponent =
        AddComponent(u"{\"Symbol\": \"CB\", \"Caption\": \"English=`Main`\"}"_qs);
    lobjComponent.GetDictionary(u"Data"_qs)->WriteAsString(u"Manufacturer"_qs, u"Korvane Electric"_qs);
    const QString lstrProperties = lobjComponent.GetDictionary(u"Properties"_qs)->ToString();
    std::unique_ptr<TTestClass> lobjClass = NewClass();

    // No catalogue row matches yet, so the component stays exactly as it was and Data remains the
    // first key.
    EXPECT_FALSE(lobjClass->UpdateComponent(lobjComponent)); // not in the catalogue: left alone
    EXPECT_EQ(lobjComponent.GetKey(0), u"Data");

    mobjHost.marrRows = {Row(1, "MCCB", "", "NF-100",
                             u"{\"Category\": \"MCCB\", \"ModelNo\": \"NF-100\", \"Revision\": 4}"_qs)};
    // Data is replaced by the catalogue row's data. The new Data ends up after Properties, while
    // Properties keeps its exact text.
    EXPECT_TRUE(lobjClass->UpdateComponent(lobjComponent));
    ASSERT_EQ(lobjComponent.GetCount(), 2);
    EXPECT_EQ(lobjComponent.GetKey(0), u"Properties");
    EXPECT_EQ(lobjComponent.GetKey(1), u"Data");
    EXPECT_EQ(lobjComponent.FindAndReadAsString(u"Data.Revision"_qs), u"4");
    EXPECT_EQ(lobjComponent.GetDictionary(u"Properties"_qs)->ToString(), lstrProperties);
}

} // namespace
