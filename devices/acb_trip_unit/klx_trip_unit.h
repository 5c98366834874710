#pragma once

// The KLX electronic trip units of air circuit breakers. Four elements protect, each of which can be
// locked off: long time (LTD) and instantaneous (INST) from catalogue curves moved to the settings,
// short time (STD) and ground fault (GF) built from the settings and the catalogue's accuracy data by
// the solid-state element kit. Pick-ups are multiples of the unit's rated current In, itself a
// multiple of the current transformer's ICT; the ground-fault pick-up is a multiple of ICT. KLX2R
// adds a choice of long-time characteristic shapes.

#include "curves/component_class.h"

// The numbers the curves, the title and the report derive from the settings. A locked element's
// settings are never read: a locked element may store a placeholder ("-", "NON") in place of a value.
struct TKLXValues
{
    double mdblICT = 0.0;
    double mdblIn = 0.0; // amperes, ICT x In exactly (the curves)
    QString mstrIn;      // "%.0f" of it (the title and the report)
    bool mblnIROff = false;
    double mdblIR = 0.0; // amperes, exact
    QString mstrIR;      // IR x the number of mstrIn, "%.0f"
    QString mstrIRPlot;  // "%.0f" of the exact IR: the key of the catalogue entry drawn
    double mdblTr = 0.0;
    bool mblnIsdOff = false;
    double mdblIsd = 0.0;
    QString mstrIsd;
    bool mblnTsdI2t = false;
    bool mblnIiOff = false;
    double mdblIi = 0.0;
    QString mstrIi;
    bool mblnIgOff = false;
    double mdblIg = 0.0; // amperes, Ig x ICT
    QString mstrIg;
    bool mblnTgI2t = false;
};

class TTSNComponentClassTripUnit_KLX : public TTSNComponentClass
{
public:
    TTSNComponentClassTripUnit_KLX(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo,
                                   bool ablnCurveType);

    // KLX2R: the long-time curve is chosen by IRCurveType.
    bool HasCurveType() const { return mblnCurveType; }

    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

    // The effective values of the settings. A setting that must be a number and is not raises
    // TTSNComponentEntryError naming it; currents that are not positive a TKVLError.
    static TKLXValues Values(const TKVLDataObjectDictionary& aobjProperties);
    // Computes and stores the curves of every key the catalogue has a long-time curve for.
    void DrawCurves(TKVLDataObjectDictionary& aobjData, TKVLDataObjectDictionary& aobjProperties,
                    const TTSNVoltageInfo& arecVoltage);
    // The name of a long-time characteristic code ("OperateCharacteristics\<code>"), the code itself
    // when the language has none.
    QString CharacteristicLabel(const QString& astrCode) const;

private:
    bool mblnCurveType;
};

class TTSNComponentClassTripUnit_KLX1L : public TTSNComponentClassTripUnit_KLX
{
public:
    TTSNComponentClassTripUnit_KLX1L(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo)
        : TTSNComponentClassTripUnit_KLX(aobjHost, aobjInfo, false)
    {
    }
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
};

class TTSNComponentClassTripUnit_KLX2R : public TTSNComponentClassTripUnit_KLX
{
public:
    TTSNComponentClassTripUnit_KLX2R(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo)
        : TTSNComponentClassTripUnit_KLX(aobjHost, aobjInfo, true)
    {
    }
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
};
