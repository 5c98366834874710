#include "app/main_window_coordination.h"
#include "chart/chart.h"
#include "chart/chart_scene.h"
#include "curves/component_pairing.h"
#include "diagram/coordination_pane.h"
#include "diagram/diagram_pane.h"
#include "dialogs/form_property.h"
#include "diagram/diagram_pane_list.h"
#include "foundation/data_object.h"
#include "window_fixture.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QRegularExpression>

// The radial feeder opens unpaired and unmarked. Making the 1600 A incomer the downstream device of the
// 20 A lighting breaker marks it in the pane with the worst margin in its tooltip, shades the chart
// (the shading switch takes it off again) and leaves the document modified.
TEST(MainWindowCoordination, FailingPairIsMarkedInThePaneAndShadedOnTheChart)
{
    shelltest::TProgramFolder objFolder;
    const QString strStudy = objFolder.Root() + "/feeder.tsnd";
    ASSERT_TRUE(shelltest::CopyUnpaired(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd", strStudy));
    TFormMain objForm;
    shelltest::Start(objForm, objFolder, {strStudy});
    auto* objCoordination = objForm.findChild<TFormMainCoordination*>();
    ASSERT_NE(objCoordination, nullptr);
    TListBoxDiagram& objList = objForm.DiagramPane().List();
    ASSERT_EQ(objList.count(), 5);
    EXPECT_FALSE(objForm.IsDocumentModified()) << "an old study opens unchanged";
    EXPECT_TRUE(objCoordination->Overlay().Result().marrPairs.empty());
    auto* objDiagramMenu = objForm.findChild<QMenu*>("PopupMenuDiagram");
    ASSERT_NE(objDiagramMenu, nullptr);
    EXPECT_TRUE(objDiagramMenu->actions().contains(objCoordination->ActionUpstream()));
    EXPECT_TRUE(objForm.findChild<QMenu*>("PopupMenuChart")->actions().contains(objCoordination->ActionShading()));

    objForm.DiagramPane().SelectItem(0);
    shelltest::WaitFor([] { return false; }, 50); // the selection's deferred highlight
    const QImage imgPlain = objForm.ChartScene().RenderImage(QSize(800, 600));
    objCoordination->SetSelectedUpstream(4);
    EXPECT_TRUE(objForm.IsDocumentModified());
    const TCoordinationPairResult* objPair = objCoordination->Overlay().Result().PairOfDownstream(0);
    ASSERT_NE(objPair, nullptr);
    EXPECT_EQ(objPair->mintUpstream, 4);
    EXPECT_EQ(objPair->menmVerdict, TCoordinationVerdict::Fails);
    EXPECT_EQ(objList.item(0)->data(cintCoordinationRole).toInt(), int(TDiagramCoordination::Fails));
    const QString strTip = TDiagramItemDelegate::ItemToolTip(objList.model()->index(0, 0));
    // The mark says which pair, the verdict, the margin and the current.
    EXPECT_TRUE(strTip.contains(QRegularExpression("\\n#1 .* below #5 .*\\nFails: worst margin -[0-9.]+ s at [0-9.]+ A")))
        << strTip.toStdString();
    EXPECT_EQ(objList.item(1)->data(cintCoordinationRole).toInt(), int(TDiagramCoordination::None));

    const QImage imgShaded = objForm.ChartScene().RenderImage(QSize(800, 600));
    EXPECT_NE(imgShaded, imgPlain);
    objCoordination->ActionShading()->setChecked(false);
    EXPECT_FALSE(objCoordination->Overlay().ShadingVisible());
    EXPECT_EQ(objForm.ChartScene().RenderImage(QSize(800, 600)), imgPlain);

    // Back to no upstream device: the mark goes.
    objCoordination->SetSelectedUpstream(-1);
    EXPECT_EQ(UpstreamState(*objForm.DocumentComponents()->GetValue(0)->AsDictionary()), TUpstreamState::None);
    EXPECT_EQ(objList.item(0)->data(cintCoordinationRole).toInt(), int(TDiagramCoordination::None));
}

// The Coordination pane lists the pair; choosing it selects both items and zooms to where the bands
// cross. The settings dialog of the incomer shows its verdict before OK, follows a changed fault current
// live, and a Cancel leaves the study as it was.
TEST(MainWindowCoordination, PaneShowsThePairAndTheDialogItsVerdictBeforeOk)
{
    shelltest::TProgramFolder objFolder;
    const QString strStudy = objFolder.Root() + "/feeder.tsnd";
    ASSERT_TRUE(shelltest::CopyUnpaired(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd", strStudy));
    TFormMain objForm;
    shelltest::Start(objForm, objFolder, {strStudy});
    auto* objCoordination = objForm.findChild<TFormMainCoordination*>();
    ASSERT_NE(objCoordination, nullptr);
    objForm.DiagramPane().SelectItem(0);
    objCoordination->SetSelectedUpstream(4);

    QTableWidget& objTable = objCoordination->Pane().Table();
    ASSERT_EQ(objTable.rowCount(), 1);
    EXPECT_TRUE(objTable.item(0, 0)->text().startsWith("#1 "));
    EXPECT_TRUE(objTable.item(0, 1)->text().startsWith("#5 "));
    EXPECT_EQ(objTable.item(0, 2)->text(), "Fails");
    objForm.DiagramPane().SelectItem(2);
    shelltest::WaitFor([] { return false; }, 50);
    objCoordination->ShowPair(0);
    EXPECT_EQ(objForm.SelectedIndex(), 0);
    shelltest::WaitFor([] { return false; }, 50);
    EXPECT_EQ(objForm.SelectedIndex(), 0) << "the selection stays with the downstream item";
    EXPECT_TRUE(objForm.DiagramPane().List().item(4)->data(cintPairPartnerRole).toBool());
    EXPECT_TRUE(objForm.Chart().IsZoomed());
    const TCoordinationPairResult& objPair = objCoordination->Overlay().Result().marrPairs.front();
    const TChartRange recAmperes = objForm.Chart().AxisRange(TChartAxisId::Bottom);
    EXPECT_LT(recAmperes.mdblMin, objPair.mdblCrossoverCurrent);
    EXPECT_GT(recAmperes.mdblMax, objPair.mdblCrossoverCurrent);

    const QByteArray bytBefore = objForm.DocumentComponents()->GetValue(0)->AsDictionary()->ToString().toUtf8();
    QStringList arrShown;
    {
        TFormPropertyModalDriverScope objDriver([&](TFormProperty& aobjDialog) {
            QLabel* objLabel = aobjDialog.LabelCoordinationPreview();
            ASSERT_NE(objLabel, nullptr);
            shelltest::WaitFor([&] { return !objLabel->text().isEmpty(); });
            arrShown << objLabel->text();
            // 10 A of fault current: below both pick-ups, the two have no current in common.
            aobjDialog.EditFaultCurrentMax()->setText("0.01");
            shelltest::WaitFor([&] { return objLabel->text() != arrShown.front(); });
            arrShown << objLabel->text();
            aobjDialog.ButtonCancelClick();
        });
        objForm.DiagramPane().SelectItem(0);
        objForm.findChild<QAction*>("ActionDiagramItemProperties")->trigger();
    }
    ASSERT_EQ(arrShown.size(), 2);
    EXPECT_TRUE(arrShown[0].startsWith(QString("#5 %1 Fails, -").arg(QChar(0x25B2)))) << arrShown[0].toStdString();
    EXPECT_TRUE(arrShown[1].contains("No common current range")) << arrShown[1].toStdString();
    EXPECT_EQ(objForm.DocumentComponents()->GetValue(0)->AsDictionary()->ToString().toUtf8(), bytBefore);
    EXPECT_EQ(objCoordination->Overlay().Result().marrPairs.front().menmVerdict, TCoordinationVerdict::Fails);
}
