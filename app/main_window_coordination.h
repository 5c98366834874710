#pragma once

// The main window's coordination check: it runs the check whenever the diagram or its curves change,
// shades the failing and marginal ranges on the chart (a checkable chart-menu command hides them),
// marks the pane items whose pair fails or is marginal, and offers the pairing commands of the pane's
// context menu ("Upstream device..." and "Pair by position"). A dockable Coordination pane lists every
// pair; choosing one selects both items and zooms the chart to where the pair is tightest. The settings
// dialogs ask it for the verdicts their item would get before OK (PreviewCoordination).

#include "diagram/coordination_overlay.h"

#include <QObject>

class QAction;
class QDockWidget;
class QTimer;
class TCoordinationPane;
class TFormMain;

class TFormMainCoordination : public QObject
{
    Q_OBJECT
public:
    // A child of the window; adds its commands to the chart and pane menus and hooks the chart.
    explicit TFormMainCoordination(TFormMain& aobjForm);
    ~TFormMainCoordination() override;

    const TCoordinationOverlay& Overlay() const { return mobjOverlay; }
    // Runs the check now and, when anything it shows changed, repaints the chart and the pane.
    void Refresh();

    QAction* ActionShading() const { return mobjActionShading; }
    QAction* ActionUpstream() const { return mobjActionUpstream; }
    QAction* ActionPairByPosition() const { return mobjActionPairByPosition; }
    QDockWidget& Dock() const { return *mobjDock; }
    TCoordinationPane& Pane() const { return *mobjPane; }

    // Selects the pair of the pane's row aintRow (both items) and zooms the chart to it.
    void ShowPair(int aintRow);
    // The verdicts of aobjComponent's pairs with the settings it holds, drawn as a copy at aintIndex.
    TTSNCoordinationPreview PreviewCoordination(const TKVLDataObjectDictionary& aobjComponent, int aintIndex) const;

    // Points the selected item at the component at aintUpstream, or at none for -1.
    void SetSelectedUpstream(int aintUpstream);
    // Asks for the selected item's upstream device among the other protective items.
    void ChooseUpstream();
    // Pairs every protective item with the nearest one above it (after asking when pairs exist).
    void PairByPosition();

private:
    // Shows aintPartner selected beside the selection aintSelected in the pane and on the chart.
    void SetPairPartner(int aintSelected, int aintPartner);
    QAction* AddAction(const char* astrName, const char* astrText);
    void UpdateActions();
    void PollChanges();

    TFormMain& mobjForm;
    TCoordinationOverlay mobjOverlay;
    QAction* mobjActionShading = nullptr;
    QAction* mobjActionUpstream = nullptr;
    QAction* mobjActionPairByPosition = nullptr;
    QDockWidget* mobjDock = nullptr;
    TCoordinationPane* mobjPane = nullptr;
    QTimer* mobjTimerPoll = nullptr;
    quint64 mintSeenRevision = ~0ULL;
    bool mblnRefreshed = false;
    int mintPairSelected = -1;
};
