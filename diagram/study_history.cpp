/*
 * Records the history of a study as QUndoCommands. A TStudyStep is a parent command whose child
 * changes each reverse one edit through ITSNStudyEditor: a component inserted or removed with its
 * text kept, a move, a TDictionaryDelta of a component's changed entries, or a root value. The
 * editor edits first and then records the change into a step, for example by snapshotting
 * components with TComponentWatch beforehand. TStudyHistory then pushes the step, and the step
 * skips the redo that QUndoStack::push triggers. Undo and redo replay the children and then report
 * the selection and any voltage impact back to the editor through StepDone. Kept texts go through
 * TPackedText, which compresses long ones.
 */
#include "diagram/study_history.h"

#include "curves/voltage_levels.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"

#include <QHash>
#include <QUndoStack>

#include <algorithm>

#include <unordered_map>

namespace {

// Short texts are kept as they are: compressing them would only add zlib's header.
constexpr qsizetype cintPackThreshold = 256;
// Each packed text starts with one of these tag bytes, which Text reads to decide whether to
// decompress.
constexpr char cchrPlain = 'T';
constexpr char cchrPacked = 'Z';

// A value node from its text form (any kind: dictionary, array, string, number...).
std::unique_ptr<TKVLDataObjectItem> ParseValue(const QString& astrText)
{
    TKVLDataObject lobjHolder;
    // Wrapping the text as the value of "v" lets one parser handle any value kind; extracting
    // entry 0 gives the caller sole ownership of the node.
    lobjHolder.Parse(QStringLiteral("{\"v\":") + astrText + QStringLiteral("\r\n}"));
    return lobjHolder.Data()->Extract(0);
}

// The ids of a dictionary's entries in order: the key, and "#n" after it for its n-th repeat.
QStringList EntryIds(const TKVLDataObjectDictionary& aobjDictionary)
{
    QStringList larrIds;
    QHash<QString, int> lobjSeen;
    larrIds.reserve(aobjDictionary.GetCount());
    for (int i = 0; i < aobjDictionary.GetCount(); ++i) {
        const QString& lstrKey = aobjDictionary.GetKey(i);
        // Example: keys a, b, a give ids "a", "b", "a#1", so repeated keys are matched by their
        // order among equals.
        const int lintRepeat = lobjSeen[lstrKey]++;
        larrIds << (lintRepeat == 0 ? lstrKey : lstrKey + QLatin1Char('#') + QString::number(lintRepeat));
    }
    return larrIds;
}

bool IsTransformer(const TKVLDataObjectDictionary* aobjComponent)
{
    return aobjComponent != nullptr && IsTransformerComponent(*aobjComponent);
}

TKVLDataObjectDictionary* ComponentAt(ITSNStudyEditor& aobjEditor, int aintIndex)
{
    TKVLDataObjectArray* lobjComponents = aobjEditor.StudyComponents();
    // Messages count items from 1, so index 4 is reported as item 5.
    if (lobjComponents == nullptr || aintIndex < 0 || aintIndex >= lobjComponents->GetCount())
        throw TKVLError(QStringLiteral("The study has no item %1 to undo or redo.").arg(aintIndex + 1));
    TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(aintIndex)->AsDictionary();
    if (lobjComponent == nullptr)
        throw TKVLError(QStringLiteral("The item %1 of the study is no component.").arg(aintIndex + 1));
    return lobjComponent;
}

// ---- the changes a step is made of ----

class TStudyChange : public QUndoCommand
{
public:
    // Passing the parent makes the step own the change; Qt deletes children with their parent
    // command.
    TStudyChange(ITSNStudyEditor& aobjEditor, QUndoCommand* aobjParent)
        : QUndoCommand(aobjParent), mobjEditor(aobjEditor)
    {
    }
    // An estimate of the memory the change holds, summed up into TStudyHistory::Bytes.
    virtual qsizetype Bytes() const = 0;
    // Whether undoing or redoing it changes the voltages in force along the diagram.
    bool AffectsVoltages() const { return mblnVoltages; }

protected:
    ITSNStudyEditor& mobjEditor;
    bool mblnVoltages = false;
};

// A component put in (or, reversed, taken out) at a position; its text is kept.
class TInsertChange : public TStudyChange
{
public:
    TInsertChange(ITSNStudyEditor& aobjEditor, QUndoCommand* aobjParent, int aintIndex, bool ablnInsert)
        : TStudyChange(aobjEditor, aobjParent), mintIndex(aintIndex), mblnInsert(ablnInsert)
    {
        // The component must be present at the index when the change is built, so an insertion is
        // recorded after it happens and a removal before.
        const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aobjEditor, aintIndex);
        mobjText = TPackedText(lobjComponent->ToString());
        // Only a transformer put in or taken out shifts the voltages of the components below it.
        mblnVoltages = IsTransformer(lobjComponent);
    }
    // One class serves both directions: the flag decides whether redo inserts or removes.
    void redo() override { mblnInsert ? Insert() : Remove(); }
    void undo() override { mblnInsert ? Remove() : Insert(); }
    qsizetype Bytes() const override { return mobjText.Bytes() + qsizetype(sizeof(*this)); }

private:
    void Insert()
    {
        // The kept text is parsed again on each insert, so every insert hands the editor a new
        // node it then owns.
        std::unique_ptr<TKVLDataObjectItem> lobjNode = ParseValue(mobjText.Text());
        if (!lobjNode->IsDictionary())
            throw TKVLError(QStringLiteral("The kept item is no component."));
        mobjEditor.InsertComponent(mintIndex,
                                   std::unique_ptr<TKVLDataObjectDictionary>(
                                       static_cast<TKVLDataObjectDictionary*>(lobjNode.release())));
    }
    void Remove() { mobjEditor.RemoveComponent(mintIndex); }

    int mintIndex;
    bool mblnInsert;
    TPackedText mobjText;
};

class TMoveChange : public TStudyChange
{
public:
    TMoveChange(ITSNStudyEditor& aobjEditor, QUndoCommand* aobjParent, int aintFrom, int aintTo)
        : TStudyChange(aobjEditor, aobjParent), mintFrom(aintFrom), mintTo(aintTo)
    {
        // A move always counts as affecting voltages, because the voltages depend on the order of
        // components.
        mblnVoltages = true;
    }
    void redo() override { mobjEditor.MoveComponent(mintFrom, mintTo); }
    void undo() override { mobjEditor.MoveComponent(mintTo, mintFrom); }
    qsizetype Bytes() const override { return qsizetype(sizeof(*this)); }

private:
    int mintFrom, mintTo;
};

// The entries of one component that an edit changed.
class TComponentChange : public TStudyChange
{
public:
    TComponentChange(ITSNStudyEditor& aobjEditor, QUndoCommand* aobjParent, int aintIndex,
                     std::unique_ptr<TDictionaryDelta> aobjDelta, bool ablnTransformer)
        : TStudyChange(aobjEditor, aobjParent), mintIndex(aintIndex), mobjDelta(std::move(aobjDelta))
    {
        mblnVoltages = ablnTransformer;
    }
    void redo() override { Apply(true); }
    void undo() override { Apply(false); }
    qsizetype Bytes() const override { return mobjDelta->Bytes() + qsizetype(sizeof(*this)); }

private:
    void Apply(bool ablnForward)
    {
        ComponentAt(mobjEditor, mintIndex); // a clear error rather than a change in the wrong place
        // Forward applies the after side of the delta (redo), backward the before side (undo).
        mobjEditor.ChangeComponent(mintIndex, [this, ablnForward](TKVLDataObjectDictionary& aobjComponent) {
            mobjDelta->Apply(aobjComponent, ablnForward);
        });
    }

    int mintIndex;
    std::unique_ptr<TDictionaryDelta> mobjDelta;
};

// A value of the study's root ("Caption", "Description", "Voltage").
class TValueChange : public TStudyChange
{
public:
    TValueChange(ITSNStudyEditor& aobjEditor, QUndoCommand* aobjParent, const QString& astrKey,
                 const QString& astrBefore, const QString& astrAfter)
        : TStudyChange(aobjEditor, aobjParent), mstrKey(astrKey), mstrBefore(astrBefore), mstrAfter(astrAfter)
    {
        // Of the root values, only "Voltage" changes the voltages along the diagram.
        mblnVoltages = astrKey == u"Voltage";
    }
    void redo() override { Put(mstrAfter); }
    void undo() override { Put(mstrBefore); }
    qsizetype Bytes() const override
    {
        // QString holds UTF-16, two bytes per character.
        return (mstrKey.size() + mstrBefore.size() + mstrAfter.size()) * 2 + qsizetype(sizeof(*this));
    }

private:
    void Put(const QString& astrText)
    {
        TKVLDataObjectDictionary* lobjRoot = mobjEditor.StudyRoot();
        if (lobjRoot == nullptr)
            return;
        // The index of the entry under mstrKey; negative when there is none.
        const int lintIndex = lobjRoot->IndexOf(lobjRoot->GetValue(mstrKey));
        // A null text stands for the key being absent, so putting it deletes the entry; otherwise
        // the value is replaced or appended.
        if (astrText.isNull()) {
            if (lintIndex >= 0)
                lobjRoot->Delete(lintIndex);
        } else if (lintIndex >= 0) {
            lobjRoot->SetValueFromIndex(lintIndex, ParseValue(astrText));
        } else {
            lobjRoot->Add(mstrKey, ParseValue(astrText));
        }
        // The editor is told about the key even when there was nothing to delete.
        mobjEditor.StudyValueChanged(mstrKey);
    }

    QString mstrKey, mstrBefore, mstrAfter;
};

} // namespace

// ---------------------------------------------------------------------------------------------------
// TPackedText

TPackedText::TPackedText(const QString& astrText)
{
    const QByteArray lbytText = astrText.toUtf8();
    // The threshold counts UTF-8 bytes: 100 bytes are kept as tag plus text (101 bytes), while 300
    // bytes are compressed.
    if (lbytText.size() < cintPackThreshold) {
        mbytData = cchrPlain + lbytText;
        return;
    }
    mbytData = cchrPacked + qCompress(lbytText);
}

QString TPackedText::Text() const
{
    // Data left empty, as in an unused side of a delta entry, reads back as a null text.
    if (mbytData.isEmpty())
        return QString();
    const QByteArray lbytBody = mbytData.mid(1);
    return QString::fromUtf8(mbytData.at(0) == cchrPacked ? qUncompress(lbytBody) : lbytBody);
}

// ---------------------------------------------------------------------------------------------------
// TDictionaryDelta

std::unique_ptr<TDictionaryDelta> TDictionaryDelta::Make(const TKVLDataObjectDictionary& aobjBefore,
                                                         const TKVLDataObjectDictionary& aobjAfter)
{
    // A delta holds three kinds of entries: removed (before side only), changed (both sides, or an
    // inner delta for nested dictionaries) and added (after side only). The order is kept only
    // when the id lists differ.
    auto lobjDelta = std::make_unique<TDictionaryDelta>();
    const QStringList larrBefore = EntryIds(aobjBefore);
    const QStringList larrAfter = EntryIds(aobjAfter);
    QHash<QString, int> lobjAfterIndex;
    for (int i = 0; i < larrAfter.size(); ++i)
        lobjAfterIndex.insert(larrAfter.at(i), i);
    QHash<QString, int> lobjBeforeIndex;
    for (int i = 0; i < larrBefore.size(); ++i)
        lobjBeforeIndex.insert(larrBefore.at(i), i);

    for (int i = 0; i < larrBefore.size(); ++i) {
        const TKVLDataObjectItem* lobjOld = aobjBefore.GetValueFromIndex(i);
        const auto itrAfter = lobjAfterIndex.constFind(larrBefore.at(i));
        TEntry lrecEntry;
        lrecEntry.mstrId = larrBefore.at(i);
        lrecEntry.mstrKey = aobjBefore.GetKey(i);
        if (itrAfter == lobjAfterIndex.constEnd()) {
            lrecEntry.mblnHasBefore = true;
            lrecEntry.mobjBefore = TPackedText(lobjOld->ToString());
            lobjDelta->marrEntries.push_back(std::move(lrecEntry));
            continue;
        }
        const TKVLDataObjectItem* lobjNew = aobjAfter.GetValueFromIndex(*itrAfter);
        // Entries that compare equal are left out of the delta.
        if (lobjOld->Compare(lobjNew))
            continue;
        if (lobjOld->IsDictionary() && lobjNew->IsDictionary()) {
            lrecEntry.mobjInner = Make(*lobjOld->AsDictionary(), *lobjNew->AsDictionary());
            // When the nested dictionaries turn out to hold no difference, the entry is dropped.
            if (!lrecEntry.mobjInner)
                continue;
        } else {
            lrecEntry.mblnHasBefore = lrecEntry.mblnHasAfter = true;
            lrecEntry.mobjBefore = TPackedText(lobjOld->ToString());
            lrecEntry.mobjAfter = TPackedText(lobjNew->ToString());
        }
        lobjDelta->marrEntries.push_back(std::move(lrecEntry));
    }
    for (int i = 0; i < larrAfter.size(); ++i) {
        if (lobjBeforeIndex.contains(larrAfter.at(i)))
            continue;
        TEntry lrecEntry;
        lrecEntry.mstrId = larrAfter.at(i);
        lrecEntry.mstrKey = aobjAfter.GetKey(i);
        lrecEntry.mblnHasAfter = true;
        lrecEntry.mobjAfter = TPackedText(aobjAfter.GetValueFromIndex(i)->ToString());
        lobjDelta->marrEntries.push_back(std::move(lrecEntry));
    }
    // Example: before a, b and after b, a gives no entries but different orders, so the delta
    // still records both id lists and is not null.
    if (larrBefore != larrAfter) {
        lobjDelta->mblnSameOrder = false;
        lobjDelta->marrBeforeIds = larrBefore;
        lobjDelta->marrAfterIds = larrAfter;
    }
    // Null means the two dictionaries match in entries and order, so callers record nothing.
    if (lobjDelta->marrEntries.empty() && lobjDelta->mblnSameOrder)
        return nullptr;
    return lobjDelta;
}

void TDictionaryDelta::Apply(TKVLDataObjectDictionary& aobjTarget, bool ablnForward) const
{
    std::unordered_map<QString, const TEntry*> lobjEntries;
    for (const TEntry& lrecEntry : marrEntries)
        lobjEntries.emplace(lrecEntry.mstrId, &lrecEntry);
    auto lfncTarget = [ablnForward](const TEntry& arecEntry, bool& ablnHas) -> const TPackedText& {
        // Going forward uses the after side, going back the before side; the flag says whether
        // that side exists.
        ablnHas = ablnForward ? arecEntry.mblnHasAfter : arecEntry.mblnHasBefore;
        return ablnForward ? arecEntry.mobjAfter : arecEntry.mobjBefore;
    };

    // With equal id lists no entry was added or removed, so each entry is either a change with
    // both texts or an inner delta, and values can be set in place.
    if (mblnSameOrder) {
        const QStringList larrIds = EntryIds(aobjTarget);
        for (const TEntry& lrecEntry : marrEntries) {
            const int lintIndex = int(larrIds.indexOf(lrecEntry.mstrId));
            // A missing id means the dictionary no longer matches the state the delta was made
            // from.
            if (lintIndex < 0)
                throw TKVLError(
                    QStringLiteral("The entry \"%1\" to undo or redo is missing.").arg(lrecEntry.mstrId));
            if (lrecEntry.mobjInner) {
                TKVLDataObjectDictionary* lobjInner = aobjTarget.GetValueFromIndex(lintIndex)->AsDictionary();
                if (lobjInner == nullptr)
                    throw TKVLError(
                        QStringLiteral("The entry \"%1\" is no dictionary.").arg(lrecEntry.mstrId));
                lrecEntry.mobjInner->Apply(*lobjInner, ablnForward);
            } else {
                bool lblnHas = false;
                const TPackedText& lobjText = lfncTarget(lrecEntry, lblnHas);
                aobjTarget.SetValueFromIndex(lintIndex, ParseValue(lobjText.Text()));
            }
        }
        return;
    }

    // Entries came or went: the dictionary is laid out again in the target order. Every new value is
    // parsed before the dictionary is touched, so a damaged text leaves it as it was.
    const QStringList& larrTargetIds = ablnForward ? marrAfterIds : marrBeforeIds;
    std::unordered_map<QString, std::unique_ptr<TKVLDataObjectItem>> lobjParsed;
    for (const QString& lstrId : larrTargetIds) {
        const auto itrEntry = lobjEntries.find(lstrId);
        // Ids without an entry and entries with inner deltas keep their current node; they are not
        // parsed.
        if (itrEntry == lobjEntries.end() || itrEntry->second->mobjInner)
            continue;
        bool lblnHas = false;
        const TPackedText& lobjText = lfncTarget(*itrEntry->second, lblnHas);
        if (lblnHas)
            lobjParsed.emplace(lstrId, ParseValue(lobjText.Text()));
    }
    const QStringList larrIds = EntryIds(aobjTarget);
    // Each target id must come either from a parsed text or from the dictionary as it is now.
    for (const QString& lstrId : larrTargetIds)
        if (!lobjParsed.count(lstrId) && !larrIds.contains(lstrId))
            throw TKVLError(QStringLiteral("The entry \"%1\" to undo or redo is missing.").arg(lstrId));
    std::unordered_map<QString, std::pair<QString, std::unique_ptr<TKVLDataObjectItem>>> lobjOld;
    // Extracting from the end keeps the lower indexes, and so larrIds, valid for the entries still
    // to come.
    for (int i = aobjTarget.GetCount() - 1; i >= 0; --i) {
        QString lstrKey;
        std::unique_ptr<TKVLDataObjectItem> lobjValue = aobjTarget.Extract(i, &lstrKey);
        lobjOld.emplace(larrIds.at(i), std::make_pair(lstrKey, std::move(lobjValue)));
    }
    for (const QString& lstrId : larrTargetIds) {
        const auto itrEntry = lobjEntries.find(lstrId);
        const auto itrParsed = lobjParsed.find(lstrId);
        auto itrOld = lobjOld.find(lstrId);
        if (itrParsed != lobjParsed.end()) {
            aobjTarget.Add(itrEntry->second->mstrKey, std::move(itrParsed->second));
            continue;
        }
        if (itrOld == lobjOld.end())
            throw TKVLError(QStringLiteral("The entry \"%1\" to undo or redo is missing.").arg(lstrId));
        if (itrEntry != lobjEntries.end() && itrEntry->second->mobjInner) {
            TKVLDataObjectDictionary* lobjInner = itrOld->second.second->AsDictionary();
            if (lobjInner == nullptr)
                throw TKVLError(QStringLiteral("The entry \"%1\" is no dictionary.").arg(lstrId));
            itrEntry->second->mobjInner->Apply(*lobjInner, ablnForward);
        }
        // Old nodes whose ids are not in the target order stay in lobjOld and are destroyed with
        // it.
        aobjTarget.Add(itrOld->second.first, std::move(itrOld->second.second));
    }
}

qsizetype TDictionaryDelta::Bytes() const
{
    qsizetype lintBytes = qsizetype(sizeof(*this));
    for (const QString& lstrId : marrBeforeIds)
        lintBytes += lstrId.size() * 2;
    for (const QString& lstrId : marrAfterIds)
        lintBytes += lstrId.size() * 2;
    for (const TEntry& lrecEntry : marrEntries) {
        // Sizes are estimates: the string lengths count UTF-16 characters at two bytes each.
        lintBytes += qsizetype(sizeof(TEntry)) + (lrecEntry.mstrId.size() + lrecEntry.mstrKey.size()) * 2 +
                     lrecEntry.mobjBefore.Bytes() + lrecEntry.mobjAfter.Bytes();
        if (lrecEntry.mobjInner)
            lintBytes += lrecEntry.mobjInner->Bytes();
    }
    return lintBytes;
}

bool TDictionaryDelta::Touches(const QString& astrKey) const
{
    // Only top-level ids are compared, so a repeated key's id such as "k#1" does not match "k".
    for (const TEntry& lrecEntry : marrEntries)
        if (lrecEntry.mstrId == astrKey)
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------
// TStudyStep

TStudyStep::TStudyStep(ITSNStudyEditor& aobjEditor, const QString& astrText)
    : QUndoCommand(astrText), mobjEditor(aobjEditor)
{
}

void TStudyStep::redo()
{
    // The edit itself was done before the step was recorded.
    if (mblnRecorded) {
        mblnRecorded = false;
        return;
    }
    // The base class redoes the children in their recorded order; undo runs them in reverse. That
    // matters when a step inserts a component and then changes it at the same index.
    QUndoCommand::redo();
    bool lblnVoltages = false;
    for (int i = 0; i < childCount(); ++i)
        lblnVoltages = lblnVoltages || static_cast<const TStudyChange*>(child(i))->AffectsVoltages();
    mobjEditor.StepDone(mintSelectRedo, lblnVoltages);
}

void TStudyStep::undo()
{
    QUndoCommand::undo();
    bool lblnVoltages = false;
    for (int i = 0; i < childCount(); ++i)
        lblnVoltages = lblnVoltages || static_cast<const TStudyChange*>(child(i))->AffectsVoltages();
    mobjEditor.StepDone(mintSelectUndo, lblnVoltages);
}

qsizetype TStudyStep::Bytes() const
{
    // The step's own size plus its text at two bytes per UTF-16 character.
    qsizetype lintBytes = qsizetype(sizeof(*this)) + text().size() * 2;
    for (int i = 0; i < childCount(); ++i)
        lintBytes += static_cast<const TStudyChange*>(child(i))->Bytes();
    return lintBytes;
}

void TStudyStep::SetSelection(int aintAfterUndo, int aintAfterRedo)
{
    mintSelectUndo = aintAfterUndo;
    mintSelectRedo = aintAfterRedo;
}

void TStudyStep::RecordInserted(int aintIndex)
{
    new TInsertChange(mobjEditor, this, aintIndex, true);
    // Example: an insert at 3 selects item 2 after undo and item 3 after redo; an insert at 0
    // selects 0 both times.
    SetSelection(std::max(0, aintIndex - 1), aintIndex);
}

void TStudyStep::RecordRemoving(int aintIndex)
{
    // Must be called before the component is removed, because the change reads its text at that
    // index.
    new TInsertChange(mobjEditor, this, aintIndex, false);
    SetSelection(aintIndex, aintIndex);
}

void TStudyStep::RecordMoved(int aintFrom, int aintTo)
{
    new TMoveChange(mobjEditor, this, aintFrom, aintTo);
    SetSelection(aintFrom, aintTo);
}

void TStudyStep::RecordValue(const QString& astrKey, const QString& astrBefore, const QString& astrAfter)
{
    // QString treats null and empty as equal, so nullness is compared too: a key going from absent
    // (null) to empty is still recorded.
    if (astrBefore == astrAfter && astrBefore.isNull() == astrAfter.isNull())
        return;
    new TValueChange(mobjEditor, this, astrKey, astrBefore, astrAfter);
}

void TStudyStep::RecordChanged(int aintIndex, const TKVLDataObjectDictionary& aobjBefore)
{
    // aobjBefore is the component as it was before the edit; the current one is read from the
    // study now.
    const TKVLDataObjectDictionary* lobjNow = ComponentAt(mobjEditor, aintIndex);
    std::unique_ptr<TDictionaryDelta> lobjDelta = TDictionaryDelta::Make(aobjBefore, *lobjNow);
    if (!lobjDelta)
        return;
    // A component counts as a transformer when it was one before or is one now, since either way
    // the voltages below it shift.
    const bool lblnTransformer = IsTransformer(&aobjBefore) || IsTransformer(lobjNow);
    new TComponentChange(mobjEditor, this, aintIndex, std::move(lobjDelta), lblnTransformer);
    // Only the first recorded change sets the selection, while the redo selection is still
    // negative.
    if (mintSelectRedo < 0)
        SetSelection(aintIndex, aintIndex);
}

// ---------------------------------------------------------------------------------------------------
// TComponentWatch

TComponentWatch::TComponentWatch(const TKVLDataObjectArray* aarrComponents, const QList<int>& aarrIndexes)
{
    if (aarrComponents == nullptr)
        return;
    // Out-of-range indexes, non-dictionaries and indexes repeated in the list are skipped; each
    // watched node keeps a clone of its state before the edit.
    for (int lintIndex : aarrIndexes) {
        if (lintIndex < 0 || lintIndex >= aarrComponents->GetCount())
            continue;
        const TKVLDataObjectItem* lobjNode = aarrComponents->GetValue(lintIndex);
        if (!lobjNode->IsDictionary())
            continue;
        const bool lblnSeen = std::any_of(marrWatched.begin(), marrWatched.end(),
                                          [lobjNode](const TWatched& w) { return w.mobjNode == lobjNode; });
        if (!lblnSeen)
            marrWatched.push_back({lobjNode, lobjNode->Clone()});
    }
}

TComponentWatch::TComponentWatch(const TKVLDataObjectArray* aarrComponents)
{
    // This constructor watches every dictionary component of the array.
    for (int i = 0; aarrComponents && i < aarrComponents->GetCount(); ++i)
        if (const TKVLDataObjectItem* lobjNode = aarrComponents->GetValue(i); lobjNode->IsDictionary())
            marrWatched.push_back({lobjNode, lobjNode->Clone()});
}

TComponentWatch::~TComponentWatch() = default;

void TComponentWatch::Record(TStudyStep& aobjStep, const TKVLDataObjectArray* aarrComponents) const
{
    if (aarrComponents == nullptr)
        return;
    for (const TWatched& lrecWatched : marrWatched) {
        // Components are found again by node, so one that moved is recorded at its new index and
        // one that was removed is skipped.
        const int lintIndex = aarrComponents->IndexOf(lrecWatched.mobjNode);
        if (lintIndex >= 0)
            aobjStep.RecordChanged(lintIndex, *lrecWatched.mobjCopy->AsDictionary());
    }
}

// ---------------------------------------------------------------------------------------------------
// TStudyHistory

TStudyHistory::TStudyHistory(QUndoStack& aobjStack, ITSNStudyEditor& aobjEditor)
    : mobjStack(aobjStack), mobjEditor(aobjEditor)
{
}

std::unique_ptr<TStudyStep> TStudyHistory::NewStep(const QString& astrText) const
{
    return std::make_unique<TStudyStep>(mobjEditor, astrText);
}

void TStudyHistory::Push(std::unique_ptr<TStudyStep> aobjStep)
{
    // A null step or an empty one leaves the stack untouched.
    if (!aobjStep || aobjStep->IsEmpty())
        return;
    // The stack takes ownership and calls redo on push, which the step skips once.
    mobjStack.push(aobjStep.release());
}

void TStudyHistory::Clear()
{
    mobjStack.clear();
}

void TStudyHistory::SetClean()
{
    mobjStack.setClean();
}

bool TStudyHistory::IsModified() const
{
    // Undoing or redoing back to the state marked clean makes the study count as unmodified again.
    return !mobjStack.isClean();
}

qsizetype TStudyHistory::Bytes() const
{
    qsizetype lintBytes = 0;
    // count covers every step on the stack, including undone ones that can still be redone.
    for (int i = 0; i < mobjStack.count(); ++i)
        lintBytes += static_cast<const TStudyStep*>(mobjStack.command(i))->Bytes();
    return lintBytes;
}

QString TStudyHistory::StepText(const QString& astrKey, const QString& astrDefault,
                                const QString& astrItem) const
{
    // The format is looked up under "UndoStep." plus the key; an empty result falls back to the
    // default. Example: "Delete %s" with item "Fuse 1" gives "Delete Fuse 1", and each %s is
    // replaced.
    QString lstrFormat =
        mevtLabel ? mevtLabel(QStringLiteral("UndoStep.") + astrKey, astrDefault) : astrDefault;
    if (lstrFormat.isEmpty())
        lstrFormat = astrDefault;
    return lstrFormat.contains(QLatin1String("%s"))
               ? QString(lstrFormat).replace(QLatin1String("%s"), astrItem)
               : lstrFormat;
}
