#pragma once

// The multi-element over-current relay: four elements on one current-transformer tap. The inverse-time
// element (51 OC) comes from catalogue curves recorded at one pick-up and time multiplier and is moved
// to the settings; the definite-time (51 DT) and instantaneous (50 INST) elements are built as lines
// and joined with it into the trip curve; the ground-fault element (67 DG / 51 G) is a mark of its
// own, never joined with the phase elements. The element construction is the relay kit's
// (devices/kits/relay_elements.h).

#include "curves/component_class.h"
#include "foundation/text_formats.h"

class TRelayElementBuilder;

class TTSNComponentClassOCR_YD40K : public TTSNComponentClass
{
public:
    TTSNComponentClassOCR_YD40K(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);

    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;
    // The catalogue holds centre curves only.
    void CurveExists(const TKVLDataObjectDictionary& aobjComponent, bool& ablnMin, bool& ablnCenter,
                     bool& ablnMax) const override;

    // The OC element's operating current in A: CT tap x pick-up % / 100.
    static double OperatingCurrent(double adblCTTap, double adblOCCurrent)
    {
        return adblCTTap * adblOCCurrent * 0.01;
    }

private:
    struct TSettings;
    static TSettings ReadSettings(const TKVLDataObjectDictionary& aobjProperties);
    TPointFArray InverseTimeCurve(const QString& astrText, const TKVLDataObjectDictionary& aobjEntry,
                                  const TSettings& arecSettings,
                                  const TRelayElementBuilder& aobjBuilder) const;
    TPointFArray GroundFaultMark(const TSettings& arecSettings,
                                 const TRelayElementBuilder& aobjBuilder) const;
};
