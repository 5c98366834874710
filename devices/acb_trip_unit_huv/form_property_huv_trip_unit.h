#pragma once

// The settings dialogs of the HUV trip units. Pick-ups are typed in amperes, bounded and stepped by
// the catalogue's range texts (the long-time and short-time ranges are multiples of In, so they follow
// the rated current); delays are lists. HUVA's form serves HUVB too, which adds the ground-fault group:
// "FormPropertyTripUnit_HUVB" is translated from HUVA's texts and then its own.

#include "devices/acb_trip_unit_huv/huv_trip_unit.h"
#include "dialogs/form_property.h"
#include "dialogs/input_range_and_step.h"

#include <QMap>

class QComboBox;
class QGroupBox;
class TLockCheckBox;
class TNumberBox;

class TFormPropertyTripUnit_HUVA : public TFormProperty
{
    Q_OBJECT
public:
    TFormPropertyTripUnit_HUVA(TTSNComponentClassTripUnit_HUV& aobjTSNObject,
                               TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode,
                               QWidget* aobjParent = nullptr);
    ~TFormPropertyTripUnit_HUVA() override;

    // The dialog of the unit's class, shown modally; returns the modal result.
    static int Run(TTSNComponentClassTripUnit_HUV& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                   TPropertyEditMode aenmEditMode);

    // The controls by their form names ("ComboBoxIn", "ComboBoxt1", ...), null when the unit has none.
    QComboBox* Combo(const QString& astrName) const { return marrCombos.value(astrName); }
    TNumberBox* NumberBox(const QString& astrName) const { return marrNumberBoxes.value(astrName); }
    TLockCheckBox* Lock(const QString& astrElement) const { return marrLocks.value(astrElement); }
    QCheckBox* CheckBoxt2I2t() const { return mobjCheckBoxt2I2t; }
    QGroupBox* GroupBoxGF() const { return mobjGroupBoxGF; }
    const TInputRangeAndStep& Range(const QString& astrElement) const;
    // Selects a list item by its text (as the user would); false when it is not listed.
    bool SelectSetting(const QString& astrCombo, const QString& astrText);

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    QComboBox* AddCombo(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting,
                        const QString& astrLabel, const QString& astrUnit);
    TNumberBox* AddNumberBox(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting,
                             const QString& astrLabel);
    TLockCheckBox* AddLock(QGroupBox* aobjGroup, const QString& astrElement, const QString& astrCover);
    void BuildControls();

    QString Stored(const QString& astrKey) const;
    QString Catalogue(const QString& astrKey) const;
    void FillCombo(const QString& astrCombo, const QStringList& aarrItems, const QString& astrSelect,
                   const QStringList& aarrData = {});
    QString Selected(const QString& astrCombo) const;
    QString SelectedCode(const QString& astrCombo) const;
    double SelectedIn() const;
    // Rebuilds a pick-up range from its text and shows adblValue (amperes) in its box, normalised.
    void SetRange(const QString& astrElement, const QString& astrText, double adblBoundFactor,
                  double adblValue);
    void InitialPickup(const QString& astrElement, const QString& astrText, double adblBoundFactor,
                       const QString& astrDefault, double adblDefaultFactor);
    void InitialGroundFault();
    void RatedCurrentChanged();
    void CurveTypeChanged();
    bool Complete(const QString& astrElement, const QStringList& aarrCombos,
                  const QString& astrNumberBox) const;

    bool mblnGroundFault;
    QMap<QString, QComboBox*> marrCombos;
    QMap<QString, TNumberBox*> marrNumberBoxes;
    QMap<QString, TLockCheckBox*> marrLocks;
    // mobjIr1Range ... mobjIr4Range, by element ("Ir1" ... "Ir4").
    QMap<QString, TInputRangeAndStep*> marrRanges;
    TInputRangeAndStep mobjIr1Range;
    TInputRangeAndStep mobjIr2Range;
    TInputRangeAndStep mobjIr3Range;
    TInputRangeAndStep mobjIr4Range;
    QCheckBox* mobjCheckBoxt2I2t = nullptr;
    QGroupBox* mobjGroupBoxGF = nullptr;
    // The value lists of the form (key=value lines): Ir1CurveTypes, t1Values, DefaultIr3Values, Ir4Values.
    QMap<QString, QStringList> marrValueLists;
    QString mstrInm;
    bool mblnFilling = false;

protected:
    TFormPropertyTripUnit_HUVA(TTSNComponentClassTripUnit_HUV& aobjTSNObject,
                               TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode,
                               bool ablnGroundFault, QWidget* aobjParent);
};

class TFormPropertyTripUnit_HUVB : public TFormPropertyTripUnit_HUVA
{
    Q_OBJECT
public:
    TFormPropertyTripUnit_HUVB(TTSNComponentClassTripUnit_HUV& aobjTSNObject,
                               TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode,
                               QWidget* aobjParent = nullptr);
};

// The dialog of either member.
using TFormPropertyTripUnit_HUV = TFormPropertyTripUnit_HUVA;
