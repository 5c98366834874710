#pragma once

// The PQN thermal-magnetic trip unit of moulded-case breakers: an adjustable thermal pick-up Ir (a
// multiple of the rated current In) and a magnetic pick-up Im in amperes, both drawn from the
// catalogue's curves moved to the settings.

#include "curves/component_class.h"

class TTSNComponentClassTripUnit_PQN : public TTSNComponentClass
{
public:
    TTSNComponentClassTripUnit_PQN(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);

    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

    // Computes and stores the curves of every key.
    void DrawCurves(TKVLDataObjectDictionary& aobjData, TKVLDataObjectDictionary& aobjProperties,
                    const TTSNVoltageInfo& arecVoltage);
};
