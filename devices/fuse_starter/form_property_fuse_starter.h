#pragma once

// The settings dialogs of the fuses, overload relays and motor starters: the shared groups, a
// 12-column list for the main value and, for the relays and starters, hot and cold start radios in the
// curve visibility group, an ampere-setting box bounded by the selected value's range (OLR, adjustable
// MMS) and a second list for the operating time (CMC).

#include "dialogs/form_property.h"
#include "dialogs/input_range_and_step.h"

#include <QStringList>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TColumnListBox;
class TNumberBox;

// An ampere range text of the catalogue ("m", "a,b" or "a,b,s") as a range-and-step text "min,max,step",
// steps of 0.01 A unless given. Empty for an empty text or one of more than three parts.
QString AmpereRangeText(const QString& astrRange);

class TFormPropertyFuseStarter : public TFormProperty
{
    Q_OBJECT
public:
    static constexpr int cintListColumns = 12;

    QRadioButton* RadioButtonHotStart() const { return mobjRadioButtonHotStart; }
    QRadioButton* RadioButtonColdStart() const { return mobjRadioButtonColdStart; }
    QFrame* LineVisibleCurvesSP1() const { return mobjLineVisibleCurvesSP1; }
    TColumnListBox* ListBoxRatedCurrent() const { return mobjListBoxRatedCurrent; }

protected:
    // The shared groups at their design positions; the family's groups go from ValueTop() down.
    TFormPropertyFuseStarter(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                             TPropertyEditMode aenmEditMode, const QString& astrFormName,
                             const QString& astrDesignCaption, bool ablnStartRadios);
    static int ValueTop();
    // A group across the form holding a 12-column list of aintListHeight; selecting re-evaluates OK.
    TColumnListBox* AddListGroup(const QString& astrGroupName, const QString& astrTitle,
                                 const QString& astrListName, int aintTop, int aintGroupHeight,
                                 int aintListHeight);
    // The ampere-setting row of a list group: label, number box, unit and the range shown beside it.
    void AddAmpereRow(QGroupBox* aobjGroup, int aintTop);
    // The button bar below the family's last group; the form ends below it.
    void FinishLayout(int aintLastGroupBottom);

    const TKVLDataObjectDictionary& Data() const;
    const TKVLDataObjectDictionary& Properties() const;
    // Fills a list from a comma list and selects the stored item, else the default, else none.
    static void FillList(TColumnListBox* aobjList, const QStringList& aarrItems, const QString& astrStored,
                         const QString& astrDefault);
    // The keys of a catalogue dictionary and their texts (the ampere ranges).
    void ReadRangeDictionary(const QString& astrKey, QStringList& aarrKeys, QStringList& aarrRanges) const;

    // Gives the ampere box the range of the selected list item and shows astrValue in it (its range's
    // minimum when empty, and when the text is no number).
    void ApplyAmpereRange(const QString& astrValue);
    QString AmpereText() const;
    bool AmpereComplete() const;
    void SaveStartState(TKVLDataObjectDictionary& aobjProperties) const;
    void LoadStartState();

    QRadioButton* mobjRadioButtonHotStart = nullptr;
    QRadioButton* mobjRadioButtonColdStart = nullptr;
    QFrame* mobjLineVisibleCurvesSP1 = nullptr;
    TColumnListBox* mobjListBoxRatedCurrent = nullptr;
    // The list whose selection chooses the ampere range (heater elements or rated currents).
    TColumnListBox* mobjRangeList = nullptr;
    QLabel* mobjLabelAmpereSetting = nullptr;
    TNumberBox* mobjNumberBoxAmpereSetting = nullptr;
    QLabel* mobjLabelUnitAmpereSetting = nullptr;
    QLabel* mobjLabelAmpereSettingRange = nullptr;
    // The range texts of the list items, in list order.
    QStringList marrAmpereSettingRanges;
    TInputRangeAndStep mobjAmpereRange;
};

// Power fuses: the rated-current list; the curve boxes name the fuse's three times.
class TFormPropertyPowerFuse : public TFormPropertyFuseStarter
{
    Q_OBJECT
public:
    TFormPropertyPowerFuse(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                           TPropertyEditMode aenmEditMode, const QString& astrFormName,
                           const QString& astrDesignCaption);

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;
};

class TFormPropertyMVPF : public TFormPropertyPowerFuse
{
    Q_OBJECT
public:
    TFormPropertyMVPF(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                      TPropertyEditMode aenmEditMode);
};

class TFormPropertyLVPF : public TFormPropertyPowerFuse
{
    Q_OBJECT
public:
    TFormPropertyLVPF(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                      TPropertyEditMode aenmEditMode);
};

class TFormPropertyOLR : public TFormPropertyFuseStarter
{
    Q_OBJECT
public:
    TFormPropertyOLR(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                     TPropertyEditMode aenmEditMode);

    TColumnListBox* ListBoxHeatElement() const { return mobjListBoxHeatElement; }
    TNumberBox* NumberBoxAmpereSetting() const { return mobjNumberBoxAmpereSetting; }
    QLabel* LabelAmpereSettingRange() const { return mobjLabelAmpereSettingRange; }
    const QStringList& AmpereSettingRanges() const { return marrAmpereSettingRanges; }

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    TColumnListBox* mobjListBoxHeatElement = nullptr;
};

class TFormPropertyMMS : public TFormPropertyFuseStarter
{
    Q_OBJECT
public:
    TFormPropertyMMS(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                     TPropertyEditMode aenmEditMode);

    bool AdjustableRatedCurrent() const { return mblnAdjustableRatedCurrent; }
    TNumberBox* NumberBoxAmpereSetting() const { return mobjNumberBoxAmpereSetting; }
    QLineEdit* EditInstantaneousTripValue() const { return mobjEditInstantaneousTripValue; }
    const QStringList& AmpereSettingRanges() const { return marrAmpereSettingRanges; }

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    // Fixed models: no thermal element, so no ampere setting and no start state; the list takes the room.
    void ShowFixedLayout();
    void ShowTripValue();

    QLineEdit* mobjEditInstantaneousTripValue = nullptr;
    bool mblnAdjustableRatedCurrent = false;
};

class TFormPropertyCMC : public TFormPropertyFuseStarter
{
    Q_OBJECT
public:
    TFormPropertyCMC(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                     TPropertyEditMode aenmEditMode);

    TColumnListBox* ListBoxOperatingTime() const { return mobjListBoxOperatingTime; }

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    TColumnListBox* mobjListBoxOperatingTime = nullptr;
};
