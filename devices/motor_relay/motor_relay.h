#pragma once

// The motor-protection relay: a digital relay on a current transformer with an inverse-time element
// 51 that works as over-current (OC) or overload (OL) element, definite-time elements 51 DT and 51 DT2,
// the instantaneous element 50 INST, and ground-fault elements (one combined 67 DG / 51 G, or 50 G,
// 51 G and 67 DG). The inverse-time curves come from the catalogue and are moved to the settings; the
// other elements are built as lines and marks (devices/kits/relay_elements.h) and widened into
// accuracy bands for the minimum and maximum curves.

#include "curves/component_class.h"
#include "foundation/text_formats.h"

class TRelayElementBuilder;

class TTSNComponentClassOCR_NVLR : public TTSNComponentClass
{
public:
    TTSNComponentClassOCR_NVLR(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);

    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

    // The characteristic that cannot drive the overload mode.
    static inline const QString cstrI2t = QStringLiteral("I2t");

private:
    QString ModelName(const TKVLDataObjectDictionary& aobjComponent) const;
    // The settings line pieces of the report.
    QString PrintUpper(const TKVLDataObjectDictionary& aobjProperties) const;
    QString PrintLower(const TKVLDataObjectDictionary& aobjProperties) const;
    QString Locked() const;
    QString CharacteristicLabel(const QString& astrCharacteristic) const;
};
