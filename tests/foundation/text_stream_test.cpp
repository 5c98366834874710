/*
 * Tests of the line reader, the line writer and the encoding type, working on any QIODevice or a
 * file path. TDribbleDevice delivers data a few bytes per read so that line ends fall on every
 * possible buffer boundary, and it can make reads and writes fail. The reader ends a line at CR,
 * with or without a following LF, and keeps a bare LF as text. It skips the UTF-8 byte order mark
 * only when the encoding is UTF-8 and reports device failures as TKVLStreamError. The writer
 * encodes text, defaulting to Windows-1252, ends lines with CRLF, and replaces a file given by
 * path only when Commit is called.
 */
#include "foundation/text_stream.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string S(const QString& astrText)
{
    return astrText.toStdString();
}

// A sequential device that hands out at most a few bytes per read, so that
// every buffer boundary falls somewhere inside the data. It can also fail.
class TDribbleDevice : public QIODevice
{
public:
    // The device opens itself for reading and writing, so a reader or writer can use it at once.
    // The step caps how many bytes one read returns.
    TDribbleDevice(QByteArray abytData, qint64 aintStep) : mbytData(std::move(abytData)), mintStep(aintStep)
    {
        open(QIODevice::ReadWrite);
    }

    // Being sequential keeps QIODevice from relying on seeking or a size.
    bool isSequential() const override { return true; }
    // When set, both reads and writes return -1.
    bool mblnFail = false;
    QByteArray mbytWritten;

protected:
    qint64 readData(char* aptrData, qint64 aintMax) override
    {
        if (mblnFail)
            return -1;
        // The count is the smallest of the request, the step and the bytes left, so it drops to 0
        // once the data is used up.
        const qint64 intCount = std::min({aintMax, mintStep, qint64(mbytData.size()) - mintPosition});
        std::memcpy(aptrData, mbytData.constData() + mintPosition, size_t(intCount));
        mintPosition += intCount;
        return intCount;
    }
    qint64 writeData(const char* aptrData, qint64 aintSize) override
    {
        if (mblnFail)
            return -1;
        mbytWritten.append(aptrData, aintSize);
        return aintSize;
    }

private:
    QByteArray mbytData;
    qint64 mintStep;
    // Offset of the next byte readData hands out.
    qint64 mintPosition = 0;
};

// Reads lines until EndOfStream, then checks that one more ReadLine yields the empty text instead
// of throwing.
std::vector<std::string> ReadAll(TKVLTextStreamReader& aobjReader)
{
    std::vector<std::string> arrLines;
    while (!aobjReader.EndOfStream())
        arrLines.push_back(S(aobjReader.ReadLine()));
    // Past the end there is only the empty text.
    EXPECT_EQ(aobjReader.ReadLine(), QString());
    return arrLines;
}

} // namespace

// "a\r\r\nb" gives an empty middle line, while a final CR or CRLF adds no empty line after it. So
// "a\n\r" gives only "a\n". Steps of 1, 2 and 3 bytes and a single large read must agree.
TEST(TextStreamReader, EndsLinesAtCarriageReturnsOnly)
{
    using TLines = std::vector<std::string>;
    const struct
    {
        const char* bytInput;
        TLines arrExpected;
    } arrCases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\nb\r\nc", {"a\nb", "c"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"\n", {"\n"}},
        {"a\n\r", {"a\n"}},
        {"a\r\n\nb\r", {"a", "\nb"}},
    };
    // Each input once from one read and once a byte or a few at a time.
    for (const qint64 intStep : {qint64(1), qint64(2), qint64(3), qint64(1) << 20}) {
        for (const auto& objCase : arrCases) {
            TDribbleDevice objDevice(QByteArray(objCase.bytInput), intStep);
            TKVLTextStreamReader objReader(&objDevice);
            EXPECT_EQ(ReadAll(objReader), objCase.arrExpected) << objCase.bytInput << " step " << intStep;
        }
    }
}

// Lines longer than the read buffer, and CR and LF on either side of a
// buffer boundary, for a file-sized input.
TEST(TextStreamReader, ReadsLongLinesAcrossBufferBoundaries)
{
    // The line lengths below assume a 64 KiB read buffer, so their CR and LF land at the edges
    // described.
    constexpr int kChunk = 64 * 1024;
    QByteArray bytData;
    std::vector<std::string> arrExpected;
    auto AddLine = [&](const QByteArray& abytLine) {
        bytData += abytLine + "\r\n";
        arrExpected.push_back(abytLine.toStdString());
    };
    AddLine(QByteArray(kChunk - 1, 'a'));     // CR is the chunk's last byte, LF the next chunk's first
    AddLine(QByteArray(kChunk - 2, 'b'));     // CR LF end the second chunk exactly
    AddLine(QByteArray(3 * kChunk + 5, 'c')); // spans several chunks
    for (int intLine = 0; intLine < 20000; ++intLine)
        AddLine(QByteArray::number(intLine));
    QBuffer objBuffer(&bytData);
    TKVLTextStreamReader objReader(&objBuffer);
    EXPECT_EQ(ReadAll(objReader), arrExpected);
}

// The file holds a UTF-8 byte order mark, then two CRLF-terminated lines, the second with
// non-ASCII letters.
TEST(TextStreamReader, ReadsFilesAndReportsDeviceFailures)
{
    QTemporaryDir objDir;
    ASSERT_TRUE(objDir.isValid());
    const QString strPath = objDir.filePath(QStringLiteral("lines.txt"));
    QFile objFile(strPath);
    ASSERT_TRUE(objFile.open(QIODevice::WriteOnly));
    objFile.write("\xEF\xBB\xBFSECTION\r\n\xC3\xA9t\xC3\xA9\r\n");
    objFile.close();

    // The mark is skipped for UTF-8 only; Windows-1252 reads its three bytes.
    TKVLTextStreamReader objUtf8(strPath, TKVLTextEncoding::Utf8());
    EXPECT_EQ(ReadAll(objUtf8), (std::vector<std::string>{"SECTION", "été"}));
    TKVLTextStreamReader objAnsi(strPath);
    // The default encoding is Windows-1252, so the mark's three bytes stay at the front of the
    // first line.
    EXPECT_EQ(S(objAnsi.ReadLine()), "\u00EF\u00BB\u00BFSECTION");
    // An encoding set before the first read still decides about the mark.
    TKVLTextStreamReader objLate(strPath);
    objLate.SetEncoding(TKVLTextEncoding::Utf8());
    EXPECT_EQ(S(objLate.ReadLine()), "SECTION");

    // A missing file and a null device both throw at construction.
    EXPECT_THROW(TKVLTextStreamReader(objDir.filePath(QStringLiteral("missing.txt"))), TKVLStreamError);
    EXPECT_THROW(TKVLTextStreamReader(static_cast<QIODevice*>(nullptr)), TKVLStreamError);
    TDribbleDevice objBroken("abc", 1);
    objBroken.mblnFail = true;
    TKVLTextStreamReader objReader(&objBroken);
    // A device whose read fails makes ReadLine throw.
    EXPECT_THROW(objReader.ReadLine(), TKVLStreamError);
}

// In Windows-1252, 0x80..0x9F map to their special characters, while the five bytes it leaves
// undefined map to the C1 code points of equal value and back. Latin-1 maps every byte to the code
// point of equal value.
TEST(TextEncoding, ConvertsBothWays)
{
    const struct
    {
        TKVLTextEncoding objEncoding;
        const char* bytEncoded;
        const char* strText; // UTF-8 in the source
    } arrCases[] = {
        {TKVLTextEncoding::Windows1252(), "\x80\x9F\xE9\xB5 A", "\u20AC\u0178\u00E9\u00B5 A"},
        {TKVLTextEncoding::Windows1252(), "\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
        {TKVLTextEncoding::Latin1(), "\xE9\x80", "\u00E9\u0080"},
        {TKVLTextEncoding::Utf8(), "\xC3\xA9\xE2\x82\xAC", "\u00E9\u20AC"},
    };
    for (const auto& objCase : arrCases) {
        const QString strText = QString::fromUtf8(objCase.strText);
        EXPECT_EQ(objCase.objEncoding.Decode(objCase.bytEncoded), strText) << S(objCase.objEncoding.Name());
        EXPECT_EQ(objCase.objEncoding.Encode(strText), QByteArray(objCase.bytEncoded))
            << S(objCase.objEncoding.Name());
    }

    // Characters a single-byte encoding lacks become one "?" each, a
    // surrogate pair included.
    const QString strForeign = QString::fromUtf8("\u03A9x\U0001F600\u0080");
    // U+0080 lacks a Windows-1252 byte because 0x80 holds the euro sign, but Latin-1 keeps it.
    EXPECT_EQ(TKVLTextEncoding::Windows1252().Encode(strForeign), QByteArray("?x??"));
    EXPECT_EQ(TKVLTextEncoding::Latin1().Encode(strForeign), QByteArray("?x?\x80"));

    // Every byte survives Windows-1252 both ways.
    QByteArray bytAll;
    // Decoding and re-encoding all 256 bytes through Ansi must give back every byte.
    for (int intByte = 0; intByte < 256; ++intByte)
        bytAll.append(char(intByte));
    const TKVLTextEncoding objAnsi = TKVLTextEncoding::Ansi();
    EXPECT_EQ(objAnsi.Encode(objAnsi.Decode(bytAll)), bytAll);
}

// FromName ignores case and accepts names with or without a hyphen, plus the "ANSI_1252" alias.
// Unknown and empty names give kvlEncoding_None.
TEST(TextEncoding, NamesAndNullEncodingIsIgnored)
{
    const struct
    {
        const char16_t* strName;
        TKVLEncodingKind enmKind;
    } arrCases[] = {
        {u"utf-8", kvlEncoding_Utf8},
        {u"UTF8", kvlEncoding_Utf8},
        {u"ISO-8859-1", kvlEncoding_Latin1},
        {u"windows-1252", kvlEncoding_Windows1252},
        {u"ANSI_1252", kvlEncoding_Windows1252},
        {u"system", kvlEncoding_System},
        {u"EBCDIC", kvlEncoding_None},
        {u"", kvlEncoding_None},
    };
    for (const auto& objCase : arrCases)
        EXPECT_EQ(TKVLTextEncoding::FromName(QStringView(objCase.strName)).Kind(), objCase.enmKind);

    QByteArray bytData;
    QBuffer objBuffer(&bytData);
    TKVLTextStreamWriter objWriter(&objBuffer);
    // A new writer defaults to Windows-1252. A default-constructed or unknown encoding passed to
    // SetEncoding keeps the current one, for reader and writer alike.
    EXPECT_EQ(objWriter.Encoding(), TKVLTextEncoding::Windows1252());
    objWriter.SetEncoding(TKVLTextEncoding::Utf8());
    objWriter.SetEncoding(TKVLTextEncoding());
    objWriter.SetEncoding(TKVLTextEncoding::FromName(u"no such"));
    EXPECT_EQ(objWriter.Encoding(), TKVLTextEncoding::Utf8());

    QBuffer objInput(&bytData);
    TKVLTextStreamReader objReader(&objInput);
    objReader.SetEncoding(TKVLTextEncoding());
    EXPECT_EQ(objReader.Encoding(), TKVLTextEncoding::Windows1252());
}

// The byte order mark is skipped for Windows-1252. Write adds no line end, WriteLine appends CRLF,
// an embedded LF is written unchanged, and an empty line is just CRLF.
TEST(TextStreamWriter, WritesEncodedLinesWithCrLf)
{
    QByteArray bytData;
    {
        QBuffer objBuffer(&bytData);
        TKVLTextStreamWriter objWriter(&objBuffer);
        objWriter.WriteByteOrderMark(); // none in Windows-1252
        objWriter.WriteLine(u"  0");
        objWriter.Write(QString::fromUtf8("\u00B5\u00B2"));
        objWriter.WriteLine(QString::fromUtf8("\u20AC\n"));
        objWriter.WriteLine(u"");
    } // the destructor flushes to a device it does not own
    EXPECT_EQ(bytData, QByteArray("  0\r\n\xB5\xB2\x80\n\r\n\r\n"));

    QByteArray bytUtf8;
    QBuffer objUtf8Buffer(&bytUtf8);
    TKVLTextStreamWriter objUtf8(&objUtf8Buffer, TKVLTextEncoding::Utf8());
    objUtf8.WriteByteOrderMark();
    objUtf8.WriteLine(QString::fromUtf8("\u00E9"));
    objUtf8.Flush();
    // With UTF-8 the mark's three bytes come first.
    EXPECT_EQ(bytUtf8, QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n"));
}

TEST(TextStreamWriter, RoundTripsManyLinesThroughTheReader)
{
    QByteArray bytData;
    QBuffer objBuffer(&bytData);
    std::vector<std::string> arrExpected;
    {
        TKVLTextStreamWriter objWriter(&objBuffer);
        for (int intLine = 0; intLine < 50000; ++intLine) {
            const QString strLine = QString::fromUtf8("line \u00B0 %1").arg(intLine);
            objWriter.WriteLine(strLine);
            arrExpected.push_back(S(strLine));
        }
        objWriter.Flush();
    }
    objBuffer.close();
    // 4093 is not a power of two, so read boundaries drift across the writer's output.
    TDribbleDevice objSlow(bytData, 4093);
    TKVLTextStreamReader objReader(&objSlow);
    EXPECT_EQ(ReadAll(objReader), arrExpected);
}

// Only Commit puts the written text at the path. A writer destroyed without Commit leaves the
// earlier file untouched, even after Flush.
TEST(TextStreamWriter, ReplacesAFileOnlyOnCommit)
{
    QTemporaryDir objDir;
    ASSERT_TRUE(objDir.isValid());
    const QString strPath = objDir.filePath(QStringLiteral("out.dxf"));
    auto Contents = [&] {
        QFile objFile(strPath);
        return objFile.open(QIODevice::ReadOnly) ? objFile.readAll() : QByteArray("<missing>");
    };

    {
        TKVLTextStreamWriter objWriter(strPath);
        objWriter.WriteLine(u"first");
        objWriter.Commit();
    }
    EXPECT_EQ(Contents(), QByteArray("first\r\n"));
    {
        TKVLTextStreamWriter objWriter(strPath);
        objWriter.WriteLine(u"abandoned midway");
        objWriter.Flush();
    }
    EXPECT_EQ(Contents(), QByteArray("first\r\n"));

    // A path in a missing directory throws at construction.
    EXPECT_THROW(TKVLTextStreamWriter(objDir.filePath(QStringLiteral("no/such/dir/x.dxf"))), TKVLStreamError);
    TDribbleDevice objBroken("", 1);
    objBroken.mblnFail = true;
    TKVLTextStreamWriter objWriter(&objBroken);
    objWriter.WriteLine(u"lost");
    // WriteLine on the failing device does not throw, but Flush does.
    EXPECT_THROW(objWriter.Flush(), TKVLStreamError);
}
