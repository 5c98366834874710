/*
 * Drives the diagram pane through a TPaneHost that holds the pane, its list widget, a chart and
 * the document, and checks after each command that pane items and document components are still in
 * step. Commands are called on the pane directly or sent to the list's viewport as mouse and key
 * events. Drops and curve highlighting happen later, so those tests poll with WaitFor or Settle
 * before they compare. Confirmation questions are answered from the host's mblnConfirmAnswer and
 * collected in marrConfirmed. Further tests cover the symbol pictures, the symbol selection
 * dialog, catalogue update hints and upstream pairs that follow items by identity.
 */
#include "diagram_pane_test_support.h"

#include "curves/component_pairing.h"
#include "diagram/diagram_pane_symbol_dialog.h"
#include "diagram/diagram_pane_symbols.h"
#include "diagram/document.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

using namespace pane_test;

namespace {

class DiagramPaneTest : public ::testing::Test
{
protected:
    // Five breakers, A to E, in document order.
    void AddFive()
    {
        // Models A to E fix a known order, so later ModelNos comparisons show exactly which
        // components moved.
        for (const char* lstrModel : {"A", "B", "C", "D", "E"})
            mobjHost.AddDevice(QStringLiteral("MCCB"), QString::fromLatin1(lstrModel), 100.0);
    }
    // Sets the check state on the list item itself, as a click on the box would;
    // RemoveCheckedOrSelected and ToggleVisibility act on these checked rows.
    void Check(int aintRow, bool ablnChecked = true)
    {
        mobjHost.mobjList.item(aintRow)->setCheckState(ablnChecked ? Qt::Checked : Qt::Unchecked);
    }
    // Reads the document's Visible flag, not the list role, so a test can check document and pane
    // separately.
    bool Visible(int aintIndex)
    {
        return mobjHost.Component(aintIndex)
            ->GetDictionary(QStringLiteral("Properties"))
            ->ReadAsBoolean(QStringLiteral("Visible"));
    }

    // Members are built in declaration order, so this registration exists before the host is built
    // and is destroyed after it.
    TStoredCurveRegistration mobjRegistration;
    TPaneHost mobjHost;
    // Bound in the initialiser list; this works only because mobjHost is declared, and so built,
    // before this reference.
    TDiagramPane& mobjPane = mobjHost.mobjPane;
};

} // namespace

TEST_F(DiagramPaneTest, LoadedComponentsAppearInThePaneAndOnTheChart)
{
    mobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("NF250"), 250.0);
    mobjHost.AddDevice(QStringLiteral("ELCB"), QStringLiteral("NV63"), 50.0);
    ASSERT_TRUE(mobjHost.PaneMatchesDocument());

    const QListWidgetItem* lobjItem = mobjHost.mobjList.item(1);
    // The sub-text line is "Feeder " followed by the model number.
    EXPECT_EQ(lobjItem->data(cintSubTextRole).toString().toStdString(), "Feeder NV63");
    EXPECT_EQ(lobjItem->data(cintSymbolRole).toString(), u"ELCB"); // the category's default symbol
    EXPECT_TRUE(lobjItem->data(cintVisibleRole).toBool());
    // A newly loaded item starts unchecked.
    EXPECT_EQ(lobjItem->checkState(), Qt::Unchecked);

    // Min, centre and max curves in the category colour, with the band under them.
    const TChartSeriesGroup* lobjGroup = mobjHost.GroupOf(1);
    // One series each for the min, centre and max curves.
    ASSERT_EQ(lobjGroup->Count(), 3);
    for (qsizetype k = 0; k < 3; ++k) {
        // Tags are one-based: series 0 carries tag 1.
        EXPECT_EQ(lobjGroup->Series(k)->Tag(), k + 1);
        EXPECT_EQ(lobjGroup->Series(k)->Color(), QColor(0x80, 0x00, 0x00));
        EXPECT_TRUE(lobjGroup->Series(k)->Active());
    }
    // The band fill is read only after UpdateBandFills has run.
    mobjHost.mobjView.UpdateBandFills();
    EXPECT_EQ(lobjGroup->FillMode(), TChartFillMode::Band);
    EXPECT_FALSE(BandPolygon(*lobjGroup).isEmpty());
}

TEST_F(DiagramPaneTest, AnItemAddedBeforeOthersIsInsertedAndTheRestRenumbered)
{
    AddFive();
    // The first argument is the position: inserting at 1 puts X between A and B and pushes B to E
    // down one row.
    mobjPane.AppendDiagramItem(1, QStringLiteral("MCCB"), QString(), QStringLiteral("CB"),
                               QStringLiteral("X"), QString(), true);
    ASSERT_EQ(mobjHost.mobjList.count(), 6);
    const QStringList larrExpected = {"A", "X", "B", "C", "D", "E"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(mobjHost.mobjList.item(i)->text(), larrExpected[i]);
        // Item numbers are rewritten as one-based positions, so B goes from "2" to "3" after the
        // insert.
        EXPECT_EQ(mobjHost.mobjList.item(i)->data(cintItemNoRole).toString(), QString::number(i + 1));
    }
    // Past the end or -1 appends.
    mobjPane.AppendDiagramItem(-1, {}, {}, QStringLiteral("CB"), QStringLiteral("Y"), {}, true);
    mobjPane.AppendDiagramItem(99, {}, {}, QStringLiteral("CB"), QStringLiteral("Z"), {}, true);
    EXPECT_EQ(mobjHost.mobjList.item(6)->text(), u"Y");
    EXPECT_EQ(mobjHost.mobjList.item(7)->text(), u"Z");
    // Updating an item that does not exist is ignored.
    mobjPane.UpdateDiagramItem(42, QStringLiteral("CB"), QStringLiteral("W"), {});
    // The item count stays at 8: no item is added for index 42.
    EXPECT_EQ(mobjHost.mobjList.count(), 8);
}

TEST_F(DiagramPaneTest, UpAndDownExchangeNeighboursInPaneAndDocument)
{
    AddFive();
    mobjPane.SelectItem(2);
    // Item 2 (C) swaps with B, in the list and in the document, and the selection follows it to
    // row 1.
    mobjPane.MoveUp();
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"A", "C", "B", "D", "E"}));
    EXPECT_EQ(mobjPane.SelectedIndex(), 1);
    EXPECT_TRUE(mobjHost.PaneMatchesDocument());
    // One host voltage update for the one move.
    EXPECT_EQ(mobjHost.mintUpdateVoltage, 1);

    // The selection is on C at row 1: the first MoveDown gives A B C D E with the selection at 2,
    // the second gives A B D C E with the selection at 3.
    mobjPane.MoveDown();
    mobjPane.MoveDown();
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"A", "B", "D", "C", "E"}));
    EXPECT_EQ(mobjPane.SelectedIndex(), 3);
    EXPECT_TRUE(mobjHost.PaneMatchesDocument());

    // At the ends nothing moves.
    mobjPane.SelectItem(0);
    mobjPane.MoveUp();
    mobjPane.SelectItem(4);
    mobjPane.MoveDown();
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"A", "B", "D", "C", "E"}));
    EXPECT_TRUE(mobjHost.PaneMatchesDocument());
}

TEST_F(DiagramPaneTest, DroppingItemOneOntoItemFourMovesItThere)
{
    AddFive();
    mobjHost.mobjList.show();
    QListWidget& lobjList = mobjHost.mobjList;
    const QPoint lrecFrom = lobjList.visualItemRect(lobjList.item(0)).center();
    const QPoint lrecTo = lobjList.visualItemRect(lobjList.item(3)).center();
    // Builds the event with both local and global positions and sends it synchronously to the
    // viewport, which is where the list takes its mouse input.
    auto lfncSend = [&](QEvent::Type aenmType, QPoint arecPos, Qt::MouseButton aenmButton,
                        Qt::MouseButtons asetButtons) {
        QMouseEvent lobjEvent(aenmType, arecPos, lobjList.viewport()->mapToGlobal(arecPos), aenmButton,
                              asetButtons, Qt::NoModifier);
        QCoreApplication::sendEvent(lobjList.viewport(), &lobjEvent);
    };
    lfncSend(QEvent::MouseButtonPress, lrecFrom, Qt::LeftButton, Qt::LeftButton);
    // A short move first, so the press becomes a drag before the pointer reaches the target row.
    lfncSend(QEvent::MouseMove, lrecFrom + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
    lfncSend(QEvent::MouseMove, lrecTo, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(mobjHost.mobjList.Dragging());
    // Row 3 is D's row, so the drop lands A at index 3.
    EXPECT_EQ(mobjHost.mobjList.DropIndicatorRow(), 3);
    lfncSend(QEvent::MouseButtonRelease, lrecTo, Qt::LeftButton, Qt::NoButton);
    // The move waits for the drop to finish.
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"A", "B", "C", "D", "E"}));
    // The move happens after the release returns, so the test polls until B has reached the front:
    // B C D A E, with the selection on A at 3.
    ASSERT_TRUE(WaitFor([&] { return mobjHost.ModelNos().first() == u"B"; }));
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"B", "C", "D", "A", "E"}));
    EXPECT_EQ(mobjPane.SelectedIndex(), 3);
    EXPECT_TRUE(mobjHost.PaneMatchesDocument());
    // At least one document change is reported; the exact count is not fixed.
    EXPECT_GE(mobjHost.mintDocumentChanged, 1);

    // Back the other way through the pane's own entry point, and a drop onto itself does nothing.
    mobjPane.DropItem(3, 0);
    // A drop onto its own row (2 to 2) must leave the order unchanged.
    mobjPane.DropItem(2, 2);
    ASSERT_TRUE(WaitFor([&] { return mobjHost.ModelNos().first() == u"A"; }));
    // Lets the pane's deferred work run out, so a late effect of the second drop would show before
    // the final comparison.
    Settle({&mobjPane});
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"A", "B", "C", "D", "E"}));
    EXPECT_TRUE(mobjHost.PaneMatchesDocument());
}

TEST_F(DiagramPaneTest, DuplicateInsertsACopyAfterTheSelectedItem)
{
    AddFive();
    mobjPane.SelectItem(1);
    // Duplicate inserts the copy right after the selected item and selects the copy.
    mobjPane.Duplicate();
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"A", "B", "B", "C", "D", "E"}));
    EXPECT_EQ(mobjPane.SelectedIndex(), 2);
    // The copy is its own component object with its own chart group, not a second view of B.
    EXPECT_NE(mobjHost.Component(1), mobjHost.Component(2));
    EXPECT_NE(mobjHost.GroupOf(1), mobjHost.GroupOf(2));
    EXPECT_TRUE(mobjHost.PaneMatchesDocument());
}

TEST_F(DiagramPaneTest, DuplicatedTransformerTakesTheSecondaryAsItsPrimary)
{
    // The extra JSON sets the original's primary to 6600 V; its secondary reads 400 V.
    mobjHost.AddDevice(QStringLiteral("T"), QStringLiteral("TR500"), 700.0,
                       QStringLiteral("\"PrimaryVoltage\": 6600"));
    mobjPane.SelectItem(0);
    mobjPane.Duplicate();
    ASSERT_EQ(mobjHost.Components().GetCount(), 2);
    const TKVLDataObjectDictionary* lobjCopy =
        mobjHost.Component(1)->GetDictionary(QStringLiteral("Properties"));
    // The copy is fed from the original's secondary, so both of its voltages read 400.
    EXPECT_EQ(lobjCopy->ReadAsInteger(QStringLiteral("PrimaryVoltage")), 400);
    EXPECT_EQ(lobjCopy->ReadAsInteger(QStringLiteral("SecondaryVoltage")), 400);
    EXPECT_EQ(mobjHost.Component(0)
                  ->GetDictionary(QStringLiteral("Properties"))
                  ->ReadAsInteger(QStringLiteral("PrimaryVoltage")),
              6600);
    EXPECT_TRUE(mobjHost.PaneMatchesDocument());
}

TEST_F(DiagramPaneTest, DuplicateWithoutAClassFailsAndLeavesPaneAndDocumentAsThey_Were)
{
    AddFive();
    // A component whose family this program does not know, shown as an undrawn item.
    TKVLDataObject lobjParsed;
    lobjParsed.Parse(
        QStringLiteral("{\"Data\": {\"Category\": \"XYZ\", \"SubCategory\": \"Odd\", \"ModelNo\": \"Q1\"}, "
                       "\"Properties\": {}}"));
    // The document entry and the pane item are added separately at index 0, so both start in step
    // with Q1 first.
    mobjHost.Components().Insert(0, lobjParsed.Data()->Clone());
    mobjPane.AppendDiagramItem(0, {}, {}, QStringLiteral("Line"), QStringLiteral("Q1"), {}, true);
    mobjPane.SelectItem(0);
    // Duplicate must throw for an unknown category; reaching FAIL means nothing was thrown.
    try {
        mobjPane.Duplicate();
        FAIL() << "no error";
    } catch (const TKVLError& aobjError) {
        EXPECT_EQ(aobjError.Message().toStdString(),
                  "The component \"Q1\" (XYZ.Odd) is not available in this version of the program.");
    }
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"Q1", "A", "B", "C", "D", "E"}));
    EXPECT_EQ(mobjHost.mobjList.count(), 6);
    // After the failure each item still maps to the component at the same index.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(mobjPane.ComponentOfItem(i), mobjHost.Component(i));
}

TEST_F(DiagramPaneTest, RemovingOneItemAsksAndSelectsTheSamePosition)
{
    struct TCase
    {
        const char* mstrName;
        int mintCount;
        int mintSelected;
        bool mblnAnswer;
        int mintExpectedCount;
        int mintExpectedSelection;
    };
    const TCase larrCases[] = {
        {"middle item", 3, 1, true, 2, 1},
        {"last of three selects the new last", 3, 2, true, 2, 1},
        {"the only item leaves nothing selected", 1, 0, true, 0, -1},
        {"cancel keeps everything", 3, 1, false, 3, 1},
    };
    // A fresh host for each case, so no confirmations, components or selection carry over.
    for (const TCase& lrecCase : larrCases) {
        TPaneHost lobjHost;
        for (int i = 0; i < lrecCase.mintCount; ++i)
            lobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("M%1").arg(i), 100.0 * (i + 1));
        lobjHost.mobjPane.SelectItem(lrecCase.mintSelected);
        lobjHost.mblnConfirmAnswer = lrecCase.mblnAnswer;
        lobjHost.mobjPane.RemoveCheckedOrSelected();
        // A single question for a single item.
        ASSERT_EQ(lobjHost.marrConfirmed.size(), 1) << lrecCase.mstrName;
        EXPECT_EQ(
            lobjHost.marrConfirmed[0].toStdString(),
            QStringLiteral("Do you want to remove this item from the diagram?\r\n\r\n#%1: M%2\r\nFeeder M%2")
                .arg(lrecCase.mintSelected + 1)
                .arg(lrecCase.mintSelected)
                .toStdString())
            << lrecCase.mstrName;
        EXPECT_EQ(lobjHost.Components().GetCount(), lrecCase.mintExpectedCount) << lrecCase.mstrName;
        // The selection stays at the removed position, moving to the new last row when the last
        // item went (2 becomes 1), and is -1 once the pane is empty.
        EXPECT_EQ(lobjHost.mobjPane.SelectedIndex(), lrecCase.mintExpectedSelection) << lrecCase.mstrName;
        EXPECT_TRUE(lobjHost.PaneMatchesDocument()) << lrecCase.mstrName;
    }
}

TEST_F(DiagramPaneTest, RemovingCheckedItemsAsksOnceAndRemovesThemAll)
{
    AddFive();
    Check(1);
    Check(3);
    mobjPane.SelectItem(0);
    // With items checked, the question covers them and not the selected row, so answering no
    // removes nothing.
    mobjHost.mblnConfirmAnswer = false;
    mobjPane.RemoveCheckedOrSelected();
    EXPECT_EQ(mobjHost.Components().GetCount(), 5);

    mobjHost.mblnConfirmAnswer = true;
    mobjPane.RemoveCheckedOrSelected();
    EXPECT_EQ(mobjHost.marrConfirmed.last().toStdString(),
              "Do you want to remove the 2 checked items from the diagram?");
    // B and D, the checked rows 1 and 3, are gone; the selected A stays.
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"A", "C", "E"}));
    EXPECT_TRUE(mobjHost.PaneMatchesDocument());

    // The chart menu's Remove takes the selected item only, checked items or not.
    Check(2);
    // Row 2 is now E; E is checked, but RemoveSelected removes only A.
    mobjPane.SelectItem(0);
    mobjPane.RemoveSelected();
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"C", "E"}));
    EXPECT_TRUE(mobjHost.PaneMatchesDocument());
}

TEST_F(DiagramPaneTest, SelectAllFollowsTheCheckedCount)
{
    // Disabled on an empty pane, Unchecked with none checked, Grayed with some, Checked with all.
    EXPECT_EQ(mobjPane.SelectState(), TDiagramSelectState::Disabled);
    mobjPane.SelectAll(); // nothing to do on an empty pane
    AddFive();
    mobjPane.SelectItem(3);
    EXPECT_EQ(mobjPane.SelectState(), TDiagramSelectState::Unchecked);
    Check(0);
    Check(4);
    EXPECT_EQ(mobjPane.SelectState(), TDiagramSelectState::Grayed);
    // From partly checked, SelectAll checks every item; from all checked, the next call clears
    // them all.
    mobjPane.SelectAll();
    EXPECT_EQ(mobjPane.CheckedCount(), 5);
    EXPECT_EQ(mobjPane.SelectState(), TDiagramSelectState::Checked);
    mobjPane.SelectAll();
    EXPECT_EQ(mobjPane.CheckedCount(), 0);
    EXPECT_EQ(mobjPane.SelectedIndex(), 3); // the selection stays
}

TEST_F(DiagramPaneTest, HidingACheckedItemHidesEveryCheckedItem)
{
    AddFive();
    Check(0);
    Check(2);
    Check(4);
    // Item 2 is checked, so the toggle hides 0, 2 and 4 together: the document flag, the list role
    // and the chart series all follow.
    mobjPane.ToggleVisibility(2);
    for (int i : {0, 2, 4}) {
        EXPECT_FALSE(Visible(i)) << i;
        EXPECT_FALSE(mobjHost.mobjList.item(i)->data(cintVisibleRole).toBool()) << i;
        EXPECT_FALSE(mobjHost.GroupOf(i)->Series(1)->Active()) << i;
    }
    EXPECT_TRUE(Visible(1));
    EXPECT_TRUE(Visible(3));
    // Toggling an item also leaves it selected.
    EXPECT_EQ(mobjPane.SelectedIndex(), 2);

    // An unchecked item's eye acts on that item alone.
    mobjPane.ToggleVisibility(1);
    EXPECT_FALSE(Visible(1));
    // Items hidden by the first toggle stay hidden.
    EXPECT_FALSE(Visible(0) || Visible(2) || Visible(4));
    EXPECT_TRUE(Visible(3));
    mobjPane.ToggleVisibility(1);
    EXPECT_TRUE(Visible(1));
    // Showing the item again reactivates its curves on the chart.
    EXPECT_TRUE(mobjHost.GroupOf(1)->Series(0)->Active());
}

TEST_F(DiagramPaneTest, EyeAndCheckBoxRespondToClicks)
{
    AddFive();
    mobjHost.mobjList.show();
    QListWidget& lobjList = mobjHost.mobjList;
    // Splits the item rectangle into check box, eye and text areas; each click goes to the centre
    // of one of them.
    const TDiagramItemLayout lrecLayout = TDiagramItemLayout::Of(lobjList.visualItemRect(lobjList.item(1)));
    // A press followed by a release counts as a click.
    auto lfncClick = [&](QPoint arecPos) {
        QMouseEvent lobjPress(QEvent::MouseButtonPress, arecPos, lobjList.viewport()->mapToGlobal(arecPos),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(lobjList.viewport(), &lobjPress);
        QMouseEvent lobjRelease(QEvent::MouseButtonRelease, arecPos,
                                lobjList.viewport()->mapToGlobal(arecPos), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
        QCoreApplication::sendEvent(lobjList.viewport(), &lobjRelease);
    };
    lfncClick(lrecLayout.mrecCheck.center());
    EXPECT_EQ(lobjList.item(1)->checkState(), Qt::Checked);
    lfncClick(lrecLayout.mrecEye.center());
    EXPECT_FALSE(Visible(1));
    // A click on the eye hides the item and selects it.
    EXPECT_EQ(mobjPane.SelectedIndex(), 1);
    lfncClick(lrecLayout.mrecText.center());
    EXPECT_EQ(mobjPane.SelectedIndex(), 1);
    // A click on the text leaves the check state as it was.
    EXPECT_EQ(lobjList.item(1)->checkState(), Qt::Checked);
}

TEST_F(DiagramPaneTest, SelectionChangesHighlightTheCurvesAfterTheDeferral)
{
    AddFive();
    mobjPane.SelectItem(2);
    // Highlighting is deferred: the selected item's curves grow to width 5 once it has run, while
    // the others stay at 2.
    ASSERT_TRUE(WaitFor([&] { return mobjHost.GroupOf(2)->Series(0)->Width() == 5.0; }));
    EXPECT_EQ(mobjHost.GroupOf(1)->Series(0)->Width(), 2.0);
    EXPECT_GE(mobjHost.mintUpdateUIState, 1);
    // Deselecting the item (Ctrl+click) leaves no current row behind for the window's commands.
    mobjHost.mobjList.item(2)->setSelected(false);
    EXPECT_EQ(mobjHost.mobjList.currentRow(), -1);
    EXPECT_EQ(mobjPane.SelectedIndex(), -1);
    // The highlight is removed through the same deferral.
    ASSERT_TRUE(WaitFor([&] { return mobjHost.GroupOf(2)->Series(0)->Width() == 2.0; }));
}

TEST_F(DiagramPaneTest, DoubleClickOpensTheSettingsAndDebugCopyTakesTheText)
{
    AddFive();
    mobjHost.mobjList.show();
    QListWidget& lobjList = mobjHost.mobjList;
    const QPoint lrecPos =
        TDiagramItemLayout::Of(lobjList.visualItemRect(lobjList.item(3))).mrecText.center();
    QMouseEvent lobjEvent(QEvent::MouseButtonDblClick, lrecPos, lobjList.viewport()->mapToGlobal(lrecPos),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(lobjList.viewport(), &lobjEvent);
    EXPECT_EQ(mobjPane.SelectedIndex(), 3);
    // The settings are opened after the event returns, so the test waits for the stored curve
    // class to count one Modify call.
    ASSERT_TRUE(WaitFor([] { return TStoredCurveClass::Counters()["Modify"] == 1; }));

    mobjPane.CopySelectedData();
    // The copy is the component's full ToString text, collected by the host.
    EXPECT_EQ(mobjHost.mstrCopied, mobjHost.Component(3)->ToString());
}

TEST_F(DiagramPaneTest, UpdateHintFollowsTheCatalogue)
{
    struct TCase
    {
        const char* mstrName;
        int mintDBRevision;
        QString mstrDBCreated;
        int mintDBDeprecated;
        QString mstrNotification;
        TDiagramHint menmHint;
    };
    // Each case sets the catalogue row that matches the device AddDevice loads: a higher revision
    // alone gives Updated, a later creation date gives Updated only together with a notification,
    // and a deprecated row gives Deprecated.
    const TCase larrCases[] = {
        {"same revision", 1, "20230101", 0, "", TDiagramHint::None},
        {"newer revision", 2, "20230101", 0, "", TDiagramHint::Updated},
        {"only modified, no notification", 1, "20240101", 0, "", TDiagramHint::None},
        {"modified with a notification", 1, "20240101", 0, "English=`Curve corrected`",
         TDiagramHint::Updated},
        {"deprecated", 1, "20230101", 1, "", TDiagramHint::Deprecated},
    };
    for (const TCase& lrecCase : larrCases) {
        TPaneHost lobjHost;
        TTSNComponentInfo lobjRow;
        lobjRow.mstrCategory = QStringLiteral("MCCB");
        lobjRow.mstrManufacturer = QStringLiteral("Korvane");
        lobjRow.mstrModelNo = QStringLiteral("NF250");
        lobjRow.mintRevision = lrecCase.mintDBRevision;
        lobjRow.mstrCreated = lrecCase.mstrDBCreated;
        lobjRow.mintDeprecated = lrecCase.mintDBDeprecated;
        lobjRow.mstrNotification = lrecCase.mstrNotification;
        // The row must be in place before AddDevice, since the hint is read as the item is added.
        lobjHost.marrRows.push_back(lobjRow);
        lobjHost.AddDevice(QStringLiteral("MCCB"), QStringLiteral("NF250"), 250.0);
        EXPECT_EQ(TDiagramHint(lobjHost.mobjList.item(0)->data(cintHintRole).toInt()), lrecCase.menmHint)
            << lrecCase.mstrName;
    }
}

TEST(DiagramSymbols, EverySymbolHasADrawnPictureForScreenAndPrint)
{
    TKVLDataObject lobjParameters;
    lobjParameters.Parse(QStringLiteral(
        "{\"SymbolList\": [\"Line\", \"Cross\", \"Circle\", \"Point\", \"Heater\", \"Motor\", \"Lamp\", "
        "\"Transformer\", \"OCR\", \"CB\", \"CB+OCR\", \"ELCB\", \"PF\", \"OLR\", \"MMS\", \"CMC\"]}"));
    // All sixteen names are expected to come back from the parameter list.
    const QStringList larrSymbols = SymbolList(*lobjParameters.Data());
    ASSERT_EQ(larrSymbols.size(), 16);
    QSet<QString> lsetPictures;
    for (const QString& lstrSymbol : larrSymbols) {
        for (bool lblnPrint : {false, true}) {
            const QImage lobjImage = GetSymbolImage(lstrSymbol, lblnPrint, 48);
            int lintInk = 0;
            for (int y = 0; y < lobjImage.height(); ++y)
                for (int x = 0; x < lobjImage.width(); ++x)
                    if (qAlpha(lobjImage.pixel(x, y)) > 128) {
                        ++lintInk;
                        EXPECT_EQ(qGray(lobjImage.pixel(x, y)) > 128, !lblnPrint) << lstrSymbol.toStdString();
                    }
            // More than 40 ink pixels, so no picture is empty.
            EXPECT_GT(lintInk, 40) << lstrSymbol.toStdString() << (lblnPrint ? " print" : " screen");
            lsetPictures.insert(SymbolPictureName(lstrSymbol, lblnPrint));
        }
    }
    // 16 symbols times screen and print give 32 distinct picture names.
    EXPECT_EQ(lsetPictures.size(), 32);
    // "Moter" resolves to the same picture as "Motor", and an unknown name falls back to the print
    // Line picture.
    EXPECT_EQ(SymbolPictureName(QStringLiteral("Moter"), false),
              SymbolPictureName(QStringLiteral("Motor"), false));
    EXPECT_EQ(SymbolPictureName(QStringLiteral("Unknown"), true), u"BMPDCB_Line");
    for (const char* lstrName : {"BMPDIV_Visible", "BMPDIV_Hide", "BMPUPD_Updated", "BMPUPD_Deprecated",
                                 "BMPCB_Checked", "BMPCB_Unchecked", "BMPCB_Grayed", "BMPCB_Disabled"})
        EXPECT_FALSE(PanePicture(QString::fromLatin1(lstrName), 16).toImage().pixelColor(8, 8).alpha() == 0 &&
                     PanePicture(QString::fromLatin1(lstrName), 16).toImage().pixelColor(4, 4).alpha() == 0)
            << lstrName;
}

TEST(DiagramSymbols, SelectionDialogReadsAndWritesTheSymbolName)
{
    TKVLFmxLang lobjLang;
    lobjLang.SetFolder(QStringLiteral(TSN_SOURCE_DIR "/resources/Languages"));
    lobjLang.SetLanguage(QStringLiteral("English"));
    TFormSelectDiagramSymbol lobjDialog(nullptr, {"Line", "Motor", "CB"}, lobjLang);
    EXPECT_EQ(lobjDialog.windowTitle().toStdString(), "Select Diagram Symbol");
    // With no symbol set, both name and text are empty and OK stays disabled.
    EXPECT_EQ(lobjDialog.SymbolName(), u"");
    EXPECT_EQ(lobjDialog.SymbolText(), u"");
    EXPECT_FALSE(lobjDialog.ButtonOk()->isEnabled());

    lobjDialog.SetSymbolName(QStringLiteral("Motor"));
    EXPECT_EQ(lobjDialog.SymbolName(), u"Motor");
    EXPECT_EQ(lobjDialog.SymbolText(), u"Motor");
    EXPECT_TRUE(lobjDialog.ButtonOk()->isEnabled());
    lobjDialog.SetSymbolName(QStringLiteral("CB"));
    // The text is the translated caption, not the symbol name.
    EXPECT_EQ(lobjDialog.SymbolText(), u"Circuit Breaker");

    lobjDialog.SetSymbolName(QStringLiteral("Nothing"));
    // An unknown name clears the selection and disables OK again.
    EXPECT_EQ(lobjDialog.SymbolName(), u"");
    EXPECT_FALSE(lobjDialog.ButtonOk()->isEnabled());

    QListWidget lobjList;
    // Selects the row whose symbol matches the given name: row 1 for Motor, none for Lamp, which
    // is not in the list.
    SetSymbolList(lobjList, {"Line", "Motor"}, lobjLang, QStringLiteral("Motor"));
    ASSERT_EQ(lobjList.count(), 2);
    EXPECT_EQ(lobjList.currentRow(), 1);
    EXPECT_EQ(lobjList.item(1)->data(cintSubTextRole).toString(), u"Motor");
    SetSymbolList(lobjList, {"Line", "Motor"}, lobjLang, QStringLiteral("Lamp"));
    EXPECT_TRUE(lobjList.selectedItems().isEmpty());
}

TEST_F(DiagramPaneTest, EntriesThatAreNoObjectsGetAnItemThatEveryCommandHandlesSafely)
{
    const QString lstrDocument =
        QStringLiteral("{\"FormatNo\": 1, \"Voltage\": 400, \"Components\": [%1, 0, "
                       "null, [[1]], \"text\", %2]}")
            .arg(mobjHost.DeviceText(QStringLiteral("MCCB"), QStringLiteral("A"), 100.0),
                 mobjHost.DeviceText(QStringLiteral("MCCB"), QStringLiteral("B"), 200.0));
    mobjHost.mobjDocument.Parse(lstrDocument);
    const QStringList larrNotices =
        LoadDocumentComponents(mobjHost, mobjHost.Components(), [this] { return mobjHost.mobjList.count(); });
    // One notice for each of the four entries that are not objects: 0, null, [[1]] and "text".
    EXPECT_EQ(larrNotices.size(), 4);
    ASSERT_EQ(mobjHost.mobjList.count(), 6);
    // Only A and B get chart groups.
    EXPECT_EQ(mobjHost.mobjChart.Scene().GroupCount(), 2);
    for (int i = 1; i <= 4; ++i) {
        // Items 1 to 4 stand for no component and carry no catalogue hint.
        EXPECT_EQ(mobjPane.ComponentOfItem(i), nullptr) << i;
        EXPECT_EQ(TDiagramHint(mobjHost.mobjList.item(i)->data(cintHintRole).toInt()), TDiagramHint::None);
    }
    EXPECT_EQ(mobjPane.ComponentOfItem(5), mobjHost.Component(5));

    // Every command on such an item leaves it as it is, or removes it with its entry.
    mobjPane.SelectItem(2);
    mobjPane.OpenProperties();
    mobjPane.ToggleVisibility(2);
    mobjPane.Duplicate();
    mobjPane.MoveUp();
    mobjPane.MoveDown();
    mobjPane.CopySelectedData();
    Settle({&mobjPane, &mobjHost.mobjView});
    // Whatever each command did, the list and the document keep the same count, and A and B keep
    // their places at both ends.
    EXPECT_EQ(mobjHost.mobjList.count(), mobjHost.Components().GetCount());
    EXPECT_EQ(mobjHost.mobjList.item(0)->text(), u"A");
    EXPECT_EQ(mobjHost.mobjList.item(5)->text(), u"B");
    EXPECT_EQ(mobjPane.ComponentOfItem(0), mobjHost.Component(0));
    EXPECT_EQ(mobjPane.ComponentOfItem(5), mobjHost.Component(5));

    Check(1);
    Check(3);
    // Rows 1 and 3 (0 and [[1]]) go first, leaving A, null, "text", B; each RemoveSelected of row
    // 1 then removes one more entry, leaving A and B.
    mobjPane.RemoveCheckedOrSelected();
    mobjPane.SelectItem(1);
    mobjPane.RemoveSelected();
    mobjPane.SelectItem(1);
    mobjPane.RemoveSelected();
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"A", "B"}));
    EXPECT_TRUE(mobjHost.PaneMatchesDocument());
}

TEST_F(DiagramPaneTest, DeleteKeyRemovesTheSelectedItemAfterTheQuestion)
{
    AddFive();
    Check(3);
    mobjPane.SelectItem(1);
    for (const bool lblnAnswer : {false, true}) {
        mobjHost.mblnConfirmAnswer = lblnAnswer;
        QKeyEvent lobjKey(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        // The first Delete is answered no, the second yes; both go to the list widget.
        QCoreApplication::sendEvent(&mobjHost.mobjList, &lobjKey);
    }
    // The selected item, not the checked one, with the question of the Remove command.
    ASSERT_EQ(mobjHost.marrConfirmed.size(), 2);
    // The question names the selected B by its one-based number, not the checked row 3.
    EXPECT_TRUE(mobjHost.marrConfirmed[0].contains(u"#2: B"));
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"A", "C", "D", "E"}));
    EXPECT_TRUE(mobjHost.PaneMatchesDocument());
}

TEST_F(DiagramPaneTest, TooltipShowsTheWholeTitleCaptionAndNotice)
{
    // A 200-character title, longer than the item can show.
    const QString lstrLong(200, u'W');
    mobjHost.AddDevice(QStringLiteral("MCCB"), lstrLong, 100.0);
    QListWidgetItem* lobjItem = mobjHost.mobjList.item(0);
    const QModelIndex lobjIndex = mobjHost.mobjList.model()->index(0, 0);
    EXPECT_EQ(TDiagramItemDelegate::ItemToolTip(lobjIndex), lstrLong + "\nFeeder " + lstrLong);
    lobjItem->setToolTip(QStringLiteral("Curve corrected"));
    // The item's own tooltip text is appended after a blank line.
    EXPECT_EQ(TDiagramItemDelegate::ItemToolTip(lobjIndex),
              lstrLong + "\nFeeder " + lstrLong + "\n\nCurve corrected");
}

// The pairs name items by identity, so moving, duplicating and removing items in the pane keeps them
// right: a copy is a device of its own, and whoever named a removed item as upstream is left unpaired.
TEST_F(DiagramPaneTest, PairsSurviveMoveDuplicateAndRemove)
{
    AddFive();
    // Pairs each component with the one before it: B to A, C to B and so on.
    PairByPosition(mobjHost.Components());
    auto lfncUpstreams = [&] {
        QStringList larrNames;
        for (int i = 0; i < mobjHost.Components().GetCount(); ++i) {
            // -1 means the component has no upstream pair; shown as "-".
            const int lintUp = UpstreamIndexOf(mobjHost.Components(), i);
            larrNames << (lintUp < 0 ? QStringLiteral("-") : mobjHost.ModelNos().at(lintUp));
        }
        return larrNames;
    };
    mobjPane.SelectItem(3);
    mobjPane.MoveDown();
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"A", "B", "C", "E", "D"}));
    // D moved below E but kept C as upstream, and E kept D, because pairs follow identity and not
    // position.
    EXPECT_EQ(lfncUpstreams(), QStringList({"-", "A", "B", "D", "C"}));

    mobjPane.SelectItem(1);
    mobjPane.Duplicate();
    // The copy of B gets its own item id, so C stays paired with the original B.
    EXPECT_NE(ComponentItemId(*mobjHost.Component(2)), ComponentItemId(*mobjHost.Component(1)));
    // The copy keeps B's upstream, A.
    EXPECT_EQ(lfncUpstreams(), QStringList({"-", "A", "A", "B", "D", "C"}));

    mobjPane.SelectItem(1);
    mobjPane.RemoveSelected();
    EXPECT_EQ(mobjHost.ModelNos(), QStringList({"A", "B", "C", "E", "D"}));
    // With the original B removed, C, which named it as upstream, is left unpaired and its state
    // is Unset.
    EXPECT_EQ(lfncUpstreams(), QStringList({"-", "A", "-", "D", "C"}));
    EXPECT_EQ(UpstreamState(*mobjHost.Component(2)), TUpstreamState::Unset);
}
