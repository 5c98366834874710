// Scale sheets: the shipped lists and print scales, the geometry of a scale, the refusal of broken
// scale data, the keys that may name files, the remembered choices and the export-scale dialog.

#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"
#include "output/scale.h"
#include "output/scale_options.h"
#include "output/select_scale_dialog.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Both shipped languages, English and Japanese, are read from this folder in the source tree.
const QString cstrLanguages = QStringLiteral(TSN_SOURCE_DIR "/resources/Languages");

// Fixture with English loaded, so geometry errors carry that language's messages.
class ScaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mobjLang.SetFolder(cstrLanguages);
        mobjLang.SetLanguage("English");
    }

    // Sets the holder's text and then parses it; the tests read Data() afterwards.
    static void ParseInto(TKVLDataObject& aobjHolder, const QString& astrText)
    {
        aobjHolder.SetItemsText(astrText);
        aobjHolder.Parse();
    }

    TKVLFmxLang mobjLang;
};

TEST_F(ScaleTest, ShippedPrintScalesLoadFitTheirPaperAndMatchAcrossLanguages)
{
    QStringList arrEnglishKeys;
    for (const char* strLanguage : {"English", "Japanese"}) {
        // Each language has its own Scale folder, with Scale.conf listing the scales and their
        // files.
        const QString strFolder = QDir(cstrLanguages).filePath(QString(strLanguage) + "/Scale");
        TKVLDataObject objList;
        ParseInto(objList, ReadTextFile(QDir(strFolder).filePath("Scale.conf")));
        // At least four print entries, a default name and at least one export format must be
        // present.
        const QList<TScaleListEntry> arrEntries = ScaleEntries(*objList.Data(), cstrScaleKindPrint);
        ASSERT_GE(arrEntries.size(), 4) << strLanguage;
        EXPECT_FALSE(GetDefaultScaleName(*objList.Data(), cstrScaleKindPrint).isEmpty());
        EXPECT_FALSE(ScaleFormats(*objList.Data()).isEmpty());
        QStringList arrKeys;
        QSet<QString> arrPapers;
        for (const TScaleListEntry& objEntry : arrEntries) {
            SCOPED_TRACE((QString(strLanguage) + " " + objEntry.mstrKey).toStdString());
            arrKeys << objEntry.mstrKey;
            EXPECT_FALSE(objEntry.mstrName.isEmpty());
            TKVLDataObject objData;
            // Every listed scale must load without throwing; objData receives the parsed scale
            // file.
            const TPrintScale objScale =
                LoadPrintScale(strFolder, *objList.Data(), objEntry.mstrKey, mobjLang, objData);
            const QSizeF recPaper = objScale.mrecPaperSize;
            // Paper sizes are collected as "width x height" text, so they can be compared as a
            // set.
            arrPapers << QString("%1x%2").arg(recPaper.width()).arg(recPaper.height());
            // The plot with its labels lies inside the sheet, and the sheet on the paper.
            const TChartRect recPlot = objScale.mobjInfo.DrawingRect();
            // The plot must keep at least 10 units from the left and bottom edges and fit within
            // the document size.
            EXPECT_GE(recPlot.Left, 10);
            EXPECT_GE(recPlot.Bottom, 10);
            EXPECT_LE(recPlot.Right, objScale.mrecDocumentSize.width());
            EXPECT_LE(recPlot.Top, objScale.mrecDocumentSize.height());
            EXPECT_LE(objScale.mrecDocumentSize.width(), recPaper.width());
            EXPECT_LE(objScale.mrecDocumentSize.height(), recPaper.height());
            // The range texts shown to the user agree with the sheet's numbers.
            EXPECT_TRUE(objEntry.mstrRangeA.startsWith(
                TKVLJSONHelper::NumberToText(objScale.mobjInfo.MinA()) + " A"));
            // Each print scale defines four drawings. Each has at least one segment, and every end
            // point lies inside the document rectangle.
            ASSERT_EQ(objScale.marrDrawings.size(), 4u);
            for (const TScaleDrawing& objDrawing : objScale.marrDrawings) {
                EXPECT_FALSE(objDrawing.marrSegments.empty()) << objDrawing.mstrName.toStdString();
                for (const QLineF& recLine : objDrawing.marrSegments)
                    for (const QPointF& recPoint : {recLine.p1(), recLine.p2()})
                        ASSERT_TRUE(recPoint.x() >= 0 && recPoint.y() >= 0 &&
                                    recPoint.x() <= objScale.mrecDocumentSize.width() &&
                                    recPoint.y() <= objScale.mrecDocumentSize.height());
            }
        }
        // A4 and A3, each landscape and portrait.
        EXPECT_EQ(arrPapers, QSet<QString>({"297x210", "210x297", "420x297", "297x420"}));
        // The Japanese keys must equal the English keys in the same order, because QStringList
        // comparison is ordered.
        if (arrEnglishKeys.isEmpty())
            arrEnglishKeys = arrKeys;
        else
            EXPECT_EQ(arrKeys, arrEnglishKeys);
    }
}

TEST_F(ScaleTest, GeometryMapsAmperesAndSecondsOntoTheSheet)
{
    TKVLDataObject objEntry;
    // 50 units per decade. Amperes span 1 to 1000 and seconds 0.1 to 100, three decades each.
    ParseInto(objEntry, "{\"X\": 10, \"Y\": 20, \"MinA\": 1, \"MaxA\": 1000, \"MinS\": 0.1, \"MaxS\": 100, "
                        "\"DecadeSize\": 50}");
    const TScaleGeometry objGeometry = TScaleGeometry::Read(*objEntry.Data(), "S", mobjLang);
    // Right = 10 + 3×50 = 160 and Top = 20 + 3×50 = 170.
    const TChartRect recDrawing = objGeometry.DrawingRect();
    EXPECT_NEAR(recDrawing.Left, 10, 1e-4);
    EXPECT_NEAR(recDrawing.Bottom, 20, 1e-4);
    EXPECT_NEAR(recDrawing.Right, 160, 1e-4);
    EXPECT_NEAR(recDrawing.Top, 170, 1e-4);
    EXPECT_EQ(objGeometry.RangeAS(), (TChartRect{1, 100, 1000, 0.1f}));
    // 10 A is one decade above 1 A, so x = 10 + 50 = 60. 1 s is one decade above 0.1 s, so y = 20
    // + 50 = 70.
    const QPointF recXY = objGeometry.AStoXY({10, 1});
    EXPECT_NEAR(recXY.x(), 60, 1e-4);
    EXPECT_NEAR(recXY.y(), 70, 1e-4);
    // The inverse: x 135 is 2.5 decades right of 10, so 1×10^2.5 ≈ 316.23 A. y 145 is 2.5 decades
    // above 20, so 0.1×10^2.5 ≈ 31.62 s.
    const QPointF recAS = objGeometry.XYtoAS({135, 145});
    EXPECT_NEAR(recAS.x(), 316.2278, 1e-3);
    EXPECT_NEAR(recAS.y(), 31.62278, 1e-4);
}

TEST_F(ScaleTest, BrokenRangesAndDecadeSizesAreRefusedWithAMessage)
{
    // Each case breaks one member and names the text the message must contain: a zero or negative
    // bound, a string, null, a zero or missing decade size, a value too large to hold, equal or
    // reversed bounds, or a non-numeric X.
    const struct
    {
        const char* mstrText;
        const char* mstrMember;
    } arrCases[] = {
        {"\"X\": 0, \"Y\": 0, \"MinA\": 0, \"MaxA\": 1000, \"MinS\": 0.1, \"MaxS\": 100, \"DecadeSize\": 50",
         "MinA"},
        {"\"X\": 0, \"Y\": 0, \"MinA\": 1, \"MaxA\": -5, \"MinS\": 0.1, \"MaxS\": 100, \"DecadeSize\": 50",
         "MaxA"},
        {"\"X\": 0, \"Y\": 0, \"MinA\": 1, \"MaxA\": 1000, \"MinS\": \"abc\", \"MaxS\": 100, \"DecadeSize\": "
         "50",
         "MinS"},
        {"\"X\": 0, \"Y\": 0, \"MinA\": 1, \"MaxA\": 1000, \"MinS\": 0.1, \"MaxS\": null, \"DecadeSize\": 50",
         "MaxS"},
        {"\"X\": 0, \"Y\": 0, \"MinA\": 1, \"MaxA\": 1000, \"MinS\": 0.1, \"MaxS\": 100, \"DecadeSize\": 0",
         "DecadeSize"},
        {"\"X\": 0, \"Y\": 0, \"MinA\": 1, \"MaxA\": 1000, \"MinS\": 0.1, \"MaxS\": 100", "DecadeSize"},
        {"\"X\": 0, \"Y\": 0, \"MinA\": 1, \"MaxA\": 10000000000000000000000000000000000000000, \"MinS\": "
         "0.1, \"MaxS\": 100, \"DecadeSize\": 50",
         "MaxA"},
        {"\"X\": 0, \"Y\": 0, \"MinA\": 10, \"MaxA\": 10, \"MinS\": 0.1, \"MaxS\": 100, \"DecadeSize\": 50",
         "MinA-MaxA"},
        {"\"X\": 0, \"Y\": 0, \"MinA\": 1, \"MaxA\": 10, \"MinS\": 100, \"MaxS\": 0.1, \"DecadeSize\": 50",
         "MinS-MaxS"},
        {"\"X\": \"left\", \"Y\": 0, \"MinA\": 1, \"MaxA\": 10, \"MinS\": 0.1, \"MaxS\": 1, \"DecadeSize\": "
         "50",
         "X"},
    };
    // Without a language (tessarine-cli scale-templates) the message must not come out empty.
    const TKVLFmxLang objNoLanguage;
    // Every case runs twice, with the loaded language and with an empty language object. Both
    // messages must name the sheet and the member.
    for (const auto& objCase : arrCases) {
        for (const TKVLFmxLang* objLang : {static_cast<const TKVLFmxLang*>(&mobjLang), &objNoLanguage}) {
            SCOPED_TRACE(objCase.mstrText);
            TKVLDataObject objEntry;
            ParseInto(objEntry, QString("{%1}").arg(objCase.mstrText));
            try {
                TScaleGeometry::Read(*objEntry.Data(), "Sheet7", *objLang);
                ADD_FAILURE() << "accepted";
            } catch (const TKVLError& objError) {
                EXPECT_TRUE(objError.Message().contains("Sheet7")) << objError.Message().toStdString();
                EXPECT_TRUE(objError.Message().contains(objCase.mstrMember)) << objError.Message().toStdString();
            }
        }
    }
}

TEST_F(ScaleTest, OnlyPlainKeysTheListNamesBecomeFileNames)
{
    TKVLDataObject objList;
    // The list has one plain Print key, two path-like Print keys and one Export key.
    ParseInto(objList, "{\"Print\": {\"A4\": {\"Name\": \"a\"}, \"../../Settings\": {\"Name\": \"b\"}, "
                       "\"C:evil\": {}}, \"Export\": {\"E1\": {\"Name\": \"e\"}}}");
    const QString strFolder = "/scales";
    EXPECT_EQ(PrintScaleFilePath(strFolder, *objList.Data(), "A4"), "/scales/A4.json");
    // An empty key, an unlisted key, a listed but path-like key, an absolute path and a key of the
    // other kind all give an empty path.
    for (const char* strKey : {"", "A3", "../../Settings", "C:evil", "/etc/passwd", "E1"})
        EXPECT_TRUE(PrintScaleFilePath(strFolder, *objList.Data(), strKey).isEmpty()) << strKey;

    // Format fields are name, version, extension and default. A non-empty version is appended
    // after a space, giving "E1 R12.dxf"; an empty version leaves "E1.dxf".
    EXPECT_EQ(ExportTemplateFilePath(strFolder, *objList.Data(), "E1", {"R12", "R12", "dxf", true}),
              "/scales/E1 R12.dxf");
    EXPECT_EQ(ExportTemplateFilePath(strFolder, *objList.Data(), "E1", {"Any", "", "dxf", false}),
              "/scales/E1.dxf");
    // A version that contains path parts gives no path.
    EXPECT_TRUE(
        ExportTemplateFilePath(strFolder, *objList.Data(), "E1", {"x", "/../x", "dxf", false}).isEmpty());
    // A4 is a Print key, so it does not name an export template.
    EXPECT_TRUE(ExportTemplateFilePath(strFolder, *objList.Data(), "A4", {"x", "", "dxf", false}).isEmpty());

    // A remembered key that the list does not name is a missing scale, whatever lies on disk.
    QTemporaryDir objDir;
    // The file exists on disk, but the list does not name Gone, so loading still throws.
    WriteTextFile(objDir.filePath("Gone.json"), "{}");
    TKVLDataObject objData;
    EXPECT_THROW(LoadPrintScale(objDir.path(), *objList.Data(), "Gone", mobjLang, objData), TKVLError);
    // A4 is listed, but this folder has no A4.json.
    EXPECT_THROW(LoadPrintScale(objDir.path(), *objList.Data(), "A4", mobjLang, objData), TKVLError);
}

TEST_F(ScaleTest, ListsPreselectRememberedThenLastDefaultThenFirst)
{
    // b and c are defaults.
    const QList<TScaleListEntry> arrEntries = {
        {"a", "", "", "", false}, {"b", "", "", "", true}, {"c", "", "", "", true}, {"d", "", "", "", false}};
    // A remembered key that is listed wins, so row 3.
    EXPECT_EQ(ChooseScaleRow(arrEntries, "d"), 3);
    // An unknown or empty remembered key falls back to the last default, c, at row 2.
    EXPECT_EQ(ChooseScaleRow(arrEntries, "gone"), 2);
    EXPECT_EQ(ChooseScaleRow(arrEntries, ""), 2);
    // With no default the first row is chosen, and an empty list gives -1.
    EXPECT_EQ(ChooseScaleRow({{"a", "", "", "", false}, {"b", "", "", "", false}}, ""), 0);
    EXPECT_EQ(ChooseScaleRow({}, "a"), -1);
    const QList<TScaleFormat> arrFormats = {{"R12", "R12", "dxf", false}, {"2000", "2000", "dxf", false}};
    EXPECT_EQ(ChooseFormatRow(arrFormats, "2000"), 1);
    // R14 is not listed and no format is marked default, so row 0.
    EXPECT_EQ(ChooseFormatRow(arrFormats, "R14"), 0);

    TKVLDataObject objList;
    ParseInto(objList, "{\"Print\": {\"a\": {\"Default\": false}, \"b\": {\"Default\": true}, "
                       "\"c\": {\"Default\": true}}}");
    // GetDefaultScaleName returns the first default key, b, whereas ChooseScaleRow picks the last
    // one. A list without an Export section gives an empty name.
    EXPECT_EQ(GetDefaultScaleName(*objList.Data(), cstrScaleKindPrint), "b");
    EXPECT_EQ(GetDefaultScaleName(*objList.Data(), cstrScaleKindExport), "");
}

TEST_F(ScaleTest, RememberedChoicesKeepOneScaleKeyPerLanguage)
{
    TKVLDataObject objOptions;
    // PrintScale keeps one key per language, as entries separated by a tab. Trimming names only
    // Top, set to false.
    ParseInto(objOptions, "{\"PreviewOptions\": {\"PrintScale\": \"English=`E`\\tJapanese=`J`\"}, "
                          "\"ExportOptions\": {\"Trimming\": {\"Top\": false}}}");
    TPreviewOptions objPreview = GetPreviewOptions(objOptions, "English");
    EXPECT_EQ(objPreview.mstrScaleName, "E");
    // Flags absent from the options read as false.
    EXPECT_FALSE(objPreview.mblnChartPage || objPreview.mblnDiagramPage || objPreview.mblnCADPage ||
                 objPreview.mblnScaleColor || objPreview.mblnCurveColor);
    objPreview = {true, false, true, "E2", true, false};
    // Only the English entry changes; the Japanese key still reads J.
    SetPreviewOptions(objOptions, "English", objPreview);
    EXPECT_EQ(GetPreviewOptions(objOptions, "Japanese").mstrScaleName, "J");
    const TPreviewOptions objRead = GetPreviewOptions(objOptions, "English");
    EXPECT_EQ(objRead.mstrScaleName, "E2");
    EXPECT_TRUE(objRead.mblnChartPage && !objRead.mblnDiagramPage && objRead.mblnCADPage &&
                objRead.mblnScaleColor && !objRead.mblnCurveColor);

    // A missing side counts as trimmed.
    TExportOptions objExport = GetExportOptions(objOptions, "Japanese");
    // The missing Left, Bottom and Right sides count as trimmed, while Top is false, which gives
    // left|bottom|right.
    EXPECT_EQ(objExport.msetTrimming, tsLeft | tsBottom | tsRight);
    EXPECT_FALSE(objExport.mblnOpenFile);
    // ExportOptions fields are scale name, version, trimming set and open-file flag.
    SetExportOptions(objOptions, "Japanese", {"J-DXF", "2000", tsTop | tsRight, true});
    SetExportOptions(objOptions, "English", {"E-DXF", "R12", 0, false});
    objExport = GetExportOptions(objOptions, "Japanese");
    EXPECT_EQ(objExport.mstrScaleName, "J-DXF");
    // The version reads R12, which English wrote after Japanese wrote 2000. So the scale name is
    // kept per language but the version is shared, and the last write wins.
    EXPECT_EQ(objExport.mstrVersion, "R12");
    EXPECT_EQ(GetExportOptions(objOptions, "English").msetTrimming, 0);
    // Trimming is stored as one boolean per side.
    EXPECT_EQ(objOptions.Data()->FindAndReadAsString("ExportOptions.Trimming.Right"), "false");
}

TEST_F(ScaleTest, ExportDialogTogglesTrimmingAndStoresTheChoice)
{
    QTemporaryDir objDir;
    TKVLDataObject objList;
    ParseInto(objList,
              "{\"Export\": {\"E1\": {\"Name\": \"One\"}, \"E2\": {\"Name\": \"Two\", \"Default\": true}}, "
              "\"Format\": [{\"Name\": \"R12\", \"Version\": \"R12\", \"Extension\": \"dxf\"}, "
              "{\"Name\": \"Plain\", \"Version\": \"\", \"Extension\": \"dxf\", \"Default\": true}]}");
    TKVLDataObject objOptions;
    ParseInto(objOptions, "{}");
    int intSaved = 0;
    TExportScaleChoice objChoice;
    // Calls ChooseExportScale with a callback in place of the dialog's exec, counts the saves, and
    // returns its boolean result.
    auto Run = [&](const std::function<int(TFormSelectScaleDialog&)>& aevtExec) {
        return ChooseExportScale(
            nullptr, mobjLang, *objList.Data(), objDir.path(), objOptions, [&] { ++intSaved; }, objChoice,
            aevtExec);
    };

    // Preselection from the defaults; two sides set, one click sets all four, another clears them.
    EXPECT_FALSE(Run([](TFormSelectScaleDialog& aobjDialog) {
        // E2 and the Plain format are the defaults, each at row 1.
        EXPECT_EQ(aobjDialog.SelectedScaleRow(), 1);
        EXPECT_EQ(aobjDialog.SelectedFormatRow(), 1);
        aobjDialog.SetTrimming(tsTop | tsLeft);
        // From a partial set, one click sets all four sides and the next click clears them.
        aobjDialog.RectangleDrawClick();
        EXPECT_EQ(aobjDialog.GetTrimming(), cintTrimAll);
        aobjDialog.RectangleDrawClick();
        EXPECT_EQ(aobjDialog.GetTrimming(), 0);
        return int(QDialog::Rejected);
    }));
    // Rejecting the dialog saves nothing and returns false.
    EXPECT_EQ(intSaved, 0);

    // OK stores the choice at once, then finds the template missing.
    EXPECT_THROW(Run([](TFormSelectScaleDialog& aobjDialog) {
                     aobjDialog.SetTrimming(tsBottom);
                     return int(QDialog::Accepted);
                 }),
                 TKVLError);
    EXPECT_EQ(intSaved, 1);
    EXPECT_EQ(GetExportOptions(objOptions, "English").mstrScaleName, "E2");
    EXPECT_EQ(GetExportOptions(objOptions, "English").msetTrimming, tsBottom);

    // A minimal DXF file for the template. The Plain format has an empty version, so the path is
    // E2.dxf.
    WriteTextFile(objDir.filePath("E2.dxf"), "0\r\nEOF\r\n");
    ASSERT_TRUE(Run([](TFormSelectScaleDialog&) { return int(QDialog::Accepted); }));
    EXPECT_EQ(objChoice.mstrTemplatePath, objDir.filePath("E2.dxf"));

    TKVLDataObject objEmpty;
    ParseInto(objEmpty, "{\"Export\": {}}");
    // No exec callback is given here; an empty Export section must still make the call throw.
    EXPECT_THROW(
        ChooseExportScale(nullptr, mobjLang, *objEmpty.Data(), objDir.path(), objOptions, {}, objChoice),
        TKVLError);
}

} // namespace
