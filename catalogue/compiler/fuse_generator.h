#pragma once

#include <memory>

class TKVLDataObjectDictionary;

// The generator named "Fuse" in catalogue sources: expands the melting characteristic of a fuse
// series (low-voltage gG fuse-links or medium-voltage current-limiting fuses) into the data the
// fuse classes read: the rated-current list and one "Plot" entry per rating with the permissible
// (Min), pre-arcing (Center) and total-clearing (Max) point arrays in chart coordinates.
// Parameters whose curves would leave the named standard's limits are refused with
// TCatalogueParameterError.
std::unique_ptr<TKVLDataObjectDictionary> GenerateFuseData(const TKVLDataObjectDictionary& aobjParameters);
