#pragma once

// The diagram pane: the document's components as a list, top to bottom, from which the user reorders,
// duplicates, removes, shows, hides and opens them. Item i always stands for "Components"[i] of the
// edited document; every operation here changes the list and the document together.

#include "diagram/diagram_pane_list.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QListWidget;
class QTimer;
class ITSNComponentHost;
class TKVLDataObjectArray;
class TKVLDataObjectDictionary;
class TStudyHistory;
class TStudyStep;

// What the pane needs from the window around it.
struct TDiagramPaneHooks
{
    // The edited document's "Components" array; null leaves the pane with nothing to act on.
    std::function<TKVLDataObjectArray*()> mevtComponents;
    // An OK / Cancel question (already translated); true for OK.
    std::function<bool(const QString&)> mevtConfirm;
    // Recomputes the voltages along the diagram and redraws the components (after a reorder,
    // duplicate or removal).
    std::function<void()> mevtUpdateVoltage;
    // Enables the window's commands and refreshes the status labels.
    std::function<void()> mevtUpdateUIState;
    // Gives the selected item's curves their highlight.
    std::function<void()> mevtUpdateActiveSeries;
    // The document changed (starts the window's change check).
    std::function<void()> mevtDocumentChanged;
    // Puts a text on the clipboard (the debug copy).
    std::function<void(const QString&)> mevtCopyText;
};

// The select-all picture's state.
enum class TDiagramSelectState
{
    Disabled,  // empty pane
    Unchecked, // no item checked
    Grayed,    // some checked
    Checked    // all checked
};

class TDiagramPane : public QObject
{
    Q_OBJECT
public:
    // The pane drives the list (a child of the window) and reaches the component classes through the
    // host.
    TDiagramPane(TListBoxDiagram& aobjList, ITSNComponentHost& aobjHost, TDiagramPaneHooks aobjHooks,
                 QObject* aobjParent = nullptr);
    ~TDiagramPane() override;

    TListBoxDiagram& List() const { return *mobjList; }
    // Every edit made here is recorded as a step of this history (none while it is null).
    void SetHistory(TStudyHistory* aobjHistory) { mobjHistory = aobjHistory; }

    // ---- the plain operations undo and redo are made of (nothing recorded, no question asked) ----
    // Puts a component into the document at aintIndex and lets its class draw it (its item included).
    void InsertComponent(int aintIndex, std::unique_ptr<TKVLDataObjectDictionary> aobjComponent);
    // Takes a component out of the document, with its series and its item.
    void TakeComponent(int aintIndex);
    // Moves a component and its item.
    void MoveComponent(int aintFrom, int aintTo);
    // Lets aevtChange rewrite the component, then draws it again from what it holds.
    void ChangeComponent(int aintIndex, const std::function<void(TKVLDataObjectDictionary&)>& aevtChange);

    // ---- used by the component classes while they draw ----
    // Creates the item of component aintIndex; an index before the end inserts it there (the following
    // items move down), -1 or past the end appends it. Then sets its update hint.
    void AppendDiagramItem(int aintIndex, const QString& astrCategory, const QString& astrSubCategory,
                           const QString& astrSymbol, const QString& astrComponentTitle,
                           const QString& astrCaption, bool ablnVisible);
    // Sets the item's texts and symbol again; an index without an item is ignored.
    void UpdateDiagramItem(int aintIndex, const QString& astrSymbol, const QString& astrComponentTitle,
                           const QString& astrCaption);
    // Writes "Visible" into the component and lets its class refresh the curves.
    void VisibleDiagramItem(int aintIndex, bool ablnVisible);

    // ---- selection ----
    int SelectedIndex() const;
    // Selects an item (-1 clears the selection); the change handling follows after 10 ms.
    void SelectItem(int aintIndex);
    int CheckedCount() const;
    TDiagramSelectState SelectState() const;

    // ---- commands ----
    // The eye of an item: toggles its visibility (and that of every other checked item when it is one
    // of several checked ones), then selects it.
    void ToggleVisibility(int aintIndex);
    // Select all: checks every item unless all are checked, else unchecks all.
    void SelectAll();
    void MoveUp();
    void MoveDown();
    // Moves the component at aintFrom to aintTo (10 ms later, once the drop has finished).
    void DropItem(int aintFrom, int aintTo);
    // Inserts a copy of the selected component after it. Raises TKVLError ("ErrorInvlidComponent")
    // when no class draws the copy; the copy is then taken out again.
    void Duplicate();
    // Remove (button and pane menu): the checked items after one confirmation, else the selected one.
    void RemoveCheckedOrSelected();
    // Remove (chart menu): the selected item only.
    void RemoveSelected();
    // Opens the selected component's settings dialog.
    void OpenProperties();
    // Puts the selected component's data object text on the clipboard.
    void CopySelectedData();
    // Empties the pane (the document is being reset).
    void Clear();
    // Sets the update hint of an item from the catalogue.
    void UpdateHint(int aintIndex);
    // Repaints every item.
    void Repaint();

    // The component object an item was made for (null when the item has none).
    TKVLDataObjectDictionary* ComponentOfItem(int aintIndex) const;

signals:
    // After the deferred change handling (TimerDiagramChanged) ran.
    void DiagramChanged();

private:
    TKVLDataObjectArray* Components() const;
    QString ItemText(int aintIndex) const;
    void RemoveComponent(int aintIndex, TStudyStep* aobjStep);
    void Push(std::unique_ptr<TStudyStep> aobjStep);
    QString StepText(const QString& astrKey, const QString& astrDefault, int aintIndex) const;
    void Exchange(int aintIndex, int aintOther);
    void AfterReorder(int aintSelect);
    void StartChangeTimer();
    void TimerDiagramChangedTimer();
    void TimerDiagramAfterUpdateTimer();
    void TimerDiagramItemDroppedTimer();
    void TimerDiagramItemDblClickedTimer();
    void Call(const std::function<void()>& aevtHook) const
    {
        if (aevtHook)
            aevtHook();
    }

    QPointer<TListBoxDiagram> mobjList;
    ITSNComponentHost& mobjHost;
    TDiagramPaneHooks mobjHooks;
    QTimer* mobjTimerDiagramChanged;
    QTimer* mobjTimerDiagramAfterUpdate;
    QTimer* mobjTimerDiagramItemDropped;
    QTimer* mobjTimerDiagramItemDblClicked;
    TStudyHistory* mobjHistory = nullptr;
    int mintDragItemIndex = -1;
    int mintDropItemIndex = -1;
};
