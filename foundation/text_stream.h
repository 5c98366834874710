#pragma once

// Line-oriented reading and writing of byte streams in a chosen text
// encoding, buffered so that files of any size pass in bounded memory.

#include "foundation/errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

class QFile;
class QIODevice;
class QSaveFile;

// A device or file that cannot be opened, read or written.
class TKVLStreamError : public TKVLError
{
public:
    using TKVLError::TKVLError;
};

enum TKVLEncodingKind
{
    kvlEncoding_None, // the null encoding: assigning it to a stream changes nothing
    kvlEncoding_Utf8,
    kvlEncoding_Latin1,
    kvlEncoding_Windows1252,
    kvlEncoding_System, // the locale's encoding as Qt sees it
};

// A text encoding by value. Windows-1252 is the program's stand-in for "the
// system's ANSI code page": it is the code page DXF files declare as ANSI_1252
// by default, and Qt has no converter for it, so its table lives here.
class TKVLTextEncoding
{
public:
    TKVLTextEncoding() = default; // null
    explicit TKVLTextEncoding(TKVLEncodingKind aenmKind) : menmKind(aenmKind) {}

    static TKVLTextEncoding Utf8() { return TKVLTextEncoding(kvlEncoding_Utf8); }
    static TKVLTextEncoding Latin1() { return TKVLTextEncoding(kvlEncoding_Latin1); }
    static TKVLTextEncoding Windows1252() { return TKVLTextEncoding(kvlEncoding_Windows1252); }
    static TKVLTextEncoding System() { return TKVLTextEncoding(kvlEncoding_System); }
    // The default of both streams.
    static TKVLTextEncoding Ansi() { return Windows1252(); }

    // "UTF-8", "ISO-8859-1"/"Latin1", "Windows-1252"/"CP1252"/"ANSI_1252",
    // "System" in any case; any other name gives the null encoding.
    static TKVLTextEncoding FromName(QStringView astrName);

    bool IsNull() const { return menmKind == kvlEncoding_None; }
    TKVLEncodingKind Kind() const { return menmKind; }
    QString Name() const;

    // Undecodable bytes become U+FFFD (UTF-8, System); the single-byte
    // encodings decode every byte.
    QString Decode(QByteArrayView abytText) const;
    // Characters the encoding cannot hold are written as "?".
    QByteArray Encode(QStringView astrText) const;
    void AppendEncoded(QByteArray& abytOut, QStringView astrText) const;
    // The byte-order mark of the encoding: EF BB BF for UTF-8, none otherwise.
    QByteArray ByteOrderMark() const;

    friend bool operator==(const TKVLTextEncoding&, const TKVLTextEncoding&) = default;

private:
    TKVLEncodingKind menmKind = kvlEncoding_None;
};

// Reads lines ended by CR (a following LF is swallowed; a lone LF is part of
// the line). A UTF-8 byte-order mark at the very start is skipped when the
// encoding is UTF-8.
class TKVLTextStreamReader
{
public:
    // Reads from a device the caller owns; it is opened for reading if closed.
    explicit TKVLTextStreamReader(QIODevice* aobjDevice,
                                  TKVLTextEncoding aobjEncoding = TKVLTextEncoding::Ansi());
    // Opens and owns the file. Throws TKVLStreamError when it cannot be opened.
    explicit TKVLTextStreamReader(const QString& astrFileName,
                                  TKVLTextEncoding aobjEncoding = TKVLTextEncoding::Ansi());
    ~TKVLTextStreamReader();
    TKVLTextStreamReader(const TKVLTextStreamReader&) = delete;
    TKVLTextStreamReader& operator=(const TKVLTextStreamReader&) = delete;

    const TKVLTextEncoding& Encoding() const { return mobjEncoding; }
    // A null encoding is ignored.
    void SetEncoding(const TKVLTextEncoding& aobjEncoding);

    // The next line without its CR (LF); at the end of the stream whatever was
    // collected, which is the empty text once everything has been read.
    QString ReadLine();
    bool EndOfStream();

private:
    bool Fill();
    void SkipByteOrderMark();

    std::unique_ptr<QFile> mobjOwnedFile;
    QIODevice* mobjDevice = nullptr;
    TKVLTextEncoding mobjEncoding;
    QByteArray mbytBuffer;
    qsizetype mintPosition = 0;
    bool mblnStarted = false;
};

// Writes text in the chosen encoding; WriteLine ends each line with CR LF.
// Output is buffered: Flush (or Commit) pushes it to the device.
class TKVLTextStreamWriter
{
public:
    // Writes to a device the caller owns; it is opened for writing if closed.
    // The destructor flushes what is left (errors then go unreported: call
    // Flush to see them).
    explicit TKVLTextStreamWriter(QIODevice* aobjDevice,
                                  TKVLTextEncoding aobjEncoding = TKVLTextEncoding::Ansi());
    // Writes the file atomically: nothing replaces it until Commit succeeds, so
    // a writer destroyed without Commit (an error midway) leaves the old file.
    explicit TKVLTextStreamWriter(const QString& astrFileName,
                                  TKVLTextEncoding aobjEncoding = TKVLTextEncoding::Ansi());
    ~TKVLTextStreamWriter();
    TKVLTextStreamWriter(const TKVLTextStreamWriter&) = delete;
    TKVLTextStreamWriter& operator=(const TKVLTextStreamWriter&) = delete;

    const TKVLTextEncoding& Encoding() const { return mobjEncoding; }
    // A null encoding is ignored.
    void SetEncoding(const TKVLTextEncoding& aobjEncoding);

    // Writes the encoding's byte-order mark; callers decide whether the file
    // format wants one.
    void WriteByteOrderMark();
    void Write(QStringView astrText);
    void WriteLine(QStringView astrText);

    // Throws TKVLStreamError when the device refuses the bytes.
    void Flush();
    // Flushes and, for an owned file, replaces the target. Throws TKVLStreamError.
    void Commit();

private:
    void FlushIfFull();

    std::unique_ptr<QSaveFile> mobjOwnedFile;
    QIODevice* mobjDevice = nullptr;
    TKVLTextEncoding mobjEncoding;
    QByteArray mbytBuffer;
};
