// The main window's diagram pane and chart view: building them into the window, binding the pane and
// chart commands, and the component host the component classes draw through.

#include "app/main_window.h"
#include "app/main_window_coordination.h"
#include "app/main_window_history.h"

#include "app/message_dialog.h"
#include "chart/chart.h"
#include "curves/voltage_levels.h"
#include "diagram/chart_view.h"
#include "diagram/diagram_pane.h"
#include "diagram/diagram_pane_symbol_dialog.h"
#include "diagram/diagram_pane_symbols.h"
#include "library/component_database.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <climits>

// Order matters here: the coordinates must exist before the scene gets its units, and the pane is
// built before the chart view whose hooks call into it.
void TFormMain::SetupDiagramAndChart()
{
    // These are the built-in model constants; ApplyChartViewBox replaces them with the ones read
    // from the system parameters.
    mobjCoordinates = std::make_unique<TChartCoordinates>();
    mobjChart->Scene().SetUnits({mobjCoordinates->DecadeSize(), mobjCoordinates->OffsetXY()});

    // The pane's own list takes the place of the plain one.
    auto* objList = new TListBoxDiagram;
    // The pane's hooks and the chart view's item-text hook below keep using objList directly after
    // it has been placed.
    ReplacePlaceholder("ListBoxDiagram", objList);
    // Shared by the pane and the chart view; when no clipboard is available the text is dropped
    // silently.
    auto CopyText = [](const QString& astrText) {
        if (QClipboard* objClipboard = QGuiApplication::clipboard())
            objClipboard->setText(astrText);
    };
    // The hooks give the pane access to the document and the window's refresh steps without a
    // dependency on TFormMain itself.
    TDiagramPaneHooks objPaneHooks;
    objPaneHooks.mevtComponents = [this] {
        return DocumentComponents();
    };
    // Only OK counts as consent; Cancel or closing the dialog returns false.
    objPaneHooks.mevtConfirm = [](const QString& astrText) {
        return TFormMessageDialog::MessageDlg(astrText, mtConfirmation, mbsOKCancel, 0) == mrOk;
    };
    objPaneHooks.mevtUpdateVoltage = [this] {
        UpdateVoltage();
    };
    // The UI state is refreshed before the status bar, which is drawn from it.
    objPaneHooks.mevtUpdateUIState = [this] {
        UpdateUIState();
        UpdateStatusBar();
    };
    objPaneHooks.mevtUpdateActiveSeries = [this] {
        UpdateActiveSeries();
    };
    // Unlike mevtUpdateUIState, a document change leaves the status bar as it is.
    objPaneHooks.mevtDocumentChanged = [this] {
        UpdateUIState();
    };
    objPaneHooks.mevtCopyText = CopyText;
    mobjDiagramPane = new TDiagramPane(*objList, *this, std::move(objPaneHooks), this);
    // The list reports a global position, so the popup opens exactly where the right click
    // happened.
    connect(objList, &TListBoxDiagram::ContextMenuAt, this,
            [this](const QPoint& arecGlobalPos) { mobjPopupMenuDiagram->popup(arecGlobalPos); });

    TChartViewHooks objViewHooks;
    objViewHooks.mevtComponents = [this] {
        return DocumentComponents();
    };
    // The view never keeps a selection of its own: it reads and sets the pane's, so the chart and
    // the list cannot disagree.
    objViewHooks.mevtSelectedIndex = [this] {
        return mobjDiagramPane->SelectedIndex();
    };
    objViewHooks.mevtSelectItem = [this](int aintIndex) {
        mobjDiagramPane->SelectItem(aintIndex);
    };
    // Captures the list itself, not the window; an index with no item yields an empty text instead
    // of a crash.
    objViewHooks.mevtItemText = [objList](int aintIndex) {
        return objList->item(aintIndex) ? objList->item(aintIndex)->text() : QString();
    };
    // A chart request for diagram properties runs the File menu command only while that command
    // exists and is enabled, so it obeys the same rules as the menu.
    objViewHooks.mevtDiagramProperties = [this] {
        if (QAction* objAction = Action("ActionMainMenuFile_DiagramProperties");
            objAction && objAction->isEnabled())
            objAction->trigger();
    };
    objViewHooks.mevtModify = [this] {
        mobjDiagramPane->OpenProperties();
    };
    objViewHooks.mevtCopyText = CopyText;
    // Curve labels wait for start-up to complete, so they are not drawn from a half-built
    // document.
    objViewHooks.mevtLabelsReady = [this] {
        return mblnStartupCompleted;
    };
    // The coordination object is looked up on every call, and only among direct children; until
    // one exists the view gets null and draws with no shading.
    objViewHooks.mevtOverlay = [this]() -> const TCoordinationOverlay* {
        const auto* objCoordination =
            findChild<TFormMainCoordination*>(QString(), Qt::FindDirectChildrenOnly);
        return objCoordination ? &objCoordination->Overlay() : nullptr;
    };
    // The moved item's index is ignored; only the UI state needs refreshing.
    objViewHooks.mevtLabelMoved = [this](int) {
        UpdateUIState();
    };
    // Label edits become one undoable history step on that single component. A kind of "Move"
    // gives a MoveLabel step, and any other kind counts as a reset. For example, "Reset" on item 3
    // records "Place the label of %s automatically" with item 3's title.
    objViewHooks.mevtEditLabel = [this](const QString& astrKind, int aintIndex,
                                        const std::function<void()>& aevtEdit) {
        TFormMainHistory& objHistory = History();
        const bool blnMove = astrKind == u"Move";
        EditComponents(objHistory.History().StepText(
                           blnMove ? QStringLiteral("MoveLabel") : QStringLiteral("ResetLabel"),
                           blnMove ? QStringLiteral("Move the label of %s")
                                   : QStringLiteral("Place the label of %s automatically"),
                           objHistory.ComponentTitle(aintIndex)),
                       {aintIndex}, aevtEdit);
    };
    // The hooks are moved in, so objViewHooks must not be used after this line. The controls are
    // looked up by object name, and each lookup can return null.
    mobjChartView = new TChartView(*mobjChart, *this, std::move(objViewHooks), this);
    mobjChartView->SetStatusLabels(findChild<QLabel*>("LabelPositionAmpere"),
                                   findChild<QLabel*>("LabelPositionSecond"),
                                   findChild<QLabel*>("LabelSeriesComponent"));
    mobjChartView->SetUndoZoomButton(findChild<QPushButton*>("ButtonUndoZoom"));
    mobjChartView->SetSeparateCheckBox(findChild<QCheckBox*>("CheckBoxSeparate"));
    mobjChartView->SetLegendAction(Action("ActionChartVisibleLegend"));
    mobjChartView->SetPopupMenu(mobjPopupMenuChart);
    // Any diagram change also refreshes the chart's read-out of the selected item.
    connect(mobjDiagramPane, &TDiagramPane::DiagramChanged, mobjChartView, &TChartView::RefreshItemReadOut);

    // These commands act on the pane's current selection, or on its checked items where the
    // command says so.
    BindAction("ActionDiagramItemProperties", [this] { mobjDiagramPane->OpenProperties(); });
    BindAction("ActionDiagramItemRemove", [this] { mobjDiagramPane->RemoveSelected(); });
    BindAction("ActionDiagramRemove", [this] { mobjDiagramPane->RemoveCheckedOrSelected(); });
    BindAction("ActionDiagramItemUp", [this] { mobjDiagramPane->MoveUp(); });
    BindAction("ActionDiagramItemDown", [this] { mobjDiagramPane->MoveDown(); });
    BindAction("ActionDiagramItemSelect", [this] { mobjDiagramPane->SelectAll(); });
    BindAction("ActionDiagramItemDuplicate", [this] { mobjDiagramPane->Duplicate(); });
    // The flag is read back from the view instead of flipped here, so it always matches what the
    // chart shows.
    BindAction("ActionChartVisibleLegend", [this] {
        mobjChartView->ToggleCurveLabels();
        mblnVisibleCurveLabels = mobjChartView->VisibleCurveLabels();
    });
    // The legend box is the engineer's standing choice: kept in the user options (read at start-up).
    BindAction("ActionChartLegendBox", [this] {
        // A checkable action has already toggled when its handler runs, so isChecked gives the new
        // state.
        const bool blnVisible = Action("ActionChartLegendBox")->isChecked();
        mobjChartView->SetLegendBox(blnVisible);
        mobjUserOptions->Data()->WriteAsBoolean(QString::fromLatin1(cstrLegendBoxOption), blnVisible);
    });
    BindAction("ActionChartFitToStudy", [this] { mobjChartView->FitToStudy(true); });
    BindAction("ActionChartResetLabelPosition",
               [this] { mobjChartView->ResetLabelPosition(mobjDiagramPane->SelectedIndex()); });
    // The debug copies are shown only with "-D"; while shown they are always usable.
    BindAction("MenuItemDiagram_ItemPropertyData", [this] { mobjDiagramPane->CopySelectedData(); });
    BindAction("MenuItemChart_ItemPropertyData", [this] { mobjChartView->CopySelectedData(); });
    // Set after binding so the debug commands start enabled whatever state they had before.
    Action("MenuItemDiagram_ItemPropertyData")->setEnabled(true);
    Action("MenuItemChart_ItemPropertyData")->setEnabled(true);

    // Titles and captions shown in the pane and on the chart come from catalogue and locale texts.
    connect(mobjMultiLang, &TKVLFmxLang::changed, this, [this] {
        // Before start-up completes a language change does not redraw; titles are only rebuilt
        // once the window is ready.
        if (mblnStartupCompleted)
            RedrawCurves();
    });
}

// Runs after the system parameters are read: it rebuilds the coordinates from them and then sets
// the axis limits.
void TFormMain::ApplyChartViewBox()
{
    // The model constants were checked by the start-up; a failure here leaves the built-in ones.
    try {
        mobjCoordinates = std::make_unique<TChartCoordinates>(*mobjSystemParameters->Data());
    } catch (const TKVLError&) {
        mobjCoordinates = std::make_unique<TChartCoordinates>();
    }
    // The scene's units must follow the new coordinates; otherwise it would keep drawing with the
    // previous decade size and offset.
    mobjChart->Scene().SetUnits({mobjCoordinates->DecadeSize(), mobjCoordinates->OffsetXY()});
    // The user's view box (the system one when it could not be read) bounds the axes and scrolling.
    const TChartRange recAmperes{mrecChartAxisAS.left(), mrecChartAxisAS.right()};
    const TChartRange recSeconds{mrecChartAxisAS.bottom(), mrecChartAxisAS.top()};
    // If either range is invalid, the previous view box stays in place.
    if (recAmperes.IsValid() && recSeconds.IsValid())
        mobjChartView->SetViewBox(recAmperes, recSeconds);
}

// Picks the select-all command's icon from the pane's tri-state check state; before start-up the
// disabled picture is always used.
void TFormMain::UpdateDiagramSelectPicture()
{
    QString strPicture = QStringLiteral("BMPCB_Disabled");
    if (mblnStartupCompleted) {
        switch (mobjDiagramPane->SelectState()) {
        // Disabled keeps the default picture set above.
        case TDiagramSelectState::Disabled:
            break;
        case TDiagramSelectState::Unchecked:
            strPicture = QStringLiteral("BMPCB_Unchecked");
            break;
        case TDiagramSelectState::Grayed:
            strPicture = QStringLiteral("BMPCB_Grayed");
            break;
        case TDiagramSelectState::Checked:
            strPicture = QStringLiteral("BMPCB_Checked");
            break;
        }
    }
    QIcon objIcon;
    // Each 24-pixel picture is added at ratios 1 and 2 (24 and 48 device pixels), so a
    // high-density screen gets a sharp icon.
    for (const qreal dblRatio : {1.0, 2.0})
        objIcon.addPixmap(PanePicture(strPicture, 24, dblRatio));
    Action("ActionDiagramItemSelect")->setIcon(objIcon);
}

// ---------------------------------------------------------------------------------------------------
// Chart operations

void TFormMain::RedrawCurves()
{
    mobjChartView->RedrawCurves();
}

void TFormMain::UpdateCurveColor()
{
    mobjChartView->UpdateCurveColor();
}

void TFormMain::UpdateActiveSeries()
{
    mobjChartView->UpdateActiveSeries();
}

void TFormMain::UpdateVoltage()
{
    // The stored voltages follow the order first; the redraw then recomputes every curve at the
    // voltage in force at its position and retitles every pane item.
    if (TKVLDataObjectArray* objComponents = DocumentComponents())
        WriteVoltages(*objComponents, BaseVoltage());
    RedrawCurves();
}

// ---------------------------------------------------------------------------------------------------
// ITSNComponentHost

void TFormMain::AppendDiagramItem(int aintIndex, const QString& astrCategory, const QString& astrSubCategory,
                                  const QString& astrSymbol, const QString& astrComponentTitle,
                                  const QString& astrCaption, bool ablnVisible)
{
    mobjDiagramPane->AppendDiagramItem(aintIndex, astrCategory, astrSubCategory, astrSymbol,
                                       astrComponentTitle, astrCaption, ablnVisible);
    mobjChart->Invalidate(); // the labels over the chart name the items; a text tool has no curve
}

void TFormMain::UpdateDiagramItem(int aintIndex, const QString& astrSymbol, const QString& astrComponentTitle,
                                  const QString& astrCaption)
{
    mobjDiagramPane->UpdateDiagramItem(aintIndex, astrSymbol, astrComponentTitle, astrCaption);
    mobjChart->Invalidate();
}

int TFormMain::SelectedIndex() const
{
    return mobjDiagramPane->SelectedIndex();
}

int TFormMain::BaseVoltage() const
{
    // Read from the document root on each call, so it is never stale after an edit.
    return DocumentBaseVoltage(mobjDocumentEdit->Data());
}

TTSNVoltageInfo TFormMain::GetVoltageFromIndex(int aintIndex) const
{
    // DocumentComponents is non-const, hence the const_cast; the voltage in force is worked out
    // for the item at aintIndex.
    return VoltageFromIndex(const_cast<TFormMain*>(this)->DocumentComponents(), BaseVoltage(), aintIndex);
}

const TChartCoordinates& TFormMain::Coordinates() const
{
    // Valid once SetupDiagramAndChart has created the coordinates; calling it earlier dereferences
    // null.
    return *mobjCoordinates;
}

TChartScene& TFormMain::ChartScene()
{
    return mobjChart->Scene();
}

bool TFormMain::SeparateCurve() const
{
    return mobjChart->SeparateCurve();
}

void TFormMain::SetSeparateCurve(bool ablnSeparate)
{
    mobjChartView->SetSeparateCurve(ablnSeparate);
}

std::unique_ptr<TTSNComponentInfo> TFormMain::GetComponentInfo(const QString& astrCategory,
                                                               const QString& astrManufacturer,
                                                               const QString& astrModelNo) const
{
    // Before a data module exists every lookup gives null, and callers must handle that.
    if (!mobjDataModule)
        return nullptr;
    return mobjDataModule->GetComponentInfo(astrCategory, astrManufacturer, astrModelNo);
}

std::unique_ptr<TTSNComponentInfo> TFormMain::GetComponentInfo(qint64 aintID) const
{
    if (!mobjDataModule)
        return nullptr;
    return mobjDataModule->GetComponentInfo(aintID);
}

TKVLDataObjectArray* TFormMain::DocumentComponents()
{
    TKVLDataObjectDictionary* objRoot = mobjDocumentEdit->Data();
    // Null when the document has no root data.
    return objRoot ? objRoot->GetArray(QStringLiteral("Components")) : nullptr;
}

void TFormMain::SelectDiagramItem(int aintIndex)
{
    mobjDiagramPane->SelectItem(aintIndex);
}

QWidget* TFormMain::DialogOwner() const
{
    return const_cast<TFormMain*>(this);
}

void TFormMain::WriteUserOption(const QString& astrPath, const QString& astrValue)
{
    mobjUserOptions->FindAndWriteAsString(astrPath, astrValue);
}

TTSNCoordinationPreview TFormMain::PreviewCoordination(const TKVLDataObjectDictionary& aobjComponent,
                                                       int aintIndex)
{
    // This search is recursive, unlike the overlay hook's direct-child search; with no
    // coordination object the caller gets a default-constructed preview.
    const auto* lobjCoordination = findChild<TFormMainCoordination*>();
    return lobjCoordination ? lobjCoordination->PreviewCoordination(aobjComponent, aintIndex)
                            : TTSNCoordinationPreview();
}

bool TFormMain::ShowMessage(const QString& astrMessage, TTSNHostMessage aenmKind)
{
    // Only a confirmation can return true, and only for Yes. The other kinds show an OK-only
    // dialog and return false.
    switch (aenmKind) {
    case TTSNHostMessage::Error:
        TFormMessageDialog::MessageDlg(astrMessage, mtError, mbsOK, 0);
        return false;
    case TTSNHostMessage::Warning:
        TFormMessageDialog::MessageDlg(astrMessage, mtWarning, mbsOK, 0);
        return false;
    case TTSNHostMessage::Information:
        TFormMessageDialog::MessageDlg(astrMessage, mtInformation, mbsOK, 0);
        return false;
    case TTSNHostMessage::Confirmation:
        return TFormMessageDialog::MessageDlg(astrMessage, mtConfirmation, mbsYesNo, 0) == mrYes;
    }
    // Reached only for a value outside the enumerators handled above.
    return false;
}

std::optional<TTSNSymbolChoice> TFormMain::SelectDiagramSymbol(QWidget* aobjOwner, const QString& astrSymbol)
{
    // The picker is parented to the requesting dialog if there is one, otherwise to the window;
    // its choices come from the system parameters' symbol list.
    TFormSelectDiagramSymbol objPicker(aobjOwner ? aobjOwner : this,
                                       SymbolList(*mobjSystemParameters->Data()), *mobjMultiLang);
    objPicker.SetSymbolName(astrSymbol);
    // Any result other than 1 (QDialog::Accepted), or an accepted dialog with no symbol chosen,
    // means no choice.
    if (objPicker.exec() != 1 || objPicker.SymbolName().isEmpty())
        return std::nullopt;
    return TTSNSymbolChoice{objPicker.SymbolName(), objPicker.SymbolText()};
}

QString TFormMain::GetSymbolText(const QString& astrSymbol) const
{
    // The leading :: calls the free function of the same name instead of recursing into this
    // member.
    return ::GetSymbolText(*mobjMultiLang, astrSymbol);
}

// The pixmap holds aintSize times adblRatio device pixels, with the ratio set so it is still
// aintSize logical pixels. For example, size 24 at ratio 2.0 gives 48×48 pixels drawn into a 24×24
// logical rectangle. The transparent fill leaves everything outside the tile clear.
QPixmap TFormMain::GetSymbolBitmap(const QString& astrSymbol, int aintSize, qreal adblRatio) const
{
    // The screen pictures are white: they are shown on the dark tile the pane draws them on.
    QPixmap objPicture(QSize(aintSize, aintSize) * adblRatio);
    objPicture.setDevicePixelRatio(adblRatio);
    objPicture.fill(Qt::transparent);
    QPainter objPainter(&objPicture);
    DrawSymbolTile(objPainter, QRect(0, 0, aintSize, aintSize), astrSymbol);
    return objPicture;
}
