#pragma once

// The number texts of settings and catalogue lists: decimal numbers in "." notation whatever the
// regional settings, list texts split at commas, and the special entries "OFF", "LOCK" and "NON" that
// mark switched-off, locked or absent elements. Used by the curve code and the dialogs alike.

#include <QString>
#include <QStringList>

// Reads a decimal number; anything else is a TKVLConvertError "'<text>' is not a valid floating point
// value" (the message the dialogs and the curve code show for a setting that is not a number).
double StrToFloat(const QString& astrText);

// True for "OFF", "LOCK" and "NON", the entries that mark switched-off, locked or absent elements.
bool IsSpecialSettingText(const QString& astrText);
bool ContainsSpecialSettingText(const QStringList& aarrItems);
// The last item that is not special; empty when there is none. The text form splits at ",".
QString LastNumericItem(const QStringList& aarrItems);
QString LastNumericItemOfText(const QString& astrText);
// Characters after the first "." (0 without one).
int DecimalPlacesOf(const QString& astrText);

// The comma-separated items of a catalogue list text, trimmed; an empty text has no items.
QStringList SplitListText(const QString& astrText);

// The value nearest to adblValue on the grid min, min + step, ... inside [min, max]. A step that is
// not positive means the range has no grid: the value is only kept inside the bounds.
double SnapToStep(double adblStep, double adblMax, double adblMin, double adblValue);
