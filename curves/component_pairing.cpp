/*
 * Gives each protective component of the document's Components array an item id in its Properties,
 * links it to an upstream component through that id, and lists the linked pairs for coordination
 * checks. The link key holds another item's id, the cstrNoUpstream marker, or nothing, and
 * UpstreamState turns these into Item, None and Unset. PairNewComponent and PairByPosition fill
 * the links from array order, and CoordinationPairs and UpstreamIndexOf resolve them back to
 * indices. Further helpers classify devices by class name, convert fault currents to amperes on
 * the base voltage, and keep a "not drawn" mark with its reason next to the Properties node.
 */
#include "curves/component_pairing.h"

#include "curves/component_class.h"
#include "foundation/data_object.h"
#include "foundation/number_text.h"

#include <QHash>
#include <QUuid>
#include <cmath>

namespace {

// Callers test the result for null: a component without Properties is skipped or yields an empty
// answer.
const TKVLDataObjectDictionary* PropertiesOf(const TKVLDataObjectDictionary& aobjComponent)
{
    return aobjComponent.GetDictionary(QStringLiteral("Properties"));
}

TKVLDataObjectDictionary* PropertiesOf(TKVLDataObjectDictionary& aobjComponent)
{
    return aobjComponent.GetDictionary(QStringLiteral("Properties"));
}

// Null for an entry that is not a dictionary; every caller treats it as an entry to skip.
TKVLDataObjectDictionary* ComponentAt(const TKVLDataObjectArray& aarrComponents, int aintIndex)
{
    TKVLDataObjectItem* lobjItem = aarrComponents.GetValue(aintIndex);
    return lobjItem ? lobjItem->AsDictionary() : nullptr;
}

QString NewItemId()
{
    // Twelve hex digits of a random UUID: unique enough within a study, short enough to read.
    return QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace

// The order of the tests decides the kind. Relay names win first, then a "ThermalMagnetic…"
// subcategory beats the electronic class names. For example, a class containing "TripUnit" with
// subcategory "ThermalMagneticX" gives ThermalMagnetic. A pair the table does not list has an
// empty class name, so only the subcategory test can match it.
TDeviceKind DeviceKindOf(const QString& astrCategory, const QString& astrSubCategory)
{
    const QString lstrClass = TTSNComponentFactory::ClassNameOf(astrCategory, astrSubCategory);
    if (lstrClass.contains(u"OCR") || lstrClass.contains(u"Relay") || lstrClass.contains(u"MPR"))
        return TDeviceKind::Relay;
    // A trip unit of the thermal-magnetic kind times like the breakers it is fitted to.
    if (astrSubCategory.startsWith(u"ThermalMagnetic"))
        return TDeviceKind::ThermalMagnetic;
    if (lstrClass.contains(u"TripUnit") || lstrClass.contains(u"CtrlUnit") || lstrClass.contains(u"SolidState"))
        return TDeviceKind::Electronic;
    if (lstrClass.contains(u"ThermalMagnetic"))
        return TDeviceKind::ThermalMagnetic;
    if (lstrClass.endsWith(u"PF"))
        return TDeviceKind::Fuse;
    if (lstrClass.endsWith(u"OLR") || lstrClass.endsWith(u"MMS") || lstrClass.endsWith(u"CMC"))
        return TDeviceKind::Overload;
    return TDeviceKind::Other;
}

// A component without Data counts as Other.
TDeviceKind DeviceKindOfComponent(const TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary* lobjData = aobjComponent.GetDictionary(QStringLiteral("Data"));
    if (lobjData == nullptr)
        return TDeviceKind::Other;
    return DeviceKindOf(lobjData->ReadAsString(QStringLiteral("Category")),
                        lobjData->ReadAsString(QStringLiteral("SubCategory")));
}

// The text of each kind; Other, and any value the switch does not list, gives "Other".
QString DeviceKindName(TDeviceKind aenmKind)
{
    switch (aenmKind) {
    case TDeviceKind::Relay:
        return QStringLiteral("Relay");
    case TDeviceKind::ThermalMagnetic:
        return QStringLiteral("ThermalMagnetic");
    case TDeviceKind::Electronic:
        return QStringLiteral("Electronic");
    case TDeviceKind::Fuse:
        return QStringLiteral("Fuse");
    case TDeviceKind::Overload:
        return QStringLiteral("Overload");
    case TDeviceKind::Other:
        break;
    }
    return QStringLiteral("Other");
}

// Protective means Data and Properties are both present and the category is neither empty, "T" nor
// "TOOLS". Only these components get ids, links and the not-drawn mark.
bool IsProtectiveComponent(const TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary* lobjData = aobjComponent.GetDictionary(QStringLiteral("Data"));
    if (lobjData == nullptr || PropertiesOf(aobjComponent) == nullptr)
        return false;
    const QString lstrCategory = lobjData->ReadAsString(QStringLiteral("Category"));
    return !lstrCategory.isEmpty() && lstrCategory != u"T" && lstrCategory != u"TOOLS";
}

// Empty when there are no Properties or no id has been written yet.
QString ComponentItemId(const TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary* lobjProperties = PropertiesOf(aobjComponent);
    return lobjProperties ? lobjProperties->ReadAsString(cstrItemIdKey) : QString();
}

// The id is read again after writing, so the result stays empty for a component without
// Properties, where RenewItemId writes nothing.
QString EnsureItemId(TKVLDataObjectDictionary& aobjComponent)
{
    QString lstrId = ComponentItemId(aobjComponent);
    if (lstrId.isEmpty())
        RenewItemId(aobjComponent);
    return ComponentItemId(aobjComponent);
}

// Overwrites any existing id, so links that other components hold to the old id no longer resolve.
void RenewItemId(TKVLDataObjectDictionary& aobjComponent)
{
    if (TKVLDataObjectDictionary* lobjProperties = PropertiesOf(aobjComponent))
        lobjProperties->WriteAsString(cstrItemIdKey, NewItemId());
}

// Unset covers both an absent key and an empty text. A later PairNewComponent fills only this
// state, so None stays an explicit choice.
TUpstreamState UpstreamState(const TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary* lobjProperties = PropertiesOf(aobjComponent);
    if (lobjProperties == nullptr || !lobjProperties->Exists(cstrUpstreamItemIdKey))
        return TUpstreamState::Unset;
    const QString lstrId = lobjProperties->ReadAsString(cstrUpstreamItemIdKey);
    if (lstrId.isEmpty())
        return TUpstreamState::Unset;
    return lstrId == cstrNoUpstream ? TUpstreamState::None : TUpstreamState::Item;
}

// State Item implies Properties exist, so the second lookup finds the node the state was read
// from.
QString UpstreamItemId(const TKVLDataObjectDictionary& aobjComponent)
{
    return UpstreamState(aobjComponent) == TUpstreamState::Item
               ? PropertiesOf(aobjComponent)->ReadAsString(cstrUpstreamItemIdKey)
               : QString();
}

// A null upstream writes cstrNoUpstream. Otherwise the upstream component gets an id first if it
// lacks one, so this can write into the upstream's Properties too.
void SetUpstream(TKVLDataObjectDictionary& aobjComponent, TKVLDataObjectDictionary* aobjUpstream)
{
    TKVLDataObjectDictionary* lobjProperties = PropertiesOf(aobjComponent);
    if (lobjProperties == nullptr)
        return;
    lobjProperties->WriteAsString(cstrUpstreamItemIdKey,
                                  aobjUpstream ? EnsureItemId(*aobjUpstream) : cstrNoUpstream);
}

// An empty id never matches, so components that lack ids are not found by their missing id. With
// duplicate ids the first index wins.
int IndexOfItemId(const TKVLDataObjectArray& aarrComponents, const QString& astrItemId)
{
    if (astrItemId.isEmpty())
        return -1;
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, i);
        if (lobjComponent && ComponentItemId(*lobjComponent) == astrItemId)
            return i;
    }
    return -1;
}

// The start is clamped to the array length, so an index past the end means after the last entry.
// For example, count 3 and index 10 scan indices 2, 1 and 0.
int NearestProtectiveAbove(const TKVLDataObjectArray& aarrComponents, int aintIndex)
{
    for (int i = std::min(aintIndex, aarrComponents.GetCount()) - 1; i >= 0; --i) {
        const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, i);
        if (lobjComponent && IsProtectiveComponent(*lobjComponent))
            return i;
    }
    return -1;
}

// Returns -1 when the component is not protective, its link does not resolve, it points at itself,
// or the target is not protective.
int UpstreamIndexOf(const TKVLDataObjectArray& aarrComponents, int aintIndex)
{
    const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, aintIndex);
    if (lobjComponent == nullptr || !IsProtectiveComponent(*lobjComponent))
        return -1;
    const int lintUpstream = IndexOfItemId(aarrComponents, UpstreamItemId(*lobjComponent));
    if (lintUpstream < 0 || lintUpstream == aintIndex)
        return -1;
    const TKVLDataObjectDictionary* lobjUpstream = ComponentAt(aarrComponents, lintUpstream);
    return IsProtectiveComponent(*lobjUpstream) ? lintUpstream : -1;
}

// An existing link (None or Item) is kept. The nearest protective entry is searched over the whole
// array, so the component is paired as if it follows the last entry.
void PairNewComponent(TKVLDataObjectArray& aarrComponents, TKVLDataObjectDictionary& aobjComponent)
{
    if (!IsProtectiveComponent(aobjComponent))
        return;
    EnsureItemId(aobjComponent);
    if (UpstreamState(aobjComponent) != TUpstreamState::Unset)
        return;
    const int lintAbove = NearestProtectiveAbove(aarrComponents, aarrComponents.GetCount());
    SetUpstream(aobjComponent, lintAbove >= 0 ? ComponentAt(aarrComponents, lintAbove) : nullptr);
}

// Rewrites the link of every protective component from its position, replacing earlier choices.
// The first protective entry gets cstrNoUpstream, and each one gets an id.
void PairByPosition(TKVLDataObjectArray& aarrComponents)
{
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, i);
        if (lobjComponent == nullptr || !IsProtectiveComponent(*lobjComponent))
            continue;
        EnsureItemId(*lobjComponent);
        const int lintAbove = NearestProtectiveAbove(aarrComponents, i);
        SetUpstream(*lobjComponent, lintAbove >= 0 ? ComponentAt(aarrComponents, lintAbove) : nullptr);
    }
}

// Removing the key returns the link to Unset, not None.
void ClearReferencesTo(TKVLDataObjectArray& aarrComponents, const QString& astrItemId)
{
    if (astrItemId.isEmpty())
        return;
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, i);
        if (lobjComponent && UpstreamItemId(*lobjComponent) == astrItemId)
            PropertiesOf(*lobjComponent)->Remove(cstrUpstreamItemIdKey);
    }
}

// Pairs are (downstream index, upstream index). Only protective components are indexed, so a link
// to a non-protective item yields no pair. For duplicate ids the first index wins, and self-links
// are skipped.
std::vector<std::pair<int, int>> CoordinationPairs(const TKVLDataObjectArray& aarrComponents)
{
    // One pass to index the ids: a study of a few hundred items is checked after every change.
    QHash<QString, int> lobjIndexOf;
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, i);
        if (lobjComponent && IsProtectiveComponent(*lobjComponent)) {
            const QString lstrId = ComponentItemId(*lobjComponent);
            if (!lstrId.isEmpty() && !lobjIndexOf.contains(lstrId))
                lobjIndexOf.insert(lstrId, i);
        }
    }
    std::vector<std::pair<int, int>> larrPairs;
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, i);
        if (lobjComponent == nullptr || !IsProtectiveComponent(*lobjComponent))
            continue;
        const int lintUpstream = lobjIndexOf.value(UpstreamItemId(*lobjComponent), -1);
        if (lintUpstream >= 0 && lintUpstream != i)
            larrPairs.emplace_back(i, lintUpstream);
    }
    return larrPairs;
}

// Blank or absent gives no value. ReadSettingNumber raises on text that is not a number, and zero,
// negative or non-finite numbers raise here with the stored value's text.
std::optional<double> FaultCurrentKA(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey)
{
    const QString lstrText = ReadComponentText(aobjProperties, astrKey, TTSNComponentEntryError::tsnEntrySetting)
                                 .trimmed();
    if (lstrText.isEmpty())
        return std::nullopt;
    const double ldblValue = ReadSettingNumber(aobjProperties, astrKey);
    if (!(ldblValue > 0.0) || !std::isfinite(ldblValue))
        throw TTSNComponentEntryError(TTSNComponentEntryError::tsnEntrySetting, astrKey,
                                      TTSNComponentEntryError::ValueTextOf(*aobjProperties.GetValue(astrKey)));
    return ldblValue;
}

// Converts kA to amperes, then refers the current to the base voltage when a transformer is above.
// For example, 10 kA at secondary 400 under base 6600 gives 10000 × 400 / 6600 ≈ 606 A. The
// current is left unscaled when any voltage is 0.
double FaultCurrentOnBase(double adblKA, const TTSNVoltageInfo& arecVoltage)
{
    double ldblAmperes = adblKA * 1000.0;
    if (arecVoltage.mintTransformerCount > 0 && arecVoltage.mintSecondaryVoltage > 0 &&
        arecVoltage.mintBaseVoltage > 0)
        ldblAmperes *= double(arecVoltage.mintSecondaryVoltage) / arecVoltage.mintBaseVoltage;
    return ldblAmperes;
}

// The secondary voltage applies only behind a transformer with a known secondary; otherwise the
// base voltage is used.
int ItemVoltage(const TTSNVoltageInfo& arecVoltage)
{
    return arecVoltage.mintTransformerCount > 0 && arecVoltage.mintSecondaryVoltage > 0
               ? arecVoltage.mintSecondaryVoltage
               : arecVoltage.mintBaseVoltage;
}

namespace {

// The mark lives on the Properties node's object reference, which is never written to a file: a study
// whose item cannot be drawn opens and saves unchanged. The reasons are kept here by node; a node
// that is freed takes its mark with it, and a reason is read only while its node is marked.
char cchrNotDrawnMark;
// Keyed by the Properties node's address and created on first use.
QHash<const void*, QString>& NotDrawnReasons()
{
    static QHash<const void*, QString> cobjReasons;
    return cobjReasons;
}

} // namespace

// An empty reason is stored as "*", so a marked node always has a non-empty reason.
void MarkNotDrawn(TKVLDataObjectDictionary& aobjComponent, const QString& astrReason)
{
    // Only devices take part in the check.
    TKVLDataObjectDictionary* lobjProperties = PropertiesOf(aobjComponent);
    if (lobjProperties == nullptr || !IsProtectiveComponent(aobjComponent))
        return;
    lobjProperties->SetObjectReference(&cchrNotDrawnMark);
    NotDrawnReasons().insert(lobjProperties, astrReason.isEmpty() ? QStringLiteral("*") : astrReason);
}

// Clears the reference only when it is this mark, so any other object reference on the node is
// left alone.
void MarkDrawn(TKVLDataObjectDictionary& aobjComponent)
{
    TKVLDataObjectDictionary* lobjProperties = PropertiesOf(aobjComponent);
    if (lobjProperties == nullptr || lobjProperties->ObjectReference() != &cchrNotDrawnMark)
        return;
    lobjProperties->SetObjectReference(nullptr);
    NotDrawnReasons().remove(lobjProperties);
}

// Empty when the node is not marked. "*" when it is marked but its reason cannot be found.
QString NotDrawnReason(const TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary* lobjProperties = PropertiesOf(aobjComponent);
    if (lobjProperties == nullptr || lobjProperties->ObjectReference() != &cchrNotDrawnMark)
        return QString();
    return NotDrawnReasons().value(lobjProperties, QStringLiteral("*"));
}
