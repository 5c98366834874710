/*
 * Tests of the text forms of point arrays, segments and web colours, all of which report bad input
 * with TKVLConvertError. Points are written as "x,y" pieces separated by single spaces. Each
 * coordinate has two decimals, rounded half away from zero by its decimal value and never affected
 * by the locale. The reader must parse shortest texts exactly and reject malformed pieces with a
 * message that quotes the piece or gives its position. Further tests cover the left-top to
 * right-bottom sort comparers, including arrays with NaN, the conversions between points and
 * segments, and ARGB colours as "#RRGGBB". S and Message adapt QString results and exceptions to
 * gtest comparisons.
 */
#include "foundation/text_formats.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

// Converts to std::string so results compare against char literals and print readably in failures.
std::string S(const QString& astrText)
{
    return astrText.toStdString();
}

// Runs the action and returns the text of the TKVLConvertError it throws; any other exception
// propagates. The sentinel contains none of the expected fragments, so a missing throw fails the
// caller's find.
std::string Message(const std::function<void()>& afncAction)
{
    try {
        afncAction();
    } catch (const TKVLConvertError& objError) {
        return S(objError.Message());
    }
    return "<no TKVLConvertError>";
}

} // namespace

// ---------------------------------------------------------------------------
// Point array text

TEST(PointArrayText, WritesTwoDecimalsRoundingHalfAwayFromZero)
{
    // An empty array yields the empty string, and pieces are joined by one space with none at the
    // end.
    const struct
    {
        TPointFArray arrPoints;
        const char* strExpected;
    } arrCases[] = {
        {{}, ""},
        {{{0, 0}}, "0.00,0.00"},
        {{{1, 2.5}, {-3.25, 40}}, "1.00,2.50 -3.25,40.00"},
        // No negative zero, whether exact or rounded away.
        {{{-0.0, -0.004}}, "0.00,0.00"},
        {{{0.125, -0.125}}, "0.13,-0.13"},
        {{{0.005, -0.005}}, "0.01,-0.01"},
        {{{0.0049999, -0.0049999}}, "0.00,0.00"},
        // The decimal value decides, not the binary value just below it.
        {{{1.005, 2.675}}, "1.01,2.68"},
        {{{-1.005, 1.115}}, "-1.01,1.12"},
        {{{9.995, -999.995}}, "10.00,-1000.00"},
        {{{123456.789, 0.994}}, "123456.79,0.99"},
        // Magnitudes beyond the fast path.
        {{{1000000000000.005, -2e9}}, "1000000000000.01,-2000000000.00"},
        {{{1e20, 1e-300}}, "100000000000000000000.00,0.00"},
        {{{-99999999999.995, 4.2e-3}}, "-100000000000.00,0.00"},
    };
    for (const auto& objCase : arrCases)
        EXPECT_EQ(S(TKVLPointFHelper::XYArrayToString(objCase.arrPoints)), objCase.strExpected);
}

// Every three-decimal value, near zero and around the magnitudes where the
// writer changes method, must round like integer arithmetic says it does.
TEST(PointArrayText, RoundsThreeDecimalTextsConsistentlyAtEveryMagnitude)
{
    // The bases sit near zero, near one, and on both sides of 10^9 and far above it. Adding
    // 0..1999 thousandths sweeps two whole units past each base.
    const long long arrBases[] = {0, 1, 999, 1000000, 999999998, 999999999, 1000000000, 123456789012};
    for (const long long intBase : arrBases) {
        for (int intThousandths = 0; intThousandths < 2000; ++intThousandths) {
            for (const int intSign : {1, -1}) {
                const long long intMilli = intBase * 1000 + intThousandths;
                // Fixed renders a count of thousandths or hundredths as decimal text, padding the
                // fraction with zeros. For example, Fixed(1005, 3, true) gives "-1.005".
                auto Fixed = [&](long long aintValue, int aintDecimals, bool ablnNegative) {
                    long long intScale = aintDecimals == 3 ? 1000 : 100;
                    std::string strFraction = std::to_string(aintValue % intScale);
                    strFraction.insert(0, size_t(aintDecimals) - strFraction.size(), '0');
                    return std::string(ablnNegative ? "-" : "") + std::to_string(aintValue / intScale) + "." +
                           strFraction;
                };
                const std::string strInput = Fixed(intMilli, 3, intSign < 0);
                // Rounding the magnitude half up equals half away from zero once the sign is
                // reapplied. For example, 1005 thousandths become 101 hundredths, written as
                // "1.01".
                const long long intHundredths = (intMilli + 5) / 10;
                // The minus sign is kept only for a non-zero result, so "-0.004" must come back as
                // "0.00".
                const std::string strExpected = Fixed(intHundredths, 2, intSign < 0 && intHundredths != 0);

                const TPointFArray arrPoints =
                    TKVLPointFHelper::XYArrayFromString(QString::fromStdString(strInput + ",0"));
                // ASSERT stops at the first mismatch instead of reporting thousands of follow-on
                // failures.
                ASSERT_EQ(S(TKVLPointFHelper::XYArrayToString(arrPoints)), strExpected + ",0.00") << strInput;
            }
        }
    }
}

// NaN and both infinities throw rather than producing text; the reader test below rejects "inf"
// and "nan".
TEST(PointArrayText, RefusesToWriteCoordinatesThatCannotBeReadBack)
{
    const double arrValues[] = {std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
    for (const double dblValue : arrValues) {
        EXPECT_THROW(TKVLPointFHelper::XYArrayToString({{1, 1}, {1, dblValue}}), TKVLConvertError);
        EXPECT_THROW(TKVLRectFHelper::ArrayToString({{dblValue, 0, 0, 0}}), TKVLConvertError);
    }
}

// The reader accepts signs, a leading or trailing decimal point, exponents, "-0" and one trailing
// space.
TEST(PointArrayText, ReadsWhatTheWriterAndHandsProduce)
{
    const struct
    {
        const char* strText;
        TPointFArray arrExpected;
    } arrCases[] = {
        {"", {}},
        {"0.00,0.00", {{0, 0}}},
        {"1.00,2.50 -3.25,40.00", {{1, 2.5}, {-3.25, 40}}},
        {"1.00,2.50 -3.25,40.00 ", {{1, 2.5}, {-3.25, 40}}},
        {"1.2345678,6e2", {{1.2345678, 600}}},
        {"+1.5,-.5 5.,1E-1 2e+1,-0", {{1.5, -0.5}, {5, 0.1}, {20, 0}}},
    };
    for (const auto& objCase : arrCases) {
        const TPointFArray arrPoints =
            TKVLPointFHelper::XYArrayFromString(QString::fromUtf8(objCase.strText));
        EXPECT_EQ(arrPoints, objCase.arrExpected) << objCase.strText;
    }
    // A piece is read by its first two parts.
    EXPECT_EQ(TKVLPointFHelper::XYArrayFromString(u"1,2,3,4"), TPointFArray({{1, 2}}));
}

// Short and long digit strings take different conversion paths; both must
// give back exactly the double whose shortest text was written.
TEST(PointArrayText, ReadsShortestDecimalTextsExactly)
{
    // The fixed seed makes the sequence repeatable. Every fourth value is cut to hundredths and
    // others are divided by 10^6, so the texts vary in length. to_chars in fixed format without a
    // precision gives the shortest text that round-trips.
    std::mt19937_64 objRandom(7);
    std::uniform_real_distribution<double> objDistribution(-20000, 20000);
    for (int intIndex = 0; intIndex < 20000; ++intIndex) {
        double dblValue = objDistribution(objRandom);
        if (intIndex % 4 == 1)
            dblValue = std::round(dblValue * 100) / 100; // writer-like texts
        if (intIndex % 4 == 2)
            dblValue /= 1e6;
        char chrText[64];
        const auto objResult =
            std::to_chars(chrText, chrText + sizeof chrText, dblValue, std::chars_format::fixed);
        const std::string strText(chrText, objResult.ptr);
        const TPointFArray arrPoints =
            TKVLPointFHelper::XYArrayFromString(QString::fromStdString(strText + ",0"));
        // ASSERT_EQ compares the doubles exactly, not within a tolerance.
        ASSERT_EQ(arrPoints.first().x(), dblValue) << strText;
    }
}

// Empty pieces, from a leading space, a double space or a second trailing space, are reported by
// character position: in "1,2  " the empty piece starts at 4. A piece with one part is "not a
// valid point", and a bad number is quoted. Tabs, no-break spaces and full-width digits are
// neither blanks nor digits, and 1e999 is out of range.
TEST(PointArrayText, RejectsMalformedTextsNamingTheBadPiece)
{
    const struct
    {
        const char* strText;
        const char* strNamed; // must appear in the message
    } arrCases[] = {
        {" ", "position 0"},
        {"1,2  ", "position 4"},
        {" 1,2", "position 0"},
        {"1,2  3,4", "position 4"},
        {"1", "'1' is not a valid point"},
        {"1,2 3", "'3' is not a valid point"},
        {"1,", "'' is not a valid floating point value in '1,'"},
        {",2", "''"},
        {"1,2 x,4", "'x'"},
        {"1,2x", "'2x'"},
        {"1.2.3,4", "'1.2.3'"},
        {"1e,2", "'1e'"},
        {".,2", "'.'"},
        {"inf,1", "'inf'"},
        {"nan,1", "'nan'"},
        {"1,2\t", "'2\t'"},
        {"1;2", "'1;2' is not a valid point"},
        {"1,5 1e999,0", "'1e999'"},
        {"1,2,", nullptr},                    // valid: third part ignored
        {"\xEF\xBC\x91,2", "'\xEF\xBC\x91'"}, // a full-width digit is no digit here
        {"1,5\xC2\xA0", "'5\xC2\xA0'"},
    };
    for (const auto& objCase : arrCases) {
        const QString strText = QString::fromUtf8(objCase.strText);
        // A null fragment marks an input that must parse.
        if (!objCase.strNamed) {
            EXPECT_NO_THROW(TKVLPointFHelper::XYArrayFromString(strText)) << objCase.strText;
            continue;
        }
        const std::string strMessage = Message([&] { TKVLPointFHelper::XYArrayFromString(strText); });
        EXPECT_NE(strMessage.find(objCase.strNamed), std::string::npos)
            << objCase.strText << " -> " << strMessage;
    }
}

// The 100000-character piece is quoted only by its start, keeping the message under 300 bytes.
TEST(PointArrayText, KeepsMessagesShortForRunawayInput)
{
    const QString strGarbage = QString(100000, u'x') + QStringLiteral(",1");
    const std::string strMessage = Message([&] { TKVLPointFHelper::XYArrayFromString(strGarbage); });
    EXPECT_NE(strMessage.find("'xxxx"), std::string::npos);
    EXPECT_LT(strMessage.size(), 300u);
}

// The user's regional settings must change neither the written nor the
// accepted decimal separator.
TEST(PointArrayText, IgnoresAGermanLocale)
{
    const QLocale objPrevious;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The current C locale name is copied now, because setlocale may overwrite the string it
    // returns.
    const std::string strCLocale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; QLocale then still covers Qt's side

    const QString strText = TKVLPointFHelper::XYArrayToString({{1234.5, -0.25}});
    const TPointFArray arrRead = TKVLPointFHelper::XYArrayFromString(u"1234.56,-0.25");
    // The comma stays the separator of the coordinates.
    const TPointFArray arrCommas = TKVLPointFHelper::XYArrayFromString(u"1,5,2,5");

    // All results are captured while German is active. Both locales are restored before the
    // comparisons.
    std::setlocale(LC_ALL, strCLocale.c_str());
    QLocale::setDefault(objPrevious);
    EXPECT_EQ(S(strText), "1234.50,-0.25");
    EXPECT_EQ(arrRead, TPointFArray({{1234.56, -0.25}}));
    EXPECT_EQ(arrCommas, TPointFArray({{1, 5}}));
}

// Random coordinates come back within half a hundredth, plus a tiny margin for binary error.
// Writing the read array again must reproduce the text exactly.
TEST(PointArrayText, WritesAndReadsBackAtStoredPrecision)
{
    std::mt19937 objRandom(42);
    std::uniform_real_distribution<double> objDistribution(-5000, 5000);
    TPointFArray arrPoints;
    for (int intIndex = 0; intIndex < 2000; ++intIndex)
        arrPoints.append({objDistribution(objRandom), objDistribution(objRandom)});

    const QString strText = TKVLPointFHelper::XYArrayToString(arrPoints);
    const TPointFArray arrRead = TKVLPointFHelper::XYArrayFromString(strText);
    ASSERT_EQ(arrRead.size(), arrPoints.size());
    for (qsizetype intIndex = 0; intIndex < arrPoints.size(); ++intIndex) {
        EXPECT_LE(std::fabs(arrRead[intIndex].x() - arrPoints[intIndex].x()), 0.005 + 1e-9);
        EXPECT_LE(std::fabs(arrRead[intIndex].y() - arrPoints[intIndex].y()), 0.005 + 1e-9);
    }
    // Once rounded, the text is a fixed point.
    EXPECT_EQ(TKVLPointFHelper::XYArrayToString(arrRead), strText);
}

// Points sort by x ascending, then y descending, so (1, 7) comes before (1, 5).
TEST(PointArrayText, SortsLeftTopToRightBottom)
{
    TPointFArray arrPoints = {{1, 5}, {1, 7}, {0, 3}};
    TKVLPointFHelper::SortArrayLTtoRB(arrPoints);
    EXPECT_EQ(arrPoints, TPointFArray({{0, 3}, {1, 7}, {1, 5}}));

    arrPoints = {{2, -1}, {-1, 0}, {2, 4}, {-1, 9}, {0.5, 0}};
    TKVLPointFHelper::SortArrayLTtoRB(arrPoints);
    EXPECT_EQ(arrPoints, TPointFArray({{-1, 9}, {-1, 0}, {0.5, 0}, {2, 4}, {2, -1}}));
}

// std::sort with a comparer that NaN breaks may run off the array; many
// elements push it past its insertion-sort stage where that happens.
TEST(PointArrayText, SortSurvivesNaNs)
{
    // Every third x is NaN. After sorting, the array must satisfy the comparer, with finite x
    // first and NaN x last, for points and segments alike.
    const double dblNaN = std::numeric_limits<double>::quiet_NaN();
    TPointFArray arrPoints;
    TKVLSegmentArray arrSegments;
    for (int intIndex = 0; intIndex < 500; ++intIndex) {
        const double dblValue = intIndex % 3 == 0 ? dblNaN : double((intIndex * 37) % 101);
        arrPoints.append({dblValue, double(intIndex % 5)});
        arrSegments.append({dblValue, 1, double(intIndex % 7), dblValue});
    }
    TKVLPointFHelper::SortArrayLTtoRB(arrPoints);
    TKVLRectFHelper::SortArrayLTtoRB(arrSegments);
    EXPECT_TRUE(std::is_sorted(arrPoints.begin(), arrPoints.end(), TPointFComparerLTtoRB()));
    EXPECT_TRUE(std::isnan(arrPoints.last().x()));
    EXPECT_FALSE(std::isnan(arrPoints.first().x()));
    EXPECT_TRUE(std::isnan(arrSegments.last().Left));
}

// EncodeXYText trims spaces, tabs, CR and LF from each part and joins the parts with a comma.
TEST(PointPairText, EncodesAndDecodesTrimmedParts)
{
    EXPECT_EQ(S(TKVLPointStrHelper::EncodeXYText(u"  12.5 ", u"\t3\r\n")), "12.5,3");
    // A no-break space is text, not blank.
    EXPECT_EQ(S(TKVLPointStrHelper::EncodeXYText(u"\u00A01", u"")), "\u00A01,");

    const struct
    {
        const char16_t* strText;
        const char* strX;
        const char* strY;
    } arrCases[] = {
        {u" 1.5 , 2 ", "1.5", "2"}, {u"1,2,3", "1", "2"}, {u"only", "only", ""},
        {u",7", "", "7"},           {u"", "", ""},        {u"\x01 a b ,\x1F", "a b", ""},
    };
    for (const auto& objCase : arrCases) {
        // Both outputs start as "stale" to prove that DecodeXYText overwrites them even with empty
        // text. Only the first two comma parts are used, each trimmed of blanks and control
        // characters.
        QString strX = QStringLiteral("stale");
        QString strY = QStringLiteral("stale");
        TKVLPointStrHelper::DecodeXYText(QStringView(objCase.strText), strX, strY);
        EXPECT_EQ(S(strX), objCase.strX);
        EXPECT_EQ(S(strY), objCase.strY);
    }
}

// ---------------------------------------------------------------------------
// Segments

TEST(Segments, ComeFromPointsOnePerGap)
{
    // A single point becomes one zero-length segment, and n points become n-1 segments joining
    // neighbours. Text input is parsed first. An empty array, empty text or bad text throws.
    EXPECT_EQ(TKVLRectFHelper::ArrayFromPoints(TPointFArray{{3, 4}}), TKVLSegmentArray({{3, 4, 3, 4}}));
    EXPECT_EQ(TKVLRectFHelper::ArrayFromPoints(TPointFArray{{0, 9}, {2, 5}, {1, 1}}),
              TKVLSegmentArray({{0, 9, 2, 5}, {2, 5, 1, 1}}));
    EXPECT_EQ(TKVLRectFHelper::ArrayFromPoints(u"0.00,9.00 2.00,5.00 "), TKVLSegmentArray({{0, 9, 2, 5}}));

    EXPECT_THROW(TKVLRectFHelper::ArrayFromPoints(TPointFArray()), TKVLConvertError);
    EXPECT_THROW(TKVLRectFHelper::ArrayFromPoints(u""), TKVLConvertError);
    EXPECT_THROW(TKVLRectFHelper::ArrayFromPoints(u"1,2 x,3"), TKVLConvertError);
}

// The result starts with both ends of the first segment. Each later segment adds its start only
// when it differs from the previous end, then adds its end.
TEST(Segments, TurnBackIntoPointsKeepingGaps)
{
    const struct
    {
        TKVLSegmentArray arrSegments;
        TPointFArray arrExpected;
    } arrCases[] = {
        {{}, {}},
        {{{3, 4, 3, 4}}, {{3, 4}, {3, 4}}},
        {{{0, 9, 2, 5}, {2, 5, 1, 1}}, {{0, 9}, {2, 5}, {1, 1}}},
        // The second segment does not start where the first ends.
        {{{0, 0, 1, 1}, {5, 5, 6, 4}, {6, 4, 7, 0}}, {{0, 0}, {1, 1}, {5, 5}, {6, 4}, {7, 0}}},
    };
    for (const auto& objCase : arrCases)
        EXPECT_EQ(TKVLRectFHelper::ArrayToPoints(objCase.arrSegments), objCase.arrExpected);

    // The repeated (4, 2) becomes a zero-length segment whose start equals the previous end, so
    // the round trip keeps the duplicate and nothing else.
    const TPointFArray arrCurve = {{0, 10}, {1, 8}, {1, 2}, {4, 2}, {4, 2}, {9, -3}};
    EXPECT_EQ(TKVLRectFHelper::ArrayToPoints(TKVLRectFHelper::ArrayFromPoints(arrCurve)), arrCurve);
}

// Keys in turn: left ascending, top descending, slope ascending, right ascending, bottom
// descending. The slope is (bottom - top) / (right - left), so the mirrored case compares -2 with
// 1.5. A vertical segment gets the lowest double and precedes any finite slope.
TEST(Segments, CompareByEachKeyInTurn)
{
    const struct
    {
        const char* strKey;
        TKVLSegment objFirst; // must sort strictly before objSecond
        TKVLSegment objSecond;
    } arrCases[] = {
        {"left ascending", {0, 0, 9, 9}, {1, 9, 1, 0}},
        {"top descending", {1, 5, 2, 2}, {1, 4, 0, 9}},
        {"slope ascending", {1, 5, 2, 3}, {1, 5, 2, 7}},
        {"slope ascending, mirrored", {1, 5, 0, 7}, {1, 5, 3, 8}},
        {"vertical before the steepest slope", {1, 5, 1, 9}, {1, 5, 1.000001, -1e300}},
        {"right ascending", {1, 5, 2, 6}, {1, 5, 3, 7}},
        {"bottom descending", {1, 5, 1, 9}, {1, 5, 1, 2}},
    };
    const TRectFComparerLTtoRB objLess;
    for (const auto& objCase : arrCases) {
        EXPECT_TRUE(objLess(objCase.objFirst, objCase.objSecond)) << objCase.strKey;
        EXPECT_FALSE(objLess(objCase.objSecond, objCase.objFirst)) << objCase.strKey;
    }
    EXPECT_FALSE(objLess({1, 2, 3, 4}, {1, 2, 3, 4}));
    // The value is the lowest finite double, returned for a zero horizontal extent.
    EXPECT_EQ(TRectFComparerLTtoRB::Slope({2, 0, 2, 5}), -1.7976931348623157E308);
    EXPECT_EQ(TRectFComparerLTtoRB::Slope({0, 1, 2, 5}), 2.0);

    TKVLSegmentArray arrSegments;
    for (const auto& objCase : arrCases)
        arrSegments.append({objCase.objSecond, objCase.objFirst});
    TKVLRectFHelper::SortArrayLTtoRB(arrSegments);
    EXPECT_TRUE(std::is_sorted(arrSegments.begin(), arrSegments.end(), objLess));
    EXPECT_EQ(arrSegments.first(), TKVLSegment({0, 0, 9, 9}));
}

TEST(Segments, TextRoundTripsAndRejectsShortPieces)
{
    const TKVLSegmentArray arrSegments = {{0, 9.555, 2, -5}, {2, 5, 1.004, 1}};
    const QString strText = TKVLRectFHelper::ArrayToString(arrSegments);
    EXPECT_EQ(S(strText), "0.00,9.56,2.00,-5.00 2.00,5.00,1.00,1.00");
    EXPECT_EQ(TKVLRectFHelper::ArrayFromString(strText + u' '),
              TKVLSegmentArray({{0, 9.56, 2, -5}, {2, 5, 1, 1}}));
    EXPECT_EQ(S(TKVLRectFHelper::ArrayToString({})), "");
    EXPECT_TRUE(TKVLRectFHelper::ArrayFromString(u"").isEmpty());

    EXPECT_NE(Message([] {
                  TKVLRectFHelper::ArrayFromString(u"1,2,3,4 1,2,3");
              }).find("'1,2,3' is not a valid segment"),
              std::string::npos);
    EXPECT_NE(Message([] { TKVLRectFHelper::ArrayFromString(u"1,2,3,y"); }).find("'y'"), std::string::npos);
    EXPECT_THROW(TKVLRectFHelper::ArrayFromString(u"1,2,3,4  1,2,3,4"), TKVLConvertError);
}

// Encoding trims each part. Decoding uses the first four parts and leaves any missing part empty.
TEST(Segments, QuadrupleTextIsTrimmedPerPart)
{
    EXPECT_EQ(S(TKVLRectFHelper::EncodeLTRBText(u" 1", u"2 ", u"\t3", u"4\r\n")), "1,2,3,4");
    QString strLeft, strTop, strRight, strBottom;
    TKVLRectFHelper::DecodeLTRBText(u" 1 , 2,3 ,4 ,5", strLeft, strTop, strRight, strBottom);
    EXPECT_EQ(S(strLeft + u'|' + strTop + u'|' + strRight + u'|' + strBottom), "1|2|3|4");
    TKVLRectFHelper::DecodeLTRBText(u"7, 8", strLeft, strTop, strRight, strBottom);
    EXPECT_EQ(S(strLeft + u'|' + strTop + u'|' + strRight + u'|' + strBottom), "7|8||");
}

// ---------------------------------------------------------------------------
// Web colours

TEST(WebColor, WritesRgbWithoutAlpha)
{
    // The alpha byte is dropped and the six hex digits are uppercase.
    const struct
    {
        quint32 intColor;
        const char* strExpected;
    } arrCases[] = {
        {0xFF112233u, "#112233"}, {0x00ABCDEFu, "#ABCDEF"}, {0u, "#000000"},
        {0xFFFFFFFFu, "#FFFFFF"}, {0x80800080u, "#800080"},
    };
    for (const auto& objCase : arrCases)
        EXPECT_EQ(S(TKVLColorHelper::ToWebColor(objCase.intColor)), objCase.strExpected);
}

// The first character is not read as a digit, so both "#" and "x" work, and the empty text gives
// black. The hex value must fit 32 bits: ten digits of small value pass, while nine digits above
// 32 bits fail. Only the low 24 bits are kept, with alpha forced to FF.
TEST(WebColor, ReadsOpaqueColoursAndRejectsNonHex)
{
    const struct
    {
        const char16_t* strText;
        quint32 intExpected;
    } arrCases[] = {
        {u"#112233", 0xFF112233u},   {u"#800080", 0xFF800080u},   {u"#000000", 0xFF000000u},
        {u"#", 0xFF000000u},         {u"", 0xFF000000u},          {u"x00ff00", 0xFF00FF00u},
        {u"#1", 0xFF000001u},        {u"#12345678", 0xFF345678u}, {u"#00000000FF", 0xFF0000FFu},
        {u"#FFFFFFFF", 0xFFFFFFFFu},
    };
    for (const auto& objCase : arrCases)
        EXPECT_EQ(TKVLColorHelper::FromWebColor(QStringView(objCase.strText)), objCase.intExpected)
            << S(QString::fromUtf16(objCase.strText));

    // Each rejected text must appear in the message, quoted in full.
    for (const char16_t* strBad :
         {u"#GG0000", u"#12 34", u"#123456789", u"##123456", u"#-12", u"# 123", u"#12345\u0661"}) {
        const std::string strMessage = Message([&] { TKVLColorHelper::FromWebColor(QStringView(strBad)); });
        EXPECT_NE(strMessage.find(S(u'\'' + QString::fromUtf16(strBad) + u'\'')), std::string::npos)
            << strMessage;
    }

    // Writing drops alpha and reading sets it to FF, so the round trip returns the colour with
    // full alpha.
    for (const quint32 intColor : {0x00000000u, 0x12345678u, 0xFFFEDCBAu, 0x7F00FF00u})
        EXPECT_EQ(TKVLColorHelper::FromWebColor(TKVLColorHelper::ToWebColor(intColor)),
                  intColor | 0xFF000000u);
}
