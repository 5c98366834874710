/*
 * Table-driven GoogleTest cases fix the behaviour of the string helper, aliased as H, and of the
 * text-file functions. Each test fills an array of cases and loops over it, using SCOPED_TRACE to
 * name the input. It then compares the helper's result with the expected value. The string tests
 * cover delimiter splitting, skipping blanks and comments, single-character classes, case, width
 * and kana mapping, CSV/TSV quoting, HTML emphasis tags, and a printf-style Format that must
 * ignore the default QLocale. The file tests work inside a QTemporaryDir and check the UTF-8 mark,
 * error messages that name the path, and CRLF line handling.
 */
#include "foundation/errors.h"
#include "foundation/string_helper.h"
#include "foundation/text_file.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using H = TKVLStringHelper;

// Left/Right split at the first occurrence of the delimiter and the R pair at the last. For
// "a.b.c" that gives "a", "b.c", "a.b" and "c". When the delimiter is absent or the text is empty,
// all four return the default passed in. The "aXbxc" case shows that matching is case-sensitive.
TEST(StringHelper, SubstringsAroundADelimiter)
{
    struct Case
    {
        QString mstrText;
        QString mstrDelimiter;
        QString mstrLeft, mstrRight, mstrRLeft, mstrRRight;
    };
    // A non-empty default is needed because ":edge:" legitimately yields an empty left part, which
    // must not be mistaken for "not found".
    const QString D = QStringLiteral("<d>"); // the default, to tell "absent" from "empty"
    const Case arrCases[] = {
        {"12:Breaker", ":", "12", "Breaker", "12", "Breaker"},
        {"a.b.c", ".", "a", "b.c", "a.b", "c"},
        {"Colors[3]", "[", "Colors", "3]", "Colors", "3]"},
        {"a::b::c", "::", "a", "b::c", "a::b", "c"},
        {"none", ":", D, D, D, D},
        {":edge:", ":", "", "edge:", ":edge", ""},
        {"aXbxc", "x", "aXb", "c", "aXb", "c"},
        {"", ":", D, D, D, D},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mstrText.toStdString());
        EXPECT_EQ(H::LeftOfText(c.mstrText, c.mstrDelimiter, D), c.mstrLeft);
        EXPECT_EQ(H::RightOfText(c.mstrText, c.mstrDelimiter, D), c.mstrRight);
        EXPECT_EQ(H::RLeftOfText(c.mstrText, c.mstrDelimiter, D), c.mstrRLeft);
        EXPECT_EQ(H::RRightOfText(c.mstrText, c.mstrDelimiter, D), c.mstrRRight);
    }
}

// SkipBlank moves the index in place past spaces, tabs, CR and LF. When the marker is non-empty,
// it also skips comments that run from the marker to the end of the line. With an empty marker,
// "// note" stays at 0. A lone "/" does not match "//", so the index stays at 1. A start beyond
// the text, as 5 in "ab", is left unchanged.
TEST(StringHelper, SkipBlankWithAndWithoutComments)
{
    struct Case
    {
        QString mstrText;
        int mintStart;
        QString mstrMarker;
        // The index expected after the call. In the third case, "// note\r\n" fills 0..8 and "  //
        // more\n" fills 9..18, so the index lands on 'z' at 19.
        int mintEnd;
    };
    const Case arrCases[] = {
        {"  \t\r\nx", 0, "//", 5},
        {"x  y", 1, "", 3},
        {"// note\r\n  // more\nz", 0, "//", 19},
        {"// note\r\nz", 0, "", 0},
        {"  // to the end", 0, "//", 15},
        {"a/b", 1, "//", 1},
        {"# c\n#d\nv", 0, "#", 7},
        {"   ", 0, "//", 3},
        {"ab", 5, "//", 5},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mstrText.toStdString());
        int intIndex = c.mintStart;
        H::SkipBlank(c.mstrText, intIndex, c.mstrMarker);
        EXPECT_EQ(intIndex, c.mintEnd);
    }
}

// The class checks accept exactly one ASCII character. A two-character string, the empty string,
// an accented letter, a full-width letter and an Arabic-Indic digit all give false.
TEST(StringHelper, CharacterClassesAndLeadingRuns)
{
    struct Case
    {
        QString mstrChar;
        bool mblnUpper, mblnLower, mblnDigit;
    };
    const Case arrCases[] = {
        {"A", true, false, false},       {"z", false, true, false},       {"7", false, false, true},
        {"AB", false, false, false},     {"", false, false, false},       {"\u00C4", false, false, false},
        {"\uFF21", false, false, false}, {"\u0663", false, false, false}, {"_", false, false, false},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mstrChar.toStdString());
        EXPECT_EQ(H::IsUpper(c.mstrChar), c.mblnUpper);
        EXPECT_EQ(H::IsLower(c.mstrChar), c.mblnLower);
        EXPECT_EQ(H::IsDigit(c.mstrChar), c.mblnDigit);
    }
    // UpperOfText and DigitOfText return the leading run of uppercase letters or digits, which is
    // empty when the text starts with anything else.
    EXPECT_EQ(H::UpperOfText(QStringLiteral("NFx125")), QStringLiteral("NF"));
    EXPECT_EQ(H::UpperOfText(QStringLiteral("nf")), QString());
    EXPECT_EQ(H::DigitOfText(QStringLiteral("630AF")), QStringLiteral("630"));
    EXPECT_EQ(H::DigitOfText(QStringLiteral("AF630")), QString());
    // Trim also strips control characters such as \x01, not only whitespace.
    EXPECT_EQ(H::Trim(QStringLiteral("\t\r\n x y \x01")), QStringLiteral("x y"));
}

// Flags combine with |. Case mapping reaches non-ASCII letters. Width mapping turns ASCII letters,
// digits, punctuation and space into full-width forms and back. The kana flags swap hiragana and
// katakana. Flags that include kana and width apply both, as in the hiragana-to-half-width case.
// Characters with no width form pass through even when both width flags are set, and flags of 0
// return the text unchanged.
TEST(StringHelper, StrConvMapsCaseWidthAndKana)
{
    struct Case
    {
        QString mstrText;
        int mintFlags;
        QString mstrResult;
    };
    // A voiced mark with no kana before it to join onto stays a separate, standalone full-width
    // mark.
    const Case arrCases[] = {
        {"Abc \u00E4", H::cintMapUpperCase, "ABC \u00C4"},
        {"ABC \u00C4", H::cintMapLowerCase, "abc \u00E4"},
        {"A1 z!", H::cintMapFullWidth, "\uFF21\uFF11\u3000\uFF5A\uFF01"},
        {"\uFF21\uFF11\u3000\uFF5A\uFF01", H::cintMapHalfWidth, "A1 z!"},
        // Half-width katakana with voiced and semi-voiced marks join into one full-width character.
        {"\uFF76\uFF9E\uFF8A\uFF9F\uFF73\uFF9E\uFF71\uFF6F\uFF70", H::cintMapFullWidth,
         "\u30AC\u30D1\u30F4\u30A2\u30C3\u30FC"},
        {"\u30AC\u30D1\u30F4\u30A2\u30C3\u30FC", H::cintMapHalfWidth,
         "\uFF76\uFF9E\uFF8A\uFF9F\uFF73\uFF9E\uFF71\uFF6F\uFF70"},
        {"\uFF9E\uFF71", H::cintMapFullWidth, "\u309B\u30A2"},
        {"\u3042\u304C\u30A2", H::cintMapKatakana, "\u30A2\u30AC\u30A2"},
        {"\u30A2\u30AC\u3042", H::cintMapHiragana, "\u3042\u304C\u3042"},
        {"\u3042\u304C", H::cintMapKatakana | H::cintMapHalfWidth, "\uFF71\uFF76\uFF9E"},
        {"\uFF41b", H::cintMapHalfWidth | H::cintMapUpperCase, "AB"},
        {"\u6F22\u5B57", H::cintMapFullWidth | H::cintMapHalfWidth, "\u6F22\u5B57"},
        {"same", 0, "same"},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mstrText.toStdString());
        EXPECT_EQ(H::StrConv(c.mstrText, c.mintFlags), c.mstrResult);
    }
}

// In SplitCsv a doubled quote stands for one quote, and quoted fields keep their commas. An
// unterminated quote runs to the end of the text. Text after a closing quote is appended, so
// "q"tail becomes qtail. A quote in the middle of a field is literal, and surrounding spaces are
// kept. The empty text gives no fields, while "," gives two empty ones.
TEST(StringHelper, CsvAndTsv)
{
    struct Case
    {
        QString mstrCsv;
        QStringList marrFields;
    };
    const Case arrCases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"\"a,b\",c", {"a,b", "c"}},
        {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
        {"a,,", {"a", "", ""}},
        {",", {"", ""}},
        {"\"\"", {""}},
        {"\"open", {"open"}},
        {"\"q\"tail,b", {"qtail", "b"}},
        {"mid\"quote,b", {"mid\"quote", "b"}},
        {" spaced , x", {" spaced ", " x"}},
        {"", {}},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mstrCsv.toStdString());
        EXPECT_EQ(H::SplitCsv(c.mstrCsv), c.marrFields);
    }
    // The second argument replaces the double quote as the quoting character.
    EXPECT_EQ(H::SplitCsv(QStringLiteral("'a,b',c"), QLatin1Char('\'')), (QStringList{"a,b", "c"}));
    // CsvToTsv unquotes each field and joins the fields with tabs, so the comma inside "1,5"
    // survives as data.
    EXPECT_EQ(H::CsvToTsv(QStringLiteral("\"1,5\",2,\"x\"\"y\"")), QStringLiteral("1,5\t2\tx\"y"));

    // TsvToCsv quotes only fields that hold a comma or the quote character, and doubles inner
    // quotes. Passing true as the third argument quotes every field.
    EXPECT_EQ(H::TsvToCsv(QStringLiteral("1,5\t2\tx\"y")), QStringLiteral("\"1,5\",2,\"x\"\"y\""));
    EXPECT_EQ(H::TsvToCsv(QStringLiteral("a\tb"), QLatin1Char('"'), true), QStringLiteral("\"a\",\"b\""));
    EXPECT_EQ(H::TsvToCsv(QStringLiteral("it's\tb"), QLatin1Char('\'')), QStringLiteral("'it''s',b"));
    // Joining and splitting are inverse for any fields.
    const QString strTsv = QStringLiteral("a,\"b\"\t\t c \t\"\"");
    // The sample mixes a comma, quotes, empty fields and padded spaces to show that the round trip
    // loses none of them.
    EXPECT_EQ(H::CsvToTsv(H::TsvToCsv(strTsv)), strTsv);
}

// Tag names are comma-separated and matched case-insensitively, and the output is lowercase. Tags
// nest in the listed order, with the first one outermost. Empty and unknown names are dropped, and
// font appears only when a colour is given.
TEST(StringHelper, EmphasisTags)
{
    struct Case
    {
        QString mstrTags;
        QString mstrColor;
        QString mstrResult;
    };
    const Case arrCases[] = {
        {"B,U", "", "<b><u>t</u></b>"},
        {"u,b", "", "<u><b>t</b></u>"},
        {"I", "", "<i>t</i>"},
        {"sub", "", "<sub>t</sub>"},
        {"SUP,NoWrap", "", "<sup><nowrap>t</nowrap></sup>"},
        {"font", "", "t"},
        {"FONT,B", "#FF0000", "<font color=\"#FF0000\"><b>t</b></font>"},
        {"B,,unknown,I", "", "<b><i>t</i></b>"},
        {"", "", "t"},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mstrTags.toStdString());
        EXPECT_EQ(H::QuoteHtmlTag(QStringLiteral("t"), c.mstrTags, c.mstrColor), c.mstrResult);
    }
    // The text is wrapped as it is, and its markup characters are not escaped.
    EXPECT_EQ(H::QuoteHtmlBoldTag(QStringLiteral("a<b")), QStringLiteral("<b>a<b</b>")) << "not escaped";
}

// Format takes a printf-like format and a QVariantList. A German default locale is set so that any
// use of the comma as decimal separator would show. Plain %f gives two decimals (1.0 gives
// "1.00"). %e gives fourteen mantissa decimals and a three-digit exponent, and %c takes the first
// character of a string.
TEST(StringHelper, FormatNeverUsesTheLocale)
{
    // The previous default is captured first and restored once the table has run, before the error
    // checks.
    const QLocale objSaved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case
    {
        const char* mpszFormat;
        QVariantList marrArguments;
        const char* mpszResult;
    };
    const Case arrCases[] = {
        {"%f,%f", {1.0, 2.5}, "1.00,2.50"},
        {"%.3f", {-3.14159}, "-3.142"},
        {"%d items", {12}, "12 items"},
        {"%5d|%-5d|%05d", {42, 42, -42}, "   42|42   |-0042"},
        {"%.3d", {7}, "007"},
        {"#%.6X", {0x112233}, "#112233"},
        {"%x", {255}, "ff"},
        {"%s.%s.CurveColor", {"DeviceSettings", "MCCB"}, "DeviceSettings.MCCB.CurveColor"},
        {"%e", {12345.678}, "1.23456780000000E+004"},
        {"%g", {0.5}, "0.5"},
        {"100%%", {}, "100%"},
        {"%c", {"xyz"}, "x"},
        {"%f", {1234567.891}, "1234567.89"},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mpszFormat);
        EXPECT_EQ(H::Format(QString::fromLatin1(c.mpszFormat), c.marrArguments),
                  QString::fromLatin1(c.mpszResult));
    }
    QLocale::setDefault(objSaved);
    // Too few arguments, a non-numeric argument for %d, an unknown conversion and a trailing lone
    // % each throw TKVLConvertError.
    EXPECT_THROW(H::Format(QStringLiteral("%d %d"), {1}), TKVLConvertError);
    EXPECT_THROW(H::Format(QStringLiteral("%d"), {QStringLiteral("abc")}), TKVLConvertError);
    EXPECT_THROW(H::Format(QStringLiteral("%q"), {1}), TKVLConvertError);
    EXPECT_THROW(H::Format(QStringLiteral("50%"), {}), TKVLConvertError);
}

// WriteTextFile writes UTF-8 preceded by the byte order mark unless the third argument is false.
// ReadTextFile drops the mark again.
TEST(TextFile, ReadsAndWritesUtf8WithBom)
{
    QTemporaryDir objDir;
    ASSERT_TRUE(objDir.isValid());
    const QString strPath = objDir.filePath(QStringLiteral("Settings.conf"));
    const QString strText = QStringLiteral("{\r\n\"Name\": \"\u00DCber \u30A2\"\r\n}\r\n");
    WriteTextFile(strPath, strText);
    // The same QFile is closed after each read so it can be reopened after the second write.
    QFile objFile(strPath);
    ASSERT_TRUE(objFile.open(QIODevice::ReadOnly));
    const QByteArray bytRaw = objFile.readAll();
    objFile.close();
    EXPECT_TRUE(bytRaw.startsWith("\xEF\xBB\xBF{\r\n"));
    EXPECT_EQ(ReadTextFile(strPath), strText) << "the mark is not part of the text";

    WriteTextFile(strPath, QStringLiteral("plain"), false);
    ASSERT_TRUE(objFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(objFile.readAll(), QByteArray("plain"));
    objFile.close();
    // After two writes only the target file is in the directory, so the writer leaves no side
    // files behind.
    EXPECT_EQ(QDir(objDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Settings.conf")})
        << "no temporary files left behind";

    // Both a missing file and the directory itself must fail to read, with a TKVLError whose
    // message contains the path.
    for (const QString& strBad : {objDir.filePath(QStringLiteral("missing.conf")), objDir.path()}) {
        try {
            ReadTextFile(strBad);
            ADD_FAILURE() << "no error for " << strBad.toStdString();
        } catch (const TKVLError& e) {
            EXPECT_TRUE(e.Message().contains(strBad)) << e.Message().toStdString();
        }
    }
    // Writing into a directory that does not exist throws instead of creating it.
    EXPECT_THROW(WriteTextFile(objDir.filePath(QStringLiteral("no/such/dir/x.conf")), QStringLiteral("x")),
                 TKVLError);
}

// TextToLines splits at CRLF or LF and drops exactly one trailing terminator. So "a\n\n" gives "a"
// and "", and "\r\n" gives one empty line. A lone CR stays inside its line.
TEST(TextFile, SplitsAndJoinsLines)
{
    struct Case
    {
        QString mstrText;
        QStringList marrLines;
    };
    const Case arrCases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\n\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\rb\r\n", {"a\rb"}},
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.mstrText.toStdString());
        EXPECT_EQ(TextToLines(c.mstrText), c.marrLines);
    }
    // LinesToText ends every line, the last included, with CRLF, so TextToLines gives back the
    // same list with its empty lines.
    EXPECT_EQ(LinesToText({QStringLiteral("a"), QString()}), QStringLiteral("a\r\n\r\n"));
    EXPECT_EQ(TextToLines(LinesToText({QStringLiteral("x"), QString(), QStringLiteral("y")})),
              (QStringList{QStringLiteral("x"), QString(), QStringLiteral("y")}));
}
