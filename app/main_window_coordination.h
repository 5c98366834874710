#pragma once

// The main window's coordination check: it runs the check whenever the diagram or its curves change,
// shades the failing and marginal ranges on the chart (a checkable chart-menu command hides them),
// marks the pane items whose pair fails or is marginal, and offers the pairing commands of the pane's
// context menu ("Upstream device..." and "Pair by position").

#include "diagram/coordination_overlay.h"

#include <QObject>

class QAction;
class QTimer;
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

    // Points the selected item at the component at aintUpstream, or at none for -1.
    void SetSelectedUpstream(int aintUpstream);
    // Asks for the selected item's upstream device among the other protective items.
    void ChooseUpstream();
    // Pairs every protective item with the nearest one above it (after asking when pairs exist).
    void PairByPosition();

private:
    QAction* AddAction(const char* astrName, const char* astrText);
    void UpdateActions();
    void PollChanges();

    TFormMain& mobjForm;
    TCoordinationOverlay mobjOverlay;
    QAction* mobjActionShading = nullptr;
    QAction* mobjActionUpstream = nullptr;
    QAction* mobjActionPairByPosition = nullptr;
    QTimer* mobjTimerPoll = nullptr;
    quint64 mintSeenRevision = ~0ULL;
    bool mblnRefreshed = false;
};
