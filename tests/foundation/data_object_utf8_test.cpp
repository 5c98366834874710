// The data object text read from UTF-8 and written to UTF-8 and zlib streams: the same trees, texts
// and error positions as the UTF-16 parser and writer.

#include "foundation/data_object.h"
#include "foundation/data_object_utf8.h"
#include "foundation/zlib_stream.h"

#include <zlib.h>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The writer's text of a parse, or the error text.
QString Outcome(const std::function<void(TKVLDataObject&)>& aevtParse)
{
    // A fresh document per call keeps earlier parses out of each outcome, and a thrown TKVLError
    // becomes "error: " plus its message, so a success and a failure compare as one string.
    TKVLDataObject objDocument;
    try {
        aevtParse(objDocument);
    } catch (const TKVLError& objError) {
        return QStringLiteral("error: ") + objError.Message();
    }
    return objDocument.ToString();
}

// The UTF-16 Parse gives the reference outcome for each text. The UTF-8 parser, with and without a
// shared key, must give the same written text or the same error message, position included. The
// list covers empty and blank input, trailing commas, comments with CRLF, escapes, number forms
// and faults that follow multi-byte characters.
TEST(DataObjectUtf8, ReadsAndFailsAsTheTextParser)
{
    const QString arrTexts[] = {
        "",
        " \t\r\n ",
        "{\"a\": [1, 2,], \"b\": {\"c\": null,},}",
        "// head\r\n{ // öffnen\r\n\"a\": 1, // eins\r\n\"c\" : 3\r\n}// 終",
        "{\"名前\": \"コルヴェイン電機\", \"e\": \"Ω\\\"x\\ü\\n\", \"m\": \"😀 ok\"}",
        R"({"s":"a\"b\\c\/d\te\u0041\q"})",
        "{\"p\": +5, \"z\": 007, \"m\": -0.25, \"big\": 12345678901234567890.5}",
        // Faults after non-ASCII text: the position counts characters, not bytes.
        "{\"ü\": x}",
        "{\"a\": \"日本\"\r\n ?}",
        "{\"😀\": 1.2.3}",
        "[1]",
        "{\"a\":1",
        "{\"a\":\"abc\\",
        "{} x",
    };
    for (const QString& strText : arrTexts) {
        SCOPED_TRACE(strText.toStdString());
        const QString strExpected =
            Outcome([&](TKVLDataObject& aobjDocument) { aobjDocument.Parse(strText); });
        EXPECT_EQ(Outcome([&](TKVLDataObject& aobjDocument) {
                      ParseDataObjectUtf8(aobjDocument, strText.toUtf8());
                  }),
                  strExpected);
        EXPECT_EQ(Outcome([&](TKVLDataObject& aobjDocument) {
                      // In these texts the shared key "a" names arrays, numbers and strings, so
                      // the shared-key path must leave values that are not dictionaries as they
                      // are.
                      ParseDataObjectUtf8(aobjDocument, strText.toUtf8(), QStringLiteral("a"));
                  }),
                  strExpected);
        // Only texts that parsed are written back, and DataObjectToUtf8 must give exactly
        // ToString's text encoded as UTF-8.
        if (!strExpected.startsWith(QLatin1String("error"))) {
            TKVLDataObject objDocument;
            objDocument.Parse(strText);
            EXPECT_TRUE(DataObjectToUtf8(objDocument) == objDocument.ToString().toUtf8());
        }
    }
}

TEST(DataObjectUtf8, RefusesTextThatIsNotUtf8)
{
    // Neither byte array is valid UTF-8. In the second, the bad byte sits in a trailing comment,
    // so even skipped text must decode.
    for (const QByteArray& bytText : {QByteArray("{\"a\": \"\xFF\"}"), QByteArray("{\"a\": 1} // \xC3")}) {
        TKVLDataObject objDocument;
        EXPECT_THROW(ParseDataObjectUtf8(objDocument, bytText), TKVLParseError);
    }
}

TEST(DataObjectUtf8, RepeatedDictionariesUnderTheSharedKeyAreCopiesOfTheFirst)
{
    const QByteArray bytData = "{\"Model\": \"A\", \"Curve\": [1, 2, {\"x\": \"long text\"}]}";
    // There are four items. The first two hold bytData under "Data". The third drops bytData's
    // closing brace and adds "More": 1 inside it. The fourth holds bytData under "Other". Only the
    // first two are exact repeats under the shared key.
    const QByteArray bytText = "{\"Items\": [{\"Data\": " + bytData + ", \"P\": 1}, {\"Data\": " + bytData +
                               ", \"P\": 2}, {\"Data\": " + bytData.left(bytData.size() - 1) +
                               ", \"More\": 1}}, {\"Other\": " + bytData + "}]}";
    TKVLDataObject objShared;
    ParseDataObjectUtf8(objShared, bytText, QStringLiteral("Data"));
    TKVLDataObject objPlain;
    objPlain.Parse(QString::fromUtf8(bytText));
    // Sharing must not change the tree: it compares equal to a plain parse of the same text.
    EXPECT_TRUE(objShared.Data()->Compare(objPlain.Data()));
    // Every copy has its own nodes, parents included: an edit changes one item only.
    TKVLDataObjectArray* objItems = objShared.Data()->GetArray("Items");
    TKVLDataObjectDictionary* objSecond = objItems->GetValue(1)->AsDictionary()->GetDictionary("Data");
    EXPECT_EQ(objSecond->Parent(), objItems->GetValue(1));
    // Find reaches the dictionary in Curve. Its parent is the array, and that array's parent must
    // be the copy itself, not the first item's dictionary.
    EXPECT_EQ(objSecond->Find("Curve[2]")->Parent()->Parent(), objSecond);
    objSecond->FindAndWriteAsString("Curve[2].x", "changed");
    EXPECT_EQ(objItems->GetValue(0)->AsDictionary()->FindAndReadAsString("Data.Curve[2].x"), "long text");
}

TEST(DataObjectUtf8, ZlibStreamHoldsTheWrittenTextOnce)
{
    // Many equal dictionaries under the shared key, one that differs only deep inside, and enough text
    // around them to fill several pieces.
    QString strItems;
    // For i = 4 the item gets the ", " separator, Model "M1", a Curve of 5000 '1' characters and
    // Properties.Curve of "4" repeated 2000 times. Only Data repeats, in three variants.
    for (int i = 0; i < 400; ++i) {
        strItems += QStringLiteral("%1{\"Data\": {\"Model\": \"M%2\", \"Curve\": \"%3\"}, \"Properties\": "
                                   "{\"Curve\": \"%4\"}}")
                        .arg(i ? ", " : "")
                        .arg(i % 3)
                        .arg(QString(5000, QChar(u'0' + i % 3)))
                        .arg(QString::number(i).repeated(2000));
    }
    TKVLDataObject objDocument;
    objDocument.Parse("{\"Components\": [" + strItems + "]}");
    // Item 7 has Model "M1" like items 1, 4, 10 and so on, so this edit makes one Data differ from
    // its equals.
    objDocument.Data()
        ->GetArray("Components")
        ->GetValue(7)
        ->AsDictionary()
        ->FindAndWriteAsString("Data.Model", "edited");
    const QByteArray bytText = DataObjectToUtf8(objDocument);
    // The prefix bytes go first and the shared key is "Data", yet the stream must still inflate to
    // the prefix plus the plain text, byte for byte.
    const QByteArray bytStream = DataObjectToZlibStream(objDocument, "\xEF\xBB\xBF", QStringLiteral("Data"));
    // The buffer holds exactly the prefix plus the text, so uncompress reports an error if the
    // stream holds more than that.
    QByteArray bytInflated(bytText.size() + 3, Qt::Uninitialized);
    uLongf intSize = uLongf(bytInflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(bytInflated.data()), &intSize,
                         reinterpret_cast<const Bytef*>(bytStream.constData()), uLong(bytStream.size())),
              Z_OK);
    bytInflated.truncate(qsizetype(intSize));
    EXPECT_TRUE(bytInflated == "\xEF\xBB\xBF" + bytText);
    // ZlibInflate with the same limit must agree with zlib's own uncompress.
    EXPECT_TRUE(ZlibInflate(bytStream, bytText.size() + 3) == "\xEF\xBB\xBF" + bytText);
}

// Each of these inputs throws TKVLError: a limit one byte short, a trailing byte after the stream,
// a stream cut by one byte, and a header followed by junk.
TEST(ZlibStream, InflateRefusesWhatIsNotOneCompleteStream)
{
    TZlibStreamWriter objWriter;
    objWriter.Append(QByteArray(100000, 'x'));
    const QByteArray bytStream = objWriter.Finish();
    EXPECT_TRUE(ZlibInflate(bytStream, 100000) == QByteArray(100000, 'x'));
    EXPECT_THROW(ZlibInflate(bytStream, 99999), TKVLError);
    EXPECT_THROW(ZlibInflate(bytStream + "x", 1 << 20), TKVLError);
    EXPECT_THROW(ZlibInflate(bytStream.left(bytStream.size() - 1), 1 << 20), TKVLError);
    EXPECT_THROW(ZlibInflate(QByteArray("\x78\x9c garbage"), 1 << 20), TKVLError);
    // An empty writer still makes a valid stream of nothing.
    TZlibStreamWriter objEmpty;
    EXPECT_TRUE(ZlibInflate(objEmpty.Finish(), 16).isEmpty());
}

} // namespace
