#pragma once

// Fuses, overload relays and motor starters: medium- and low-voltage power fuses (MVPF, LVPF), thermal
// overload relays (OLR), manual motor starters (MMS: a thermal element and an instantaneous element)
// and contactor-type motor controllers (CMC). Their curves come straight from the catalogue: one rated
// value picks a Plot entry, and a setting the catalogue has no curves for is drawn from the first entry
// moved by the ratio of the two values. They share the entry choice and the per-curve treatment here;
// each family adds only its own steps (start clamp, operating-time move, element joining).

#include "curves/component_class.h"
#include "foundation/text_formats.h"

#include <functional>

class TRelayElementBuilder;

class TTSNComponentClassFuseStarter : public TTSNComponentClass
{
public:
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;

    // The first Plot entry whose astrKey value, read as a number, equals adblSetting; failing that the
    // first entry. A Plot without entries, or an entry that is no dictionary, is a catalogue fault
    // (TKVLError); an entry value that is no number is a TTSNComponentEntryError naming it.
    static const TKVLDataObjectDictionary& SelectPlotEntry(const TKVLDataObjectDictionary& aobjData,
                                                           const QString& astrKey, double adblSetting);
    // "Hot" for a component set to hot start, "Cold" for anything else.
    static QString StartState(const TKVLDataObjectDictionary& aobjProperties);

protected:
    TTSNComponentClassFuseStarter(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo,
                                  const QString& astrDefaultProperty);

    // Step 6 of Draw: the family's curves into Properties.Curves.
    virtual void DrawCurves(TTSNDrawContext& arecContext) = 0;

    // Fills every key of the "@" part from the same key of aobjSource: the catalogue treatment, the
    // currents scaled by adblTo / adblFrom, the family's own step (may be empty), the move to the
    // voltage where the device sits and, with ablnClampStart, a vertical start carried to the plot top.
    // A key the source lacks or leaves blank keeps what was drawn before.
    void DrawCatalogueKeys(TTSNDrawContext& arecContext, const TKVLDataObjectDictionary* aobjSource,
                           double adblFrom, double adblTo, const std::function<void(TPointFArray&)>& aevtStep,
                           bool ablnClampStart);

    // The localized model type, else the model number.
    QString ModelName(const TKVLDataObjectDictionary& aobjComponent) const;
    // A setting as text for titles and report lines (null or a dictionary is an entry error).
    static QString Setting(const TKVLDataObjectDictionary& aobjComponent, const QString& astrKey);
    // The report's second line: the start state, bold and underlined; empty when neither is set.
    QString StartStateLine(const TKVLDataObjectDictionary& aobjComponent) const;
};

// Power fuses. The three curve keys are the permissible (withstand), pre-arcing and operating (total
// clearing) times.
class TTSNComponentClassPowerFuse : public TTSNComponentClassFuseStarter
{
public:
    TTSNComponentClassPowerFuse(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);
    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

protected:
    void DrawCurves(TTSNDrawContext& arecContext) override;
};

class TTSNComponentClassMVPF : public TTSNComponentClassPowerFuse
{
public:
    using TTSNComponentClassPowerFuse::TTSNComponentClassPowerFuse;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
};

class TTSNComponentClassLVPF : public TTSNComponentClassPowerFuse
{
public:
    using TTSNComponentClassPowerFuse::TTSNComponentClassPowerFuse;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
};

// Thermal overload relays: a heater element picks the curves, recorded at the element's own current,
// and the ampere setting within the element's range moves them.
class TTSNComponentClassOLR : public TTSNComponentClassFuseStarter
{
public:
    TTSNComponentClassOLR(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);
    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;

protected:
    void DrawCurves(TTSNDrawContext& arecContext) override;
};

// Manual motor starters. Adjustable models (a rated current with an ampere range) have a thermal
// element recorded at the lowest setting of the range; fixed models have the instantaneous element
// only. The elements are joined into one trip curve unless the chart shows them separately.
class TTSNComponentClassMMS : public TTSNComponentClassFuseStarter
{
public:
    TTSNComponentClassMMS(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);
    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;

    // Whether the model's rated currents come with ampere ranges (RatedCurrentValues a dictionary).
    static bool Adjustable(const TKVLDataObjectDictionary& aobjData);

protected:
    void DrawCurves(TTSNDrawContext& arecContext) override;

private:
    TPointFArray ThermalCurve(const TRelayElementBuilder& aobjBuilder, const TTSNDrawContext& arecContext,
                              const TKVLDataObjectDictionary& aobjEntry, const QString& astrKey) const;
};

// Contactor-type motor controllers: the curves of a rated current for one operating time, moved in
// time to the operating time set.
class TTSNComponentClassCMC : public TTSNComponentClassFuseStarter
{
public:
    TTSNComponentClassCMC(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);
    void Load(TKVLDataObjectDictionary& aobjComponent) override;
    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;

protected:
    void DrawCurves(TTSNDrawContext& arecContext) override;
};
