#pragma once

// A DXF drawing (ASCII form) as the program reads, extends and writes it: the sections of the file in
// order, the header variables the program stamps, handles from one running counter, and the version
// rules. Versions are told apart by the header's $ACADVER and compared as texts: before "AC1015" (R12
// and older: POLYLINE records, indexed colours, short upper-case names, the ANSI code page), from
// "AC1015" (LWPOLYLINE, true colours, owners and extension dictionaries) and from "AC1021" (UTF-8
// text, long names).

#include "foundation/text_stream.h"
#include "output/dxf/dxf_items.h"

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

inline const QString cstrDxfVersionR12 = QStringLiteral("AC1009");
inline const QString cstrDxfVersion2000 = QStringLiteral("AC1015");
inline const QString cstrDxfVersion2007 = QStringLiteral("AC1021");

// From AC1015 on: lightweight polylines, true colours, owner handles and extension dictionaries.
bool DxfVersionIsModern(const QString& astrVersion);
// From AC1021 on: UTF-8 text and layer names of up to 255 characters.
bool DxfVersionHasLongNames(const QString& astrVersion);
// "AC" and four digits, as every release since R10 writes it.
bool DxfVersionIsKnown(const QString& astrVersion);

// Reads the lines of a drawing as pairs, counting rows from 1. A line ends at CR LF, LF or CR.
class TKVLDxfReader
{
public:
    explicit TKVLDxfReader(QString astrText);
    // False at the end of the text (no pair started). A pair cut short by the end of the text, or a
    // code line that is not an integer, raises EKVLDxfParseError.
    bool ReadPair(TKVLDxfGroupCodeValue& aobjPair);
    // The same, but the end of the text is a parse error too.
    TKVLDxfGroupCodeValue ReadRequiredPair();
    // Gives the last pair back: the next ReadPair returns it again.
    void UnreadPair();
    // Rows read so far (the row of the last value line).
    int Row() const { return mintNextLine; }
    [[noreturn]] void RaiseParseError(int aintRow, const QString& astrMessage) const;
    [[noreturn]] void RaiseInvalidCode(const QString& astrLine, int aintRow) const;

private:
    bool NextLine(QStringView& astrLine);

    QString mstrText;
    std::vector<std::pair<qsizetype, qsizetype>> marrLines; // start and length of each line
    int mintNextLine = 0;
};

// Collects the lines of a drawing in its encoding, CR LF after each.
class TKVLDxfWriter
{
public:
    explicit TKVLDxfWriter(TKVLTextEncoding aobjEncoding);
    void WritePair(const TKVLDxfGroupCodeValue& aobjPair);
    QByteArray TakeBytes() { return std::move(mbytOut); }

private:
    TKVLTextEncoding mobjEncoding;
    bool mblnUtf8 = false;
    QByteArray mbytOut;
};

class TKVLDxf
{
public:
    TKVLDxf();
    ~TKVLDxf();
    TKVLDxf(const TKVLDxf&) = delete;
    TKVLDxf& operator=(const TKVLDxf&) = delete;

    QString Caption() const { return mstrCaption; }
    void SetCaption(const QString& astrCaption) { mstrCaption = astrCaption; }
    QString FilePath() const { return mstrFilePath; }
    const TKVLTextEncoding& Encoding() const { return mobjEncoding; }
    void SetEncoding(const TKVLTextEncoding& aobjEncoding) { mobjEncoding = aobjEncoding; }

    // Replaces the sections by those of the file. A binary drawing, a file that cannot be read or one
    // larger than any drawing the program would use raise EKVLDxfError; a text that is not a drawing
    // raises EKVLDxfParseError, and the sections read before the error stay in the document.
    void LoadFromFile(const QString& astrPath);
    void LoadFromBytes(const QByteArray& abytData);
    // Writes the file safely (WriteFileSafely): on any failure the previous file stays as it was; a
    // path that is one of aarrInputs is refused. EKVLDxfError.
    void SaveToFile(const QString& astrPath, const QStringList& aarrInputs = {});
    QByteArray SaveToBytes() const;

    const std::vector<std::unique_ptr<TKVLDxfSection>>& Sections() const { return marrSections; }
    TKVLDxfSection* Section(QStringView astrName) const;
    // Adds the section under its name, or assigns it into the existing one of that name.
    TKVLDxfSection* SetSection(std::unique_ptr<TKVLDxfSection> aobjSection);

    TKVLDxfHeader* HeaderSection() const;
    TKVLDxfClasses* ClassesSection() const;
    TKVLDxfTables* TablesSection() const;
    TKVLDxfBlocks* BlocksSection() const;
    TKVLDxfEntities* EntitiesSection() const;
    TKVLDxfObjects* ObjectsSection() const;

    // Header variables. The getters and setters raise EKVLDxfError "Need section. (HEADER)" on a
    // document without a header.
    QString Version() const;
    void SetVersion(const QString& astrVersion);
    // The rectangle of $EXTMIN and $EXTMAX; empty when either is missing.
    QRectF Bounds() const;
    // $HANDSEED (1 when absent).
    quint64 NextHandle() const;
    void SetNextHandle(quint64 aintHandle);
    void IncHandle() { SetNextHandle(NextHandle() + 1); }
    // The next free handle, and $HANDSEED advanced past it.
    quint64 NextHandleAutoInc();
    QDateTime TDCreate() const { return DateVariable(QStringLiteral("$TDCREATE")); }
    void SetTDCreate(const QDateTime& adtmValue) { SetDateVariable(QStringLiteral("$TDCREATE"), adtmValue); }
    QDateTime TDUpdate() const { return DateVariable(QStringLiteral("$TDUPDATE")); }
    void SetTDUpdate(const QDateTime& adtmValue) { SetDateVariable(QStringLiteral("$TDUPDATE"), adtmValue); }
    QDateTime TDUCreate() const { return DateVariable(QStringLiteral("$TDUCREATE")); }
    void SetTDUCreate(const QDateTime& adtmValue) { SetDateVariable(QStringLiteral("$TDUCREATE"), adtmValue); }
    QDateTime TDUUpdate() const { return DateVariable(QStringLiteral("$TDUUPDATE")); }
    void SetTDUUpdate(const QDateTime& adtmValue) { SetDateVariable(QStringLiteral("$TDUUPDATE"), adtmValue); }
    QString LastSavedBy() const;
    void SetLastSavedBy(const QString& astrName);
    QString CodePage() const;
    void SetCodePage(const QString& astrCodePage);
    bool HasHeaderVariable(QStringView astrName) const;

    // The 256-colour index palette as 0xAARRGGBB (indices 0 and 7 black, 255 white).
    static quint32 ColorNoToRGB(int aintIndex);
    // The palette index nearest to the colour (CIEDE2000 in L*a*b*); ties go to the lower index.
    static int RGBToColorNo(quint32 aintColor);

    // Names fit for a version: extended names (from AC1015) replace the characters CAD refuses by
    // "_" and keep 255 characters; plain names are upper-cased, keep only letters, digits and "$_-"
    // and 31 characters.
    static QString GetCorrectLayerName(const QString& astrName, bool ablnExtendedNames);
    static QString GetCorrectBlockName(const QString& astrName, bool ablnExtendedNames);
    // Each UTF-16 unit as "\U+XXXX", and back.
    static QString StringToCIF(const QString& astrText);
    static QString CIFToString(const QString& astrText);
    // Index of the first pair from aintStart on that opens the application group ("{" + name);
    // -1 when none does.
    static int FindAppDefinedGroup(const TKVLDxfPairs& aarrPairs, const QString& astrAppName, int aintStart = 0);

private:
    TKVLDxfHeader& RequiredHeader() const;
    QDateTime DateVariable(const QString& astrName) const;
    void SetDateVariable(const QString& astrName, const QDateTime& adtmValue);
    void ReadSections(TKVLDxfReader& aobjReader);

    QString mstrCaption;
    QString mstrFilePath;
    std::vector<std::unique_ptr<TKVLDxfSection>> marrSections;
    TKVLTextEncoding mobjEncoding = TKVLTextEncoding::Ansi();
};
