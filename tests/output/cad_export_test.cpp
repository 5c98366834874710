/*
 * Tests the export of a study's curves into a DXF drawing built on a generated scale-sheet
 * template, and checks the shipped templates themselves. Each fixture test first parses diagram
 * items into a study through SetItems. Export then builds a template for one DXF version, adds the
 * study to it with a fixed timestamp, and reloads the saved bytes, so every check sees what a
 * reader of the file would parse. OnLayer and NewLayers pick out the entities and the '$'-prefixed
 * layers the export created, and mobjResult holds the counts from the last Export. SetItems must
 * run before Export, because it wires the components, chart coordinates and language into the
 * export source.
 */
#include "output/cad_export.h"
#include "output/scale_template_dxf.h"

#include "curves/chart_coordinates.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

std::string S(const QString& astrText)
{
    // Converts to std::string, the form that most comparisons and trace messages below use.
    return astrText.toStdString();
}

// A sheet like the shipped A3 one: 1 A at (35, 75), 50 mm a decade, up to 100 kA and 10000 s.
TScaleSheet Sheet()
{
    // The geometry is parsed from a JSON entry and read through TScaleGeometry::Read. The sheet
    // size, name and axis texts are then set directly on the sheet.
    TKVLDataObject objEntry;
    objEntry.Parse(QStringLiteral(
        R"({"X": 35, "Y": 75, "MinA": 1, "MaxA": 100000, "MinS": 0.01, "MaxS": 10000, "DecadeSize": 50})"));
    const TKVLFmxLang objLang;
    TScaleSheet objSheet;
    objSheet.mobjGeometry = TScaleGeometry::Read(*objEntry.Data(), QStringLiteral("A3"), objLang);
    // Later tests reuse this width and height when they set up the sheet annotations, so both must
    // stay in the sheet's own units.
    objSheet.mdblWidth = 297;
    objSheet.mdblHeight = 420;
    objSheet.mstrName = QStringLiteral("A3");
    objSheet.mstrTitle = QStringLiteral("Time-current characteristics");
    objSheet.mstrAxisA = QStringLiteral("Current [A]");
    objSheet.mstrAxisS = QStringLiteral("Time [s]");
    return objSheet;
}

// One diagram item as the document holds it; aarrCurves are point lists in amperes and seconds,
// stored in chart coordinates as the classes store them.
QString Item(const TChartCoordinates& aobjChart, const QString& astrCategory, const QString& astrSubCategory,
             const QString& astrModel, bool ablnVisible, const std::vector<std::vector<QPointF>>& aarrCurves,
             const QString& astrExtra = {})
{
    // Builds at most three curves, keyed Min, Center and Max in list order. Any curve past the
    // third is dropped, and an empty list gives an empty Curves object.
    QStringList arrCurves;
    const char* arrKeys[] = {"Min", "Center", "Max"};
    for (std::size_t i = 0; i < aarrCurves.size() && i < 3; ++i) {
        TPointFArray arrPoints;
        for (const QPointF& recAS : aarrCurves[i])
            arrPoints.append(aobjChart.AStoXY(recAS));
        arrCurves << QStringLiteral("\"%1\": \"%2\"").arg(arrKeys[i], TKVLPointFHelper::XYArrayToString(arrPoints));
    }
    // astrExtra fills %5 as it stands, just before Curves, so a caller must end it with a comma,
    // as the CircleMark items do. The colour #C00000 is what the layer-colour checks expect back.
    return QStringLiteral(R"({"Data": {"Category": "%1", "SubCategory": "%2", "ModelNo": "%3"},
"Properties": {"CurveColor": "#C00000", "Visible": %4, "CurveVisible": {"Min": true, "Center": true, "Max": true},
%5 "Curves": {"@": {%6}}}})")
        .arg(astrCategory, astrSubCategory, astrModel, ablnVisible ? QStringLiteral("true") : QStringLiteral("false"),
             astrExtra, arrCurves.join(QStringLiteral(", ")));
}

// Holds the study, chart, language and export source for one test. mobjSource points at mobjChart
// and mobjLang, so those members must outlive every Export.
class TCadExportTest : public ::testing::Test
{
protected:
    // Parses the items as the study's Components.
    void SetItems(const QStringList& aarrItems)
    {
        // Joins the items into one Components array. Reparsing replaces the previous study, so
        // each call resets what the next Export sees.
        mobjStudy.Parse(QStringLiteral("{\"Components\": [%1]}").arg(aarrItems.join(QStringLiteral(",\n"))));
        // The source keeps the array taken from mobjStudy, so after every reparse it has to be
        // reassigned here.
        mobjSource.mobjComponents = mobjStudy.Data()->GetArray(QStringLiteral("Components"));
        mobjSource.mobjCoordinates = &mobjChart;
        mobjSource.mobjLang = &mobjLang;
    }

    // Trimming defaults to cintTrimAll; pass 0 to keep vertices that fall outside the drawing
    // area. The export time is fixed so that the header stamps can be compared exactly.
    std::unique_ptr<TKVLDxf> Export(const QString& astrVersion, int aintTrimming = cintTrimAll)
    {
        // Through the bytes, so that what is checked is what a reader gets.
        std::unique_ptr<TKVLDxf> objTemplate = BuildScaleTemplate(Sheet(), astrVersion);
        // Changes the template in place and records the layer, entity, label and text counts in
        // mobjResult for the test to check.
        mobjResult = AddStudyToDxf(*objTemplate, mobjSource, Sheet().mobjGeometry, aintTrimming,
                                   QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1)));
        auto objDxf = std::make_unique<TKVLDxf>();
        // Save and reload, so the drawing returned is the one the written bytes describe, not the
        // object that was edited.
        objDxf->LoadFromBytes(objTemplate->SaveToBytes());
        return objDxf;
    }

    // Group code 8 holds an entity's layer name. Only the direct items of the entities section are
    // scanned.
    static std::vector<const TKVLDxfItem*> OnLayer(const TKVLDxf& aobjDxf, const QString& astrLayer)
    {
        std::vector<const TKVLDxfItem*> arrItems;
        for (const auto& objEntity : aobjDxf.EntitiesSection()->Items()) {
            if (objEntity->PairValue(8) == astrLayer)
                arrItems.push_back(objEntity.get());
        }
        return arrItems;
    }

    // Layers the export adds start with '$', and group 2 holds the name. Layers without that
    // prefix, such as TEXT or LEGEND, are skipped, so only the layers made for exported items
    // remain.
    static QStringList NewLayers(const TKVLDxf& aobjDxf)
    {
        QStringList arrNames;
        for (const auto& objLayer : aobjDxf.TablesSection()->Table(u"LAYER")->Items()) {
            const QString strName = objLayer->PairValue(2);
            if (strName.startsWith(QLatin1Char('$')))
                arrNames << strName;
        }
        return arrNames;
    }

    TChartCoordinates mobjChart;
    TKVLFmxLang mobjLang;
    TKVLDataObject mobjStudy;
    TDxfExportSource mobjSource;
    // Counts from the most recent Export; each call overwrites them.
    TDxfExportResult mobjResult;
};

// Five points whose time falls as the current rises. All of them lie inside the sheet's 1 A to 100
// kA and 0.01 s to 10000 s range, so trimming keeps every point.
const std::vector<QPointF> carrCurve = {{10, 1000}, {30, 100}, {200, 10}, {2000, 0.1}, {5000, 0.02}};

} // namespace

// For each version this checks which entity type carries the curves and whether owner handles,
// true colour and extension dictionaries appear. It also checks how many objects the export adds.
TEST_F(TCadExportTest, EachVersionGetsItsOwnRecords)
{
    SetItems({Item(mobjChart, "MCCB", "ThermalMagnetic", "KM-400 3P/400", true, {carrCurve, carrCurve})});
    struct TCase
    {
        const char* mpszVersion;
        const char* mpszLayer;
        const char* mpszEntity;
        int mintObjects; // DICTIONARY and XRECORD per layer
    };
    // "KM-400 3P/400" becomes "$1-KM-400_3P_400": the space and the slash turn into underscores,
    // and the name gets a '$' and the item's position in front.
    for (const TCase& objCase : {TCase{"AC1009", "$1-KM-400_3P_400", "POLYLINE", 0},
                                 TCase{"AC1015", "$1-KM-400_3P_400", "LWPOLYLINE", 2},
                                 TCase{"AC1021", "$1-KM-400_3P_400", "LWPOLYLINE", 2}}) {
        SCOPED_TRACE(objCase.mpszVersion);
        const QString strVersion = QString::fromLatin1(objCase.mpszVersion);
        // The objects of a fresh template are counted, so that only the objects the export adds
        // are compared. For the version that is not modern the count is left at 0 and not used.
        const int intObjectsBefore = DxfVersionIsModern(strVersion)
                                         ? int(BuildScaleTemplate(Sheet(), strVersion)->ObjectsSection()->Items().size())
                                         : 0;
        const std::unique_ptr<TKVLDxf> objDxf = Export(strVersion);
        EXPECT_EQ(mobjResult.mintLayers, 1);
        // The one item has two curves, Min and Center, which give two entities.
        EXPECT_EQ(mobjResult.mintEntities, 2);
        ASSERT_EQ(NewLayers(*objDxf), QStringList{QString::fromLatin1(objCase.mpszLayer)});
        const TKVLDxfLayer* objLayer = nullptr;
        for (const auto& objEntry : objDxf->TablesSection()->Table(u"LAYER")->Items()) {
            if (objEntry->PairValue(2) == QLatin1String(objCase.mpszLayer))
                objLayer = dynamic_cast<const TKVLDxfLayer*>(objEntry.get());
        }
        ASSERT_NE(objLayer, nullptr);
        const std::vector<const TKVLDxfItem*> arrEntities = OnLayer(*objDxf, QString::fromLatin1(objCase.mpszLayer));
        ASSERT_EQ(arrEntities.size(), 2u);
        EXPECT_EQ(S(arrEntities[0]->Key()), objCase.mpszEntity);
        // The indexed colour derived from #C00000 is set in every version. The 24-bit value is set
        // only in modern versions.
        EXPECT_EQ(objLayer->ColorNo(), TKVLDxf::RGBToColorNo(0xFFC00000u));
        if (DxfVersionIsModern(strVersion)) {
            EXPECT_EQ(objLayer->ColorRGB(), 0xC00000u);
            // Group 330 of each entity must name the handle of the first block record.
            EXPECT_EQ(S(arrEntities[0]->PairValue(330)),
                      S(objDxf->TablesSection()->Table(u"BLOCK_RECORD")->Items().front()->PairValue(5)));
            // The layer points at its new dictionary, whose record points back.
            const TKVLDxfPairs& arrPairs = objLayer->Pairs();
            // The ACAD_XDICTIONARY group is followed by the pair that holds the dictionary's
            // handle, hence the +1.
            const int intGroup = TKVLDxf::FindAppDefinedGroup(arrPairs, QStringLiteral("ACAD_XDICTIONARY"));
            ASSERT_GE(intGroup, 0);
            const QString strDictionary = arrPairs.at(std::size_t(intGroup) + 1).Value();
            const auto& arrObjects = objDxf->ObjectsSection()->Items();
            // The export appends exactly a dictionary and then an XRECORD, so the dictionary sits
            // second to last.
            ASSERT_EQ(int(arrObjects.size()), intObjectsBefore + objCase.mintObjects);
            EXPECT_EQ(arrObjects[arrObjects.size() - 2]->PairValue(5), strDictionary);
            EXPECT_EQ(arrObjects.back()->Key(), QStringLiteral("XRECORD"));
        } else {
            // Older files carry neither true colour (group 420) nor owner handles, and their
            // POLYLINE closes with a SEQEND record.
            EXPECT_FALSE(objLayer->FindPair(420));
            EXPECT_FALSE(arrEntities[0]->FindPair(330));
            EXPECT_EQ(S(arrEntities[0]->EndRecord()->Key()), "SEQEND");
        }
    }
}

// Maps each exported vertex back through the sheet geometry and expects the original amperes and
// seconds within 0.1 percent, for both polyline forms.
TEST_F(TCadExportTest, VerticesGoBackToTheCurveThroughTheSheet)
{
    SetItems({Item(mobjChart, "MCCB", "ThermalMagnetic", "KM-63", true, {carrCurve})});
    for (const char* pszVersion : {"AC1009", "AC1021"}) {
        // Trimming is off so that every input point survives as a vertex.
        const std::unique_ptr<TKVLDxf> objDxf = Export(QString::fromLatin1(pszVersion), 0);
        const TKVLDxfItem* objEntity = OnLayer(*objDxf, QStringLiteral("$1-KM-63")).at(0);
        std::vector<QPointF> arrVertices;
        // Modern versions give LWPOLYLINE objects. Otherwise the entity is taken to be the
        // POLYLINE class.
        if (const auto* objLight = dynamic_cast<const TKVLDxfLWPolylineObject*>(objEntity))
            arrVertices = objLight->VertexArray();
        else
            arrVertices = dynamic_cast<const TKVLDxfPolylineObject*>(objEntity)->VertexArray();
        ASSERT_EQ(arrVertices.size(), carrCurve.size()) << pszVersion;
        for (std::size_t i = 0; i < carrCurve.size(); ++i) {
            const QPointF recAS = Sheet().mobjGeometry.XYtoAS(arrVertices[i]);
            // The test compares ratios rather than differences because the values span 0.02 s up
            // to 5000 A.
            EXPECT_NEAR(recAS.x() / carrCurve[i].x(), 1.0, 1e-3) << pszVersion << " vertex " << i;
            EXPECT_NEAR(recAS.y() / carrCurve[i].y(), 1.0, 1e-3) << pszVersion << " vertex " << i;
        }
    }
}

TEST_F(TCadExportTest, LayersAreNumberedByPositionWithTheDigitsOfTheCount)
{
    // Ten items that are not text tools (one hidden) and a text tool at the front: two digits, the
    // number is the position in the whole list.
    QStringList arrItems{Item(mobjChart, "TOOLS", "Text", "TEXT", true, {})};
    for (int i = 0; i < 10; ++i)
        arrItems << Item(mobjChart, "MCCB", "ThermalMagnetic", QStringLiteral("KM-%1").arg(i), i != 4, {carrCurve});
    SetItems(arrItems);
    const QStringList arrLayers = NewLayers(*Export(cstrDxfVersion2000));
    // Eleven items in all. The text tool and the hidden KM-4 get no layer, which leaves nine.
    // Position 6 (KM-4) is missing, so the fifth layer is $07-KM-5, and KM-9 at position 11 is
    // last.
    ASSERT_EQ(arrLayers.size(), 9);
    EXPECT_EQ(S(arrLayers.front()), "$02-KM-0");
    EXPECT_EQ(S(arrLayers.at(3)), "$05-KM-3");
    EXPECT_EQ(S(arrLayers.at(4)), "$07-KM-5");
    EXPECT_EQ(S(arrLayers.back()), "$11-KM-9");

    // Now ten items remain: the text tool and KM-0 to KM-8. Only nine of them are not text tools,
    // so one digit is used, while KM-0 keeps position 2.
    SetItems(arrItems.mid(0, 10));
    EXPECT_EQ(S(NewLayers(*Export(cstrDxfVersion2000)).front()), "$2-KM-0");
}

TEST_F(TCadExportTest, TrimmingCutsAtTheChosenSides)
{
    // From 0.1 A (left of the sheet) to 1 MA (right of it) at times inside the range.
    const std::vector<QPointF> arrWide = {{0.1, 1000}, {10, 100}, {1000000, 1}};
    SetItems({Item(mobjChart, "MCCB", "ThermalMagnetic", "KM", true, {arrWide})});
    // DrawingRect gives the sheet edges that trimmed vertices are clipped to.
    const TChartRect recRect = Sheet().mobjGeometry.DrawingRect();
    // Each call exports again. Returning the vector by value copies it out before the drawing is
    // freed.
    const auto Vertices = [&](int aintTrimming) {
        const std::unique_ptr<TKVLDxf> objDxf = Export(cstrDxfVersion2000, aintTrimming);
        return static_cast<const TKVLDxfLWPolylineObject*>(OnLayer(*objDxf, QStringLiteral("$1-KM")).at(0))->VertexArray();
    };
    // 0.1 A lies a decade left of the 1 A edge and 1 MA a decade right of 100 kA, so the untrimmed
    // ends fall outside both sides.
    const std::vector<QPointF> arrUncut = Vertices(0);
    EXPECT_LT(arrUncut.front().x(), recRect.Left);
    EXPECT_GT(arrUncut.back().x(), recRect.Right);
    const std::vector<QPointF> arrCut = Vertices(cintTrimAll);
    // With full trimming, both ends land on the side edges within 1e-9.
    EXPECT_NEAR(arrCut.front().x(), recRect.Left, 1e-9);
    EXPECT_NEAR(arrCut.back().x(), recRect.Right, 1e-9);
    // tsLeft alone clips only the left end, and the right end stays outside.
    const std::vector<QPointF> arrLeftOnly = Vertices(tsLeft);
    EXPECT_NEAR(arrLeftOnly.front().x(), recRect.Left, 1e-9);
    EXPECT_GT(arrLeftOnly.back().x(), recRect.Right);
}

TEST_F(TCadExportTest, ItemsOffTheSheetLeaveNoLayerAndNoHandle)
{
    // 0.001 A and 0.01 A lie below the sheet's 1 A minimum, so no part of this curve reaches the
    // sheet.
    const std::vector<QPointF> arrOutside = {{0.001, 0.001}, {0.01, 0.002}};
    SetItems({Item(mobjChart, "MCCB", "ThermalMagnetic", "OUT", true, {arrOutside}),
              Item(mobjChart, "MCCB", "ThermalMagnetic", "IN", true, {carrCurve})});
    const std::unique_ptr<TKVLDxf> objTemplate = BuildScaleTemplate(Sheet(), cstrDxfVersion2000);
    // The seed is the next handle of an untouched template. Export builds its template the same
    // way, so new handles continue from this value.
    const quint64 intSeed = objTemplate->NextHandle();
    const std::unique_ptr<TKVLDxf> objDxf = Export(cstrDxfVersion2000);
    // OUT takes position 1 yet gets no layer, and IN keeps its position 2.
    EXPECT_EQ(NewLayers(*objDxf), QStringList{QStringLiteral("$2-IN")});
    // Layer, dictionary, record and polyline: four handles, in a row from the old seed.
    EXPECT_EQ(objDxf->NextHandle(), intSeed + 4);
    std::set<quint64> setHandles;
    int intCount = 0;
    // Walks every section except HEADER, with all children and end records, counting handles. The
    // count shows that none repeats, and the later check keeps all of them below the next free
    // handle.
    for (const auto& objSection : objDxf->Sections()) {
        // A std::function lets the lambda call itself for the child items.
        std::function<void(const TKVLDxfItem&)> Visit = [&](const TKVLDxfItem& aobjItem) {
            if (aobjItem.HasHandle()) {
                setHandles.insert(aobjItem.Handle());
                ++intCount;
            }
            for (const auto& objChild : aobjItem.Items())
                Visit(*objChild);
            if (aobjItem.EndRecord())
                Visit(*aobjItem.EndRecord());
        };
        if (objSection->Name() != QLatin1String("HEADER"))
            Visit(*objSection);
    }
    EXPECT_EQ(int(setHandles.size()), intCount) << "handles are unique";
    // The largest handle in use must stay below the next handle the drawing records.
    EXPECT_LT(*setHandles.rbegin(), objDxf->NextHandle());

    // The header is stamped even when nothing lands on the sheet.
    SetItems({Item(mobjChart, "MCCB", "ThermalMagnetic", "OUT", true, {arrOutside})});
    const std::unique_ptr<TKVLDxf> objEmpty = Export(cstrDxfVersion2007);
    EXPECT_TRUE(NewLayers(*objEmpty).isEmpty());
    // Both the creation stamp and the update stamp take the time that Export passed in.
    EXPECT_EQ(objEmpty->TDCreate(), QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1)));
    EXPECT_EQ(objEmpty->TDUpdate(), QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1)));
}

TEST_F(TCadExportTest, CircleMarkBecomesACircleOfItsSize)
{
    // A CircleMark with Size M must become one CIRCLE at its sheet position with radius 5 (group
    // 40), in both versions.
    SetItems({Item(mobjChart, "TOOLS", "CircleMark", "MARK", true, {{{100, 10}}},
                   QStringLiteral(R"("Position": "100,10", "Size": "M",)"))});
    for (const QString& strVersion : {cstrDxfVersionR12, cstrDxfVersion2000}) {
        const std::unique_ptr<TKVLDxf> objDxf = Export(strVersion);
        const std::vector<const TKVLDxfItem*> arrCircles = OnLayer(*objDxf, QStringLiteral("$1-MARK"));
        ASSERT_EQ(arrCircles.size(), 1u);
        const auto* objCircle = static_cast<const TKVLDxfEntity*>(arrCircles[0]);
        EXPECT_EQ(S(objCircle->Key()), "CIRCLE");
        EXPECT_EQ(objCircle->Point(), Sheet().mobjGeometry.AStoXY({100, 10}));
        EXPECT_DOUBLE_EQ(objCircle->FindPair(40)->ValueAsDouble(), 5.0);
    }
}

// Each malformed template must raise EKVLDxfError with a message, and must leave the existing
// output file and the folder as they were.
TEST_F(TCadExportTest, BadTemplatesGiveAMessageAndWriteNothing)
{
    SetItems({Item(mobjChart, "MCCB", "ThermalMagnetic", "KM", true, {carrCurve})});
    QTemporaryDir objDir;
    const QString strOut = objDir.filePath(QStringLiteral("out.dxf"));
    {
        // Seeds the output with known bytes, so that any overwrite, even a partial one, shows up.
        QFile objOld(strOut);
        ASSERT_TRUE(objOld.open(QIODevice::WriteOnly));
        objOld.write("previous");
    }
    const QByteArray bytGood = BuildScaleTemplate(Sheet(), cstrDxfVersion2000)->SaveToBytes();
    // Writes the good template again with one section left out. The EOF record is added by hand
    // because only the sections are written.
    const auto Without = [&](const char* apszSection) {
        TKVLDxf objDxf;
        objDxf.LoadFromBytes(bytGood);
        QByteArray bytOut;
        for (const auto& objSection : objDxf.Sections()) {
            if (objSection->Name() != QLatin1String(apszSection)) {
                TKVLDxfWriter objWriter(objDxf.Encoding());
                objSection->Write(objWriter);
                bytOut += objWriter.TakeBytes();
            }
        }
        return bytOut + "  0\r\nEOF\r\n";
    };
    QByteArray bytUnknown = bytGood;
    // Only the version string changes, so the rest still parses but the version is not recognised.
    bytUnknown.replace("AC1015", "XX1015");
    // The cases cover half a file, each missing section, a binary-DXF signature, an unrecognised
    // version and no bytes at all.
    const std::pair<const char*, QByteArray> arrCases[] = {
        {"truncated", bytGood.left(bytGood.size() / 2)},
        {"no header", Without("HEADER")},
        {"no tables", Without("TABLES")},
        {"no entities", Without("ENTITIES")},
        {"no objects", Without("OBJECTS")},
        {"binary", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + bytGood.left(64)},
        {"unknown version", bytUnknown},
        {"empty", QByteArray()},
    };
    for (const auto& [pszCase, bytTemplate] : arrCases) {
        const QString strTemplate = objDir.filePath(QStringLiteral("template.dxf"));
        QFile objFile(strTemplate);
        ASSERT_TRUE(objFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        objFile.write(bytTemplate);
        objFile.close();
        try {
            ExportDXF(strOut, strTemplate, mobjSource, Sheet().mobjGeometry, cintTrimAll);
            ADD_FAILURE() << pszCase << ": exported";
        } catch (const EKVLDxfError& objError) {
            EXPECT_FALSE(objError.Message().isEmpty()) << pszCase;
        }
        QFile objOut(strOut);
        ASSERT_TRUE(objOut.open(QIODevice::ReadOnly));
        EXPECT_EQ(objOut.readAll(), "previous") << pszCase;
        // Exactly two files may exist, the template and the old output, so no temporary or partial
        // file is left behind.
        EXPECT_EQ(QDir(objDir.path()).entryList(QDir::Files).size(), 2) << pszCase;
    }

    // A template with LF line ends is read like one with CR LF.
    const QString strTemplate = objDir.filePath(QStringLiteral("template.dxf"));
    QFile objFile(strTemplate);
    ASSERT_TRUE(objFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The same bytes with LF line ends must export one layer.
    objFile.write(QByteArray(bytGood).replace("\r\n", "\n"));
    objFile.close();
    EXPECT_EQ(ExportDXF(strOut, strTemplate, mobjSource, Sheet().mobjGeometry, cintTrimAll).mintLayers, 1);
}

// The shipped templates are what the generator makes of the scale lists, and go back out unchanged.
TEST(ScaleTemplates, ShippedTemplatesAreGeneratedAndRoundTrip)
{
    // Counts every template checked. Twelve are expected across both languages, so a scale or
    // format missing from Scale.conf fails here.
    int intChecked = 0;
    for (const char* pszLanguage : {"English", "Japanese"}) {
        // The templates are read from the source tree's resources for each language.
        const QString strFolder = QStringLiteral(TSN_SOURCE_DIR "/resources/Languages/%1/Scale").arg(pszLanguage);
        TKVLDataObject objList;
        objList.SetItemsText(ReadTextFile(strFolder + QStringLiteral("/Scale.conf")));
        objList.Parse();
        const TKVLFmxLang objLang;
        // Every export scale is crossed with every format, and each pair has its own template
        // path.
        for (const TScaleListEntry& objScale : ScaleEntries(*objList.Data(), cstrScaleKindExport)) {
            for (const TScaleFormat& objFormat : ScaleFormats(*objList.Data())) {
                const QString strPath = ExportTemplateFilePath(strFolder, *objList.Data(), objScale.mstrKey, objFormat);
                SCOPED_TRACE(S(strPath));
                QFile objFile(strPath);
                ASSERT_TRUE(objFile.open(QIODevice::ReadOnly));
                const QByteArray bytShipped = objFile.readAll();
                const TScaleSheet objSheet = TScaleSheet::FromDictionary(
                    *ScaleEntry(*objList.Data(), cstrScaleKindExport, objScale.mstrKey), objLang);
                // The shipped file must match the generator's output byte for byte, so any change
                // to the generator needs the templates regenerated.
                EXPECT_TRUE(BuildScaleTemplate(objSheet, DxfVersionOfFormat(objFormat.mstrVersion))->SaveToBytes() ==
                            bytShipped)
                    << "regenerate with tessarine-cli scale-templates";
                TKVLDxf objDxf;
                objDxf.LoadFromBytes(bytShipped);
                // Loading and saving must reproduce the bytes exactly, and the template must pass
                // the same check an export applies.
                EXPECT_TRUE(objDxf.SaveToBytes() == bytShipped);
                EXPECT_NO_THROW(CheckExportTemplate(objDxf));
                ++intChecked;
            }
        }
    }
    EXPECT_EQ(intChecked, 12);
}

// Real CAD readers: ezdxf reads every version of an export, finds one layer per item holding its
// polylines, and its audit reports no errors. Skipped where python3-ezdxf is not installed.
// A model name from the study with line breaks or other control characters cannot end a value early
// in any version: the drawing reads back whole, each layer named on one line and holding its curve.
TEST_F(TCadExportTest, LineBreaksInStudyTextsCannotBreakTheFile)
{
    SetItems({Item(mobjChart, "MCCB", "ThermalMagnetic", "KM-400", true, {carrCurve}),
              Item(mobjChart, "MCCB", "ThermalMagnetic", "KM-63", true, {carrCurve})});
    // The model name is rewritten after parsing. It then holds CR LF, a line that looks like an
    // end-of-file record, a tab and a Unicode line separator.
    mobjStudy.Data()->Find(QStringLiteral("Components[0].Data"))->AsDictionary()->WriteAsString(
        QStringLiteral("ModelNo"), QStringLiteral("KM-400\r\n  0\nEOF\tx\u2028y"));
    for (const QString& strVersion : {cstrDxfVersionR12, cstrDxfVersion2000, cstrDxfVersion2007}) {
        SCOPED_TRACE(S(strVersion));
        std::unique_ptr<TKVLDxf> objDxf;
        ASSERT_NO_THROW(objDxf = Export(strVersion));
        const QStringList arrLayers = NewLayers(*objDxf);
        ASSERT_EQ(arrLayers.size(), 2) << S(arrLayers.join(u'|'));
        for (const QString& strLayer : arrLayers) {
            // Characters below 0x20 and U+2028 must be gone from every layer name.
            EXPECT_FALSE(std::any_of(strLayer.begin(), strLayer.end(),
                                     [](QChar c) { return c.unicode() < 0x20 || c == QChar::LineSeparator; }))
                << S(strLayer);
            EXPECT_EQ(OnLayer(*objDxf, strLayer).size(), 1u) << S(strLayer);
        }
        // The first layer still begins with the plain part of the name.
        EXPECT_TRUE(arrLayers.first().startsWith(QStringLiteral("$1-KM-400"))) << S(arrLayers.first());
    }
}

TEST_F(TCadExportTest, EzdxfReadsAndAuditsEveryVersion)
{
    // Looks only in /usr/bin. A missing interpreter or module skips the test instead of failing
    // it.
    const QString strPython = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (strPython.isEmpty() || QProcess::execute(strPython, {QStringLiteral("-c"), QStringLiteral("import ezdxf")}) != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    SetItems({Item(mobjChart, "MCCB", "ThermalMagnetic", "KM-400", true, {carrCurve, carrCurve, carrCurve}),
              Item(mobjChart, "MCCB", "ThermalMagnetic", "KM-63 Größe", true, {carrCurve}),
              Item(mobjChart, "TOOLS", "CircleMark", "MARK", true, {{{100, 10}}},
                   QStringLiteral(R"("Position": "100,10", "Size": "L",)"))});
    QTemporaryDir objDir;
    // The script prints the version and the audit error count on the first line. The second line
    // is a sorted count of entities for each '$' layer and type.
    const char* cpszScript = R"(
import sys, ezdxf
from collections import Counter
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print(doc.dxfversion, len(auditor.errors))
print(sorted(Counter((e.dxf.layer, e.dxftype()) for e in doc.modelspace() if e.dxf.layer.startswith('$')).items()))
)";
    for (const QString& strVersion : {cstrDxfVersionR12, cstrDxfVersion2000, cstrDxfVersion2007}) {
        SCOPED_TRACE(S(strVersion));
        const QString strPath = objDir.filePath(strVersion + QStringLiteral(".dxf"));
        Export(strVersion)->SaveToFile(strPath);
        QProcess objProcess;
        objProcess.start(strPython, {QStringLiteral("-c"), QString::fromLatin1(cpszScript), strPath});
        // Waits up to 60 s for the script to finish.
        ASSERT_TRUE(objProcess.waitForFinished(60000));
        const QStringList arrLines = QString::fromUtf8(objProcess.readAllStandardOutput()).split(QLatin1Char('\n'));
        ASSERT_GE(arrLines.size(), 2) << S(QString::fromUtf8(objProcess.readAllStandardError()));
        // The reader must report the version that was written, with zero audit errors.
        EXPECT_EQ(S(arrLines.at(0)), S(strVersion + QStringLiteral(" 0")));
        const QString strPolyline = DxfVersionIsModern(strVersion) ? QStringLiteral("LWPOLYLINE") : QStringLiteral("POLYLINE");
        // The name with ß and ö goes through the same layer-name correction the export uses, which
        // depends on whether the version allows long names.
        const QString strSecond =
            TKVLDxf::GetCorrectLayerName(QStringLiteral("$2-KM-63 Größe"), DxfVersionHasLongNames(strVersion));
        // KM-400 has three curves, KM-63 has one, and the mark gives one CIRCLE.
        EXPECT_EQ(S(arrLines.at(1)), S(QStringLiteral("[(('$1-KM-400', '%1'), 3), (('%2', '%1'), 1), (('$3-MARK', 'CIRCLE'), 1)]")
                                            .arg(strPolyline, strSecond)));
    }
}

namespace {

// The TEXT entities of a drawing by layer, their texts in order.
std::map<QString, QStringList> TextsByLayer(const TKVLDxf& aobjDxf)
{
    // Group 8 is the layer and group 1 the text. Texts on the same layer are appended in file
    // order.
    std::map<QString, QStringList> objTexts;
    for (const auto& objEntity : aobjDxf.EntitiesSection()->Items()) {
        if (objEntity->Key() == QLatin1String("TEXT"))
            objTexts[objEntity->PairValue(8)].append(objEntity->PairValue(1));
    }
    return objTexts;
}

int Count(const std::vector<const TKVLDxfItem*>& aarrItems, const char* apszType)
{
    // Counts the items whose record key matches the given type.
    return int(std::count_if(aarrItems.begin(), aarrItems.end(), [&](const TKVLDxfItem* objItem) {
        return objItem->Key() == QLatin1String(apszType);
    }));
}

} // namespace

// The drawing names its curves without the program: each item's label (number and title) on its own
// layer, a leader where the label had to move, the text tools, the legend and the title block's values.
TEST_F(TCadExportTest, LabelsTextsLegendAndTitleBlockStandInEveryVersion)
{
    // Two visible curves, one text tool with a language-tagged text, and a hidden fourth item.
    SetItems({Item(mobjChart, "MCCB", "ThermalMagnetic", "KM-400", true, {carrCurve}),
              Item(mobjChart, "MCCB", "ThermalMagnetic", "KM-100", true, {carrCurve}),
              QStringLiteral(R"({"Data": {"Category": "TOOLS", "SubCategory": "Text"},
"Properties": {"Visible": true, "Text": "English=`Fault 12 kA`", "Position": "3000,300", "FontSize": 9}})"),
              Item(mobjChart, "MCCB", "ThermalMagnetic", "KM-OFF", false, {carrCurve})});
    TKVLDataObject objDocument;
    // The caption holds Han characters, which checks their encoding in versions without long
    // names.
    objDocument.Parse(QStringLiteral(
        R"({"Caption": "English=`Plant 3, 高圧 incomer`", "TitleBlock": {"Project": "Plant 3", "DrawingNo": "E-1023"}})"));
    mobjSource.mblnCurveLabels = true;
    mobjSource.mblnLegend = true;
    // Fills the source's title block values from the document, together with the name and the time
    // passed here, and sizes them to the sheet.
    SetSheetAnnotations(mobjSource, objDocument, QSizeF(Sheet().mdblWidth, Sheet().mdblHeight),
                        QStringLiteral("plant3"), QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1)));
    for (const QString& strVersion : {cstrDxfVersionR12, cstrDxfVersion2000, cstrDxfVersion2007}) {
        SCOPED_TRACE(S(strVersion));
        const std::unique_ptr<TKVLDxf> objDxf = Export(strVersion);
        const std::map<QString, QStringList> objTexts = TextsByLayer(*objDxf);
        // Two labels, because the hidden item gets none. The text tool is counted among the texts.
        EXPECT_EQ(mobjResult.mintLabels, 2);
        EXPECT_EQ(mobjResult.mintTexts, 1);
        EXPECT_EQ(objTexts.at(QStringLiteral("$1-KM-400")), QStringList{"1. KM-400"});
        EXPECT_EQ(objTexts.at(QStringLiteral("$2-KM-100")), QStringList{"2. KM-100"});
        EXPECT_EQ(objTexts.count(QStringLiteral("$4-KM-OFF")), 0u); // hidden items say nothing
        // The text tool's English value, without its language tag, lands on layer TEXT.
        EXPECT_EQ(objTexts.at(QStringLiteral("TEXT")), QStringList{"Fault 12 kA"});
        EXPECT_EQ(objTexts.at(QStringLiteral("LEGEND")), (QStringList{"1. KM-400", "2. KM-100"}));
        // Both curves start at one point: the second label moved, and only it has a leader.
        EXPECT_EQ(Count(OnLayer(*objDxf, QStringLiteral("$1-KM-400")), "LINE"), 1); // its legend stroke
        EXPECT_EQ(Count(OnLayer(*objDxf, QStringLiteral("$2-KM-100")), "LINE"), 2); // stroke and leader
        const QStringList& arrBlock = objTexts.at(QStringLiteral("TITLE-BLOCK"));
        // Versions without long names store non-ASCII characters as \U+ escapes, as the expected
        // title shows.
        const QString strTitle = DxfVersionHasLongNames(strVersion)
                                     ? QStringLiteral("Plant 3, 高圧 incomer")
                                     : QStringLiteral("Plant 3, \\U+9AD8\\U+5727 incomer");
        EXPECT_TRUE(arrBlock.contains(strTitle)) << S(arrBlock.join('|'));
        // The title block must hold the project, the drawing number, the export date in ISO form
        // and the name passed to SetSheetAnnotations.
        for (const char* pszValue : {"Plant 3", "E-1023", "2026-05-04", "plant3"})
            EXPECT_TRUE(arrBlock.contains(QString::fromUtf8(pszValue))) << pszValue;
        // The template's own cells carry the labels and the scale.
        const QStringList& arrSheet = objTexts.at(QStringLiteral("SCALE-TEXT"));
        for (const char* pszLabel : {"Project", "Drawing No.", "Checked by", "Scale", "A3"})
            EXPECT_TRUE(arrSheet.contains(QString::fromLatin1(pszLabel))) << pszLabel;
    }

    // Without the options nothing but the curves is added.
    mobjSource.mblnCurveLabels = false;
    mobjSource.mblnLegend = false;
    mobjSource.marrTitleBlock.clear();
    const std::unique_ptr<TKVLDxf> objPlain = Export(cstrDxfVersion2000);
    // Of the result counts, only the label count is checked. The text map must show no LEGEND,
    // TITLE-BLOCK or label layer.
    EXPECT_EQ(mobjResult.mintLabels, 0);
    const std::map<QString, QStringList> objPlainTexts = TextsByLayer(*objPlain);
    EXPECT_EQ(objPlainTexts.count(QStringLiteral("LEGEND")) +
                  objPlainTexts.count(QStringLiteral("TITLE-BLOCK")) +
                  objPlainTexts.count(QStringLiteral("$1-KM-400")),
              0u);
}

// Each decade line of a shipped template is numbered, the lowest included: a range kept in 32-bit
// floats reads 0.1 A as 0.100000001 and must not lose that decade.
TEST(ScaleTemplates, EveryDecadeOfEveryShippedSheetIsNumbered)
{
    const QString strFolder = QStringLiteral(TSN_SOURCE_DIR "/resources/Languages/English/Scale");
    TKVLDataObject objList;
    objList.SetItemsText(ReadTextFile(strFolder + QStringLiteral("/Scale.conf")));
    objList.Parse();
    const TKVLFmxLang objLang;
    // The expected numbers run through the current decades and then the time decades. A4L-30
    // starts at 0.1 A, the decade a float range would lose.
    const struct
    {
        const char* mpszKey;
        QStringList marrNumbers;
    } arrCases[] = {
        {"A4L-30", {"0.1", "1", "10", "100", "1000", "10000", "0.01", "0.1", "1", "10", "100", "1000"}},
        {"A3P-50",
         {"1", "10", "100", "1000", "10000", "100000", "0.01", "0.1", "1", "10", "100", "1000", "10000"}},
    };
    for (const auto& objCase : arrCases) {
        SCOPED_TRACE(objCase.mpszKey);
        const TScaleSheet objSheet = TScaleSheet::FromDictionary(
            *ScaleEntry(*objList.Data(), cstrScaleKindExport, QString::fromLatin1(objCase.mpszKey)), objLang);
        const std::unique_ptr<TKVLDxf> objDxf = BuildScaleTemplate(objSheet, cstrDxfVersion2000);
        QStringList arrNumbers;
        for (const auto& objEntity : objDxf->EntitiesSection()->Items()) {
            const QString strText = objEntity->PairValue(1);
            // A TEXT entity that starts with a digit and is taller than 2 counts as an axis
            // number. The numbers are collected in file order.
            if (objEntity->Key() == QLatin1String("TEXT") && !strText.isEmpty() &&
                strText.front().isDigit() && objEntity->PairValue(40).toDouble() > 2.0)
                arrNumbers.append(strText);
        }
        EXPECT_EQ(arrNumbers, objCase.marrNumbers);
    }
}
