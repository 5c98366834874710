#pragma once

// Thermal-magnetic breakers: moulded-case (MCCB), earth-leakage (ELCB) and miniature (MCB). Their
// curves have no adjustable shape: the catalogue holds ready-made Min, Center and Max curves per
// rated current (and per instantaneous trip setting where the model offers a choice), and the class
// picks the matching entry and moves it to the plot. The three classes behave alike and differ only
// in the dialog they show.

#include "curves/component_class.h"

class TKVLDataObjectArray;

class TTSNComponentClassThermalMagnetic : public TTSNComponentClass
{
public:
    TTSNComponentClassThermalMagnetic(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);

    // "<model type> [<rating>A]", or "<model type> [<rating>A, <instantaneous>%]" for models with an
    // instantaneous trip choice.
    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

    // The catalogue entry drawn for the settings: the first with the rated current (and the
    // instantaneous value, when the model has that choice); failing that, the first with the
    // instantaneous value whatever its rating; failing that, the first entry. A Plot without entries
    // is a catalogue fault (TKVLError); a setting or entry value that is not a number is a
    // TKVLConvertError.
    static const TKVLDataObjectDictionary& SelectPlotEntry(const TKVLDataObjectDictionary& aobjData,
                                                           const QString& astrRatedCurrent,
                                                           const QString& astrInstantaneousTripValue);

private:
    void DrawCurves(TTSNDrawContext& arecContext);
};

class TTSNComponentClassMCCB_ThermalMagnetic : public TTSNComponentClassThermalMagnetic
{
public:
    using TTSNComponentClassThermalMagnetic::TTSNComponentClassThermalMagnetic;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
};

class TTSNComponentClassELCB_ThermalMagnetic : public TTSNComponentClassThermalMagnetic
{
public:
    using TTSNComponentClassThermalMagnetic::TTSNComponentClassThermalMagnetic;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
};

class TTSNComponentClassMCB_ThermalMagnetic : public TTSNComponentClassThermalMagnetic
{
public:
    using TTSNComponentClassThermalMagnetic::TTSNComponentClassThermalMagnetic;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
};
