#pragma once

// Solid-state moulded-case breakers in two frame ranges.
//
// RZ_S_225_1600AF is set by a rated current IR and a characteristics dial whose position fixes the
// long-time delay, the short-time pick-up (a multiple of IR) and delay, and picks the catalogue
// curve; the instantaneous pick-up follows IR. Its catalogue data comes in two revisions: revision 2
// holds the whole characteristic per dial position, revision 3 the long-time curve per dial position
// (possibly for one curve key only) plus accuracy bands from which the other keys and the short-time,
// instantaneous and ground-fault elements are built.
//
// RZ_S_2000_3200AF is set like the control units: I1/T1, I2 (x I1)/T2 with an optional I²t ramp,
// I3 (x ICT) and IG (x ICT)/TG. Its elements come from the shared solid-state element kit.

#include "curves/component_class.h"

// Whether the model has a ground-fault element: the catalogue then names its default state.
bool SolidStateMCCBHasGroundFault(const TKVLDataObjectDictionary& aobjData);

class TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF : public TTSNComponentClass
{
public:
    TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF(ITSNComponentHost& aobjHost,
                                                       const TTSNComponentInfo& aobjInfo);

    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;
    // The catalogue data is never replaced: a study keeps the data revision it was set with, since
    // the settings of one revision do not carry over to the other.
    bool UpdateComponent(TKVLDataObjectDictionary& aobjComponent) override;

    // The catalogue data revision (1 when missing); 2 and 3 can be drawn.
    static int DataRevision(const TKVLDataObjectDictionary& aobjData);
    static bool CanDraw(int aintRevision) { return aintRevision == 2 || aintRevision == 3; }
    // What the diagram pane and the dialog say about a revision that cannot be drawn.
    QString RevisionNotice(int aintRevision) const;

    // Computes and stores the curves of every key (the curve step of Draw) for revision 2 or 3.
    void DrawCurves(TKVLDataObjectDictionary& aobjData, TKVLDataObjectDictionary& aobjProperties,
                    const TTSNVoltageInfo& arecVoltage);
};

class TTSNComponentClassMCCB_SolidState_RZ_S_2000_3200AF : public TTSNComponentClass
{
public:
    TTSNComponentClassMCCB_SolidState_RZ_S_2000_3200AF(ITSNComponentHost& aobjHost,
                                                        const TTSNComponentInfo& aobjInfo);

    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

    void DrawCurves(TKVLDataObjectDictionary& aobjData, TKVLDataObjectDictionary& aobjProperties,
                    const TTSNVoltageInfo& arecVoltage);
};
