#pragma once

#include <memory>

class TKVLDataObjectDictionary;

// The generator named "ControlUnit" in catalogue sources: expands the parameters of an electronic
// trip unit series (IEC 60947-2 electronic releases) into the data the control-unit classes read:
// the setting lists and defaults, the accuracy data of the built short-time and ground-fault
// elements, and one "Plot" entry per rated current with the long-time (per operate characteristic),
// instantaneous and, for the simple units, short-time catalogue curves. Parameters outside the
// standard's figures are refused with TCatalogueParameterError.
std::unique_ptr<TKVLDataObjectDictionary> GenerateControlUnitData(const TKVLDataObjectDictionary& aobjParameters);
