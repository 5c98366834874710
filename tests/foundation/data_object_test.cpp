/*
 * Exercises the TKVLDataObject tree and its JSON-like text form. The parser is lenient: it accepts
 * comments, trailing commas, empty text, duplicate keys, signs and leading zeros, and it reports
 * errors by index, row and column. The writer emits a fixed unindented layout with CR LF line
 * ends. Further groups cover number text, conversions between node kinds, keyed reads and writes
 * with "[n]" indexes, dotted path lookup, key search, comparison, container operations, cloning,
 * the TKVLFmxStrList holder, and the low-level scanners in TKVLJSONHelper. Small helpers turn
 * parse runs into strings so table-driven cases can compare expected text and messages directly.
 */
#include "foundation/data_object.h"

#include <QLocale>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace {

// The writer ends every line with CR LF, so each expected text below is assembled from this
// constant.
const QString CRLF = QStringLiteral("\r\n");

// Rebuilds the exact message text of a TKVLParseError. The index is zero-based, and rows count
// line feeds only. In the cases below the column equals the offset from the line start plus 2 when
// a character sits at the index, and plus 1 when the index is the end of the text. For example,
// "{\"a\":1" ends at index 6, giving column 7.
QString ParseError(int aintIndex, int aintRow, int aintColumn)
{
    return QStringLiteral("Parse error at index: %1, Row: %2, Column: %3.")
        .arg(aintIndex)
        .arg(aintRow)
        .arg(aintColumn);
}

// Parses and returns the error text, or "" when the text parses.
QString ParseErrorOf(const QString& astrText)
{
    TKVLDataObject objDocument;
    try {
        objDocument.Parse(astrText);
    } catch (const TKVLParseError& e) {
        // Only TKVLParseError is caught; any other exception escapes and fails the calling test.
        return e.Message();
    }
    // An empty string marks success, which no real message can equal.
    return QString();
}

// Parse then write; a parse error propagates, so callers use it only for text expected to parse.
QString Reformat(const QString& astrText)
{
    TKVLDataObject objDocument;
    objDocument.Parse(astrText);
    return objDocument.ToString();
}

// Returns the message of the named exception type. "<no error>" marks a call that did not throw,
// and other exception types propagate.
template <class TError, class TCall> QString ErrorOf(TCall aCall)
{
    try {
        aCall();
    } catch (const TError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// A small document shaped like the program's settings and component objects.
const char* const cpszFixture = R"({
"Info": {"DecadeSize": 100, "Name": "Base"},
"Components": [
  {"Data": {"Model": "NF125"}, "Properties": {"Curves": {"LTD": {"Min": "1.00,2.00", "Center": "3.00,4.00"}}}},
  {"Data": {"Model": "NF250"}, "Tag": null}
],
"Matrix": [[1, 2], [3, 4]],
"Flag": true,
"Empty": null
}
)";

// SetUp parses the fixture again before each TEST_F, so edits made by one test never reach
// another.
class FixtureDocument : public ::testing::Test
{
protected:
    void SetUp() override { mobjDocument.Parse(QString::fromUtf8(cpszFixture)); }
    TKVLDataObject mobjDocument;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Parser and writer

TEST(DataObjectParser, AcceptsLenientInputAndWritesTheFixedLayout)
{
    struct Case
    {
        const char* mpszName;
        QString mstrText;
        QString mstrWritten;
    };
    // Empty text, blank text and an empty object all write as this minimal root.
    const QString strEmpty = "{" + CRLF + "}" + CRLF;
    // The expected outputs show the layout: one entry per line with no indentation and ": " after
    // each key. A comma closes each line but the last, and an opening bracket ends its line.
    // Comments and trailing commas are dropped, duplicate keys keep their order, and "+5" and
    // "007" are normalised to 5 and 7.
    const Case arrCases[] = {
        {"empty text", "", strEmpty},
        {"blank text", " \t\r\n  ", strEmpty},
        {"blank braces", "{ \r\n\t }", strEmpty},
        {"comments everywhere",
         "// head\r\n{ // open\r\n\"a\": 1, // one\r\n// \"b\": 2,\r\n\"c\" // key\r\n: 3\r\n}// tail",
         "{" + CRLF + "\"a\": 1," + CRLF + "\"c\": 3" + CRLF + "}" + CRLF},
        {"trailing commas", "{\"a\": [1, 2,], \"b\": {\"c\": null,},}",
         "{" + CRLF + "\"a\": [" + CRLF + "1," + CRLF + "2" + CRLF + "]," + CRLF + "\"b\": {" + CRLF +
             "\"c\": null" + CRLF + "}" + CRLF + "}" + CRLF},
        {"duplicates kept in order", "{\"a\":1,\"a\":2}",
         "{" + CRLF + "\"a\": 1," + CRLF + "\"a\": 2" + CRLF + "}" + CRLF},
        {"nested empties", "{\"d\":{},\"a\":[]}",
         "{" + CRLF + "\"d\": {" + CRLF + "}," + CRLF + "\"a\": [" + CRLF + "]" + CRLF + "}" + CRLF},
        {"scalars", "{\"t\":true,\"f\":false,\"n\":null,\"s\":\"x\",\"p\":+5,\"z\":007,\"m\":-0.25}",
         "{" + CRLF + "\"t\": true," + CRLF + "\"f\": false," + CRLF + "\"n\": null," + CRLF +
             "\"s\": \"x\"," + CRLF + "\"p\": 5," + CRLF + "\"z\": 7," + CRLF + "\"m\": -0.25" + CRLF + "}" +
             CRLF},
        // Unknown escapes (a Unicode escape included) stay in the value as they stand, so the writer
        // doubles their backslash.
        {"escapes", R"({"s":"a\"b\\c\/d\te\u0041\q"})",
         "{" + CRLF + R"("s": "a\"b\\c\/d\te\\u0041\\q")" + CRLF + "}" + CRLF},
        {"line ends in values", "{\"s\":\"x\\r\\ny\\nz\\rw\"}",
         "{" + CRLF + "\"s\": \"x\\r\\ny\\nz\\rw\"" + CRLF + "}" + CRLF},
        {"escaped key", R"({"k\"ey":1})", "{" + CRLF + R"("k\"ey": 1)" + CRLF + "}" + CRLF},
        {"number before bracket", "{\"a\":[1]}",
         "{" + CRLF + "\"a\": [" + CRLF + "1" + CRLF + "]" + CRLF + "}" + CRLF},
    };
    // SCOPED_TRACE names the failing case, since all cases share one EXPECT.
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mpszName);
        EXPECT_EQ(Reformat(c.mstrText), c.mstrWritten);
    }
}

// Each expected index points at the character where scanning stopped. For example, "{\"a\" 1}"
// reports 5, the '1' where a colon was due. For numbers it is the offending character inside or
// after the number, as in "5." failing at the '}' after the point.
TEST(DataObjectParser, RejectsMalformedTextWithPosition)
{
    struct Case
    {
        const char* mpszName;
        QString mstrText;
        QString mstrError;
    };
    // "CR does not count": in "{\r\r\n\r\n  ?" only the line feeds at 3 and 5 start lines, so
    // index 8 is row 3, offset 2 and column 4.
    const Case arrCases[] = {
        {"root array", "[1]", ParseError(0, 1, 2)},
        {"bare word", "abc", ParseError(0, 1, 2)},
        {"second line", "{\r\nx", ParseError(3, 2, 2)},
        {"end after value", "{\"a\":1", ParseError(6, 1, 7)},
        {"end after comma", "{\"a\":1,", ParseError(7, 1, 8)},
        {"end after open", "{", ParseError(1, 1, 2)},
        {"end after colon", "{\"a\":", ParseError(5, 1, 6)},
        {"unquoted key", "{a:1}", ParseError(1, 1, 3)},
        {"missing colon", "{\"a\" 1}", ParseError(5, 1, 7)},
        {"missing comma", "{\"a\":1 \"b\":2}", ParseError(7, 1, 9)},
        {"text after root", "{} x", ParseError(3, 1, 5)},
        {"second root", "{}{}", ParseError(2, 1, 4)},
        {"unknown value", "{\"a\":x}", ParseError(5, 1, 7)},
        {"bad true", "{\"a\":tru}", ParseError(5, 1, 7)},
        {"bad null", "{\"a\":nul}", ParseError(5, 1, 7)},
        {"open string", "{\"a\":\"abc", ParseError(9, 1, 10)},
        {"backslash last", "{\"a\":\"abc\\", ParseError(10, 1, 11)},
        {"escaped quote last", "{\"a\":\"abc\\\"", ParseError(11, 1, 12)},
        {"open key", "{\"ab", ParseError(4, 1, 5)},
        {"number ends in point", "{\"a\":5.}", ParseError(7, 1, 9)},
        {"number starts with point", "{\"a\":.5}", ParseError(5, 1, 7)},
        {"sign and point", "{\"a\":-.5}", ParseError(6, 1, 8)},
        {"two points", "{\"a\":1.2.3}", ParseError(8, 1, 10)},
        {"exponent", "{\"a\":1e5}", ParseError(6, 1, 8)},
        {"letter after number", "{\"a\":5x}", ParseError(6, 1, 8)},
        {"lone sign", "{\"a\":-}", ParseError(6, 1, 8)},
        {"comment after number", "{\"a\":5// c\r\n}", ParseError(6, 1, 8)},
        {"wrong closing bracket", "{\"a\":[1}", ParseError(7, 1, 9)},
        {"CR does not count", "{\r\r\n\r\n  ?", ParseError(8, 3, 4)},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mpszName);
        EXPECT_EQ(ParseErrorOf(c.mstrText), c.mstrError);
    }
}

TEST(DataObjectParser, FailedParseKeepsTheEntriesReadBefore)
{
    TKVLDataObject objDocument;
    objDocument.Parse(QStringLiteral("{\"old\": 1}"));
    // The failure is the bare x inside "b", after "a" has been fully read.
    EXPECT_THROW(objDocument.Parse(QStringLiteral("{\"a\": 1, \"b\": {\"c\": 2, \"d\": x}}")),
                 TKVLParseError);
    // "old" was cleared, "a" stays, the half-read "b" was discarded.
    ASSERT_EQ(objDocument.Data()->Count(), 1);
    // The surviving entry must be the completed "a"; the partially read "b" must not appear.
    EXPECT_EQ(objDocument.Data()->GetKey(0), QStringLiteral("a"));
}

TEST(DataObjectParser, BoundsTheNestingDepth)
{
    // The root is level 1, so 511 nested arrays inside it are the deepest accepted text.
    const auto Nested = [](int aintLevels) {
        // Each level is a bracket pair as the value of "a", so the first '[' sits at index 5.
        return "{\"a\":" + QString(aintLevels, QLatin1Char('[')) + QString(aintLevels, QLatin1Char(']')) +
               "}";
    };
    // With the root counted as level 1, one level below the limit still parses.
    EXPECT_EQ(ParseErrorOf(Nested(cintDataObjectMaxDepth - 1)), QString());
    // The first bracket beyond the limit is at index 5 + 511.
    EXPECT_EQ(ParseErrorOf(Nested(cintDataObjectMaxDepth)), ParseError(5 + 511, 1, 5 + 511 + 2));
    // Far deeper input (as an attacker would send it) fails the same way instead of overflowing the stack.
    const QString strHuge = "{\"a\":" + QString(1000000, QLatin1Char('['));
    // An unclosed run of a million brackets stops at the same index 516 and column 518 as the
    // bounded case, because the depth limit trips before the end of the text is reached.
    EXPECT_EQ(ParseErrorOf(strHuge), ParseError(5 + 511, 1, 5 + 511 + 2));
    // Dictionaries nest through "k":{ pairs, so only the message prefix is checked rather than an
    // exact index.
    QString strDicts = QStringLiteral("{");
    for (int i = 0; i < 100000; ++i) {
        strDicts += QStringLiteral("\"k\":{");
    }
    EXPECT_TRUE(ParseErrorOf(strDicts).startsWith(QStringLiteral("Parse error at index: ")));
}

TEST(DataObjectParser, SurvivesRandomAndTruncatedInput)
{
    // Every variant either parses or fails with the parse error; nothing crashes or hangs.
    std::mt19937 objRandom(20240601);
    const QString strValid = QString::fromUtf8(cpszFixture);
    // Characters that can build or break the grammar: punctuation, comment and escape characters,
    // whitespace, digits, signs, the letters of the keywords, and two non-ASCII characters.
    const QString strAlphabet = QStringLiteral("{}[]\",:/\\ \r\n\t+-.0123456789eEtrufalsn\u00FC\u30A2x");
    // Any exception other than TKVLParseError escapes the lambda and fails the test, as would a
    // crash.
    auto Check = [](const QString& astrText) {
        TKVLDataObject objDocument;
        try {
            objDocument.Parse(astrText);
            // What parses must also write a text that parses to the same text again (a lone line
            // feed in a value comes back as CR LF, so the trees may differ after the first pass).
            TKVLDataObject objAgain;
            // Writing the first tree and parsing it again must give a text that writes
            // identically, so writer output is a fixed point after one pass.
            objAgain.Parse(objDocument.ToString());
            EXPECT_EQ(objAgain.ToString(), objDocument.ToString()) << astrText.toStdString();
        } catch (const TKVLParseError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Parse error at index: ")));
        }
    };
    // The bound is <= so that every prefix is tried, from the empty string to the complete
    // fixture.
    for (int i = 0; i <= strValid.size(); ++i) {
        Check(strValid.left(i));
    }
    // The generator has a fixed seed, so these 3000 mutations, each of 1 to 4 replaced characters,
    // are the same on every run.
    for (int i = 0; i < 3000; ++i) {
        QString strMutated = strValid;
        const int intEdits = 1 + int(objRandom() % 4);
        for (int e = 0; e < intEdits; ++e) {
            // Replacement keeps the length unchanged, and the fixture is non-empty, so the modulo
            // never divides by zero.
            const int intPos = int(objRandom() % strMutated.size());
            strMutated[intPos] = strAlphabet.at(int(objRandom() % strAlphabet.size()));
        }
        Check(strMutated);
    }
    // Random strings of 0 to 63 characters are tried both behind an opening brace and bare,
    // reaching deeper into the grammar as well as the root check.
    for (int i = 0; i < 2000; ++i) {
        QString strRandom;
        const int intLength = int(objRandom() % 64);
        for (int j = 0; j < intLength; ++j) {
            strRandom += strAlphabet.at(int(objRandom() % strAlphabet.size()));
        }
        Check("{" + strRandom);
        Check(strRandom);
    }
    for (int i = 0; i < 200; ++i) {
        // Byte buffers of 0 to 255 random bytes.
        QByteArray bytRandom(int(objRandom() % 256), '\0');
        for (char& chr : bytRandom) {
            chr = char(objRandom() % 256);
        }
        // fromUtf8 turns invalid sequences into replacement characters. fromLatin1 maps every byte
        // to one character, so control characters, quotes and backslashes all land inside a string
        // value.
        Check(QString::fromUtf8(bytRandom));
        Check("{\"a\":\"" + QString::fromLatin1(bytRandom) + "\"}");
    }
}

TEST(DataObjectWriter, WritesNestedContainersUnindented)
{
    TKVLDataObject objDocument;
    TKVLDataObjectDictionary* objRoot = objDocument.Data();
    // Add* calls return the new child, which the parent owns; the raw pointers stay valid while
    // the document lives.
    TKVLDataObjectDictionary* objInfo = objRoot->AddDictionary(QStringLiteral("Info"));
    objInfo->AddNumber(QStringLiteral("Size"), 1.5);
    TKVLDataObjectArray* objList = objRoot->AddArray(QStringLiteral("List"));
    // Both CR LF and a lone line feed are written as \n, while the quote and the slash each gain a
    // backslash.
    objList->AddString(QStringLiteral("line1\r\nline2\n\"q\"/"));
    // An empty dictionary is written as an opening and a closing brace on separate lines.
    objList->AddDictionary();
    objList->AddArray()->AddBoolean(true);
    objRoot->AddNull(QStringLiteral("None"));
    const QString strExpected = "{" + CRLF + "\"Info\": {" + CRLF + "\"Size\": 1.5" + CRLF + "}," + CRLF +
                                "\"List\": [" + CRLF + R"("line1\nline2\n\"q\"\/",)" + CRLF + "{" + CRLF +
                                "}," + CRLF + "[" + CRLF + "true" + CRLF + "]" + CRLF + "]," + CRLF +
                                "\"None\": null" + CRLF + "}" + CRLF;
    EXPECT_EQ(objDocument.ToString(), strExpected);
    // A nested container written on its own has no line end after its closing bracket; a detached
    // (root) array has one.
    EXPECT_EQ(objInfo->ToString(), "{" + CRLF + "\"Size\": 1.5" + CRLF + "}");
    TKVLDataObjectArray objRootArray;
    objRootArray.AddNumber(2);
    // The same array written as a root ends with CR LF, unlike the nested dictionary just above.
    EXPECT_EQ(objRootArray.ToString(), "[" + CRLF + "2" + CRLF + "]" + CRLF);
}

TEST(DataObjectWriter, ValueWithLineEndsSurvivesARoundTrip)
{
    TKVLDataObject objDocument;
    // Creates "Note" as a string entry of the root.
    objDocument.WriteAsString(QStringLiteral("Note"), QStringLiteral("a\r\nb\nc\rd"));
    // The raw literal holds the escaped text exactly as written into the document.
    EXPECT_TRUE(objDocument.ToString().contains(QStringLiteral(R"("a\nb\nc\rd")")));
    TKVLDataObject objRead;
    objRead.Parse(objDocument.ToString());
    // CR LF comes back as CR LF, and a lone line feed comes back as CR LF too.
    EXPECT_EQ(objRead.ReadAsString(QStringLiteral("Note")), QStringLiteral("a\r\nb\r\nc\rd"));
}

// ---------------------------------------------------------------------------------------------
// Number text

TEST(DataObjectNumberText, ShortestFixedTextWithFifteenDigits)
{
    // The cases show fixed notation only, never an exponent, rounded to 15 significant digits with
    // trailing zeros dropped. Negative zero is written as "0", and NaN and both infinities are
    // written as null.
    struct Case
    {
        double mdblValue;
        const char* mpszText;
    };
    // 9007199254740993.0 is stored as the double 9007199254740992, and 15 significant digits round
    // that to 9007199254740990. In the same way 0.1 + 0.2 becomes "0.3", because the 15-digit
    // rounding hides the binary error.
    const Case arrCases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {1.1, "1.1"},
        {43.429, "43.429"},
        {-2.5, "-2.5"},
        {0.0001, "0.0001"},
        {0.00001, "0.00001"},
        {0.000001, "0.000001"},
        {1.5e-7, "0.00000015"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1234567890123460"},
        {1e20, "100000000000000000000"},
        {-1e20, "-100000000000000000000"},
        {9007199254740993.0, "9007199254740990"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mpszText);
        EXPECT_EQ(TKVLJSONHelper::NumberToText(c.mdblValue), QString::fromLatin1(c.mpszText));
    }
    // The smallest subnormal must still come out as a long run of zeros after the point, not in
    // exponent form.
    const QString strTiny = TKVLJSONHelper::NumberToText(std::numeric_limits<double>::denorm_min());
    EXPECT_TRUE(strTiny.startsWith(QStringLiteral("0.000"))) << strTiny.toStdString();
    EXPECT_FALSE(strTiny.contains(QLatin1Char('e'), Qt::CaseInsensitive));
}

TEST(DataObjectNumberText, EveryWrittenNumberParsesBackToTheSameValue)
{
    std::mt19937_64 objRandom(7);
    // A continuous exponent range spreads values across magnitudes, including non-integer powers
    // of ten.
    std::uniform_real_distribution<double> objExponent(-320, 308);
    // Three properties are checked. Rewriting the parsed value gives the same text, the error
    // stays within 15 significant digits, and the parser rounds exactly as strtod does.
    const auto Check = [](double adblValue) {
        const QString strText = TKVLJSONHelper::NumberToText(adblValue);
        TKVLDataObject objDocument;
        objDocument.Parse("{\"v\": " + strText + "}");
        const double dblRead = objDocument.ReadAsFloat(QStringLiteral("v"));
        // The text carries 15 significant digits, and it is a fixed point: written again it is the same.
        EXPECT_EQ(TKVLJSONHelper::NumberToText(dblRead), strText);
        // Rounding to 15 significant digits errs by at most half a unit in the 15th digit.
        // Relative to a leading digit of 1 that is 5e-15 of the value.
        EXPECT_LE(std::fabs(dblRead - adblValue), std::fabs(adblValue) * 5e-15) << strText.toStdString();
        // The read value is exactly the double nearest to the text.
        EXPECT_EQ(dblRead, std::strtod(strText.toLatin1().constData(), nullptr));
    };
    for (int i = 0; i < 20000; ++i) {
        // The remainder ratio lies in [0, 1), so the mantissa lies in [1, 2).
        const double dblMantissa = double(objRandom() % 1000000007) / 1000000007.0 + 1.0;
        const double dblValue =
            (objRandom() % 2 ? -1 : 1) * dblMantissa * std::pow(10.0, objExponent(objRandom));
        Check(dblValue);
        // Raw bit patterns cover the whole range, subnormals included.
        double dblBits = 0;
        const quint64 intBits = objRandom();
        std::memcpy(&dblBits, &intBits, sizeof dblBits);
        // NaN and infinity are skipped because they are written as null, which cannot be read back
        // as a number.
        if (std::isfinite(dblBits)) {
            Check(dblBits);
        }
    }
    Check(std::numeric_limits<double>::max());
    Check(std::numeric_limits<double>::lowest());
    Check(std::numeric_limits<double>::denorm_min());
}

TEST(DataObjectNumberText, IgnoresTheLocale)
{
    // The current default QLocale is captured so it can be restored after the German run.
    const QLocale objSaved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns a pointer that a later call may overwrite, so the name is copied into a
    // std::string before switching.
    const std::string strSavedC = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing on the machine; Qt's default still applies
    TKVLDataObject objDocument;
    objDocument.Parse(QStringLiteral("{\"a\": 1234567.5, \"s\": \"2.25\"}"));
    objDocument.WriteAsFloat(QStringLiteral("b"), 0.5);
    // Writes into a string node, so the number text itself is what the separator check inspects.
    objDocument.Data()->AddString(QStringLiteral("t"))->SetAsFloat(1234.125);
    const double dblA = objDocument.ReadAsFloat(QStringLiteral("a"));
    const double dblS = objDocument.ReadAsFloat(QStringLiteral("s"));
    const QString strText = objDocument.ToString();
    // Everything under test is computed before the locales are restored, and restoring before the
    // checks keeps a failure from leaking the German locale into later tests.
    std::setlocale(LC_ALL, strSavedC.c_str());
    QLocale::setDefault(objSaved);
    EXPECT_EQ(dblA, 1234567.5);
    EXPECT_EQ(dblS, 2.25);
    EXPECT_TRUE(strText.contains(QStringLiteral("\"a\": 1234567.5,")));
    EXPECT_TRUE(strText.contains(QStringLiteral("\"b\": 0.5,")));
    EXPECT_TRUE(strText.contains(QStringLiteral("\"t\": \"1234.125\"")));
}

// ---------------------------------------------------------------------------------------------
// Typed conversions

TEST(DataObjectConversions, ValueNodesConvertAsTheTableSays)
{
    // String node getters.
    struct StringCase
    {
        const char* mpszText;
        const char* mpszInteger; // "!" for a conversion error
        const char* mpszFloat;
        const char* mpszBoolean;
    };
    // Integer reads refuse fractional text ("2.5" and even "0.0"). Boolean reads accept numeric
    // text, treating zero as false, and accept true or false words in any case. "yes", empty text,
    // "1,5" and "inf" fail every kind. Twenty nines overflow the integer read but read as a float
    // of 1e20 and as true.
    const StringCase arrStrings[] = {
        {"42", "42", "42", "true"},   {"-7", "-7", "-7", "true"},
        {"0", "0", "0", "false"},     {"2.5", "!", "2.5", "true"},
        {"0.0", "!", "0", "false"},   {"True", "!", "!", "true"},
        {"FALSE", "!", "!", "false"}, {"yes", "!", "!", "!"},
        {"", "!", "!", "!"},          {"1,5", "!", "!", "!"},
        {"inf", "!", "!", "!"},       {"99999999999999999999", "!", "100000000000000000000", "true"},
    };
    for (const StringCase& c : arrStrings) {
        SCOPED_TRACE(c.mpszText);
        TKVLDataObjectString objNode(QString::fromLatin1(c.mpszText));
        // Maps a conversion error to "!" so each column of the table compares as plain text.
        const auto Text = [](auto aGet) -> QString {
            try {
                return aGet();
            } catch (const TKVLConvertError&) {
                return QStringLiteral("!");
            }
        };
        EXPECT_EQ(Text([&] { return QString::number(objNode.GetAsInteger()); }),
                  QString::fromLatin1(c.mpszInteger));
        // The float column goes through NumberToText, so each value is compared in its written
        // form.
        EXPECT_EQ(Text([&] { return TKVLJSONHelper::NumberToText(objNode.GetAsFloat()); }),
                  QString::fromLatin1(c.mpszFloat));
        EXPECT_EQ(
            Text([&] { return objNode.GetAsBoolean() ? QStringLiteral("true") : QStringLiteral("false"); }),
            QString::fromLatin1(c.mpszBoolean));
    }
    // The message quotes the text that failed to convert.
    const QString strConvertMessage =
        ErrorOf<TKVLConvertError>([] { TKVLDataObjectString(QStringLiteral("x1")).GetAsInteger(); });
    EXPECT_TRUE(strConvertMessage.contains(QStringLiteral("\"x1\""))) << strConvertMessage.toStdString();

    TKVLDataObjectString objString;
    objString.SetAsInteger(-12);
    EXPECT_EQ(objString.Value(), QStringLiteral("-12"));
    objString.SetAsFloat(0.5);
    EXPECT_EQ(objString.Value(), QStringLiteral("0.5"));
    // A string node stores true as "-1" and false as "0", not as words.
    objString.SetAsBoolean(true);
    EXPECT_EQ(objString.Value(), QStringLiteral("-1"));
    objString.SetAsBoolean(false);
    EXPECT_EQ(objString.Value(), QStringLiteral("0"));

    TKVLDataObjectNumber objNumber(-2.75);
    EXPECT_EQ(objNumber.GetAsString(), QStringLiteral("-2.75"));
    // Conversion to integer truncates toward zero: -2.75 gives -2.
    EXPECT_EQ(objNumber.GetAsInteger(), -2);
    EXPECT_TRUE(objNumber.GetAsBoolean());
    objNumber.SetAsString(QStringLiteral("12.5"));
    EXPECT_EQ(objNumber.Value(), 12.5);
    // Text that does not parse throws, and the number keeps its previous value of 12.5.
    EXPECT_THROW(objNumber.SetAsString(QStringLiteral("abc")), TKVLConvertError);
    EXPECT_EQ(objNumber.Value(), 12.5);
    objNumber.SetAsBoolean(true);
    EXPECT_EQ(objNumber.Value(), 1.0);
    objNumber.SetValue(1e300);
    // A value beyond the qint64 range clamps to its maximum instead of wrapping.
    EXPECT_EQ(objNumber.GetAsInteger(), std::numeric_limits<qint64>::max());

    TKVLDataObjectBoolean objBoolean;
    struct BooleanCase
    {
        const char* mpszText;
        bool mblnBefore;
        bool mblnAfter;
    };
    // Each case starts from a known value. "true" and "1" set true, and "false" and "0" set false.
    // Other text, including "True", "yes" and "-1", leaves the previous value, so this setter is
    // case-sensitive unlike the string node's boolean read.
    const BooleanCase arrBooleans[] = {
        {"true", false, true},  {"1", false, true},  {"false", true, false}, {"0", true, false},
        {"True", false, false}, {"yes", true, true}, {"-1", false, false},
    };
    for (const BooleanCase& c : arrBooleans) {
        SCOPED_TRACE(c.mpszText);
        objBoolean.SetValue(c.mblnBefore);
        objBoolean.SetAsString(QString::fromLatin1(c.mpszText));
        EXPECT_EQ(objBoolean.Value(), c.mblnAfter);
    }
    // Any non-zero float sets true, which then reads back as the word "true" and the integer 1.
    objBoolean.SetAsFloat(0.1);
    EXPECT_EQ(objBoolean.GetAsString(), QStringLiteral("true"));
    EXPECT_EQ(objBoolean.GetAsInteger(), 1);

    // Containers and null keep the neutral base behaviour.
    TKVLDataObjectNull objNull;
    TKVLDataObjectDictionary objDictionary;
    // Both are used through the base pointer. A write is ignored, and every read gives the neutral
    // empty, zero or false value.
    for (TKVLDataObjectItem* objItem : std::initializer_list<TKVLDataObjectItem*>{&objNull, &objDictionary}) {
        objItem->SetAsString(QStringLiteral("5"));
        EXPECT_EQ(objItem->GetAsString(), QString());
        EXPECT_EQ(objItem->GetAsInteger(), 0);
        EXPECT_EQ(objItem->GetAsFloat(), 0.0);
        EXPECT_FALSE(objItem->GetAsBoolean());
    }
}

// ---------------------------------------------------------------------------------------------
// Keyed reads and writes

TEST(DataObjectKeyed, DuplicateKeysUseTheFirstEntry)
{
    // Both entries are kept; keyed reads and writes act on the first one only, leaving the second
    // "a" at 2.
    TKVLDataObject objDocument;
    objDocument.Parse(QStringLiteral("{\"a\": 1, \"a\": 2}"));
    EXPECT_EQ(objDocument.Data()->Count(), 2);
    EXPECT_EQ(objDocument.ReadAsInteger(QStringLiteral("a")), 1);
    objDocument.WriteAsInteger(QStringLiteral("a"), 5);
    EXPECT_EQ(objDocument.ToString(), "{" + CRLF + "\"a\": 5," + CRLF + "\"a\": 2" + CRLF + "}" + CRLF);
}

TEST_F(FixtureDocument, KeyedReads)
{
    TKVLDataObjectDictionary* objRoot = mobjDocument.Data();
    // A string entry holding numeric text reads as an integer.
    objRoot->AddString(QStringLiteral("Text"), QStringLiteral("12"));
    // Writing to "List[2]" on a missing key creates the array and pads its slots up to the index.
    objRoot->WriteAsString(QStringLiteral("List[2]"), QStringLiteral("z"));
    // Slot 1 becomes null, which the keyed read treats as absent.
    objRoot->GetArray(QStringLiteral("List"))->SetValue(1, std::make_unique<TKVLDataObjectNull>());

    EXPECT_EQ(objRoot->ReadAsString(QStringLiteral("Missing"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_EQ(objRoot->ReadAsInteger(QStringLiteral("Text")), 12);
    // A boolean node reads as the word "true".
    EXPECT_EQ(objRoot->ReadAsString(QStringLiteral("Flag")), QStringLiteral("true"));
    EXPECT_EQ(objRoot->ReadAsString(QStringLiteral("List[2]")), QStringLiteral("z"));
    EXPECT_EQ(objRoot->ReadAsString(QStringLiteral("List[1]"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    // A container item read through an index gives the neutral value.
    EXPECT_EQ(objRoot->ReadAsString(QStringLiteral("Matrix[0]"), QStringLiteral("dflt")), QString());

    // A key whose value is a dictionary, or is null, cannot be read as a keyed value and throws.
    // FindAndReadAsString instead returns the null node's neutral empty string, not the default.
    EXPECT_EQ(ErrorOf<TKVLPathError>([&] { objRoot->ReadAsString(QStringLiteral("Info")); }),
              QStringLiteral("Invalid find path."));
    EXPECT_EQ(ErrorOf<TKVLPathError>([&] { objRoot->ReadAsString(QStringLiteral("Empty")); }),
              QStringLiteral("Invalid find path."));
    EXPECT_EQ(mobjDocument.FindAndReadAsString(QStringLiteral("Empty"), QStringLiteral("dflt")), QString());
    // An index beyond the array or below zero throws an index error. Text that is not a number
    // throws a conversion error, and so does naming an array without an index.
    EXPECT_THROW(objRoot->ReadAsString(QStringLiteral("List[9]")), TKVLIndexError);
    EXPECT_THROW(objRoot->ReadAsString(QStringLiteral("List[-1]")), TKVLIndexError);
    EXPECT_THROW(objRoot->ReadAsString(QStringLiteral("List[x]")), TKVLConvertError);
    EXPECT_THROW(objRoot->ReadAsString(QStringLiteral("List")), TKVLConvertError);

    const TKVLDataObjectArray* objList = objRoot->GetArray(QStringLiteral("List"));
    // On an array the key is the index itself, given as text or as an integer.
    EXPECT_EQ(objList->ReadAsString(QStringLiteral("2")), QStringLiteral("z"));
    EXPECT_EQ(objList->ReadAsString(2), QStringLiteral("z"));
}

TEST(DataObjectKeyed, WritesCreateOrConvert)
{
    TKVLDataObject objDocument;
    // Writing at index 3 of a missing key creates an array of 4, padding slots 0 to 2 with empty
    // string nodes.
    objDocument.WriteAsString(QStringLiteral("CustomColors[%1]").arg(3), QStringLiteral("#FF0000"));
    const TKVLDataObjectArray* objColors = objDocument.Data()->GetArray(QStringLiteral("CustomColors"));
    ASSERT_NE(objColors, nullptr);
    ASSERT_EQ(objColors->Count(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(objColors->GetValue(i)->IsString());
        EXPECT_EQ(objColors->GetValue(i)->GetAsString(), QString());
    }
    EXPECT_EQ(objColors->GetValue(3)->GetAsString(), QStringLiteral("#FF0000"));
    // The written node is parented to the array, not to the root.
    EXPECT_EQ(objColors->GetValue(3)->Parent(), objColors);
    // Writing inside the array converts through the item's own kind.
    objDocument.WriteAsInteger(QStringLiteral("CustomColors[1]"), 7);
    EXPECT_EQ(objColors->GetValue(1)->GetAsString(), QStringLiteral("7"));

    // New keys take the node kind of the written type: integer writes create number nodes and
    // boolean writes create boolean nodes.
    objDocument.WriteAsInteger(QStringLiteral("Count"), 3);
    objDocument.WriteAsFloat(QStringLiteral("Ratio"), 0.25);
    objDocument.WriteAsBoolean(QStringLiteral("On"), true);
    // Padding follows the written kind, so Flags[0] becomes a boolean false. That is why the read
    // below returns false despite the true default.
    objDocument.WriteAsBoolean(QStringLiteral("Flags[1]"), true);
    EXPECT_TRUE(objDocument.Find(QStringLiteral("Count"))->IsNumber());
    EXPECT_TRUE(objDocument.Find(QStringLiteral("On"))->IsBoolean());
    EXPECT_TRUE(objDocument.Find(QStringLiteral("Flags[0]"))->IsBoolean());
    EXPECT_FALSE(objDocument.ReadAsBoolean(QStringLiteral("Flags[0]"), true));
    EXPECT_TRUE(objDocument.ReadAsBoolean(QStringLiteral("Flags[1]")));

    // Existing value nodes keep their kind.
    objDocument.Data()->AddString(QStringLiteral("Name"), QStringLiteral("x"));
    // An existing string node keeps its kind and stores true as "-1".
    objDocument.WriteAsBoolean(QStringLiteral("Name"), true);
    EXPECT_EQ(objDocument.ReadAsString(QStringLiteral("Name")), QStringLiteral("-1"));
    objDocument.WriteAsInteger(QStringLiteral("Name"), 1);
    EXPECT_EQ(objDocument.ReadAsString(QStringLiteral("Name")), QStringLiteral("1"));
    // "maybe" is not recognised, so the boolean keeps its earlier true; "false" then sets false.
    objDocument.WriteAsString(QStringLiteral("On"), QStringLiteral("maybe"));
    EXPECT_TRUE(objDocument.ReadAsBoolean(QStringLiteral("On")));
    objDocument.WriteAsString(QStringLiteral("On"), QStringLiteral("false"));
    EXPECT_FALSE(objDocument.ReadAsBoolean(QStringLiteral("On")));
    // A number node refuses non-numeric text and keeps 3.
    EXPECT_THROW(objDocument.WriteAsString(QStringLiteral("Count"), QStringLiteral("abc")), TKVLConvertError);
    EXPECT_EQ(objDocument.ReadAsInteger(QStringLiteral("Count")), 3);

    objDocument.Data()->AddDictionary(QStringLiteral("Sub"));
    objDocument.Data()->AddNull(QStringLiteral("Nothing"));
    objDocument.Data()->AddArray(QStringLiteral("Nested"))->AddDictionary();
    // Dictionaries, null entries and dictionary items inside arrays cannot be overwritten by a
    // keyed write.
    for (const char* pszKey : {"Sub", "Nothing", "Nested[0]"}) {
        SCOPED_TRACE(pszKey);
        EXPECT_EQ(
            ErrorOf<TKVLPathError>([&] { objDocument.WriteAsString(QString::fromLatin1(pszKey), "v"); }),
            QStringLiteral("Invalid write path."));
    }
    // A bad index throws before anything is created, so no "Bad" entry is left behind.
    EXPECT_THROW(objDocument.WriteAsString(QStringLiteral("Bad[x]"), "v"), TKVLConvertError);
    EXPECT_FALSE(objDocument.Data()->Exists(QStringLiteral("Bad")));
    // An index this large is refused with an index error instead of padding the array.
    EXPECT_THROW(objDocument.WriteAsString(QStringLiteral("Huge[999999999]"), "v"), TKVLIndexError);
}

// ---------------------------------------------------------------------------------------------
// Paths

TEST_F(FixtureDocument, FindFollowsDottedPathsAndIndexes)
{
    struct Case
    {
        const char* mpszPath;
        const char* mpszValue; // "<none>" when nothing is found
    };
    // A found array reads as its neutral empty string. A path that runs into a value node, a
    // missing key, or an array without an index gives null rather than an error.
    const Case arrCases[] = {
        {"Info.DecadeSize", "100"},
        {"Info.Name", "Base"},
        {"Components[0].Data.Model", "NF125"},
        {"Components[1].Data.Model", "NF250"},
        {"Components[0].Properties.Curves.LTD.Center", "3.00,4.00"},
        {"Matrix[1][0]", "3"},
        {"Matrix[0]", ""},
        {"Flag", "true"},
        {"Info.Missing", "<none>"},
        {"Missing.DecadeSize", "<none>"},
        {"Info.DecadeSize.More", "<none>"},
        {"Components.Data", "<none>"},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mpszPath);
        const TKVLDataObjectItem* objFound = mobjDocument.Find(QString::fromLatin1(c.mpszPath));
        EXPECT_EQ(objFound ? objFound->GetAsString() : QStringLiteral("<none>"),
                  QString::fromLatin1(c.mpszValue));
    }
    // The second argument replaces the dot as the segment separator.
    EXPECT_EQ(mobjDocument.Find(QStringLiteral("Info/Name"), QStringLiteral("/"))->GetAsString(),
              QStringLiteral("Base"));

    struct ErrorCase
    {
        const char* mpszPath;
        const char* mpszError;
    };
    // Malformed paths throw a path error: an empty path or segment, an index with no key before
    // it, empty brackets, or a non-numeric index. Unlike keyed reads, Find reports "[x]" as a path
    // error. An index outside the array throws an index error, so those cases check only the kind.
    const ErrorCase arrErrors[] = {
        {"", "Invalid find path."},
        {".Info", "Invalid find path."},
        {"Info..Name", "Invalid find path."},
        {"[0]", "Invalid find path."},
        {"Components[]", "Invalid find path."},
        {"Components[x].Data", "Invalid find path."},
        {"Components[5]", "index"},
        {"Components[-1]", "index"},
    };
    for (const ErrorCase& c : arrErrors) {
        SCOPED_TRACE(c.mpszPath);
        try {
            mobjDocument.Find(QString::fromLatin1(c.mpszPath));
            // Reached only if Find returned without throwing, which every case here forbids.
            ADD_FAILURE() << "no error";
        } catch (const TKVLPathError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.mpszError));
        } catch (const TKVLIndexError&) {
            EXPECT_STREQ(c.mpszError, "index");
        }
    }
}

TEST_F(FixtureDocument, FindAndWriteAsString)
{
    mobjDocument.FindAndWriteAsString(QStringLiteral("Info.Name"), QStringLiteral("Renamed"));
    // The number node keeps its kind and stores the text as 120.
    mobjDocument.FindAndWriteAsString(QStringLiteral("Info.DecadeSize"), QStringLiteral("120"));
    mobjDocument.FindAndWriteAsString(QStringLiteral("Info.New"), QStringLiteral("n"));
    mobjDocument.FindAndWriteAsString(QStringLiteral("TopLevel"), QStringLiteral("t"));
    // The path ends at an array, so the string is appended as its third item, Matrix[0][2].
    mobjDocument.FindAndWriteAsString(QStringLiteral("Matrix[0]"), QStringLiteral("appended"));
    mobjDocument.FindAndWriteAsString(QStringLiteral("Components[1].Data.Rating"), QStringLiteral("250A"));
    // A missing intermediate dictionary makes the write do nothing, without creating "Nowhere" or
    // throwing.
    mobjDocument.FindAndWriteAsString(QStringLiteral("Nowhere.Key"), QStringLiteral("lost"));

    EXPECT_EQ(mobjDocument.FindAndReadAsString(QStringLiteral("Info.Name")), QStringLiteral("Renamed"));
    EXPECT_TRUE(mobjDocument.Find(QStringLiteral("Info.DecadeSize"))->IsNumber());
    EXPECT_EQ(mobjDocument.ReadAsFloat(QStringLiteral("Info.DecadeSize")), 0.0)
        << "keyed reads do not follow paths";
    EXPECT_EQ(mobjDocument.Find(QStringLiteral("Info.DecadeSize"))->GetAsFloat(), 120.0);
    EXPECT_EQ(mobjDocument.FindAndReadAsString(QStringLiteral("Info.New")), QStringLiteral("n"));
    EXPECT_EQ(mobjDocument.ReadAsString(QStringLiteral("TopLevel")), QStringLiteral("t"));
    EXPECT_EQ(mobjDocument.FindAndReadAsString(QStringLiteral("Matrix[0][2]")), QStringLiteral("appended"));
    EXPECT_EQ(mobjDocument.FindAndReadAsString(QStringLiteral("Components[1].Data.Rating")),
              QStringLiteral("250A"));
    EXPECT_EQ(mobjDocument.Find(QStringLiteral("Nowhere")), nullptr)
        << "intermediate dictionaries are never created";
    EXPECT_EQ(mobjDocument.FindAndReadAsString(QStringLiteral("Nowhere.Key"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));

    // Unlike a missing parent, these throw. "Info" and "Empty" are dictionary and null targets,
    // "Flag.Sub" passes through a boolean, and "Matrix.Key" names a key inside an array.
    for (const char* pszPath : {"Info", "Empty", "Flag.Sub", "Matrix.Key"}) {
        SCOPED_TRACE(pszPath);
        EXPECT_EQ(ErrorOf<TKVLPathError>(
                      [&] { mobjDocument.FindAndWriteAsString(QString::fromLatin1(pszPath), "v"); }),
                  QStringLiteral("Invalid write path."));
    }

    TKVLDataObjectArray objArray;
    // On an array a key with no index simply appends a new item.
    objArray.FindAndWriteAsString(QStringLiteral("plain"), QStringLiteral("item"));
    ASSERT_EQ(objArray.Count(), 1);
    EXPECT_EQ(objArray.ReadAsString(0), QStringLiteral("item"));
}

TEST(DataObjectSearch, SearchKeyIsDepthFirstWithOwnKeysFirst)
{
    TKVLDataObject objDocument;
    objDocument.Parse(
        QStringLiteral(R"({"a": {"deep": {"k": 1}}, "list": [5, {"k": 2}], "k": 3, "b": {"x": 4}})"));
    // The root's own "k" at 3 is found before any nested one, even though "a" comes first.
    EXPECT_EQ(objDocument.SearchKey(QStringLiteral("k"))->GetAsInteger(), 3);
    EXPECT_EQ(objDocument.SearchKey(QStringLiteral("x"))->GetAsInteger(), 4);
    EXPECT_TRUE(objDocument.SearchKey(QStringLiteral("deep"))->IsDictionary());
    EXPECT_EQ(objDocument.SearchKey(QStringLiteral("none")), nullptr);
    // Searching an array descends into its dictionary items.
    EXPECT_EQ(
        objDocument.Data()->GetArray(QStringLiteral("list"))->SearchKey(QStringLiteral("k"))->GetAsInteger(),
        2);
    // Depth-first: the first subtree in entry order wins over a later, shallower one.
    objDocument.Parse(QStringLiteral(R"({"a": {"deep": {"k": 1}}, "b": {"k": 2}})"));
    EXPECT_EQ(objDocument.SearchKey(QStringLiteral("k"))->GetAsInteger(), 1);
}

TEST(DataObjectCompare, ComparesKindsValuesAndOrder)
{
    struct Case
    {
        const char* mpszLeft;
        const char* mpszRight;
        bool mblnEqual;
    };
    // Numbers compare by value (1 and 1.0 match) and trailing commas leave no trace. Key order,
    // key case, string case, node kind, duplicate entries and array order all make trees unequal.
    const Case arrCases[] = {
        {R"({"a": 1, "b": [true, null, "x"]})", R"({"a": 1.0, "b": [true, null, "x",]})", true},
        {R"({"a": 1, "b": 2})", R"({"b": 2, "a": 1})", false},
        {R"({"a": 1})", R"({"A": 1})", false},
        {R"({"a": 1})", R"({"a": "1"})", false},
        {R"({"a": 1})", R"({"a": 1, "a": 1})", false},
        {R"({"a": [1, 2]})", R"({"a": [2, 1]})", false},
        {R"({"a": null})", R"({"a": false})", false},
        {R"({"a": {}})", R"({"a": []})", false},
        {R"({"a": "x"})", R"({"a": "X"})", false},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mpszLeft);
        TKVLDataObject objLeft;
        TKVLDataObject objRight;
        objLeft.Parse(QString::fromUtf8(c.mpszLeft));
        objRight.Parse(QString::fromUtf8(c.mpszRight));
        // The node-level and document-level comparisons must agree whenever captions and items are
        // equal.
        EXPECT_EQ(objLeft.Data()->Compare(objRight.Data()), c.mblnEqual);
        EXPECT_EQ(objLeft.Compare(objRight), c.mblnEqual);
    }
    TKVLDataObject objLeft;
    TKVLDataObject objRight;
    objLeft.SetCaption(QStringLiteral("one"));
    // Document comparison also checks the caption, so equal empty trees still differ here.
    EXPECT_FALSE(objLeft.Compare(objRight));
    objRight.SetCaption(QStringLiteral("one"));
    objRight.SetItems({QStringLiteral("{}")});
    EXPECT_FALSE(objLeft.Compare(objRight));
    // The line list {"{}"} and the text "{}\n" count as the same items, so the documents now
    // match.
    objLeft.SetItemsText(QStringLiteral("{}\n"));
    EXPECT_TRUE(objLeft.Compare(objRight));
}

// ---------------------------------------------------------------------------------------------
// Containers

TEST(DataObjectDictionary, EntryOperationsKeepParentsAndOwnership)
{
    TKVLDataObjectDictionary objDictionary;
    // Add returns the index of the new entry.
    EXPECT_EQ(objDictionary.Add(QStringLiteral("a"), std::make_unique<TKVLDataObjectNumber>(1)), 0);
    EXPECT_EQ(objDictionary.Add(QStringLiteral("b"), std::make_unique<TKVLDataObjectNumber>(2)), 1);
    objDictionary.Insert(0, QStringLiteral("first"),
                         std::make_unique<TKVLDataObjectString>(QStringLiteral("f")));
    // A null node pointer is stored as a null node, not as an empty slot.
    objDictionary.Add(QStringLiteral("n"), nullptr);
    ASSERT_EQ(objDictionary.Count(), 4);
    EXPECT_EQ(objDictionary.GetKey(0), QStringLiteral("first"));
    EXPECT_TRUE(objDictionary.GetValue(QStringLiteral("n"))->IsNull());
    for (int i = 0; i < objDictionary.Count(); ++i) {
        EXPECT_EQ(objDictionary.GetValueFromIndex(i)->Parent(), &objDictionary);
    }
    EXPECT_EQ(objDictionary.GetValue(QStringLiteral("A")), nullptr) << "keys are case-sensitive";
    EXPECT_EQ(objDictionary.GetValue(QStringLiteral("a[0]")), nullptr) << "GetValue reads no index";

    // "b" is at index 2 after "first" was inserted ahead of "a".
    TKVLDataObjectItem* objB = objDictionary.GetValue(QStringLiteral("b"));
    EXPECT_EQ(objDictionary.IndexOf(objB), 2);
    // SetValue replaces in place and hands the old node to the caller, detached from its parent
    // and no longer found by IndexOf.
    TKVLDataObjectItemPtr objOld =
        objDictionary.SetValue(QStringLiteral("b"), std::make_unique<TKVLDataObjectBoolean>(true));
    EXPECT_EQ(objOld.get(), objB);
    EXPECT_EQ(objOld->Parent(), nullptr);
    EXPECT_EQ(objDictionary.GetValue(QStringLiteral("b"))->Parent(), &objDictionary);
    EXPECT_EQ(objDictionary.IndexOf(objB), -1);
    // An absent key leaves the dictionary as it is and hands the node back.
    TKVLDataObjectItemPtr objUnused =
        objDictionary.SetValue(QStringLiteral("zz"), std::make_unique<TKVLDataObjectNull>());
    EXPECT_NE(objUnused, nullptr);
    EXPECT_EQ(objDictionary.Count(), 4);

    QString strKey;
    // After the replacement the order is first, a, b, n, so index 1 yields "a" and its key.
    TKVLDataObjectItemPtr objExtracted = objDictionary.Extract(1, &strKey);
    EXPECT_EQ(strKey, QStringLiteral("a"));
    EXPECT_EQ(objExtracted->GetAsInteger(), 1);
    EXPECT_EQ(objExtracted->Parent(), nullptr);
    EXPECT_EQ(objDictionary.Count(), 3);

    // Renaming to a key already used by another entry throws; keeping an entry's own name is
    // allowed.
    EXPECT_THROW(objDictionary.SetKey(0, QStringLiteral("b")), TKVLIndexError);
    objDictionary.SetKey(0, QStringLiteral("first"));
    objDictionary.SetKey(0, QStringLiteral("renamed"));
    EXPECT_TRUE(objDictionary.Exists(QStringLiteral("renamed")));
    EXPECT_THROW(objDictionary.Remove(QStringLiteral("absent")), TKVLIndexError);
    // With false, Remove hands the node back instead of destroying it; by default it destroys it
    // and returns null.
    TKVLDataObjectItemPtr objKept = objDictionary.Remove(QStringLiteral("renamed"), false);
    ASSERT_NE(objKept, nullptr);
    EXPECT_EQ(objKept->GetAsString(), QStringLiteral("f"));
    EXPECT_EQ(objDictionary.Remove(QStringLiteral("b")), nullptr);
    EXPECT_THROW(objDictionary.GetKey(5), TKVLIndexError);
    EXPECT_THROW(objDictionary.Delete(-1), TKVLIndexError);
    objDictionary.Clear();
    EXPECT_EQ(objDictionary.Count(), 0);
}

TEST(DataObjectArray, ItemOperations)
{
    TKVLDataObjectArray objArray;
    for (int i = 0; i < 4; ++i) {
        // Add returns the new index, here 0 to 3.
        EXPECT_EQ(objArray.Add(std::make_unique<TKVLDataObjectNumber>(i)), i);
    }
    const auto Values = [&] {
        QString strValues;
        for (int i = 0; i < objArray.Count(); ++i) {
            strValues += objArray.GetValue(i)->GetAsString();
        }
        return strValues;
    };
    // Swapping the ends turns 0123 into 3120.
    objArray.Exchange(0, 3);
    EXPECT_EQ(Values(), QStringLiteral("3120"));
    // Move takes the 3 out of 3120, leaving 120, and reinserts it at index 2, giving 1230.
    objArray.Move(0, 2);
    EXPECT_EQ(Values(), QStringLiteral("1230"));
    // Inserting at Count appends. 12309 then becomes 812309 with an insert at the front.
    objArray.Insert(4, std::make_unique<TKVLDataObjectNumber>(9));
    objArray.Insert(0, std::make_unique<TKVLDataObjectNumber>(8));
    EXPECT_EQ(Values(), QStringLiteral("812309"));
    TKVLDataObjectItem* objThird = objArray.GetValue(2);
    EXPECT_EQ(objArray.IndexOf(objThird), 2);
    // Extract removes the item and returns it detached, as the same object.
    TKVLDataObjectItemPtr objOut = objArray.Extract(2);
    EXPECT_EQ(objOut.get(), objThird);
    EXPECT_EQ(objOut->Parent(), nullptr);
    // Delete with false returns the removed "8" instead of destroying it, leaving 1309.
    EXPECT_EQ(objArray.Delete(0, false)->GetAsString(), QStringLiteral("8"));
    EXPECT_EQ(Values(), QStringLiteral("1309"));
    // Index 4 equals Count and is out of range for reads. Index 6 is beyond Count even for an
    // insert.
    EXPECT_THROW(objArray.GetValue(4), TKVLIndexError);
    EXPECT_THROW(objArray.Insert(6, nullptr), TKVLIndexError);
    EXPECT_THROW(objArray.Move(0, 4), TKVLIndexError);
    EXPECT_THROW(objArray.SetValue(-1, nullptr), TKVLIndexError);
    // SetValue returns the previous occupant, and the new item is parented to the array.
    TKVLDataObjectItemPtr objPrevious =
        objArray.SetValue(0, std::make_unique<TKVLDataObjectString>(QStringLiteral("s")));
    EXPECT_EQ(objPrevious->GetAsString(), QStringLiteral("1"));
    EXPECT_EQ(objArray.GetValue(0)->Parent(), &objArray);
}

TEST(DataObjectItem, CloneCreateAndObjectReference)
{
    TKVLDataObject objDocument;
    objDocument.Parse(QString::fromUtf8(cpszFixture));
    int intSeries = 0;
    // Attaches a plain pointer to the node. The clone below does not carry it over.
    objDocument.Find(QStringLiteral("Info"))->SetObjectReference(&intSeries);
    // The copy is a detached root whose children are parented to the copy, not to the source.
    TKVLDataObjectItemPtr objCopy = objDocument.Data()->Clone();
    EXPECT_TRUE(objCopy->Compare(objDocument.Data()));
    EXPECT_EQ(objCopy->Parent(), nullptr);
    EXPECT_EQ(objCopy->Find(QStringLiteral("Info"))->ObjectReference(), nullptr);
    EXPECT_EQ(objCopy->Find(QStringLiteral("Info"))->Parent(), objCopy.get());
    EXPECT_EQ(objCopy->ToString(), objDocument.ToString());

    TKVLDataObject objAssigned;
    objDocument.SetCaption(QStringLiteral("Doc"));
    // Assign copies the caption along with the tree. The later write proves the copy is deep.
    objAssigned.Assign(objDocument);
    EXPECT_TRUE(objAssigned.Compare(objDocument));
    objAssigned.WriteAsString(QStringLiteral("Flag"), QStringLiteral("false"));
    EXPECT_TRUE(objDocument.ReadAsBoolean(QStringLiteral("Flag"))) << "a deep copy";

    TKVLDataObjectDictionary objParent;
    for (const TKVLDataObjectItem* objKind : std::initializer_list<const TKVLDataObjectItem*>{
             objDocument.Find(QStringLiteral("Info")), objDocument.Find(QStringLiteral("Matrix")),
             objDocument.Find(QStringLiteral("Info.Name")), objDocument.Find(QStringLiteral("Flag")),
             objDocument.Find(QStringLiteral("Empty")),
             objDocument.Find(QStringLiteral("Info.DecadeSize"))}) {
        // Create makes an empty node of the same kind under the given parent, so even value nodes
        // and copies of containers report Count 0.
        TKVLDataObjectItemPtr objNew = objKind->Create(&objParent);
        EXPECT_EQ(objNew->Kind(), objKind->Kind());
        EXPECT_EQ(objNew->Parent(), &objParent);
        EXPECT_EQ(objNew->Count(), 0);
    }
}

TEST(DataObjectItem, NodesParseThemselvesAtAnIndex)
{
    // Starting at index 1 skips the 'x'. Each Parse skips leading blanks, reads one value, and
    // returns the index just past it.
    const QString strText = QStringLiteral(R"(x  "a\nb" -12.5 true null {"k":1} [1,2]!)");
    int intIndex = 1;
    TKVLDataObjectString objString;
    intIndex = objString.Parse(strText, intIndex);
    // The escaped \n reads back as CR LF.
    EXPECT_EQ(objString.Value(), QStringLiteral("a\r\nb"));
    TKVLDataObjectNumber objNumber;
    intIndex = objNumber.Parse(strText, intIndex);
    EXPECT_EQ(objNumber.Value(), -12.5);
    TKVLDataObjectBoolean objBoolean;
    intIndex = objBoolean.Parse(strText, intIndex);
    EXPECT_TRUE(objBoolean.Value());
    TKVLDataObjectNull objNull;
    intIndex = objNull.Parse(strText, intIndex);
    TKVLDataObjectDictionary objDictionary;
    intIndex = objDictionary.Parse(strText, intIndex);
    EXPECT_EQ(objDictionary.ReadAsInteger(QStringLiteral("k")), 1);
    TKVLDataObjectArray objArray;
    intIndex = objArray.Parse(strText, intIndex);
    EXPECT_EQ(objArray.Count(), 2);
    // After the array the index rests on the '!', which no parser consumed.
    EXPECT_EQ(strText.at(intIndex), QLatin1Char('!'));
    // Index 0 is the 'x', which is not a number. Index 999 is past the end; both throw a parse
    // error.
    EXPECT_THROW(objNumber.Parse(strText, 0), TKVLParseError);
    EXPECT_THROW(objNumber.Parse(strText, 999), TKVLParseError);
}

// ---------------------------------------------------------------------------------------------
// Holders and helpers

TEST(DataObjectHolder, ParsesItsLinesAndLivesAsAChildObject)
{
    // The owner deletes its child objects, so objList needs no delete of its own.
    QObject objOwner;
    auto* objList = new TKVLFmxStrList(&objOwner); // owned by objOwner, as on a form
    objList->SetItems(
        {QStringLiteral("{"), QStringLiteral("\"Lang\": \"English\" // default"), QStringLiteral("}")});
    // Parse without text parses the stored lines, ignoring the trailing line comment.
    objList->Parse();
    EXPECT_EQ(objList->ReadAsString(QStringLiteral("Lang")), QStringLiteral("English"));
    // The items text joins the lines with CR LF and ends with one, and the comment is kept there
    // verbatim.
    EXPECT_EQ(objList->ItemsText(), QStringLiteral("{\r\n\"Lang\": \"English\" // default\r\n}\r\n"));
    EXPECT_EQ(objOwner.findChild<TKVLFmxStrList*>(), objList);
    // Blank text parses to an empty root, dropping the earlier "Lang".
    objList->Parse(QStringLiteral("  "));
    EXPECT_EQ(objList->Data()->Count(), 0);
}

TEST(DataObjectJSONHelper, EscapesAndUnescapes)
{
    struct Case
    {
        QString mstrPlain;
        QString mstrEscaped;
    };
    // Non-ASCII text and control characters other than \b, \t, \n, \f and \r pass through
    // unchanged. CR LF becomes \n, and a lone CR becomes \r.
    const Case arrEscapes[] = {
        {"plain \u00FC\u30A2", "plain \u00FC\u30A2"},
        {"\b\t\n\f", "\\b\\t\\n\\f"},
        {"a\r\nb", "a\\nb"},
        {"a\rb", "a\\rb"},
        {"\r\r\n", "\\r\\n"},
        {"\"/\\", "\\\"\\/\\\\"},
        {QString(QChar(1)) + QChar(0x7F), QString(QChar(1)) + QChar(0x7F)},
    };
    for (const Case& c : arrEscapes) {
        EXPECT_EQ(TKVLJSONHelper::ToJSONString(c.mstrPlain), c.mstrEscaped);
    }
    const Case arrUnescapes[] = {
        {"\t\r\r\n\\\"/\f\b", "\\t\\r\\n\\\\\\\"\\/\\f\\b"},
        {"\\u0041", "\\u0041"},
        {"\\q\r\n", "\\q\\n"},
        {"end\\", "end\\"},
        {"\\\r\n", "\\\\\\n"},
    };
    for (const Case& c : arrUnescapes) {
        EXPECT_EQ(TKVLJSONHelper::FromJSONString(c.mstrEscaped), c.mstrPlain) << c.mstrEscaped.toStdString();
    }
    EXPECT_EQ(TKVLJSONHelper::JSONQuote(QStringLiteral("a\"b")), QStringLiteral("\"a\\\"b\""));
    // %d and %s are filled from the list in order, and the \t in the pattern comes out as a real
    // tab.
    EXPECT_EQ(TKVLJSONHelper::JSONFormat(QStringLiteral("CustomColors[%d]\\t%s"), {3, QStringLiteral("x")}),
              QStringLiteral("CustomColors[3]\tx"));
}

TEST(DataObjectJSONHelper, ExtractScannersReportTheOffendingIndex)
{
    const int OK = TKVLJSONHelper::cintExtractOk;
    int intIndex = 0;
    QString strValue;
    // The scanner skips leading blanks and returns the raw text between the quotes. It leaves the
    // index at 8, just past the closing quote.
    EXPECT_EQ(TKVLJSONHelper::ExtractJSONString(QStringLiteral(R"(  "a\"b" ,)"), intIndex, strValue), OK);
    EXPECT_EQ(strValue, QStringLiteral(R"(a\"b)")) << "raw text, escapes not decoded";
    EXPECT_EQ(intIndex, 8);
    intIndex = 0;
    // On failure the result is the index of the offending character, here 0, and it equals neither
    // success nor a moved index.
    EXPECT_EQ(TKVLJSONHelper::ExtractJSONString(QStringLiteral("x"), intIndex, strValue), 0);
    EXPECT_EQ(intIndex, 0) << "the index moves only on success";
    // An unterminated string fails at index 4, the end of the text.
    EXPECT_EQ(TKVLJSONHelper::ExtractJSONString(QStringLiteral("\"abc"), intIndex, strValue), 4);

    struct NumberCase
    {
        const char* mpszText;
        int mintResult;
        double mdblValue;
    };
    // Failure results are the offending indexes that the parser reports as value start plus
    // offset. For example, "5." gives 2, which places "{\"a\":5." at index 7.
    const NumberCase arrNumbers[] = {
        {" 12.5,", OK, 12.5}, {"+5]", OK, 5}, {"007}", OK, 7}, {"-0.5", OK, -0.5},
        {"5.", 2, 0},         {".5", 0, 0},   {"-.5", 1, 0},   {"1.2.3", 3, 0},
        {"1e5", 1, 0},        {"5x", 1, 0},   {"", 0, 0},      {"-", 1, 0},
    };
    for (const NumberCase& c : arrNumbers) {
        SCOPED_TRACE(c.mpszText);
        intIndex = 0;
        double dblValue = 0;
        EXPECT_EQ(TKVLJSONHelper::ExtractJSONNumber(QString::fromLatin1(c.mpszText), intIndex, dblValue),
                  c.mintResult);
        // The value is checked only on success, since on failure it carries no meaning.
        if (c.mintResult == OK) {
            EXPECT_EQ(dblValue, c.mdblValue);
        }
    }
    bool blnValue = false;
    intIndex = 2;
    // Starting at the 't' at index 2, the scan ends at 6, the end of the text.
    EXPECT_EQ(TKVLJSONHelper::ExtractJSONBoolean(QStringLiteral("a true"), intIndex, blnValue), OK);
    EXPECT_TRUE(blnValue);
    EXPECT_EQ(intIndex, 6);
    intIndex = 0;
    EXPECT_EQ(TKVLJSONHelper::ExtractJSONBoolean(QStringLiteral("fals"), intIndex, blnValue), 0);
    intIndex = 1;
    // Starting just inside the bracket, the index moves past "null" to the closing bracket at 5.
    EXPECT_EQ(TKVLJSONHelper::ExtractJSONNull(QStringLiteral("[null]"), intIndex), OK);
    EXPECT_EQ(intIndex, 5);
    intIndex = 1;
    // A wrong keyword fails at the index where it starts.
    EXPECT_EQ(TKVLJSONHelper::ExtractJSONNull(QStringLiteral("[nil]"), intIndex), 1);
}
