#pragma once

// Over-current relays with dial settings: a time-delay element (TD, inverse or definite time) and an
// instantaneous element (INST), each chosen by dials and each able to be switched off. The catalogue
// holds the centre curves per dial position for a reference pick-up; the classes pick the dialled
// curves, move them to the dialled pick-up and join the elements (devices/kits/relay_elements.h).
// Three designs differ in their dials and in how the pick-ups follow from them.

#include "curves/component_class.h"
#include "foundation/text_formats.h"

class TRelayElementBuilder;

class TTSNComponentClassOCR_Dial : public TTSNComponentClass
{
public:
    TTSNComponentClassOCR_Dial(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo,
                               const QString& astrSettingKeys);

    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;
    // The catalogue holds centre curves only.
    void CurveExists(const TKVLDataObjectDictionary& aobjComponent, bool& ablnMin, bool& ablnCenter,
                     bool& ablnMax) const override;

    // The first Plot entry whose key reads adblValue, else the first entry. A Plot without entries
    // is a catalogue fault (TKVLError).
    static const TKVLDataObjectDictionary& SelectPlotEntry(const TKVLDataObjectDictionary& aobjData,
                                                           const QString& astrKey, double adblValue);

protected:
    // The settings the switched-on elements are drawn with; each must be a positive number.
    virtual QStringList DrawnSettings(bool ablnTimeDelay, bool ablnInstantaneous) const = 0;
    // The time-delay and instantaneous curves of one curve key, empty when the element is off or the
    // catalogue has no curve for the dials.
    virtual TPointFArray TimeDelayCurve(const TKVLDataObjectDictionary& aobjData,
                                        const TKVLDataObjectDictionary& aobjProperties,
                                        const TRelayElementBuilder& aobjBuilder,
                                        const QString& astrKey) const = 0;
    virtual TPointFArray InstantaneousCurve(const TKVLDataObjectDictionary& aobjData,
                                            const TKVLDataObjectDictionary& aobjProperties,
                                            const TRelayElementBuilder& aobjBuilder,
                                            const QString& astrKey) const = 0;

    static QString Setting(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey);
    static double Number(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey);
    // The model's display name: its localized type, else its number.
    QString ModelName(const TKVLDataObjectDictionary& aobjComponent) const;
};

class TTSNComponentClassOCR_WMT_A_B : public TTSNComponentClassOCR_Dial
{
public:
    TTSNComponentClassOCR_WMT_A_B(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);

    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

    // PrimaryCurrent x MultiplyingFactor, and that times InstantaneousTrip.
    static double TimeDelayPickup(const TKVLDataObjectDictionary& aobjProperties);
    static double InstantaneousPickup(const TKVLDataObjectDictionary& aobjProperties);

protected:
    QStringList DrawnSettings(bool ablnTimeDelay, bool ablnInstantaneous) const override;
    TPointFArray TimeDelayCurve(const TKVLDataObjectDictionary& aobjData,
                                const TKVLDataObjectDictionary& aobjProperties,
                                const TRelayElementBuilder& aobjBuilder,
                                const QString& astrKey) const override;
    TPointFArray InstantaneousCurve(const TKVLDataObjectDictionary& aobjData,
                                    const TKVLDataObjectDictionary& aobjProperties,
                                    const TRelayElementBuilder& aobjBuilder,
                                    const QString& astrKey) const override;
};

class TTSNComponentClassOCR_WMT_C : public TTSNComponentClassOCR_Dial
{
public:
    TTSNComponentClassOCR_WMT_C(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);

    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

    // PrimaryCurrentDial x TDCurrentDial, and that times INSTCurrentDial.
    static double TimeDelayPickup(const TKVLDataObjectDictionary& aobjProperties);
    static double InstantaneousPickup(const TKVLDataObjectDictionary& aobjProperties);

protected:
    QStringList DrawnSettings(bool ablnTimeDelay, bool ablnInstantaneous) const override;
    TPointFArray TimeDelayCurve(const TKVLDataObjectDictionary& aobjData,
                                const TKVLDataObjectDictionary& aobjProperties,
                                const TRelayElementBuilder& aobjBuilder,
                                const QString& astrKey) const override;
    TPointFArray InstantaneousCurve(const TKVLDataObjectDictionary& aobjData,
                                    const TKVLDataObjectDictionary& aobjProperties,
                                    const TRelayElementBuilder& aobjBuilder,
                                    const QString& astrKey) const override;
};

class TTSNComponentClassOCR_R : public TTSNComponentClassOCR_Dial
{
public:
    TTSNComponentClassOCR_R(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);

    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

protected:
    QStringList DrawnSettings(bool ablnTimeDelay, bool ablnInstantaneous) const override;
    TPointFArray TimeDelayCurve(const TKVLDataObjectDictionary& aobjData,
                                const TKVLDataObjectDictionary& aobjProperties,
                                const TRelayElementBuilder& aobjBuilder,
                                const QString& astrKey) const override;
    TPointFArray InstantaneousCurve(const TKVLDataObjectDictionary& aobjData,
                                    const TKVLDataObjectDictionary& aobjProperties,
                                    const TRelayElementBuilder& aobjBuilder,
                                    const QString& astrKey) const override;
};
