#pragma once

// Value ranges with steps for free numeric entry, and the helpers for value lists that mix numbers
// with the special entries "OFF", "LOCK" and "NON". A catalogue describes what a setting accepts as a
// range text such as "0.5,1,0.1,1,2,0.5,OFF": minimum, maximum and step per range, optionally
// followed by an off text. Dialogs normalise and step typed values through it.

#include "foundation/number_text.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QWidget;
class TNumberBox;

// One range of a range text.
struct TNumberBoxInputRange
{
    QString mstrMin;
    double mdblMinValue = 0.0;
    QString mstrMax;
    double mdblMaxValue = 0.0;
    QString mstrStep; // as written (with its unit), or the bare product when a step factor applies
    double mdblStepValue = 0.0;
    QString mstrStepUnit;

    // A range whose step is missing, "OFF"/"LOCK" or 0 accepts any value between its bounds.
    bool HasStep() const { return mdblStepValue > 0.0; }
};

class TInputRangeAndStep
{
public:
    // astrStepsLabel follows every step in the hint (the language's "Steps" label, " steps").
    explicit TInputRangeAndStep(QString astrStepsLabel = QString());

    void Assign(const TInputRangeAndStep& aobjSource);
    // Sets both factors, then parses the text.
    void Init(const QString& astrText, double adblMultiplierValue = 1.0,
              double adblMultiplierStepValue = 1.0);

    const QString& Text() const { return mstrText; }
    // Parses a range text; a bound that is not a number is a TKVLConvertError and leaves no ranges.
    void SetText(const QString& astrText);

    const QList<TNumberBoxInputRange>& Items() const { return mrecRange; }
    int Count() const { return static_cast<int>(mrecRange.size()); }
    // Positions outside the ranges are a TKVLIndexError.
    const TNumberBoxInputRange& GetItem(int aintIndex) const;
    void SetItem(int aintIndex, const TNumberBoxInputRange& arecRange);

    int DecimalDigits() const { return mintDecimalDigits; }
    const QString& Hint() const { return mstrHint; }
    bool OffExists() const { return mblnOffExists; }
    // The first range's minimum and the last range's maximum (0 without ranges).
    double MinValue() const;
    double MaxValue() const;
    double MultiplierValue() const { return mdblMultiplierValue; }
    double MultiplierStepValue() const { return mdblMultiplierStepValue; }
    double DefaultValue() const { return mdblDefaultValue; }
    void SetDefaultValue(double adblValue) { mdblDefaultValue = adblValue; }
    double EmptyValue() const { return mdblEmptyValue; }
    void SetEmptyValue(double adblValue) { mdblEmptyValue = adblValue; }
    bool EmptyValueEnabled() const { return mblnEmptyValueEnabled; }
    void SetEmptyValueEnabled(bool ablnEnabled) { mblnEmptyValueEnabled = ablnEnabled; }
    bool SimpleFormat() const { return mblnSimpleFormat; }
    void SetSimpleFormat(bool ablnSimple) { mblnSimpleFormat = ablnSimple; }
    const QString& StepUnit() const { return mstrStepUnit; }
    int MaxLength() const { return mintMaxLength; }

    // aintIncrement 0 normalises the value into the ranges, +1 / -1 steps it up / down.
    double GetValue(double adblValue, int aintIncrement = 0) const;
    // An empty text gives the empty value (when enabled) or the default value, unchanged; any other
    // text must be a number (TKVLConvertError otherwise).
    double GetValue(const QString& astrValue, int aintIncrement = 0) const;
    QString GetValueAsText(double adblValue, int aintIncrement = 0) const;
    QString GetValueAsText(const QString& astrValue, int aintIncrement = 0) const;

    // Prepare a control for values of these ranges and show the value normalised.
    void SetNumberBoxProperties(TNumberBox* aobjBox, double adblValue) const;
    void SetNumberBoxProperties(TNumberBox* aobjBox, const QString& astrValue) const;
    void SetEditProperties(QLineEdit* aobjEdit, double adblValue) const;
    void SetEditProperties(QLineEdit* aobjEdit, const QString& astrValue) const;
    void SetComboEditProperties(QComboBox* aobjCombo, double adblValue) const;
    void SetComboEditProperties(QComboBox* aobjCombo, const QString& astrValue) const;

    // The characters a control for these ranges accepts ("1234567890", "-123456789.0", ...).
    QString FilterChar() const;

private:
    void Parse();
    void BuildHint();
    void PrepareControl(QWidget* aobjControl) const;
    QString FormatValue(double adblValue) const;
    double Normalize(double adblValue) const;
    double StepUp(double adblValue) const;
    double StepDown(double adblValue) const;

    QString mstrText;
    QList<TNumberBoxInputRange> mrecRange;
    int mintDecimalDigits = 0;
    QString mstrHint;
    bool mblnOffExists = false;
    double mdblMultiplierValue = 1.0;
    double mdblMultiplierStepValue = 1.0;
    double mdblDefaultValue = 0.0;
    double mdblEmptyValue = 0.0;
    bool mblnEmptyValueEnabled = false;
    bool mblnSimpleFormat = false;
    QString mstrStepUnit;
    int mintMaxLength = 0;
    QString mstrStepsLabel;
};
