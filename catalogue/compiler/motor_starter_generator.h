#pragma once

#include <memory>

class TKVLDataObjectDictionary;

// Generators of the motor-circuit devices built on one thermal overload element (IEC 60947-4-1),
// drawn from the cold state and from the hot state reached at the set current:
// - "OverloadRelay": thermal overload relays with heat elements and their ampere ranges;
// - "MotorStarter": manual motor starters, the thermal element plus a magnetic trip (adjustable
//   models), or the magnetic trip alone (fixed models);
// - "MotorController": contactor-type motor controllers whose operating time is set.
// Parameters whose curves would leave the standard's limits are refused with
// TCatalogueParameterError.
std::unique_ptr<TKVLDataObjectDictionary> GenerateOverloadRelayData(const TKVLDataObjectDictionary& aobjParameters);
std::unique_ptr<TKVLDataObjectDictionary> GenerateMotorStarterData(const TKVLDataObjectDictionary& aobjParameters);
std::unique_ptr<TKVLDataObjectDictionary>
GenerateMotorControllerData(const TKVLDataObjectDictionary& aobjParameters);
