/*
 * Holds what every component type shares: building a component from catalogue text, reading its
 * entries with errors that name the entry, checking it against the catalogue, and turning its
 * stored curves into chart series. A draw runs in two steps. PrepareDraw marks the component not
 * drawn and gathers texts, voltages and pen into a context. FinishDraw trims a protective device's
 * curves, marks the component drawn, updates the diagram pane and calls DrawPart for each curve
 * part, which keeps one series group per part and one series per curve key. The factory maps
 * category and subcategory to a class name through a first-match table, then to a creator in a
 * registry that TTSNScopedComponentClass can change for one scope.
 */
#include "curves/component_class.h"

#include <cmath>

#include "chart/chart_scene.h"
#include "curves/chart_coordinates.h"
#include "curves/coordination_check.h"
#include "curves/curve_ops.h"
#include "curves/unit_common.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"
#include "foundation/text_formats.h"

#include <QHash>
#include <cmath>
#include <vector>

namespace {

// Parses a data object text into a dictionary of its own; a bad text raises the parser's error and
// leaves nothing half-built behind.
std::unique_ptr<TKVLDataObjectDictionary> ParseDictionary(const QString& astrText)
{
    // The holder parses the text and its root is cloned, so the returned dictionary outlives the
    // holder. The root is cast to a dictionary without a check, so the text is expected to hold a
    // dictionary at its root.
    TKVLDataObject lobjHolder;
    lobjHolder.Parse(astrText);
    std::unique_ptr<TKVLDataObjectItem> lobjCopy = lobjHolder.Data()->Clone();
    return std::unique_ptr<TKVLDataObjectDictionary>(
        static_cast<TKVLDataObjectDictionary*>(lobjCopy.release()));
}

// The error for an entry that is there but cannot be read as asked.
TTSNComponentEntryError EntryError(const TKVLDataObjectDictionary& aobjDictionary, const QString& astrKey,
                                   TTSNComponentEntryError::TPlace aenmPlace)
{
    // An absent key gives "?" rather than an empty text, and ValueTextOf never returns an empty
    // text, so this error always reads "is not valid" and never "is missing".
    const TKVLDataObjectItem* lobjValue = aobjDictionary.GetValue(astrKey);
    return TTSNComponentEntryError(aenmPlace, astrKey,
                                   lobjValue ? TTSNComponentEntryError::ValueTextOf(*lobjValue) : u"?"_qs);
}

int ReadInt(const TKVLDataObjectDictionary& aobjData, const QString& astrKey)
{
    try {
        // An absent key reads as 0. A present value that cannot be read as an integer becomes an
        // entry error that names the key and shows the value.
        return static_cast<int>(aobjData.ReadAsInteger(astrKey, 0));
    } catch (const TKVLError&) {
        throw EntryError(aobjData, astrKey, TTSNComponentEntryError::tsnEntryData);
    }
}

QString ReadDataText(const TKVLDataObjectDictionary& aobjData, const QString& astrKey)
{
    return ReadComponentText(aobjData, astrKey, TTSNComponentEntryError::tsnEntryData);
}

QString ReadSettingText(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey)
{
    return ReadComponentText(aobjProperties, astrKey, TTSNComponentEntryError::tsnEntrySetting);
}

TChartSeriesGroup* GroupOf(const TKVLDataObjectItem& aobjPart)
{
    // A curve part's object reference holds its series group, and each curve key's reference holds
    // its series; both casts rely on those links being set only in DrawPart.
    return static_cast<TChartSeriesGroup*>(aobjPart.ObjectReference());
}

TChartSeries* SeriesOf(const TKVLDataObjectItem& aobjKey)
{
    return static_cast<TChartSeries*>(aobjKey.ObjectReference());
}

// Every stored curve of a device kept within the plot's times (TrimCurveToPlotTimes): whatever a
// family computed, no output (chart, CSV, DXF, the coordination check) sees a start above the top or
// an end below the floor.
void TrimCurvesToPlotTimes(TKVLDataObjectDictionary& aobjProperties, const TChartCoordinates& aobjCoordinates)
{
    // A component without "Curves" has nothing to trim. Parts that are not dictionaries, and keys
    // that are not strings or are empty, are skipped.
    TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(u"Curves"_qs);
    if (lobjCurves == nullptr)
        return;
    for (int i = 0; i < lobjCurves->GetCount(); ++i) {
        TKVLDataObjectDictionary* lobjPart = lobjCurves->GetValueFromIndex(i)->AsDictionary();
        for (int k = 0; lobjPart != nullptr && k < lobjPart->GetCount(); ++k) {
            TKVLDataObjectItem& lobjKey = *lobjPart->GetValueFromIndex(k);
            if (!lobjKey.IsString() || lobjKey.AsString().isEmpty())
                continue;
            TPointFArray larrCurve = TKVLPointFHelper::XYArrayFromString(lobjKey.AsString());
            // The stored text is rewritten only when the trim reports a change, so untouched
            // curves keep their text exactly as it was.
            if (TrimCurveToPlotTimes(larrCurve, aobjCoordinates.RangeXY(), 1, aobjCoordinates.DecadeSize()))
                lobjKey.SetAsString(TKVLPointFHelper::XYArrayToString(larrCurve));
        }
    }
}

void RemoveSeries(TKVLDataObjectItem& aobjKey)
{
    // The series is removed from the group it belongs to. The key's link is cleared in every case,
    // so a later draw makes a new series for it.
    if (TChartSeries* lobjSeries = SeriesOf(aobjKey))
        lobjSeries->Group()->RemoveSeries(lobjSeries);
    aobjKey.SetObjectReference(nullptr);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Component entries

TTSNComponentEntryError::TTSNComponentEntryError(TPlace aenmPlace, const QString& astrKey,
                                                 const QString& astrValueText)
    : TKVLConvertError(astrValueText.isEmpty()
                           ? u"The entry \""_qs + astrKey + u"\" of the component is missing."_qs
                           : (aenmPlace == tsnEntrySetting ? u"The setting "_qs : u"The entry "_qs) +
                                 u"\""_qs + astrKey + u"\": "_qs + astrValueText + u" is not valid."_qs),
      menmPlace(aenmPlace), mstrKey(astrKey), mstrValueText(astrValueText)
{
}

// Example: key Rated with value "x" gives "\"Rated\": x", while a missing key gives only
// "\"Rated\"".
QString TTSNComponentEntryError::EntryText() const
{
    const QString lstrKey = u"\""_qs + mstrKey + u"\""_qs;
    return IsMissing() ? lstrKey : lstrKey + u": "_qs + mstrValueText;
}

QString TTSNComponentEntryError::ValueTextOf(const TKVLDataObjectItem& aobjValue)
{
    // One line, whatever the value holds, and short enough for a message.
    constexpr qsizetype cintMaxLength = 60;
    // simplified() turns line breaks and runs of blanks into single spaces. A text over 60
    // characters keeps 59 of them plus an ellipsis, 60 in all.
    QString lstrText = aobjValue.ToString().simplified();
    if (lstrText.size() > cintMaxLength)
        lstrText = lstrText.left(cintMaxLength - 1) + QChar(0x2026);
    // Two quote marks stand for an empty value, so that an entry that is there but blank is not
    // reported as missing.
    return lstrText.isEmpty() ? u"\"\""_qs : lstrText;
}

QString ReadComponentText(const TKVLDataObjectDictionary& aobjDictionary, const QString& astrKey,
                          TTSNComponentEntryError::TPlace aenmPlace)
{
    try {
        // Any reader error becomes an entry error for this key at the place the caller names.
        return aobjDictionary.ReadAsString(astrKey);
    } catch (const TKVLError&) {
        throw EntryError(aobjDictionary, astrKey, aenmPlace);
    }
}

double ReadSettingNumber(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey)
{
    const QString lstrText =
        ReadComponentText(aobjProperties, astrKey, TTSNComponentEntryError::tsnEntrySetting);
    try {
        // The text is read first, so a value that is not text at all is reported by
        // ReadComponentText. A text that is not a number is reported here, with the same key and
        // value.
        return StrToFloat(lstrText);
    } catch (const TKVLError&) {
        throw EntryError(aobjProperties, astrKey, TTSNComponentEntryError::tsnEntrySetting);
    }
}

double ReadPositiveSetting(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey)
{
    const double ldblValue = ReadSettingNumber(aobjProperties, astrKey);
    // !(v > 0) refuses NaN as well as zero and negatives, and isfinite refuses infinity.
    if (!(ldblValue > 0.0) || !std::isfinite(ldblValue))
        throw EntryError(aobjProperties, astrKey, TTSNComponentEntryError::tsnEntrySetting);
    return ldblValue;
}

double ReadOptionalSetting(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey)
{
    const QString lstrText =
        ReadComponentText(aobjProperties, astrKey, TTSNComponentEntryError::tsnEntrySetting).trimmed();
    // A blank text or "-" means the setting is not used and reads as 0. Any other text is read
    // again as a number, and 0 is allowed here, unlike in ReadPositiveSetting.
    if (lstrText.isEmpty() || lstrText == u"-")
        return 0.0;
    const double ldblValue = ReadSettingNumber(aobjProperties, astrKey);
    if (!(ldblValue >= 0.0) || !std::isfinite(ldblValue))
        throw EntryError(aobjProperties, astrKey, TTSNComponentEntryError::tsnEntrySetting);
    return ldblValue;
}

const TKVLDataObjectDictionary& ComponentPart(const TKVLDataObjectDictionary& aobjComponent,
                                              const QString& astrKey)
{
    const TKVLDataObjectDictionary* lobjDictionary = aobjComponent.GetDictionary(astrKey);
    // A missing key passes an empty text, so the error reads "is missing". A key whose value is
    // not a dictionary passes its text, so the error reads "is not valid".
    if (lobjDictionary == nullptr) {
        const TKVLDataObjectItem* lobjValue = aobjComponent.GetValue(astrKey);
        throw TTSNComponentEntryError(TTSNComponentEntryError::tsnEntryComponent, astrKey,
                                      lobjValue ? TTSNComponentEntryError::ValueTextOf(*lobjValue)
                                                : QString());
    }
    return *lobjDictionary;
}

TKVLDataObjectDictionary& ComponentPart(TKVLDataObjectDictionary& aobjComponent, const QString& astrKey)
{
    // The non-const overload reuses the const lookup. Casting the constness away is sound because
    // the component passed in is itself non-const.
    const TKVLDataObjectDictionary& lobjDictionary =
        ComponentPart(static_cast<const TKVLDataObjectDictionary&>(aobjComponent), astrKey);
    return const_cast<TKVLDataObjectDictionary&>(lobjDictionary);
}

// ---------------------------------------------------------------------------------------------------
// TTSNComponentClass

TTSNComponentClass::TTSNComponentClass(ITSNComponentHost& aobjHost, TTSNComponentInfo aobjInfo)
    : mobjInfo(std::move(aobjInfo)), mobjHost(aobjHost)
{
}

TTSNComponentClass::~TTSNComponentClass() = default;

QString TTSNComponentClass::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    // Throws through ComponentPart when the component has no Data dictionary. An empty ModelNo
    // gives an empty title.
    return ComponentPart(aobjComponent, u"Data"_qs).ReadAsString(u"ModelNo"_qs);
}

void TTSNComponentClass::InitNewVoltages(TKVLDataObjectDictionary& aobjProperties,
                                         const TTSNVoltageInfo& arecVoltage)
{
    aobjProperties.WriteAsInteger(u"PrimaryVoltage"_qs, arecVoltage.mintPrimaryVoltage);
    aobjProperties.WriteAsInteger(u"SecondaryVoltage"_qs, arecVoltage.mintSecondaryVoltage);
}

std::unique_ptr<TKVLDataObjectDictionary> TTSNComponentClass::NewComponent()
{
    auto lobjComponent = std::make_unique<TKVLDataObjectDictionary>();
    // Both texts are parsed before anything is assembled, so a bad catalogue or default text
    // throws with no half-built component left behind.
    std::unique_ptr<TKVLDataObjectDictionary> lobjData = ParseDictionary(mobjInfo.mstrData);
    std::unique_ptr<TKVLDataObjectDictionary> lobjProperties = ParseDictionary(mstrDefaultProperty);

    // The catalogue's own symbol wins; an empty one falls back to the default of the category and
    // subcategory.
    QString lstrSymbol = lobjData->ReadAsString(u"Symbol"_qs);
    if (lstrSymbol.isEmpty())
        lstrSymbol = DefaultSymbolOfCategory(lobjData->ReadAsString(u"Category"_qs),
                                             lobjData->ReadAsString(u"SubCategory"_qs));
    lobjProperties->WriteAsString(u"Symbol"_qs, lstrSymbol);
    // A new component goes to the end of the diagram, so it sees the voltages in force there.
    InitNewVoltages(*lobjProperties, mobjHost.GetVoltageFromIndex(-1));

    // Add takes ownership of both dictionaries, so the unique_ptrs are moved in and are empty
    // afterwards.
    lobjComponent->Add(u"Data"_qs, std::move(lobjData));
    lobjComponent->Add(u"Properties"_qs, std::move(lobjProperties));
    return lobjComponent;
}

int TTSNComponentClass::Append()
{
    // The new component is held here while the dialog runs, so that TakeNewComponent can hand it
    // over if the dialog adds it to the document.
    mobjNewComponent = NewComponent();
    TKVLDataObjectDictionary& lobjComponent = *mobjNewComponent;
    // Stays the cancel result if the dialog throws before it returns.
    int lintResult = cintModalResultCancel;
    try {
        lintResult = ShowPropertyDialog(lobjComponent, tsqPropertyEditMode_New);
    } catch (...) {
        // On an error the pending component is dropped before rethrowing, so a later
        // TakeNewComponent cannot hand out a component from a failed dialog.
        mobjNewComponent.reset();
        throw;
    }
    // Still here means the dialog never added it to the document: nothing refers to it any more.
    mobjNewComponent.reset();
    return lintResult;
}

std::unique_ptr<TKVLDataObjectDictionary>
TTSNComponentClass::TakeNewComponent(const TKVLDataObjectDictionary* aobjComponent)
{
    // Only the pending component itself is handed over; any other pointer, or a second call after
    // the hand-over, gets null.
    if (aobjComponent == nullptr || aobjComponent != mobjNewComponent.get())
        return nullptr;
    return std::move(mobjNewComponent);
}

void TTSNComponentClass::Load(TKVLDataObjectDictionary& aobjComponent)
{
    TKVLDataObjectDictionary& lobjProperties = ComponentPart(aobjComponent, u"Properties"_qs);
    // A component stored without a symbol gets its category's default before it is drawn, just as
    // a new one does.
    if (lobjProperties.ReadAsString(u"Symbol"_qs).isEmpty()) {
        const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
        lobjProperties.WriteAsString(u"Symbol"_qs,
                                     DefaultSymbolOfCategory(lobjData.ReadAsString(u"Category"_qs),
                                                             lobjData.ReadAsString(u"SubCategory"_qs)));
    }
    // A load is a first draw (false), so the diagram pane gets a new item; Refresh passes true to
    // update the existing one.
    Draw(aobjComponent, false);
}

int TTSNComponentClass::Modify(TKVLDataObjectDictionary& aobjComponent)
{
    return ShowPropertyDialog(aobjComponent, tsqPropertyEditMode_Modify);
}

void TTSNComponentClass::Refresh(TKVLDataObjectDictionary& aobjComponent)
{
    Draw(aobjComponent, true);
}

void TTSNComponentClass::CurveExists(const TKVLDataObjectDictionary& aobjComponent, bool& ablnMin,
                                     bool& ablnCenter, bool& ablnMax) const
{
    // All three are cleared first, so a missing Data or Plot reports no curves.
    ablnMin = ablnCenter = ablnMax = false;
    const TKVLDataObjectDictionary* lobjData = aobjComponent.GetDictionary(u"Data"_qs);
    const TKVLDataObjectItem* lobjPlot = lobjData ? lobjData->GetValue(u"Plot"_qs) : nullptr;
    if (lobjPlot == nullptr)
        return;
    // A blank catalogue text is a curve the model does not have.
    auto lfncExists = [lobjPlot](const QString& astrKey) {
        const TKVLDataObjectItem* lobjNode = lobjPlot->SearchKey(astrKey);
        // A node that is not a string counts as a curve. A string counts only when it holds more
        // than blanks.
        return lobjNode != nullptr && (!lobjNode->IsString() || !lobjNode->AsString().trimmed().isEmpty());
    };
    ablnMin = lfncExists(u"Min"_qs);
    ablnCenter = lfncExists(u"Center"_qs);
    ablnMax = lfncExists(u"Max"_qs);
}

bool TTSNComponentClass::UpdateComponent(TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    // The class is looked up from the catalogue row of this model; false means no catalogue row or
    // no registered class, and the component is left untouched.
    TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstanceOfModelNo(
        mobjHost, lobjData.ReadAsString(u"Category"_qs), lobjData.ReadAsString(u"Manufacturer"_qs),
        lobjData.ReadAsString(u"ModelNo"_qs));
    if (!lobjClass)
        return false;
    // Parsed before anything is removed, so a bad catalogue text leaves the component as it was.
    std::unique_ptr<TKVLDataObjectDictionary> lobjNewData = ParseDictionary(lobjClass->Info().mstrData);
    // Only Data is replaced; the component's Properties, and so its settings and stored curves,
    // stay as they were.
    aobjComponent.Remove(u"Data"_qs);
    aobjComponent.Add(u"Data"_qs, std::move(lobjNewData));
    return true;
}

TTSNComponentUpdateType TTSNComponentClass::CheckUpdate(ITSNComponentHost& aobjHost,
                                                        const TKVLDataObjectDictionary& aobjComponent,
                                                        TTSNComponentUpdateInfo& aobjUpdateInfo)
{
    // The info is reset first, so every early return reports default values along with the default
    // update type.
    aobjUpdateInfo = TTSNComponentUpdateInfo();
    const TKVLDataObjectDictionary* lobjData = aobjComponent.GetDictionary(u"Data"_qs);
    if (lobjData == nullptr)
        return aobjUpdateInfo.menmUpdateType;

    // A Revision or Deprecated value that is not an integer throws an entry error here; absent
    // ones read as 0.
    aobjUpdateInfo.mintRevision = ReadInt(*lobjData, u"Revision"_qs);
    aobjUpdateInfo.mstrCreated = lobjData->ReadAsString(u"Create"_qs);
    aobjUpdateInfo.mintDeprecated = ReadInt(*lobjData, u"Deprecated"_qs);
    aobjUpdateInfo.mstrReplacedTo = lobjData->ReadAsString(u"ReplacedTo"_qs);
    aobjUpdateInfo.mstrNotification = lobjData->ReadAsString(u"Notification"_qs);

    const QString lstrCategory = lobjData->ReadAsString(u"Category"_qs);
    // A component whose category has no registered class is not compared with the catalogue at
    // all.
    if (!TTSNComponentFactory::HasClass(lstrCategory, lobjData->ReadAsString(u"SubCategory"_qs)))
        return aobjUpdateInfo.menmUpdateType;

    std::unique_ptr<TTSNComponentInfo> lobjRow = aobjHost.GetComponentInfo(
        lstrCategory, lobjData->ReadAsString(u"Manufacturer"_qs), lobjData->ReadAsString(u"ModelNo"_qs));
    if (!lobjRow) {
        // Without a catalogue row, only the component's own deprecation flag can give a result.
        if (aobjUpdateInfo.mintDeprecated != 0)
            aobjUpdateInfo.menmUpdateType = tsnDeprecated;
        return aobjUpdateInfo.menmUpdateType;
    }

    aobjUpdateInfo.mintDBRevision = lobjRow->mintRevision;
    aobjUpdateInfo.mstrDBCreated = lobjRow->mstrCreated;
    aobjUpdateInfo.mintDBDeprecated = lobjRow->mintDeprecated;
    aobjUpdateInfo.mstrDBReplacedTo = lobjRow->mstrReplacedTo;
    aobjUpdateInfo.mstrDBNotification = lobjRow->mstrNotification;

    // Deprecation on either side wins over everything else. Next, an older revision gives
    // tsnUpdated: revision 3 against 4. Only at an equal or newer revision do the creation texts
    // count, compared as plain case-sensitive strings, so "A" against "B" gives tsnModified.
    if (aobjUpdateInfo.mintDeprecated != 0 || aobjUpdateInfo.mintDBDeprecated != 0)
        aobjUpdateInfo.menmUpdateType = tsnDeprecated;
    else if (aobjUpdateInfo.mintRevision < aobjUpdateInfo.mintDBRevision)
        aobjUpdateInfo.menmUpdateType = tsnUpdated;
    else if (QString::compare(aobjUpdateInfo.mstrCreated, aobjUpdateInfo.mstrDBCreated, Qt::CaseSensitive) <
             0)
        aobjUpdateInfo.menmUpdateType = tsnModified;
    return aobjUpdateInfo.menmUpdateType;
}

QString TTSNComponentClass::GetReplacedToModelTypes(ITSNComponentHost& aobjHost, const QString& astrCategory,
                                                    const QString& astrManufacturer,
                                                    const QString& astrReplacedTo)
{
    QStringList larrNames;
    // Model numbers are separated by '|'. Empty pieces, as in "X||Y", and models the catalogue
    // does not know are skipped.
    const QStringList larrModelNos = astrReplacedTo.split(u'|');
    for (const QString& lstrModelNo : larrModelNos) {
        if (lstrModelNo.isEmpty())
            continue;
        std::unique_ptr<TTSNComponentInfo> lobjRow =
            aobjHost.GetComponentInfo(astrCategory, astrManufacturer, lstrModelNo);
        if (!lobjRow)
            continue;
        const QString lstrModelType = aobjHost.MultiLang().LocaleText(lobjRow->mstrModelType);
        // The localized model type is shown when it exists, else the model number itself.
        larrNames << (lstrModelType.isEmpty() ? lstrModelNo : lstrModelType);
    }
    return larrNames.join(u", "_qs);
}

void TTSNComponentClass::RemoveChartObjects(ITSNComponentHost& aobjHost,
                                            TKVLDataObjectDictionary& aobjComponent)
{
    TKVLDataObjectDictionary* lobjProperties = aobjComponent.GetDictionary(u"Properties"_qs);
    TKVLDataObjectDictionary* lobjCurves =
        lobjProperties ? lobjProperties->GetDictionary(u"Curves"_qs) : nullptr;
    if (lobjCurves == nullptr)
        return;
    for (int i = 0; i < lobjCurves->GetCount(); ++i) {
        TKVLDataObjectDictionary* lobjPart = lobjCurves->GetValueFromIndex(i)->AsDictionary();
        if (lobjPart == nullptr)
            continue;
        // The group owns its series: dropping it removes them; only the links need clearing.
        for (int k = 0; k < lobjPart->GetCount(); ++k)
            lobjPart->GetValueFromIndex(k)->SetObjectReference(nullptr);
        if (TChartSeriesGroup* lobjGroup = GroupOf(*lobjPart))
            aobjHost.ChartScene().RemoveGroup(lobjGroup);
        // The part's link is cleared even when it had no group, leaving no stale pointer in any
        // part.
        lobjPart->SetObjectReference(nullptr);
    }
}

QString TTSNComponentClass::LocaleText(const QString& astrText) const
{
    return mobjHost.MultiLang().LocaleText(astrText);
}

TTSNDrawContext TTSNComponentClass::PrepareDraw(TKVLDataObjectDictionary& aobjComponent) const
{
    TTSNDrawContext lrecContext;
    lrecContext.mobjComponent = &aobjComponent;
    // Until FinishDraw the stored curves are the old ones: a drawing that stops with an error leaves
    // the mark, and the coordination check does not read them.
    MarkNotDrawn(aobjComponent, QString());
    lrecContext.mobjData = &ComponentPart(aobjComponent, u"Data"_qs);
    lrecContext.mobjProperties = &ComponentPart(aobjComponent, u"Properties"_qs);
    const TKVLDataObjectDictionary& lobjData = *lrecContext.mobjData;
    const TKVLDataObjectDictionary& lobjProperties = *lrecContext.mobjProperties;

    // 1. Position in the document.
    if (const TKVLDataObjectItem* lobjParent = aobjComponent.Parent(); lobjParent && lobjParent->IsArray())
        lrecContext.mintIndex = lobjParent->AsArray()->IndexOf(&aobjComponent);

    // 2. Texts.
    lrecContext.mblnVisible = lobjProperties.ReadAsBoolean(u"Visible"_qs, true);
    lrecContext.mstrCategory = ReadDataText(lobjData, u"Category"_qs);
    lrecContext.mstrSubCategory = ReadDataText(lobjData, u"SubCategory"_qs);
    lrecContext.mstrModelNo = ReadDataText(lobjData, u"ModelNo"_qs);
    lrecContext.mstrModelType = LocaleText(ReadDataText(lobjData, u"ModelType"_qs));
    // A model without a type is shown by its model number.
    if (lrecContext.mstrModelType.isEmpty())
        lrecContext.mstrModelType = lrecContext.mstrModelNo;
    lrecContext.mstrModelName = LocaleText(ReadDataText(lobjData, u"ModelName"_qs));
    lrecContext.mstrManufacturer = LocaleText(ReadDataText(lobjData, u"Manufacturer"_qs));
    lrecContext.mstrSpecification = LocaleText(ReadDataText(lobjData, u"Specification"_qs));
    lrecContext.mstrCharacteristics = LocaleText(ReadDataText(lobjData, u"Characteristics"_qs));
    lrecContext.mstrSymbol = ReadSettingText(lobjProperties, u"Symbol"_qs);
    lrecContext.mstrCaption = LocaleText(ReadSettingText(lobjProperties, u"Caption"_qs));
    lrecContext.mstrDescription = LocaleText(ReadSettingText(lobjProperties, u"Description"_qs));

    // 3.-4. Voltages and title.
    lrecContext.mrecVoltage = mobjHost.GetVoltageFromIndex(lrecContext.mintIndex);
    lrecContext.mstrTitle = ComponentTitle(aobjComponent);

    // 5. Curve colour: the component's own, else the category's default of the user options.
    QString lstrColor = lobjProperties.ReadAsString(u"CurveColor"_qs);
    if (lstrColor.isEmpty())
        lstrColor = mobjHost.UserOptions().FindAndReadAsString(u"DeviceSettings."_qs +
                                                               lrecContext.mstrCategory + u".CurveColor"_qs);
    lrecContext.mclrCurveColor = QColor::fromRgba(TKVLColorHelper::FromWebColor(lstrColor));

    // Drawing tools choose their own line; their groups get no accuracy band.
    if (lobjProperties.Exists(u"LineWidth"_qs))
        lrecContext.mdblPenWidth = LineWidthToPixels(lobjProperties.ReadAsString(u"LineWidth"_qs));
    if (lrecContext.mstrCategory == u"TOOLS")
        lrecContext.menmFillMode = TChartFillMode::None;
    return lrecContext;
}

void TTSNComponentClass::FinishDraw(TTSNDrawContext& arecContext, bool ablnUpdate)
{
    // 6b. A device's curves stay within the plot's times, and a device sees no current beyond the
    // prospective fault current at its place: its curves end there, so every output and the
    // coordination check see the same cut curves.
    if (IsProtectiveComponent(*arecContext.mobjComponent)) {
        TrimCurvesToPlotTimes(*arecContext.mobjProperties, mobjHost.Coordinates());
        // Both run before MarkDrawn and before DrawPart, so the chart series and the marked curves
        // are the cut ones.
        CutCurvesAtFaultCurrent(*arecContext.mobjProperties, arecContext.mrecVoltage, mobjHost.Coordinates());
    }
    MarkDrawn(*arecContext.mobjComponent);

    // 7. Diagram pane.
    if (ablnUpdate)
        mobjHost.UpdateDiagramItem(arecContext.mintIndex, arecContext.mstrSymbol, arecContext.mstrTitle,
                                   arecContext.mstrCaption);
    else
        mobjHost.AppendDiagramItem(arecContext.mintIndex, arecContext.mstrCategory,
                                   arecContext.mstrSubCategory, arecContext.mstrSymbol, arecContext.mstrTitle,
                                   arecContext.mstrCaption, arecContext.mblnVisible);

    // 8.-9. A series group per curve part, a series per curve key.
    TKVLDataObjectDictionary* lobjCurves = arecContext.mobjProperties->GetDictionary(u"Curves"_qs);
    // A component without curves still gets its diagram item, but no series.
    if (lobjCurves == nullptr)
        return;
    for (int i = 0; i < lobjCurves->GetCount(); ++i) {
        // Parts that are not dictionaries are skipped.
        if (TKVLDataObjectDictionary* lobjPart = lobjCurves->GetValueFromIndex(i)->AsDictionary())
            DrawPart(arecContext, *lobjPart, ablnUpdate);
    }
}

void TTSNComponentClass::DrawPart(TTSNDrawContext& arecContext, TKVLDataObjectDictionary& aobjPart,
                                  bool ablnUpdate)
{
    TChartScene& lobjScene = mobjHost.ChartScene();
    const TChartCoordinates& lobjCoordinates = mobjHost.Coordinates();
    const TKVLDataObjectDictionary* lobjCurveVisible =
        arecContext.mobjProperties->GetDictionary(u"CurveVisible"_qs);

    // A part that already has a group keeps it, also on a first draw: a second group would stay on the
    // chart with nothing pointing at it.
    TChartSeriesGroup* lobjGroup = GroupOf(aobjPart);
    // An existing group takes the current title and fill mode, since both may have changed since
    // the last draw.
    if (lobjGroup != nullptr) {
        lobjGroup->SetTitle(arecContext.mstrTitle);
        lobjGroup->SetFillMode(arecContext.menmFillMode);
    }
    // An update normally finds the group of the first draw; should it be missing, it is made with the
    // first series, so that no series is ever left outside a group.
    auto lfncEnsureGroup = [&]() {
        if (lobjGroup == nullptr) {
            lobjGroup = lobjScene.AddGroup(arecContext.mstrTitle);
            lobjGroup->SetFillMode(arecContext.menmFillMode);
            aobjPart.SetObjectReference(lobjGroup);
        }
    };
    // A first draw always makes the group, even for a part with no curve text. An update makes one
    // only when a series needs it.
    if (!ablnUpdate)
        lfncEnsureGroup();

    const bool lblnSelected = arecContext.mintIndex >= 0 && mobjHost.SelectedIndex() == arecContext.mintIndex;
    // A selected component is drawn 5 wide. An index below zero is never treated as selected.
    const double ldblWidth = lblnSelected ? 5.0 : arecContext.mdblPenWidth;
    // The band fill takes the group's series in order, so they must stay in key order: once a series is
    // appended for a key, those of the keys after it are made again behind it.
    bool lblnAppended = false;

    for (int k = 0; k < aobjPart.GetCount(); ++k) {
        TKVLDataObjectItem& lobjKeyNode = *aobjPart.GetValueFromIndex(k);
        if (!lobjKeyNode.IsString())
            continue;
        const QString lstrKey = aobjPart.GetKey(k);
        const QString& lstrText = static_cast<const TKVLDataObjectString&>(lobjKeyNode).Value();
        // An empty text drops any series the key had. Once a series has been appended, every later
        // key's series is dropped too and made again, so that the group's series stay in key
        // order. Example with keys Min, Center and Max, where only Center is new: Min keeps its
        // series, Center is appended, and Max's series is removed and appended after Center.
        if (lstrText.isEmpty() || lblnAppended) {
            RemoveSeries(lobjKeyNode);
            if (lstrText.isEmpty())
                continue;
        }
        // Read before the series is touched, so a malformed text leaves the chart as it was.
        const TPointFArray larrXY = TKVLPointFHelper::XYArrayFromString(lstrText);

        TChartSeries* lobjSeries = SeriesOf(lobjKeyNode);
        if (lobjSeries == nullptr) {
            lfncEnsureGroup();
            // The series is tagged and created by the key's index, so its position among the curve
            // kinds travels with it.
            lobjSeries = lobjGroup->AddSeries(CurveKeyToIndex(lstrKey));
            lobjKeyNode.SetObjectReference(lobjSeries);
            lblnAppended = true;
        }

        QList<QPointF> larrAS;
        larrAS.reserve(larrXY.size());
        for (const QPointF& lrecXY : larrXY) {
            // A point far enough off the chart overflows to infinite amperes or seconds: no curve
            // can be drawn through it.
            const QPointF lrecAS = lobjCoordinates.XYtoAS(lrecXY);
            // Points that are infinite in either axis are left out, so a series may have fewer
            // points than the stored text.
            if (std::isfinite(lrecAS.x()) && std::isfinite(lrecAS.y()))
                larrAS.append(lrecAS);
        }

        // The series is switched off while its settings change, and switched on again only at the
        // end.
        lobjSeries->SetActive(false);
        lobjSeries->SetTag(CurveKeyToIndex(lstrKey));
        lobjSeries->SetTitle(arecContext.mstrTitle);
        lobjSeries->SetColor(arecContext.mclrCurveColor);
        lobjSeries->SetWidth(ldblWidth);
        lobjSeries->SetStyle(arecContext.menmPenStyle);
        lobjSeries->SetValues(larrAS);
        // Both switches must be on: the component's Visible and the key's entry in CurveVisible. A
        // missing CurveVisible dictionary, or a missing key in it, counts as visible.
        const bool lblnCurveVisible =
            lobjCurveVisible == nullptr || lobjCurveVisible->ReadAsBoolean(lstrKey, true);
        lobjSeries->SetActive(arecContext.mblnVisible && lblnCurveVisible);
    }
}

void TTSNComponentClass::PrintCommon(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow,
                                     const QString& astrSettingsU, const QString& astrSettingsL) const
{
    // Throws through ComponentPart when Data or Properties is missing, before any field of the row
    // is written.
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& lobjProperties = ComponentPart(aobjComponent, u"Properties"_qs);
    QString lstrModelType = LocaleText(lobjData.ReadAsString(u"ModelType"_qs));
    if (lstrModelType.isEmpty())
        lstrModelType = lobjData.ReadAsString(u"ModelNo"_qs);
    // Label and Description are written empty, so every row has all six fields.
    aobjRow[u"Label"_qs] = QString();
    aobjRow[u"ModelNo"_qs] = lstrModelType;
    aobjRow[u"Caption"_qs] = LocaleText(lobjProperties.ReadAsString(u"Caption"_qs));
    aobjRow[u"Description"_qs] = QString();
    aobjRow[u"SettingsU"_qs] = astrSettingsU;
    aobjRow[u"SettingsL"_qs] = astrSettingsL;
}

QString TTSNComponentClass::SettingText(const QString& astrLabelKey, const QString& astrValue) const
{
    // The label comes from the language table by its key, and the value goes through QuoteHtmlTag
    // with the tag list "B,U".
    return mobjHost.MultiLang().LabelText(astrLabelKey) + u" : "_qs +
           TKVLStringHelper::QuoteHtmlTag(astrValue, u"B,U"_qs);
}

// ---------------------------------------------------------------------------------------------------
// TTSNComponentFactory

namespace {

// One row of the factory table: the categories and subcategories it covers ("" is the empty
// subcategory; no subcategories at all means any) and the class they give.
struct TFactoryRow
{
    QStringList marrCategories;
    QStringList marrSubCategories;
    QString mstrClassName;
};

// Built once on first use. Rows are searched in order and the first match wins. Several rows give
// the same class name, so one class serves the ACB, MCCB and ELCB variants of the same control
// unit.
const std::vector<TFactoryRow>& FactoryTable()
{
    // The shared prefix of the control unit subcategories, joined to each unit and frame range.
    static const QString sCU = u"SolidState.ControlUnit"_qs;
    static const std::vector<TFactoryRow> sarrRows = {
        {{"T"}, {}, "TTSNComponentClassTransformer"},
        {{"OCR"}, {"R"}, "TTSNComponentClassOCR_R"},
        {{"OCR"}, {"NVLR"}, "TTSNComponentClassOCR_NVLR"},
        {{"OCR", "VCB"}, {"OCR.WMT-A", "OCR.WMT-B", "OCR.WMT-B1A/B2A"}, "TTSNComponentClassOCR_WMT_A_B"},
        {{"OCR", "VCB"}, {"OCR.WMT-C", "OCR.WMT-C1/C2"}, "TTSNComponentClassOCR_WMT_C"},
        {{"VCB"}, {"OCR.YD40-K"}, "TTSNComponentClassOCR_YD40K"},
        {{"MVPF"}, {}, "TTSNComponentClassMVPF"},
        {{"LVPF"}, {}, "TTSNComponentClassLVPF"},
        {{"ACB"}, {"OCR.KLX-1L"}, "TTSNComponentClassTripUnit_KLX1L"},
        {{"ACB"}, {"OCR.KLX-2R"}, "TTSNComponentClassTripUnit_KLX2R"},
        {{"ACB"}, {"OCR.HUV-A"}, "TTSNComponentClassTripUnit_HUVA"},
        {{"ACB"}, {"OCR.HUV-B"}, "TTSNComponentClassTripUnit_HUVB"},
        {{"ACB"}, {sCU + "2.630-6300AF"}, "TTSNComponentClassCtrlUnit2_630_6300AF"},
        {{"ACB"}, {sCU + "5.630-6300AF", sCU + "7.630-6300AF"}, "TTSNComponentClassCtrlUnit5_630_6300AF"},
        {{"ACB"}, {sCU + "5P.630-6300AF", sCU + "7P.630-6300AF"}, "TTSNComponentClassCtrlUnit5P_630_6300AF"},
        {{"ACB"}, {sCU + "6.630-6300AF"}, "TTSNComponentClassCtrlUnit6_630_6300AF"},
        {{"ACB"}, {sCU + "6P.630-6300AF"}, "TTSNComponentClassCtrlUnit6P_630_6300AF"},
        {{"MCCB"}, {"", "ThermalMagnetic"}, "TTSNComponentClassMCCB_ThermalMagnetic"},
        {{"MCCB"}, {"ThermalMagnetic.PQ-N"}, "TTSNComponentClassTripUnit_PQN"},
        {{"MCCB"}, {"SolidState.RZ-S.225-1600AF"}, "TTSNComponentClassMCCB_SolidState_RZ_S_225_1600AF"},
        {{"MCCB"}, {"SolidState.RZ-S.2000-3200AF"}, "TTSNComponentClassMCCB_SolidState_RZ_S_2000_3200AF"},
        {{"MCCB", "ELCB"}, {sCU + "2.100-630AF"}, "TTSNComponentClassCtrlUnit2_100_630AF"},
        {{"MCCB", "ELCB"},
         {sCU + "5.100-630AF", sCU + "7.100-630AF"},
         "TTSNComponentClassCtrlUnit5_100_630AF"},
        {{"MCCB", "ELCB"}, {sCU + "6.100-630AF"}, "TTSNComponentClassCtrlUnit6_100_630AF"},
        {{"MCCB", "ELCB"},
         {sCU + "2.630-6300AF", sCU + "2.800-1600AF"},
         "TTSNComponentClassCtrlUnit2_630_6300AF"},
        {{"MCCB", "ELCB"},
         {sCU + "5.630-6300AF", sCU + "5.800-1600AF", sCU + "7.630-6300AF", sCU + "7.800-1600AF"},
         "TTSNComponentClassCtrlUnit5_630_6300AF"},
        {{"MCCB", "ELCB"},
         {sCU + "5P.630-6300AF", sCU + "5P.800-1600AF", sCU + "7P.630-6300AF", sCU + "7P.800-1600AF"},
         "TTSNComponentClassCtrlUnit5P_630_6300AF"},
        {{"MCCB", "ELCB"},
         {sCU + "6.630-6300AF", sCU + "6.800-1600AF"},
         "TTSNComponentClassCtrlUnit6_630_6300AF"},
        {{"MCCB", "ELCB"},
         {sCU + "6P.630-6300AF", sCU + "6P.800-1600AF"},
         "TTSNComponentClassCtrlUnit6P_630_6300AF"},
        {{"ELCB"}, {"", "ThermalMagnetic"}, "TTSNComponentClassELCB_ThermalMagnetic"},
        {{"MCB"}, {"", "ThermalMagnetic"}, "TTSNComponentClassMCB_ThermalMagnetic"},
        {{"OLR"}, {}, "TTSNComponentClassOLR"},
        {{"MMS"}, {}, "TTSNComponentClassMMS"},
        {{"CMC"}, {}, "TTSNComponentClassCMC"},
        {{"TOOLS"}, {"Line"}, "TTSNComponentClassTools_Line"},
        {{"TOOLS"}, {"CrossMark"}, "TTSNComponentClassTools_CrossMark"},
        {{"TOOLS"}, {"CircleMark"}, "TTSNComponentClassTools_CircleMark"},
        {{"TOOLS"}, {"Text"}, "TTSNComponentClassTools_Text"},
        {{"TOOLS"}, {"CustomCurve"}, "TTSNComponentClassTools_CustomCurve"},
    };
    return sarrRows;
}

} // namespace

QString TTSNComponentFactory::ClassNameOf(const QString& astrCategory, const QString& astrSubCategory)
{
    for (const TFactoryRow& lrecRow : FactoryTable()) {
        // Example: ("MCCB", "") matches the row listing "" and gives the thermal magnetic MCCB
        // class, while ("MCCB", "ThermalMagnetic.PQ-N") skips that row and takes the next one.
        if (!lrecRow.marrCategories.contains(astrCategory))
            continue;
        // A null subcategory equals "", so it takes the rows of the empty subcategory.
        if (lrecRow.marrSubCategories.isEmpty() || lrecRow.marrSubCategories.contains(astrSubCategory))
            return lrecRow.mstrClassName;
    }
    // An empty name means no row matched, and CreatorOf then returns an empty creator.
    return QString();
}

QHash<QString, TTSNComponentFactory::TCreator>& TTSNComponentFactory::Creators()
{
    // A function-local static is built on first use, so it exists whenever Register runs,
    // including from static initializers in other files.
    static QHash<QString, TCreator> sobjCreators;
    return sobjCreators;
}

TTSNComponentFactory::TCreator TTSNComponentFactory::Register(const QString& astrClassName,
                                                              TCreator aobjCreator)
{
    QHash<QString, TCreator>& lobjCreators = Creators();
    // The previous creator is empty when the name was not registered.
    TCreator lobjPrevious = lobjCreators.value(astrClassName);
    // An empty creator removes the name, so passing back an empty previous creator restores the
    // unregistered state.
    if (aobjCreator)
        lobjCreators.insert(astrClassName, std::move(aobjCreator));
    else
        lobjCreators.remove(astrClassName);
    return lobjPrevious;
}

TTSNComponentFactory::TCreator TTSNComponentFactory::CreatorOf(const QString& astrCategory,
                                                               const QString& astrSubCategory)
{
    const QString lstrClassName = ClassNameOf(astrCategory, astrSubCategory);
    // A table match whose class was never registered also yields an empty creator, so HasClass is
    // false for it.
    return lstrClassName.isEmpty() ? TCreator() : Creators().value(lstrClassName);
}

bool TTSNComponentFactory::HasClass(const QString& astrCategory, const QString& astrSubCategory)
{
    return static_cast<bool>(CreatorOf(astrCategory, astrSubCategory));
}

TTSNComponentClassPtr TTSNComponentFactory::GetInstance(ITSNComponentHost& aobjHost,
                                                        const TTSNComponentInfo& aobjInfo)
{
    const TCreator lobjCreator = CreatorOf(aobjInfo.mstrCategory, aobjInfo.mstrSubCategory);
    // Null when no creator exists for the category and subcategory.
    return lobjCreator ? lobjCreator(aobjHost, aobjInfo) : nullptr;
}

TTSNComponentClassPtr TTSNComponentFactory::GetInstanceOfModelNo(ITSNComponentHost& aobjHost,
                                                                 const QString& astrCategory,
                                                                 const QString& astrManufacturer,
                                                                 const QString& astrModelNo)
{
    std::unique_ptr<TTSNComponentInfo> lobjInfo =
        aobjHost.GetComponentInfo(astrCategory, astrManufacturer, astrModelNo);
    // Null both when the catalogue has no such row and when the row's category has no class.
    return lobjInfo ? GetInstance(aobjHost, *lobjInfo) : nullptr;
}

TTSNComponentClassPtr TTSNComponentFactory::GetInstanceOfID(ITSNComponentHost& aobjHost, qint64 aintID)
{
    std::unique_ptr<TTSNComponentInfo> lobjInfo = aobjHost.GetComponentInfo(aintID);
    return lobjInfo ? GetInstance(aobjHost, *lobjInfo) : nullptr;
}

TTSNComponentInfo TTSNComponentFactory::InfoOfComponent(const TKVLDataObjectDictionary& aobjComponent,
                                                        bool ablnWithDataText)
{
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    TTSNComponentInfo lobjInfo;
    // The ID is set to -1 for info built from a component and not from a catalogue row.
    lobjInfo.mintID = -1;
    // Each text goes through ReadDataText, so a value that cannot be read as text raises an entry
    // error that names the key.
    lobjInfo.mstrCategory = ReadDataText(lobjData, u"Category"_qs);
    lobjInfo.mstrSubCategory = ReadDataText(lobjData, u"SubCategory"_qs);
    lobjInfo.mstrSymbol = ReadDataText(lobjData, u"Symbol"_qs);
    lobjInfo.mstrManufacturer = ReadDataText(lobjData, u"Manufacturer"_qs);
    lobjInfo.mstrModelNo = ReadDataText(lobjData, u"ModelNo"_qs);
    lobjInfo.mstrModelType = ReadDataText(lobjData, u"ModelType"_qs);
    lobjInfo.mstrModelName = ReadDataText(lobjData, u"ModelName"_qs);
    lobjInfo.mstrSpecification = ReadDataText(lobjData, u"Specification"_qs);
    lobjInfo.mstrCharacteristics = ReadDataText(lobjData, u"Characteristics"_qs);
    lobjInfo.mstrFrameCurrent = ReadDataText(lobjData, u"FrameCurrent"_qs);
    lobjInfo.mstrRatedCurrent = ReadDataText(lobjData, u"RatedCurrent"_qs);
    lobjInfo.mintDiscontinued = ReadInt(lobjData, u"Discontinued"_qs);
    // The component's "Area" entry fills the region field.
    lobjInfo.mstrRegion = ReadDataText(lobjData, u"Area"_qs);
    lobjInfo.mstrComment = ReadDataText(lobjData, u"Comment"_qs);
    lobjInfo.mintRevision = ReadInt(lobjData, u"Revision"_qs);
    lobjInfo.mstrCreated = ReadDataText(lobjData, u"Create"_qs);
    lobjInfo.mintDeprecated = ReadInt(lobjData, u"Deprecated"_qs);
    lobjInfo.mstrReplacedTo = ReadDataText(lobjData, u"ReplacedTo"_qs);
    lobjInfo.mstrNotification = ReadDataText(lobjData, u"Notification"_qs);
    if (ablnWithDataText)
        lobjInfo.mstrData = lobjData.ToString();
    return lobjInfo;
}

TTSNComponentClassPtr
TTSNComponentFactory::GetInstanceOfComponent(ITSNComponentHost& aobjHost,
                                             const TKVLDataObjectDictionary& aobjComponent)
{
    // A class made for a component works on that component's own Data; only a class that appends a
    // new component reads the catalogue text, and those come from catalogue rows. Leaving the text
    // out spares writing out every component's whole Data each time its class is looked up.
    return GetInstance(aobjHost, InfoOfComponent(aobjComponent, false));
}

// ---------------------------------------------------------------------------------------------------
// TTSNScopedComponentClass

TTSNScopedComponentClass::TTSNScopedComponentClass(QString astrClassName,
                                                   TTSNComponentFactory::TCreator aobjCreator)
    : mstrClassName(std::move(astrClassName)),
      mobjPrevious(TTSNComponentFactory::Register(mstrClassName, std::move(aobjCreator)))
{
}

TTSNScopedComponentClass::~TTSNScopedComponentClass()
{
    // The previous creator is put back, or the name removed if there was none. Scopes for the same
    // name therefore undo correctly only when they end in the reverse order they began.
    TTSNComponentFactory::Register(mstrClassName, std::move(mobjPrevious));
}
