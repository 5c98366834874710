// Where labels, the legend and the title block go on a scale sheet: shared by the CAD picture and the
// DXF export, so tested once here on the sheet layout itself.

#include "output/cad_labels.h"
#include "output/cad_picture.h"

#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Y up: true when the boxes share more than an edge.
bool Overlap(const TAreaRectF& a, const TAreaRectF& b)
{
    return a.Left < b.Right - 1e-3 && b.Left < a.Right - 1e-3 && a.Bottom < b.Top - 1e-3 &&
           b.Bottom < a.Top - 1e-3;
}

bool Inside(const TAreaRectF& arecBox, const TChartRect& arecArea)
{
    return arecBox.Left >= arecArea.Left - 1e-3 && arecBox.Right <= arecArea.Right + 1e-3 &&
           arecBox.Bottom >= arecArea.Bottom - 1e-3 && arecBox.Top <= arecArea.Top + 1e-3;
}

const TChartRect crecDrawing{20.0, 170.0, 170.0, 20.0}; // Left, Top, Right, Bottom (mm, Y up)

} // namespace

TEST(CadSheetLayout, LabelsNeverCoverEachOtherOrWhatIsReservedAndMovedOnesAreFlagged)
{
    TCadSheetLayout objLayout(crecDrawing);
    const TAreaRectF recText{60.0f, 100.0f, 90.0f, 90.0f};
    objLayout.Reserve(recText);
    std::vector<TAreaRectF> arrPlaced;
    // Five labels asked for at one anchor, one at the text tool and one sticking out at the top right.
    const QPointF arrAnchors[] = {{40, 120}, {40, 120}, {40, 120}, {40, 120},
                                  {40, 120}, {58, 100}, {165, 168}};
    for (const QPointF& recAnchor : arrAnchors) {
        const TCadLabelPlace objPlace = objLayout.PlaceLabel(recAnchor, QSizeF(24, 7));
        SCOPED_TRACE(arrPlaced.size());
        EXPECT_TRUE(Inside(objPlace.mrecBox, crecDrawing));
        EXPECT_FALSE(Overlap(objPlace.mrecBox, recText));
        for (const TAreaRectF& recOther : arrPlaced)
            EXPECT_FALSE(Overlap(objPlace.mrecBox, recOther));
        // The first label takes the place it asked for; the others had to move and get leaders.
        EXPECT_EQ(objPlace.mblnMoved, !arrPlaced.empty() && arrPlaced.size() < 6);
        arrPlaced.push_back(objPlace.mrecBox);
    }
    EXPECT_NEAR(arrPlaced[0].Left, 42.0, 1e-3); // 2 mm right of its anchor
    EXPECT_NEAR(arrPlaced[0].Top, 120.0, 1e-3);
}

TEST(CadSheetLayout, LegendTakesTheCornerWithTheFewestCurvesAndLabelsKeepOffIt)
{
    struct TCase
    {
        const char* mpszWhere;
        std::vector<QPointF> marrCurve;
        bool mblnExpectRight, mblnExpectTop;
    };
    const TCase arrCases[] = {
        {"a falling curve through the middle", {{20, 170}, {170, 20}}, true, true},
        {"curves along the top and the right", {{20, 165}, {165, 165}, {165, 20}}, false, false},
        {"a curve across the top right and the bottom left",
         {{120, 170}, {170, 120}, {20, 60}, {60, 20}},
         false,
         true},
    };
    for (const TCase& objCase : arrCases) {
        SCOPED_TRACE(objCase.mpszWhere);
        TCadSheetLayout objLayout(crecDrawing);
        TPointFArray arrCurve;
        for (const QPointF& recPoint : objCase.marrCurve)
            arrCurve.append(recPoint);
        objLayout.AddCurve(arrCurve);
        const TAreaRectF recLegend = objLayout.PlaceLegend(QSizeF(40, 20));
        EXPECT_TRUE(Inside(recLegend, crecDrawing));
        EXPECT_EQ(recLegend.Left > 90.0f, objCase.mblnExpectRight);
        EXPECT_EQ(recLegend.Top > 90.0f, objCase.mblnExpectTop);
        const TCadLabelPlace objLabel =
            objLayout.PlaceLabel(QPointF(recLegend.Left + 1, recLegend.Top - 1), QSizeF(20, 6));
        EXPECT_FALSE(Overlap(objLabel.mrecBox, recLegend));
        EXPECT_TRUE(objLabel.mblnMoved);
    }
}

// Every shipped print scale finds room for the title block on its sheet: inside the sheet, clear of
// the drawing and its axis numbers.
TEST(CadSheetLayout, TitleBlockFitsBesideTheDrawingOfEveryShippedPrintScale)
{
    const QString strFolder = QStringLiteral(TSN_SOURCE_DIR "/resources/Languages/English/Scale");
    TKVLDataObject objList;
    objList.SetItemsText(ReadTextFile(strFolder + QStringLiteral("/Scale.conf")));
    objList.Parse();
    const TKVLFmxLang objLang;
    int intChecked = 0;
    for (const TScaleListEntry& objEntry : ScaleEntries(*objList.Data(), cstrScaleKindPrint)) {
        SCOPED_TRACE(objEntry.mstrKey.toStdString());
        TKVLDataObject objData;
        const TPrintScale objScale =
            LoadPrintScale(strFolder, *objList.Data(), objEntry.mstrKey, objLang, objData);
        const QSizeF recPaper = objScale.mrecPaperSize;
        const QSizeF recSheet = objScale.mrecDocumentSize;
        const QRectF recSheetPage(
            QPointF((recPaper.width() - recSheet.width()) / 2, (recPaper.height() - recSheet.height()) / 2),
            recSheet);
        const TChartRect recDrawing = objScale.mobjInfo.DrawingRect();
        QRectF recPlot(
            CadPagePoint(objScale, {recDrawing.Left, recDrawing.Top}, objScale.mrecCurveOffset),
            CadPagePoint(objScale, {recDrawing.Right, recDrawing.Bottom}, objScale.mrecCurveOffset));
        recPlot.adjust(-12.0, -8.0, 2.0, 13.0);
        int intColumns = 0;
        const QRectF recBlock = TitleBlockPlace(recSheetPage, recPlot, 10, intColumns);
        EXPECT_GE(intColumns, 1);
        EXPECT_TRUE(recSheetPage.contains(recBlock));
        EXPECT_FALSE(recBlock.intersects(recPlot));
        EXPECT_GE(recBlock.width(), 40.0);
        ++intChecked;
    }
    EXPECT_EQ(intChecked, 6);
}
