#include "app/main_window.h"
#include "chart/chart.h"
#include "diagram/diagram_pane.h"
#include "window_fixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

#include <gtest/gtest.h>

namespace {

using shelltest::TProgramFolder;

// The window with the example feeder study (five items) open.
class MainWindowDiagramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString strStudy = mobjFolder.Root() + "/radial-feeder.tsnd";
        ASSERT_TRUE(QFile::copy(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd", strStudy));
        shelltest::Start(mobjForm, mobjFolder, {strStudy});
        ASSERT_EQ(List().count(), 5);
    }
    QListWidget& List() { return mobjForm.DiagramPane().List(); }
    bool Enabled(const char* astrAction) { return mobjForm.Action(astrAction)->isEnabled(); }
    // Answers the next confirmation with OK and runs the action.
    void TriggerConfirmed(const char* astrAction)
    {
        shelltest::AnswerNextDialog([](QWidget* aobjDialog) { shelltest::PressButton(aobjDialog, mrOk); });
        mobjForm.Action(astrAction)->trigger();
        shelltest::WaitFor([] { return false; }, 60);
    }

    TProgramFolder mobjFolder;
    TFormMain mobjForm;
};

TEST_F(MainWindowDiagramTest, CommandsOnTheSelectionAreOfferedOnlyWhileAnItemIsSelected)
{
    const char* const arrCommands[] = {"ActionDiagramItemProperties", "ActionDiagramItemDuplicate",
                                       "ActionDiagramItemUp", "ActionDiagramItemDown",
                                       "ActionDiagramItemRemove"};
    // The list keeps a current row that is not selected (keyboard navigation and removals leave one):
    // the commands act on the selection, so none of them may look usable.
    mobjForm.DiagramPane().SelectItem(2);
    shelltest::WaitFor([] { return false; }, 60);
    {
        const QSignalBlocker objBlocker(&List());
        List().clearSelection();
    }
    List().selectionModel()->setCurrentIndex(List().model()->index(2, 0), QItemSelectionModel::NoUpdate);
    mobjForm.UpdateUIState();
    ASSERT_EQ(List().currentRow(), 2);
    ASSERT_EQ(mobjForm.DiagramPane().SelectedIndex(), -1);
    for (const char* strAction : arrCommands)
        EXPECT_FALSE(Enabled(strAction)) << strAction;

    // Checked items removed together with the selected one.
    mobjForm.DiagramPane().SelectItem(4);
    List().item(3)->setCheckState(Qt::Checked);
    List().item(4)->setCheckState(Qt::Checked);
    shelltest::WaitFor([] { return false; }, 60);
    TriggerConfirmed("ActionDiagramRemove");
    ASSERT_EQ(List().count(), 3);
    const int intSelected = mobjForm.DiagramPane().SelectedIndex();
    for (const char* strAction : arrCommands)
        EXPECT_EQ(Enabled(strAction),
                  intSelected >= 0 && (QByteArray(strAction) != "ActionDiagramItemDown" || intSelected < 2))
            << strAction;

    // Selecting an item offers them again, and they act on it.
    mobjForm.DiagramPane().SelectItem(1);
    shelltest::WaitFor([] { return false; }, 60);
    EXPECT_TRUE(Enabled("ActionDiagramItemUp"));
    EXPECT_TRUE(Enabled("ActionDiagramItemDown"));
    mobjForm.Action("ActionDiagramItemDuplicate")->trigger();
    EXPECT_EQ(List().count(), 4);
    EXPECT_EQ(mobjForm.DiagramPane().SelectedIndex(), 2);
}

} // namespace
