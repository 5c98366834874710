// The study commands of tessarine-cli: a .tsnd file as reviewable text and back, and a study drawn
// to a picture without a display.

#include "app/cli_commands.h"
#include "app/cli_environment.h"

#include "app/folders.h"
#include "app/startup.h"
#include "curves/component_class.h"
#include "curves/component_host.h"
#include "diagram/document.h"
#include "diagram/document_host.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/safe_write.h"
#include "foundation/text_file.h"
#include "library/component_database.h"
#include "output/chart_image.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>

#include <memory>

namespace {

bool ParseSize(const QString& astrText, QSize& arecSize)
{
    static const QRegularExpression cobjPattern(QStringLiteral("^(\\d{2,5})x(\\d{2,5})$"));
    const QRegularExpressionMatch objMatch = cobjPattern.match(astrText);
    if (!objMatch.hasMatch())
        return false;
    arecSize = QSize(objMatch.captured(1).toInt(), objMatch.captured(2).toInt());
    // Large enough to hold axes and labels, small enough to stay a picture and not a memory hog.
    return arecSize.width() >= 200 && arecSize.height() >= 150 && arecSize.width() <= 5000 &&
           arecSize.height() <= 5000;
}

// The component's Properties in the order of its class's template, every key the text leaves out
// taken from the template (a new component's value), keys the template does not know kept after them.
void CompleteProperties(TKVLDataObjectDictionary& aobjComponent, const QString& astrTemplate)
{
    TKVLDataObject objTemplate;
    objTemplate.Parse(astrTemplate);
    TKVLDataObjectDictionary* objGiven = aobjComponent.GetDictionary(QStringLiteral("Properties"));
    if (objTemplate.Data() == nullptr || objGiven == nullptr)
        return;
    TKVLDataObjectItemPtr objComplete = objTemplate.Data()->Clone();
    TKVLDataObjectDictionary* objProperties = objComplete->AsDictionary();
    for (int i = 0; i < objGiven->GetCount(); ++i) {
        const QString& strKey = objGiven->GetKey(i);
        TKVLDataObjectItemPtr objValue = objGiven->GetValueFromIndex(i)->Clone();
        if (objProperties->Exists(strKey))
            objProperties->SetValue(strKey, std::move(objValue));
        else
            objProperties->Add(strKey, std::move(objValue));
    }
    aobjComponent.SetValue(QStringLiteral("Properties"), std::move(objComplete));
}

// Gives every component the catalogue data of its model, so that a study text may name its models
// by category, manufacturer and model number alone, and give only the settings that differ from a
// newly appended component's.
void FillDataFromCatalogue(ITSNComponentHost& aobjHost, TKVLDataObject& aobjDocument)
{
    TKVLDataObjectArray* objComponents = aobjDocument.Data()->GetArray(QStringLiteral("Components"));
    for (int i = 0; objComponents != nullptr && i < objComponents->GetCount(); ++i) {
        TKVLDataObjectDictionary* objComponent = objComponents->GetValue(i)->AsDictionary();
        const TKVLDataObjectDictionary* objData =
            objComponent ? objComponent->GetDictionary(QStringLiteral("Data")) : nullptr;
        if (objData == nullptr)
            throw TKVLError(QStringLiteral("Component %1 has no \"Data\".").arg(i + 1));
        const QString strModelNo = objData->ReadAsString(QStringLiteral("ModelNo"));
        const std::unique_ptr<TTSNComponentInfo> objRow =
            aobjHost.GetComponentInfo(objData->ReadAsString(QStringLiteral("Category")),
                                      objData->ReadAsString(QStringLiteral("Manufacturer")), strModelNo);
        if (!objRow)
            throw TKVLError(
                QStringLiteral("Component %1: the catalogue has no model \"%2\" of that category and "
                               "manufacturer.")
                    .arg(i + 1)
                    .arg(strModelNo));
        TKVLDataObject objRowData;
        objRowData.Parse(objRow->mstrData);
        // In place: the component keeps the order of a freshly appended one, Data before Properties.
        objComponent->SetValue(QStringLiteral("Data"), objRowData.Data()->Clone());
        if (const TTSNComponentClassPtr objClass = TTSNComponentFactory::GetInstance(aobjHost, *objRow))
            CompleteProperties(*objComponent, objClass->DefaultProperty());
    }
}

} // namespace

int CliStudyCat(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    if (aarrArgs.size() != 1) {
        aobjStreams.mobjErr << "Usage: tessarine-cli cat STUDY.tsnd\n";
        return cintCliUsage;
    }
    try {
        aobjStreams.mobjOut << ReadDocumentFile(aarrArgs.first());
    } catch (const TKVLError& objError) {
        aobjStreams.mobjErr << CliOneLine(objError.Message()) << "\n";
        return cintCliFailed;
    }
    return cintCliOk;
}

int CliStudyPack(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    QStringList arrArgs = aarrArgs;
    const bool blnCatalogue = arrArgs.removeAll(QStringLiteral("--catalogue")) > 0;
    const bool blnDraw = arrArgs.removeAll(QStringLiteral("--draw")) > 0;
    if (arrArgs.size() != 2 || arrArgs.at(0).startsWith(QLatin1String("--")) ||
        arrArgs.at(1).startsWith(QLatin1String("--"))) {
        aobjStreams.mobjErr << "Usage: tessarine-cli pack [--catalogue] [--draw] TEXT STUDY.tsnd\n";
        return cintCliUsage;
    }
    try {
        TKVLDataObject objDocument;
        // The text must be a study this program opens; anything else is refused before a file is made.
        const QByteArray bytText = ReadTextFileUtf8(arrArgs.at(0));
        if (bytText.isValidUtf8())
            ParseDocumentUtf8(bytText, objDocument);
        else
            ParseDocumentText(QString::fromUtf8(bytText), objDocument);
        if (blnCatalogue || blnDraw) {
            TStudyEnvironment objEnvironment;
            if (blnCatalogue)
                FillDataFromCatalogue(objEnvironment.Host(), objDocument);
            if (blnDraw)
                PrintNotices(objEnvironment.Host().LoadComponents(objDocument), aobjStreams.mobjErr);
        }
        RefuseInputAsOutput(arrArgs.at(1), {arrArgs.at(0)});
        WriteDocumentFile(arrArgs.at(1), objDocument);
    } catch (const TKVLError& objError) {
        aobjStreams.mobjErr << CliOneLine(objError.Message()) << "\n";
        return cintCliFailed;
    }
    return cintCliOk;
}

int CliStudyRender(const QStringList& aarrArgs, TCliStreams& aobjStreams)
{
    QString strStudy;
    QString strPng;
    QString strSvg;
    QSize recSize(1200, 900);
    bool blnUsage = false;
    for (qsizetype i = 0; i < aarrArgs.size() && !blnUsage; ++i) {
        const QString& strArg = aarrArgs.at(i);
        if (strArg == QLatin1String("--png") && i + 1 < aarrArgs.size())
            strPng = aarrArgs.at(++i);
        else if (strArg == QLatin1String("--svg") && i + 1 < aarrArgs.size())
            strSvg = aarrArgs.at(++i);
        else if (strArg == QLatin1String("--size") && i + 1 < aarrArgs.size())
            blnUsage = !ParseSize(aarrArgs.at(++i), recSize);
        else if (!strArg.startsWith(QLatin1String("--")) && strStudy.isEmpty())
            strStudy = strArg;
        else
            blnUsage = true;
    }
    if (blnUsage || strStudy.isEmpty() || (strPng.isEmpty() && strSvg.isEmpty())) {
        aobjStreams.mobjErr << "Usage: tessarine-cli render STUDY.tsnd [--png OUT.png] [--svg OUT.svg] [--size WxH]\n"
                               "  At least one of --png and --svg. WxH from 200x150 to 5000x5000 pixels\n"
                               "  (default 1200x900); the SVG drawing has the same size in pixels.\n";
        return cintCliUsage;
    }
    try {
        const QStringList arrInputs{strStudy};
        for (const QString& strOutput : {strPng, strSvg})
            RefuseInputAsOutput(strOutput, arrInputs);
        TStudyEnvironment objEnvironment;
        TTSNDocumentHost& objHost = objEnvironment.Host();
        TKVLDataObject objDocument;
        PrintNotices(objHost.LoadStudy(strStudy, objDocument), aobjStreams.mobjErr);
        // Before the chart is set up: the overlay and the labels read every item's visibility too.
        LeaveOutUnreadableItems(objEnvironment, objDocument, false, aobjStreams.mobjErr);
        objHost.SetupChart();
        if (!strPng.isEmpty())
            WriteChartPng(objHost.ChartScene(), recSize, strPng, arrInputs);
        if (!strSvg.isEmpty())
            WriteChartSvg(objHost.ChartScene(), recSize, strSvg, QFileInfo(strStudy).completeBaseName(), arrInputs);
    } catch (const TKVLError& objError) {
        aobjStreams.mobjErr << CliOneLine(objError.Message()) << "\n";
        return cintCliFailed;
    }
    return cintCliOk;
}
