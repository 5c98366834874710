/*
 * Tests the drawing tools (Line, CrossMark, CircleMark, Text and CustomCurve) against a
 * TPropertyTestHost. Each test gets the tool's class from TTSNComponentFactory, appends a
 * component built from that class's default properties, writes properties and calls Draw or Print.
 * It then reads the drawn curve back from "Properties.Curves.<part>.Center" and checks it in chart
 * or ampere-second coordinates. The dialog tests install a TFormPropertyModalDriverScope whose
 * callback drives the form while Append shows it, then inspect the component that Append stored in
 * the host.
 */
#include "chart/chart_scene.h"
#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "curves/unit_common.h"
#include "devices/tools/form_property_tools.h"
#include "devices/tools/tools.h"
#include "dialogs/property_controls.h"
#include "dialogs/property_test_host.h"
#include "foundation/text_formats.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds the component info for a tool; the model number repeats the subcategory, and mstrData
// holds the same fields as JSON text. For example, "Line" gives {"Category": "TOOLS",
// "SubCategory": "Line", "ModelNo": "Line", "ModelType": ""}.
TTSNComponentInfo ToolInfo(const QString& astrSubCategory)
{
    TTSNComponentInfo lobjInfo;
    lobjInfo.mstrCategory = u"TOOLS"_qs;
    lobjInfo.mstrSubCategory = astrSubCategory;
    lobjInfo.mstrModelNo = astrSubCategory;
    lobjInfo.mstrData = u"{\"Category\": \"TOOLS\", \"SubCategory\": \""_qs + astrSubCategory +
                        u"\", \"ModelNo\": \""_qs + astrSubCategory + u"\", \"ModelType\": \"\"}"_qs;
    return lobjInfo;
}

class ToolsTest : public ::testing::Test
{
protected:
    // Keeps the created class in mobjClass, so a later Draw or Print in the test uses the class of
    // the last Add. Returns the copy held by the host's component list, not lobjHolder, which is
    // destroyed on return.
    TKVLDataObjectDictionary& Add(const QString& astrSubCategory)
    {
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, ToolInfo(astrSubCategory));
        EXPECT_TRUE(mobjClass);
        TKVLDataObject lobjHolder;
        // The stored component pairs the catalogue data with the class's default properties, as
        // {"Data": ..., "Properties": ...}.
        lobjHolder.Parse(u"{\"Data\": "_qs + ToolInfo(astrSubCategory).mstrData + u", \"Properties\": "_qs +
                         mobjClass->DefaultProperty() + u"}"_qs);
        mobjHost.Components().Add(lobjHolder.Data()->Clone());
        return *mobjHost.Components().GetValue(mobjHost.Components().GetCount() - 1)->AsDictionary();
    }
    static TKVLDataObjectDictionary& Props(TKVLDataObjectDictionary& c)
    {
        return *c.GetDictionary(u"Properties"_qs);
    }
    // Parses the "x,y x,y" text of one curve part into chart XY points; single-curve tools use the
    // part "@".
    static TPointFArray Stored(const TKVLDataObjectDictionary& c, const QString& astrPart)
    {
        return TKVLPointFHelper::XYArrayFromString(
            c.Find(u"Properties.Curves."_qs + astrPart + u".Center"_qs)->AsString());
    }

    TPropertyTestHost mobjHost;
    TTSNComponentClassPtr mobjClass;
};

} // namespace

// Lines keep their amperes and seconds below a transformer, and run left to right however typed.
TEST_F(ToolsTest, LineIsStoredLeftToRightAndNeverShiftedByVoltages)
{
    // Gives the host voltages that differ from each other, so the test would catch any voltage
    // shift of the line.
    mobjHost.mrecVoltage = {6600, 6600, 400, 1};
    TKVLDataObjectDictionary& c = Add(u"Line"_qs);
    // The points are typed right to left (1000 A first); the stored curve must start at 10 A.
    Props(c).WriteAsString(u"Points"_qs, u"1000,0.1 10,100"_qs);
    mobjClass->Draw(c, false);
    const TPointFArray larrXY = Stored(c, u"@"_qs);
    ASSERT_EQ(larrXY.size(), 2);
    const TChartCoordinates& k = mobjHost.Coordinates();
    // XYtoAS turns the stored chart points back into amperes and seconds: the first point must be
    // 10 A at 100 s.
    EXPECT_NEAR(k.XYtoAS(larrXY[0]).x(), 10, 0.01);
    EXPECT_NEAR(k.XYtoAS(larrXY[0]).y(), 100, 0.1);
    EXPECT_NEAR(k.XYtoAS(larrXY[1]).x(), 1000, 1);
    // Without a caption, the pane title falls back to the subcategory name.
    EXPECT_EQ(mobjHost.marrPane.back().mstrTitle, u"Line"); // no caption: what it is
    EXPECT_TRUE(mobjHost.marrPane.back().mstrCaption.isEmpty());
}

TEST_F(ToolsTest, MarksHaveTheirSizeAroundThePosition)
{
    TKVLDataObjectDictionary& x = Add(u"CrossMark"_qs);
    Props(x).WriteAsString(u"Position"_qs, u"100,1"_qs);
    mobjClass->Draw(x, false);
    for (const QString& lstrPart : {u"1"_qs, u"2"_qs}) {
        const TPointFArray s = Stored(x, lstrPart);
        ASSERT_EQ(s.size(), 2);
        // Each of the two parts of the cross is a segment spanning the same distance in x and in
        // y, so both are diagonals of one square.
        EXPECT_NEAR(std::abs(s[0].x() - s[1].x()), 8.686, 0.01) << lstrPart.toStdString();
        EXPECT_NEAR(std::abs(s[0].y() - s[1].y()), 8.686, 0.01) << lstrPart.toStdString();
    }
    const QPointF c = mobjHost.Coordinates().AStoXY(QPointF(100, 1));
    // The middle of part "1" lies on the position converted to chart coordinates.
    EXPECT_NEAR((Stored(x, u"1"_qs)[0].x() + Stored(x, u"1"_qs)[1].x()) / 2, c.x(), 0.01);

    TKVLDataObjectDictionary& o = Add(u"CircleMark"_qs);
    Props(o).WriteAsString(u"Position"_qs, u"100,1"_qs);
    Props(o).WriteAsString(u"Size"_qs, u"L"_qs);
    Props(o).WriteAsBoolean(u"Fill"_qs, true);
    mobjClass->Draw(o, false);
    const TPointFArray r = Stored(o, u"@"_qs);
    // 361 points with the last equal to the first: a closed ring of 360 steps.
    ASSERT_EQ(r.size(), 361);
    EXPECT_EQ(r.first(), r.last());
    // The radius, measured at point 90, is half of 43.429 times the scale of size "L", so the
    // diameter grows with SizeNameToScale.
    EXPECT_NEAR(std::hypot(r[90].x() - c.x(), r[90].y() - c.y()), 43.429 * SizeNameToScale(u"L"_qs) / 2,
                0.01);
}

TEST_F(ToolsTest, TextHasNoCurveAndPrintsItsText)
{
    TKVLDataObjectDictionary& t = Add(u"Text"_qs);
    Props(t).WriteAsString(u"Text"_qs, u"English=`Feeder 1`"_qs);
    Props(t).WriteAsString(u"Caption"_qs, u"English=`Note`"_qs);
    mobjClass->Draw(t, false);
    // A text draws no curve, so its Center stays empty.
    EXPECT_TRUE(t.Find(u"Properties.Curves.@.Center"_qs)->AsString().isEmpty());
    EXPECT_EQ(mobjHost.marrPane.back().mstrTitle, u"Note");
    TTSNReportRow lobjRow;
    mobjClass->Print(t, lobjRow);
    // Print writes the text without its English=`...` wrapping into Description and leaves Label
    // empty.
    EXPECT_EQ(lobjRow[u"Description"_qs], u"Feeder 1");
    EXPECT_TRUE(lobjRow[u"Label"_qs].isEmpty());
}

// The custom curve takes its points from a CSV file: a bad line is named and nothing is taken; a file
// with only the header leaves OK disabled; saved points carry the grid's roundings.
TEST_F(ToolsTest, CustomCurveImportsCsvWholeOrNotAtAll)
{
    QTemporaryDir lobjDir;
    // Writes a file into the temporary directory and returns its path; the file is closed when
    // lobjFile leaves scope, before ImportFile reads it.
    auto lfncFile = [&](const QString& astrName, const QByteArray& abytContent) {
        QFile lobjFile(lobjDir.filePath(astrName));
        EXPECT_TRUE(lobjFile.open(QIODevice::WriteOnly));
        lobjFile.write(abytContent);
        return lobjFile.fileName();
    };
    // The third line has three fields, where each data line is expected to have two.
    const QString lstrBad = lfncFile(u"bad.csv"_qs, "A,s\r\n10,100\r\n20,1,3\r\n");
    const QString lstrHeader = lfncFile(u"header.csv"_qs, "A,s\r\n");
    // The second data line has spaces around its values; the import must still accept it.
    const QString lstrGood = lfncFile(u"good.csv"_qs, "A,s\r\n12.34567,100\r\n 100 , 0.0125 \r\n");
    mobjClass = TTSNComponentFactory::GetInstance(mobjHost, ToolInfo(u"CustomCurve"_qs));
    // The callback runs while Append, further down, shows the form modally.
    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertyTools_CustomCurve&>(aobjForm);
        f.ImportFile(lstrBad);
        ASSERT_EQ(mobjHost.marrMessages.size(), 1u);
        EXPECT_TRUE(mobjHost.marrMessages[0].first.contains(u"3"_qs))
            << mobjHost.marrMessages[0].first.toStdString();
        // A refused import takes no rows: only the empty row for typing remains.
        EXPECT_EQ(f.StringGridPoints()->rowCount(), 1); // the empty typing row
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        f.ImportFile(lstrHeader);
        EXPECT_EQ(f.StringGridPoints()->rowCount(), 1);
        EXPECT_FALSE(f.ButtonOk()->isEnabled());
        f.ImportFile(lstrGood);
        // Two imported points plus the typing row.
        EXPECT_EQ(f.StringGridPoints()->rowCount(), 3);
        EXPECT_EQ(f.ImportData().size(), 3);
        EXPECT_TRUE(f.ButtonOk()->isEnabled());
        // A point typed into the last row joins the curve and opens the next row.
        f.StringGridPoints()->setItem(2, 1, new QTableWidgetItem(u"1000"_qs));
        EXPECT_EQ(f.StringGridPoints()->rowCount(), 3);
        f.StringGridPoints()->setItem(2, 2, new QTableWidgetItem(u"0.05"_qs));
        EXPECT_EQ(f.StringGridPoints()->rowCount(), 4);
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjClass->Append(), cintModalResultOk);
    ASSERT_EQ(mobjHost.Components().GetCount(), 1);
    TKVLDataObjectDictionary& c = *mobjHost.Components().GetValue(0)->AsDictionary();
    // The saved text carries the grid's roundings: 12.34567 A becomes 12.346, and 100 A becomes
    // 100.000.
    EXPECT_EQ(Props(c).ReadAsString(u"Points"_qs), u"12.346,100.00 100.000,0.0125 1000.000,0.05");
    EXPECT_EQ(Stored(c, u"@"_qs).size(), 3);
}

TEST_F(ToolsTest, NewTextStartsInSightWithReadablePositionsAndLabelledColours)
{
    // In log space the anchor lies 5% of each span from the left and from the top: x = 10^(0 +
    // 0.05·4) = 10^0.2 and y = 10^(−2 + 0.95·4) = 10^1.8.
    EXPECT_NEAR(TextAnchorInView({1.0, 1e4}, {0.01, 100.0}).x(), std::pow(10.0, 0.2), 1e-9);
    EXPECT_NEAR(TextAnchorInView({1.0, 1e4}, {0.01, 100.0}).y(), std::pow(10.0, 1.8), 1e-9);

    // The chart shows 10 A to 10 kA and 0.1 s to 100 s; the corner button gives no position.
    mobjHost.ChartScene().SetAxisRange(TChartAxisId::Bottom, {10.0, 1e4});
    mobjHost.ChartScene().SetAxisRange(TChartAxisId::Left, {0.1, 100.0});
    mobjClass = TTSNComponentFactory::GetInstance(mobjHost, ToolInfo(u"Text"_qs));
    TFormPropertyModalDriverScope lobjScope([&](TFormProperty& aobjForm) {
        auto& f = dynamic_cast<TFormPropertyTools_Text&>(aobjForm);
        // On the 10 A to 10 kA axis, x is 10^(1 + 0.05·3) = 10^1.15, about 14.1.
        EXPECT_EQ(f.NumberBoxPositionX()->text(), u"14.1");
        EXPECT_EQ(f.NumberBoxPositionY()->text(), u"70.7");
        EXPECT_EQ(f.focusWidget(), f.MemoText()) << "the text is the first thing to type";

        // A whole number stays one after leaving the box.
        f.NumberBoxPositionX()->setText(u"2000"_qs);
        // Leaving the box by focus-out is what triggers its reformatting; the whole number 2000
        // must survive it unchanged.
        QFocusEvent lobjOut(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f.NumberBoxPositionX(), &lobjOut);
        EXPECT_EQ(f.NumberBoxPositionX()->text(), u"2000");

        // Each colour button has its label; the style boxes sit side by side without covering each other.
        for (const char* pszLabel : {"LabelFontColor", "LabelFrameColor", "LabelBackColor"}) {
            // The labels are looked up by object name, so renaming them in the form breaks this
            // test.
            const QLabel* lobjLabel = f.findChild<QLabel*>(QString::fromLatin1(pszLabel));
            ASSERT_NE(lobjLabel, nullptr) << pszLabel;
            EXPECT_FALSE(lobjLabel->text().isEmpty());
        }
        // Starts as an empty rectangle, which intersects nothing, so the first box passes the
        // overlap check.
        QRect lrecPrevious;
        for (const char* pszStyle : {"Bold", "Italic", "Underline", "StrikeOut"}) {
            const QCheckBox* lobjBox =
                f.findChild<QCheckBox*>(u"CheckBoxFontStyle"_qs + QString::fromLatin1(pszStyle));
            ASSERT_NE(lobjBox, nullptr);
            // Each style box must be at least as wide as its size hint, so its text is not cut,
            // and must not overlap the box before it.
            EXPECT_GE(lobjBox->width(), lobjBox->sizeHint().width()) << pszStyle;
            EXPECT_FALSE(lobjBox->geometry().intersects(lrecPrevious)) << pszStyle;
            lrecPrevious = lobjBox->geometry();
        }
        f.MemoText()->setPlainText(u"Feeder 1"_qs);
        f.ButtonOk()->click();
    });
    EXPECT_EQ(mobjClass->Append(), cintModalResultOk);
    ASSERT_EQ(mobjHost.Components().GetCount(), 1);
    const QPointF lrecStored =
        TKVLPointFHelper::XYArrayFromString(
            Props(*mobjHost.Components().GetValue(0)->AsDictionary()).ReadAsString(u"Position"_qs))
            .first();
    EXPECT_DOUBLE_EQ(lrecStored.x(), 2000.0);
    // The stored y is the value shown in the box (70.7), not the unrounded anchor.
    EXPECT_NEAR(lrecStored.y(), 70.7, 1e-4);
}
