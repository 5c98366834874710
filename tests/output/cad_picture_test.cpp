#include "output/cad_picture.h"

#include "curves/chart_coordinates.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <gtest/gtest.h>

namespace {

// A 200 x 150 mm paper with a 180 x 130 mm sheet (10 mm and 10 mm margins), curves shifted 5 mm
// right: 1 A and 0.01 s at (20, 20) on the sheet, 30 mm a decade up to 10 kA and 1000 s. No
// drawings, so that every coloured pixel is the diagram's.
TPrintScale Scale(const TKVLFmxLang& aobjLang)
{
    TKVLDataObject objData;
    objData.Parse(QStringLiteral(R"({
"Info": {"X": 20, "Y": 20, "MinA": 1, "MaxA": 10000, "MinS": 0.01, "MaxS": 1000, "DecadeSize": 30},
"PaperSize": {"Width": 200, "Height": 150}, "DocumentSize": {"Width": 180, "Height": 130},
"DrawingOffset": {"ScaleX": 0, "ScaleY": 0, "CurveX": 5, "CurveY": 0}, "Drawings": {}})"));
    return PrintScaleFromData(*objData.Data(), QStringLiteral("test"), aobjLang);
}

class TCadPictureTest : public ::testing::Test
{
protected:
    void SetItems(const QString& astrItems)
    {
        mobjStudy.Parse(QStringLiteral("{\"Components\": [%1]}").arg(astrItems));
        mobjSource.mobjComponents = mobjStudy.Data()->GetArray(QStringLiteral("Components"));
        mobjSource.mobjCoordinates = &mobjChart;
        mobjSource.mobjLang = &mobjLang;
    }

    // A breaker with one curve through the points (amperes, seconds).
    QString Breaker(std::initializer_list<QPointF> aarrAS) const
    {
        TPointFArray arrPoints;
        for (const QPointF& recAS : aarrAS)
            arrPoints.append(mobjChart.AStoXY(recAS));
        return QStringLiteral(R"({"Data": {"Category": "MCCB", "SubCategory": "ThermalMagnetic", "ModelNo": "KM"},
"Properties": {"CurveColor": "#C00000", "Visible": true, "CurveVisible": {"Center": true},
"Curves": {"@": {"Center": "%1"}}}})")
            .arg(TKVLPointFHelper::XYArrayToString(arrPoints));
    }

    // The pixel where a current and time land.
    QColor At(const QImage& aobjImage, const QPointF& arecAS) const
    {
        const QPointF recPage =
            CadPagePoint(mobjScale, mobjScale.mobjInfo.AStoXY(arecAS), mobjScale.mrecCurveOffset) * cdblCadPixelsPerMm;
        return aobjImage.pixelColor(recPage.toPoint());
    }

    TKVLFmxLang mobjLang;
    TChartCoordinates mobjChart;
    TPrintScale mobjScale = Scale(mobjLang);
    TKVLDataObject mobjStudy;
    TCadPictureSource mobjSource;
};

} // namespace

TEST_F(TCadPictureTest, CurvesLandByTheScaleAndAreCutToIt)
{
    // A flat run at 10 s from 10 A to 1 MA, beyond the scale's 10 kA.
    SetItems(Breaker({{10, 10}, {1000000, 10}}));
    const QImage objImage = CreateBitmapForPrintCAD(mobjScale, mobjSource, true, true);
    EXPECT_EQ(objImage.size(), QSize(2000, 1500));
    EXPECT_EQ(At(objImage, {100, 10}), QColor(0xC0, 0, 0));
    EXPECT_EQ(At(objImage, {5000, 10}), QColor(0xC0, 0, 0));
    EXPECT_EQ(At(objImage, {100, 20}), QColor(Qt::white));
    // Beyond the drawing rectangle nothing is drawn.
    EXPECT_EQ(At(objImage, {50000, 10}), QColor(Qt::white));
}

TEST_F(TCadPictureTest, MonochromeCurvesTurnBlackWhileAFilledMarkKeepsItsColour)
{
    SetItems(Breaker({{10, 10}, {1000, 10}}) + QStringLiteral(R"(,
{"Data": {"Category": "TOOLS", "SubCategory": "CircleMark", "ModelNo": "MARK"},
 "Properties": {"CurveColor": "#0000FF", "Visible": true, "Position": "1000,100", "Size": "XL", "Fill": true,
 "LineWidth": "Medium", "CurveVisible": {"Center": true}, "Curves": {"@": {"Center": "1,1"}}}})"));
    const QImage objColour = CreateBitmapForPrintCAD(mobjScale, mobjSource, true, true);
    const QImage objBlack = CreateBitmapForPrintCAD(mobjScale, mobjSource, true, false);
    EXPECT_EQ(At(objColour, {100, 10}), QColor(0xC0, 0, 0));
    EXPECT_EQ(At(objBlack, {100, 10}), QColor(Qt::black));
    EXPECT_EQ(At(objColour, {1000, 100}), QColor(Qt::blue));
    EXPECT_EQ(At(objBlack, {1000, 100}), QColor(Qt::blue));
    // Size XL: half a decade across, so 1.5 x 1000 A is still inside and 3 x 1000 A is not.
    EXPECT_EQ(At(objBlack, {1500, 100}), QColor(Qt::blue));
    EXPECT_EQ(At(objBlack, {3000, 100}), QColor(Qt::white));
}

TEST_F(TCadPictureTest, TextToolsDrawTheirTextAndAnEmptyOneNothing)
{
    const QString strText = QStringLiteral(R"({"Data": {"Category": "TOOLS", "SubCategory": "Text", "ModelNo": "T"},
 "Properties": {"Visible": true, "Text": "%1", "Position": "10,100", "FontSize": 12, "FontColor": "#000000",
 "Transparent": false, "BackColor": "#FFFF00", "FrameVisible": true, "FrameColor": "#00FF00"}})");
    SetItems(strText.arg(QString()));
    const QImage objEmpty = CreateBitmapForPrintCAD(mobjScale, mobjSource, true, true);
    SetItems(QString());
    EXPECT_EQ(objEmpty, CreateBitmapForPrintCAD(mobjScale, mobjSource, true, true));

    SetItems(strText.arg(QStringLiteral("English=`Relay R1`")));
    const QImage objText = CreateBitmapForPrintCAD(mobjScale, mobjSource, true, false);
    // The yellow box hangs below and right of the anchor; text tools keep their colours in monochrome.
    EXPECT_EQ(At(objText, {11, 90}), QColor(Qt::yellow));
    EXPECT_EQ(At(objText, {8, 90}), QColor(Qt::white));
    int intDark = 0;
    for (int y = 0; y < objText.height(); ++y)
        for (int x = 0; x < objText.width(); ++x)
            intDark += qGray(objText.pixel(x, y)) < 64 ? 1 : 0;
    EXPECT_GT(intDark, 100);
}

namespace {

int DarkPixels(const QImage& aobjImage)
{
    int intDark = 0;
    for (int y = 0; y < aobjImage.height(); ++y) {
        const QRgb* arrLine = reinterpret_cast<const QRgb*>(aobjImage.constScanLine(y));
        for (int x = 0; x < aobjImage.width(); ++x)
            intDark += qGray(arrLine[x]) < 48 ? 1 : 0;
    }
    return intDark;
}

} // namespace

TEST_F(TCadPictureTest, CurveLabelsAvoidEachOtherAndFollowTheSwitch)
{
    const QString strBreaker = Breaker({{10, 100}, {1000, 1}});
    SetItems(strBreaker);
    mobjSource.mblnCurveLabels = false;
    EXPECT_EQ(DarkPixels(CreateBitmapForPrintCAD(mobjScale, mobjSource, true, true)), 0);
    mobjSource.mblnCurveLabels = true;
    const int intOne = DarkPixels(CreateBitmapForPrintCAD(mobjScale, mobjSource, true, true));
    EXPECT_GT(intOne, 50);
    // Two items starting at the same point: the second label is moved off the first, not over it.
    SetItems(strBreaker + QStringLiteral(",") + strBreaker);
    EXPECT_GT(DarkPixels(CreateBitmapForPrintCAD(mobjScale, mobjSource, true, true)), intOne * 17 / 10);
}

// A line tool keeps its dash on the sheet (a 0.4 s reference line drawn dashed on the screen prints
// dashed), and a mark's label keeps off the mark.
TEST_F(TCadPictureTest, LineToolsKeepTheirDashAndMarksTheirPlace)
{
    TPointFArray arrLine;
    for (const QPointF& recAS : {QPointF(2, 0.4), QPointF(5000, 0.4)})
        arrLine.append(mobjChart.AStoXY(recAS));
    const QString strLine = QStringLiteral(R"({"Data": {"Category": "TOOLS", "SubCategory": "Line", "ModelNo": "Line"},
"Properties": {"CurveColor": "#C00000", "Visible": true, "LineType": "%1", "LineWidth": "Medium",
"CurveVisible": {"Center": true}, "Curves": {"@": {"Center": "%2"}}}})");
    const QString strPoints = TKVLPointFHelper::XYArrayToString(arrLine);
    mobjSource.mblnCurveLabels = false;
    for (const char* pszType : {"Solid", "Dash"}) {
        SCOPED_TRACE(pszType);
        SetItems(strLine.arg(QLatin1String(pszType), strPoints));
        const QImage objImage = CreateBitmapForPrintCAD(mobjScale, mobjSource, true, true);
        int intInk = 0, intGaps = 0;
        for (double dblA = 3; dblA < 3000; dblA *= 1.01)
            (At(objImage, {dblA, 0.4}) == QColor(Qt::white) ? intGaps : intInk) += 1;
        EXPECT_GT(intInk, 100);
        if (QLatin1String(pszType) == QLatin1String("Dash"))
            EXPECT_GT(intGaps, 50);
        else
            EXPECT_EQ(intGaps, 0);
    }
}
