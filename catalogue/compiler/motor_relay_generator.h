#pragma once

#include <memory>

class TKVLDataObjectDictionary;

// The generator named "MotorRelay" in catalogue sources: expands a motor-protection relay series into
// its characteristic lists and the one "Plot" entry holding the inverse-time curves of element 51 and,
// where the model has it, of 51 G, each with its minimum, centre and maximum edge, drawn for a
// reference pick-up and time multiplier. The setting ranges and accuracies are the series' literal
// Data.
std::unique_ptr<TKVLDataObjectDictionary> GenerateMotorRelayData(const TKVLDataObjectDictionary& aobjParameters);
