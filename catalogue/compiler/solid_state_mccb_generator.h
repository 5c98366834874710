#pragma once

#include <memory>

class TKVLDataObjectDictionary;

// The generator named "SolidStateMCCB" in catalogue sources: expands the parameters of a solid-state
// moulded-case breaker (IEC 60947-2 electronic releases) into the data its class reads. The
// 225-1600AF frame is set by IR and a characteristics dial: catalogue data revision 2 holds the whole
// characteristic per dial position and IR, revision 3 the long-time curves per dial position and the
// accuracy bands the class builds the other elements from. The 2000-3200AF frame is set like a control
// unit (I1/T1, I2/T2, I3, IG/TG). Parameters outside the standard's figures are refused with
// TCatalogueParameterError.
std::unique_ptr<TKVLDataObjectDictionary>
GenerateSolidStateMCCBData(const TKVLDataObjectDictionary& aobjParameters);
