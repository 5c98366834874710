/*
 * Reads and writes ASCII DXF drawings as sections of group-code/value pairs. LoadFromBytes chooses
 * UTF-8 or ANSI from the $ACADVER value found in the raw bytes, then decodes the text. A
 * TKVLDxfReader splits that text into lines and hands out code/value pairs. ReadSections makes a
 * section object by name and lets it read its own pairs. Saving goes the other way: each section
 * writes through a TKVLDxfWriter in the same encoding, followed by an EOF pair. The header
 * accessors go through RequiredHeader, which throws when the drawing has no HEADER section.
 */
#include "output/dxf/dxf.h"

#include "foundation/safe_write.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

// ---- versions ----

bool DxfVersionIsModern(const QString& astrVersion)
{
    // Plain string comparison, which orders versions correctly for strings of the form
    // DxfVersionIsKnown accepts: same "AC" prefix and same length, so the four digits decide.
    return astrVersion >= cstrDxfVersion2000;
}

bool DxfVersionHasLongNames(const QString& astrVersion)
{
    return astrVersion >= cstrDxfVersion2007;
}

bool DxfVersionIsKnown(const QString& astrVersion)
{
    // Exactly "AC" and four digits, case-sensitive and with no surrounding blanks, so a lower-case
    // or padded value is not known.
    static const QRegularExpression cobjVersion(QStringLiteral("^AC[0-9]{4}$"));
    return cobjVersion.match(astrVersion).hasMatch();
}

// ---- reader ----

TKVLDxfReader::TKVLDxfReader(QString astrText) : mstrText(std::move(astrText))
{
    // Splits the text once into (start, length) spans. \n, \r and \r\n each end one line, and two
    // breaks in a row give a zero-length line. The reserve of a size/8 lines is only a first
    // guess.
    const QChar* arrChars = mstrText.constData();
    const qsizetype intSize = mstrText.size();
    marrLines.reserve(std::size_t(intSize / 8));
    qsizetype intStart = 0;
    for (qsizetype i = 0; i < intSize; ++i) {
        const char16_t chrChar = arrChars[i].unicode();
        if (chrChar != u'\n' && chrChar != u'\r')
            continue;
        marrLines.emplace_back(intStart, i - intStart);
        if (chrChar == u'\r' && i + 1 < intSize && arrChars[i + 1] == QLatin1Char('\n'))
            ++i;
        intStart = i + 1;
    }
    // A last line without a trailing break is kept; a trailing break adds no empty line after it.
    if (intStart < intSize)
        marrLines.emplace_back(intStart, intSize - intStart);
}

// The view points into mstrText, so it stays valid only while this reader lives.
bool TKVLDxfReader::NextLine(QStringView& astrLine)
{
    if (mintNextLine >= int(marrLines.size()))
        return false;
    const auto& [intStart, intLength] = marrLines[std::size_t(mintNextLine++)];
    astrLine = QStringView(mstrText).mid(intStart, intLength);
    return true;
}

void TKVLDxfReader::RaiseParseError(int aintRow, const QString& astrMessage) const
{
    throw EKVLDxfParseError(QStringLiteral("Parse error at Row: %1 \"%2\"").arg(aintRow).arg(astrMessage));
}

void TKVLDxfReader::RaiseInvalidCode(const QString& astrLine, int aintRow) const
{
    RaiseParseError(aintRow, QStringLiteral("Invalid group code. (%1)").arg(astrLine));
}

// A pair is two lines, a code line and then a value line. Running out before a code line is a
// clean end (false), but a code with no value line throws. The code is trimmed before parsing, and
// the value is kept exactly as read.
bool TKVLDxfReader::ReadPair(TKVLDxfGroupCodeValue& aobjPair)
{
    QStringView strCode;
    if (!NextLine(strCode))
        return false;
    QStringView strValue;
    if (!NextLine(strValue))
        RaiseParseError(mintNextLine + 1, QStringLiteral("End of file or stream."));
    bool blnOk = false;
    const int intCode = strCode.trimmed().toInt(&blnOk);
    if (!blnOk)
        RaiseInvalidCode(strCode.toString(), mintNextLine - 1);
    aobjPair = TKVLDxfGroupCodeValue(intCode, strValue.toString());
    return true;
}

TKVLDxfGroupCodeValue TKVLDxfReader::ReadRequiredPair()
{
    TKVLDxfGroupCodeValue objPair;
    if (!ReadPair(objPair))
        RaiseParseError(mintNextLine + 1, QStringLiteral("End of file or stream."));
    return objPair;
}

void TKVLDxfReader::UnreadPair()
{
    // Steps back one pair (two lines), stopping at the start; each call steps back one more pair.
    mintNextLine = std::max(0, mintNextLine - 2);
}

// ---- writer ----

TKVLDxfWriter::TKVLDxfWriter(TKVLTextEncoding aobjEncoding)
    : mobjEncoding(aobjEncoding), mblnUtf8(aobjEncoding.Kind() == kvlEncoding_Utf8)
{
}

// Writes the code line and then the value line, each ended by CRLF.
void TKVLDxfWriter::WritePair(const TKVLDxfGroupCodeValue& aobjPair)
{
    // "%3d": codes right-aligned in three places.
    char arrCode[16];
    const int intCode = aobjPair.GroupCode();
    int intLength = 0;
    // Quick path for 0–99: 8 becomes "  8" and 70 becomes " 70". Other codes go through snprintf,
    // so 1000 gives "1000" (wider than three places) and −1 gives " -1".
    if (intCode >= 0 && intCode < 10) {
        arrCode[0] = ' ';
        arrCode[1] = ' ';
        arrCode[2] = char('0' + intCode);
        intLength = 3;
    } else if (intCode >= 10 && intCode < 100) {
        arrCode[0] = ' ';
        arrCode[1] = char('0' + intCode / 10);
        arrCode[2] = char('0' + intCode % 10);
        intLength = 3;
    } else {
        intLength = std::snprintf(arrCode, sizeof arrCode, "%3d", intCode);
    }
    mbytOut.append(arrCode, intLength);
    mbytOut.append("\r\n", 2);
    const QString& strValue = aobjPair.Value();
    // A value is one line: a line break from a study's text (a title, a model name) would end the
    // value early and turn the rest of the file into garbage for every reader. Control characters
    // other than the tab become blanks; a value read from a file never holds one.
    const auto IsControl = [](QChar c) {
        return (c.unicode() < 0x20 && c != QLatin1Char('\t')) || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    };
    QString strLine = strValue;
    // The character loop runs only when a control character is present; otherwise strLine is
    // written as it is.
    if (std::any_of(strValue.cbegin(), strValue.cend(), IsControl)) {
        for (QChar& chrChar : strLine) {
            if (IsControl(chrChar))
                chrChar = QLatin1Char(' ');
        }
    }
    // UTF-8 is appended directly; other encodings append through their own encoder.
    if (mblnUtf8)
        mbytOut.append(strLine.toUtf8());
    else
        mobjEncoding.AppendEncoded(mbytOut, strLine);
    mbytOut.append("\r\n", 2);
}

// ---- document ----

namespace {

// No drawing the program uses as a template comes near this; anything larger is refused rather than
// read into memory.
constexpr qint64 cintMaxDxfSize = qint64(256) * 1024 * 1024;

// The value line after "$ACADVER" and its code line, upper-cased; empty without one. The variable
// names are ASCII in every code page, so the raw bytes can be searched before decoding.
QString FindVersion(const QByteArray& abytData)
{
    qsizetype intPos = 0;
    // Each hit must start a line; a hit inside another line, or inside another name, is skipped
    // and the search goes on after it.
    while ((intPos = abytData.indexOf("$ACADVER", intPos)) >= 0) {
        const qsizetype intLineStart = intPos;
        intPos += 8;
        const bool blnLineStart = intLineStart == 0 || abytData.at(intLineStart - 1) == '\n' ||
                                  abytData.at(intLineStart - 1) == '\r';
        if (!blnLineStart)
            continue;
        // Skip the rest of this line and the code line, then take the value line.
        QList<QByteArray> arrLines;
        qsizetype intCursor = intPos;
        // Collects three lines: the rest of the $ACADVER line, the code line and the value line. A
        // hit is accepted only when the rest of its line is blank, and the code line's content is
        // not checked. The value comes back trimmed and upper-cased.
        for (int intLine = 0; intLine < 3 && intCursor <= abytData.size(); ++intLine) {
            qsizetype intEnd = intCursor;
            while (intEnd < abytData.size() && abytData.at(intEnd) != '\n' && abytData.at(intEnd) != '\r')
                ++intEnd;
            arrLines.append(abytData.mid(intCursor, intEnd - intCursor));
            if (intEnd < abytData.size() && abytData.at(intEnd) == '\r' && intEnd + 1 < abytData.size() &&
                abytData.at(intEnd + 1) == '\n')
                ++intEnd;
            intCursor = intEnd + 1;
        }
        if (arrLines.size() == 3 && arrLines.at(0).trimmed().isEmpty())
            return QString::fromLatin1(arrLines.at(2).trimmed()).toUpper();
    }
    return {};
}

std::unique_ptr<TKVLDxfSection> NewSection(QStringView astrName)
{
    // Compared against the name after ReadSections has trimmed it.
    if (astrName == u"HEADER")
        return std::make_unique<TKVLDxfHeader>();
    if (astrName == u"CLASSES")
        return std::make_unique<TKVLDxfClasses>();
    if (astrName == u"TABLES")
        return std::make_unique<TKVLDxfTables>();
    if (astrName == u"BLOCKS")
        return std::make_unique<TKVLDxfBlocks>();
    if (astrName == u"ENTITIES")
        return std::make_unique<TKVLDxfEntities>();
    if (astrName == u"OBJECTS")
        return std::make_unique<TKVLDxfObjects>();
    // THUMBNAILIMAGE and anything unknown keep their pairs as read.
    return std::make_unique<TKVLDxfSection>();
}

} // namespace

TKVLDxf::TKVLDxf() = default;
TKVLDxf::~TKVLDxf() = default;

void TKVLDxf::LoadFromFile(const QString& astrPath)
{
    // The old sections are dropped first, so a failed load leaves an empty document rather than a
    // mix of old and new.
    marrSections.clear();
    mstrFilePath = astrPath;
    QFile objFile(astrPath);
    if (!objFile.open(QIODevice::ReadOnly))
        throw EKVLDxfError(QStringLiteral("Cannot open \"%1\": %2").arg(astrPath, objFile.errorString()));
    // The size is checked before anything is read into memory.
    if (objFile.size() > cintMaxDxfSize)
        throw EKVLDxfError(QStringLiteral("\"%1\" is too large for a drawing template.").arg(astrPath));
    const QByteArray bytData = objFile.readAll();
    if (objFile.error() != QFileDevice::NoError)
        throw EKVLDxfError(QStringLiteral("Cannot read \"%1\": %2").arg(astrPath, objFile.errorString()));
    LoadFromBytes(bytData);
}

void TKVLDxf::LoadFromBytes(const QByteArray& abytData)
{
    marrSections.clear();
    // Binary DXF starts with this signature and is refused outright.
    if (abytData.startsWith("AutoCAD Binary DXF"))
        throw EKVLDxfError(QStringLiteral("Binary DXF drawings are not supported; save the drawing as ASCII DXF."));
    // Version 2007 and later is decoded as UTF-8; an older version, or a drawing with no $ACADVER
    // found, as ANSI. The same encoding is used again by SaveToBytes.
    mobjEncoding = FindVersion(abytData) >= cstrDxfVersion2007 ? TKVLTextEncoding::Utf8() : TKVLTextEncoding::Ansi();
    QByteArrayView bytText(abytData);
    // A UTF-8 byte-order mark is removed before decoding, so it does not become part of the first
    // line.
    if (mobjEncoding.Kind() == kvlEncoding_Utf8 && bytText.startsWith("\xEF\xBB\xBF"))
        bytText = bytText.sliced(3);
    TKVLDxfReader objReader(mobjEncoding.Decode(bytText));
    ReadSections(objReader);
}

void TKVLDxf::ReadSections(TKVLDxfReader& aobjReader)
{
    TKVLDxfGroupCodeValue objPair;
    // Each top-level pair must have code 0: EOF ends the loop, and any other value opens a section
    // whose next pair must be its code-2 name.
    while (aobjReader.ReadPair(objPair)) {
        if (objPair.GroupCode() != 0)
            aobjReader.RaiseInvalidCode(QString::number(objPair.GroupCode()), aobjReader.Row() - 1);
        if (objPair.Is(0, u"EOF"))
            return;
        TKVLDxfGroupCodeValue objName = aobjReader.ReadRequiredPair();
        if (objName.GroupCode() != 2)
            aobjReader.RaiseInvalidCode(QString::number(objName.GroupCode()), aobjReader.Row() - 1);
        std::unique_ptr<TKVLDxfSection> objSection = NewSection(QStringView(objName.Value()).trimmed());
        objSection->SetIdent(objPair);
        // The section's pairs are emptied and then start with its name pair; Read appends the
        // rest.
        objSection->Pairs().clear();
        objSection->AddPair(std::move(objName));
        // A section that fails half-way is dropped; the exception goes on.
        objSection->Read(aobjReader);
        // The document link and the list entry are set only after Read succeeds.
        objSection->mobjDocument = this;
        marrSections.push_back(std::move(objSection));
    }
}

QByteArray TKVLDxf::SaveToBytes() const
{
    TKVLDxfWriter objWriter(mobjEncoding);
    for (const auto& objSection : marrSections)
        objSection->Write(objWriter);
    // The EOF pair follows the last section.
    objWriter.WritePair(TKVLDxfGroupCodeValue(0, QStringLiteral("EOF")));
    return objWriter.TakeBytes();
}

void TKVLDxf::SaveToFile(const QString& astrPath, const QStringList& aarrInputs)
{
    mstrFilePath = astrPath;
    // Errors from the safe writer other than EKVLDxfError are raised again as EKVLDxfError with
    // the same message, so callers of SaveToFile need to catch only one type.
    try {
        WriteFileSafely(astrPath, SaveToBytes(), aarrInputs);
    } catch (const EKVLDxfError&) {
        throw;
    } catch (const TKVLError& objError) {
        throw EKVLDxfError(objError.Message());
    }
}

TKVLDxfSection* TKVLDxf::Section(QStringView astrName) const
{
    for (const auto& objSection : marrSections) {
        // The first section with this name wins.
        if (objSection->Name() == astrName)
            return objSection.get();
    }
    return nullptr;
}

TKVLDxfSection* TKVLDxf::SetSection(std::unique_ptr<TKVLDxfSection> aobjSection)
{
    // An existing section of the same name takes over the content of the given one through Assign;
    // the given object is then discarded, and the pointer returned is the existing section's.
    if (TKVLDxfSection* objExisting = Section(aobjSection->Name())) {
        objExisting->Assign(*aobjSection);
        return objExisting;
    }
    aobjSection->mobjDocument = this;
    marrSections.push_back(std::move(aobjSection));
    return marrSections.back().get();
}

TKVLDxfHeader* TKVLDxf::HeaderSection() const
{
    // Null when the section is missing or is not of the header class.
    return dynamic_cast<TKVLDxfHeader*>(Section(u"HEADER"));
}

TKVLDxfClasses* TKVLDxf::ClassesSection() const
{
    return dynamic_cast<TKVLDxfClasses*>(Section(u"CLASSES"));
}

TKVLDxfTables* TKVLDxf::TablesSection() const
{
    return dynamic_cast<TKVLDxfTables*>(Section(u"TABLES"));
}

TKVLDxfBlocks* TKVLDxf::BlocksSection() const
{
    return dynamic_cast<TKVLDxfBlocks*>(Section(u"BLOCKS"));
}

TKVLDxfEntities* TKVLDxf::EntitiesSection() const
{
    return dynamic_cast<TKVLDxfEntities*>(Section(u"ENTITIES"));
}

TKVLDxfObjects* TKVLDxf::ObjectsSection() const
{
    return dynamic_cast<TKVLDxfObjects*>(Section(u"OBJECTS"));
}

TKVLDxfHeader& TKVLDxf::RequiredHeader() const
{
    TKVLDxfHeader* objHeader = HeaderSection();
    if (!objHeader)
        throw EKVLDxfError(QStringLiteral("Need section. (%1)").arg(QStringLiteral("HEADER")));
    return *objHeader;
}

bool TKVLDxf::HasHeaderVariable(QStringView astrName) const
{
    const TKVLDxfHeader* objHeader = HeaderSection();
    return objHeader && objHeader->Variable(astrName);
}

QString TKVLDxf::Version() const
{
    const TKVLDxfGroupCodeValue* objValue = RequiredHeader().Value(u"$ACADVER");
    return objValue ? objValue->Value().trimmed().toUpper() : QString();
}

void TKVLDxf::SetVersion(const QString& astrVersion)
{
    RequiredHeader().SetValue(QStringLiteral("$ACADVER"), 1, astrVersion);
}

QRectF TKVLDxf::Bounds() const
{
    const TKVLDxfHeader& objHeader = RequiredHeader();
    const TKVLDxfItem* objMin = objHeader.Variable(u"$EXTMIN");
    const TKVLDxfItem* objMax = objHeader.Variable(u"$EXTMAX");
    // An empty rectangle when either extent is missing; a missing coordinate code reads as 0.
    if (!objMin || !objMax)
        return {};
    const auto Value = [](const TKVLDxfItem* aobjVariable, int aintCode) {
        const TKVLDxfGroupCodeValue* objPair = aobjVariable->FindPair(aintCode);
        return objPair ? objPair->ValueAsDouble() : 0.0;
    };
    // Codes 10 and 20 are taken as X and Y of the two corners; the rectangle goes from the minimum
    // corner to the maximum corner as stored, without normalising.
    return QRectF(QPointF(Value(objMin, 10), Value(objMin, 20)), QPointF(Value(objMax, 10), Value(objMax, 20)));
}

quint64 TKVLDxf::NextHandle() const
{
    const TKVLDxfGroupCodeValue* objValue = RequiredHeader().Value(u"$HANDSEED");
    // Without $HANDSEED the next handle is 1.
    return objValue ? objValue->ValueAsHandle() : 1;
}

void TKVLDxf::SetNextHandle(quint64 aintHandle)
{
    RequiredHeader().SetValue(QStringLiteral("$HANDSEED"), 5, DxfHandleToString(aintHandle));
}

// Returns the current seed and stores the seed plus one, so successive calls hand out 1, 2, 3…
// from a seed of 1.
quint64 TKVLDxf::NextHandleAutoInc()
{
    const quint64 intHandle = NextHandle();
    SetNextHandle(intHandle + 1);
    return intHandle;
}

QDateTime TKVLDxf::DateVariable(const QString& astrName) const
{
    const TKVLDxfGroupCodeValue* objValue = RequiredHeader().Value(astrName);
    return objValue ? objValue->ValueAsDateTime() : QDateTime();
}

void TKVLDxf::SetDateVariable(const QString& astrName, const QDateTime& adtmValue)
{
    // Stored as a Julian-day number under code 40.
    RequiredHeader().SetValue(astrName, 40, DxfDoubleToString(DxfDateTimeToJulian(adtmValue)));
}

QString TKVLDxf::LastSavedBy() const
{
    const TKVLDxfGroupCodeValue* objValue = RequiredHeader().Value(u"$LASTSAVEDBY");
    return objValue ? objValue->Value() : QString();
}

void TKVLDxf::SetLastSavedBy(const QString& astrName)
{
    RequiredHeader().SetValue(QStringLiteral("$LASTSAVEDBY"), 1, astrName);
}

QString TKVLDxf::CodePage() const
{
    const TKVLDxfGroupCodeValue* objValue = RequiredHeader().Value(u"$DWGCODEPAGE");
    return objValue ? objValue->Value() : QString();
}

void TKVLDxf::SetCodePage(const QString& astrCodePage)
{
    RequiredHeader().SetValue(QStringLiteral("$DWGCODEPAGE"), 3, astrCodePage);
}

// ---- names and texts ----

QString TKVLDxf::GetCorrectLayerName(const QString& astrName, bool ablnExtendedNames)
{
    QString strName = astrName;
    if (ablnExtendedNames) {
        static const QString cstrRefused = QStringLiteral(" \"=|\\`*;:<>?,/");
        for (QChar& chrChar : strName) {
            // Line breaks and other control characters from a study's texts too: a name is one line.
            if (cstrRefused.contains(chrChar) || chrChar.category() == QChar::Other_Control ||
                chrChar.category() == QChar::Other_Format || chrChar == QChar::LineSeparator ||
                chrChar == QChar::ParagraphSeparator)
                chrChar = QLatin1Char('_');
        }
        return strName.left(255);
    }
    strName = strName.toUpper();
    static const QString cstrAllowed = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$_-");
    for (QChar& chrChar : strName) {
        if (!cstrAllowed.contains(chrChar))
            chrChar = QLatin1Char('_');
    }
    return strName.left(31);
}

QString TKVLDxf::GetCorrectBlockName(const QString& astrName, bool ablnExtendedNames)
{
    return GetCorrectLayerName(astrName, ablnExtendedNames);
}

QString TKVLDxf::StringToCIF(const QString& astrText)
{
    // Each UTF-16 unit becomes "\U+" and four upper-case hex digits, seven characters each: "é"
    // gives "\U+00E9". A character outside the BMP is written as its two surrogate units.
    QString strOut;
    strOut.reserve(astrText.size() * 7);
    for (const QChar chrChar : astrText)
        strOut += QStringLiteral("\\U+%1").arg(chrChar.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return strOut;
}

QString TKVLDxf::CIFToString(const QString& astrText)
{
    QString strOut;
    strOut.reserve(astrText.size());
    // "\U+" with four hex digits becomes that character, and the U may be lower case: "A\U+0042"
    // gives "AB". A backslash not followed by U is copied as it is.
    for (qsizetype i = 0; i < astrText.size(); ++i) {
        if (astrText.at(i) != QLatin1Char('\\') || i + 1 >= astrText.size() ||
            astrText.at(i + 1).toUpper() != QLatin1Char('U')) {
            strOut.append(astrText.at(i));
            continue;
        }
        bool blnOk = false;
        const ushort intCode = astrText.mid(i + 3, 4).toUShort(&blnOk, 16);
        if (i + 6 < astrText.size() && astrText.at(i + 2) == QLatin1Char('+') && blnOk) {
            strOut.append(QChar(intCode));
            i += 6;
        } else if (i + 2 < astrText.size()) {
            // "\U" followed by anything else stands for that character.
            strOut.append(astrText.at(i + 2));
            i += 2;
        } else {
            // A lone "\U" at the end of the text is dropped.
            i += 1;
        }
    }
    return strOut;
}

int TKVLDxf::FindAppDefinedGroup(const TKVLDxfPairs& aarrPairs, const QString& astrAppName, int aintStart)
{
    // "{" is added when missing, and the search starts at aintStart (a negative start counts as
    // 0). The result is the index of the first code-102 pair with that text, or −1 when there is
    // none.
    const QString strOpen = astrAppName.startsWith(QLatin1Char('{')) ? astrAppName : QLatin1Char('{') + astrAppName;
    for (int i = std::max(aintStart, 0); i < int(aarrPairs.size()); ++i) {
        if (aarrPairs[i].Is(102, strOpen))
            return i;
    }
    return -1;
}
