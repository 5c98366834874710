// The undo history of a large study: 2,000 items made by repeating the shipped examples' components.
// A hundred settings steps are recorded (each changes one item's settings and every one of its curves,
// the most a settings dialog changes), and the memory the history holds is reported per step next to
// the size of the study: a step must cost in proportion to its change, not to the study. Also one
// step that pairs every item by position, and undoing and redoing a settings step.

#include "bench/bench_support.h"
#include "curves/component_pairing.h"
#include "diagram/study_history.h"
#include "foundation/text_formats.h"

#include <QUndoStack>

namespace {

constexpr int cintItems = 2000;
constexpr int cintSteps = 100;

// The study's operations on the data alone: the benchmark has no pane and redraws nothing.
class TDataEditor : public ITSNStudyEditor
{
public:
    explicit TDataEditor(TKVLDataObject& aobjStudy) : mobjStudy(aobjStudy) {}
    TKVLDataObjectDictionary* StudyRoot() override { return mobjStudy.Data(); }
    TKVLDataObjectArray* StudyComponents() override { return mobjStudy.Data()->GetArray("Components"); }
    void InsertComponent(int aintIndex, std::unique_ptr<TKVLDataObjectDictionary> aobjComponent) override
    {
        StudyComponents()->Insert(aintIndex, std::move(aobjComponent));
    }
    void RemoveComponent(int aintIndex) override { StudyComponents()->Delete(aintIndex); }
    void MoveComponent(int aintFrom, int aintTo) override { StudyComponents()->Move(aintFrom, aintTo); }
    void ChangeComponent(int aintIndex,
                         const std::function<void(TKVLDataObjectDictionary&)>& aevtChange) override
    {
        aevtChange(*StudyComponents()->GetValue(aintIndex)->AsDictionary());
    }
    void StudyValueChanged(const QString&) override {}
    void StepDone(int, bool) override {}
    QString ComponentTitle(int aintIndex) const override { return QString::number(aintIndex + 1); }

private:
    TKVLDataObject& mobjStudy;
};

class THistoryFixture
{
public:
    THistoryFixture() : mobjEnvironment(false)
    {
        mobjStudy.Parse(
            R"({"FormatNo": 1, "Caption": "", "Description": "", "Voltage": 6600, "Components": []})");
        mobjEnvironment.RepeatExamples(TBenchEnvironment::ExampleStudies(), *Components(), cintItems);
        mintStudyBytes = mobjStudy.ToString().toUtf8().size();
    }
    TKVLDataObject& Study() { return mobjStudy; }
    TKVLDataObjectArray* Components() { return mobjStudy.Data()->GetArray("Components"); }
    qsizetype StudyBytes() const { return mintStudyBytes; }

private:
    TBenchEnvironment mobjEnvironment;
    TKVLDataObject mobjStudy;
    qsizetype mintStudyBytes = 0;
};

THistoryFixture& Fixture()
{
    static THistoryFixture cobjFixture;
    return cobjFixture;
}

// What a settings dialog's OK does to an item: a setting and the caption change, and every curve is
// computed anew (here: each point moved a little).
void ChangeSettings(TKVLDataObjectDictionary& aobjComponent, int aintStep)
{
    TKVLDataObjectDictionary* objProperties = aobjComponent.GetDictionary("Properties");
    objProperties->WriteAsString("Caption", QStringLiteral("English=`Feeder %1`").arg(aintStep));
    objProperties->WriteAsString("FaultCurrentMax", QString::number(10 + aintStep % 40));
    TKVLDataObjectDictionary* objCurves = objProperties->GetDictionary("Curves");
    for (int p = 0; objCurves && p < objCurves->GetCount(); ++p) {
        TKVLDataObjectDictionary* objPart = objCurves->GetValueFromIndex(p)->AsDictionary();
        for (int k = 0; objPart && k < objPart->GetCount(); ++k) {
            TKVLDataObjectItem* objKey = objPart->GetValueFromIndex(k);
            TPointFArray arrPoints = TKVLPointFHelper::XYArrayFromString(objKey->AsString());
            for (QPointF& recPoint : arrPoints)
                recPoint.rx() += 0.01 * (1 + aintStep % 5);
            objKey->SetAsString(TKVLPointFHelper::XYArrayToString(arrPoints));
        }
    }
}

// Records what aevtEdit changes in the watched components as one step.
void RecordStep(TStudyHistory& aobjHistory, const TComponentWatch& aobjWatch, const TKVLDataObjectArray* aarrComponents,
                const QString& astrText)
{
    std::unique_ptr<TStudyStep> objStep = aobjHistory.NewStep(astrText);
    aobjWatch.Record(*objStep, aarrComponents);
    aobjHistory.Push(std::move(objStep));
}

void BM_HistoryHundredSettingsSteps(benchmark::State& aobjState)
{
    THistoryFixture& objFixture = Fixture();
    TDataEditor objEditor(objFixture.Study());
    qsizetype intBytes = 0;
    for (auto _ : aobjState) {
        QUndoStack objStack;
        TStudyHistory objHistory(objStack, objEditor);
        for (int k = 0; k < cintSteps; ++k) {
            const int intIndex = (k * 37) % cintItems;
            const TComponentWatch objWatch(objFixture.Components(), {intIndex});
            ChangeSettings(*objFixture.Components()->GetValue(intIndex)->AsDictionary(), k);
            RecordStep(objHistory, objWatch, objFixture.Components(), "Change settings");
        }
        intBytes = objHistory.Bytes();
        aobjState.PauseTiming();
        while (objStack.canUndo())
            objStack.undo(); // the study as it was, for the next round
        aobjState.ResumeTiming();
    }
    aobjState.counters["study_bytes"] = double(objFixture.StudyBytes());
    aobjState.counters["bytes_per_step"] = double(intBytes) / cintSteps;
    aobjState.counters["history_bytes"] = double(intBytes);
    aobjState.counters["history_per_study"] = double(intBytes) / double(objFixture.StudyBytes());
}
BENCHMARK(BM_HistoryHundredSettingsSteps)->Unit(benchmark::kMillisecond);

// One step that changes every item: pairing all of them by position. It keeps only the pairing
// entries, not the items.
void BM_HistoryPairEveryItem(benchmark::State& aobjState)
{
    THistoryFixture& objFixture = Fixture();
    TDataEditor objEditor(objFixture.Study());
    qsizetype intBytes = 0;
    for (auto _ : aobjState) {
        QUndoStack objStack;
        TStudyHistory objHistory(objStack, objEditor);
        const TComponentWatch objWatch(objFixture.Components());
        PairByPosition(*objFixture.Components());
        RecordStep(objHistory, objWatch, objFixture.Components(), "Pair by position");
        intBytes = objHistory.Bytes();
        aobjState.PauseTiming();
        objStack.undo();
        aobjState.ResumeTiming();
    }
    aobjState.counters["step_bytes"] = double(intBytes);
    aobjState.counters["study_bytes"] = double(objFixture.StudyBytes());
}
BENCHMARK(BM_HistoryPairEveryItem)->Unit(benchmark::kMillisecond);

// Undo and redo of one settings step (the data part; the window redraws the one item besides).
void BM_HistoryUndoRedoSettingsStep(benchmark::State& aobjState)
{
    THistoryFixture& objFixture = Fixture();
    TDataEditor objEditor(objFixture.Study());
    QUndoStack objStack;
    TStudyHistory objHistory(objStack, objEditor);
    const TComponentWatch objWatch(objFixture.Components(), {cintItems / 2});
    ChangeSettings(*objFixture.Components()->GetValue(cintItems / 2)->AsDictionary(), 1);
    RecordStep(objHistory, objWatch, objFixture.Components(), "Change settings");
    for (auto _ : aobjState) {
        objStack.undo();
        objStack.redo();
    }
    objStack.undo();
}
BENCHMARK(BM_HistoryUndoRedoSettingsStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunStudyBenchmarks(argc, argv, "bench_history", [] { Fixture(); });
}
