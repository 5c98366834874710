#include "curves/component_class.h"
#include "dialogs/property_test_host.h"
#include "output/form_curve_info.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CurveInfoTest : public ::testing::Test
{
protected:
    // A custom curve through the points, drawn so that its series exist.
    TKVLDataObjectDictionary& Curve(const QString& astrPoints, bool ablnVisible = true)
    {
        TTSNComponentInfo lobjInfo;
        lobjInfo.mstrCategory = u"TOOLS"_qs;
        lobjInfo.mstrSubCategory = u"CustomCurve"_qs;
        lobjInfo.mstrData =
            u"{\"Category\": \"TOOLS\", \"SubCategory\": \"CustomCurve\", \"ModelNo\": \"Custom Curve\"}"_qs;
        mobjClass = TTSNComponentFactory::GetInstance(mobjHost, lobjInfo);
        TKVLDataObject lobjHolder;
        lobjHolder.Parse(u"{\"Data\": "_qs + lobjInfo.mstrData + u", \"Properties\": "_qs +
                         mobjClass->DefaultProperty() + u"}"_qs);
        mobjHost.Components().Add(lobjHolder.Data()->Clone());
        TKVLDataObjectDictionary& c =
            *mobjHost.Components().GetValue(mobjHost.Components().GetCount() - 1)->AsDictionary();
        c.GetDictionary(u"Properties"_qs)->WriteAsString(u"Points"_qs, astrPoints);
        c.GetDictionary(u"Properties"_qs)->WriteAsBoolean(u"Visible"_qs, ablnVisible);
        mobjClass->Draw(c, false);
        return c;
    }

    TPropertyTestHost mobjHost;
    TTSNComponentClassPtr mobjClass;
};

} // namespace

TEST_F(CurveInfoTest, ListsTheDrawnCurveAndExportsItAsCsv)
{
    TFormCurveInfo lobjForm(mobjHost, Curve(u"2,0.01 20,0.1 200,1"_qs));
    EXPECT_EQ(lobjForm.EditCategory()->text(), u"TOOLS.CustomCurve");
    ASSERT_EQ(lobjForm.ComboBoxCurveSelector()->count(), 1);
    EXPECT_EQ(lobjForm.ComboBoxCurveSelector()->itemText(0), u"Curve.Center");
    ASSERT_EQ(lobjForm.StringGridPoints()->rowCount(), 3);
    EXPECT_EQ(lobjForm.StringGridPoints()->item(0, 1)->text(), u"2.000");
    EXPECT_EQ(lobjForm.StringGridPoints()->item(0, 2)->text(), u"0.01");

    QTemporaryDir lobjDir;
    const QString lstrPath = lobjDir.filePath(u"curve.csv"_qs);
    // The grid's currents are on the chart's axis: the header names its voltage (the host's 6600 V).
    EXPECT_TRUE(lobjForm.ExportTo(lstrPath));
    QFile lobjFile(lstrPath);
    ASSERT_TRUE(lobjFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> larrLines = lobjFile.readAll().split('\n');
    // Four lines, each ended by CR LF; the points as the grid shows them (chart units round them a
    // little).
    ASSERT_EQ(larrLines.size(), 5);
    EXPECT_TRUE(larrLines.last().isEmpty());
    EXPECT_EQ(larrLines[0], "A at 6600 V,s\r");
    EXPECT_EQ(larrLines[1], "2.000,0.01\r");
    const QList<QByteArray> larrLast = larrLines[3].trimmed().split(',');
    ASSERT_EQ(larrLast.size(), 2);
    EXPECT_NEAR(larrLast[0].toDouble(), 200, 0.05);
    EXPECT_NEAR(larrLast[1].toDouble(), 1, 0.001);
    ASSERT_EQ(mobjHost.marrMessages.size(), 1u);
    EXPECT_EQ(mobjHost.marrMessages[0].second, TTSNHostMessage::Information);

    // A file that cannot be written is reported; the window carries on.
    EXPECT_FALSE(lobjForm.ExportTo(lobjDir.filePath(u"missing/folder/curve.csv"_qs)));
    ASSERT_EQ(mobjHost.marrMessages.size(), 2u);
    EXPECT_EQ(mobjHost.marrMessages[1].second, TTSNHostMessage::Error);
    EXPECT_EQ(lobjForm.StringGridPoints()->rowCount(), 3);
}

TEST_F(CurveInfoTest, HiddenCurvesAreNotListed)
{
    TFormCurveInfo lobjForm(mobjHost, Curve(u"2,0.01 10,1"_qs, false));
    EXPECT_EQ(lobjForm.ComboBoxCurveSelector()->count(), 0);
    EXPECT_EQ(lobjForm.StringGridPoints()->rowCount(), 0);
    EXPECT_TRUE(lobjForm.Points().isEmpty());
}

TEST_F(CurveInfoTest, AnItemBelowATransformerShowsItsOwnAmperesBesideTheBaseOnes)
{
    // The study is drawn on 6600 V; the item sees 400 V: its 400 A stand at 400/6600 of that on the axis.
    TKVLDataObjectDictionary& lobjCurve = Curve(u"24.242,100 242.42,0.1"_qs);
    lobjCurve.GetDictionary(u"Properties"_qs)->WriteAsInteger(u"SecondaryVoltage"_qs, 400);
    TFormCurveInfo lobjForm(mobjHost, lobjCurve);
    const QTableWidget& lobjGrid = *lobjForm.StringGridPoints();
    ASSERT_EQ(lobjGrid.columnCount(), 4);
    EXPECT_EQ(lobjGrid.horizontalHeaderItem(1)->text(), u"Current [A] at 6600 V");
    EXPECT_EQ(lobjGrid.horizontalHeaderItem(3)->text(), u"Current [A] at 400 V");
    EXPECT_NEAR(lobjGrid.item(0, 3)->text().toDouble(), 400.0, 0.5);
    EXPECT_NEAR(lobjGrid.item(1, 3)->text().toDouble(), 4000.0, 5.0);
    // The points themselves stay those of the chart's axis.
    EXPECT_NEAR(lobjGrid.item(0, 1)->text().toDouble(), 24.242, 0.05);

    // At the base voltage there is nothing to add.
    lobjCurve.GetDictionary(u"Properties"_qs)->WriteAsInteger(u"SecondaryVoltage"_qs, 6600);
    TFormCurveInfo lobjSame(mobjHost, lobjCurve);
    EXPECT_EQ(lobjSame.StringGridPoints()->columnCount(), 3);
    EXPECT_EQ(lobjSame.StringGridPoints()->horizontalHeaderItem(1)->text(), u"Current [A] at 6600 V");
}
