/*
 * Keeps the undo history of the study being edited. The object owns a QUndoStack and a
 * TStudyHistory that builds its steps. It keeps Undo and Redo captions and the window's modified
 * flag in step with that stack. RecordAppend and EditComponents wrap an operation: a
 * TComponentWatch notes the affected components before the operation runs, and one step is pushed
 * after it. The ITSNStudyEditor methods, which mobjHistory gets as its editor, carry study changes
 * out through the diagram pane. StepDone then refreshes the selection, voltages, chart and status
 * bar.
 */
#include "app/main_window_history.h"

#include "app/main_window.h"
#include "chart/chart.h"
#include "chart/chart_scene.h"
#include "curves/component_pairing.h"
#include "diagram/diagram_pane.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QAction>
#include <QListWidget>
#include <QUndoStack>

#include <algorithm>

// mobjHistory is built from *mobjStack, so mobjStack must stay declared before mobjHistory; the
// members are initialised in declaration order.
TFormMainHistory::TFormMainHistory(TFormMain& aobjForm)
    : QObject(&aobjForm), mobjForm(aobjForm), mobjStack(new QUndoStack(this)), mobjHistory(*mobjStack, *this)
{
    setObjectName(QStringLiteral("FormMainHistory"));
    mobjStack->setObjectName(QStringLiteral("UndoStack"));
    // Steps are named in the current language, and the English default is used when the language
    // resource has no text for a key.
    mobjHistory.mevtLabel = [this](const QString& astrKey, const QString& astrDefault) {
        return Label(astrKey, astrDefault);
    };
    // A triggered action with nothing to undo or redo does nothing; it never reaches an empty
    // stack's undo or redo.
    mobjForm.BindAction(QStringLiteral("ActionMainMenuEdit_Undo"), [this] {
        if (mobjStack->canUndo())
            mobjStack->undo();
    });
    mobjForm.BindAction(QStringLiteral("ActionMainMenuEdit_Redo"), [this] {
        if (mobjStack->canRedo())
            mobjStack->redo();
    });
    // indexChanged fires after every push, undo and redo. The captions always follow, but the
    // window's state is refreshed only once start-up has completed.
    connect(mobjStack, &QUndoStack::indexChanged, this, [this] {
        UpdateActionTexts();
        if (mobjForm.StartupCompleted())
            mobjForm.UpdateUIState();
    });
    // The modified flag is simply the inverse of the stack's clean state.
    connect(mobjStack, &QUndoStack::cleanChanged, this,
            [this] { mobjForm.setWindowModified(!mobjStack->isClean()); });
    connect(&mobjForm.MultiLang(), &TKVLFmxLang::changed, this, &TFormMainHistory::UpdateActionTexts);
    UpdateActionTexts();
}

TFormMainHistory::~TFormMainHistory()
{
    // The steps refer to the window's study; they go before it does. Quietly: a program that ends is
    // no study that was saved (the recovery copy must stay after a run that did not close).
    mobjStack->blockSignals(true);
    mobjStack->clear();
}

// An empty translation counts as missing. For example, a language without "UndoStep.Undo" gives
// "Undo %s".
QString TFormMainHistory::Label(const QString& astrKey, const QString& astrDefault) const
{
    const QString lstrText = mobjForm.MultiLang().LabelText(astrKey);
    return lstrText.isEmpty() ? astrDefault : lstrText;
}

void TFormMainHistory::UpdateActionTexts()
{
    // A missing action is skipped. An empty step text picks the plain caption; otherwise every
    // "%s" in the caption is replaced by the step's text.
    auto lfncSet = [this](const char* astrAction, const QString& astrStep, const char* astrKey,
                          const char* astrDefault, const char* astrPlainKey, const char* astrPlain) {
        QAction* lobjAction = mobjForm.Action(QString::fromLatin1(astrAction));
        if (lobjAction == nullptr)
            return;
        const QString lstrText =
            astrStep.isEmpty() ? Label(QString::fromLatin1(astrPlainKey), QString::fromLatin1(astrPlain))
                               : Label(QString::fromLatin1(astrKey), QString::fromLatin1(astrDefault))
                                     .replace(QLatin1String("%s"), astrStep);
        lobjAction->setText(lstrText);
    };
    lfncSet("ActionMainMenuEdit_Undo", mobjStack->undoText(), "UndoStep.Undo", "Undo %s",
            "UndoStep.UndoNothing", "Undo");
    lfncSet("ActionMainMenuEdit_Redo", mobjStack->redoText(), "UndoStep.Redo", "Redo %s",
            "UndoStep.RedoNothing", "Redo");
}

// The component count taken before the append is also the index the new component gets at the end
// of the study. For example, with 3 components the new one sits at index 3, and SetSelection gets
// 2 and 3.
void TFormMainHistory::RecordAppend(const std::function<void()>& aevtAppend)
{
    TKVLDataObjectArray* lobjComponents = StudyComponents();
    const int lintBefore = lobjComponents ? lobjComponents->GetCount() : 0;
    // A new protective device is paired with the nearest one above it, which may get its item id then.
    const TComponentWatch lobjWatch(
        lobjComponents, {lobjComponents ? NearestProtectiveAbove(*lobjComponents, lintBefore) : -1});
    aevtAppend();
    // The array is fetched again after the append rather than reused. A step is pushed only when
    // exactly one component was added; a cancelled dialog leaves the history untouched.
    lobjComponents = StudyComponents();
    if (lobjComponents == nullptr || lobjComponents->GetCount() != lintBefore + 1)
        return;
    std::unique_ptr<TStudyStep> lobjStep = mobjHistory.NewStep(mobjHistory.StepText(
        QStringLiteral("Append"), QStringLiteral("Append %s"), ComponentTitle(lintBefore)));
    lobjWatch.Record(*lobjStep, lobjComponents);
    lobjStep->RecordInserted(lintBefore);
    lobjStep->SetSelection(lintBefore - 1, lintBefore);
    mobjHistory.Push(std::move(lobjStep));
}

// A step is pushed whatever the edit did, and it records only the components at aarrIndexes.
void TFormMainHistory::EditComponents(const QString& astrStep, const QList<int>& aarrIndexes,
                                      const std::function<void()>& aevtEdit)
{
    const TComponentWatch lobjWatch(StudyComponents(), aarrIndexes);
    aevtEdit();
    std::unique_ptr<TStudyStep> lobjStep = mobjHistory.NewStep(astrStep);
    lobjWatch.Record(*lobjStep, StudyComponents());
    mobjHistory.Push(std::move(lobjStep));
    mobjForm.UpdateUIState();
}

// ---------------------------------------------------------------------------------------------------
// ITSNStudyEditor

TKVLDataObjectDictionary* TFormMainHistory::StudyRoot()
{
    return mobjForm.DocumentEdit().Data();
}

TKVLDataObjectArray* TFormMainHistory::StudyComponents()
{
    return mobjForm.DocumentComponents();
}

// The component's ownership passes to the diagram pane.
void TFormMainHistory::InsertComponent(int aintIndex, std::unique_ptr<TKVLDataObjectDictionary> aobjComponent)
{
    mobjForm.DiagramPane().InsertComponent(aintIndex, std::move(aobjComponent));
}

void TFormMainHistory::RemoveComponent(int aintIndex)
{
    mobjForm.DiagramPane().TakeComponent(aintIndex);
}

void TFormMainHistory::MoveComponent(int aintFrom, int aintTo)
{
    mobjForm.DiagramPane().MoveComponent(aintFrom, aintTo);
}

void TFormMainHistory::ChangeComponent(int aintIndex,
                                       const std::function<void(TKVLDataObjectDictionary&)>& aevtChange)
{
    mobjForm.DiagramPane().ChangeComponent(aintIndex, aevtChange);
}

void TFormMainHistory::StudyValueChanged(const QString& astrKey)
{
    // Only the caption has a visible effect. An empty caption gives a single-space chart title,
    // the same one the chart gets at start-up.
    if (astrKey == u"Caption") {
        const QString lstrCaption =
            mobjForm.MultiLang().LocaleText(mobjForm.DocumentEdit().ReadAsString(astrKey));
        mobjForm.ChartScene().SetTitle(lstrCaption.isEmpty() ? QStringLiteral(" ") : lstrCaption);
    }
}

// Voltages are recomputed only when the step asks for it. The selection is clamped to the list:
// with 3 items, 5 selects 2 and -1 selects 0, and an empty list selects nothing (-1).
void TFormMainHistory::StepDone(int aintSelect, bool ablnVoltages)
{
    if (ablnVoltages)
        mobjForm.UpdateVoltage();
    const int lintCount = mobjForm.DiagramPane().List().count();
    mobjForm.SelectDiagramItem(lintCount == 0 ? -1 : std::clamp(aintSelect, 0, lintCount - 1));
    mobjForm.Chart().Invalidate();
    mobjForm.UpdateUIState();
    mobjForm.UpdateStatusBar();
}

// Falls back to the list item's text, and then to an empty string when no item exists at that
// index.
QString TFormMainHistory::ComponentTitle(int aintIndex) const
{
    // The model's name, as the user knows it: the pane's title also carries the ratings.
    if (const TKVLDataObjectDictionary* lobjComponent = mobjForm.DiagramPane().ComponentOfItem(aintIndex)) {
        const QString lstrName = ComponentDisplayName(mobjForm.MultiLang(), *lobjComponent).simplified();
        if (!lstrName.isEmpty())
            return lstrName;
    }
    const QListWidgetItem* lobjItem = mobjForm.DiagramPane().List().item(aintIndex);
    return lobjItem ? lobjItem->text() : QString();
}
