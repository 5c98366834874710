/*
 * Converts between bytes and text in four encodings and streams lines through a buffer of
 * kChunkSize bytes in both directions. TKVLTextEncoding picks, per kind, either one of Qt's
 * converters or a single-byte mapping defined here. The reader and writer each hold one encoding
 * and pass whole lines through Decode or AppendEncoded. The reader refills its buffer on demand,
 * skips a UTF-8 mark on the first read, and splits lines on CR, carrying a line across refills.
 * The writer collects encoded bytes until the buffer reaches kChunkSize, and an owned output file
 * goes through QSaveFile, so only Commit replaces the target.
 */
#include "foundation/text_stream.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace {

// Bytes read or collected before they go to or come from the device.
constexpr qsizetype kChunkSize = 64 * 1024;

// This array is read as a NUL-terminated string, so both QByteArray construction in ByteOrderMark
// and the startsWith check in SkipByteOrderMark see only the bytes before the terminator.
constexpr char kByteOrderMarkUtf8[] = "\xEF\xBB\xBF";

// Windows-1252 differs from Latin-1 only in 0x80-0x9F. The five bytes the code
// page leaves undefined map to the C1 controls of the same value, as Windows
// itself does, so that every byte survives a round trip.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Windows-1252 byte for a character, or '?' where there is none.
char ToWindows1252(char16_t achrChar)
{
    // ASCII and 0xA0-0xFF keep the same value in both Latin-1 and Windows-1252, so only other
    // characters need the table search.
    if (achrChar < 0x80 || (achrChar >= 0xA0 && achrChar <= 0xFF))
        return char(achrChar);
    // A character found at index i becomes byte 0x80 + i, so the table's first entry becomes 0x80.
    for (int intIndex = 0; intIndex < 32; ++intIndex)
        if (kWindows1252High[intIndex] == achrChar)
            return char(0x80 + intIndex);
    return '?';
}

// Latin-1 holds exactly U+0000-U+00FF, so the cast keeps that value as the byte.
char ToLatin1(char16_t achrChar)
{
    return achrChar <= 0xFF ? char(achrChar) : '?';
}

// Encodes one UTF-16 text with a single-byte mapping; a surrogate pair is one
// character and so one "?".
template <typename TMapping>
void AppendSingleByte(QByteArray& abytOut, QStringView astrText, TMapping afncMap)
{
    const qsizetype intStart = abytOut.size();
    // Room for one byte per UTF-16 unit, which is the most the mapping can write.
    abytOut.resize(intStart + astrText.size());
    char* ptrOut = abytOut.data() + intStart;
    const qsizetype intSize = astrText.size();
    for (qsizetype intIndex = 0; intIndex < intSize; ++intIndex) {
        const char16_t chrChar = astrText[intIndex].unicode();
        // The map is given the high surrogate, which is above 0xFF and absent from the table, so
        // both mappings write '?'. A lone surrogate gives '?' the same way.
        if (QChar::isHighSurrogate(chrChar) && intIndex + 1 < intSize &&
            QChar::isLowSurrogate(astrText[intIndex + 1].unicode()))
            ++intIndex;
        *ptrOut++ = afncMap(chrChar);
    }
    // A skipped low surrogate leaves one reserved byte unused. For example, "a" followed by a pair
    // reserves 3 bytes, writes 2, and is cut back to 2.
    abytOut.truncate(ptrOut - abytOut.data());
}

void AppendWithConverter(QByteArray& abytOut, QStringView astrText, QStringConverter::Encoding aenmEncoding)
{
    // The encoder is stateless and built per call, so nothing carries from one Write to the next.
    QStringEncoder objEncoder(aenmEncoding, QStringConverter::Flag::Stateless);
    const qsizetype intStart = abytOut.size();
    // requiredSpace is an upper bound; truncate then cuts the buffer back to where appendToBuffer
    // actually stopped.
    abytOut.resize(intStart + objEncoder.requiredSpace(astrText.size()));
    char* ptrEnd = objEncoder.appendToBuffer(abytOut.data() + intStart, astrText);
    abytOut.truncate(ptrEnd - abytOut.data());
}

} // namespace

// ---------------------------------------------------------------------------

TKVLTextEncoding TKVLTextEncoding::FromName(QStringView astrName)
{
    // Names are trimmed and upper-cased first, so " utf8 " and "Cp1252" both match. An unknown
    // name returns the default-constructed null encoding.
    const QString strName = astrName.trimmed().toString().toUpper();
    if (strName == u"UTF-8" || strName == u"UTF8")
        return Utf8();
    if (strName == u"ISO-8859-1" || strName == u"LATIN1" || strName == u"LATIN-1")
        return Latin1();
    if (strName == u"WINDOWS-1252" || strName == u"CP1252" || strName == u"ANSI_1252")
        return Windows1252();
    if (strName == u"SYSTEM")
        return System();
    return TKVLTextEncoding();
}

QString TKVLTextEncoding::Name() const
{
    // The null kind falls through to an empty name.
    switch (menmKind) {
    case kvlEncoding_Utf8:
        return QStringLiteral("UTF-8");
    case kvlEncoding_Latin1:
        return QStringLiteral("ISO-8859-1");
    case kvlEncoding_Windows1252:
        return QStringLiteral("Windows-1252");
    case kvlEncoding_System:
        return QStringLiteral("System");
    case kvlEncoding_None:
        break;
    }
    return QString();
}

QString TKVLTextEncoding::Decode(QByteArrayView abytText) const
{
    switch (menmKind) {
    case kvlEncoding_Utf8:
        return QString::fromUtf8(abytText);
    case kvlEncoding_Latin1:
        return QString::fromLatin1(abytText);
    case kvlEncoding_Windows1252: {
        // Latin-1 widening is vectorised; only 0x80-0x9F need another look.
        QString strResult = QString::fromLatin1(abytText);
        // The five bytes the code page leaves undefined map back to themselves, so every byte
        // value decodes to a character that ToWindows1252 turns back into the same byte.
        for (QChar& chrChar : strResult)
            if (chrChar.unicode() >= 0x80 && chrChar.unicode() <= 0x9F)
                chrChar = QChar(kWindows1252High[chrChar.unicode() - 0x80]);
        return strResult;
    }
    case kvlEncoding_System: {
        QStringDecoder objDecoder(QStringConverter::System, QStringConverter::Flag::Stateless);
        return objDecoder.decode(abytText);
    }
    case kvlEncoding_None:
        break;
    }
    return QString();
}

void TKVLTextEncoding::AppendEncoded(QByteArray& abytOut, QStringView astrText) const
{
    switch (menmKind) {
    case kvlEncoding_Utf8:
        AppendWithConverter(abytOut, astrText, QStringConverter::Utf8);
        break;
    case kvlEncoding_Latin1:
        AppendSingleByte(abytOut, astrText, ToLatin1);
        break;
    case kvlEncoding_Windows1252:
        AppendSingleByte(abytOut, astrText, ToWindows1252);
        break;
    case kvlEncoding_System:
        AppendWithConverter(abytOut, astrText, QStringConverter::System);
        break;
    case kvlEncoding_None:
        break;
    }
}

QByteArray TKVLTextEncoding::Encode(QStringView astrText) const
{
    QByteArray bytResult;
    AppendEncoded(bytResult, astrText);
    return bytResult;
}

QByteArray TKVLTextEncoding::ByteOrderMark() const
{
    // Every kind other than UTF-8, the null kind included, gives an empty array, so
    // WriteByteOrderMark then adds nothing.
    return menmKind == kvlEncoding_Utf8 ? QByteArray(kByteOrderMarkUtf8) : QByteArray();
}

// ---------------------------------------------------------------------------

TKVLTextStreamReader::TKVLTextStreamReader(QIODevice* aobjDevice, TKVLTextEncoding aobjEncoding)
    : mobjDevice(aobjDevice), mobjEncoding(TKVLTextEncoding::Ansi())
{
    if (!mobjDevice)
        throw TKVLStreamError(QStringLiteral("No device to read from"));
    // A closed device is opened read-only; an already open one must still be readable, or the
    // constructor throws.
    if (!mobjDevice->isOpen() && !mobjDevice->open(QIODevice::ReadOnly))
        throw TKVLStreamError(QStringLiteral("Cannot open for reading: %1").arg(mobjDevice->errorString()));
    if (!mobjDevice->isReadable())
        throw TKVLStreamError(QStringLiteral("The device is not open for reading"));
    // The initialiser already set Ansi, so a null argument leaves that default in place.
    SetEncoding(aobjEncoding);
}

TKVLTextStreamReader::TKVLTextStreamReader(const QString& astrFileName, TKVLTextEncoding aobjEncoding)
    : mobjOwnedFile(std::make_unique<QFile>(astrFileName)), mobjEncoding(TKVLTextEncoding::Ansi())
{
    if (!mobjOwnedFile->open(QIODevice::ReadOnly))
        throw TKVLStreamError(QStringLiteral("Cannot open \"%1\" for reading: %2")
                                  .arg(astrFileName, mobjOwnedFile->errorString()));
    // The device pointer is set only after a successful open; on a throw the unique_ptr frees the
    // QFile.
    mobjDevice = mobjOwnedFile.get();
    SetEncoding(aobjEncoding);
}

TKVLTextStreamReader::~TKVLTextStreamReader() = default;

void TKVLTextStreamReader::SetEncoding(const TKVLTextEncoding& aobjEncoding)
{
    if (!aobjEncoding.IsNull())
        mobjEncoding = aobjEncoding;
}

bool TKVLTextStreamReader::Fill()
{
    // Fill replaces the buffer's contents, so callers call it only once mintPosition has reached
    // the end, or save the unread rest first as SkipByteOrderMark does.
    mbytBuffer.resize(kChunkSize);
    const qint64 intRead = mobjDevice->read(mbytBuffer.data(), kChunkSize);
    mintPosition = 0;
    if (intRead < 0) {
        mbytBuffer.resize(0);
        throw TKVLStreamError(QStringLiteral("Read error: %1").arg(mobjDevice->errorString()));
    }
    // A read of 0 bytes leaves an empty buffer and reports the end.
    mbytBuffer.truncate(qsizetype(intRead));
    return intRead > 0;
}

// The mark is looked for at the first read rather than at construction so
// that an encoding set after construction still counts.
void TKVLTextStreamReader::SkipByteOrderMark()
{
    // The flag is set first, so the mark is looked for exactly once.
    mblnStarted = true;
    if (mobjEncoding.Kind() != kvlEncoding_Utf8)
        return;
    // A device may hand out fewer than three bytes per read.
    while (mbytBuffer.size() - mintPosition < 3) {
        // After Fill, mintPosition is 0, so prepending the saved bytes puts them back in front of
        // the new data. With a device giving one byte per read, this loop runs until three bytes
        // are gathered.
        const QByteArray bytHead = mbytBuffer.mid(mintPosition);
        if (!Fill()) {
            // At the end of the stream the refill emptied the buffer; restoring the saved bytes
            // keeps a file shorter than three bytes readable.
            mbytBuffer = bytHead;
            break;
        }
        mbytBuffer.prepend(bytHead);
    }
    if (QByteArrayView(mbytBuffer).sliced(mintPosition).startsWith(kByteOrderMarkUtf8))
        mintPosition += 3;
}

bool TKVLTextStreamReader::EndOfStream()
{
    if (!mblnStarted)
        SkipByteOrderMark();
    // Returns true only when the buffer is used up and a refill brings nothing; otherwise the
    // refilled bytes stay for ReadLine.
    return mintPosition >= mbytBuffer.size() && !Fill();
}

QString TKVLTextStreamReader::ReadLine()
{
    if (!mblnStarted)
        SkipByteOrderMark();
    // Bytes of a line that spans buffer refills.
    QByteArray bytPending;
    for (;;) {
        // At the end of the stream the pending bytes are decoded; this gives the empty text when
        // nothing was left.
        if (mintPosition >= mbytBuffer.size() && !Fill())
            return mobjEncoding.Decode(bytPending);
        const char* ptrStart = mbytBuffer.constData() + mintPosition;
        const qsizetype intAvailable = mbytBuffer.size() - mintPosition;
        // Only CR ends a line, so an LF before it stays in the line's bytes.
        const auto* ptrCr = static_cast<const char*>(std::memchr(ptrStart, '\r', size_t(intAvailable)));
        if (!ptrCr) {
            // With no CR in the buffer, the whole rest becomes pending and the loop refills.
            bytPending.append(ptrStart, intAvailable);
            mintPosition = mbytBuffer.size();
            continue;
        }
        const qsizetype intLength = ptrCr - ptrStart;
        // The common case, a whole line inside the buffer, decodes in place.
        QString strLine = bytPending.isEmpty() ? mobjEncoding.Decode(QByteArrayView(ptrStart, intLength))
                                               : mobjEncoding.Decode(bytPending.append(ptrStart, intLength));
        mintPosition += intLength + 1;
        // If the CR was the last buffered byte, a refill is needed to see whether an LF starts the
        // next chunk. This is done only after the line has been decoded, since Fill overwrites its
        // bytes.
        if (mintPosition >= mbytBuffer.size())
            Fill();
        if (mintPosition < mbytBuffer.size() && mbytBuffer[mintPosition] == '\n')
            ++mintPosition;
        return strLine;
    }
}

// ---------------------------------------------------------------------------

TKVLTextStreamWriter::TKVLTextStreamWriter(QIODevice* aobjDevice, TKVLTextEncoding aobjEncoding)
    : mobjDevice(aobjDevice), mobjEncoding(TKVLTextEncoding::Ansi())
{
    if (!mobjDevice)
        throw TKVLStreamError(QStringLiteral("No device to write to"));
    // A closed device is opened write-only; an already open one must still be writable.
    if (!mobjDevice->isOpen() && !mobjDevice->open(QIODevice::WriteOnly))
        throw TKVLStreamError(QStringLiteral("Cannot open for writing: %1").arg(mobjDevice->errorString()));
    if (!mobjDevice->isWritable())
        throw TKVLStreamError(QStringLiteral("The device is not open for writing"));
    SetEncoding(aobjEncoding);
}

TKVLTextStreamWriter::TKVLTextStreamWriter(const QString& astrFileName, TKVLTextEncoding aobjEncoding)
    : mobjOwnedFile(std::make_unique<QSaveFile>(astrFileName)), mobjEncoding(TKVLTextEncoding::Ansi())
{
    // QSaveFile writes to a temporary file, so the target is untouched until commit.
    if (!mobjOwnedFile->open(QIODevice::WriteOnly))
        throw TKVLStreamError(QStringLiteral("Cannot open \"%1\" for writing: %2")
                                  .arg(astrFileName, mobjOwnedFile->errorString()));
    mobjDevice = mobjOwnedFile.get();
    SetEncoding(aobjEncoding);
}

TKVLTextStreamWriter::~TKVLTextStreamWriter()
{
    // An owned file that was not committed is discarded with its QSaveFile.
    if (mobjOwnedFile || mbytBuffer.isEmpty())
        return;
    // Only a writer on a caller's device reaches this point with bytes left to flush.
    try {
        Flush();
    } catch (const TKVLStreamError&) {
        // A destructor cannot report it; Flush is there for callers who care.
    }
}

void TKVLTextStreamWriter::SetEncoding(const TKVLTextEncoding& aobjEncoding)
{
    if (!aobjEncoding.IsNull())
        mobjEncoding = aobjEncoding;
}

void TKVLTextStreamWriter::WriteByteOrderMark()
{
    // The mark is appended at the buffer's current end, so it lands at the start of the output
    // only if it is written before any text.
    mbytBuffer.append(mobjEncoding.ByteOrderMark());
    FlushIfFull();
}

void TKVLTextStreamWriter::Write(QStringView astrText)
{
    mobjEncoding.AppendEncoded(mbytBuffer, astrText);
    FlushIfFull();
}

void TKVLTextStreamWriter::WriteLine(QStringView astrText)
{
    mobjEncoding.AppendEncoded(mbytBuffer, astrText);
    // CR LF matches the reader, which ends a line at CR and swallows one following LF.
    mbytBuffer.append("\r\n", 2);
    FlushIfFull();
}

void TKVLTextStreamWriter::FlushIfFull()
{
    // The size is checked after appending, so one long text can push the buffer past kChunkSize
    // and is then written in a single call.
    if (mbytBuffer.size() >= kChunkSize)
        Flush();
}

void TKVLTextStreamWriter::Flush()
{
    if (mbytBuffer.isEmpty())
        return;
    const qint64 intWritten = mobjDevice->write(mbytBuffer);
    // A short write counts as a failure, just like an error return of -1.
    const bool blnComplete = intWritten == mbytBuffer.size();
    // The bytes are dropped either way (keeping the allocation): retrying
    // after a failed write would only repeat the failure.
    mbytBuffer.resize(0);
    if (!blnComplete)
        throw TKVLStreamError(QStringLiteral("Write error: %1").arg(mobjDevice->errorString()));
}

void TKVLTextStreamWriter::Commit()
{
    Flush();
    // For a writer on a caller's device, Commit only flushes. If Flush throws, commit is never
    // reached and the QSaveFile discards its temporary file.
    if (mobjOwnedFile && !mobjOwnedFile->commit())
        throw TKVLStreamError(QStringLiteral("Cannot write \"%1\": %2")
                                  .arg(mobjOwnedFile->fileName(), mobjOwnedFile->errorString()));
}
