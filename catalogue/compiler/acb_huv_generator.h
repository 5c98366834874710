#pragma once

#include <memory>

class TKVLDataObjectDictionary;

// The generator named "AcbHuv" in catalogue sources: expands the parameters of an air-circuit-breaker
// trip unit whose pick-ups are set in amperes (HUV-A: long time, short time and instantaneous; HUV-B:
// and ground fault) into the data the HUV classes and their dialogs read: the range texts, lists and
// defaults of the settings, and one "Plot" entry per rated current with the long-time curves of every
// curve type offered. The curves follow IEC 60947-2 electronic releases; parameters outside the
// standard's figures are refused with TCatalogueParameterError.
std::unique_ptr<TKVLDataObjectDictionary> GenerateAcbHuvData(const TKVLDataObjectDictionary& aobjParameters);
