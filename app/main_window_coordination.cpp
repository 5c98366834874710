/*
 * Ties the coordination check into the main window: it adds a shading toggle, an upstream-device
 * chooser and a pair-by-position command to the chart and diagram popup menus, a dockable pane
 * listing pairs, and a hook that paints the overlay before the chart's series. Refresh recomputes
 * the overlay from the document's components and passes its result to the diagram list, the pane
 * and the chart. Refresh runs on every diagram change, and also whenever the polled chart-scene
 * revision differs from the one seen at the last refresh. Pairing edits go through the window's
 * history as one step each and are followed by a refresh. PreviewCoordination checks a settings
 * dialog's copy of one component against slim copies of the rest without touching the document,
 * and SetPairPartner keeps the list and the chart view agreeing on which item is shown beside the
 * selection.
 */
#include "app/main_window_coordination.h"

#include "app/main_window.h"
#include "app/main_window_history.h"
#include "chart/chart.h"
#include "chart/chart_scene.h"
#include "curves/component_pairing.h"
#include "curves/component_class.h"
#include "curves/voltage_levels.h"
#include "diagram/chart_view.h"
#include "diagram/coordination_pane.h"
#include "diagram/diagram_pane.h"
#include "diagram/diagram_pane_list.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QScopeGuard>
#include <QTableWidget>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

// Changes of the curves reach the chart scene as new revisions; the check follows them this often.
constexpr int cintPollInterval = 250;

// The host a settings dialog's copy is drawn with for the preview: the window's coordinates, options and
// texts, a chart of its own, and the voltages along the copied list. Nothing of the window changes.
class TPreviewHost : public ITSNComponentHost
{
public:
    // Both references must outlive the host; the array is the copy list, which the component class
    // reads back through DocumentComponents.
    TPreviewHost(TFormMain& aobjForm, TKVLDataObjectArray& aarrComponents, int aintBaseVoltage)
        : mobjForm(aobjForm), marrComponents(aarrComponents), mintBaseVoltage(aintBaseVoltage)
    {
    }
    // Diagram items are left alone: the preview draws only into its own scene, so additions are
    // dropped.
    void AppendDiagramItem(int, const QString&, const QString&, const QString&, const QString&, const QString&,
                           bool) override
    {
    }
    // Updates are dropped for the same reason.
    void UpdateDiagramItem(int, const QString&, const QString&, const QString&) override {}
    // No item counts as selected in the preview.
    int SelectedIndex() const override { return -1; }
    // Looks the voltage up along the copied list, not the document's, so the edited copy's
    // position in the copy decides it.
    TTSNVoltageInfo GetVoltageFromIndex(int aintIndex) const override
    {
        return VoltageFromIndex(&marrComponents, mintBaseVoltage, aintIndex);
    }
    const TChartCoordinates& Coordinates() const override { return mobjForm.Coordinates(); }
    // A scene of the host's own, so drawing the copy never reaches the window's chart scene.
    TChartScene& ChartScene() override { return mobjScene; }
    bool SeparateCurve() const override { return mobjForm.SeparateCurve(); }
    const TKVLDataObject& UserOptions() const override { return mobjForm.UserOptions(); }
    const TKVLFmxLang& MultiLang() const override { return mobjForm.MultiLang(); }
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(const QString& astrCategory, const QString& astrManufacturer,
                                                        const QString& astrModelNo) const override
    {
        return mobjForm.GetComponentInfo(astrCategory, astrManufacturer, astrModelNo);
    }
    std::unique_ptr<TTSNComponentInfo> GetComponentInfo(qint64 aintID) const override
    {
        return mobjForm.GetComponentInfo(aintID);
    }
    // Hands out the copy list, not the document's array.
    TKVLDataObjectArray* DocumentComponents() override { return &marrComponents; }

private:
    TFormMain& mobjForm;
    TKVLDataObjectArray& marrComponents;
    int mintBaseVoltage;
    // Created with the host and dropped with it when PreviewCoordination returns.
    TChartScene mobjScene;
};

// What the check reads of a component that is not being edited: its Properties (settings, pairing,
// curves) and the plain entries of its Data (category, model, catalogue figures), not the catalogue
// curves, which make up most of a component.
TKVLDataObjectItemPtr CheckCopyOf(const TKVLDataObjectItem& aobjItem)
{
    // A value that is not a dictionary is cloned whole.
    const TKVLDataObjectDictionary* lobjComponent = aobjItem.AsDictionary();
    if (lobjComponent == nullptr)
        return aobjItem.Clone();
    auto lobjCopy = std::make_unique<TKVLDataObjectDictionary>();
    for (int i = 0; i < lobjComponent->GetCount(); ++i) {
        const QString lstrKey = lobjComponent->GetKey(i);
        const TKVLDataObjectItem* lobjValue = lobjComponent->GetValueFromIndex(i);
        // Only the Data entry is slimmed; every other key, Properties included, is cloned in full,
        // and so is a Data value that is not a dictionary.
        const TKVLDataObjectDictionary* lobjData = lstrKey == u"Data" ? lobjValue->AsDictionary() : nullptr;
        if (lobjData == nullptr) {
            lobjCopy->Add(lstrKey, lobjValue->Clone());
            continue;
        }
        TKVLDataObjectDictionary* lobjSlim = lobjCopy->AddDictionary(lstrKey);
        for (int k = 0; k < lobjData->GetCount(); ++k) {
            const TKVLDataObjectItem* lobjEntry = lobjData->GetValueFromIndex(k);
            // Nested dictionaries and arrays under Data are dropped and plain values kept, so a
            // Data holding a category and a curve array keeps only the category.
            if (!lobjEntry->IsDictionary() && !lobjEntry->IsArray())
                lobjSlim->Add(lobjData->GetKey(k), lobjEntry->Clone());
        }
    }
    return lobjCopy;
}

} // namespace

// Parented to the window, so it is deleted with it; the actions are made before the menus take
// them.
TFormMainCoordination::TFormMainCoordination(TFormMain& aobjForm) : QObject(&aobjForm), mobjForm(aobjForm)
{
    setObjectName(QStringLiteral("FormMainCoordination"));
    // Shading starts on; each toggle shows or hides it in the overlay and tells the chart scene to
    // repaint.
    mobjActionShading = AddAction("ActionChartCoordinationShading", "Coordination Shading");
    mobjActionShading->setCheckable(true);
    mobjActionShading->setChecked(true);
    mobjActionUpstream = AddAction("ActionDiagramUpstreamDevice", "Upstream Device...");
    mobjActionPairByPosition = AddAction("ActionDiagramPairByPosition", "Pair by Position");
    connect(mobjActionShading, &QAction::toggled, this, [this](bool ablnChecked) {
        mobjOverlay.SetShadingVisible(ablnChecked);
        mobjForm.ChartScene().NotifyChanged(false);
    });
    connect(mobjActionUpstream, &QAction::triggered, this, &TFormMainCoordination::ChooseUpstream);
    connect(mobjActionPairByPosition, &QAction::triggered, this, &TFormMainCoordination::PairByPosition);

    // Inserted before the menu's second action; with fewer than two actions value(1) yields null
    // and insertAction appends instead.
    if (auto* lobjMenu = mobjForm.findChild<QMenu*>(QStringLiteral("PopupMenuChart"))) {
        lobjMenu->insertAction(lobjMenu->actions().value(1), mobjActionShading);
        // UpdateActions runs each time either menu opens, so the enabled states follow the current
        // selection.
        connect(lobjMenu, &QMenu::aboutToShow, this, &TFormMainCoordination::UpdateActions);
    }
    if (auto* lobjMenu = mobjForm.findChild<QMenu*>(QStringLiteral("PopupMenuDiagram"))) {
        lobjMenu->addSeparator();
        lobjMenu->addAction(mobjActionUpstream);
        lobjMenu->addAction(mobjActionPairByPosition);
        connect(lobjMenu, &QMenu::aboutToShow, this, &TFormMainCoordination::UpdateActions);
    }

    // The dock starts hidden; its toggle action is renamed and added to both popup menus so the
    // user can show it.
    mobjDock = new QDockWidget(&mobjForm);
    mobjDock->setObjectName(QStringLiteral("DockCoordination"));
    mobjDock->setWindowTitle(QStringLiteral("Coordination"));
    mobjPane = new TCoordinationPane(mobjDock);
    mobjDock->setWidget(mobjPane);
    mobjDock->setAllowedAreas(Qt::AllDockWidgetAreas);
    mobjForm.addDockWidget(Qt::BottomDockWidgetArea, mobjDock);
    mobjDock->hide();
    QAction* lobjActionPane = mobjDock->toggleViewAction();
    lobjActionPane->setObjectName(QStringLiteral("ActionCoordinationPane"));
    lobjActionPane->setText(QStringLiteral("Coordination Pane"));
    connect(mobjPane, &TCoordinationPane::PairActivated, this, &TFormMainCoordination::ShowPair);
    // Moving the list's current row off the downstream item of a shown pair clears the partner
    // mark; -1 means no pair is shown.
    connect(&mobjForm.DiagramPane().List(), &QListWidget::currentRowChanged, this, [this](int aintRow) {
        if (mintPairSelected >= 0 && aintRow != mintPairSelected)
            SetPairPartner(-1, -1);
    });
    for (const char* lstrMenu : {"PopupMenuChart", "PopupMenuDiagram"})
        if (auto* lobjMenu = mobjForm.findChild<QMenu*>(QString::fromLatin1(lstrMenu)))
            lobjMenu->addAction(lobjActionPane);

    // The chart may paint while the window is being torn down, after this object is gone.
    mobjForm.ChartScene().SetBeforeSeriesHook(
        [lobjSelf = QPointer<TFormMainCoordination>(this)](QPainter& aobjPainter, const TChartFrame& aobjFrame) {
            if (lobjSelf)
                lobjSelf->mobjOverlay.Paint(aobjPainter, aobjFrame);
        });
    // Diagram edits refresh at once; other changes are caught by the poll within a quarter second.
    connect(&mobjForm.DiagramPane(), &TDiagramPane::DiagramChanged, this, &TFormMainCoordination::Refresh);
    mobjTimerPoll = new QTimer(this);
    mobjTimerPoll->setObjectName(QStringLiteral("TimerCoordinationPoll"));
    mobjTimerPoll->setInterval(cintPollInterval);
    connect(mobjTimerPoll, &QTimer::timeout, this, &TFormMainCoordination::PollChanges);
    // The timer is a child of this object, so it stops when this object is deleted.
    mobjTimerPoll->start();
}

TFormMainCoordination::~TFormMainCoordination() = default;

QAction* TFormMainCoordination::AddAction(const char* astrName, const char* astrText)
{
    // Owned by the window, so that the window's translation finds it by name.
    auto* lobjAction = new QAction(QString::fromUtf8(astrText), &mobjForm);
    lobjAction->setObjectName(QString::fromLatin1(astrName));
    return lobjAction;
}

// Upstream Device needs a selected protective component; Pair by Position needs at least two
// components.
void TFormMainCoordination::UpdateActions()
{
    TKVLDataObjectArray* lobjComponents = mobjForm.DocumentComponents();
    const int lintSelected = mobjForm.SelectedIndex();
    const TKVLDataObjectItem* lobjItem =
        lobjComponents && lintSelected >= 0 ? lobjComponents->GetValue(lintSelected) : nullptr;
    const TKVLDataObjectDictionary* lobjSelected = lobjItem ? lobjItem->AsDictionary() : nullptr;
    mobjActionUpstream->setEnabled(lobjSelected && IsProtectiveComponent(*lobjSelected));
    mobjActionPairByPosition->setEnabled(lobjComponents && lobjComponents->GetCount() > 1);
}

void TFormMainCoordination::PollChanges()
{
    // Only what repaints the chart can change the curves the check reads.
    const quint64 lintRevision = mobjForm.ChartScene().Revision();
    // mintSeenRevision is set at the end of each Refresh, after its own NotifyChanged, so a
    // refresh does not set off another one on the next tick.
    if (lintRevision != mintSeenRevision)
        Refresh();
}

// Recomputes the overlay and passes the result to dock title, diagram list and pane; chart and
// list are repainted only on the first call or when the fingerprint changed.
void TFormMainCoordination::Refresh()
{
    // Taken before the recompute and compared at the end to skip repaints when nothing changed.
    const quint64 lintBefore = mobjOverlay.Fingerprint();
    mobjOverlay.Refresh(mobjForm.DocumentComponents(), mobjForm.BaseVoltage(), mobjForm.Coordinates(),
                        mobjForm.UserOptions());
    const QString lstrTitle = mobjForm.MultiLang().LabelText(QStringLiteral("Coordination.Title"));
    // An empty translation keeps the current title, so the dock reads Coordination until a label
    // exists.
    if (!lstrTitle.isEmpty() && mobjDock->windowTitle() != lstrTitle)
        mobjDock->setWindowTitle(lstrTitle);
    const TKVLDataObjectArray* lobjComponents = mobjForm.DocumentComponents();
    mobjOverlay.ApplyToPane(mobjForm.DiagramPane().List(), mobjForm.MultiLang(), lobjComponents);
    // Without a document the pane is emptied.
    if (lobjComponents)
        mobjPane->SetRows(mobjOverlay.Result(),
                          CoordinationRows(mobjOverlay.Result(), *lobjComponents, mobjForm.MultiLang()),
                          mobjForm.MultiLang());
    else
        mobjPane->SetRows({}, {}, mobjForm.MultiLang());
    // mblnRefreshed makes the first refresh repaint even if the fingerprint matches its starting
    // value.
    if (!mblnRefreshed || mobjOverlay.Fingerprint() != lintBefore) {
        mblnRefreshed = true;
        mobjForm.ChartScene().NotifyChanged(false);
        mobjForm.DiagramPane().Repaint();
    }
    // Read after NotifyChanged so the revision this refresh caused counts as seen.
    mintSeenRevision = mobjForm.ChartScene().Revision();
}

// Sets or clears the upstream of the selected protective component as one undoable step. An
// out-of-range index, the selection itself or a non-dictionary entry leaves lobjUpstream null and
// clears it; an index naming a non-protective dictionary returns with no change.
void TFormMainCoordination::SetSelectedUpstream(int aintUpstream)
{
    TKVLDataObjectArray* lobjComponents = mobjForm.DocumentComponents();
    const int lintSelected = mobjForm.SelectedIndex();
    if (lobjComponents == nullptr || lintSelected < 0 || lintSelected >= lobjComponents->GetCount())
        return;
    TKVLDataObjectDictionary* lobjSelected = lobjComponents->GetValue(lintSelected)->AsDictionary();
    if (lobjSelected == nullptr || !IsProtectiveComponent(*lobjSelected))
        return;
    TKVLDataObjectDictionary* lobjUpstream = nullptr;
    if (aintUpstream >= 0 && aintUpstream < lobjComponents->GetCount() && aintUpstream != lintSelected) {
        lobjUpstream = lobjComponents->GetValue(aintUpstream)->AsDictionary();
        if (lobjUpstream && !IsProtectiveComponent(*lobjUpstream))
            return;
    }
    TFormMainHistory& lobjHistory = mobjForm.History();
    // The step is recorded as touching the selection and aintUpstream, even when aintUpstream is
    // -1.
    lobjHistory.EditComponents(
        lobjHistory.History().StepText(QStringLiteral("Pair"), QStringLiteral("Pair %s"),
                                       lobjHistory.ComponentTitle(lintSelected)),
        {lintSelected, aintUpstream}, [&] {
            // EnsureItemId runs inside the step, so undoing reverts it along with the pairing.
            EnsureItemId(*lobjSelected);
            SetUpstream(*lobjSelected, lobjUpstream);
        });
    // Refreshed at once rather than waiting for the poll; the window's UI state follows.
    Refresh();
    mobjForm.UpdateUIState();
}

// Offers a none entry plus every other protective component, with the current upstream preset.
void TFormMainCoordination::ChooseUpstream()
{
    TKVLDataObjectArray* lobjComponents = mobjForm.DocumentComponents();
    const int lintSelected = mobjForm.SelectedIndex();
    if (lobjComponents == nullptr || lintSelected < 0)
        return;
    const TKVLDataObjectDictionary* lobjSelected = lobjComponents->GetValue(lintSelected)->AsDictionary();
    if (lobjSelected == nullptr || !IsProtectiveComponent(*lobjSelected))
        return;
    const TKVLFmxLang& lobjLang = mobjForm.MultiLang();
    auto lfncLabel = [&](const QString& astrKey, const char* astrFallback) {
        const QString lstrText = lobjLang.LabelText(QStringLiteral("Coordination.") + astrKey);
        return lstrText.isEmpty() ? QString::fromUtf8(astrFallback) : lstrText;
    };
    // larrIndexes runs parallel to larrItems, entry 0 being -1 for no upstream. With component 0
    // selected, 1 not protective and 2 and 3 protective, items are none, name 2, name 3 and
    // indexes -1, 2, 3; if 3 is current, lintPreset is 2.
    QStringList larrItems{lfncLabel(QStringLiteral("NoUpstream"), "(none)")};
    QList<int> larrIndexes{-1};
    const int lintCurrent = UpstreamIndexOf(*lobjComponents, lintSelected);
    int lintPreset = 0;
    for (int i = 0; i < lobjComponents->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(i)->AsDictionary();
        if (i == lintSelected || lobjComponent == nullptr || !IsProtectiveComponent(*lobjComponent))
            continue;
        if (i == lintCurrent)
            lintPreset = int(larrItems.size());
        larrItems << CoordinationItemName(lobjLang, *lobjComponents, i);
        larrIndexes << i;
    }
    bool lblnOk = false;
    const QString lstrChoice =
        QInputDialog::getItem(&mobjForm, lfncLabel(QStringLiteral("UpstreamCaption"), "Upstream Device"),
                              CoordinationItemName(lobjLang, *lobjComponents, lintSelected), larrItems, lintPreset,
                              false, &lblnOk);
    if (!lblnOk)
        return;
    // The choice is mapped back by its text, taking the first match; a text not in the list gives
    // indexOf -1, value then returns its default -1 and the upstream is cleared.
    SetSelectedUpstream(larrIndexes.value(int(larrItems.indexOf(lstrChoice)), -1));
}

// Re-pairs all components by their order, asking first only when some component already has an
// upstream state other than Unset; declining leaves everything as it is.
void TFormMainCoordination::PairByPosition()
{
    TKVLDataObjectArray* lobjComponents = mobjForm.DocumentComponents();
    if (lobjComponents == nullptr)
        return;
    bool lblnPaired = false;
    // The loop stops at the first paired component.
    for (int i = 0; i < lobjComponents->GetCount() && !lblnPaired; ++i) {
        const TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(i)->AsDictionary();
        lblnPaired = lobjComponent && UpstreamState(*lobjComponent) != TUpstreamState::Unset;
    }
    if (lblnPaired &&
        !mobjForm.ShowMessage(mobjForm.MultiLang().MessageFormat(QStringLiteral("ConfirmPairByPosition"), {}),
                              TTSNHostMessage::Confirmation))
        return;
    // Every index is passed as affected, since the pairing may touch any component.
    QList<int> larrAll;
    for (int i = 0; i < lobjComponents->GetCount(); ++i)
        larrAll << i;
    TFormMainHistory& lobjHistory = mobjForm.History();
    lobjHistory.EditComponents(
        lobjHistory.History().StepText(QStringLiteral("PairByPosition"), QStringLiteral("Pair by position")), larrAll,
        [&] { ::PairByPosition(*lobjComponents); });
    Refresh();
    mobjForm.UpdateUIState();
}

// Finds the overlay's pair for the clicked pane row; if several match, the last is used, and a row
// naming no current pair does nothing.
void TFormMainCoordination::ShowPair(int aintRow)
{
    const auto [lintDown, lintUp] = mobjPane->PairOfRow(aintRow);
    const TCoordinationPairResult* lobjPair = nullptr;
    for (const TCoordinationPairResult& lobjCandidate : mobjOverlay.Result().marrPairs)
        if (lobjCandidate.mintDownstream == lintDown && lobjCandidate.mintUpstream == lintUp)
            lobjPair = &lobjCandidate;
    if (lobjPair == nullptr)
        return;
    // The downstream item is the selection; the upstream one is shown selected beside it until the
    // selection moves on.
    mobjForm.SelectDiagramItem(lintDown);
    // Set after SelectDiagramItem: if selecting fires the list's row change, its handler may clear
    // the partner, and this call sets it again afterwards.
    SetPairPartner(lintDown, lintUp);
    const double ldblAmperes = CoordinationFocusCurrent(*lobjPair);
    // A current that is not finite or not positive leaves the zoom as it is.
    if (!std::isfinite(ldblAmperes) || ldblAmperes <= 0.0)
        return;
    // Time falls back to 0.1 s without a usable focus time; 600 A and 0.1 s give a view of 100 to
    // 3600 A and 0.01 to 1 s.
    const double ldblSeconds =
        std::isfinite(lobjPair->mdblFocusTime) && lobjPair->mdblFocusTime > 0.0 ? lobjPair->mdblFocusTime : 0.1;
    // A decade and a half of current and two of time around the place: both bands and their gap show.
    mobjForm.Chart().ZoomTo(TChartRange{ldblAmperes / 6.0, ldblAmperes * 6.0},
                            TChartRange{ldblSeconds / 10.0, ldblSeconds * 10.0});
}

// Checks a dialog's edited component against the rest of the document without changing it. Returns
// an empty preview when there is no document or the component is not protective.
TTSNCoordinationPreview TFormMainCoordination::PreviewCoordination(const TKVLDataObjectDictionary& aobjComponent,
                                                                   int aintIndex) const
{
    TTSNCoordinationPreview lrecPreview;
    const TKVLDataObjectArray* lobjComponents = mobjForm.DocumentComponents();
    if (lobjComponents == nullptr || !IsProtectiveComponent(aobjComponent))
        return lrecPreview;
    TKVLDataObject lobjHolder;
    // The holder owns every copy and outlives the host and the guard below.
    lobjHolder.Parse(QStringLiteral("{\"Components\": []}"));
    TKVLDataObjectArray& larrCopy = *lobjHolder.Data()->GetArray(QStringLiteral("Components"));
    // With 4 components, aintIndex 2 replaces item 2, while -1 or 7 give lintIndex 4, a new item
    // after the others.
    const int lintIndex = aintIndex >= 0 && aintIndex < lobjComponents->GetCount() ? aintIndex
                                                                                 : lobjComponents->GetCount();
    for (int i = 0; i < lobjComponents->GetCount(); ++i) {
        // Items keep their document indexes in the copy, so pair results use the document's
        // numbering.
        if (i == lintIndex) {
            larrCopy.Add(aobjComponent.Clone());
            continue;
        }
        larrCopy.Add(CheckCopyOf(*lobjComponents->GetValue(i)));
        // An item the window could not draw is not checked in the preview either.
        const TKVLDataObjectDictionary* lobjOriginal = lobjComponents->GetValue(i)->AsDictionary();
        const QString lstrNotDrawn = lobjOriginal ? NotDrawnReason(*lobjOriginal) : QString();
        if (!lstrNotDrawn.isEmpty())
            MarkNotDrawn(*larrCopy.GetValue(i)->AsDictionary(), lstrNotDrawn);
    }
    // The marks of the copies go with them.
    const auto lobjUnmark = qScopeGuard([&larrCopy] {
        // Runs on each return after this point, the error path included, and clears marks on every
        // copy, the edited one too.
        for (int i = 0; i < larrCopy.GetCount(); ++i)
            if (TKVLDataObjectDictionary* lobjCopy = larrCopy.GetValue(i)->AsDictionary())
                MarkDrawn(*lobjCopy);
    });
    if (lintIndex == lobjComponents->GetCount()) {
        // A new component is paired against the existing copies before it joins them, so its pair
        // is checked as well.
        auto lobjNew = std::unique_ptr<TKVLDataObjectDictionary>(
            static_cast<TKVLDataObjectDictionary*>(aobjComponent.Clone().release()));
        PairNewComponent(larrCopy, *lobjNew);
        larrCopy.Add(std::move(lobjNew));
    }
    // lintIndex is either an existing slot or the one just appended.
    TKVLDataObjectDictionary& lobjEdited = *larrCopy.GetValue(lintIndex)->AsDictionary();
    const TKVLFmxLang& lobjLang = mobjForm.MultiLang();
    TPreviewHost lobjHost(mobjForm, larrCopy, mobjForm.BaseVoltage());
    try {
        // A null class leaves the preview empty; only TKVLError from creating or drawing is caught
        // here, and other exceptions pass on.
        TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstanceOfComponent(lobjHost, lobjEdited);
        if (!lobjClass)
            return lrecPreview;
        lobjClass->Draw(lobjEdited, false);
    } catch (const TKVLError& lobjError) {
        // The same words the window uses when it cannot draw an item.
        lrecPreview.marrLines << lobjLang.MessageFormat(QStringLiteral("ErrorComponentNotDrawn"), {lobjError.Message()});
        // The short lines equal the full ones, and the preview counts as failing.
        lrecPreview.marrShort = lrecPreview.marrLines;
        lrecPreview.mblnFails = true;
        return lrecPreview;
    }
    const TCoordinationStudyResult lobjResult =
        CheckStudyCoordination(larrCopy, mobjForm.BaseVoltage(), mobjForm.Coordinates(),
                               TCoordinationIntervals::FromUserOptions(mobjForm.UserOptions()));
    for (const TCoordinationPairResult& lobjPair : lobjResult.marrPairs) {
        // Only pairs that include the edited item are reported.
        if (lobjPair.mintDownstream != lintIndex && lobjPair.mintUpstream != lintIndex)
            continue;
        const TCoordinationRow lrecRow = CoordinationRowOf(lobjPair, larrCopy, lobjLang);
        lrecPreview.marrLines << CoordinationRowSummary(lrecRow, lobjLang);
        // The other item by its number, an arrow saying whether it lies above or below.
        const bool lblnUpstreamIsOther = lobjPair.mintDownstream == lintIndex;
        // Item numbers are shown 1-based; the first arrow means the other item is upstream, the
        // second that it is downstream.
        QString lstrShort = QStringLiteral("#%1 %2 %3")
                                .arg((lblnUpstreamIsOther ? lobjPair.mintUpstream : lobjPair.mintDownstream) + 1)
                                .arg(lblnUpstreamIsOther ? QChar(0x25B2) : QChar(0x25BC))
                                .arg(lrecRow.mstrVerdict);
        // The current at the item's own voltage only: the tooltip has both, and the note.
        auto lfncItemAmperes = [&](double adblBase) {
            // Scales a base-voltage current to the item's voltage: 1000 A on a 400 V base for a
            // 10000 V item shows 40 A; without both voltages it shows unscaled.
            return lobjPair.mintItemVoltage > 0 && lobjPair.mintBaseVoltage > 0
                       ? CoordinationCurrentText(adblBase * lobjPair.mintBaseVoltage / lobjPair.mintItemVoltage)
                       : CoordinationCurrentText(adblBase);
        };
        if (lobjPair.mobjStarter.mblnActive) {
            QString lstrFormat = lobjLang.LabelText(QStringLiteral("Coordination.Starter"));
            // A label without %s gives way to the built-in text, which has a place for the
            // crossover.
            if (!lstrFormat.contains(u"%s"))
                lstrFormat = QStringLiteral("Starter combination, crossover at %s");
            // A crossover current that is not finite falls back to the last common current.
            const double ldblCrossover = std::isfinite(lobjPair.mdblCrossoverCurrent) ? lobjPair.mdblCrossoverCurrent
                                                                                       : lobjPair.mdblLastCommonCurrent;
            lstrShort += QStringLiteral(", ") +
                         QString(lstrFormat).replace(QStringLiteral("%s"), lfncItemAmperes(ldblCrossover));
        }
        else if (lrecRow.mstrMargin != u"-")
            lstrShort += QStringLiteral(", %1 @ %2").arg(lrecRow.mstrMargin, lfncItemAmperes(lobjPair.mdblWorstCurrent));
        lrecPreview.marrShort << lstrShort;
        // Flags accumulate over the pairs, so one failing pair marks the whole preview as failing.
        lrecPreview.mblnFails |= lobjPair.menmVerdict == TCoordinationVerdict::Fails;
        lrecPreview.mblnMarginal |= lobjPair.menmVerdict == TCoordinationVerdict::Marginal;
    }
    return lrecPreview;
}

// Marks only aintPartner through cintPairPartnerRole, clears the mark elsewhere and tells the
// chart view; -1 for both clears the pair.
void TFormMainCoordination::SetPairPartner(int aintSelected, int aintPartner)
{
    QListWidget& lobjList = mobjForm.DiagramPane().List();
    for (int i = 0; i < lobjList.count(); ++i) {
        const bool lblnPartner = i == aintPartner;
        // Only items whose mark changes are written.
        if (lobjList.item(i)->data(cintPairPartnerRole).toBool() != lblnPartner) {
            // Item data is set with the list's signals blocked: a change it reports is the user's.
            const QSignalBlocker lobjBlocker(lobjList);
            lobjList.item(i)->setData(cintPairPartnerRole, lblnPartner);
        }
    }
    lobjList.viewport()->update();
    // Remembered so the list's row handler knows when the selection leaves the pair.
    mintPairSelected = aintSelected;
    mobjForm.ChartView().SetPairPartner(aintSelected, aintPartner);
}
