#pragma once

// Solid-state control units: the electronic trip units of moulded-case and air circuit breakers,
// in two frame ranges (100-630AF and 630-6300AF). Up to four elements protect: long time (LTD) and
// instantaneous (INST) from catalogue curves moved to the settings, short time (STD) and ground fault
// (GF) built from the settings and the catalogue's accuracy data, each with an optional I²t ramp.
// The eight classes differ only in their elements and settings, which a traits record describes;
// the element construction itself is the shared kit of devices/kits/.

#include "curves/component_class.h"

#include <QStringList>

enum class TCtrlUnitKind
{
    Unit2, // LTD, STD (catalogue) / INST
    Unit5, // LTD, STD (built), INST
    Unit6  // LTD, STD (built), INST, GF (built)
};

struct TCtrlUnitTraits
{
    QString mstrName; // the part of the class name after TTSNComponentClass
    TCtrlUnitKind menmKind;
    bool mblnLargeFrame; // the 630-6300AF range: a rating plug and Ir as a multiple of In
    bool mblnIDMTL;      // the LTD curve is chosen by the operate characteristic

    bool HasGF() const { return menmKind == TCtrlUnitKind::Unit6; }
    bool HasBuiltSTD() const { return menmKind != TCtrlUnitKind::Unit2; }
    bool HasSTD() const { return !(menmKind == TCtrlUnitKind::Unit2 && mblnLargeFrame); }
    bool HasTr() const { return !(menmKind == TCtrlUnitKind::Unit2 && !mblnLargeFrame); }
    bool HasIi() const { return !(menmKind == TCtrlUnitKind::Unit2 && mblnLargeFrame); }
    // The settings keys of Properties, in template order.
    QStringList SettingKeys() const;
    // The curve parts of Properties.Curves, in template order.
    QStringList CurveParts() const;
    // The Properties template of a new component.
    QString DefaultProperty() const;
};

// The numbers the curves, the title and the report derive from the settings, and their texts.
struct TCtrlUnitValues
{
    double mdblIn = 0.0;
    bool mblnPlugOff = false;
    double mdblIr = 0.0;
    QString mstrIr;
    QString mstrIsdMultiple;
    double mdblIsd = 0.0; // amperes
    QString mstrIsd;
    bool mblnIiOff = false;
    double mdblIi = 0.0; // amperes (the text's number: the INST curve is moved to it)
    QString mstrIi;
    bool mblnIgOff = false;
    double mdblIg = 0.0;
    QString mstrIg;
    bool mblnTsdI2t = false;
    bool mblnTgI2t = false;
};

class TTSNComponentClassCtrlUnit : public TTSNComponentClass
{
public:
    TTSNComponentClassCtrlUnit(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo,
                               TCtrlUnitTraits arecTraits);

    const TCtrlUnitTraits& Traits() const { return mrecTraits; }

    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

    // The effective values of the settings. A setting that must be a number and is not raises
    // TKVLConvertError naming the setting; currents that are not positive a TKVLError.
    TCtrlUnitValues Values(const TKVLDataObjectDictionary& aobjData,
                           const TKVLDataObjectDictionary& aobjProperties) const;
    // Computes and stores the curves of every key (the curve step of Draw).
    void DrawCurves(TKVLDataObjectDictionary& aobjData, TKVLDataObjectDictionary& aobjProperties,
                    const TTSNVoltageInfo& arecVoltage);

private:
    QString PlugLabel(const QString& astrPlug) const;
    QString CharacteristicLabel(const QString& astrCode) const;

    TCtrlUnitTraits mrecTraits;
};

#define TSN_DECLARE_CTRL_UNIT(NAME)                                                                           \
    class TTSNComponentClass##NAME : public TTSNComponentClassCtrlUnit                                     \
    {                                                                                                      \
    public:                                                                                                \
        static const TCtrlUnitTraits& StaticTraits();                                                      \
        TTSNComponentClass##NAME(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo)           \
            : TTSNComponentClassCtrlUnit(aobjHost, aobjInfo, StaticTraits())                               \
        {                                                                                                  \
        }                                                                                                  \
        int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,                                    \
                               TPropertyEditMode aenmEditMode) override;                                   \
    };

TSN_DECLARE_CTRL_UNIT(CtrlUnit2_100_630AF)
TSN_DECLARE_CTRL_UNIT(CtrlUnit5_100_630AF)
TSN_DECLARE_CTRL_UNIT(CtrlUnit6_100_630AF)
TSN_DECLARE_CTRL_UNIT(CtrlUnit2_630_6300AF)
TSN_DECLARE_CTRL_UNIT(CtrlUnit5_630_6300AF)
TSN_DECLARE_CTRL_UNIT(CtrlUnit5P_630_6300AF)
TSN_DECLARE_CTRL_UNIT(CtrlUnit6_630_6300AF)
TSN_DECLARE_CTRL_UNIT(CtrlUnit6P_630_6300AF)

#undef TSN_DECLARE_CTRL_UNIT
