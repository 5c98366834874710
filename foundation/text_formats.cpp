/*
 * Converts point, segment and colour values to and from text, and orders points and segments for
 * sorting. Numbers are written with exactly two decimals through TNumberTextBuilder, which takes a
 * fast scaled-integer path and settles near-ties by rounding the shortest decimal digits. Pieces
 * are joined by single spaces, with commas between a piece's numbers. Reading splits the text into
 * pieces with ForEachPiece and each piece into parts with SplitParts, then parses each part with
 * ParseNumber, which tries the short-decimal shortcut before the strict general grammar. Malformed
 * input raises TKVLConvertError with the offending text quoted.
 */
#include "foundation/text_formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Error texts quote the offending input; a runaway text is cut so that the
// message stays readable in a dialog.
constexpr qsizetype kQuoteLimit = 80;

QString Quoted(QStringView astrText)
{
    // A text longer than 80 characters keeps its first 77 and gains "...", so the quoted body is
    // at most 80 characters.
    if (astrText.size() <= kQuoteLimit)
        return u'\'' + astrText.toString() + u'\'';
    return u'\'' + astrText.first(kQuoteLimit - 3).toString() + QStringLiteral("...'");
}

[[noreturn]] void ThrowConvert(const QString& astrMessage)
{
    throw TKVLConvertError(astrMessage);
}

// ---------------------------------------------------------------------------
// Writing numbers with two decimals.
//
// The rounding rule is "half away from zero on the decimal value", where the
// decimal value is the shortest text that reads back as the same double. That
// makes 1.005 come out as 1.01, as anyone reading the number expects, even
// though the nearest double lies just below 1.005.

// Longest text of one number: 309 integer digits, sign, point, two decimals.
constexpr int kMaxNumberText = 320;

// Below this magnitude value * 100 is computed with an error far smaller than
// kTieMargin, so only near-ties need the exact path.
constexpr double kFastLimit = 1e9;
// A scaled fraction within this distance of one half counts as a possible tie and is settled by
// AppendExact.
constexpr double kTieMargin = 1e-4;

// Writes hundredths as whole digits, a point and two decimals: 12345 gives "123.45" and 5 gives
// "0.05". Digits are collected in reverse and then copied out; 24 places hold any quint64.
char* AppendHundredths(char* aptrOut, bool ablnNegative, quint64 aintHundredths)
{
    // "-0.00" would read back as a different text for the same value.
    if (ablnNegative && aintHundredths != 0)
        *aptrOut++ = '-';
    char chrDigits[24];
    int intLength = 0;
    quint64 intWhole = aintHundredths / 100;
    do {
        chrDigits[intLength++] = char('0' + intWhole % 10);
        intWhole /= 10;
    } while (intWhole != 0);
    while (intLength > 0)
        *aptrOut++ = chrDigits[--intLength];
    const unsigned intFraction = unsigned(aintHundredths % 100);
    *aptrOut++ = '.';
    *aptrOut++ = char('0' + intFraction / 10);
    *aptrOut++ = char('0' + intFraction % 10);
    return aptrOut;
}

// Rounds the shortest decimal digits of the value themselves: exact for every
// magnitude, and the arbiter for values close to a tie.
char* AppendExact(char* aptrOut, double adblValue)
{
    // The shortest scientific form has one leading digit, so 1.005 becomes "1.005e+00", giving
    // digits "1005" and exponent 0.
    char chrText[64];
    const auto objResult =
        std::to_chars(chrText, chrText + sizeof chrText, adblValue, std::chars_format::scientific);
    const char* ptrText = chrText;
    const bool blnNegative = *ptrText == '-';
    if (blnNegative)
        ++ptrText;
    std::string strDigits;
    while (ptrText < objResult.ptr && *ptrText != 'e') {
        if (*ptrText != '.')
            strDigits += *ptrText;
        ++ptrText;
    }
    int intExponent = 0;
    // The exponent follows the 'e'; a '+' sign is stepped over because from_chars does not accept
    // one for integers.
    std::from_chars(ptrText + 1 + (ptrText[1] == '+'), objResult.ptr, intExponent);

    // The value is 0.<digits> * 10^(exponent + 1); keep digits down to hundredths.
    const int intKeep = intExponent + 3;
    std::string strKept;
    bool blnRoundUp = false;
    // intKeep counts the digits down to hundredths. For 1.005 it is 3, keeping "100" with '5'
    // next, which rounds to "101" and "1.01". At zero only the rounding digit counts, so 0.005
    // gives "0.01"; below zero nothing is kept and the result is "0.00".
    if (intKeep == 0) {
        blnRoundUp = strDigits[0] >= '5';
    } else if (intKeep > 0) {
        const size_t intKeepSize = size_t(intKeep);
        strKept = strDigits.substr(0, intKeepSize);
        // Pads when the value has fewer significant digits than places: 1e+05 keeps "1", padded to
        // "10000000", written as "100000.00".
        if (strKept.size() < intKeepSize)
            strKept.append(intKeepSize - strKept.size(), '0');
        blnRoundUp = intKeepSize < strDigits.size() && strDigits[intKeepSize] >= '5';
    }
    if (blnRoundUp) {
        // The carry runs leftwards, so "999" becomes "000" and then "1000": 9.995 is written as
        // "10.00".
        auto intIndex = qsizetype(strKept.size()) - 1;
        while (intIndex >= 0 && strKept[size_t(intIndex)] == '9')
            strKept[size_t(intIndex--)] = '0';
        if (intIndex < 0)
            strKept.insert(strKept.begin(), '1');
        else
            ++strKept[size_t(intIndex)];
    }
    // Ensures at least one whole digit ahead of the two decimals.
    if (strKept.size() < 3)
        strKept.insert(0, 3 - strKept.size(), '0');

    // A value that rounds to zero is written without a minus sign, as AppendHundredths does.
    const bool blnZero = strKept.find_first_not_of('0') == std::string::npos;
    if (blnNegative && !blnZero)
        *aptrOut++ = '-';
    const size_t intWhole = strKept.size() - 2;
    std::memcpy(aptrOut, strKept.data(), intWhole);
    aptrOut += intWhole;
    *aptrOut++ = '.';
    *aptrOut++ = strKept[intWhole];
    *aptrOut++ = strKept[intWhole + 1];
    return aptrOut;
}

char* AppendNumber(char* aptrOut, double adblValue)
{
    if (!std::isfinite(adblValue))
        ThrowConvert(QStringLiteral("%1 cannot be written as a coordinate").arg(adblValue));
    // Example: 1.234 scales to about 123.4, whole 123 and fraction 0.4, far from 0.5, giving
    // "1.23". 1.005 scales to just under 100.5, inside the margin, and goes to AppendExact.
    // Magnitudes of 1e9 and above go there too.
    const double dblScaled = std::fabs(adblValue) * 100.0;
    if (dblScaled < kFastLimit * 100.0) {
        const double dblWhole = std::floor(dblScaled);
        const double dblFraction = dblScaled - dblWhole;
        if (std::fabs(dblFraction - 0.5) > kTieMargin)
            return AppendHundredths(aptrOut, adblValue < 0, quint64(dblWhole) + (dblFraction > 0.5 ? 1 : 0));
    }
    return AppendExact(aptrOut, adblValue);
}

// Builds a comma-and-space text of numbers as Latin-1 bytes, which QString
// widens far faster than it could format the numbers itself.
class TNumberTextBuilder
{
public:
    // Eight bytes per number is only a reserve estimate.
    explicit TNumberTextBuilder(qsizetype aintNumbers) { mbytText.reserve(size_t(aintNumbers) * 8); }

    void Append(std::initializer_list<double> aarrValues)
    {
        // Room for four numbers of at most kMaxNumberText characters, each with a separator, plus
        // the closing slot; the shown callers pass two or four values.
        char chrBuffer[4 * (kMaxNumberText + 1) + 1];
        char* ptrOut = chrBuffer;
        // Pieces are separated by one space and numbers within a piece by a comma, e.g. "1.00,2.00
        // 3.00,4.00".
        if (!mbytText.empty())
            *ptrOut++ = ' ';
        bool blnFirst = true;
        for (const double dblValue : aarrValues) {
            if (!blnFirst)
                *ptrOut++ = ',';
            blnFirst = false;
            ptrOut = AppendNumber(ptrOut, dblValue);
        }
        mbytText.append(chrBuffer, size_t(ptrOut - chrBuffer));
    }

    // Only ASCII bytes are written, so the Latin-1 widening is exact.
    QString Text() const { return QString::fromLatin1(mbytText.data(), qsizetype(mbytText.size())); }

private:
    std::string mbytText;
};

// ---------------------------------------------------------------------------
// Reading.

// Strict decimal grammar: [+-] digits [. digits] [(e|E) [+-] digits], with
// digits on at least one side of the point. Nothing else (no spaces, no
// "inf"/"nan", no locale separators) is a number here.
bool CopyNumberText(QStringView astrPart, char* aptrOut)
{
    const qsizetype intSize = astrPart.size();
    qsizetype intIndex = 0;
    auto Peek = [&]() -> char16_t {
        return intIndex < intSize ? astrPart[intIndex].unicode() : u'\0';
    };
    auto IsDigit = [](char16_t achrChar) {
        return achrChar >= u'0' && achrChar <= u'9';
    };

    // A '+' is dropped and a '-' copied, because from_chars does not accept a leading plus.
    if (Peek() == u'+')
        ++intIndex;
    else if (Peek() == u'-')
        *aptrOut++ = char(astrPart[intIndex++].unicode());
    int intMantissaDigits = 0;
    while (IsDigit(Peek())) {
        *aptrOut++ = char(Peek());
        ++intIndex;
        ++intMantissaDigits;
    }
    if (Peek() == u'.') {
        *aptrOut++ = '.';
        ++intIndex;
        while (IsDigit(Peek())) {
            *aptrOut++ = char(Peek());
            ++intIndex;
            ++intMantissaDigits;
        }
    }
    // "." and "-e5" fail here because neither side of the point has a digit.
    if (intMantissaDigits == 0)
        return false;
    if (Peek() == u'e' || Peek() == u'E') {
        *aptrOut++ = 'e';
        ++intIndex;
        if (Peek() == u'+' || Peek() == u'-')
            *aptrOut++ = char(astrPart[intIndex++].unicode());
        // An exponent marker needs at least one digit, so "1e" and "1e+" fail.
        if (!IsDigit(Peek()))
            return false;
        while (IsDigit(Peek())) {
            *aptrOut++ = char(Peek());
            ++intIndex;
        }
    }
    *aptrOut = '\0';
    // Any character left over, such as a space or a second point, makes the whole part invalid.
    return intIndex == intSize;
}

// The texts the writer produces: up to 15 digits in all, no exponent. Their
// digits form an integer below 2^53 and the divisor a power of ten that is an
// exact double, so the one IEEE division is correctly rounded, exactly like
// the general conversion, only several times faster.
bool ParseShortDecimal(QStringView astrPart, double& adblValue)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char16_t* ptrChar = astrPart.utf16();
    const char16_t* const ptrEnd = ptrChar + astrPart.size();
    // Example: "-12.50" gives mantissa 1250 and 2 decimals, so 1250 / 100 = 12.5, then negated.
    const bool blnNegative = ptrChar < ptrEnd && *ptrChar == u'-';
    if (blnNegative || (ptrChar < ptrEnd && *ptrChar == u'+'))
        ++ptrChar;
    quint64 intMantissa = 0;
    int intDigits = 0;
    int intDecimals = -1; // -1 until the point is seen
    for (; ptrChar < ptrEnd; ++ptrChar) {
        if (*ptrChar >= u'0' && *ptrChar <= u'9') {
            intMantissa = intMantissa * 10 + quint64(*ptrChar - u'0');
            ++intDigits;
            if (intDecimals >= 0)
                ++intDecimals;
        } else if (*ptrChar == u'.' && intDecimals < 0) {
            intDecimals = 0;
        } else {
            return false;
        }
    }
    // More than 15 digits could reach 2^53 and lose the exact division, so such texts take the
    // general path, as do texts without a digit.
    if (intDigits == 0 || intDigits > 15)
        return false;
    // Without a point intDecimals stays -1, so the divisor is 1.
    const double dblValue = double(intMantissa) / kPowersOfTen[std::max(intDecimals, 0)];
    adblValue = blnNegative ? -dblValue : dblValue;
    return true;
}

double ParseNumber(QStringView astrPart, QStringView astrPiece)
{
    double dblShort = 0;
    if (ParseShortDecimal(astrPart, dblShort))
        return dblShort;

    // Short parts, the usual case, avoid the heap.
    char chrBuffer[128];
    std::string strLarge;
    char* ptrText = chrBuffer;
    // The copy never grows beyond the part's length plus its terminator, since it only drops or
    // replaces characters.
    if (astrPart.size() >= qsizetype(sizeof chrBuffer)) {
        strLarge.resize(size_t(astrPart.size()) + 1);
        ptrText = strLarge.data();
    }
    double dblValue = 0;
    if (CopyNumberText(astrPart, ptrText)) {
        const char* ptrEnd = ptrText + std::strlen(ptrText);
        const auto objResult = std::from_chars(ptrText, ptrEnd, dblValue);
        // from_chars also fails on out-of-range values, so "1e999" is rejected instead of being
        // read as infinity.
        if (objResult.ec == std::errc() && objResult.ptr == ptrEnd)
            return dblValue;
    }
    ThrowConvert(QStringLiteral("%1 is not a valid floating point value in %2")
                     .arg(Quoted(astrPart), Quoted(astrPiece)));
}

// Splits a piece at commas into its first aintCount parts; later parts are
// ignored. False when there are fewer parts.
bool SplitParts(QStringView astrPiece, QStringView* aarrParts, int aintCount)
{
    qsizetype intStart = 0;
    for (int intPart = 0; intPart < aintCount; ++intPart) {
        // Example: "1,2,3" with a count of 2 gives "1" and "2"; "1" fails because the start passes
        // the end; "1," gives an empty second part that ParseNumber rejects.
        if (intStart > astrPiece.size())
            return false;
        qsizetype intComma = astrPiece.indexOf(u',', intStart);
        if (intComma < 0)
            intComma = astrPiece.size();
        aarrParts[intPart] = astrPiece.sliced(intStart, intComma - intStart);
        intStart = intComma + 1;
    }
    return true;
}

// Calls afncPiece for every space-separated piece, tolerating one trailing
// space and rejecting empty pieces (two spaces in a row, a leading space).
template <typename TFunction> void ForEachPiece(QStringView astrText, const TFunction& afncPiece)
{
    if (astrText.isEmpty())
        return;
    // Only one trailing space is forgiven: "1,2 " is one piece, "1,2  " ends in an empty piece and
    // throws, and a lone space throws at position 0.
    if (astrText.back() == u' ')
        astrText.chop(1);
    qsizetype intStart = 0;
    for (;;) {
        qsizetype intSpace = astrText.indexOf(u' ', intStart);
        const qsizetype intEnd = intSpace < 0 ? astrText.size() : intSpace;
        if (intEnd == intStart)
            ThrowConvert(
                QStringLiteral("Empty item at position %1 of %2").arg(intStart).arg(Quoted(astrText)));
        afncPiece(astrText.sliced(intStart, intEnd - intStart));
        if (intSpace < 0)
            return;
        intStart = intSpace + 1;
    }
}

qsizetype CountPieces(QStringView astrText)
{
    // Used only as a capacity hint; a trailing space counts one extra piece.
    return astrText.isEmpty() ? 0 : astrText.count(u' ') + 1;
}

QString TrimLow(QStringView astrText)
{
    return TKVLStringHelper::Trim(astrText.toString());
}

// Splits at commas into exactly aintCount trimmed texts; missing ones are empty.
void DecodeParts(QStringView astrText, QString* aarrOut, int aintCount)
{
    qsizetype intStart = 0;
    for (int intPart = 0; intPart < aintCount; ++intPart) {
        // Once the start is past the end, the remaining parts are cleared, so "a" decoded into two
        // gives "a" and an empty text. Surplus parts are ignored.
        if (intStart > astrText.size()) {
            aarrOut[intPart].clear();
            continue;
        }
        qsizetype intComma = astrText.indexOf(u',', intStart);
        if (intComma < 0)
            intComma = astrText.size();
        aarrOut[intPart] = TrimLow(astrText.sliced(intStart, intComma - intStart));
        intStart = intComma + 1;
    }
}

// Orders NaN after every number so that a stray NaN cannot break the sort's
// strict weak ordering (which would be undefined behaviour).
bool LessNaNLast(double adblLeft, double adblRight)
{
    // LessNaNLast(1, NaN) is true, while LessNaNLast(NaN, 1) and LessNaNLast(NaN, NaN) are false,
    // so NaNs equal each other and follow every number.
    return adblLeft < adblRight || (std::isnan(adblRight) && !std::isnan(adblLeft));
}

} // namespace

// ---------------------------------------------------------------------------

bool TPointFComparerLTtoRB::operator()(const QPointF& aobjLeft, const QPointF& aobjRight) const
{
    // Orders by x ascending, then by y descending, since the last test swaps its operands.
    if (LessNaNLast(aobjLeft.x(), aobjRight.x()))
        return true;
    if (LessNaNLast(aobjRight.x(), aobjLeft.x()))
        return false;
    return LessNaNLast(aobjRight.y(), aobjLeft.y());
}

double TRectFComparerLTtoRB::Slope(const TKVLSegment& aobjSegment)
{
    if (aobjSegment.Left == aobjSegment.Right)
        return std::numeric_limits<double>::lowest();
    return (aobjSegment.Bottom - aobjSegment.Top) / (aobjSegment.Right - aobjSegment.Left);
}

bool TRectFComparerLTtoRB::operator()(const TKVLSegment& aobjLeft, const TKVLSegment& aobjRight) const
{
    // Each key as (left value, right value, ascending?).
    const double dblLeftSlope = Slope(aobjLeft);
    const double dblRightSlope = Slope(aobjRight);
    // Keys in order: left ascending, top descending, slope ascending, right ascending, bottom
    // descending; the first key that differs decides.
    const struct
    {
        double dblLeft;
        double dblRight;
        bool blnAscending;
    } arrKeys[] = {
        {aobjLeft.Left, aobjRight.Left, true},      {aobjLeft.Top, aobjRight.Top, false},
        {dblLeftSlope, dblRightSlope, true},        {aobjLeft.Right, aobjRight.Right, true},
        {aobjLeft.Bottom, aobjRight.Bottom, false},
    };
    for (const auto& objKey : arrKeys) {
        // A descending key swaps its operands, so one less-than test serves both directions.
        const double dblFirst = objKey.blnAscending ? objKey.dblLeft : objKey.dblRight;
        const double dblSecond = objKey.blnAscending ? objKey.dblRight : objKey.dblLeft;
        if (LessNaNLast(dblFirst, dblSecond))
            return true;
        if (LessNaNLast(dblSecond, dblFirst))
            return false;
    }
    // All keys equal means neither segment is less.
    return false;
}

// ---------------------------------------------------------------------------

QString TKVLPointFHelper::XYArrayToString(const TPointFArray& aarrPointF)
{
    TNumberTextBuilder objText(aarrPointF.size() * 2);
    for (const QPointF& objPoint : aarrPointF)
        objText.Append({objPoint.x(), objPoint.y()});
    return objText.Text();
}

TPointFArray TKVLPointFHelper::XYArrayFromString(QStringView astrXY)
{
    TPointFArray arrResult;
    arrResult.reserve(CountPieces(astrXY));
    // Each piece needs at least two comma-separated numbers, and a third is ignored: "1.5,2 3,4"
    // gives (1.5, 2) and (3, 4).
    ForEachPiece(astrXY, [&](QStringView astrPiece) {
        QStringView arrParts[2];
        if (!SplitParts(astrPiece, arrParts, 2))
            ThrowConvert(QStringLiteral("%1 is not a valid point").arg(Quoted(astrPiece)));
        arrResult.append(QPointF(ParseNumber(arrParts[0], astrPiece), ParseNumber(arrParts[1], astrPiece)));
    });
    return arrResult;
}

void TKVLPointFHelper::SortArrayLTtoRB(TPointFArray& aarrPointF)
{
    std::sort(aarrPointF.begin(), aarrPointF.end(), TPointFComparerLTtoRB());
}

// ---------------------------------------------------------------------------

QString TKVLPointStrHelper::EncodeXYText(QStringView astrX, QStringView astrY)
{
    // Trims both texts and joins them with a comma without checking that they are numbers.
    return TrimLow(astrX) + u',' + TrimLow(astrY);
}

void TKVLPointStrHelper::DecodeXYText(QStringView astrXY, QString& astrX, QString& astrY)
{
    QString arrParts[2];
    DecodeParts(astrXY, arrParts, 2);
    astrX = arrParts[0];
    astrY = arrParts[1];
}

// ---------------------------------------------------------------------------

TKVLSegmentArray TKVLRectFHelper::ArrayFromPoints(const TPointFArray& aarrPointF)
{
    if (aarrPointF.isEmpty())
        ThrowConvert(QStringLiteral("An empty point array has no segments"));
    TKVLSegmentArray arrResult;
    // A single point becomes one degenerate segment from the point to itself; otherwise n points
    // give n-1 segments joining neighbours.
    if (aarrPointF.size() == 1) {
        const QPointF& objPoint = aarrPointF.first();
        arrResult.append({objPoint.x(), objPoint.y(), objPoint.x(), objPoint.y()});
        return arrResult;
    }
    arrResult.reserve(aarrPointF.size() - 1);
    for (qsizetype intIndex = 1; intIndex < aarrPointF.size(); ++intIndex) {
        const QPointF& objStart = aarrPointF[intIndex - 1];
        const QPointF& objEnd = aarrPointF[intIndex];
        arrResult.append({objStart.x(), objStart.y(), objEnd.x(), objEnd.y()});
    }
    return arrResult;
}

TKVLSegmentArray TKVLRectFHelper::ArrayFromPoints(QStringView astrXY)
{
    return ArrayFromPoints(TKVLPointFHelper::XYArrayFromString(astrXY));
}

TPointFArray TKVLRectFHelper::ArrayToPoints(const TKVLSegmentArray& aarrSegment)
{
    TPointFArray arrResult;
    if (aarrSegment.isEmpty())
        return arrResult;
    arrResult.reserve(aarrSegment.size() + 1);
    for (qsizetype intIndex = 0; intIndex < aarrSegment.size(); ++intIndex) {
        const TKVLSegment& objSegment = aarrSegment[intIndex];
        // A point is inserted only where a segment does not start at the previous end, compared
        // exactly. So (0,0)-(1,1) followed by (1,1)-(2,2) gives three points, while (0,0)-(1,1)
        // followed by (5,5)-(6,6) gives four.
        if (intIndex > 0) {
            const TKVLSegment& objPrevious = aarrSegment[intIndex - 1];
            if (objPrevious.Right != objSegment.Left || objPrevious.Bottom != objSegment.Top)
                arrResult.append(QPointF(objPrevious.Right, objPrevious.Bottom));
        }
        arrResult.append(QPointF(objSegment.Left, objSegment.Top));
    }
    // The last end closes the list, so a single degenerate segment comes back as two equal points.
    arrResult.append(QPointF(aarrSegment.last().Right, aarrSegment.last().Bottom));
    return arrResult;
}

void TKVLRectFHelper::SortArrayLTtoRB(TKVLSegmentArray& aarrSegment)
{
    std::sort(aarrSegment.begin(), aarrSegment.end(), TRectFComparerLTtoRB());
}

QString TKVLRectFHelper::ArrayToString(const TKVLSegmentArray& aarrSegment)
{
    TNumberTextBuilder objText(aarrSegment.size() * 4);
    for (const TKVLSegment& objSegment : aarrSegment)
        objText.Append({objSegment.Left, objSegment.Top, objSegment.Right, objSegment.Bottom});
    return objText.Text();
}

TKVLSegmentArray TKVLRectFHelper::ArrayFromString(QStringView astrLTRB)
{
    TKVLSegmentArray arrResult;
    arrResult.reserve(CountPieces(astrLTRB));
    ForEachPiece(astrLTRB, [&](QStringView astrPiece) {
        QStringView arrParts[4];
        // Each piece needs at least four parts, taken as left, top, right and bottom.
        if (!SplitParts(astrPiece, arrParts, 4))
            ThrowConvert(QStringLiteral("%1 is not a valid segment").arg(Quoted(astrPiece)));
        arrResult.append({ParseNumber(arrParts[0], astrPiece), ParseNumber(arrParts[1], astrPiece),
                          ParseNumber(arrParts[2], astrPiece), ParseNumber(arrParts[3], astrPiece)});
    });
    return arrResult;
}

QString TKVLRectFHelper::EncodeLTRBText(QStringView astrLeft, QStringView astrTop, QStringView astrRight,
                                        QStringView astrBottom)
{
    return TrimLow(astrLeft) + u',' + TrimLow(astrTop) + u',' + TrimLow(astrRight) + u',' +
           TrimLow(astrBottom);
}

void TKVLRectFHelper::DecodeLTRBText(QStringView astrLTRB, QString& astrLeft, QString& astrTop,
                                     QString& astrRight, QString& astrBottom)
{
    QString arrParts[4];
    DecodeParts(astrLTRB, arrParts, 4);
    astrLeft = arrParts[0];
    astrTop = arrParts[1];
    astrRight = arrParts[2];
    astrBottom = arrParts[3];
}

// ---------------------------------------------------------------------------

QString TKVLColorHelper::ToWebColor(quint32 aintColor)
{
    static constexpr char16_t chrHex[] = u"0123456789ABCDEF";
    QString strResult(7, Qt::Uninitialized);
    char16_t* ptrOut = reinterpret_cast<char16_t*>(strResult.data());
    ptrOut[0] = u'#';
    // Takes the low 24 bits, highest nibble first, so 0xFF123456 gives "#123456"; the top byte is
    // not written.
    for (int intDigit = 0; intDigit < 6; ++intDigit)
        ptrOut[1 + intDigit] = chrHex[(aintColor >> (20 - 4 * intDigit)) & 0xF];
    return strResult;
}

quint32 TKVLColorHelper::FromWebColor(QStringView astrColor)
{
    constexpr quint32 kOpaque = 0xFF000000u;
    // The first character is skipped as the marker without being checked; every remaining
    // character must be a hexadecimal digit.
    const QStringView strRest = astrColor.isEmpty() ? astrColor : astrColor.sliced(1);
    quint64 intValue = 0;
    for (const QChar chrChar : strRest) {
        const char16_t chrCode = chrChar.unicode();
        int intDigit = -1;
        if (chrCode >= u'0' && chrCode <= u'9')
            intDigit = chrCode - u'0';
        else if (chrCode >= u'A' && chrCode <= u'F')
            intDigit = chrCode - u'A' + 10;
        else if (chrCode >= u'a' && chrCode <= u'f')
            intDigit = chrCode - u'a' + 10;
        if (intDigit >= 0)
            intValue = intValue * 16 + quint64(intDigit);
        // Leading zeros are harmless; more than 32 bits of value are not.
        if (intDigit < 0 || intValue > 0xFFFFFFFFu)
            ThrowConvert(QStringLiteral("%1 is not a valid web colour").arg(Quoted(astrColor)));
    }
    // The top byte is forced to 0xFF, so "#123456" reads as 0xFF123456 and an eight-digit text
    // loses its leading byte. An empty text or a bare marker gives 0xFF000000.
    return quint32(intValue) | kOpaque;
}
