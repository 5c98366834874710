#pragma once

// The transformer (category "T"). It changes the voltage for every component below it in the diagram
// and draws its magnetising inrush current: the r.m.s. inrush falls from its first peak with the decay
// time constant down to the rated primary current, and a vertical line at the rated current runs from
// 5 s down to where the decay starts. Its rating, voltages and inrush settings live in Properties; the
// catalogue row only names it and suggests starting values (Data.Inrush).

#include "curves/component_class.h"
#include "curves/curve_geometry.h"
#include "foundation/text_formats.h"

// I_r = S * 1000 / (V_p * sqrt(n)) in amperes, for S in kVA, V_p in volts and n phases (3 or 1). 0 when
// any input is not positive: a transformer without a primary voltage has no rated current.
double TransformerRatedCurrent(double adblCapacity, double adblPrimaryVoltage, int aintPhases);
// The first peak of the magnetising inrush, sqrt(2) * I_r * k; 0 when either input is not positive.
double InrushFirstPeakCurrent(double adblRatedCurrent, double adblMultiplier);

// The inrush curve in amperes and seconds for the first peak I_p, the rated current I_r and the decay
// time constant tau (seconds), inside the plot range (Left/Right the current range, Bottom the lowest
// time): the line at I_r from 5 s down to where the decay reaches I_r, then the decay, 25 points per
// decade of time, down to the lowest time. Empty when I_r lies outside the current range or I_p or tau
// is not positive.
TPointFArray InrushCurveAS(double adblFirstPeak, double adblRatedCurrent, double adblDecayTimeConstant,
                           const TChartRect& arecRangeAS);

class TTSNComponentClassTransformer : public TTSNComponentClass
{
public:
    TTSNComponentClassTransformer(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);

    // "<phases> <capacity>kVA [<secondary>V]" once phases and capacity are set, else
    // "<model name> [<secondary>V]".
    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
    // Adds the keys older documents lack (the inrush curve starts switched off), then draws.
    void Load(TKVLDataObjectDictionary& aobjComponent) override;
    // The dialog, then a redraw of this transformer and of everything below it.
    int Modify(TKVLDataObjectDictionary& aobjComponent) override;
    // Recomputes the rated primary current and the first peak from the primary voltage in force, then
    // redraws.
    void Refresh(TKVLDataObjectDictionary& aobjComponent) override;
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

    // The localized label of a phases value ("3" -> "Three-Phase"), empty for none.
    static QString PhasesText(const TKVLFmxLang& aobjLang, const QString& astrPhases);

protected:
    // A new transformer sits at the end: the voltage in force there is its primary; its secondary is
    // the engineer's to set.
    void InitNewVoltages(TKVLDataObjectDictionary& aobjProperties, const TTSNVoltageInfo& arecVoltage) override;

private:
    void DrawCurves(TTSNDrawContext& arecContext) const;
};
