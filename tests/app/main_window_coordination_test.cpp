#include "app/main_window_coordination.h"
#include "chart/chart.h"
#include "chart/chart_scene.h"
#include "curves/component_pairing.h"
#include "diagram/diagram_pane.h"
#include "diagram/diagram_pane_list.h"
#include "foundation/data_object.h"
#include "window_fixture.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>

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
    EXPECT_TRUE(strTip.contains("Fails with #5: worst margin -")) << strTip.toStdString();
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
