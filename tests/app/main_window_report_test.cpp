// The main window's report and preferences commands, as a user meets them: the actions are offered,
// the preview pages, zooms, saves a PDF and changes its options; the preferences change the language,
// the chart's range and a category's curve colour at once.

#include "app/main_window.h"
#include "app/main_window_preferences.h"
#include "app/main_window_report.h"
#include "app/startup.h"
#include "chart/chart.h"
#include "chart/chart_series.h"
#include "diagram/diagram_pane.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "output/report_job.h"
#include "output/report_preview.h"
#include "prefs/preferences.h"
#include "shell_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using shelltest::TProgramFolder;

class MainWindowReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString strScale = mobjFolder.Root() + "/Languages/English/Scale";
        mstrStudy = mobjFolder.Root() + "/radial-feeder.tsnd";
        // Unpaired: the pages are chart, diagram and CAD; the coordination page has tests of its own.
        ASSERT_TRUE(shelltest::CopyUnpaired(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd", mstrStudy));
        QApplication::setQuitOnLastWindowClosed(false);
        TStartupParams objParams;
        objParams.mstrExePath = mobjFolder.mobjFolders.mstrExePath;
        objParams.marrArguments = {mstrStudy};
        objParams.mobjFolders = mobjFolder.mobjFolders;
        objParams.mobjLocale = QLocale(QLocale::English, QLocale::UnitedStates);
        objParams.mblnShowSplash = false;
        mobjForm.FormCreate(objParams);
        mobjForm.show();
        ASSERT_TRUE(shelltest::WaitFor([&] { return mobjForm.StartupCompleted(); }));
        shelltest::WaitFor([] { return false; }, 50);
    }

    TProgramFolder mobjFolder;
    QString mstrStudy;
    TFormMain mobjForm;
};

TEST_F(MainWindowReport, PreviewPagesZoomsSavesAndTakesNewOptions)
{
    for (const char* strAction :
         {"ActionMainMenuFile_PrintPreview", "ActionToolBarPrint", "ActionMainMenuFile_Print",
          "ActionMainMenuOptions_Preferences", "ActionToolBarPreferences"})
        EXPECT_TRUE(mobjForm.Action(strAction)->isEnabled()) << strAction;

    ASSERT_EQ(mobjForm.DiagramPane().SelectedIndex(), 0);
    auto& objReport = *mobjForm.findChild<TFormMainReport*>();
    std::unique_ptr<TReportJob> objJob = objReport.CreateJob();
    // Nothing prints highlighted.
    EXPECT_EQ(mobjForm.SelectedIndex(), -1);
    // The shipped English scales: the default one is loaded for the CAD page.
    EXPECT_FALSE(objJob->ScaleName().isEmpty());

    TFormPreview objPreview(&mobjForm, *objJob, mobjForm.MultiLang());
    objPreview.ShowReport();
    ASSERT_EQ(objPreview.PageCount(), 3); // chart, diagram and the CAD page on the print scale
    auto* objNext = objPreview.findChild<QPushButton*>("ButtonNext");
    auto* objPrior = objPreview.findChild<QPushButton*>("ButtonPrior");
    EXPECT_EQ(objPreview.CurrentPage(), 1);
    EXPECT_TRUE(objNext->isEnabled());
    EXPECT_FALSE(objPrior->isEnabled());
    objNext->click();
    EXPECT_EQ(objPreview.CurrentPage(), 2);
    EXPECT_TRUE(objNext->isEnabled());
    objNext->click();
    EXPECT_EQ(objPreview.CurrentPage(), 3);
    EXPECT_FALSE(objNext->isEnabled());
    EXPECT_TRUE(objPreview.findChild<QPushButton*>("ButtonFirst")->isEnabled());
    EXPECT_EQ(objPreview.findChild<QLabel*>("LabelPageCount")->text(), "3");

    EXPECT_DOUBLE_EQ(objPreview.ZoomFactor(), 1.0);
    objPreview.SetZoomIndex(5); // 200%
    EXPECT_DOUBLE_EQ(objPreview.ZoomFactor(), 2.0);
    objPreview.SetZoomIndex(objPreview.WholePageIndex());
    EXPECT_EQ(objPreview.findChild<QComboBox*>("ComboBoxZoom")->currentText(),
              mobjForm.MultiLang().LabelText("Report.Zoom.WholePage"));

    // Save As keeps an upper-case extension and starts in the study's folder.
    QString strInitial;
    objPreview.mevtAskSaveName = [&](const QString& astrInitial, const QString&) {
        strInitial = astrInitial;
        return mobjFolder.Root() + "/Feeder.PDF";
    };
    // The written file is confirmed with its path, and opened only when the user says so.
    QStringList arrConfirmed, arrOpened;
    bool blnOpen = false;
    objPreview.mevtConfirmOpenSaved = [&](const QString& astrPath) {
        arrConfirmed << astrPath;
        return blnOpen;
    };
    objPreview.mevtOpenFile = [&](const QString& astrPath) {
        arrOpened << astrPath;
    };
    objPreview.ButtonSaveAsClick();
    EXPECT_EQ(strInitial, mobjFolder.Root() + "/radial-feeder.pdf");
    EXPECT_TRUE(QFile::exists(mobjFolder.Root() + "/Feeder.PDF"));
    EXPECT_FALSE(QFile::exists(mobjFolder.Root() + "/Feeder.PDF.pdf"));
    EXPECT_EQ(arrConfirmed, QStringList{mobjFolder.Root() + "/Feeder.PDF"});
    EXPECT_TRUE(arrOpened.isEmpty());
    blnOpen = true;
    objPreview.ButtonSaveAsClick();
    EXPECT_EQ(arrOpened, QStringList{mobjFolder.Root() + "/Feeder.PDF"});
    // A cancelled save dialog writes and asks nothing.
    objPreview.mevtAskSaveName = [](const QString&, const QString&) {
        return QString();
    };
    objPreview.ButtonSaveAsClick();
    EXPECT_EQ(arrConfirmed.size(), 2);

    // Options: without a page OK is off; a new choice is saved at once and the report rebuilt.
    objPreview.mevtExecOptions = [&](TFormPreviewOptionDialog& aobjDialog) {
        EXPECT_TRUE(aobjDialog.CADBox()->isEnabled());
        for (QCheckBox* objBox : {aobjDialog.ChartBox(), aobjDialog.DiagramBox(), aobjDialog.CADBox()})
            objBox->setChecked(false);
        EXPECT_FALSE(aobjDialog.OkButton()->isEnabled());
        EXPECT_FALSE(aobjDialog.ScaleGrid()->isEnabled());
        aobjDialog.DiagramBox()->setChecked(true);
        aobjDialog.CADBox()->setChecked(true);
        aobjDialog.ScaleGrid()->selectRow(1);
        return int(QDialog::Accepted);
    };
    objPreview.ButtonOptionsClick();
    EXPECT_EQ(objPreview.PageCount(), 2);
    TKVLDataObject objSaved;
    objSaved.SetItemsText(ReadTextFile(mobjForm.ConfPath()));
    objSaved.Parse();
    const TPreviewOptions objOptions = GetPreviewOptions(objSaved, "English");
    EXPECT_FALSE(objOptions.mblnChartPage);
    EXPECT_TRUE(objOptions.mblnDiagramPage && objOptions.mblnCADPage);
    EXPECT_EQ(objOptions.mstrScaleName,
              ScaleEntries(*mobjForm.ScaleList().Data(), cstrScaleKindPrint)[1].mstrKey);
}

TEST_F(MainWindowReport, PreferencesApplyLanguageRangeColourAndVoltageAtOnce)
{
    auto& objPreferences = *mobjForm.findChild<TFormMainPreferences*>();
    std::unique_ptr<TFormPreferences> objDialog(objPreferences.CreateDialog());
    EXPECT_EQ(objDialog->ComboBoxLanguage()->currentData().toString(), "English");
    objDialog->NumberBoxMinA()->setText("1");
    objDialog->NumberBoxMaxA()->setText("100000");
    objDialog->ComboEditDefaultVoltage()->setCurrentText("6600");
    int intMCCB = -1;
    for (int n = 0; n < TFormPreferences::cintCategoryRows; ++n)
        if (objDialog->RowCategory(n) == "MCCB")
            intMCCB = n;
    ASSERT_GE(intMCCB, 0);
    objDialog->ColorButton(intMCCB)->SetColor(0xFF00C000);
    objDialog->ComboBoxLanguage()->setCurrentIndex(objDialog->ComboBoxLanguage()->findData("Japanese"));
    // The first breaker gives up its own colour, so it shows its category's.
    mobjForm.DocumentEdit()
        .Data()
        ->GetArray("Components")
        ->GetValue(0)
        ->AsDictionary()
        ->FindAndWriteAsString("Properties.CurveColor", "");
    ASSERT_TRUE(objDialog->ButtonApplyClick());
    ASSERT_GT(mobjForm.Chart().Scene().Group(0)->Count(), 0);
    EXPECT_EQ(mobjForm.Chart().Scene().Group(0)->Series(0)->Color(), QColor("#00C000"));

    EXPECT_EQ(mobjForm.MultiLang().Language(), "Japanese");
    EXPECT_EQ(mobjForm.Action("ActionMainMenuFile_PrintPreview")->text(),
              mobjForm.MultiLang().UIText("FormMain.ActionMainMenuFile_PrintPreview"));
    EXPECT_EQ(mobjForm.Chart().Scene().AxisRange(TChartAxisId::Bottom).mdblMin, 1.0);
    EXPECT_EQ(mobjForm.Chart().Scene().AxisRange(TChartAxisId::Bottom).mdblMax, 100000.0);
    // The default voltage is for new studies: a preference is no edit of the open one.
    EXPECT_EQ(mobjForm.DocumentEdit().ReadAsInteger("Voltage"), 400);
    EXPECT_EQ(mobjForm.DocumentNew().ReadAsInteger("Voltage"), 6600);
    EXPECT_EQ(mobjForm.UserOptions().FindAndReadAsString("DeviceSettings.MCCB.CurveColor"), "#00C000");
    TKVLDataObject objSaved;
    objSaved.SetItemsText(ReadTextFile(mobjForm.ConfPath()));
    objSaved.Parse();
    EXPECT_EQ(objSaved.ReadAsString("Language"), "Japanese");

    // And back.
    objDialog->ComboBoxLanguage()->setCurrentIndex(objDialog->ComboBoxLanguage()->findData("English"));
    ASSERT_TRUE(objDialog->ButtonApplyClick());
    EXPECT_EQ(mobjForm.Action("ActionMainMenuFile_PrintPreview")->text(), "Print Preview");
}

} // namespace
