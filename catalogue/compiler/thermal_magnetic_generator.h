#pragma once

#include <memory>

class TKVLDataObjectDictionary;

// The generator named "ThermalMagnetic" in catalogue sources: expands the
// characteristic parameters of a thermal-magnetic breaker series into the
// data its component class reads (rated-current and instantaneous-trip lists,
// and one "Plot" entry per rating and setting with Min, Center and Max point
// arrays in chart coordinates). Parameters that would put a curve outside its
// standard's limits are refused with TCatalogueParameterError.
std::unique_ptr<TKVLDataObjectDictionary>
GenerateThermalMagneticData(const TKVLDataObjectDictionary& aobjParameters);
