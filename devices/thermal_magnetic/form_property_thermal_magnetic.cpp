/*
 * Builds the thermal-magnetic settings dialog at fixed design positions: the shared info, caption,
 * transformation, colour and visible-curve groups across the top, then a rated-current list and an
 * instantaneous-trip list, each in its own group, then the button bar. LoadSettings fills both
 * lists from text lists in the component's Data and selects the stored Properties value, passing
 * the catalogue default as the fallback. When Data has no InstantaneousTripValues, that group is
 * hidden and the form shrinks. SettingsComplete and SaveSettings only consult the instantaneous
 * list while the model offers that choice. A selection change in either list re-evaluates the
 * buttons.
 */
#include "devices/thermal_magnetic/form_property_thermal_magnetic.h"

#include "dialogs/input_range_and_step.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"

#include <QFrame>
#include <QGroupBox>

namespace {

// Design positions (client units).
constexpr int cintMargin = 16;
// The right column starts one 8-unit gap past the left one: 16 + 320 + 8 = 344.
constexpr int cintColumnWidth = 320;
constexpr int cintRightColumn = 344;
constexpr int cintInfoTop = 12;
constexpr int cintInfoHeight = 190;
// Each band starts 8 units below the one above: the row band at 12 + 190 + 8 = 210.
constexpr int cintRowTop = 210;
constexpr int cintRowHeight = 64;
// 210 + 64 + 8 = 282.
constexpr int cintRatedTop = 282;
constexpr int cintListGroupHeight = 96;
// 282 + 96 + 8 = 386.
constexpr int cintInstantaneousTop = 386;

// Sizes the list from the group's current size: 10 units at each side, 24 at the top below the
// title, 10 at the bottom, so a 96-high group holds a 62-high list. The group's geometry must
// therefore be set before this is called.
TColumnListBox* AddValueList(QGroupBox* aobjGroup, const QString& astrName)
{
    auto* lobjList = new TColumnListBox(aobjGroup); // owned by the group
    lobjList->setObjectName(astrName);
    lobjList->setGeometry(10, 24, aobjGroup->width() - 20, aobjGroup->height() - 34);
    lobjList->SetColumns(TFormPropertyThermalMagnetic::cintListColumns);
    return lobjList;
}

} // namespace

TFormPropertyThermalMagnetic::TFormPropertyThermalMagnetic(TTSNComponentClass& aobjTSNObject,
                                                           TKVLDataObjectDictionary& aobjComponent,
                                                           TPropertyEditMode aenmEditMode,
                                                           const QString& astrFormName,
                                                           const QString& astrDesignCaption,
                                                           QWidget* aobjParent)
    : TFormProperty(aobjTSNObject, aobjComponent, aenmEditMode, aobjParent)
{
    setObjectName(astrFormName);
    setWindowTitle(astrDesignCaption);
    // The fixed size is the height with the instantaneous group; LoadSettings shrinks the form
    // when the model has no such choice.
    setFixedSize(cintDesignWidth, cintDesignHeight);

    // The two value lists span both columns, inside the margins.
    const int lintFullWidth = cintDesignWidth - 2 * cintMargin;
    CreateInfoGroup(QRect(cintMargin, cintInfoTop, cintColumnWidth, cintInfoHeight));
    CreateCaptionGroup(QRect(cintRightColumn, cintInfoTop, cintColumnWidth, cintInfoHeight));
    // The colour buttons give the curve check boxes the room their words need.
    CreateTransformationGroup(QRect(cintMargin, cintRowTop, 256, cintRowHeight));
    // The row groups sit side by side with 8-unit gaps (16 + 256 + 8 = 280, 280 + 180 + 8 = 468).
    // The last one ends at 468 + 196 = 664, where the right column also ends (344 + 320).
    CreateCurveColorGroup(QRect(280, cintRowTop, 180, cintRowHeight));
    CreateVisibleCurvesGroup(QRect(468, cintRowTop, 196, cintRowHeight));

    mobjGroupBoxRatedCurrent = new QGroupBox(u"Rated Current [A]"_qs, this); // owned by the form
    mobjGroupBoxRatedCurrent->setObjectName(u"GroupBoxRatedCurrent"_qs);
    mobjGroupBoxRatedCurrent->setGeometry(cintMargin, cintRatedTop, lintFullWidth, cintListGroupHeight);
    mobjListBoxRatedCurrent = AddValueList(mobjGroupBoxRatedCurrent, u"ListBoxRatedCurrent"_qs);

    mobjGroupBoxInstantaneousTripValue = new QGroupBox(u"Instantaneous Trip Current [%]"_qs, this); // owned
    mobjGroupBoxInstantaneousTripValue->setObjectName(u"GroupBoxInstantaneousTripValue"_qs);
    mobjGroupBoxInstantaneousTripValue->setGeometry(cintMargin, cintInstantaneousTop, lintFullWidth,
                                                    cintListGroupHeight);
    mobjListBoxInstantaneousTripValue =
        AddValueList(mobjGroupBoxInstantaneousTripValue, u"ListBoxInstantaneousTripValue"_qs);

    // The bar sits one group span below the instantaneous group's top, at 386 + 112 = 498.
    CreateButtonBar(cintInstantaneousTop + cintInstantaneousGroupSpan);
    // The notice sign sits at the end of the model's row, the callout below it.
    EditModelNo()->resize(EditModelNo()->width() - 18, EditModelNo()->height());
    // The point lies 4 units past the edit's right end and 6 down from its top, mapped into form
    // coordinates so the notice can be placed on the form itself.
    const QPoint lrecModelNo = EditModelNo()->mapTo(this, QPoint(EditModelNo()->width() + 4, 6));
    PlaceUpdateNotice(lrecModelNo);

    connect(mobjListBoxRatedCurrent, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(mobjListBoxInstantaneousTripValue, &QListWidget::itemSelectionChanged, this,
            [this] { UpdateButtons(); });
    // Runs only after every control has been built and placed.
    FormCreate();
}

bool TFormPropertyThermalMagnetic::InstantaneousChoice() const
{
    // This tests isHidden rather than isVisible. isVisible is false for every child until the form
    // is shown, while isHidden only reports an explicit hide.
    return !mobjGroupBoxInstantaneousTripValue->isHidden();
}

void TFormPropertyThermalMagnetic::LoadSettings()
{
    const TKVLDataObjectDictionary& lobjData = *mobjComponent->GetDictionary(u"Data"_qs);
    const TKVLDataObjectDictionary& lobjProperties = *mobjComponent->GetDictionary(u"Properties"_qs);

    // The presence of the value list in Data decides whether the model offers an instantaneous
    // choice.
    if (lobjData.Exists(u"InstantaneousTripValues"_qs)) {
        mobjGroupBoxInstantaneousTripValue->show();
        mobjListBoxInstantaneousTripValue->clear();
        mobjListBoxInstantaneousTripValue->addItems(
            SplitListText(lobjData.ReadAsString(u"InstantaneousTripValues"_qs)));
        mobjListBoxInstantaneousTripValue->SelectTextOrDefault(
            lobjProperties.ReadAsString(u"InstantaneousTripValue"_qs),
            lobjData.ReadAsString(u"DefaultInstantaneousTripValue"_qs));
    } else if (!mobjGroupBoxInstantaneousTripValue->isHidden()) {
        mobjGroupBoxInstantaneousTripValue->hide();
        // Passes the vertical distance between the group's top and Line1 to ShrinkBottom.
        ShrinkBottom(Line1()->y() - mobjGroupBoxInstantaneousTripValue->y());
    }

    mobjListBoxRatedCurrent->clear();
    mobjListBoxRatedCurrent->addItems(SplitListText(lobjData.ReadAsString(u"RatedCurrentValues"_qs)));
    // The stored setting is passed first and the catalogue default second.
    mobjListBoxRatedCurrent->SelectTextOrDefault(lobjProperties.ReadAsString(u"RatedCurrent"_qs),
                                                 lobjData.ReadAsString(u"DefaultRatedCurrent"_qs));
}

bool TFormPropertyThermalMagnetic::SettingsComplete() const
{
    // An instantaneous selection is only required while its group is shown.
    return mobjListBoxRatedCurrent->HasSelection() &&
           (!InstantaneousChoice() || mobjListBoxInstantaneousTripValue->HasSelection());
}

void TFormPropertyThermalMagnetic::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    aobjProperties.WriteAsString(u"RatedCurrent"_qs, mobjListBoxRatedCurrent->SelectedText());
    const TKVLDataObjectDictionary& lobjData = *mobjComponent->GetDictionary(u"Data"_qs);
    // A model without an instantaneous list gets an empty value, so Properties never keeps one
    // left over from another model.
    aobjProperties.WriteAsString(u"InstantaneousTripValue"_qs,
                                 lobjData.Exists(u"InstantaneousTripValues"_qs)
                                     ? mobjListBoxInstantaneousTripValue->SelectedText()
                                     : QString());
}

// Each category only supplies its form name and its design caption to the shared dialog.
TFormPropertyMCCB_ThermalMagnetic::TFormPropertyMCCB_ThermalMagnetic(TTSNComponentClass& aobjTSNObject,
                                                                     TKVLDataObjectDictionary& aobjComponent,
                                                                     TPropertyEditMode aenmEditMode,
                                                                     QWidget* aobjParent)
    : TFormPropertyThermalMagnetic(aobjTSNObject, aobjComponent, aenmEditMode,
                                   u"FormPropertyMCCB_ThermalMagnetic"_qs, u"MCCB"_qs, aobjParent)
{
}

TFormPropertyELCB_ThermalMagnetic::TFormPropertyELCB_ThermalMagnetic(TTSNComponentClass& aobjTSNObject,
                                                                     TKVLDataObjectDictionary& aobjComponent,
                                                                     TPropertyEditMode aenmEditMode,
                                                                     QWidget* aobjParent)
    : TFormPropertyThermalMagnetic(aobjTSNObject, aobjComponent, aenmEditMode,
                                   u"FormPropertyELCB_ThermalMagnetic"_qs, u"ELCB"_qs, aobjParent)
{
}

TFormPropertyMCB_ThermalMagnetic::TFormPropertyMCB_ThermalMagnetic(TTSNComponentClass& aobjTSNObject,
                                                                   TKVLDataObjectDictionary& aobjComponent,
                                                                   TPropertyEditMode aenmEditMode,
                                                                   QWidget* aobjParent)
    : TFormPropertyThermalMagnetic(aobjTSNObject, aobjComponent, aenmEditMode,
                                   u"FormPropertyMCB_ThermalMagnetic"_qs, u"MCB"_qs, aobjParent)
{
}
