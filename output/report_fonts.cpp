/*
 * Gives the report a font family whose CJK radical characters do not share glyphs with ideographs.
 * ReportFontFamily tests the family with FontMapsRadicalsToIdeographs; when the test finds shared
 * glyphs, it asks fontconfig for the regular and bold font files and reads each face's tables. It
 * then rewrites the cmap in place so radicals map to glyph 0, replaces the name table with a
 * "<family> Report" name, and reassembles the face as a standalone font. That font is registered
 * as an application font. The chosen family is cached per input family for the process.
 */
#include "output/report_fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QProcess>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr char32_t cchrFirstRadical = 0x2E80; // CJK Radicals Supplement, then the Kangxi radicals
constexpr char32_t cchrLastRadical = 0x2FDF;

// Reads a big-endian value, returning 0 for any read past either end, so truncated font data
// yields zeros instead of overrunning the buffer.
quint16 U16(const QByteArray& abytData, qint64 aintAt)
{
    if (aintAt < 0 || aintAt + 2 > abytData.size())
        return 0;
    return qFromBigEndian<quint16>(abytData.constData() + aintAt);
}

quint32 U32(const QByteArray& abytData, qint64 aintAt)
{
    if (aintAt < 0 || aintAt + 4 > abytData.size())
        return 0;
    return qFromBigEndian<quint32>(abytData.constData() + aintAt);
}

// Appends in big-endian byte order, as every sfnt field is stored.
void Put16(QByteArray& abytData, quint16 aintValue)
{
    char arrBytes[2];
    qToBigEndian(aintValue, arrBytes);
    abytData.append(arrBytes, 2);
}

void Put32(QByteArray& abytData, quint32 aintValue)
{
    char arrBytes[4];
    qToBigEndian(aintValue, arrBytes);
    abytData.append(arrBytes, 4);
}

// The font file and face index fontconfig gives for a family and weight.
std::optional<std::pair<QString, int>> FontFile(const QString& astrFamily, bool ablnBold)
{
    QProcess objProcess;
    // fc-match prints the file path, a newline, then the face index within that file; the style
    // suffix picks the bold or regular face.
    objProcess.start(QStringLiteral("fc-match"),
                     {QStringLiteral("--format=%{file}\\n%{index}"),
                      astrFamily + (ablnBold ? QStringLiteral(":bold") : QStringLiteral(":regular"))});
    // A run longer than 10 seconds, or a nonzero exit, counts as no file.
    if (!objProcess.waitForFinished(10000) || objProcess.exitCode() != 0)
        return std::nullopt;
    const QStringList arrLines =
        QString::fromUtf8(objProcess.readAllStandardOutput()).split(QLatin1Char('\n'));
    if (arrLines.size() < 2 || arrLines[0].isEmpty())
        return std::nullopt;
    return std::pair{arrLines[0], arrLines[1].toInt()};
}

// The tag, offset and length of a 16-byte table directory record; the checksum at +4 is not kept.
struct TTableRecord
{
    quint32 mintTag;
    quint32 mintOffset;
    quint32 mintLength;
};

// The table records of the face at the index (a collection or a single font).
std::vector<TTableRecord> FaceTables(const QByteArray& abytFile, int aintFace)
{
    // A collection ("ttcf") stores the face count at 8 and face offsets from 12; a single font's
    // directory starts at 0.
    qint64 intFace = 0;
    if (abytFile.startsWith("ttcf")) {
        if (aintFace < 0 || quint32(aintFace) >= U32(abytFile, 8))
            return {};
        intFace = U32(abytFile, 12 + 4 * aintFace);
    }
    const int intTables = U16(abytFile, intFace + 4);
    std::vector<TTableRecord> arrTables;
    for (int i = 0; i < intTables; ++i) {
        // The table count is at +4 and the records follow the 12-byte offset table.
        const qint64 intRecord = intFace + 12 + 16 * i;
        const TTableRecord objRecord{U32(abytFile, intRecord), U32(abytFile, intRecord + 8),
                                     U32(abytFile, intRecord + 12)};
        // One table reaching past the file end empties the whole list, so the caller finds no cmap
        // and gives up.
        if (qint64(objRecord.mintOffset) + objRecord.mintLength > abytFile.size())
            return {};
        arrTables.push_back(objRecord);
    }
    return arrTables;
}

// Packs four characters big-endian, so "cmap" compares equal to the tag U32 reads from a record.
constexpr quint32 Tag(const char (&apszTag)[5])
{
    return quint32(quint8(apszTag[0])) << 24 | quint32(quint8(apszTag[1])) << 16 |
           quint32(quint8(apszTag[2])) << 8 | quint32(quint8(apszTag[3]));
}

// Writes outside the buffer are skipped silently, matching U16/U32.
void Set16(QByteArray& abytData, qint64 aintAt, quint16 aintValue)
{
    if (aintAt >= 0 && aintAt + 2 <= abytData.size())
        qToBigEndian(aintValue, abytData.data() + aintAt);
}

void Set32(QByteArray& abytData, qint64 aintAt, quint32 aintValue)
{
    if (aintAt >= 0 && aintAt + 4 <= abytData.size())
        qToBigEndian(aintValue, abytData.data() + aintAt);
}

bool IsRadical(quint32 aintCode)
{
    return aintCode >= cchrFirstRadical && aintCode <= cchrLastRadical;
}

// Unmaps the radicals in a format 4 subtable in place: their entries of the glyph array become 0. A
// radical in a segment mapped by a delta alone cannot be taken out: false.
bool UnmapRadicalsFormat4(QByteArray& abytCmap, qint64 aintTable)
{
    // Format 4 stores segCountX2 at +6; endCode starts at +14, and a 2-byte pad precedes
    // startCode, then idDelta and idRangeOffset. With 3 segments, the ends occupy +14..+19 and the
    // starts begin at +22.
    const int intSegments = U16(abytCmap, aintTable + 6) / 2;
    const qint64 intEnds = aintTable + 14, intStarts = intEnds + 2 * intSegments + 2;
    const qint64 intDeltas = intStarts + 2 * intSegments, intRanges = intDeltas + 2 * intSegments;
    for (int s = 0; s < intSegments; ++s) {
        const quint16 intStart = U16(abytCmap, intStarts + 2 * s), intEnd = U16(abytCmap, intEnds + 2 * s);
        if (intEnd < cchrFirstRadical || intStart > cchrLastRadical)
            continue;
        const quint16 intRange = U16(abytCmap, intRanges + 2 * s);
        // An idRangeOffset of 0 means glyph = code + delta, so there is no glyph-array entry to
        // clear.
        if (intRange == 0)
            return false;
        // Each entry sits idRangeOffset bytes past that offset's own slot, plus 2 per code after
        // the segment start. For a segment starting at 0x2E80, code 0x2E82 is 4 bytes further on.
        for (quint32 c = std::max<quint32>(intStart, cchrFirstRadical);
             c <= std::min<quint32>(intEnd, cchrLastRadical); ++c)
            Set16(abytCmap, intRanges + 2 * s + intRange + 2 * (c - intStart), 0);
    }
    return true;
}

// Unmaps the radicals in a format 12 subtable in place: a group of one radical points at glyph 0. A
// run of radicals on consecutive glyphs keeps them: such glyphs are the radicals' own, not shared.
void UnmapRadicalsFormat12(QByteArray& abytCmap, qint64 aintTable)
{
    // Format 12 stores the group count at +12, then 12-byte groups (start, end, start glyph) from
    // +16.
    const quint32 intGroups = U32(abytCmap, aintTable + 12);
    for (quint32 g = 0; g < intGroups; ++g) {
        const qint64 intGroup = aintTable + 16 + 12 * qint64(g);
        const quint32 intStart = U32(abytCmap, intGroup), intEnd = U32(abytCmap, intGroup + 4);
        if (intStart == intEnd && IsRadical(intStart))
            Set32(abytCmap, intGroup + 8, 0);
    }
}

// The character map with every radical that shares an ideograph's glyph unmapped, its layout as it
// was (a rewritten map would lose subtables the font's readers rely on). Empty when that cannot be.
QByteArray CharacterMapWithoutRadicals(QByteArray abytCmap)
{
    // The cmap header stores its subtable count at 2. The 8-byte encoding records begin at 4, with
    // each subtable offset at +4 within its record. Subtables in formats other than 4 and 12 pass
    // through unchanged.
    const int intSubtables = U16(abytCmap, 2);
    for (int i = 0; i < intSubtables; ++i) {
        const qint64 intOffset = U32(abytCmap, 8 + 8 * i);
        const quint16 intFormat = U16(abytCmap, intOffset);
        if (intFormat == 4 && !UnmapRadicalsFormat4(abytCmap, intOffset))
            return {};
        if (intFormat == 12)
            UnmapRadicalsFormat12(abytCmap, intOffset);
    }
    return abytCmap;
}

// A name table with the family, subfamily, full and PostScript names only (Windows, English).
QByteArray WriteNames(const QString& astrFamily, const QString& astrSubfamily)
{
    // Spaces are dropped from the PostScript name, so "Serif Report" with "Bold" becomes
    // "SerifReport-Bold".
    QString strPostScript = astrFamily + QLatin1Char('-') + astrSubfamily;
    strPostScript.remove(QLatin1Char(' '));
    const std::pair<quint16, QString> arrNames[] = {{1, astrFamily},
                                                    {2, astrSubfamily},
                                                    {4, astrFamily + QLatin1Char(' ') + astrSubfamily},
                                                    {6, strPostScript}};
    QByteArray bytStrings;
    QByteArray bytTable;
    // Format 0, four records, and the strings begin after 6 + 12 × 4 = 54 bytes.
    Put16(bytTable, 0);
    Put16(bytTable, quint16(std::size(arrNames)));
    Put16(bytTable, quint16(6 + 12 * std::size(arrNames)));
    for (const auto& [intId, strText] : arrNames) {
        QByteArray bytText;
        // Strings are stored as UTF-16 big-endian, as the Windows Unicode platform requires.
        for (const QChar chrChar : strText)
            Put16(bytText, chrChar.unicode());
        // Each record holds platform 3, encoding 1, language 0x409, the name ID, the byte length
        // and the offset into string storage.
        Put16(bytTable, 3);
        Put16(bytTable, 1);
        Put16(bytTable, 0x409);
        Put16(bytTable, intId);
        Put16(bytTable, quint16(bytText.size()));
        Put16(bytTable, quint16(bytStrings.size()));
        bytStrings += bytText;
    }
    return bytTable + bytStrings;
}

// The face as a font file of its own, its cmap without the radicals and its names the given ones.
QByteArray FaceWithoutRadicals(const QByteArray& abytFile, int aintFace, const QString& astrFamily,
                               const QString& astrSubfamily)
{
    // An unreadable face gives no tables, and the missing cmap then returns empty.
    const std::vector<TTableRecord> arrTables = FaceTables(abytFile, aintFace);
    std::map<quint32, QByteArray> objTables;
    for (const TTableRecord& objRecord : arrTables)
        objTables[objRecord.mintTag] = abytFile.mid(objRecord.mintOffset, objRecord.mintLength);
    if (!objTables.count(Tag("cmap")) || !objTables.count(Tag("name")))
        return {};
    objTables[Tag("cmap")] = CharacterMapWithoutRadicals(objTables[Tag("cmap")]);
    if (objTables[Tag("cmap")].isEmpty())
        return {};
    objTables[Tag("name")] = WriteNames(astrFamily, astrSubfamily);

    // The face's offset is read again so the new font keeps its sfnt version.
    const qint64 intFace = abytFile.startsWith("ttcf") ? U32(abytFile, 12 + 4 * aintFace) : 0;
    QByteArray bytFont;
    Put32(bytFont, U32(abytFile, intFace)); // the face's own sfnt version ("OTTO" or 1.0)
    const quint16 intCount = quint16(objTables.size());
    // searchRange uses the largest power of two not above the count. With 14 tables, power 8 and
    // log 3 give searchRange 128 and rangeShift 224 − 128 = 96.
    quint16 intPower = 1, intLog = 0;
    while (intPower * 2 <= intCount) {
        intPower *= 2;
        ++intLog;
    }
    Put16(bytFont, intCount);
    Put16(bytFont, quint16(intPower * 16));
    Put16(bytFont, intLog);
    Put16(bytFont, quint16(intCount * 16 - intPower * 16));
    // Data starts after the 12-byte header and one 16-byte record per table; the std::map visits
    // tags in ascending order, as the directory needs.
    quint32 intOffset = 12 + 16 * quint32(intCount);
    QByteArray bytData;
    for (const auto& [intTag, bytTable] : objTables) {
        quint32 intSum = 0;
        QByteArray bytPadded = bytTable;
        // Tables are padded to 4 bytes, and the checksum sums 32-bit words with wraparound. The
        // recorded length stays unpadded.
        bytPadded.append(QByteArray((4 - bytPadded.size() % 4) % 4, '\0'));
        for (qint64 i = 0; i < bytPadded.size(); i += 4)
            intSum += U32(bytPadded, i);
        Put32(bytFont, intTag);
        Put32(bytFont, intSum);
        Put32(bytFont, intOffset);
        Put32(bytFont, quint32(bytTable.size()));
        intOffset += quint32(bytPadded.size());
        bytData += bytPadded;
    }
    return bytFont + bytData;
}

QString MakePrivateCopy(const QString& astrFamily)
{
    const QString strCopy = astrFamily + QStringLiteral(" Report");
    bool blnAny = false;
    // The regular and bold faces are each copied; one failing does not stop the other.
    for (const bool blnBold : {false, true}) {
        const std::optional<std::pair<QString, int>> objFile = FontFile(astrFamily, blnBold);
        if (!objFile)
            continue;
        QFile objInput(objFile->first);
        if (!objInput.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytFont =
            FaceWithoutRadicals(objInput.readAll(), objFile->second, strCopy,
                                blnBold ? QStringLiteral("Bold") : QStringLiteral("Regular"));
        // addApplicationFontFromData gives -1 when Qt rejects the data.
        if (!bytFont.isEmpty() && QFontDatabase::addApplicationFontFromData(bytFont) >= 0)
            blnAny = true;
    }
    // The copy stands in only when it really lost the radicals.
    return blnAny && !FontMapsRadicalsToIdeographs(strCopy) && QFontDatabase::families().contains(strCopy)
               ? strCopy
               : astrFamily;
}

} // namespace

bool FontMapsRadicalsToIdeographs(const QString& astrFamily)
{
    // QFont may resolve to a fallback family, so the test covers whatever font is actually used.
    const QRawFont objRaw = QRawFont::fromFont(QFont(astrFamily));
    if (!objRaw.isValid())
        return false;
    for (char32_t chrRadical = 0x2F00; chrRadical <= 0x2FD5; ++chrRadical) {
        const QString strRadical = QString::fromUcs4(&chrRadical, 1);
        // Under NFKC a radical becomes its ideograph; radicals it leaves unchanged have nothing to
        // share.
        const QString strIdeograph = strRadical.normalized(QString::NormalizationForm_KC);
        if (strIdeograph == strRadical)
            continue;
        const QList<quint32> arrRadical = objRaw.glyphIndexesForString(strRadical);
        const QList<quint32> arrIdeograph = objRaw.glyphIndexesForString(strIdeograph);
        // Glyph 0 means unmapped. An identical glyph list for both strings means the radical
        // reuses the ideograph's glyph.
        if (!arrRadical.isEmpty() && arrRadical.front() != 0 && arrRadical == arrIdeograph)
            return true;
    }
    return false;
}

QString ReportFontFamily(const QString& astrFamily)
{
    // The cache keeps every answer, including families returned unchanged, so fc-match and the
    // copying run once per family.
    static QHash<QString, QString> sobjFamilies;
    if (astrFamily.isEmpty())
        return astrFamily;
    auto itrFamily = sobjFamilies.constFind(astrFamily);
    if (itrFamily == sobjFamilies.constEnd())
        itrFamily = sobjFamilies.insert(
            astrFamily, FontMapsRadicalsToIdeographs(astrFamily) ? MakePrivateCopy(astrFamily) : astrFamily);
    return *itrFamily;
}
