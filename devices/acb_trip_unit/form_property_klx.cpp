/*
 * Builds and drives the settings dialog of the KLX trip units. The constructor lays out
 * rated-current, long-time, short-time, instantaneous and ground-fault groups in two columns.
 * Every combo, lock box and I2t box is registered in a name-keyed map, and Combo, Lock and I2tBox
 * read controls back from those maps. LoadSettings fills the lists from the catalogue Data and the
 * stored Properties. SettingsComplete gates the buttons on each present list having a choice
 * unless its element is locked, and SaveSettings writes choices, lock flags and I2t states back
 * under the same keys. The carrElements table ties each lock key to its pick-up and delay lists
 * for both loading and checking, and HasCurveType, read once at construction, decides whether the
 * characteristics list exists.
 */
#include "devices/acb_trip_unit/form_property_klx.h"

#include "devices/kits/setting_texts.h"
#include "devices/kits/trip_unit_form.h"
#include "dialogs/form_controls.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

using namespace SettingTexts;
using namespace TripUnitForm;

namespace {

// The elements: their lock flag, the pick-up whose catalogue list offers the lock, and their lists.
struct TElementRows
{
    const char16_t* mstrLockKey;
    const char16_t* mstrPickup;
    const char16_t* mstrDelay; // empty: no delay list
};
// Ii has no delay list. Its empty mstrDelay makes LoadSettings skip filling a delay list, and
// SettingsComplete asks for "ComboBox", which is not in marrCombos; QMap::value then gives null
// and that check is skipped.
constexpr TElementRows carrElements[] = {
    {u"IROff", u"IR", u"tR"}, {u"IsdOff", u"Isd", u"tsd"}, {u"IiOff", u"Ii", u""}, {u"IgOff", u"Ig", u"tg"}};

} // namespace

TFormPropertyTripUnit_KLX::TFormPropertyTripUnit_KLX(TTSNComponentClassTripUnit_KLX& aobjTSNObject,
                                                     TKVLDataObjectDictionary& aobjComponent,
                                                     TPropertyEditMode aenmEditMode, QWidget* aobjParent)
    : TFormProperty(aobjTSNObject, aobjComponent, aenmEditMode, aobjParent),
      mblnCurveType(aobjTSNObject.HasCurveType())
{
    const QString lstrName = mblnCurveType ? u"TripUnit_KLX2R"_qs : u"TripUnit_KLX1L"_qs;
    setObjectName(u"FormProperty"_qs + lstrName);
    setWindowTitle(lstrName);
    // The shared groups must exist before BuildControls positions the setting groups, and
    // FormCreate runs only after every control is built.
    CreateTwoColumnSharedGroups();
    BuildControls();
    // The model-number edit is narrowed by 18 pixels so the update notice fits 4 pixels to its
    // right, 6 pixels down, in form coordinates.
    EditModelNo()->resize(EditModelNo()->width() - 18, EditModelNo()->height());
    PlaceUpdateNotice(EditModelNo()->mapTo(this, QPoint(EditModelNo()->width() + 4, 6)));
    FormCreate();
}

TFormPropertyTripUnit_KLX::~TFormPropertyTripUnit_KLX() = default;

// ---------------------------------------------------------------------------------------------------
// Building

QComboBox* TFormPropertyTripUnit_KLX::AddCombo(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting,
                                               const QString& astrLabel, const QString& astrUnit)
{
    QComboBox* lobjCombo = TripUnitForm::AddCombo(aobjGroup, aintRow, astrSetting, astrLabel, astrUnit);
    // The key is the object name TripUnitForm::AddCombo gave the control, which is the name Combo
    // and the Enter chain look up.
    marrCombos.insert(lobjCombo->objectName(), lobjCombo);
    connect(lobjCombo, &QComboBox::currentIndexChanged, this, [this] {
        // Changes made while lists are being filled are ignored, so loading does not recompute the
        // buttons once per list.
        if (!NowLoading())
            UpdateButtons();
    });
    return lobjCombo;
}

void TFormPropertyTripUnit_KLX::AddLock(QGroupBox* aobjGroup, const QString& astrLockKey,
                                        const QString& astrElement)
{
    const TLockParts lrecLock =
        TripUnitForm::AddLock(this, aobjGroup, u"CheckBox"_qs + astrLockKey, astrElement);
    marrLocks.insert(lrecLock.mobjBox->objectName(), lrecLock.mobjBox);
    // The base form receives the box, the controls it disables and the cover it shows.
    AddLockBox(lrecLock.mobjBox, lrecLock.marrControls, lrecLock.mobjCover);
}

void TFormPropertyTripUnit_KLX::BuildControls()
{
    QGroupBox* lobjRated = AddGroup(this, u"GroupBoxRatedCurrent"_qs, u"Rated Current"_qs,
                                    QRect(cintMargin, cintSettingsTop, cintColumnWidth, GroupHeight(2)));
    AddCombo(lobjRated, 0, u"ICT"_qs, u"CT Rated Current (ICT)"_qs, u"[A]"_qs);
    AddCombo(lobjRated, 1, u"In"_qs, u"Rated Current (In)"_qs, u"[x ICT]"_qs);

    // On KLX2R the characteristics list takes row 0 and pushes IR and tR to rows 1 and 2; on KLX1L
    // they sit in rows 0 and 1.
    const int lintLongRows = mblnCurveType ? 3 : 2;
    QGroupBox* lobjLong = AddGroup(this, u"GroupBoxLongTime"_qs, u"Long Time Characteristics"_qs,
                                   QRect(cintMargin, lobjRated->geometry().bottom() + cintGroupGap,
                                         cintColumnWidth, GroupHeight(lintLongRows)));
    int lintRow = 0;
    if (mblnCurveType) {
        QComboBox* lobjCurve =
            AddCombo(lobjLong, lintRow++, u"IRCurveType"_qs, u"Characteristics"_qs, QString());
        // The characteristics combo is widened to the column edge less 16 pixels, and it carries
        // no unit label.
        lobjCurve->resize(cintColumnWidth - cintControlLeft - 16, lobjCurve->height());
    }
    AddCombo(lobjLong, lintRow++, u"IR"_qs, u"Current Setting (IR)"_qs, u"[x In]"_qs);
    AddCombo(lobjLong, lintRow, u"tR"_qs, u"Time Setting (tR)"_qs, u"[s]"_qs);
    AddLock(lobjLong, u"IROff"_qs, u"LTD"_qs);
    // The left column's bottom is kept so the button bar can clear both columns.
    const int lintLeftBottom = lobjLong->geometry().bottom();

    QGroupBox* lobjShort = AddGroup(this, u"GroupBoxShortTime"_qs, u"Short Time Characteristics"_qs,
                                    QRect(cintRightColumn, cintSettingsTop, cintColumnWidth, GroupHeight(2)));
    AddCombo(lobjShort, 0, u"Isd"_qs, u"Current Setting (Isd)"_qs, u"[x In]"_qs);
    AddCombo(lobjShort, 1, u"tsd"_qs, u"Time Setting (tsd)"_qs, u"[s]"_qs);
    marrI2tBoxes.insert(u"CheckBoxtsdI2t"_qs, AddI2tBox(lobjShort, 1, u"CheckBoxtsdI2t"_qs));
    AddLock(lobjShort, u"IsdOff"_qs, u"STD"_qs);

    QGroupBox* lobjInst = AddGroup(this, u"GroupBoxInstantaneous"_qs, u"Instantaneous Characteristics"_qs,
                                   QRect(cintRightColumn, lobjShort->geometry().bottom() + cintGroupGap,
                                         cintColumnWidth, GroupHeight(1)));
    AddCombo(lobjInst, 0, u"Ii"_qs, u"Current Setting (Ii)"_qs, u"[x In]"_qs);
    AddLock(lobjInst, u"IiOff"_qs, u"INST"_qs);

    QGroupBox* lobjGround =
        AddGroup(this, u"GroupBoxGroundFault"_qs, u"Ground Fault Characteristics (Optional)"_qs,
                 QRect(cintRightColumn, lobjInst->geometry().bottom() + cintGroupGap, cintColumnWidth,
                       GroupHeight(2)));
    AddCombo(lobjGround, 0, u"Ig"_qs, u"Current Setting (Ig)"_qs, u"[x ICT]"_qs);
    AddCombo(lobjGround, 1, u"tg"_qs, u"Time Setting (tg)"_qs, u"[s]"_qs);
    marrI2tBoxes.insert(u"CheckBoxtgI2t"_qs, AddI2tBox(lobjGround, 1, u"CheckBoxtgI2t"_qs));
    AddLock(lobjGround, u"IgOff"_qs, u"GF"_qs);
    // Unlike the combos, these handlers do not check NowLoading.
    for (QCheckBox* lobjBox : marrI2tBoxes)
        connect(lobjBox, &QCheckBox::toggled, this, [this] { UpdateButtons(); });

    // The button bar sits 14 pixels below whichever column ends lower, and the form adds 52 pixels
    // beneath it for the bar.
    const int lintLineTop = std::max(lintLeftBottom, lobjGround->geometry().bottom()) + 14;
    setFixedSize(cintDesignWidth, lintLineTop + 52);
    CreateButtonBar(lintLineTop);

    // Enter walks the settings in reading order.
    QList<QWidget*> larrChain;
    for (const QString& lstrName :
         {u"ComboBoxICT"_qs, u"ComboBoxIn"_qs, u"ComboBoxIRCurveType"_qs, u"ComboBoxIR"_qs, u"ComboBoxtR"_qs,
          u"ComboBoxIsd"_qs, u"ComboBoxtsd"_qs, u"ComboBoxIi"_qs, u"ComboBoxIg"_qs, u"ComboBoxtg"_qs})
        if (QComboBox* lobjCombo = Combo(lstrName))
            larrChain << lobjCombo;
    SetSettingChain(larrChain);
}

// ---------------------------------------------------------------------------------------------------
// Filling, completeness and storing

QString TFormPropertyTripUnit_KLX::Stored(const QString& astrKey) const
{
    // This requires the component to have a Properties dictionary, because the result of
    // GetDictionary is used without a check.
    return mobjComponent->GetDictionary(u"Properties"_qs)->ReadAsString(astrKey);
}

void TFormPropertyTripUnit_KLX::FillCombo(const QString& astrCombo, const QStringList& aarrItems,
                                          const QStringList& aarrData, const QString& astrSelect)
{
    // This wrapper takes the items, then the data, then the selection, whereas
    // TripUnitForm::FillCombo takes the selection before the data.
    TripUnitForm::FillCombo(Combo(astrCombo), aarrItems, astrSelect, aarrData);
}

QString TFormPropertyTripUnit_KLX::Selected(const QString& astrCombo) const
{
    return TripUnitForm::SelectedCode(Combo(astrCombo));
}

bool TFormPropertyTripUnit_KLX::SelectSetting(const QString& astrCombo, const QString& astrText)
{
    return SelectComboText(Combo(astrCombo), astrText);
}

void TFormPropertyTripUnit_KLX::LoadSettings()
{
    const TKVLDataObjectDictionary& lobjData = *mobjComponent->GetDictionary(u"Data"_qs);
    const TKVLDataObjectDictionary& lobjProperties = *mobjComponent->GetDictionary(u"Properties"_qs);
    // The stored value wins; otherwise the catalogue default is used. For example, an empty IR
    // with Data.DefaultIR "0.8" selects "0.8".
    auto lfncInitial = [&](const QString& astrKey) {
        const QString lstrStored = Stored(astrKey);
        return lstrStored.isEmpty() ? lobjData.ReadAsString(u"Default"_qs + astrKey) : lstrStored;
    };
    auto lfncList = [&](const QString& astrKey) {
        return SplitListText(lobjData.ReadAsString(astrKey));
    };
    for (const QString& lstrKey : {u"ICT"_qs, u"In"_qs})
        FillCombo(u"ComboBox"_qs + lstrKey, lfncList(lstrKey), {}, lfncInitial(lstrKey));

    if (mblnCurveType) {
        QStringList larrLabels;
        const QStringList larrCodes = lfncList(u"IRCurveTypes"_qs);
        for (const QString& lstrCode : larrCodes) {
            larrLabels
                << static_cast<TTSNComponentClassTripUnit_KLX&>(TSNObject()).CharacteristicLabel(lstrCode);
            marrIRCurveTypes << lstrCode + u"="_qs + larrLabels.last();
        }
        // The list shows the labels and keeps the codes as item data, and the initial value is
        // matched among those codes.
        FillCombo(u"ComboBoxIRCurveType"_qs, larrLabels, larrCodes, lfncInitial(u"IRCurveType"_qs));
    }

    for (const TElementRows& lrecElement : carrElements) {
        const QString lstrPickup = QString::fromUtf16(lrecElement.mstrPickup);
        const QString lstrLockKey = QString::fromUtf16(lrecElement.mstrLockKey);
        const QStringList larrItems = lfncList(lstrPickup);
        // larrValues is what the pick-up list shows; the unfiltered larrItems is kept for the
        // lock-visibility test below.
        const QStringList larrValues = WithoutSpecial(larrItems);
        // A new component whose catalogue default is "OFF" or "NON" starts locked on the first value.
        const QString lstrDefault = lobjData.ReadAsString(u"Default"_qs + lstrPickup);
        // This applies only when nothing is stored, so a component already saved keeps its stored
        // pick-up.
        const bool lblnDefaultOff = Stored(lstrPickup).isEmpty() && IsSpecialSettingText(lstrDefault);
        FillCombo(u"ComboBox"_qs + lstrPickup, larrValues, {},
                  lblnDefaultOff ? larrValues.value(0) : lfncInitial(lstrPickup));
        const QString lstrDelay = QString::fromUtf16(lrecElement.mstrDelay);
        if (!lstrDelay.isEmpty())
            FillCombo(u"ComboBox"_qs + lstrDelay, lfncList(lstrDelay), {}, lfncInitial(lstrDelay));
        TLockCheckBox* lobjLock = Lock(u"CheckBox"_qs + lstrLockKey);
        // For example, a new component whose DefaultIi is "OFF" selects the first Ii value and
        // starts with a visible, checked lock.
        const bool lblnLocked = lobjProperties.ReadAsBoolean(lstrLockKey, false) || lblnDefaultOff;
        // A stored lock stays visible even when the catalogue no longer offers it, so it can be undone.
        lobjLock->setVisible(ContainsSpecialSettingText(larrItems) || lblnLocked);
        lobjLock->setChecked(lblnLocked);
    }
    for (const QString& lstrKey : {u"tsdI2t"_qs, u"tgI2t"_qs})
        I2tBox(u"CheckBox"_qs + lstrKey)->setChecked(lfncInitial(lstrKey) != u"OFF");
}

bool TFormPropertyTripUnit_KLX::SettingsComplete() const
{
    // On KLX1L the characteristics combo is null and is skipped.
    for (const QString& lstrCombo : {u"ComboBoxICT"_qs, u"ComboBoxIn"_qs, u"ComboBoxIRCurveType"_qs})
        if (Combo(lstrCombo) && Combo(lstrCombo)->currentIndex() < 0)
            return false;
    for (const TElementRows& lrecElement : carrElements) {
        // A locked element is complete whatever its lists show: its settings are not drawn.
        if (Lock(u"CheckBox"_qs + QString::fromUtf16(lrecElement.mstrLockKey))->isChecked())
            continue;
        for (const char16_t* lstrKey : {lrecElement.mstrPickup, lrecElement.mstrDelay}) {
            const QComboBox* lobjCombo = Combo(u"ComboBox"_qs + QString::fromUtf16(lstrKey));
            // A missing combo, such as the absent delay list of Ii, does not count as incomplete.
            if (lobjCombo && lobjCombo->currentIndex() < 0)
                return false;
        }
    }
    return true;
}

void TFormPropertyTripUnit_KLX::SaveSettings(TKVLDataObjectDictionary& aobjProperties)
{
    // A locked list without a choice keeps what the study stored (a placeholder such as "-").
    auto lfncWrite = [&](const QString& astrKey) {
        const QString lstrValue = Selected(u"ComboBox"_qs + astrKey);
        // For example, a locked IR list with no selection writes back the stored "-" rather than
        // an empty text.
        aobjProperties.WriteAsString(astrKey, lstrValue.isEmpty() ? Stored(astrKey) : lstrValue);
    };
    auto lfncLock = [&](const QString& astrKey) {
        aobjProperties.WriteAsBoolean(astrKey, Lock(u"CheckBox"_qs + astrKey)->isChecked());
    };
    auto lfncI2t = [&](const QString& astrKey) {
        // The ON/OFF texts written here match the "OFF" test LoadSettings applies.
        aobjProperties.WriteAsString(astrKey,
                                     I2tBox(u"CheckBox"_qs + astrKey)->isChecked() ? u"ON"_qs : u"OFF"_qs);
    };
    lfncWrite(u"ICT"_qs);
    lfncWrite(u"In"_qs);
    // On KLX1L this method leaves any stored IRCurveType untouched.
    if (mblnCurveType)
        lfncWrite(u"IRCurveType"_qs);
    lfncWrite(u"IR"_qs);
    lfncLock(u"IROff"_qs);
    lfncWrite(u"tR"_qs);
    lfncWrite(u"Isd"_qs);
    lfncLock(u"IsdOff"_qs);
    lfncWrite(u"tsd"_qs);
    lfncI2t(u"tsdI2t"_qs);
    lfncWrite(u"Ii"_qs);
    lfncLock(u"IiOff"_qs);
    lfncWrite(u"Ig"_qs);
    lfncLock(u"IgOff"_qs);
    lfncWrite(u"tg"_qs);
    lfncI2t(u"tgI2t"_qs);
}
