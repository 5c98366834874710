/*
 * Runs the settings dialog of the PQN trip unit, which has three lists: rating In, thermal pick-up
 * Ir and magnetic pick-up Im. The Ir labels and Im values on offer depend on the chosen In,
 * through dictionaries in the catalogue Data keyed by the In text. LoadSettings fills all three
 * lists from the stored Properties or the catalogue defaults. ComboBoxInChange refills Ir and Im
 * when the user picks another In, keeping their positions. SaveSettings stores In, the Ir value at
 * the chosen label's position, that label, and Im, and marrIrValues keeps the Ir values parallel
 * to the label list.
 */
#include "devices/acb_trip_unit/form_property_pqn.h"

#include "devices/kits/trip_unit_form.h"
#include "dialogs/form_controls.h"
#include "foundation/data_object.h"
#include "foundation/number_text.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

using namespace TripUnitForm;

TFormPropertyTripUnit_PQN::TFormPropertyTripUnit_PQN(TTSNComponentClassTripUnit_PQN& aobjTSNObject,
                                                     TKVLDataObjectDictionary& aobjComponent,
                                                     TPropertyEditMode aenmEditMode, QWidget* aobjParent)
    : TFormProperty(aobjTSNObject, aobjComponent, aenmEditMode, aobjParent)
{
    setObjectName(u"FormPropertyTripUnit_PQN"_qs);
    setWindowTitle(u"TripUnit_PQN"_qs);
    CreateTwoColumnSharedGroups();

    QGroupBox* lobjRatings = AddGroup(this, u"GroupBoxRatings"_qs, u"Ratings"_qs,
                                      QRect(cintMargin, cintSettingsTop, cintColumnWidth, GroupHeight(1)));
    mobjComboBoxIn = AddCombo(lobjRatings, 0, u"In"_qs, u"Ratings (In)"_qs, u"[A]"_qs);
    QGroupBox* lobjThermal = AddGroup(
        this, u"GroupBoxThermal"_qs, u"Thermal Protection"_qs,
        QRect(cintMargin, lobjRatings->geometry().bottom() + cintGroupGap, cintColumnWidth, GroupHeight(1)));
    mobjComboBoxIr = AddCombo(lobjThermal, 0, u"Ir"_qs, u"Pick-up (Ir)"_qs, u"[A]"_qs);
    QGroupBox* lobjMagnetic =
        AddGroup(this, u"GroupBoxMagnetic"_qs, u"Magnetic Protection"_qs,
                 QRect(cintRightColumn, cintSettingsTop, cintColumnWidth, GroupHeight(1)));
    mobjComboBoxIm = AddCombo(lobjMagnetic, 0, u"Im"_qs, u"Pick-up (Im)"_qs, u"[A]"_qs);
    // Only a user change of In refills the dependent lists; the fill during loading is ignored.
    connect(mobjComboBoxIn, &QComboBox::currentIndexChanged, this, [this] {
        if (!NowLoading())
            ComboBoxInChange();
    });
    for (QComboBox* lobjCombo : {mobjComboBoxIr, mobjComboBoxIm})
        connect(lobjCombo, &QComboBox::currentIndexChanged, this, [this] {
            if (!NowLoading())
                UpdateButtons();
        });

    // The button bar is placed 14 pixels below the thermal group, the bottom of the left column.
    const int lintLineTop = lobjThermal->geometry().bottom() + 14;
    setFixedSize(cintDesignWidth, lintLineTop + 52);
    CreateButtonBar(lintLineTop);
    SetSettingChain({mobjComboBoxIn, mobjComboBoxIr, mobjComboBoxIm});
    // The model-number edit is narrowed by 18 pixels so the update notice fits 4 pixels to its
    // right.
    EditModelNo()->resize(EditModelNo()->width() - 18, EditModelNo()->height());
    PlaceUpdateNotice(EditModelNo()->mapTo(this, QPoint(EditModelNo()->width() + 4, 6)));
    FormCreate();
}

QStringList TFormPropertyTripUnit_PQN::ListOfIn(const QString& astrKey, const QString& astrIn) const
{
    // Data.<key> maps an In text to a list text. A missing dictionary gives an empty list, but
    // Data itself must exist.
    const TKVLDataObjectDictionary* lobjByIn =
        mobjComponent->GetDictionary(u"Data"_qs)->GetDictionary(astrKey);
    return lobjByIn ? SplitListText(lobjByIn->ReadAsString(astrIn)) : QStringList();
}

void TFormPropertyTripUnit_PQN::Fill(QComboBox* aobjCombo, const QStringList& aarrItems, int aintIndex)
{
    aobjCombo->clear();
    aobjCombo->addItems(aarrItems);
    // A position at or past the end of the list shows no choice, and so does -1 from a failed
    // lookup. For example, 3 on a 3-entry list gives -1.
    aobjCombo->setCurrentIndex(aintIndex < aarrItems.size() ? aintIndex : -1);
}

void TFormPropertyTripUnit_PQN::LoadSettings()
{
    const TKVLDataObjectDictionary& lobjData = *mobjComponent->GetDictionary(u"Data"_qs);
    const TKVLDataObjectDictionary& p = *mobjComponent->GetDictionary(u"Properties"_qs);
    auto lfncInitial = [&](const QString& astrKey) {
        const QString lstrStored = p.ReadAsString(astrKey);
        return lstrStored.isEmpty() ? lobjData.ReadAsString(u"Default"_qs + astrKey) : lstrStored;
    };
    const QStringList larrIn = SplitListText(lobjData.ReadAsString(u"In"_qs));
    const QString lstrIn = lfncInitial(u"In"_qs);
    // An initial In that the catalogue no longer lists leaves the In combo without a choice.
    Fill(mobjComboBoxIn, larrIn, larrIn.indexOf(lstrIn));

    marrIrValues = SplitListText(lobjData.ReadAsString(u"Ir"_qs));
    // The initial Ir is found in the value list, and that position selects the matching label.
    // With values "100,125,160" and a stored "125", the second label is chosen; for repeated
    // values the last match wins.
    Fill(mobjComboBoxIr, ListOfIn(u"IrLabels"_qs, lstrIn), marrIrValues.lastIndexOf(lfncInitial(u"Ir"_qs)));

    const QStringList larrIm = ListOfIn(u"Im"_qs, lstrIn);
    QString lstrIm = p.ReadAsString(u"Im"_qs);
    // DefaultIm is used only when it is a string; otherwise the last Im is used. An empty Im list
    // gives an empty text and no choice.
    if (lstrIm.isEmpty())
        lstrIm = lobjData.GetValue(u"DefaultIm"_qs) && lobjData.GetValue(u"DefaultIm"_qs)->IsString()
                     ? lobjData.ReadAsString(u"DefaultIm"_qs)
                     : larrIm.value(larrIm.size() - 1);
    Fill(mobjComboBoxIm, larrIm, larrIm.indexOf(lstrIm));
}

void TFormPropertyTripUnit_PQN::ComboBoxInChange()
{
    const QString lstrIn = mobjComboBoxIn->currentText();
    // With no In chosen, the dependent lists are left as they are and only the buttons are
    // updated.
    if (mobjComboBoxIn->currentIndex() >= 0) {
        // Ir keeps its position, so a shorter label list leaves Ir without a choice.
        Fill(mobjComboBoxIr, ListOfIn(u"IrLabels"_qs, lstrIn), mobjComboBoxIr->currentIndex());
        const QStringList larrIm = ListOfIn(u"Im"_qs, lstrIn);
        // A position past the end of the new list takes its last entry.
        const int lintIm = mobjComboBoxIm->currentIndex();
        // For example, Im at position 4 on a new 3-entry list moves to 2. On an empty list it
        // becomes -1, and -1 stays -1.
        Fill(mobjComboBoxIm, larrIm, lintIm >= larrIm.size() ? int(larrIm.size()) - 1 : lintIm);
    }
    UpdateButtons();
}

bool TFormPropertyTripUnit_PQN::SettingsComplete() const
{
    return mobjComboBoxIn->currentIndex() >= 0 && mobjComboBoxIr->currentIndex() >= 0 &&
           mobjComboBoxIm->currentIndex() >= 0;
}

void TFormPropertyTripUnit_PQN::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    aobjProperties.WriteAsString(u"In"_qs, mobjComboBoxIn->currentText());
    // The stored Ir is the value at the label's position, not the label text; a position beyond
    // the values gives an empty text.
    aobjProperties.WriteAsString(u"Ir"_qs, marrIrValues.value(mobjComboBoxIr->currentIndex()));
    aobjProperties.WriteAsString(u"IrLabel"_qs, mobjComboBoxIr->currentText());
    aobjProperties.WriteAsString(u"Im"_qs, mobjComboBoxIm->currentText());
}
