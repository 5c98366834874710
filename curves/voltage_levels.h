#pragma once

// The voltage levels of a diagram. The chart's current axis is scaled to one voltage, the document's
// base voltage; a transformer (category "T") in the top-down list changes the voltage for every
// component below it. These functions find the voltages in force at a position, write them into the
// components and shift curves drawn below a transformer onto the base voltage's current axis. The
// main window and the windowless document host share them.

#include "curves/component_host.h"
#include "foundation/text_formats.h"

class TKVLDataObjectArray;
class TKVLDataObjectDictionary;

// Whether the component is a transformer (its Data.Category is "T").
bool IsTransformerComponent(const TKVLDataObjectDictionary& aobjComponent);

// The index of the first transformer in the components, or -1 (also without components).
int GetFirstTransformerIndex(const TKVLDataObjectArray* aobjComponents);

// The document's base voltage ("Voltage"), 0 when it is missing, not a number or not positive.
int DocumentBaseVoltage(const TKVLDataObjectDictionary* aobjDocument);

// The voltages in force after component aintIndex (it included); -1 means after the last one. Each
// transformer passed makes the secondary so far its primary and its own SecondaryVoltage the new
// secondary, so a transformer asking for its own position sees itself counted.
TTSNVoltageInfo VoltageFromIndex(const TKVLDataObjectArray* aobjComponents, int aintBaseVoltage,
                                 int aintIndex);
// The voltages arecVoltage after passing components aintFirst to aintLast as well (VoltageFromIndex
// is this from the base voltage over components 0 to the index).
TTSNVoltageInfo PassComponents(TTSNVoltageInfo arecVoltage, const TKVLDataObjectArray& aobjComponents,
                               int aintFirst, int aintLast);

// Writes PrimaryVoltage and SecondaryVoltage of every component from the top down: a transformer
// keeps its own secondary and takes the voltage above it as primary; any other component takes the
// voltages of the nearest transformer above, or the base voltage twice.
void WriteVoltages(TKVLDataObjectArray& aobjComponents, int aintBaseVoltage);

// WriteVoltages, then every component with a class recomputes and redraws its curves (Refresh). The
// first error a class raises stops the walk and propagates.
void UpdateVoltage(ITSNComponentHost& aobjHost, TKVLDataObjectArray& aobjComponents, int aintBaseVoltage);

// Moves a curve drawn below a transformer from the secondary voltage's current axis onto the base
// voltage's: currents scaled by secondary / base. Nothing happens above the first transformer, when
// the two are equal, or when either voltage is not positive (an unset base voltage or a transformer
// without a secondary voltage draws the curve unscaled rather than off to infinity).
void ShiftCurveToBaseVoltage(TPointFArray& aarrCurve, double adblDecadeSize,
                             const TTSNVoltageInfo& arecVoltage);
