/*
 * Reads a language's scale list and its print scale files into plain structures, and turns a
 * scale's stored ranges into log-log drawing geometry. The list readers treat members of the wrong
 * kind as missing instead of failing, and the row choosers pick what a list preselects. The path
 * builders accept only keys that the list names and that are plain file names. LoadPrintScale
 * clears the caller's data object, parses the file and hands it to PrintScaleFromData, which
 * validates geometry through TScaleGeometry::Read and checks the paper size, throwing TKVLError
 * with a language message or an English fallback. Every geometry method derives from OffsetXY,
 * which is recomputed on each call.
 */
#include "output/scale.h"

#include "curves/chart_coordinates.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"
#include "foundation/text_formats.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace {

// ScaleEntries and ScaleEntry both reach a kind's object through this lookup and treat a null
// result as no entries.
const TKVLDataObjectDictionary* KindOf(const TKVLDataObjectDictionary& aobjScaleList, const QString& astrKind)
{
    return aobjScaleList.GetDictionary(astrKind);
}

// Scale data is shipped and edited by hand: a member of the wrong kind reads like a missing one.
QString TextOf(const TKVLDataObjectDictionary& aobjEntry, const QString& astrKey)
{
    try {
        return aobjEntry.ReadAsString(astrKey);
    } catch (const TKVLError&) {
        return QString();
    }
}

// A missing flag reads false through the default, and one that cannot be read as a boolean also
// reads false, so an entry is a default only when it says so.
bool FlagOf(const TKVLDataObjectDictionary& aobjEntry, const QString& astrKey)
{
    try {
        return aobjEntry.ReadAsBoolean(astrKey, false);
    } catch (const TKVLError&) {
        return false;
    }
}

// A number member as the scale reads it; nullopt when it is there but is not a number.
std::optional<double> NumberOf(const TKVLDataObjectDictionary& aobjEntry, const QString& astrKey)
{
    try {
        // A missing member reads as 0.0 through the default, so it is not nullopt;
        // TScaleGeometry::Read then refuses that 0 where a positive value is needed.
        const double dblValue = aobjEntry.ReadAsFloat(astrKey, 0.0);
        // NaN and infinities count as not a number, so callers never receive them.
        if (!std::isfinite(dblValue))
            return std::nullopt;
        return dblValue;
    } catch (const TKVLError&) {
        return std::nullopt;
    }
}

// Used for the optional sections of a print scale file: a missing section, a missing member and a
// non-number all give 0.
double NumberOrZero(const TKVLDataObjectDictionary* aobjEntry, const QString& astrKey)
{
    if (aobjEntry == nullptr)
        return 0.0;
    return NumberOf(*aobjEntry, astrKey).value_or(0.0);
}

} // namespace

QList<TScaleListEntry> ScaleEntries(const TKVLDataObjectDictionary& aobjScaleList, const QString& astrKind)
{
    QList<TScaleListEntry> arrEntries;
    const TKVLDataObjectDictionary* objKind = KindOf(aobjScaleList, astrKind);
    if (objKind == nullptr)
        return arrEntries;
    // Entries follow the object's index order; an item that is not an object is skipped, so a row
    // of the result need not match the same index in the list.
    for (int i = 0; i < objKind->GetCount(); ++i) {
        const TKVLDataObjectItem* objItem = objKind->GetValueFromIndex(i);
        const TKVLDataObjectDictionary* objEntry = objItem ? objItem->AsDictionary() : nullptr;
        if (objEntry == nullptr)
            continue;
        // The key is the member's name in the kind object; a missing Name, RangeA or RangeS reads
        // as empty text.
        arrEntries.append({objKind->GetKey(i), TextOf(*objEntry, "Name"), TextOf(*objEntry, "RangeA"),
                           TextOf(*objEntry, "RangeS"), FlagOf(*objEntry, "Default")});
    }
    return arrEntries;
}

QList<TScaleFormat> ScaleFormats(const TKVLDataObjectDictionary& aobjScaleList)
{
    QList<TScaleFormat> arrFormats;
    const TKVLDataObjectArray* objFormats = aobjScaleList.GetArray("Format");
    if (objFormats == nullptr)
        return arrFormats;
    // Elements of "Format" that are not objects are skipped, keeping the others in array order.
    for (int i = 0; i < objFormats->GetCount(); ++i) {
        const TKVLDataObjectItem* objItem = objFormats->GetValue(i);
        const TKVLDataObjectDictionary* objFormat = objItem ? objItem->AsDictionary() : nullptr;
        if (objFormat == nullptr)
            continue;
        arrFormats.append({TextOf(*objFormat, "Name"), TextOf(*objFormat, "Version"),
                           TextOf(*objFormat, "Extension"), FlagOf(*objFormat, "Default")});
    }
    return arrFormats;
}

const TKVLDataObjectDictionary* ScaleEntry(const TKVLDataObjectDictionary& aobjScaleList,
                                           const QString& astrKind, const QString& astrKey)
{
    const TKVLDataObjectDictionary* objKind = KindOf(aobjScaleList, astrKind);
    // An empty key returns null before any lookup, so an unset remembered key never matches an
    // entry.
    if (objKind == nullptr || astrKey.isEmpty())
        return nullptr;
    return objKind->GetDictionary(astrKey);
}

QString GetDefaultScaleName(const TKVLDataObjectDictionary& aobjScaleList, const QString& astrKind)
{
    // This takes the first default, while ChooseScaleRow takes the last: with defaults at rows 1
    // and 3, this returns row 1's key and ChooseScaleRow returns 3.
    for (const TScaleListEntry& objEntry : ScaleEntries(aobjScaleList, astrKind))
        if (objEntry.mblnDefault)
            return objEntry.mstrKey;
    return QString();
}

int ChooseScaleRow(const QList<TScaleListEntry>& aarrEntries, const QString& astrRemembered)
{
    int intDefault = -1;
    for (int i = 0; i < aarrEntries.size(); ++i) {
        // The remembered key wins as soon as it is met; otherwise the scan goes on, so intDefault
        // ends on the last default. Entries [A, B default, C default]: remembered "A" gives 0,
        // remembered "" gives 2.
        if (!astrRemembered.isEmpty() && aarrEntries[i].mstrKey == astrRemembered)
            return i;
        if (aarrEntries[i].mblnDefault)
            intDefault = i;
    }
    if (intDefault >= 0)
        return intDefault;
    return aarrEntries.isEmpty() ? -1 : 0;
}

int ChooseFormatRow(const QList<TScaleFormat>& aarrFormats, const QString& astrRememberedVersion)
{
    int intDefault = -1;
    for (int i = 0; i < aarrFormats.size(); ++i) {
        // Unlike ChooseScaleRow, an empty remembered version is compared too, so it selects a
        // format whose version is empty.
        if (aarrFormats[i].mstrVersion == astrRememberedVersion)
            return i;
        if (aarrFormats[i].mblnDefault)
            intDefault = i;
    }
    if (intDefault >= 0)
        return intDefault;
    return aarrFormats.isEmpty() ? -1 : 0;
}

bool IsPlainScaleKey(const QString& astrKey)
{
    // trimmed() also refuses a key of blanks only. "Scale A" passes; "../x" fails on '/', "C:x" on
    // ':'.
    if (astrKey.trimmed().isEmpty() || astrKey == "." || astrKey == "..")
        return false;
    for (const QChar chr : astrKey)
        if (chr == '/' || chr == '\\' || chr == ':' || chr.category() == QChar::Other_Control)
            return false;
    return true;
}

QString PrintScaleFilePath(const QString& astrScaleFolder, const TKVLDataObjectDictionary& aobjScaleList,
                           const QString& astrKey)
{
    // Both checks are needed: the hand-edited list could name a key with a separator, and a plain
    // key alone need not be one the list names.
    if (!IsPlainScaleKey(astrKey) || ScaleEntry(aobjScaleList, cstrScaleKindPrint, astrKey) == nullptr)
        return QString();
    return QDir(astrScaleFolder).filePath(astrKey + ".json");
}

QString ExportTemplateFilePath(const QString& astrScaleFolder, const TKVLDataObjectDictionary& aobjScaleList,
                               const QString& astrKey, const TScaleFormat& aobjFormat)
{
    if (!IsPlainScaleKey(astrKey) || ScaleEntry(aobjScaleList, cstrScaleKindExport, astrKey) == nullptr)
        return QString();
    // The version and extension come from the list too; they must not add a folder either.
    const QString strName = aobjFormat.mstrVersion.isEmpty()
                                ? astrKey + "." + aobjFormat.mstrExtension
                                : astrKey + " " + aobjFormat.mstrVersion + "." + aobjFormat.mstrExtension;
    // Key "Scale A", version "2000", extension "dxf" gives "Scale A 2000.dxf", and an empty
    // version gives "Scale A.dxf"; a '/' or ':' in the version or extension refuses the whole
    // name.
    if (!IsPlainScaleKey(strName))
        return QString();
    return QDir(astrScaleFolder).filePath(strName);
}

namespace {

// The language's text, else the English one: the command line generates templates without a language
// loaded, and an error must never read empty.
QString ScaleMessage(const TKVLFmxLang& aobjLang, const char* astrKey, const QVariantList& aarrArgs)
{
    // MessageFormat is used only when there are arguments to fill in.
    const QString strText = aarrArgs.isEmpty() ? aobjLang.MessageText(astrKey) : aobjLang.MessageFormat(astrKey, aarrArgs);
    if (!strText.trimmed().isEmpty())
        return strText;
    // The fallback is chosen by key: any key other than the file-not-found one gets the
    // invalid-value text. Arguments {"S1", "MinA", "0"} fill %1 to %3 in order: "The scale "S1"
    // cannot be used: its MinA (0) …".
    if (qstrcmp(astrKey, "ErrorPrintScaleFileNotFound") == 0)
        return QStringLiteral("The print scale file was not found.");
    QString strFallback = QStringLiteral("The scale \"%1\" cannot be used: its %2 (%3) must be a positive number "
                                         "and its minimum below its maximum.");
    for (const QVariant& objArg : aarrArgs)
        strFallback = strFallback.arg(objArg.toString());
    return strFallback;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Geometry

TScaleGeometry TScaleGeometry::Read(const TKVLDataObjectDictionary& aobjEntry, const QString& astrScaleName,
                                    const TKVLFmxLang& aobjLang)
{
    auto Refuse = [&](const QString& astrMember, const QString& astrValue) {
        // Refuse always throws, so Finite dereferences the optional only when it holds a value.
        throw TKVLError(
            ScaleMessage(aobjLang, "ErrorInvalidScaleValue", {astrScaleName, astrMember, astrValue}));
    };
    auto ValueText = [&](const QString& astrMember) {
        try {
            // The raw text goes into the message: a missing member shows "0", matching how
            // NumberOf reads it, and a value that cannot be read as text shows "?".
            return aobjEntry.ReadAsString(astrMember, "0");
        } catch (const TKVLError&) {
            return QStringLiteral("?");
        }
    };
    // Every value must be finite in single precision, as the scale keeps it.
    auto Finite = [&](const QString& astrMember) {
        const std::optional<double> dblValue = NumberOf(aobjEntry, astrMember);
        // A double such as 1e300 is finite but turns into infinity as a float, so it is refused
        // here.
        if (!dblValue || !std::isfinite(static_cast<float>(*dblValue)))
            Refuse(astrMember, ValueText(astrMember));
        return static_cast<float>(*dblValue);
    };
    auto Positive = [&](const QString& astrMember) {
        const float sngValue = Finite(astrMember);
        // Zero and negatives are refused, and so is a missing member because it reads as 0; X and
        // Y may be zero or negative.
        if (!(sngValue > 0.0f))
            Refuse(astrMember, ValueText(astrMember));
        return sngValue;
    };

    TScaleGeometry objGeometry;
    objGeometry.msngX = Finite("X");
    objGeometry.msngY = Finite("Y");
    objGeometry.msngMinA = Positive("MinA");
    objGeometry.msngMaxA = Positive("MaxA");
    objGeometry.msngMinS = Positive("MinS");
    objGeometry.msngMaxS = Positive("MaxS");
    objGeometry.msngDecadeSize = Positive("DecadeSize");
    // Equal bounds are refused as a range of no width: MinA and MaxA both 10 reports member
    // "MinA-MaxA" with value "10-10".
    if (!(objGeometry.msngMinA < objGeometry.msngMaxA))
        Refuse("MinA-MaxA", ValueText("MinA") + "-" + ValueText("MaxA"));
    if (!(objGeometry.msngMinS < objGeometry.msngMaxS))
        Refuse("MinS-MaxS", ValueText("MinS") + "-" + ValueText("MaxS"));
    return objGeometry;
}

QPointF TScaleGeometry::OffsetXY() const
{
    // Example: MinA 1, DecadeSize 50, X 20 gives log10(1)·50 − 20 = −20 as the X offset.
    return QPointF(std::log10(double(msngMinA)) * msngDecadeSize - msngX,
                   std::log10(double(msngMinS)) * msngDecadeSize - msngY);
}

TChartRect TScaleGeometry::RangeAS() const
{
    return TChartRect{msngMinA, msngMaxS, msngMaxA, msngMinS};
}

TChartRect TScaleGeometry::DrawingRect() const
{
    const QPointF recOffset = OffsetXY();
    // The right edge is log10(MaxA)·DecadeSize − offset: with the OffsetXY example and MaxA 1000,
    // that is 3·50 + 20 = 170, so the drawing spans X 20 to 170.
    return TChartRect{msngX, std::log10(double(msngMaxS)) * msngDecadeSize - recOffset.y(),
                      std::log10(double(msngMaxA)) * msngDecadeSize - recOffset.x(), msngY};
}

QPointF TScaleGeometry::AStoXY(const QPointF& arecAS) const
{
    QPointF recXY;
    // OffsetXY is recomputed here and in XYtoAS on every call, at the cost of two log10 each.
    TChartCoordinates::AStoXY(arecAS, recXY, msngDecadeSize, OffsetXY());
    return recXY;
}

QPointF TScaleGeometry::XYtoAS(const QPointF& arecXY) const
{
    QPointF recAS;
    TChartCoordinates::XYtoAS(arecXY, recAS, msngDecadeSize, OffsetXY());
    return recAS;
}

// ---------------------------------------------------------------------------------------------
// Print scale files

QPointF TPrintScale::SheetOrigin() const
{
    // Paper 297 × 210 and document 250 × 180 give (23.5, 195): the sheet's bottom edge lies 195 mm
    // below the paper's top edge.
    return QPointF((mrecPaperSize.width() - mrecDocumentSize.width()) / 2.0,
                   (mrecPaperSize.height() + mrecDocumentSize.height()) / 2.0);
}

TPrintScale PrintScaleFromData(const TKVLDataObjectDictionary& aobjData, const QString& astrKey,
                               const TKVLFmxLang& aobjLang)
{
    TPrintScale objScale;
    objScale.mstrKey = astrKey;
    const TKVLDataObjectDictionary* objInfo = aobjData.GetDictionary("Info");
    const TKVLDataObjectDictionary objEmpty;
    // A missing "Info" is read as an empty dictionary, so every member reads 0 and the scale is
    // refused for MinA with a scale error rather than for a missing section.
    objScale.mobjInfo = TScaleGeometry::Read(objInfo ? *objInfo : objEmpty, astrKey, aobjLang);

    const TKVLDataObjectDictionary* objPaper = aobjData.GetDictionary("PaperSize");
    objScale.mrecPaperSize = QSizeF(NumberOrZero(objPaper, "Width"), NumberOrZero(objPaper, "Height"));
    // A missing "PaperSize" reads 0 × 0 and is refused, with "0 x 0" shown in the message.
    if (!(objScale.mrecPaperSize.width() > 0) || !(objScale.mrecPaperSize.height() > 0))
        throw TKVLError(ScaleMessage(
            aobjLang, "ErrorInvalidScaleValue",
            {astrKey, QStringLiteral("PaperSize"),
             QString("%1 x %2").arg(TKVLJSONHelper::NumberToText(objScale.mrecPaperSize.width()),
                                    TKVLJSONHelper::NumberToText(objScale.mrecPaperSize.height()))}));
    const TKVLDataObjectDictionary* objDocument = aobjData.GetDictionary("DocumentSize");
    // Document size and offsets are not checked; missing ones are zero, and a zero document size
    // puts SheetOrigin at the paper's centre.
    objScale.mrecDocumentSize =
        QSizeF(NumberOrZero(objDocument, "Width"), NumberOrZero(objDocument, "Height"));
    const TKVLDataObjectDictionary* objOffset = aobjData.GetDictionary("DrawingOffset");
    objScale.mrecScaleOffset = QPointF(NumberOrZero(objOffset, "ScaleX"), NumberOrZero(objOffset, "ScaleY"));
    objScale.mrecCurveOffset = QPointF(NumberOrZero(objOffset, "CurveX"), NumberOrZero(objOffset, "CurveY"));

    const TKVLDataObjectDictionary* objDrawings = aobjData.GetDictionary("Drawings");
    // A missing "Drawings" leaves the scale without layers; layers keep the object's index order.
    for (int i = 0; objDrawings && i < objDrawings->GetCount(); ++i) {
        const TKVLDataObjectItem* objItem = objDrawings->GetValueFromIndex(i);
        const TKVLDataObjectDictionary* objLayer = objItem ? objItem->AsDictionary() : nullptr;
        if (objLayer == nullptr)
            continue;
        TScaleDrawing objDrawing;
        objDrawing.mstrName = objDrawings->GetKey(i);
        try {
            // A colour that FromWebColor refuses draws the layer in black.
            objDrawing.mclrColor = QColor::fromRgb(TKVLColorHelper::FromWebColor(TextOf(*objLayer, "Color")));
        } catch (const TKVLError&) {
            objDrawing.mclrColor = Qt::black;
        }
        // A negative thickness is clamped to 0; a missing one reads 0.
        objDrawing.mdblThickness = qMax(0.0, NumberOrZero(objLayer, "Thickness"));
        if (const TKVLDataObjectArray* objPath = objLayer->GetArray("Path")) {
            objDrawing.marrSegments.reserve(objPath->GetCount());
            for (int j = 0; j < objPath->GetCount(); ++j) {
                const TKVLDataObjectItem* objSegment = objPath->GetValue(j);
                const TKVLDataObjectArray* arrNumbers = objSegment ? objSegment->AsArray() : nullptr;
                // A segment is x1, y1, x2, y2; arrays of another length are skipped, as are lines
                // with a non-finite coordinate.
                if (arrNumbers == nullptr || arrNumbers->GetCount() != 4)
                    continue;
                try {
                    const QLineF recLine(arrNumbers->ReadAsFloat(0), arrNumbers->ReadAsFloat(1),
                                         arrNumbers->ReadAsFloat(2), arrNumbers->ReadAsFloat(3));
                    if (std::isfinite(recLine.x1()) && std::isfinite(recLine.y1()) &&
                        std::isfinite(recLine.x2()) && std::isfinite(recLine.y2()))
                        objDrawing.marrSegments.push_back(recLine);
                } catch (const TKVLError&) {
                    // A segment that is not four numbers is left out of the drawing.
                }
            }
        }
        // The layer is kept even when none of its segments were usable.
        objScale.marrDrawings.push_back(std::move(objDrawing));
    }
    return objScale;
}

TPrintScale LoadPrintScale(const QString& astrScaleFolder, const TKVLDataObjectDictionary& aobjScaleList,
                           const QString& astrKey, const TKVLFmxLang& aobjLang, TKVLDataObject& aobjData)
{
    // Clearing first means a load that fails leaves no text or data from the previous scale in the
    // caller's object.
    aobjData.SetItems({});
    aobjData.Data()->Clear();
    const QString strPath = PrintScaleFilePath(astrScaleFolder, aobjScaleList, astrKey);
    // A key outside the list, a key that is not plain and a missing file all report the same
    // not-found error.
    if (strPath.isEmpty() || !QFileInfo(strPath).isFile())
        throw TKVLError(ScaleMessage(aobjLang, "ErrorPrintScaleFileNotFound", {}));
    aobjData.SetItems(TextToLines(ReadTextFile(strPath)));
    try {
        aobjData.Parse();
    } catch (const TKVLError& objError) {
        // Data is cleared again so that partly parsed data does not remain after a parse error.
        aobjData.Data()->Clear();
        throw TKVLError(ScaleMessage(aobjLang, "ErrorInvalidScaleValue",
                                     {astrKey, QStringLiteral("JSON"), objError.Message()}));
    }
    // Geometry and paper errors thrown from here leave the parsed data in aobjData.
    return PrintScaleFromData(*aobjData.Data(), astrKey, aobjLang);
}
