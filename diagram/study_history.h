#pragma once

// Undo and redo of the edits to a study, on Qt's undo stack.
//
// An edit is done first, the way it always was, and then recorded as one step of the stack: what
// changed, not the study. A component's settings are kept as the entries that differ between before
// and after (TDictionaryDelta, compressed texts), an appended or removed component as its text, a
// reorder as two positions, a study value ("Caption", "Voltage") as its two texts. So a step costs
// memory in proportion to the change, and a study of thousands of items can keep a long history.
//
// The commands change the study through ITSNStudyEditor, which the main window implements: it owns
// the pane items and chart series that follow the components.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

#include <functional>
#include <memory>
#include <vector>

class QUndoStack;
class TKVLDataObjectArray;
class TKVLDataObjectDictionary;
class TKVLDataObjectItem;

// What the undo steps need from the window that shows the study.
class ITSNStudyEditor
{
public:
    virtual ~ITSNStudyEditor() = default;

    // The edited document's root and its "Components" (null while there is none).
    virtual TKVLDataObjectDictionary* StudyRoot() = 0;
    virtual TKVLDataObjectArray* StudyComponents() = 0;
    // Puts a component into the study at aintIndex and draws it, pane item included.
    virtual void InsertComponent(int aintIndex, std::unique_ptr<TKVLDataObjectDictionary> aobjComponent) = 0;
    // Takes the component out: its curves leave the chart, its item the pane.
    virtual void RemoveComponent(int aintIndex) = 0;
    // Moves a component and its pane item.
    virtual void MoveComponent(int aintFrom, int aintTo) = 0;
    // Lets aevtChange rewrite the component's entries, then draws it again (curves and pane item).
    virtual void ChangeComponent(int aintIndex,
                                 const std::function<void(TKVLDataObjectDictionary&)>& aevtChange) = 0;
    // A study value was put back ("Caption", "Description", "Voltage").
    virtual void StudyValueChanged(const QString& astrKey) = 0;
    // After a whole step was undone or redone: the voltages along the diagram when the step touched
    // them, the selection, the window's commands.
    virtual void StepDone(int aintSelect, bool ablnVoltages) = 0;
    // The name of a component as the pane shows it (for the step's text).
    virtual QString ComponentTitle(int aintIndex) const = 0;
};

// A data object text kept small: compressed once it is long enough to gain from it.
class TPackedText
{
public:
    TPackedText() = default;
    explicit TPackedText(const QString& astrText);
    QString Text() const;
    qsizetype Bytes() const { return mbytData.size(); }

private:
    QByteArray mbytData;
};

// The difference between two versions of a dictionary: the entries (by key and occurrence) whose
// texts differ, nested dictionaries as deltas of their own, and the key order of both sides when
// entries came or went. Applying it turns either version into the other, entry order included, so the
// text written afterwards is the same byte for byte.
class TDictionaryDelta
{
public:
    // Null when the two are equal.
    static std::unique_ptr<TDictionaryDelta> Make(const TKVLDataObjectDictionary& aobjBefore,
                                                  const TKVLDataObjectDictionary& aobjAfter);
    // Turns the "before" version into the "after" one (ablnForward) or back.
    void Apply(TKVLDataObjectDictionary& aobjTarget, bool ablnForward) const;
    qsizetype Bytes() const;
    // Whether the entry of that key (at this level) changed.
    bool Touches(const QString& astrKey) const;

private:
    struct TEntry
    {
        QString mstrId; // key, and "#n" for the n-th repeat of a key
        QString mstrKey;
        bool mblnHasBefore = false;
        bool mblnHasAfter = false;
        TPackedText mobjBefore, mobjAfter;
        std::unique_ptr<TDictionaryDelta> mobjInner;
    };
    std::vector<TEntry> marrEntries;
    bool mblnSameOrder = true;
    QStringList marrBeforeIds, marrAfterIds; // only when the order differs
};

// One step of the history: its children are the changes, undone in reverse order. It is recorded
// after the edit was done, so its first redo (on push) does nothing.
class TStudyStep : public QUndoCommand
{
public:
    TStudyStep(ITSNStudyEditor& aobjEditor, const QString& astrText);
    void redo() override;
    void undo() override;
    int id() const override { return -1; }
    // Memory held by the step's changes.
    qsizetype Bytes() const;
    bool IsEmpty() const { return childCount() == 0; }

    // ---- recording (each call is one change, in the order the edit made them) ----
    // The component now at aintIndex was inserted there.
    void RecordInserted(int aintIndex);
    // The component at aintIndex is about to be removed (call before removing it).
    void RecordRemoving(int aintIndex);
    void RecordMoved(int aintFrom, int aintTo);
    // A study root value changed; a null text stands for an absent entry.
    void RecordValue(const QString& astrKey, const QString& astrBefore, const QString& astrAfter);
    // The component at aintIndex changed from aobjBefore to what it is now.
    void RecordChanged(int aintIndex, const TKVLDataObjectDictionary& aobjBefore);

    // Where the selection goes after undo (ablnUndo) or redo.
    void SetSelection(int aintAfterUndo, int aintAfterRedo);

private:
    ITSNStudyEditor& mobjEditor;
    bool mblnRecorded = true;
    int mintSelectUndo = -1;
    int mintSelectRedo = -1;
};

// Copies of some components taken before an edit, to record afterwards what the edit changed in them.
// They are found again by identity, so an edit may move them.
class TComponentWatch
{
public:
    // Watches the components at those positions (positions outside the study are ignored).
    TComponentWatch(const TKVLDataObjectArray* aarrComponents, const QList<int>& aarrIndexes);
    // Every component of the study.
    explicit TComponentWatch(const TKVLDataObjectArray* aarrComponents);
    ~TComponentWatch();
    // Records the watched components that changed and are still in the study.
    void Record(TStudyStep& aobjStep, const TKVLDataObjectArray* aarrComponents) const;

private:
    struct TWatched
    {
        const TKVLDataObjectItem* mobjNode;
        std::unique_ptr<TKVLDataObjectItem> mobjCopy;
    };
    std::vector<TWatched> marrWatched;
};

// The study's history: the stack, and the recording of steps onto it.
class TStudyHistory
{
public:
    TStudyHistory(QUndoStack& aobjStack, ITSNStudyEditor& aobjEditor);

    QUndoStack& Stack() const { return mobjStack; }
    ITSNStudyEditor& Editor() const { return mobjEditor; }
    std::unique_ptr<TStudyStep> NewStep(const QString& astrText) const;
    // Puts a recorded step on the stack; an empty one is dropped.
    void Push(std::unique_ptr<TStudyStep> aobjStep);

    // A new study, or one just opened: no history.
    void Clear();
    // The study was saved: this is its unmodified state.
    void SetClean();
    bool IsModified() const;
    // The memory the steps hold.
    qsizetype Bytes() const;

    // The texts of the steps, from the language's labels ("UndoStep.<key>", "%s" for the item).
    std::function<QString(const QString& astrKey, const QString& astrDefault)> mevtLabel;
    QString StepText(const QString& astrKey, const QString& astrDefault,
                     const QString& astrItem = QString()) const;

private:
    QUndoStack& mobjStack;
    ITSNStudyEditor& mobjEditor;
};
