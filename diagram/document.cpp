/*
 * Reads, checks, writes and loads diagram study files, which are zlib-compressed UTF-8 text
 * starting with a byte order mark, and carries out TDiagramDocument's file commands. Reading runs
 * ReadDocumentFileUtf8 (size cap, inflating, repair of an old 67DG key, UTF-8 check), then
 * ParseDocumentUtf8 (parse and FormatNo check), then LoadStudy. LoadStudy copies the study into
 * the window's DocumentOpen and DocumentEdit, loads each Components entry through the component
 * factory, adds undrawn pane items for failures and shows notices and catalogue updates. A study
 * counts as modified when the history says so or when DocumentEdit differs from DocumentOpen, or
 * from DocumentNew for a study without a file. Saving writes the file, resets both documents to
 * the written lines and marks the history clean.
 */
#include "diagram/document.h"
#include "diagram/study_history.h"

#include "chart/chart_scene.h"
#include "curves/component_class.h"
#include "curves/component_host.h"
#include "curves/component_pairing.h"
#include "curves/unit_common.h"
#include "foundation/data_object.h"
#include "foundation/data_object_utf8.h"
#include "foundation/lang.h"
#include "foundation/safe_write.h"
#include "foundation/text_file.h"
#include "foundation/zlib_stream.h"
#include "library/component_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUndoStack>

#include <cstring>

namespace {

// Key of the document's array of components.
const QString cstrComponents = QStringLiteral("Components");

QString LabelOrDefault(const TKVLFmxLang& aobjLang, const QString& astrKey, const QString& astrDefault)
{
    const QString strText = aobjLang.LabelText(astrKey);
    // A missing label gives an empty text; the fallback keeps filter names readable.
    return strText.isEmpty() ? astrDefault : strText;
}

QByteArray InflateDocument(const QByteArray& abytFile, qsizetype aintMaxSize)
{
    // Library errors become dfeInvalid, so callers handle only TDocumentFileError. The size cap is
    // passed on to ZlibInflate.
    try {
        return ZlibInflate(abytFile, aintMaxSize);
    } catch (const TKVLError& objError) {
        throw TDocumentFileError(TDocumentFileError::dfeInvalid,
                                 QStringLiteral("Not a diagram file: %1").arg(objError.Message()));
    }
}

QString DecodeDocument(const QByteArray& abytText)
{
    // A stateless decoder handles the whole buffer in one call, and hasError reports any invalid
    // UTF-8 sequence in it.
    QStringDecoder objDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString strText = objDecoder.decode(abytText);
    if (objDecoder.hasError())
        throw TDocumentFileError(TDocumentFileError::dfeInvalid,
                                 QStringLiteral("Not a diagram file: the text is not UTF-8."));
    // A leading U+FEFF (the byte order mark) is dropped.
    if (strText.startsWith(QChar(0xFEFF)))
        strText.remove(0, 1);
    return strText;
}

// The key as the current writer writes it has one backslash ("67DG\/51G"); only texts of older
// writers hold two or more.
bool HoldsOld67DGKey(const QByteArray& abytText)
{
    // The bytes are a quote, 67DG and two backslashes. sizeof minus one leaves out the terminating
    // NUL.
    static constexpr char cstrKey[] = "\"67DG\\\\";
    // memmem scans the raw bytes, so nothing is decoded to find the key.
    return memmem(abytText.constData(), size_t(abytText.size()), cstrKey, sizeof(cstrKey) - 1) != nullptr;
}

TKVLDataObjectArray* ComponentsOf(TKVLDataObject& aobjDocument)
{
    return aobjDocument.Data()->GetArray(cstrComponents);
}

QString ReadText(const TKVLDataObjectDictionary* aobjDictionary, const QString& astrKey)
{
    // A missing dictionary yields an empty text instead of an error.
    if (aobjDictionary == nullptr)
        return {};
    try {
        return aobjDictionary->ReadAsString(astrKey);
    } catch (const TKVLError&) {
        return {}; // a dictionary where a text belongs: the document is damaged, the name stays empty
    }
}

// An undrawn pane item for a component that could not be loaded.
void AppendUndrawnItem(ITSNComponentHost& aobjHost, int aintIndex, const TKVLDataObjectItem* aobjItem,
                       const QString& astrNotice)
{
    // Each level may be missing or not a dictionary; every later lookup checks the one before it.
    const TKVLDataObjectDictionary* objComponent = aobjItem ? aobjItem->AsDictionary() : nullptr;
    const TKVLDataObjectDictionary* objData = objComponent ? objComponent->GetDictionary("Data") : nullptr;
    const TKVLDataObjectDictionary* objProperties =
        objComponent ? objComponent->GetDictionary("Properties") : nullptr;
    const QString strCategory = ReadText(objData, "Category");
    const QString strSubCategory = ReadText(objData, "SubCategory");
    QString strSymbol = ReadText(objProperties, "Symbol");
    // A component without a stored symbol gets its category's default symbol.
    if (strSymbol.isEmpty())
        strSymbol = DefaultSymbolOfCategory(strCategory, strSubCategory);
    const QString strTitle =
        objComponent ? ComponentDisplayName(aobjHost.MultiLang(), *objComponent) : QString();
    bool blnVisible = true;
    try {
        // A component without properties, or without a readable Visible value, is shown.
        blnVisible = objProperties == nullptr || objProperties->ReadAsBoolean("Visible", true);
    } catch (const TKVLError&) {
        blnVisible = true;
    }
    // The item goes to the same index the component has in Components.
    aobjHost.AppendDiagramItem(aintIndex, strCategory, strSubCategory, strSymbol, strTitle, astrNotice,
                               blnVisible);
}

} // namespace

QString TDocumentFileError::MessageKey() const
{
    // dfeInvalid leaves the switch and falls to the generic key below it.
    switch (menmKind) {
    case dfeNotFound:
        return QStringLiteral("ErrorDataFileNotFound");
    case dfeUnavailable:
        return QStringLiteral("ErrorDataFileUnavailableVersion");
    case dfeInvalid:
        break;
    }
    return QStringLiteral("ErrorInvalidDataFile");
}

// ---------------------------------------------------------------------------------------------------
// File format

QByteArray DocumentLinesToFileBytes(const QStringList& aarrLines)
{
    TZlibStreamWriter objStream;
    // The byte order mark goes first. Each line follows as UTF-8 ending in CR LF and is handed to
    // the stream with Flush before the next line is appended.
    objStream.Append("\xEF\xBB\xBF");
    for (const QString& strLine : aarrLines) {
        objStream.Buffer().append(strLine.toUtf8()).append("\r\n", 2);
        objStream.Flush();
    }
    // Finish returns the complete compressed bytes.
    return objStream.Finish();
}

QString DocumentFileBytesToText(const QByteArray& abytFile, qsizetype aintMaxSize)
{
    // Both steps throw TDocumentFileError with dfeInvalid on failure.
    return DecodeDocument(InflateDocument(abytFile, aintMaxSize));
}

QString RepairDocumentText(const QString& astrText)
{
    // Every match of the pattern below contains "67DG\", so a text without it is returned
    // unchanged.
    if (!astrText.contains(QLatin1String("67DG\\")))
        return astrText; // the common case needs no pattern search through megabytes of curves
    // Matches a quote, 67DG, one or more backslashes, then /51G":. A key written as "67DG\\\/51G":
    // with three backslashes becomes "67DG\/51G": with one.
    static const QRegularExpression cobjPattern(QStringLiteral(R"("67DG\\\\*/51G":)"));
    QString strText = astrText;
    strText.replace(cobjPattern, QStringLiteral(R"("67DG\/51G":)"));
    return strText;
}

QByteArray ReadDocumentFileUtf8(const QString& astrPath)
{
    const QFileInfo objInfo(astrPath);
    // An empty path, a missing file and a directory all give dfeNotFound.
    if (astrPath.isEmpty() || !objInfo.isFile())
        throw TDocumentFileError(TDocumentFileError::dfeNotFound,
                                 QStringLiteral("The file \"%1\" was not found.").arg(astrPath));
    // A compressed study is a fraction of its text; a file beyond the cap is not one.
    if (objInfo.size() > cintMaxDocumentSize)
        throw TDocumentFileError(
            TDocumentFileError::dfeInvalid,
            QStringLiteral("The file \"%1\" is too large for a diagram file.").arg(astrPath));
    QFile objFile(astrPath);
    if (!objFile.open(QIODevice::ReadOnly))
        throw TDocumentFileError(
            TDocumentFileError::dfeInvalid,
            QStringLiteral("The file \"%1\" cannot be read: %2").arg(astrPath, objFile.errorString()));
    // The size was checked above; a file that grows meanwhile is still read only up to the cap. (Asking
    // for the cap itself would allocate it.)
    const QByteArray bytFile = objFile.read(qMin<qint64>(objFile.size(), cintMaxDocumentSize) + 1);
    // Errors during the read itself are reported as dfeInvalid, like a failed open.
    if (objFile.error() != QFileDevice::NoError)
        throw TDocumentFileError(
            TDocumentFileError::dfeInvalid,
            QStringLiteral("The file \"%1\" cannot be read: %2").arg(astrPath, objFile.errorString()));
    // The inflated text is held to the same cap as the file.
    QByteArray bytText = InflateDocument(bytFile, cintMaxDocumentSize);
    // Searching the bytes is far quicker than searching megabytes of text for a key that only
    // studies written by old versions hold.
    if (HoldsOld67DGKey(bytText))
        return RepairDocumentText(DecodeDocument(bytText)).toUtf8();
    // The common path stays in bytes: it checks UTF-8 without building a QString.
    if (!bytText.isValidUtf8())
        throw TDocumentFileError(TDocumentFileError::dfeInvalid,
                                 QStringLiteral("Not a diagram file: the text is not UTF-8."));
    if (bytText.startsWith("\xEF\xBB\xBF"))
        bytText.remove(0, 3); // the front of the buffer moves; nothing is copied
    return bytText;
}

QString ReadDocumentFile(const QString& astrPath)
{
    // Throws the same TDocumentFileError kinds as ReadDocumentFileUtf8.
    return QString::fromUtf8(ReadDocumentFileUtf8(astrPath));
}

QByteArray DocumentToFileBytes(const TKVLDataObject& aobjDocument)
{
    // Every item of one model holds the same catalogue data: its text is compressed once.
    return DataObjectToZlibStream(aobjDocument, QByteArray("\xEF\xBB\xBF"), QStringLiteral("Data"));
}

void WriteDocumentFile(const QString& astrPath, const QStringList& aarrLines)
{
    WriteDocumentBytes(astrPath, DocumentLinesToFileBytes(aarrLines));
}

void WriteDocumentFile(const QString& astrPath, const TKVLDataObject& aobjDocument)
{
    WriteDocumentBytes(astrPath, DocumentToFileBytes(aobjDocument));
}

void WriteDocumentBytes(const QString& astrPath, const QByteArray& abytFile)
{
    // All document writes go through WriteFileSafely.
    WriteFileSafely(astrPath, abytFile);
}

namespace {

[[noreturn]] void FailDocument(TKVLDataObject& aobjDocument, TDocumentFileError::TKind aenmKind,
                               const QString& astrDetail)
{
    // The document is emptied before the throw, so a caller never keeps a half-parsed tree.
    aobjDocument.SetItems({});
    aobjDocument.Data()->Clear();
    throw TDocumentFileError(aenmKind, astrDetail);
}

void CheckDocumentFormat(TKVLDataObject& aobjDocument)
{
    // FormatNo may be a number or a numeric string. A string that cannot be read as a number
    // throws inside AsFloat and counts as unsupported, like a missing value.
    const TKVLDataObjectItem* objFormat = aobjDocument.Data()->GetValue(QStringLiteral("FormatNo"));
    bool blnSupported = false;
    if (objFormat != nullptr && (objFormat->IsNumber() || objFormat->IsString())) {
        try {
            blnSupported = objFormat->AsFloat() == double(cintDocumentFormatNo);
        } catch (const TKVLError&) {
            blnSupported = false;
        }
    }
    if (!blnSupported)
        FailDocument(aobjDocument, TDocumentFileError::dfeUnavailable,
                     QStringLiteral("The diagram file has the format %1; this program reads format %2.")
                         .arg(objFormat ? objFormat->ToString().trimmed() : QStringLiteral("(none)"))
                         .arg(cintDocumentFormatNo));
}

} // namespace

void ParseDocumentText(const QString& astrText, TKVLDataObject& aobjDocument)
{
    // The lines are stored first; the Parse call without arguments below reads them.
    aobjDocument.SetItemsText(astrText);
    try {
        // The lines joined again are the text itself when every line ends with CR LF, as in every
        // file this program writes; parsing the text spares joining megabytes of lines.
        if (IsLinesText(astrText))
            aobjDocument.Parse(astrText);
        else
            aobjDocument.Parse();
    } catch (const TKVLError& objError) {
        // Any parse error becomes dfeInvalid with the parser's message.
        FailDocument(aobjDocument, TDocumentFileError::dfeInvalid,
                     QStringLiteral("Not a diagram file: %1").arg(objError.Message()));
    }
    // The format is checked only once the text has parsed.
    CheckDocumentFormat(aobjDocument);
}

void ParseDocumentUtf8(const QByteArray& abytText, TKVLDataObject& aobjDocument)
{
    // The bytes are parsed into the tree with no lines kept; ReadStudyFile stores the text
    // afterwards.
    aobjDocument.SetItems({});
    try {
        ParseDataObjectUtf8(aobjDocument, abytText, QStringLiteral("Data"));
    } catch (const TKVLError& objError) {
        FailDocument(aobjDocument, TDocumentFileError::dfeInvalid,
                     QStringLiteral("Not a diagram file: %1").arg(objError.Message()));
    }
    CheckDocumentFormat(aobjDocument);
}

// ---------------------------------------------------------------------------------------------------
// Components

QString ComponentDisplayName(const TKVLFmxLang& aobjLang, const TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary* objData = aobjComponent.GetDictionary(QStringLiteral("Data"));
    // The model type's text for the current locale, or the model number when that is empty.
    const QString strModelType = aobjLang.LocaleText(ReadText(objData, QStringLiteral("ModelType")));
    return strModelType.isEmpty() ? ReadText(objData, QStringLiteral("ModelNo")) : strModelType;
}

QString InvalidComponentMessage(const TKVLFmxLang& aobjLang, const TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary* objData = aobjComponent.GetDictionary(QStringLiteral("Data"));
    const QString strSubCategory = ReadText(objData, QStringLiteral("SubCategory"));
    // The third argument is ".SubCategory", or empty when there is no subcategory, so no stray dot
    // appears.
    return aobjLang.MessageFormat(
        QStringLiteral("ErrorInvlidComponent"),
        {ComponentDisplayName(aobjLang, aobjComponent), ReadText(objData, QStringLiteral("Category")),
         strSubCategory.isEmpty() ? QString() : QStringLiteral(".") + strSubCategory});
}

QString ComponentEntryNotice(const TKVLFmxLang& aobjLang, const TTSNComponentEntryError& aobjError)
{
    // A missing key has its own message. Otherwise the error's place chooses between the setting
    // message and the entry message.
    if (aobjError.IsMissing())
        return aobjLang.MessageFormat(QStringLiteral("ErrorComponentEntryMissing"), {aobjError.Key()});
    return aobjLang.MessageFormat(aobjError.Place() == TTSNComponentEntryError::tsnEntrySetting
                                      ? QStringLiteral("ErrorComponentSettingInvalid")
                                      : QStringLiteral("ErrorComponentEntryInvalid"),
                                  {aobjError.EntryText()});
}

namespace {

// Loads one entry of Components; the reason it could not be drawn, or an empty text.
QString LoadComponent(ITSNComponentHost& aobjHost, TKVLDataObjectItem& aobjItem)
{
    const TKVLFmxLang& objLang = aobjHost.MultiLang();
    TKVLDataObjectDictionary* objComponent = aobjItem.AsDictionary();
    // An entry that is not a dictionary is reported with its value text and is left unmarked.
    if (objComponent == nullptr)
        return objLang.MessageFormat(QStringLiteral("ErrorNotAComponent"),
                                     {TTSNComponentEntryError::ValueTextOf(aobjItem)});
    try {
        TTSNComponentClassPtr objClass =
            TTSNComponentFactory::GetInstanceOfComponent(aobjHost, *objComponent);
        // A null result from the factory means no class matches; the component is not marked.
        if (!objClass)
            return InvalidComponentMessage(objLang, *objComponent);
        // Load may throw. Both handlers below mark the stored component with the notice, so the
        // document keeps the reason.
        objClass->Load(*objComponent);
    } catch (const TTSNComponentEntryError& objError) {
        const QString strNotice = ComponentEntryNotice(objLang, objError);
        MarkNotDrawn(*objComponent, strNotice);
        return strNotice;
    } catch (const TKVLError& objError) {
        const QString strNotice = objLang.MessageFormat(QStringLiteral("ErrorComponentNotDrawn"), {objError.Message()});
        MarkNotDrawn(*objComponent, strNotice);
        return strNotice;
    }
    return QString();
}

} // namespace

QStringList LoadDocumentComponents(ITSNComponentHost& aobjHost, TKVLDataObjectArray& aarrComponents,
                                   const std::function<int()>& aevtPaneCount)
{
    QStringList arrNotices;
    // Notices number the components from 1 in the order of the array.
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        TKVLDataObjectItem* objItem = aarrComponents.GetValue(i);
        const QString strNotice = LoadComponent(aobjHost, *objItem);
        if (strNotice.isEmpty())
            continue;
        // A class that failed after adding its item must not get a second one.
        if (aevtPaneCount() <= i)
            AppendUndrawnItem(aobjHost, i, objItem, strNotice);
        const TKVLDataObjectDictionary* objComponent = objItem->AsDictionary();
        const QString strName =
            objComponent ? ComponentDisplayName(aobjHost.MultiLang(), *objComponent).simplified() : QString();
        // Gives "#4 Name: notice", or "#4: notice" when no name can be read.
        arrNotices << (strName.isEmpty() ? QStringLiteral("#%1: %2").arg(i + 1).arg(strNotice)
                                         : QStringLiteral("#%1 %2: %3").arg(i + 1).arg(strName, strNotice));
    }
    return arrNotices;
}

std::vector<TTSNUpdateListRow> CheckDocumentUpdates(ITSNComponentHost& aobjHost,
                                                    const TKVLDataObjectArray& aarrComponents)
{
    std::vector<TTSNUpdateListRow> arrRows;
    const TKVLFmxLang& objLang = aobjHost.MultiLang();
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* objComponent = aarrComponents.GetValue(i)->AsDictionary();
        // Entries that are not dictionaries were already reported while loading and are skipped
        // here.
        if (objComponent == nullptr)
            continue;
        TTSNComponentUpdateInfo objInfo;
        TTSNComponentUpdateType enmType = tsnNoUpdate;
        try {
            enmType = TTSNComponentClass::CheckUpdate(aobjHost, *objComponent, objInfo);
        } catch (const TKVLError&) {
            continue; // damaged bookkeeping: the component was listed when the document was loaded
        }
        TTSNUpdateListRow objRow;
        objRow.mintPosition = i + 1;
        objRow.mstrModel = ComponentDisplayName(objLang, *objComponent);
        objRow.mstrReplacement = QStringLiteral("-");
        objRow.mstrDescription =
            objLang.LocaleText(objInfo.mstrDBNotification).replace(QLatin1String("\r\n"), QLatin1String(" "));
        switch (enmType) {
        case tsnModified:
            // A modification is listed only when the database gives a notification for it.
            if (objRow.mstrDescription.isEmpty())
                continue;
            objRow.mstrUpdate = objLang.LabelText(QStringLiteral("Update.UpdateTypes.Modified"));
            break;
        case tsnUpdated:
            objRow.mstrUpdate = objLang.LabelText(QStringLiteral("Update.UpdateTypes.Updated"));
            break;
        case tsnDeprecated: {
            const TKVLDataObjectDictionary* objData = objComponent->GetDictionary(QStringLiteral("Data"));
            objRow.mstrUpdate = objLang.LabelText(QStringLiteral("Update.UpdateTypes.Deprecated"));
            // The database's replacement is used when it marks the model deprecated; otherwise the
            // one stored in the component is used.
            objRow.mstrReplacement = TTSNComponentClass::GetReplacedToModelTypes(
                aobjHost, ReadText(objData, QStringLiteral("Category")),
                ReadText(objData, QStringLiteral("Manufacturer")),
                objInfo.mintDBDeprecated != 0 ? objInfo.mstrDBReplacedTo : objInfo.mstrReplacedTo);
            break;
        }
        // Components that are unchanged or unregistered produce no row.
        case tsnNoUpdate:
        case tsnUnregistered:
            continue;
        }
        arrRows.push_back(objRow);
    }
    return arrRows;
}

// ---------------------------------------------------------------------------------------------------
// File dialogs

QString DocumentFileFilter(const TKVLFmxLang& aobjLang, bool ablnOpen)
{
    // Gives "Diagram files|*.tsnd". For opening, "|All files|*.*" is appended.
    QString strFilter = QStringLiteral("%1|*.%2").arg(
        LabelOrDefault(aobjLang, QStringLiteral("FileType.tsnd"), QStringLiteral("Diagram files")),
        QStringLiteral("tsnd"));
    if (ablnOpen)
        strFilter += QStringLiteral("|%1|*.*").arg(
            LabelOrDefault(aobjLang, QStringLiteral("FileType.all files"), QStringLiteral("All files")));
    return strFilter;
}

QString QtFileDialogFilter(const QString& astrFilter)
{
    const QStringList arrParts = astrFilter.split(QLatin1Char('|'));
    QStringList arrFilters;
    // Parts are read as label and pattern pairs, and a trailing odd part is ignored. "Diagram
    // files|*.tsnd|All files|*.*" becomes "Diagram files (*.tsnd);;All files (*)".
    for (qsizetype i = 0; i + 1 < arrParts.size(); i += 2) {
        QString strPatterns = arrParts.at(i + 1);
        // Semicolon-separated patterns become the space-separated form that Qt file dialogs
        // expect.
        strPatterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" means every file, also those without an extension.
        strPatterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        arrFilters << QStringLiteral("%1 (%2)").arg(arrParts.at(i), strPatterns);
    }
    return arrFilters.join(QLatin1String(";;"));
}

// ---------------------------------------------------------------------------------------------------
// TDiagramDocument

bool TDiagramDocument::IsDocumentModified() const
{
    // Away from the saved state of the history the study is modified; at it, an edit made without a
    // step still counts.
    if (mobjHistory && mobjHistory->IsModified())
        return true;
    // A study without a file is compared with the empty new document, and an opened one with the
    // document as read or last saved.
    const TKVLDataObject& objReference =
        IsNewDocument() ? mobjWindow.DocumentNew() : mobjWindow.DocumentOpen();
    return !mobjWindow.DocumentEdit().Compare(objReference);
}

QString TDiagramDocument::ChartTitle() const
{
    QString strCaption;
    try {
        // A damaged caption counts as empty.
        strCaption = mobjWindow.MultiLang().LocaleText(mobjWindow.DocumentEdit().ReadAsString("Caption"));
    } catch (const TKVLError&) {
        strCaption.clear();
    }
    // A single space stands in for an empty caption.
    return strCaption.isEmpty() ? QStringLiteral(" ") : strCaption;
}

void TDiagramDocument::ResetDocument()
{
    mobjWindow.ClearDiagramPane();
    // The document's curve nodes link to the chart's groups; the document is replaced below, so the
    // links go with it.
    mobjWindow.ClearChart();
    // The open document is emptied, and the edited one becomes a fresh parse of the new-document
    // template.
    TKVLDataObject& objOpen = mobjWindow.DocumentOpen();
    objOpen.SetItems({});
    objOpen.Data()->Clear();
    TKVLDataObject& objEdit = mobjWindow.DocumentEdit();
    objEdit.SetItems(mobjWindow.DocumentNew().Items());
    objEdit.Parse();
    if (mobjHistory)
        mobjHistory->Clear();
    // The empty path goes with the template content.
    mobjWindow.SetFilePath(QString());
}

void TDiagramDocument::OpenDocument(const QString& astrPath)
{
    // The study is reset before reading, so an unreadable file leaves an empty new study, unlike
    // FileOpen.
    ResetDocument();
    TKVLDataObject objStudy;
    if (ReadStudyFile(astrPath, objStudy))
        LoadStudy(astrPath, objStudy);
}

bool TDiagramDocument::ReadStudyFile(const QString& astrPath, TKVLDataObject& aobjStudy)
{
    try {
        // ParseDocumentUtf8 leaves no lines in the study. Storing the text from the same bytes
        // afterwards gives it both the tree and the lines.
        const QByteArray bytText = ReadDocumentFileUtf8(astrPath);
        ParseDocumentUtf8(bytText, aobjStudy);
        aobjStudy.SetItemsText(QString::fromUtf8(bytText));
        return true;
    } catch (const TDocumentFileError& objError) {
        // The localised message for the error kind, then the path in native form on its own line.
        mobjWindow.ShowError(mobjWindow.MultiLang().MessageText(objError.MessageKey()) +
                             QLatin1String("\r\n") + QDir::toNativeSeparators(astrPath));
        return false;
    }
}

void TDiagramDocument::LoadStudy(const QString& astrPath, const TKVLDataObject& aobjStudy)
{
    // The reset lets LoadStudy start from any current state, also when it is called directly after
    // a read.
    ResetDocument();
    // The edited document is DocumentOpen's lines parsed again: a copy of the tree just parsed from
    // them is the same and spares a second parse of a large study.
    TKVLDataObject& objOpen = mobjWindow.DocumentOpen();
    objOpen.Assign(aobjStudy);
    TKVLDataObject& objEdit = mobjWindow.DocumentEdit();
    objEdit.Assign(objOpen);
    // The file path is set before the components load, so the window already names the study.
    mobjWindow.SetFilePath(astrPath);
    ITSNComponentHost& objHost = mobjWindow.ComponentHost();
    objHost.ChartScene().SetTitle(ChartTitle());

    TKVLDataObjectArray* objComponents = ComponentsOf(objEdit);
    // The history is cleared after both documents hold the study, so no step reaches back before
    // it.
    if (mobjHistory)
        mobjHistory->Clear();
    if (objComponents == nullptr)
        return;
    const QStringList arrNotices =
        LoadDocumentComponents(objHost, *objComponents, [this] { return mobjWindow.DiagramItemCount(); });
    // The first pane item is selected whenever the study has any components.
    if (objComponents->GetCount() > 0)
        objHost.SelectDiagramItem(0);
    mobjWindow.StudyLoaded();
    if (!arrNotices.isEmpty())
        mobjWindow.ShowError(mobjWindow.MultiLang().MessageText(QStringLiteral("ErrorComponentsNotLoaded")) +
                             QStringLiteral("\r\n\r\n") + arrNotices.join(QLatin1String("\r\n")));
    // The update list comes after any load notices and lists only components that are
    // dictionaries.
    const std::vector<TTSNUpdateListRow> arrRows = CheckDocumentUpdates(objHost, *objComponents);
    if (!arrRows.empty())
        mobjWindow.ShowUpdateList(arrRows);
}

void TDiagramDocument::SaveDocument(const QString& astrPath)
{
    TKVLDataObject& objEdit = mobjWindow.DocumentEdit();
    // The edit document is written as text and split into lines, and these same lines are written
    // to the file.
    const QStringList arrLines = TextToLines(objEdit.ToString());
    WriteDocumentFile(astrPath, arrLines);
    // Both documents are set to the written lines, and DocumentOpen is parsed again, so
    // IsDocumentModified compares equal right after a save.
    objEdit.SetItems(arrLines);
    TKVLDataObject& objOpen = mobjWindow.DocumentOpen();
    objOpen.SetItems(arrLines);
    objOpen.Parse();
    if (mobjHistory)
        mobjHistory->SetClean();
    mobjWindow.SetFilePath(astrPath);
}

bool TDiagramDocument::OpenRecovered(const QString& astrRecoveryPath, const QString& astrStudyPath)
{
    TKVLDataObject objStudy;
    if (!ReadStudyFile(astrRecoveryPath, objStudy))
        return false;
    // The content comes from the recovery file, but the study takes the study path, so saving
    // writes over the study.
    LoadStudy(astrStudyPath, objStudy);
    // What is on disk under that name is older than what was recovered.
    if (mobjHistory)
        mobjHistory->Stack().resetClean();
    mobjWindow.UpdateUIState();
    return true;
}

bool TDiagramDocument::ConfirmSaveIfModified()
{
    if (!IsDocumentModified())
        return true;
    const TSaveAnswer enmAnswer = mobjWindow.AskSave(
        mobjWindow.MultiLang().MessageFormat(QStringLiteral("ConfirmSave"), {mobjWindow.FileName()}));
    // Cancel stops the calling command, No goes on without saving, and Yes saves first.
    switch (enmAnswer) {
    case TSaveAnswer::Cancel:
        return false;
    case TSaveAnswer::No:
        return true;
    case TSaveAnswer::Yes:
        break;
    }
    ToolBarSave();
    // A Save As dialog closed without a name leaves the study modified, and the command is
    // stopped.
    return !IsDocumentModified();
}

TDocumentFileDialogSetup TDiagramDocument::FileDialogSetup(bool ablnOpen) const
{
    TDocumentFileDialogSetup objSetup;
    objSetup.mstrFilter = DocumentFileFilter(mobjWindow.MultiLang(), ablnOpen);
    objSetup.mstrDefaultSuffix = QStringLiteral("tsnd");
    const QString strPath = mobjWindow.FilePath();
    // The dialog opens in the current file's folder, or in the documents folder for a study
    // without a file.
    objSetup.mstrFolder = strPath.isEmpty() ? mobjWindow.DocumentsFolder() : QFileInfo(strPath).path();
    // Only the save dialog gets a proposed file name.
    if (!ablnOpen)
        objSetup.mstrFileName = mobjWindow.FileName();
    return objSetup;
}

void TDiagramDocument::FileNew()
{
    if (!ConfirmSaveIfModified())
        return;
    ResetDocument();
    mobjWindow.UpdateUIState();
}

void TDiagramDocument::FileOpen()
{
    const QString strPath = mobjWindow.AskOpenFileName(FileDialogSetup(true));
    if (strPath.isEmpty())
        return;
    // The file is checked before the current study is closed: one that is no study leaves it as it was.
    TKVLDataObject objStudy;
    if (!ReadStudyFile(strPath, objStudy))
        return;
    if (!ConfirmSaveIfModified())
        return;
    LoadStudy(strPath, objStudy);
    mobjWindow.UpdateUIState();
}

void TDiagramDocument::FileSave()
{
    if (IsNewDocument()) {
        FileSaveAs(); // a document without a file has nowhere else to go
        return;
    }
    SaveDocument(mobjWindow.FilePath());
    mobjWindow.UpdateUIState();
}

void TDiagramDocument::FileSaveAs()
{
    const QString strPath = mobjWindow.AskSaveFileName(FileDialogSetup(false));
    if (strPath.isEmpty())
        return;
    SaveDocument(strPath);
    mobjWindow.UpdateUIState();
}

void TDiagramDocument::ToolBarSave()
{
    // FileSave also redirects a study without a file to FileSaveAs, so both branches end alike.
    if (IsNewDocument())
        FileSaveAs();
    else
        FileSave();
}

void TDiagramDocument::FileClose()
{
    if (!ConfirmSaveIfModified())
        return;
    ResetDocument();
    mobjWindow.UpdateUIState();
}

void TDiagramDocument::DiagramProperties()
{
    TKVLDataObject& objEdit = mobjWindow.DocumentEdit();
    const TKVLFmxLang& objLang = mobjWindow.MultiLang();
    // Raw stored texts; LocaleText picks the current locale's part of each for the dialog.
    const QString strCaptionText = objEdit.ReadAsString(QStringLiteral("Caption"));
    const QString strDescriptionText = objEdit.ReadAsString(QStringLiteral("Description"));
    TDiagramProperties objProperties;
    objProperties.mstrCaption = objLang.LocaleText(strCaptionText);
    objProperties.mstrDescription = objLang.LocaleText(strDescriptionText);
    objProperties.mobjTitleBlock = TTitleBlock::Read(*objEdit.Data());
    // A copy of the title block is kept to tell later whether the dialog changed it.
    const TTitleBlock objStoredBlock = objProperties.mobjTitleBlock;
    if (!mobjWindow.EditDiagramProperties(objProperties))
        return;
    // A text left as it was is not written back: OK alone must not make the document modified.
    auto objBefore = [&objEdit](const QString& astrKey) {
        const TKVLDataObjectItem* objValue = objEdit.Data()->GetValue(astrKey);
        return objValue ? objValue->ToString() : QString();
    };
    const QStringList arrKeys{QStringLiteral("Caption"), QStringLiteral("Description"), QStringLiteral("TitleBlock")};
    QStringList arrBefore;
    for (const QString& strKey : arrKeys)
        arrBefore << objBefore(strKey);
    // SetLocaleText puts the edited text into the stored text for the current locale.
    if (objProperties.mstrCaption != objLang.LocaleText(strCaptionText))
        objEdit.WriteAsString(QStringLiteral("Caption"),
                              objLang.SetLocaleText(strCaptionText, objProperties.mstrCaption));
    // Both sides go through TextToLines and LinesToText, so only differences that survive that
    // round trip count as a change.
    const QString strDescriptionLines = LinesToText(TextToLines(objProperties.mstrDescription));
    if (strDescriptionLines != LinesToText(TextToLines(objLang.LocaleText(strDescriptionText))))
        objEdit.WriteAsString(QStringLiteral("Description"),
                              objLang.SetLocaleText(strDescriptionText, strDescriptionLines));
    // Only operator== is used; the title block is written back only when it differs.
    if (!(objProperties.mobjTitleBlock == objStoredBlock))
        objProperties.mobjTitleBlock.Write(*objEdit.Data());
    if (mobjHistory) {
        // The step records the before and after values of all three keys, unchanged ones included.
        std::unique_ptr<TStudyStep> objStep = mobjHistory->NewStep(
            mobjHistory->StepText(QStringLiteral("StudyProperties"), QStringLiteral("Change the study properties")));
        for (qsizetype i = 0; i < arrKeys.size(); ++i)
            objStep->RecordValue(arrKeys.at(i), arrBefore.at(i), objBefore(arrKeys.at(i)));
        mobjHistory->Push(std::move(objStep));
    }
    // The chart title follows a changed caption at once.
    mobjWindow.ComponentHost().ChartScene().SetTitle(ChartTitle());
    mobjWindow.UpdateUIState();
}
