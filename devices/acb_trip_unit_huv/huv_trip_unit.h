#pragma once

// ACB trip units of the HUV kind: electronic releases whose pick-ups are set directly in amperes.
// Long time (Ir1, t1) from catalogue curves of the chosen curve type, short time (Ir2, t2, with an
// I²t ramp where the unit has one) and instantaneous (Ir3) built from the settings; HUVB adds a
// ground-fault element (Ir4, t4). Elements can be locked where the catalogue allows it; with both the
// short-time and the instantaneous element locked, the unit still trips at its fail-safe current,
// which ends the long-time curve. The element construction is the shared kit of devices/kits/.

#include "curves/component_class.h"

#include <QStringList>

class TTSNComponentClassTripUnit_HUV : public TTSNComponentClass
{
public:
    TTSNComponentClassTripUnit_HUV(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo,
                                   bool ablnGroundFault);

    bool HasGroundFault() const { return mblnGroundFault; }
    // The settings keys of Properties, in template order.
    QStringList SettingKeys() const;

    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

    // Computes and stores the curves of every key the catalogue has a long-time curve for (the curve
    // step of Draw). Settings of a locked element are never read, so a placeholder stored there ("-")
    // does no harm; a setting in use that is not a number raises an error naming it.
    void DrawCurves(TKVLDataObjectDictionary& aobjData, TKVLDataObjectDictionary& aobjProperties,
                    const TTSNVoltageInfo& arecVoltage);

    // The label of a long-time curve type ("OperateCharacteristics\" + code); the code without one.
    QString CurveTypeLabel(const QString& astrCode) const;

private:
    bool mblnGroundFault;
};

class TTSNComponentClassTripUnit_HUVA : public TTSNComponentClassTripUnit_HUV
{
public:
    TTSNComponentClassTripUnit_HUVA(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo)
        : TTSNComponentClassTripUnit_HUV(aobjHost, aobjInfo, false)
    {
    }
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
};

class TTSNComponentClassTripUnit_HUVB : public TTSNComponentClassTripUnit_HUV
{
public:
    TTSNComponentClassTripUnit_HUVB(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo)
        : TTSNComponentClassTripUnit_HUV(aobjHost, aobjInfo, true)
    {
    }
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
};
