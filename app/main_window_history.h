#pragma once

// The main window's undo history: the undo stack of the study being edited, the Edit menu's Undo and
// Redo (each naming its step), and the study operations the undo steps are made of. Whether the study
// counts as modified follows the stack's clean state.

#include "diagram/study_history.h"

#include <QObject>

#include <functional>

class QUndoStack;
class TFormMain;

class TFormMainHistory : public QObject, public ITSNStudyEditor
{
    Q_OBJECT
public:
    // A child of the window; binds Undo and Redo.
    explicit TFormMainHistory(TFormMain& aobjForm);
    ~TFormMainHistory() override;

    TStudyHistory& History() { return mobjHistory; }
    QUndoStack& Stack() const { return *mobjStack; }

    // Runs an append (a settings dialog that may add one component at the end of the study) and
    // records what it added as one step.
    void RecordAppend(const std::function<void()>& aevtAppend);
    // Runs an edit of the components at those positions (a label dragged, a property set) and records
    // what it changed in them as one step named astrStep.
    void EditComponents(const QString& astrStep, const QList<int>& aarrIndexes,
                        const std::function<void()>& aevtEdit);
    // Undo and Redo name their steps in the current language.
    void UpdateActionTexts();

    // ITSNStudyEditor
    TKVLDataObjectDictionary* StudyRoot() override;
    TKVLDataObjectArray* StudyComponents() override;
    void InsertComponent(int aintIndex, std::unique_ptr<TKVLDataObjectDictionary> aobjComponent) override;
    void RemoveComponent(int aintIndex) override;
    void MoveComponent(int aintFrom, int aintTo) override;
    void ChangeComponent(int aintIndex,
                         const std::function<void(TKVLDataObjectDictionary&)>& aevtChange) override;
    void StudyValueChanged(const QString& astrKey) override;
    void StepDone(int aintSelect, bool ablnVoltages) override;
    QString ComponentTitle(int aintIndex) const override;

private:
    QString Label(const QString& astrKey, const QString& astrDefault) const;

    TFormMain& mobjForm;
    QUndoStack* mobjStack;
    TStudyHistory mobjHistory;
};
