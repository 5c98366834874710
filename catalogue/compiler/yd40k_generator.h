#pragma once

#include <memory>

class TKVLDataObjectDictionary;

// The generator named "MultiElementRelay" in catalogue sources: expands a multi-element over-current
// relay series (class OCR_YD40K) into its dialog's value lists and range texts and one "Plot" entry
// holding the inverse-time curve of every characteristic it offers, drawn for a reference pick-up at
// the smallest time multiplier.
std::unique_ptr<TKVLDataObjectDictionary>
GenerateMultiElementRelayData(const TKVLDataObjectDictionary& aobjParameters);
