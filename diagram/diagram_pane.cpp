/*
 * Keeps a list widget in step with the document's component array, which it reaches only through
 * the hooks: one item per component, holding a pointer to that component's entry, its number,
 * symbol, caption, visibility and update hint. Each edit (move, drop, duplicate, remove,
 * visibility, settings) changes the array and the list together, records an undo step when a
 * history is attached, and then calls the hooks for voltages, UI state and document change. Item
 * data is always written with the list's signals blocked, so itemChanged reports only a user's
 * check-box click. Reactions to list events run through one-shot timers: the change timer updates
 * UI state and the active series, then starts the after-update timer, which repaints and emits
 * DiagramChanged.
 */
#include "diagram/diagram_pane.h"

#include "curves/component_pairing.h"
#include "diagram/deferred_timer.h"

#include "curves/component_class.h"
#include "diagram/diagram_pane_symbols.h"
#include "diagram/document.h"
#include "diagram/study_history.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QTimer>

#include <algorithm>

namespace {

// A null component, or one without a "Properties" dictionary, gives null, so callers need only one
// null check.
TKVLDataObjectDictionary* PropertiesOf(TKVLDataObjectDictionary* aobjComponent)
{
    return aobjComponent ? aobjComponent->GetDictionary(QStringLiteral("Properties")) : nullptr;
}

// Sets item data without the list reporting it as a check-box change.
class TItemUpdate
{
public:
    // Blocks the list's signals for the object's lifetime; QSignalBlocker puts back the earlier
    // blocked state when it goes, so nested blocks do not unblock early.
    explicit TItemUpdate(QListWidget& aobjList) : mobjBlocker(&aobjList) {}

private:
    QSignalBlocker mobjBlocker;
};

} // namespace

TDiagramPane::TDiagramPane(TListBoxDiagram& aobjList, ITSNComponentHost& aobjHost,
                           TDiagramPaneHooks aobjHooks, QObject* aobjParent)
    : QObject(aobjParent), mobjList(&aobjList), mobjHost(aobjHost), mobjHooks(std::move(aobjHooks))
{
    setObjectName(QStringLiteral("DiagramPane"));
    mobjTimerDiagramChanged = MakeDeferredTimer(this, "TimerDiagramChanged");
    mobjTimerDiagramAfterUpdate = MakeDeferredTimer(this, "TimerDiagramAfterUpdate");
    mobjTimerDiagramItemDropped = MakeDeferredTimer(this, "TimerDiagramItemDropped");
    mobjTimerDiagramItemDblClicked = MakeDeferredTimer(this, "TimerDiagramItemDblClicked");
    connect(mobjTimerDiagramChanged, &QTimer::timeout, this, &TDiagramPane::TimerDiagramChangedTimer);
    connect(mobjTimerDiagramAfterUpdate, &QTimer::timeout, this, &TDiagramPane::TimerDiagramAfterUpdateTimer);
    connect(mobjTimerDiagramItemDropped, &QTimer::timeout, this, &TDiagramPane::TimerDiagramItemDroppedTimer);
    connect(mobjTimerDiagramItemDblClicked, &QTimer::timeout, this,
            &TDiagramPane::TimerDiagramItemDblClickedTimer);

    // A change of the current row only starts the change timer, so the hooks run once the list has
    // finished handling the event.
    connect(&aobjList, &QListWidget::currentRowChanged, this, [this] { StartChangeTimer(); });
    // The current row is the selection: an item deselected by the user (Ctrl+click) leaves none, so the
    // window's commands and the chart see the same selection as the pane.
    connect(&aobjList, &QListWidget::itemSelectionChanged, this, [this] {
        if (mobjList->selectedItems().isEmpty() && mobjList->currentRow() >= 0)
            mobjList->setCurrentRow(-1);
    });
    // Item data is only ever set with the list's signals blocked, so a change reported here is the
    // user's click on a check box.
    connect(&aobjList, &QListWidget::itemChanged, this, [this](QListWidgetItem* aobjItem) {
        // Repaints just that row, so the new check mark shows before the deferred change handling
        // runs.
        mobjList->update(mobjList->indexFromItem(aobjItem));
        StartChangeTimer();
    });
    connect(&aobjList, &TListBoxDiagram::VisibilityClicked, this, &TDiagramPane::ToggleVisibility);
    connect(&aobjList, &TListBoxDiagram::ItemDropped, this, &TDiagramPane::DropItem);
    // Delete removes the selected item, after the same question as the Remove command.
    connect(&aobjList, &TListBoxDiagram::DeletePressed, this, &TDiagramPane::RemoveSelected);
    // The settings dialog opens only from the timer, after the double click has been fully
    // handled.
    connect(&aobjList, &TListBoxDiagram::ItemDoubleClicked, this,
            [this] { mobjTimerDiagramItemDblClicked->start(); });
}

TDiagramPane::~TDiagramPane() = default;

// Null when no components hook is set; most callers check for it before using the array.
TKVLDataObjectArray* TDiagramPane::Components() const
{
    return mobjHooks.mevtComponents ? mobjHooks.mevtComponents() : nullptr;
}

TKVLDataObjectDictionary* TDiagramPane::ComponentOfItem(int aintIndex) const
{
    // QListWidget::item gives null for a row out of range, including -1, so any index is accepted
    // here.
    const QListWidgetItem* lobjItem = mobjList->item(aintIndex);
    if (lobjItem == nullptr)
        return nullptr;
    // The item holds the entry as stored, which a damaged study may have made a number, a text, null
    // or an array: only a dictionary is a component.
    auto* lobjEntry =
        reinterpret_cast<TKVLDataObjectItem*>(lobjItem->data(cintComponentRole).value<quintptr>());
    // A stored value of 0, which AppendDiagramItem writes when the index was outside the array,
    // also gives null.
    return lobjEntry ? lobjEntry->AsDictionary() : nullptr;
}

QString TDiagramPane::ItemText(int aintIndex) const
{
    const QListWidgetItem* lobjItem = mobjList->item(aintIndex);
    return lobjItem ? lobjItem->text() : QString();
}

// ---------------------------------------------------------------------------------------------------
// Items

void TDiagramPane::AppendDiagramItem(int aintIndex, const QString& astrCategory,
                                     const QString& astrSubCategory, const QString& astrSymbol,
                                     const QString& astrComponentTitle, const QString& astrCaption,
                                     bool ablnVisible)
{
    Q_UNUSED(astrCategory);
    Q_UNUSED(astrSubCategory);
    // The position is where the item goes in the list; an index outside 0..count appends it.
    // Example: 3 items and index 7 give position 3, shown as number 4.
    const int lintCount = mobjList->count();
    const int lintPosition = aintIndex >= 0 && aintIndex < lintCount ? aintIndex : lintCount;
    quintptr lintComponent = 0;
    // The component pointer is looked up by the requested index, not by the position, and stays 0
    // when that index is outside the array.
    if (const TKVLDataObjectArray* lobjComponents = Components();
        lobjComponents && aintIndex >= 0 && aintIndex < lobjComponents->GetCount())
        lintComponent = reinterpret_cast<quintptr>(lobjComponents->GetValue(aintIndex));
    {
        const TItemUpdate lobjUpdate(*mobjList);
        auto* lobjItem = new QListWidgetItem(astrComponentTitle);
        lobjItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        lobjItem->setData(cintSubTextRole, astrCaption);
        lobjItem->setData(cintItemNoRole, QString::number(lintPosition + 1));
        lobjItem->setData(cintSymbolRole, astrSymbol);
        lobjItem->setData(cintVisibleRole, ablnVisible);
        lobjItem->setData(cintHintRole, int(TDiagramHint::None));
        lobjItem->setData(cintComponentRole, lintComponent);
        lobjItem->setCheckState(Qt::Unchecked);
        mobjList->insertItem(lintPosition, lobjItem);
        // Items after the new one move down by one and are renumbered. Example: inserting at 1
        // into 4 items renumbers rows 2, 3 and 4 as "3", "4" and "5".
        for (int i = lintPosition + 1; i < mobjList->count(); ++i)
            mobjList->item(i)->setData(cintItemNoRole, QString::number(i + 1));
    }
    // Runs after the item is in the list, so ComponentOfItem finds the component at that position;
    // UpdateHint blocks the signals itself.
    UpdateHint(lintPosition);
}

// Changes only the text, caption, number and symbol; visibility, hint, check state and the
// component pointer stay as they were. An index without an item does nothing.
void TDiagramPane::UpdateDiagramItem(int aintIndex, const QString& astrSymbol,
                                     const QString& astrComponentTitle, const QString& astrCaption)
{
    QListWidgetItem* lobjItem = mobjList->item(aintIndex);
    if (lobjItem == nullptr)
        return;
    const TItemUpdate lobjUpdate(*mobjList);
    lobjItem->setText(astrComponentTitle);
    lobjItem->setData(cintSubTextRole, astrCaption);
    lobjItem->setData(cintItemNoRole, QString::number(aintIndex + 1));
    lobjItem->setData(cintSymbolRole, astrSymbol);
    mobjList->update(mobjList->indexFromItem(lobjItem));
}

// Writes "Visible" into the component's Properties, mirrors it in the item, then has the
// component's class refresh it on the chart. An entry that is not a dictionary, or has no
// Properties, is left untouched.
void TDiagramPane::VisibleDiagramItem(int aintIndex, bool ablnVisible)
{
    TKVLDataObjectArray* lobjComponents = Components();
    if (lobjComponents == nullptr || aintIndex < 0 || aintIndex >= lobjComponents->GetCount())
        return;
    TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(aintIndex)->AsDictionary();
    TKVLDataObjectDictionary* lobjProperties = PropertiesOf(lobjComponent);
    if (lobjProperties == nullptr)
        return;
    lobjProperties->WriteAsBoolean(QStringLiteral("Visible"), ablnVisible);
    if (QListWidgetItem* lobjItem = mobjList->item(aintIndex)) {
        const TItemUpdate lobjUpdate(*mobjList);
        lobjItem->setData(cintVisibleRole, ablnVisible);
    }
    if (TTSNComponentClassPtr lobjClass =
            TTSNComponentFactory::GetInstanceOfComponent(mobjHost, *lobjComponent))
        lobjClass->Refresh(*lobjComponent);
}

// Chooses the item's badge from the catalogue check: Modified shows Updated only when there is a
// notification text, Updated always does, Deprecated shows Deprecated, and NoUpdate or
// Unregistered show none.
void TDiagramPane::UpdateHint(int aintIndex)
{
    QListWidgetItem* lobjItem = mobjList->item(aintIndex);
    const TKVLDataObjectDictionary* lobjComponent = ComponentOfItem(aintIndex);
    if (lobjItem == nullptr || lobjComponent == nullptr)
        return;
    TDiagramHint lenmHint = TDiagramHint::None;
    QString lstrNotification;
    try {
        TTSNComponentUpdateInfo lrecInfo;
        const TTSNComponentUpdateType lenmType =
            TTSNComponentClass::CheckUpdate(mobjHost, *lobjComponent, lrecInfo);
        // Line breaks become spaces so the tooltip stays on one line: "a\r\nb" becomes "a b".
        lstrNotification = mobjHost.MultiLang()
                               .LocaleText(lrecInfo.mstrDBNotification)
                               .replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        switch (lenmType) {
        case tsnModified:
            if (!lstrNotification.isEmpty())
                lenmHint = TDiagramHint::Updated;
            break;
        case tsnUpdated:
            lenmHint = TDiagramHint::Updated;
            break;
        case tsnDeprecated:
            lenmHint = TDiagramHint::Deprecated;
            break;
        case tsnNoUpdate:
        case tsnUnregistered:
            break;
        }
    } catch (const TKVLError&) {
        // The hint is a courtesy: a catalogue that cannot be read shows none rather than stopping the
        // drawing of the diagram.
        lenmHint = TDiagramHint::None;
    }
    const TItemUpdate lobjUpdate(*mobjList);
    lobjItem->setData(cintHintRole, int(lenmHint));
    // The tooltip carries the notification only while a badge is shown, so an unchanged component
    // has none.
    lobjItem->setToolTip(lenmHint == TDiagramHint::None ? QString() : lstrNotification);
}

void TDiagramPane::Repaint()
{
    // Repaints the whole viewport rather than one row.
    mobjList->viewport()->update();
}

// Empties the list only, not the document; the change timer still runs so the hooks see that
// nothing is selected.
void TDiagramPane::Clear()
{
    const TItemUpdate lobjUpdate(*mobjList);
    mobjList->clear();
    StartChangeTimer();
}

// ---------------------------------------------------------------------------------------------------
// Selection and check boxes

int TDiagramPane::SelectedIndex() const
{
    // The current row counts only while its item is also selected; a row deselected with
    // Ctrl+click, or no current row, gives -1.
    const int lintRow = mobjList->currentRow();
    const QListWidgetItem* lobjItem = mobjList->item(lintRow);
    return lobjItem && lobjItem->isSelected() ? lintRow : -1;
}

// Any index out of range, -1 included, clears both the current row and the selection. The change
// timer starts in either case.
void TDiagramPane::SelectItem(int aintIndex)
{
    if (aintIndex >= 0 && aintIndex < mobjList->count()) {
        mobjList->setCurrentRow(aintIndex);
        mobjList->item(aintIndex)->setSelected(true);
    } else {
        mobjList->setCurrentRow(-1);
        mobjList->clearSelection();
    }
    StartChangeTimer();
}

int TDiagramPane::CheckedCount() const
{
    int lintChecked = 0;
    for (int i = 0; i < mobjList->count(); ++i)
        if (mobjList->item(i)->checkState() == Qt::Checked)
            ++lintChecked;
    return lintChecked;
}

// Describes the "select all" check state. Example: 5 items with 2 checked give Grayed, all 5
// checked give Checked, none give Unchecked.
TDiagramSelectState TDiagramPane::SelectState() const
{
    const int lintCount = mobjList->count();
    if (lintCount == 0)
        return TDiagramSelectState::Disabled;
    const int lintChecked = CheckedCount();
    if (lintChecked == 0)
        return TDiagramSelectState::Unchecked;
    return lintChecked < lintCount ? TDiagramSelectState::Grayed : TDiagramSelectState::Checked;
}

void TDiagramPane::ToggleVisibility(int aintIndex)
{
    TKVLDataObjectArray* lobjComponents = Components();
    if (lobjComponents == nullptr || aintIndex < 0 || aintIndex >= lobjComponents->GetCount())
        return;
    const TKVLDataObjectDictionary* lobjProperties =
        PropertiesOf(lobjComponents->GetValue(aintIndex)->AsDictionary());
    // The new state is the opposite of the clicked component's; a component without Properties
    // reads as hidden here, so it becomes visible.
    const bool lblnVisible =
        !(lobjProperties && lobjProperties->ReadAsBoolean(QStringLiteral("Visible"), true));
    QList<int> larrIndexes{aintIndex};
    const QListWidgetItem* lobjItem = mobjList->item(aintIndex);
    // When the clicked item is checked along with others, every checked item gets the same new
    // state rather than each being toggled. Example: clicking a visible checked item hides all
    // checked items, even those already hidden.
    if (lobjItem && lobjItem->checkState() == Qt::Checked && CheckedCount() > 1) {
        for (int i = 0; i < mobjList->count(); ++i)
            if (i != aintIndex && mobjList->item(i)->checkState() == Qt::Checked)
                larrIndexes << i;
    }
    // The watch is built over every touched index before the changes and recorded into the step
    // after them.
    const TComponentWatch lobjWatch(lobjComponents, larrIndexes);
    for (int i : larrIndexes)
        VisibleDiagramItem(i, lblnVisible);
    // The step is named after the clicked component only, even when several were changed.
    if (mobjHistory) {
        std::unique_ptr<TStudyStep> lobjStep =
            mobjHistory->NewStep(lblnVisible ? StepText(QStringLiteral("Show"), QStringLiteral("Show %s"), aintIndex)
                                             : StepText(QStringLiteral("Hide"), QStringLiteral("Hide %s"), aintIndex));
        lobjWatch.Record(*lobjStep, Components());
        lobjStep->SetSelection(aintIndex, aintIndex);
        Push(std::move(lobjStep));
    }
    SelectItem(aintIndex);
    Call(mobjHooks.mevtUpdateUIState);
}

void TDiagramPane::SelectAll()
{
    const int lintCount = mobjList->count();
    if (lintCount == 0)
        return;
    // If any item is unchecked all become checked; only when all are checked are all cleared.
    // Example: 3 of 3 checked gives none checked.
    const Qt::CheckState lenmState = CheckedCount() < lintCount ? Qt::Checked : Qt::Unchecked;
    {
        const TItemUpdate lobjUpdate(*mobjList);
        for (int i = 0; i < lintCount; ++i)
            mobjList->item(i)->setCheckState(lenmState);
    }
    // Signals were blocked, so itemChanged did not fire; the UI state is updated here and the
    // repaint is deferred instead.
    Call(mobjHooks.mevtUpdateUIState);
    QTimer::singleShot(0, this, &TDiagramPane::Repaint);
}

// ---------------------------------------------------------------------------------------------------
// Reordering

void TDiagramPane::Exchange(int aintIndex, int aintOther)
{
    // The callers check the indexes and that the document is present before calling.
    TKVLDataObjectArray* lobjComponents = Components();
    lobjComponents->Exchange(aintIndex, aintOther);
    const TItemUpdate lobjUpdate(*mobjList);
    const int lintLow = qMin(aintIndex, aintOther);
    const int lintHigh = qMax(aintIndex, aintOther);
    // The higher item is taken first so the lower index still points at its item. Example:
    // [a,b,c,d,e] with 1 and 3: take d, take b, insert d at 1, insert b at 3, giving [a,d,c,b,e].
    QListWidgetItem* lobjHigh = mobjList->takeItem(lintHigh);
    QListWidgetItem* lobjLow = mobjList->takeItem(lintLow);
    mobjList->insertItem(lintLow, lobjHigh);
    mobjList->insertItem(lintHigh, lobjLow);
    // Only the two swapped items change number; those between them stay in place.
    lobjHigh->setData(cintItemNoRole, QString::number(lintLow + 1));
    lobjLow->setData(cintItemNoRole, QString::number(lintHigh + 1));
}

void TDiagramPane::AfterReorder(int aintSelect)
{
    SelectItem(aintSelect);
    Call(mobjHooks.mevtUpdateVoltage);
    Call(mobjHooks.mevtUpdateUIState);
    Call(mobjHooks.mevtDocumentChanged);
}

void TDiagramPane::MoveUp()
{
    const int lintSelected = SelectedIndex();
    // The first item cannot move up.
    if (lintSelected <= 0 || Components() == nullptr || lintSelected >= Components()->GetCount())
        return;
    // After the exchange the moved component sits at lintSelected - 1, so the step text names it.
    Exchange(lintSelected, lintSelected - 1);
    if (mobjHistory) {
        std::unique_ptr<TStudyStep> lobjStep =
            mobjHistory->NewStep(StepText(QStringLiteral("MoveUp"), QStringLiteral("Move %s up"), lintSelected - 1));
        lobjStep->RecordMoved(lintSelected, lintSelected - 1);
        Push(std::move(lobjStep));
    }
    AfterReorder(lintSelected - 1);
}

void TDiagramPane::MoveDown()
{
    const int lintSelected = SelectedIndex();
    // The last item cannot move down; both the list and the array must hold the row below.
    if (lintSelected < 0 || lintSelected >= mobjList->count() - 1 || Components() == nullptr ||
        lintSelected + 1 >= Components()->GetCount())
        return;
    Exchange(lintSelected, lintSelected + 1);
    if (mobjHistory) {
        std::unique_ptr<TStudyStep> lobjStep = mobjHistory->NewStep(
            StepText(QStringLiteral("MoveDown"), QStringLiteral("Move %s down"), lintSelected + 1));
        lobjStep->RecordMoved(lintSelected, lintSelected + 1);
        Push(std::move(lobjStep));
    }
    AfterReorder(lintSelected + 1);
}

void TDiagramPane::DropItem(int aintFrom, int aintTo)
{
    const int lintCount = mobjList->count();
    // Dropping an item on itself, or outside the list, does nothing.
    if (aintFrom < 0 || aintTo < 0 || aintFrom >= lintCount || aintTo >= lintCount || aintFrom == aintTo)
        return;
    // The indexes wait in these fields until the deferred timer runs.
    mintDragItemIndex = aintFrom;
    mintDropItemIndex = aintTo;
    mobjTimerDiagramItemDropped->start();
}

void TDiagramPane::TimerDiagramItemDroppedTimer()
{
    mobjTimerDiagramItemDropped->stop();
    TKVLDataObjectArray* lobjComponents = Components();
    const int lintFrom = mintDragItemIndex;
    const int lintTo = mintDropItemIndex;
    // The fields are reset before checking, so one drop is never applied twice.
    mintDragItemIndex = mintDropItemIndex = -1;
    // The document may have changed in the 10 ms since the drop.
    if (lobjComponents == nullptr || lintFrom < 0 || lintTo < 0 || lintFrom >= lobjComponents->GetCount() ||
        lintTo >= lobjComponents->GetCount() || lintFrom >= mobjList->count() || lintTo >= mobjList->count())
        return;
    // MoveComponent checks the indexes again; by this point they are known to be valid for both
    // the array and the list.
    MoveComponent(lintFrom, lintTo);
    if (mobjHistory) {
        std::unique_ptr<TStudyStep> lobjStep =
            mobjHistory->NewStep(StepText(QStringLiteral("Move"), QStringLiteral("Move %s"), lintTo));
        lobjStep->RecordMoved(lintFrom, lintTo);
        Push(std::move(lobjStep));
    }
    Call(mobjHooks.mevtUpdateVoltage);
    Call(mobjHooks.mevtUpdateUIState);
    SelectItem(lintTo);
    Call(mobjHooks.mevtDocumentChanged);
}

// ---------------------------------------------------------------------------------------------------
// Duplicate and remove

void TDiagramPane::Duplicate()
{
    TKVLDataObjectArray* lobjComponents = Components();
    const int lintSelected = SelectedIndex();
    if (lobjComponents == nullptr || lintSelected < 0 || lintSelected >= lobjComponents->GetCount())
        return;
    const TKVLDataObjectDictionary* lobjSource = lobjComponents->GetValue(lintSelected)->AsDictionary();
    if (lobjSource == nullptr)
        return;

    TKVLDataObject lobjText;
    // The copy is made by writing the source as text and parsing it back, so it shares no nodes
    // with the original. The cast below relies on the text of a dictionary parsing back to a
    // dictionary.
    lobjText.Parse(lobjSource->ToString());
    std::unique_ptr<TKVLDataObjectItem> lobjCopyItem = lobjText.Data()->Clone();
    auto* lobjCopy = static_cast<TKVLDataObjectDictionary*>(lobjCopyItem.get());
    const TKVLDataObjectDictionary* lobjData = lobjCopy->GetDictionary(QStringLiteral("Data"));
    const QString lstrCategory = lobjData ? lobjData->ReadAsString(QStringLiteral("Category")) : QString();
    // For category "T" the copy's PrimaryVoltage becomes the original's SecondaryVoltage. Example:
    // a secondary of 400 gives the copy a primary of 400.
    if (lstrCategory == u"T") {
        const TKVLDataObjectDictionary* lobjSourceProperties =
            lobjSource->GetDictionary(QStringLiteral("Properties"));
        if (TKVLDataObjectDictionary* lobjProperties = PropertiesOf(lobjCopy);
            lobjProperties && lobjSourceProperties)
            lobjProperties->WriteAsInteger(
                QStringLiteral("PrimaryVoltage"),
                lobjSourceProperties->ReadAsInteger(QStringLiteral("SecondaryVoltage")));
    }
    // The copy is a device of its own: it keeps the original's upstream device (a parallel feeder
    // usually has the same one) but never its identity.
    if (!ComponentItemId(*lobjCopy).isEmpty())
        RenewItemId(*lobjCopy);
    // The class is found before the copy enters the document: without one (or with a copy whose entries
    // cannot be read) the copy could never get its pane item, and the pane and the document must stay
    // in step.
    TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstanceOfComponent(mobjHost, *lobjCopy);
    if (!lobjClass)
        throw TKVLError(InvalidComponentMessage(mobjHost.MultiLang(), *lobjCopy));
    // The copy goes directly after the original.
    const int lintCopy = lintSelected + 1;
    lobjComponents->Insert(lintCopy, std::move(lobjCopyItem));
    // The count is taken before Load so the error path can tell whether Load had already added an
    // item.
    const int lintItemsBefore = mobjList->count();
    try {
        lobjClass->Load(*lobjCopy);
    } catch (...) {
        // A copy that fails to draw leaves nothing behind: its series, its item and itself.
        TTSNComponentClass::RemoveChartObjects(mobjHost, *lobjCopy);
        // Only an item that Load added, and that holds this copy, is removed, so no other
        // component's item is taken out.
        if (mobjList->count() > lintItemsBefore && ComponentOfItem(lintCopy) == lobjCopy) {
            const TItemUpdate lobjUpdate(*mobjList);
            delete mobjList->takeItem(lintCopy);
        }
        lobjComponents->Delete(lintCopy);
        // The error is rethrown after the cleanup, so the caller reports it and the document is
        // left as it was.
        throw;
    }
    if (mobjHistory) {
        std::unique_ptr<TStudyStep> lobjStep = mobjHistory->NewStep(
            StepText(QStringLiteral("Duplicate"), QStringLiteral("Duplicate %s"), lintSelected));
        lobjStep->RecordInserted(lintCopy);
        // The step records the insertion and selects the original before it and the copy after it.
        lobjStep->SetSelection(lintSelected, lintCopy);
        Push(std::move(lobjStep));
    }
    SelectItem(lintCopy);
    Call(mobjHooks.mevtUpdateVoltage);
    Call(mobjHooks.mevtUpdateUIState);
    Call(mobjHooks.mevtDocumentChanged);
}

void TDiagramPane::RemoveComponent(int aintIndex, TStudyStep* aobjStep)
{
    TKVLDataObjectArray* lobjComponents = Components();
    // An entry that is not a dictionary has no id and cannot be referred to; it is only removed.
    if (TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(aintIndex)->AsDictionary()) {
        // Whoever named it as upstream device is left unpaired rather than pointing at nothing.
        const QString lstrItemId = ComponentItemId(*lobjComponent);
        QList<int> larrReferring;
        // The loop runs only when the component has an id; every component naming it as upstream
        // device is collected.
        for (int i = 0; !lstrItemId.isEmpty() && i < lobjComponents->GetCount(); ++i)
            if (const TKVLDataObjectDictionary* lobjOther = lobjComponents->GetValue(i)->AsDictionary();
                lobjOther && UpstreamItemId(*lobjOther) == lstrItemId)
                larrReferring << i;
        // The referring components are watched around the clearing, so the step also holds their
        // upstream links and not just the removal.
        const TComponentWatch lobjWatch(lobjComponents, larrReferring);
        ClearReferencesTo(*lobjComponents, lstrItemId);
        if (aobjStep)
            lobjWatch.Record(*aobjStep, lobjComponents);
    }
    // The removal is recorded while the entry is still in the array, after the reference changes.
    if (aobjStep)
        aobjStep->RecordRemoving(aintIndex);
    TakeComponent(aintIndex);
}

// Removes a component without asking and without recording a step; its chart series go first,
// while the entry still exists to find them.
void TDiagramPane::TakeComponent(int aintIndex)
{
    TKVLDataObjectArray* lobjComponents = Components();
    if (lobjComponents == nullptr || aintIndex < 0 || aintIndex >= lobjComponents->GetCount())
        return;
    if (TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(aintIndex)->AsDictionary())
        TTSNComponentClass::RemoveChartObjects(mobjHost, *lobjComponent);
    lobjComponents->Delete(aintIndex);
    // A component whose item is missing is still deleted from the array. Example: removing row 1
    // of 4 renumbers the rows now at 1 and 2 as "2" and "3".
    if (aintIndex < mobjList->count()) {
        const TItemUpdate lobjUpdate(*mobjList);
        delete mobjList->takeItem(aintIndex);
        for (int i = aintIndex; i < mobjList->count(); ++i)
            mobjList->item(i)->setData(cintItemNoRole, QString::number(i + 1));
    }
}

void TDiagramPane::InsertComponent(int aintIndex, std::unique_ptr<TKVLDataObjectDictionary> aobjComponent)
{
    TKVLDataObjectArray* lobjComponents = Components();
    if (lobjComponents == nullptr || !aobjComponent)
        return;
    // The index is clamped to the array: -3 gives 0, and 10 with 4 entries gives 4.
    const int lintIndex = std::clamp(aintIndex, 0, lobjComponents->GetCount());
    // A reference is taken before the move, because the unique_ptr is empty afterwards.
    TKVLDataObjectDictionary& lobjComponent = *aobjComponent;
    lobjComponents->Insert(lintIndex, std::move(aobjComponent));
    const int lintItemsBefore = mobjList->count();
    QString lstrNotice;
    try {
        if (TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstanceOfComponent(mobjHost, lobjComponent))
            lobjClass->Load(lobjComponent);
        else
            lstrNotice = InvalidComponentMessage(mobjHost.MultiLang(), lobjComponent);
    } catch (const TKVLError& e) {
        // Only TKVLError is turned into a notice; any other exception leaves the component in the
        // array and propagates.
        lstrNotice = e.Message();
    }
    // The pane keeps one item per component even when the component cannot be drawn any more.
    if (mobjList->count() == lintItemsBefore)
        AppendDiagramItem(lintIndex, QString(), QString(), QString(), ComponentDisplayName(mobjHost.MultiLang(), lobjComponent),
                          lstrNotice, true);
}

// Moves one component and its item together, with no step and no hooks; callers do that.
void TDiagramPane::MoveComponent(int aintFrom, int aintTo)
{
    TKVLDataObjectArray* lobjComponents = Components();
    if (lobjComponents == nullptr || aintFrom < 0 || aintTo < 0 || aintFrom >= lobjComponents->GetCount() ||
        aintTo >= lobjComponents->GetCount() || aintFrom >= mobjList->count() || aintTo >= mobjList->count())
        return;
    lobjComponents->Move(aintFrom, aintTo);
    const TItemUpdate lobjUpdate(*mobjList);
    QListWidgetItem* lobjItem = mobjList->takeItem(aintFrom);
    mobjList->insertItem(aintTo, lobjItem);
    // Only the rows between the two indexes change number. Example: moving 1 to 4 renumbers rows 1
    // to 4 as "2" to "5".
    for (int i = qMin(aintFrom, aintTo); i <= qMax(aintFrom, aintTo); ++i)
        mobjList->item(i)->setData(cintItemNoRole, QString::number(i + 1));
}

// Applies aevtChange to one component in place and redraws it; the caller decides what the change
// is.
void TDiagramPane::ChangeComponent(int aintIndex,
                                   const std::function<void(TKVLDataObjectDictionary&)>& aevtChange)
{
    TKVLDataObjectArray* lobjComponents = Components();
    if (lobjComponents == nullptr || aintIndex < 0 || aintIndex >= lobjComponents->GetCount())
        return;
    TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(aintIndex)->AsDictionary();
    if (lobjComponent == nullptr)
        return;
    // The curve nodes may be replaced: their series go first and are made again by the drawing.
    TTSNComponentClass::RemoveChartObjects(mobjHost, *lobjComponent);
    aevtChange(*lobjComponent);
    const TKVLDataObjectDictionary* lobjProperties = PropertiesOf(lobjComponent);
    if (QListWidgetItem* lobjItem = mobjList->item(aintIndex)) {
        const TItemUpdate lobjUpdate(*mobjList);
        // The visible mark is read back from the changed entry; a component without Properties
        // counts as visible.
        lobjItem->setData(cintVisibleRole,
                          lobjProperties == nullptr || lobjProperties->ReadAsBoolean(QStringLiteral("Visible"), true));
    }
    try {
        if (TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstanceOfComponent(mobjHost, *lobjComponent))
            lobjClass->Refresh(*lobjComponent);
    } catch (const TKVLError&) {
        // It is back as it was when it was recorded; a component that could not be drawn then cannot now.
    }
    // The hint is computed again from the changed entry.
    UpdateHint(aintIndex);
}

void TDiagramPane::Push(std::unique_ptr<TStudyStep> aobjStep)
{
    // Without a history the step is dropped.
    if (mobjHistory)
        mobjHistory->Push(std::move(aobjStep));
}

// Names a step after a component; empty when no history is attached.
QString TDiagramPane::StepText(const QString& astrKey, const QString& astrDefault, int aintIndex) const
{
    if (mobjHistory == nullptr)
        return QString();
    // The model's name, as the user knows it: the pane's title also carries the ratings.
    const TKVLDataObjectDictionary* lobjComponent = ComponentOfItem(aintIndex);
    const QString lstrName =
        lobjComponent ? ComponentDisplayName(mobjHost.MultiLang(), *lobjComponent).simplified() : ItemText(aintIndex);
    return mobjHistory->StepText(astrKey, astrDefault, lstrName.isEmpty() ? ItemText(aintIndex) : lstrName);
}

void TDiagramPane::RemoveCheckedOrSelected()
{
    TKVLDataObjectArray* lobjComponents = Components();
    if (lobjComponents == nullptr)
        return;
    const int lintChecked = CheckedCount();
    // With nothing checked the selected item is removed instead, with its own question.
    if (lintChecked == 0) {
        RemoveSelected();
        return;
    }
    // Without a confirm hook nothing is removed.
    if (!mobjHooks.mevtConfirm || !mobjHooks.mevtConfirm(mobjHost.MultiLang().MessageFormat(
                                      QStringLiteral("ConfirmRemoveComponents"), {lintChecked})))
        return;
    std::unique_ptr<TStudyStep> lobjStep =
        mobjHistory ? mobjHistory->NewStep(mobjHistory->StepText(QStringLiteral("RemoveItems"),
                                                                 QStringLiteral("Remove %s items"),
                                                                 QString::number(lintChecked)))
                    : nullptr;
    int lintFirst = -1;
    // Goes from the highest row down, so removing one never shifts the rows still to be visited;
    // the bound is the smaller of the list and array counts.
    for (int i = qMin(mobjList->count(), lobjComponents->GetCount()) - 1; i >= 0; --i)
        if (mobjList->item(i)->checkState() == Qt::Checked) {
            RemoveComponent(i, lobjStep.get());
            // Ends as the lowest removed index, which the step keeps as its selection.
            lintFirst = i;
        }
    if (lobjStep) {
        lobjStep->SetSelection(lintFirst, -1);
        Push(std::move(lobjStep));
    }
    Call(mobjHooks.mevtUpdateVoltage);
    Call(mobjHooks.mevtUpdateUIState);
    // Nothing is selected afterwards; the change timer alone tells the hooks.
    StartChangeTimer();
    Call(mobjHooks.mevtDocumentChanged);
}

void TDiagramPane::RemoveSelected()
{
    TKVLDataObjectArray* lobjComponents = Components();
    const int lintSelected = SelectedIndex();
    if (lobjComponents == nullptr || lintSelected < 0 || lintSelected >= lobjComponents->GetCount())
        return;
    // The question shows the number, title and caption. Example: row 2 gives "#3: title" then the
    // caption on the next line.
    const QString lstrItem =
        QString::asprintf("#%d: %s\r\n%s", lintSelected + 1, qUtf8Printable(ItemText(lintSelected)),
                          qUtf8Printable(mobjList->item(lintSelected)->data(cintSubTextRole).toString()));
    if (!mobjHooks.mevtConfirm || !mobjHooks.mevtConfirm(mobjHost.MultiLang().MessageFormat(
                                      QStringLiteral("ConfirmRemoveComponent"), {lstrItem})))
        return;
    std::unique_ptr<TStudyStep> lobjStep =
        mobjHistory ? mobjHistory->NewStep(StepText(QStringLiteral("Remove"), QStringLiteral("Remove %s"), lintSelected))
                    : nullptr;
    RemoveComponent(lintSelected, lobjStep.get());
    if (lobjStep) {
        // The selection after removal is the same row, or the new last one: removing row 3 of 4
        // selects row 2, and removing the only item gives -1.
        lobjStep->SetSelection(lintSelected, qMin(lintSelected, mobjList->count() - 1));
        Push(std::move(lobjStep));
    }
    // The same index is selected so the user stays at that place in the list; -1 clears the
    // selection.
    SelectItem(qMin(lintSelected, mobjList->count() - 1));
    Call(mobjHooks.mevtUpdateVoltage);
    Call(mobjHooks.mevtUpdateUIState);
    Call(mobjHooks.mevtDocumentChanged);
}

// ---------------------------------------------------------------------------------------------------
// Settings, debug copy, change handling

void TDiagramPane::OpenProperties()
{
    TKVLDataObjectArray* lobjComponents = Components();
    const int lintSelected = SelectedIndex();
    if (lobjComponents == nullptr || lintSelected < 0 || lintSelected >= lobjComponents->GetCount())
        return;
    TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(lintSelected)->AsDictionary();
    if (lobjComponent == nullptr)
        return;
    // The watch covers only the selected component, taken before the dialog.
    const TComponentWatch lobjWatch(lobjComponents, {lintSelected});
    // The step text is computed before the dialog, so it names the component as it was before the
    // change.
    const QString lstrStep =
        StepText(QStringLiteral("ChangeSettings"), QStringLiteral("Change %s settings"), lintSelected);
    if (TTSNComponentClassPtr lobjClass =
            TTSNComponentFactory::GetInstanceOfComponent(mobjHost, *lobjComponent))
        lobjClass->Modify(*lobjComponent);
    // A step is pushed after the dialog whether or not anything changed.
    if (mobjHistory) {
        std::unique_ptr<TStudyStep> lobjStep = mobjHistory->NewStep(lstrStep);
        lobjWatch.Record(*lobjStep, Components());
        Push(std::move(lobjStep));
    }
    // The repaint is deferred until the dialog's events have been handled.
    QTimer::singleShot(0, this, &TDiagramPane::Repaint);
}

void TDiagramPane::CopySelectedData()
{
    TKVLDataObjectArray* lobjComponents = Components();
    const int lintSelected = SelectedIndex();
    // Without a copy hook nothing is copied.
    if (lobjComponents == nullptr || lintSelected < 0 || lintSelected >= lobjComponents->GetCount() ||
        !mobjHooks.mevtCopyText)
        return;
    // Passes the entry's text, as ToString writes it, to the hook.
    mobjHooks.mevtCopyText(lobjComponents->GetValue(lintSelected)->ToString());
}

void TDiagramPane::StartChangeTimer()
{
    // Starting a running single-shot timer again restarts it, so several changes close together
    // give one reaction.
    mobjTimerDiagramChanged->start();
}

void TDiagramPane::TimerDiagramChangedTimer()
{
    mobjTimerDiagramChanged->stop();
    Call(mobjHooks.mevtUpdateUIState);
    Call(mobjHooks.mevtUpdateActiveSeries);
    // A second timer puts the repaint and DiagramChanged after the active series update and the
    // events it raised.
    mobjTimerDiagramAfterUpdate->start();
}

void TDiagramPane::TimerDiagramAfterUpdateTimer()
{
    mobjTimerDiagramAfterUpdate->stop();
    Repaint();
    Call(mobjHooks.mevtUpdateUIState);
    emit DiagramChanged();
}

void TDiagramPane::TimerDiagramItemDblClickedTimer()
{
    mobjTimerDiagramItemDblClicked->stop();
    // Opens the dialog for whatever is selected when the timer fires; with no selection
    // OpenProperties does nothing.
    OpenProperties();
}
