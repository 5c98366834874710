#pragma once

#include <memory>

class TKVLDataObjectDictionary;

// The generator named "AcbTripUnit" in catalogue sources: expands the parameters of a trip-unit series
// (IEC 60947-2) into the data the trip-unit classes read. "Unit" "KLX-1L" and "KLX-2R" are electronic
// units: the setting lists and defaults (pick-ups as multiples of In, In as multiples of ICT, the
// ground fault as multiples of ICT), the accuracy data of the built short-time and ground-fault
// elements, and one "Plot" entry per ICT with the long-time (per characteristic for KLX-2R) and
// instantaneous curves. "PQ-N" is a thermal-magnetic unit: per rating the thermal curves (1.05 / 1.30
// x Ir) and the magnetic drops (+/-20 %). Parameters outside the standard's figures are refused with
// TCatalogueParameterError.
std::unique_ptr<TKVLDataObjectDictionary>
GenerateAcbTripUnitData(const TKVLDataObjectDictionary& aobjParameters);
