#pragma once

// Accuracy bands: catalogue texts that widen a centre characteristic into its minimum and maximum
// curves, for instance "-20%,+20%" or, per current range, "0,2,-10%,+10%,2,9999999999,-15%,+15%".

#include <QList>
#include <QString>

// Range bounds meaning "no bound" in band texts.
inline constexpr double cdblAccuracyRangeLowest = -9999999999.0;
inline constexpr double cdblAccuracyRangeHighest = 9999999999.0;

// One range of a band: its bounds and the two offsets, each as the part text, its number and its unit.
struct TMinMaxAccuracyRange
{
    QString mstrRangeMin;
    double mdblRangeMinValue = 0.0;
    QString mstrRangeMinUnit;
    QString mstrRangeMax;
    double mdblRangeMaxValue = 0.0;
    QString mstrRangeMaxUnit;
    QString mstrAccuracyMin;
    double mdblAccuracyMinValue = 0.0;
    QString mstrAccuracyMinUnit;
    QString mstrAccuracyMax;
    double mdblAccuracyMaxValue = 0.0;
    QString mstrAccuracyMaxUnit;
};

class TMinMaxAccuracy
{
public:
    TMinMaxAccuracy() = default;
    // Throws TKVLConvertError when a part of the text is not a number with an optional unit.
    explicit TMinMaxAccuracy(const QString& astrText, double adblMultiplierValue = 1.0);

    // Sets the multiplier, then the text. On a conversion error the band is left as it was.
    void Init(const QString& astrText, double adblMultiplierValue = 1.0);
    void Assign(const TMinMaxAccuracy& aobjSource) { *this = aobjSource; }

    const QString& Text() const { return mstrText; }
    void SetText(const QString& astrText);
    // The multiplier applies to bounds as they are parsed, so changing it parses the text again.
    double MultiplierValue() const { return mdblMultiplierValue; }
    void SetMultiplierValue(double adblMultiplierValue);

    int Count() const { return int(mrecRange.size()); }
    const QList<TMinMaxAccuracyRange>& Items() const { return mrecRange; }
    // Throws TKVLIndexError for an index outside the list.
    const TMinMaxAccuracyRange& GetItem(int aintIndex) const;
    void SetItem(int aintIndex, const TMinMaxAccuracyRange& arecRange);

    // The value moved to the lower / upper edge of the band; unchanged without ranges.
    double GetAccuracyMinValue(double adblValue) const;
    double GetAccuracyMaxValue(double adblValue) const;

private:
    static QList<TMinMaxAccuracyRange> Parse(const QString& astrText, double adblMultiplierValue);
    const TMinMaxAccuracyRange* RangeFor(double adblValue) const;
    void CheckIndex(int aintIndex) const;

    QString mstrText;
    QList<TMinMaxAccuracyRange> mrecRange;
    double mdblMultiplierValue = 1.0;
};

// Splits "+12.5%" into 12.5 and "%": an optional sign, digits with at most one "." (".5" reads as
// 0.5), and everything from the first other character on as the unit. False for a text without
// digits, with a second sign, a sign after the digits or a second ".".
bool SplitNumberAndUnit(const QString& astrText, double& adblNumber, QString& astrUnit);

// From the Min, Center and Max factors of one characteristic ("100%,112.5%,125%") and the key of the
// curve drawn ("Min", "Center" or "Max"), the band text that gives the two other curves, such as
// "-11.1111%,+11.1111%" for "Center". Empty when the text cannot be read that way.
QString DeriveAccuracyText(const QString& astrMinCenterMax, const QString& astrKey);
