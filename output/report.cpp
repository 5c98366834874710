/*
 * Turns a diagram document into the report's variables and one dataset row per component.
 * FillVariables sets the timestamp, the title, the description, the system voltage (only when a
 * transformer is present), the page number format and the column headers. CreateReport then walks
 * Components in order, caches symbol images and maker logos by name, and asks each component's
 * class from the factory to Print its text columns. Ampere values in the two settings lines are
 * tidied. An item whose class throws is skipped, so row numbers keep the document index and can
 * show gaps.
 */
#include "output/report.h"

#include "curves/component_class.h"
#include "curves/component_host.h"
#include "diagram/diagram_pane_symbols.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "library/browser.h"

#include <QHash>
#include <QRegularExpression>

#include <vector>

// A linear search. An existing name keeps its position and gets the new value; a new name is
// appended, so a name never appears twice.
void TReportVariables::Set(const QString& astrName, const QString& astrValue)
{
    for (auto& objItem : marrItems)
        if (objItem.first == astrName) {
            objItem.second = astrValue;
            return;
        }
    marrItems.append({astrName, astrValue});
}

QString TReportVariables::Value(const QString& astrName) const
{
    for (const auto& objItem : marrItems)
        if (objItem.first == astrName)
            return objItem.second;
    return QString();
}

namespace {

// A missing dictionary and an unreadable value both read as an empty string, so callers test only
// for text.
QString ReadText(const TKVLDataObjectDictionary* aobjParent, const QString& astrKey)
{
    if (aobjParent == nullptr)
        return QString();
    try {
        return aobjParent->ReadAsString(astrKey);
    } catch (const TKVLError&) {
        return QString();
    }
}

// The first transformer of the diagram decides whether the report names the system voltage.
bool HasTransformer(const TKVLDataObjectArray* aarrComponents)
{
    // A null array counts as no transformer. Category "T" marks a transformer.
    for (int i = 0; aarrComponents && i < aarrComponents->GetCount(); ++i) {
        const TKVLDataObjectItem* objItem = aarrComponents->GetValue(i);
        const TKVLDataObjectDictionary* objComponent = objItem ? objItem->AsDictionary() : nullptr;
        if (objComponent && ReadText(objComponent->GetDictionary("Data"), "Category") == "T")
            return true;
    }
    return false;
}

// Currents in one form across the table: the classes write some pick-ups with fixed decimals
// ("8000.0A", "12.50A") beside whole ones ("1600A"); trailing zero decimals of an ampere value go.
QString TidyAmperes(const QString& astrText)
{
    // Matches digits, a point, the fewest fraction digits, then one or more zeros, when followed
    // by optional spaces and "A" or "kA" that is not followed by a letter. "8000.0A" becomes
    // "8000A", "12.50A" becomes "12.5A" and "1.500 kA" becomes "1.5 kA"; "1.05kA" and "2.0Amp" do
    // not match and stay.
    static const QRegularExpression cobjAmperes(QStringLiteral("(\\d+)\\.(\\d*?)0+(?=\\s*k?A(?![A-Za-z]))"));
    QString strText = astrText;
    QRegularExpressionMatchIterator itrMatch = cobjAmperes.globalMatch(astrText);
    // Replaced from the end, so that the earlier offsets stay valid.
    std::vector<QRegularExpressionMatch> arrMatches;
    while (itrMatch.hasNext())
        arrMatches.push_back(itrMatch.next());
    // With no fraction digits left, the point goes too.
    for (auto it = arrMatches.rbegin(); it != arrMatches.rend(); ++it) {
        const QString strFraction = it->captured(2);
        strText.replace(it->capturedStart(), it->capturedLength(),
                        strFraction.isEmpty() ? it->captured(1)
                                              : it->captured(1) + QLatin1Char('.') + strFraction);
    }
    return strText;
}

// A maker's logo belongs to the protective devices it makes. Drawing tools and transformers are
// the study's own items, whatever catalogue row they came from; a maker without a logo gets none.
bool HasMakerLogo(const TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary* objData = aobjComponent.GetDictionary("Data");
    const QString strCategory = ReadText(objData, "Category");
    // Drawing tools and transformers never get a logo.
    if (strCategory == "TOOLS" || strCategory == "T")
        return false;
    // A maker has a logo only when its logo name differs from the one given for no maker. The
    // English text of the manufacturer is used, as in CreateReport's cache key.
    return LogoNameFromManufacturer(TKVLFmxLang::GetLocaleText(
               ReadText(objData, "Manufacturer"), "English")) != LogoNameFromManufacturer(QString());
}

void FillVariables(const TKVLDataObject& aobjDocument, const TKVLFmxLang& aobjLang, const QDateTime& adtmNow,
                   TReportVariables& aobjVariables)
{
    const TKVLDataObjectDictionary* objRoot = aobjDocument.Data();
    // Cleared first, so nothing from an earlier report stays behind.
    aobjVariables.Clear();
    // The timestamp format is a Qt date pattern in the language resource, read without the locale.
    aobjVariables.Set("Timestamp", adtmNow.toString(aobjLang.LabelText("Report.TimestampFormat")));
    aobjVariables.Set("Author", QString());
    aobjVariables.Set("ReportTitle", aobjLang.LocaleText(ReadText(objRoot, "Caption")));
    aobjVariables.Set("ReportDescription", aobjLang.LocaleText(ReadText(objRoot, "Description")));
    QString strPrimaryVoltage;
    // Without a transformer PrimaryVoltage is empty. With one, e.g. a Voltage of 6600 gives
    // "6600V", and an unreadable Voltage gives "0V".
    if (HasTransformer(objRoot->GetArray("Components"))) {
        qint64 intVoltage = 0;
        try {
            intVoltage = objRoot->ReadAsInteger("Voltage", 0);
        } catch (const TKVLError&) {
            intVoltage = 0;
        }
        strPrimaryVoltage = QString("%1V").arg(intVoltage);
    }
    aobjVariables.Set("PrimaryVoltage", strPrimaryVoltage);
    aobjVariables.Set("PageNoFormat", aobjLang.LabelText("Report.PageNoFormat"));
    // Sets Header_No, Header_Diagram, Header_ModelNo, Header_Caption and Header_Settings from the
    // matching "Report.Header." labels.
    for (const char* strHeader : {"No", "Diagram", "ModelNo", "Caption", "Settings"})
        aobjVariables.Set(QString("Header_") + strHeader,
                          aobjLang.LabelText(QString("Report.Header.") + strHeader));
}

} // namespace

void CreateReport(ITSNComponentHost& aobjHost, const TKVLDataObject& aobjDocument,
                  const TKVLFmxLang& aobjLang, const QDateTime& adtmNow, TReportVariables& aobjVariables,
                  TReportDataSet& aobjDataSet)
{
    FillVariables(aobjDocument, aobjLang, adtmNow, aobjVariables);
    // The variables are filled even when there are no components; the dataset is then left empty.
    aobjDataSet.clear();
    const TKVLDataObjectArray* arrComponents = aobjDocument.Data()->GetArray("Components");
    if (arrComponents == nullptr)
        return;
    aobjDataSet.reserve(arrComponents->GetCount());
    // A study repeats a handful of symbols and makers: each picture is drawn once.
    QHash<QString, QImage> objSymbols;
    QHash<QString, QImage> objLogos;
    for (int i = 0; i < arrComponents->GetCount(); ++i) {
        const TKVLDataObjectItem* objItem = arrComponents->GetValue(i);
        const TKVLDataObjectDictionary* objComponent = objItem ? objItem->AsDictionary() : nullptr;
        TReportRow objRow;
        objRow.mintNo = i + 1;
        // A non-dictionary entry still takes a row, with its number only.
        if (objComponent == nullptr) {
            aobjDataSet.push_back(std::move(objRow));
            continue;
        }
        objRow.mstrSymbol = ReadText(objComponent->GetDictionary("Properties"), "Symbol");
        // Keyed by symbol name, including the empty one, so each distinct symbol is drawn once for
        // the whole report.
        auto itrSymbol = objSymbols.constFind(objRow.mstrSymbol);
        if (itrSymbol == objSymbols.constEnd())
            itrSymbol = objSymbols.insert(objRow.mstrSymbol,
                                          GetSymbolImage(objRow.mstrSymbol, true, cintReportSymbolPixels));
        objRow.mimgSymbol = *itrSymbol;
        if (HasMakerLogo(*objComponent)) {
            const QString strManufacturer = TKVLFmxLang::GetLocaleText(
                ReadText(objComponent->GetDictionary("Data"), "Manufacturer"), "English");
            // Keyed by the English manufacturer text, the same text HasMakerLogo tested.
            auto itrLogo = objLogos.constFind(strManufacturer);
            if (itrLogo == objLogos.constEnd())
                itrLogo = objLogos.insert(strManufacturer, LogoBitmapFromManufacturer(strManufacturer, true));
            objRow.mimgManufacturerLogo = *itrLogo;
        }

        // Only TKVLError is caught. With no class, the row keeps just its number, symbol and logo.
        try {
            if (TTSNComponentClassPtr objClass =
                    TTSNComponentFactory::GetInstanceOfComponent(aobjHost, *objComponent)) {
                TTSNReportRow objColumns;
                objClass->Print(*objComponent, objColumns);
                objRow.mstrLabel = objColumns.value("Label");
                objRow.mstrModelNo = objColumns.value("ModelNo");
                objRow.mstrCaption = objColumns.value("Caption");
                objRow.mstrDescription = objColumns.value("Description");
                objRow.mstrSettingsU = TidyAmperes(objColumns.value("SettingsU"));
                objRow.mstrSettingsL = TidyAmperes(objColumns.value("SettingsL"));
                objRow.mstrVoltage = objColumns.value("Voltage");
            }
        } catch (const TKVLError&) {
            continue; // left out of the table (HideUnreadableItems names it), the rest is printed
        }
        aobjDataSet.push_back(std::move(objRow));
    }
}
