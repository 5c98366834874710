#include "app/main_window_coordination.h"

#include "app/main_window.h"
#include "app/main_window_history.h"
#include "chart/chart.h"
#include "chart/chart_scene.h"
#include "curves/component_pairing.h"
#include "diagram/chart_view.h"
#include "diagram/diagram_pane.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

// Changes of the curves reach the chart scene as new revisions; the check follows them this often.
constexpr int cintPollInterval = 250;

} // namespace

TFormMainCoordination::TFormMainCoordination(TFormMain& aobjForm) : QObject(&aobjForm), mobjForm(aobjForm)
{
    setObjectName(QStringLiteral("FormMainCoordination"));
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

    if (auto* lobjMenu = mobjForm.findChild<QMenu*>(QStringLiteral("PopupMenuChart"))) {
        lobjMenu->insertAction(lobjMenu->actions().value(1), mobjActionShading);
        connect(lobjMenu, &QMenu::aboutToShow, this, &TFormMainCoordination::UpdateActions);
    }
    if (auto* lobjMenu = mobjForm.findChild<QMenu*>(QStringLiteral("PopupMenuDiagram"))) {
        lobjMenu->addSeparator();
        lobjMenu->addAction(mobjActionUpstream);
        lobjMenu->addAction(mobjActionPairByPosition);
        connect(lobjMenu, &QMenu::aboutToShow, this, &TFormMainCoordination::UpdateActions);
    }

    // The chart may paint while the window is being torn down, after this object is gone.
    mobjForm.ChartScene().SetBeforeSeriesHook(
        [lobjSelf = QPointer<TFormMainCoordination>(this)](QPainter& aobjPainter, const TChartFrame& aobjFrame) {
            if (lobjSelf)
                lobjSelf->mobjOverlay.Paint(aobjPainter, aobjFrame);
        });
    connect(&mobjForm.DiagramPane(), &TDiagramPane::DiagramChanged, this, &TFormMainCoordination::Refresh);
    mobjTimerPoll = new QTimer(this);
    mobjTimerPoll->setObjectName(QStringLiteral("TimerCoordinationPoll"));
    mobjTimerPoll->setInterval(cintPollInterval);
    connect(mobjTimerPoll, &QTimer::timeout, this, &TFormMainCoordination::PollChanges);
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
    if (lintRevision != mintSeenRevision)
        Refresh();
}

void TFormMainCoordination::Refresh()
{
    const quint64 lintBefore = mobjOverlay.Fingerprint();
    mobjOverlay.Refresh(mobjForm.DocumentComponents(), mobjForm.BaseVoltage(), mobjForm.Coordinates(),
                        mobjForm.UserOptions());
    mobjOverlay.ApplyToPane(mobjForm.DiagramPane().List(), mobjForm.MultiLang());
    if (!mblnRefreshed || mobjOverlay.Fingerprint() != lintBefore) {
        mblnRefreshed = true;
        mobjForm.ChartScene().NotifyChanged(false);
        mobjForm.DiagramPane().Repaint();
    }
    mintSeenRevision = mobjForm.ChartScene().Revision();
}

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
    lobjHistory.EditComponents(
        lobjHistory.History().StepText(QStringLiteral("Pair"), QStringLiteral("Pair %s"),
                                       lobjHistory.ComponentTitle(lintSelected)),
        {lintSelected, aintUpstream}, [&] {
            EnsureItemId(*lobjSelected);
            SetUpstream(*lobjSelected, lobjUpstream);
        });
    Refresh();
    mobjForm.UpdateUIState();
}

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
    SetSelectedUpstream(larrIndexes.value(int(larrItems.indexOf(lstrChoice)), -1));
}

void TFormMainCoordination::PairByPosition()
{
    TKVLDataObjectArray* lobjComponents = mobjForm.DocumentComponents();
    if (lobjComponents == nullptr)
        return;
    bool lblnPaired = false;
    for (int i = 0; i < lobjComponents->GetCount() && !lblnPaired; ++i) {
        const TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(i)->AsDictionary();
        lblnPaired = lobjComponent && UpstreamState(*lobjComponent) != TUpstreamState::Unset;
    }
    if (lblnPaired &&
        !mobjForm.ShowMessage(mobjForm.MultiLang().MessageFormat(QStringLiteral("ConfirmPairByPosition"), {}),
                              TTSNHostMessage::Confirmation))
        return;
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
