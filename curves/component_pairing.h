#pragma once

// Which protective device backs up which. A diagram is a list, not a one-line diagram, so every
// protective component may name in its Properties the component that must trip after it:
//
//   "ItemId":          a stable identity of the component, made once and kept through reordering;
//   "UpstreamItemId":  the ItemId of its upstream device, or "NON" for "no upstream device".
//
// Both are absent in studies written before pairing existed: such a study opens and saves unchanged,
// and its components take part in no check until the engineer pairs them. Transformers and drawing
// tools are not protective: they never pair, and the nearest protective device above a transformer
// (its primary-side device) is the default upstream of the first one below it. All curves sit on the
// base voltage's current axis already, so a pair across a transformer needs no conversion of its own.
//
// The same Properties hold the prospective fault currents at the component's location, in kA as the
// settings dialog shows them: "FaultCurrentMax" and "FaultCurrentMin" (absent or empty: not given).

#include "curves/component_host.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

class TKVLDataObjectArray;
class TKVLDataObjectDictionary;

inline const QString cstrItemIdKey = QStringLiteral("ItemId");
inline const QString cstrUpstreamItemIdKey = QStringLiteral("UpstreamItemId");
// The explicit "no upstream device", distinct from an unset reference.
inline const QString cstrNoUpstream = QStringLiteral("NON");
inline const QString cstrFaultCurrentMaxKey = QStringLiteral("FaultCurrentMax");
inline const QString cstrFaultCurrentMinKey = QStringLiteral("FaultCurrentMin");
// A motor starter's motor, where the study knows it: the starting current in amperes at the item's
// voltage and how long it lasts in seconds (10 s when not given).
inline const QString cstrMotorStartingCurrentKey = QStringLiteral("MotorStartingCurrent");
inline const QString cstrMotorStartingTimeKey = QStringLiteral("MotorStartingTime");
inline constexpr double cdblDefaultMotorStartingTime = 10.0;

// The families as the coordination time interval tells them apart.
enum class TDeviceKind
{
    Relay,           // electromechanical and digital over-current relays
    ThermalMagnetic, // thermal-magnetic moulded-case and miniature breakers
    Electronic,      // electronic trip units, control units, solid-state breakers
    Fuse,
    Overload, // overload relays and motor starters
    Other
};
inline constexpr int cintDeviceKindCount = 6;

// The kind of a catalogue category and subcategory, derived from the component class they select.
TDeviceKind DeviceKindOf(const QString& astrCategory, const QString& astrSubCategory);
TDeviceKind DeviceKindOfComponent(const TKVLDataObjectDictionary& aobjComponent);
// "Relay", "ThermalMagnetic", ... (the keys of the interval table and of the language texts).
QString DeviceKindName(TDeviceKind aenmKind);

// A component that can take part in a pair: any device, no transformer and no drawing tool.
bool IsProtectiveComponent(const TKVLDataObjectDictionary& aobjComponent);

// The component's ItemId, empty when it has none.
QString ComponentItemId(const TKVLDataObjectDictionary& aobjComponent);
// The ItemId, made first when the component has none.
QString EnsureItemId(TKVLDataObjectDictionary& aobjComponent);
// Gives the component a fresh ItemId (a duplicate must not share the original's).
void RenewItemId(TKVLDataObjectDictionary& aobjComponent);

enum class TUpstreamState
{
    Unset, // never paired (studies from before pairing)
    None,  // explicitly no upstream device
    Item   // an ItemId
};
TUpstreamState UpstreamState(const TKVLDataObjectDictionary& aobjComponent);
QString UpstreamItemId(const TKVLDataObjectDictionary& aobjComponent);
// Points the component at another (which gets an ItemId if it lacks one); null sets "no upstream".
void SetUpstream(TKVLDataObjectDictionary& aobjComponent, TKVLDataObjectDictionary* aobjUpstream);

// The index of the component with that ItemId, -1 when none.
int IndexOfItemId(const TKVLDataObjectArray& aarrComponents, const QString& astrItemId);
// The nearest protective component above position aintIndex (transformers and tools skipped), -1 when
// none. aintIndex may be the count (a component about to be appended).
int NearestProtectiveAbove(const TKVLDataObjectArray& aarrComponents, int aintIndex);
// The index of the component's upstream device, -1 when it has none or it is gone.
int UpstreamIndexOf(const TKVLDataObjectArray& aarrComponents, int aintIndex);

// A protective component about to be appended gets an ItemId and, unless it has a reference already,
// the nearest protective component above the end of the list as its upstream device ("NON" when
// there is none).
void PairNewComponent(TKVLDataObjectArray& aarrComponents, TKVLDataObjectDictionary& aobjComponent);
// Every protective component gets an ItemId and its nearest protective component above as upstream.
void PairByPosition(TKVLDataObjectArray& aarrComponents);
// The references to a component being removed become unset.
void ClearReferencesTo(TKVLDataObjectArray& aarrComponents, const QString& astrItemId);

// Every series pair (downstream index, upstream index) of the diagram, in diagram order of the
// downstream component.
std::vector<std::pair<int, int>> CoordinationPairs(const TKVLDataObjectArray& aarrComponents);

// ---- fault currents ----
// The fault current in kA stored under the key; nothing when absent or empty. A text that is no
// positive number raises TTSNComponentEntryError naming the setting.
std::optional<double> FaultCurrentKA(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey);
// A fault current in kA at the component's own voltage as amperes on the base voltage's axis (currents
// below a transformer scaled by secondary / base, as the curves are).
double FaultCurrentOnBase(double adblKA, const TTSNVoltageInfo& arecVoltage);
// The voltage a component's currents are read at: the secondary of the transformer above, else the base.
int ItemVoltage(const TTSNVoltageInfo& arecVoltage);

// Marks the component's curves stale (drawing begins, or failed with astrReason), or drawn. The mark is
// held beside the document, never in it, so it is not saved; while it is set the coordination check
// does not read the stored curves, which no longer match the settings.
void MarkNotDrawn(TKVLDataObjectDictionary& aobjComponent, const QString& astrReason);
void MarkDrawn(TKVLDataObjectDictionary& aobjComponent);
// The reason the component's stored curves are stale; empty when they are current.
QString NotDrawnReason(const TKVLDataObjectDictionary& aobjComponent);
