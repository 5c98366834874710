/*
 * Computes and stores the voltage levels of a top-down component list. A running primary/secondary
 * pair starts at the base voltage, and each transformer met hands its secondary to primary and
 * supplies a new secondary. VoltageFromIndex answers a read-only query by delegating to
 * PassComponents. WriteVoltages repeats the same walk but stores the pair into each component's
 * Properties. UpdateVoltage runs WriteVoltages before asking each component class to Refresh, so
 * the classes read the new values, and ShiftCurveToBaseVoltage rescales a curve from a triple
 * these walks produce.
 */
#include "curves/voltage_levels.h"

#include "curves/component_class.h"
#include "curves/curve_ops.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"

#include <algorithm>
#include <climits>

namespace {

// A voltage entry as an int: a hand-edited document may hold a text, a fraction or a huge number
// there; anything unreadable counts as unset (0), anything out of range is clamped.
int ReadVoltage(const TKVLDataObjectDictionary& aobjDictionary, const QString& astrKey)
{
    try {
        // Examples: a stored -400 becomes 0, so a negative base voltage reads as unset, and
        // 5000000000 becomes 2147483647.
        return int(std::clamp<qint64>(aobjDictionary.ReadAsInteger(astrKey, 0), 0, INT_MAX));
    } catch (const TKVLError&) {
        // An error raised by the read is swallowed here rather than stopping a voltage walk.
        return 0;
    }
}

const TKVLDataObjectDictionary* ComponentAt(const TKVLDataObjectArray& aobjComponents, int aintIndex)
{
    // Callers check the result for null before dereferencing it.
    return aobjComponents.GetValue(aintIndex)->AsDictionary();
}

// The secondary voltage a transformer gives the components below it.
int TransformerSecondary(const TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary* lobjProperties = aobjComponent.GetDictionary(u"Properties"_qs);
    // A transformer without Properties yields 0 as its secondary.
    return lobjProperties ? ReadVoltage(*lobjProperties, u"SecondaryVoltage"_qs) : 0;
}

} // namespace

bool IsTransformerComponent(const TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary* lobjData = aobjComponent.GetDictionary(u"Data"_qs);
    // The category is compared exactly, so "t" or " T" is not a transformer.
    return lobjData != nullptr && lobjData->ReadAsString(u"Category"_qs) == u"T";
}

int GetFirstTransformerIndex(const TKVLDataObjectArray* aobjComponents)
{
    if (aobjComponents == nullptr)
        return -1;
    for (int i = 0; i < aobjComponents->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = ComponentAt(*aobjComponents, i);
        if (lobjComponent && IsTransformerComponent(*lobjComponent))
            return i;
    }
    return -1;
}

int DocumentBaseVoltage(const TKVLDataObjectDictionary* aobjDocument)
{
    return aobjDocument ? ReadVoltage(*aobjDocument, u"Voltage"_qs) : 0;
}

TTSNVoltageInfo VoltageFromIndex(const TKVLDataObjectArray* aobjComponents, int aintBaseVoltage,
                                 int aintIndex)
{
    // The first three members take the base voltage and the last takes 0, so a walk that meets no
    // transformer returns the base voltage unchanged.
    const TTSNVoltageInfo lrecVoltage{aintBaseVoltage, aintBaseVoltage, aintBaseVoltage, 0};
    if (aobjComponents == nullptr)
        return lrecVoltage;
    // A negative index and one past the end both select the last component. With 5 components, -1
    // and 9 both give 4. An empty list gives -1, so PassComponents loops zero times.
    const int lintLast =
        aintIndex < 0 ? aobjComponents->GetCount() - 1 : std::min(aintIndex, aobjComponents->GetCount() - 1);
    return PassComponents(lrecVoltage, *aobjComponents, 0, lintLast);
}

TTSNVoltageInfo PassComponents(TTSNVoltageInfo arecVoltage, const TKVLDataObjectArray& aobjComponents,
                               int aintFirst, int aintLast)
{
    // Both bounds are clamped to the list, so an out-of-range aintFirst or aintLast never reads
    // past either end.
    const int lintLast = std::min(aintLast, aobjComponents.GetCount() - 1);
    for (int i = std::max(aintFirst, 0); i <= lintLast; ++i) {
        const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aobjComponents, i);
        if (lobjComponent == nullptr || !IsTransformerComponent(*lobjComponent))
            continue;
        // Primary must take the old secondary before it is overwritten. With base 6600, a
        // transformer with SecondaryVoltage 400 gives primary 6600, secondary 400 and count 1; a
        // second one with 230 gives primary 400, secondary 230 and count 2.
        arecVoltage.mintPrimaryVoltage = arecVoltage.mintSecondaryVoltage;
        arecVoltage.mintSecondaryVoltage = TransformerSecondary(*lobjComponent);
        ++arecVoltage.mintTransformerCount;
    }
    return arecVoltage;
}

void WriteVoltages(TKVLDataObjectArray& aobjComponents, int aintBaseVoltage)
{
    int lintSecondary = aintBaseVoltage;
    int lintPrimary = aintBaseVoltage;
    for (int i = 0; i < aobjComponents.GetCount(); ++i) {
        TKVLDataObjectDictionary* lobjComponent = aobjComponents.GetValue(i)->AsDictionary();
        TKVLDataObjectDictionary* lobjProperties =
            lobjComponent ? lobjComponent->GetDictionary(u"Properties"_qs) : nullptr;
        // A component without Properties, transformer or not, is skipped and leaves the running
        // pair unchanged.
        if (lobjProperties == nullptr)
            continue;
        if (IsTransformerComponent(*lobjComponent)) {
            lintPrimary = lintSecondary;
            // Reading through ReadVoltage normalises the value, so a text or negative
            // SecondaryVoltage is written back as 0 on the next line.
            lintSecondary = ReadVoltage(*lobjProperties, u"SecondaryVoltage"_qs);
        }
        lobjProperties->WriteAsInteger(u"PrimaryVoltage"_qs, lintPrimary);
        lobjProperties->WriteAsInteger(u"SecondaryVoltage"_qs, lintSecondary);
    }
}

void UpdateVoltage(ITSNComponentHost& aobjHost, TKVLDataObjectArray& aobjComponents, int aintBaseVoltage)
{
    // Voltages are written first so that each Refresh below reads the new values.
    WriteVoltages(aobjComponents, aintBaseVoltage);
    for (int i = 0; i < aobjComponents.GetCount(); ++i) {
        TKVLDataObjectDictionary* lobjComponent = aobjComponents.GetValue(i)->AsDictionary();
        if (lobjComponent == nullptr)
            continue;
        // Components for which the factory gives no class are left as they are.
        if (TTSNComponentClassPtr lobjClass =
                TTSNComponentFactory::GetInstanceOfComponent(aobjHost, *lobjComponent))
            lobjClass->Refresh(*lobjComponent);
    }
}

void ShiftCurveToBaseVoltage(TPointFArray& aarrCurve, double adblDecadeSize,
                             const TTSNVoltageInfo& arecVoltage)
{
    // The base voltage is passed before the secondary voltage. Base 6600 and secondary 400 call
    // ShiftCurveByVoltage(curve, decade, 6600, 400).
    if (arecVoltage.mintTransformerCount <= 0 ||
        arecVoltage.mintSecondaryVoltage == arecVoltage.mintBaseVoltage)
        return;
    if (arecVoltage.mintSecondaryVoltage <= 0 || arecVoltage.mintBaseVoltage <= 0)
        return;
    ShiftCurveByVoltage(aarrCurve, adblDecadeSize, arecVoltage.mintBaseVoltage,
                        arecVoltage.mintSecondaryVoltage);
}
