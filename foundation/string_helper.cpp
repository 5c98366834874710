/*
 * Text utilities with no shared state: blank and comment skipping, splitting at a delimiter, ASCII
 * character tests, Japanese kana and width mapping, CSV and TSV conversion, HTML tag wrapping and
 * a printf-like Format over a QVariantList. The anonymous helpers serve two public entries:
 * ShiftKana, ToFullWidth and ToHalfWidth are chained by StrConv, while Pad, DoubleText and
 * FormatDouble build each field of Format. Every failure of Format is raised as a TKVLConvertError
 * that quotes the whole format text.
 */
#include "foundation/string_helper.h"

#include "foundation/errors.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

// Only these four count as blank here, whereas Trim below drops every code up to and including the
// space.
bool IsBlankChar(char16_t achrChar)
{
    return achrChar == u' ' || achrChar == u'\t' || achrChar == u'\r' || achrChar == u'\n';
}

// ---------------------------------------------------------------------------------------------
// Width and kana mapping

// Half-width katakana U+FF61..U+FF9F and their full-width counterparts, in code order.
constexpr std::array<char16_t, 0xFF9F - 0xFF61 + 1> carrHalfToFullKana = {
    u'\u3002', u'\u300C', u'\u300D', u'\u3001', u'\u30FB', u'\u30F2', u'\u30A1', u'\u30A3', u'\u30A5',
    u'\u30A7', u'\u30A9', u'\u30E3', u'\u30E5', u'\u30E7', u'\u30C3', u'\u30FC', u'\u30A2', u'\u30A4',
    u'\u30A6', u'\u30A8', u'\u30AA', u'\u30AB', u'\u30AD', u'\u30AF', u'\u30B1', u'\u30B3', u'\u30B5',
    u'\u30B7', u'\u30B9', u'\u30BB', u'\u30BD', u'\u30BF', u'\u30C1', u'\u30C4', u'\u30C6', u'\u30C8',
    u'\u30CA', u'\u30CB', u'\u30CC', u'\u30CD', u'\u30CE', u'\u30CF', u'\u30D2', u'\u30D5', u'\u30D8',
    u'\u30DB', u'\u30DE', u'\u30DF', u'\u30E0', u'\u30E1', u'\u30E2', u'\u30E4', u'\u30E6', u'\u30E8',
    u'\u30E9', u'\u30EA', u'\u30EB', u'\u30EC', u'\u30ED', u'\u30EF', u'\u30F3', u'\u309B', u'\u309C',
};
// Both marks lie inside the table's range, so a mark that follows no kana able to take it is
// mapped through the table as a character of its own.
constexpr char16_t cchrHalfVoiced = u'\uFF9E';
constexpr char16_t cchrHalfSemiVoiced = u'\uFF9F';

// The ha row takes both the voiced and the semi-voiced mark.
bool IsHaRow(char16_t achrKana)
{
    // Each ha-row base is followed by its voiced form (+1) and semi-voiced form (+2), so bases
    // fall on every third code point: 30D2 gives (0x30D2 - 0x30CF) % 3 == 0, true, while 30D0
    // gives 1, false.
    return achrKana >= u'\u30CF' && achrKana <= u'\u30DB' && (achrKana - 0x30CF) % 3 == 0;
}

// Katakana that take the voiced mark: the ka, sa and ta rows (small tsu excluded), u and the ha row.
bool TakesVoicedMark(char16_t achrKana)
{
    // The parity test picks the bases and rejects their voiced forms: bases are odd from 30AB to
    // 30C1 and even from 30C4 to 30C8, so 30C3 matches neither range.
    return (achrKana >= u'\u30AB' && achrKana <= u'\u30C1' && achrKana % 2 == 1) ||
           (achrKana >= u'\u30C4' && achrKana <= u'\u30C8' && achrKana % 2 == 0) || achrKana == u'\u30A6' ||
           IsHaRow(achrKana);
}

// Precondition: TakesVoicedMark is true; 30A6 is the only base whose voiced form is not the next
// code point.
char16_t VoicedOf(char16_t achrKana)
{
    return achrKana == u'\u30A6' ? u'\u30F4' : char16_t(achrKana + 1);
}

// Linear search of the table; the index found is the offset from FF61. The 0 returned for no match
// is what lets ToHalfWidth use the call as a condition.
char16_t HalfOfFullKana(char16_t achrChar)
{
    for (std::size_t i = 0; i < carrHalfToFullKana.size(); ++i) {
        if (carrHalfToFullKana[i] == achrChar) {
            return char16_t(0xFF61 + i);
        }
    }
    return 0;
}

// Space becomes 0x3000 and printable ASCII moves by a fixed offset ('A' 0x41 becomes 0xFF21).
// Half-width kana go through the table, and a following mark is merged into the kana, so two input
// characters give one output character. Anything else is copied unchanged.
QString ToFullWidth(const QString& astrText)
{
    QString strResult;
    strResult.reserve(astrText.size());
    const auto* pchr = reinterpret_cast<const char16_t*>(astrText.constData());
    const qsizetype intCount = astrText.size();
    for (qsizetype i = 0; i < intCount; ++i) {
        const char16_t chr = pchr[i];
        if (chr == u' ') {
            strResult.append(QChar(0x3000));
        } else if (chr >= 0x21 && chr <= 0x7E) {
            strResult.append(QChar(char16_t(chr - 0x21 + 0xFF01)));
        } else if (chr >= 0xFF61 && chr <= 0xFF9F) {
            char16_t chrFull = carrHalfToFullKana[chr - 0xFF61];
            // The raw char16_t pointer allows a look ahead by one; at the end of the text 0 stands
            // for no next character, and 0 matches neither mark.
            const char16_t chrNext = i + 1 < intCount ? pchr[i + 1] : 0;
            if (chrNext == cchrHalfVoiced && TakesVoicedMark(chrFull)) {
                chrFull = VoicedOf(chrFull);
                // Skips the mark just merged so it is not mapped again as a character of its own.
                ++i;
            } else if (chrNext == cchrHalfSemiVoiced && IsHaRow(chrFull)) {
                // The semi-voiced form is base + 2, so 30CF becomes 30D1.
                chrFull = char16_t(chrFull + 2);
                ++i;
            }
            strResult.append(QChar(chrFull));
        } else {
            strResult.append(QChar(chr));
        }
    }
    return strResult;
}

// The tests run in order. A direct table hit comes first and maps bases and marks one to one. Then
// 30F4 is split into the half-width 30A6 and the voiced mark, then any voiced form into its base
// plus the voiced mark (30AC gives half 30AB, then FF9E), then semi-voiced forms into base plus
// FF9F (30D1: 30D0 takes no mark, but 30CF is a ha-row base).
QString ToHalfWidth(const QString& astrText)
{
    QString strResult;
    strResult.reserve(astrText.size());
    for (const QChar chr : astrText) {
        const char16_t code = chr.unicode();
        if (code == 0x3000) {
            strResult.append(QLatin1Char(' '));
        } else if (code >= 0xFF01 && code <= 0xFF5E) {
            strResult.append(QChar(char16_t(code - 0xFF01 + 0x21)));
        } else if (const char16_t half = HalfOfFullKana(code)) {
            strResult.append(QChar(half));
        } else if (code == u'\u30F4') {
            strResult.append(QChar(HalfOfFullKana(u'\u30A6'))).append(QChar(cchrHalfVoiced));
        } else if (TakesVoicedMark(char16_t(code - 1)) && code - 1 != u'\u30A6') {
            strResult.append(QChar(HalfOfFullKana(char16_t(code - 1)))).append(QChar(cchrHalfVoiced));
        } else if (IsHaRow(char16_t(code - 2))) {
            strResult.append(QChar(HalfOfFullKana(char16_t(code - 2)))).append(QChar(cchrHalfSemiVoiced));
        } else {
            strResult.append(chr);
        }
    }
    return strResult;
}

// Adds a fixed offset to every code in [first, last] of a copy; StrConv uses 0x60, the distance it
// assumes between hiragana and katakana. Codes outside the range are untouched.
QString ShiftKana(const QString& astrText, char16_t achrFirst, char16_t achrLast, int aintShift)
{
    QString strResult = astrText;
    for (QChar& chr : strResult) {
        if (chr.unicode() >= achrFirst && chr.unicode() <= achrLast) {
            chr = QChar(char16_t(chr.unicode() + aintShift));
        }
    }
    return strResult;
}

// ---------------------------------------------------------------------------------------------
// Format

[[noreturn]] void RaiseFormatError(const QString& astrFormat)
{
    throw TKVLConvertError(
        QStringLiteral("Format \"%1\" invalid or incompatible with its arguments.").arg(astrFormat));
}

// The body is never cut to the width. Left justification wins over the zero flag, and zeros go
// after a leading minus: "-42" at width 6 with zeros gives "-00042".
QString Pad(QString astrBody, int aintWidth, bool ablnLeft, bool ablnZero)
{
    if (astrBody.size() >= aintWidth) {
        return astrBody;
    }
    const qsizetype intFill = aintWidth - astrBody.size();
    if (ablnLeft) {
        return astrBody + QString(intFill, QLatin1Char(' '));
    }
    if (ablnZero) {
        const qsizetype intSign = astrBody.startsWith(QLatin1Char('-')) ? 1 : 0;
        return astrBody.insert(intSign, QString(intFill, QLatin1Char('0')));
    }
    return QString(intFill, QLatin1Char(' ')) + astrBody;
}

// std::to_chars writes "." regardless of the locale; any error it reports yields the text "0".
QString DoubleText(double adblValue, std::chars_format aenmFormat, int aintPrecision)
{
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, adblValue, aenmFormat, aintPrecision);
    if (result.ec != std::errc()) {
        return QStringLiteral("0");
    }
    return QString::fromLatin1(buf, result.ptr - buf);
}

QString FormatDouble(double adblValue, char16_t achrType, int aintPrecision)
{
    // Non-finite values are spelled NAN, INF or -INF before to_chars is reached.
    if (!std::isfinite(adblValue)) {
        return std::isnan(adblValue) ? QStringLiteral("NAN")
               : adblValue > 0       ? QStringLiteral("INF")
                                     : QStringLiteral("-INF");
    }
    switch (achrType) {
    case u'f':
        return DoubleText(adblValue, std::chars_format::fixed,
                          aintPrecision < 0 ? 2 : qMin(aintPrecision, 100));
    case u'e': {
        // Mantissa with aintPrecision significant digits, exponent with at least three digits.
        const int intDigits = aintPrecision < 1 ? 15 : qMin(aintPrecision, 17);
        // to_chars counts digits after the point, hence intDigits - 1. Example, 1234.5 with %.3e:
        // "1.23e+03", upper-cased "1.23E+03", padded to "1.23E+003".
        QString strText = DoubleText(adblValue, std::chars_format::scientific, intDigits - 1).toUpper();
        const qsizetype intE = strText.indexOf(QLatin1Char('E'));
        QString strExp = strText.mid(intE + 1);
        // Like printf %e, the exponent from to_chars starts with '+' or '-', which is kept apart
        // while the digits are padded.
        const QChar chrSign = strExp.at(0);
        strExp = strExp.mid(1);
        while (strExp.size() < 3) {
            strExp.prepend(QLatin1Char('0'));
        }
        return strText.left(intE + 1) + chrSign + strExp;
    }
    default: { // g
        // Here the precision counts significant digits: 15 when none is given, at most 17.
        const int intDigits = aintPrecision < 1 ? 15 : qMin(aintPrecision, 17);
        return DoubleText(adblValue, std::chars_format::general, intDigits).toUpper();
    }
    }
}

} // namespace

// A negative index is clamped to 0. A comment runs from the marker up to, not past, CR or LF; the
// line end is then skipped as blank on the next pass. An empty marker turns comments off. On
// return aintIndex is at the first other character or at the text size.
void TKVLStringHelper::SkipBlank(const QString& astrText, int& aintIndex, const QString& astrCommentMarker)
{
    const qsizetype intCount = astrText.size();
    if (aintIndex < 0) {
        aintIndex = 0;
    }
    while (aintIndex < intCount) {
        const char16_t chr = astrText.at(aintIndex).unicode();
        if (IsBlankChar(chr)) {
            ++aintIndex;
        } else if (!astrCommentMarker.isEmpty() &&
                   QStringView(astrText).mid(aintIndex).startsWith(astrCommentMarker)) {
            while (aintIndex < intCount && astrText.at(aintIndex) != QLatin1Char('\r') &&
                   astrText.at(aintIndex) != QLatin1Char('\n')) {
                ++aintIndex;
            }
        } else {
            break;
        }
    }
}

// Same scan over a pointer range with "//" as the only comment marker; returns the first non-blank
// position, or apchrEnd.
const QChar* TKVLStringHelper::SkipBlank(const QChar* apchrPos, const QChar* apchrEnd, bool ablnComments)
{
    while (apchrPos < apchrEnd) {
        const char16_t chr = apchrPos->unicode();
        if (IsBlankChar(chr)) {
            ++apchrPos;
        } else if (ablnComments && chr == u'/' && apchrPos + 1 < apchrEnd &&
                   apchrPos[1] == QLatin1Char('/')) {
            apchrPos += 2;
            while (apchrPos < apchrEnd && apchrPos->unicode() != u'\r' && apchrPos->unicode() != u'\n') {
                ++apchrPos;
            }
        } else {
            break;
        }
    }
    return apchrPos;
}

// This pair works at the first occurrence and the R pair at the last; the default comes back only
// when the delimiter is absent. For "a.b.c" and ".": LeftOfText "a", RightOfText "b.c",
// RLeftOfText "a.b", RRightOfText "c".
QString TKVLStringHelper::LeftOfText(const QString& astrText, const QString& astrDelimiter,
                                     const QString& astrDefault)
{
    const qsizetype intPos = astrText.indexOf(astrDelimiter);
    return intPos < 0 ? astrDefault : astrText.left(intPos);
}

QString TKVLStringHelper::RightOfText(const QString& astrText, const QString& astrDelimiter,
                                      const QString& astrDefault)
{
    const qsizetype intPos = astrText.indexOf(astrDelimiter);
    return intPos < 0 ? astrDefault : astrText.mid(intPos + astrDelimiter.size());
}

QString TKVLStringHelper::RLeftOfText(const QString& astrText, const QString& astrDelimiter,
                                      const QString& astrDefault)
{
    const qsizetype intPos = astrText.lastIndexOf(astrDelimiter);
    return intPos < 0 ? astrDefault : astrText.left(intPos);
}

QString TKVLStringHelper::RRightOfText(const QString& astrText, const QString& astrDelimiter,
                                       const QString& astrDefault)
{
    const qsizetype intPos = astrText.lastIndexOf(astrDelimiter);
    return intPos < 0 ? astrDefault : astrText.mid(intPos + astrDelimiter.size());
}

// Exactly one ASCII character; "AB" or an accented letter gives false. IsLower and IsDigit follow
// the same rule.
bool TKVLStringHelper::IsUpper(const QString& astrChar)
{
    return astrChar.size() == 1 && astrChar.at(0) >= QLatin1Char('A') && astrChar.at(0) <= QLatin1Char('Z');
}

bool TKVLStringHelper::IsLower(const QString& astrChar)
{
    return astrChar.size() == 1 && astrChar.at(0) >= QLatin1Char('a') && astrChar.at(0) <= QLatin1Char('z');
}

bool TKVLStringHelper::IsDigit(const QString& astrChar)
{
    return astrChar.size() == 1 && astrChar.at(0) >= QLatin1Char('0') && astrChar.at(0) <= QLatin1Char('9');
}

// The leading run of ASCII capitals: "ABc1" gives "AB". DigitOfText likewise gives "12" for
// "12ab".
QString TKVLStringHelper::UpperOfText(const QString& astrText)
{
    qsizetype intLength = 0;
    while (intLength < astrText.size() && IsUpper(astrText.mid(intLength, 1))) {
        ++intLength;
    }
    return astrText.left(intLength);
}

QString TKVLStringHelper::DigitOfText(const QString& astrText)
{
    qsizetype intLength = 0;
    while (intLength < astrText.size() && IsDigit(astrText.mid(intLength, 1))) {
        ++intLength;
    }
    return astrText.left(intLength);
}

// Drops every code up to 0x20 at both ends, control characters included, not only the four
// IsBlankChar knows.
QString TKVLStringHelper::Trim(const QString& astrText)
{
    qsizetype intStart = 0;
    qsizetype intEnd = astrText.size();
    while (intStart < intEnd && astrText.at(intStart).unicode() <= u' ') {
        ++intStart;
    }
    while (intEnd > intStart && astrText.at(intEnd - 1).unicode() <= u' ') {
        --intEnd;
    }
    return astrText.mid(intStart, intEnd - intStart);
}

QString TKVLStringHelper::StrConv(const QString& astrText, int aintMapFlags)
{
    // Kana first, then width, then case, so that e.g. hiragana mapped to half width comes out as
    // half-width katakana.
    QString strResult = astrText;
    // Within each pair of flags the first wins when both are set: katakana over hiragana, full
    // over half width, upper over lower case.
    if (aintMapFlags & cintMapKatakana) {
        strResult = ShiftKana(strResult, u'\u3041', u'\u3096', 0x60);
    } else if (aintMapFlags & cintMapHiragana) {
        strResult = ShiftKana(strResult, u'\u30A1', u'\u30F6', -0x60);
    }
    if (aintMapFlags & cintMapFullWidth) {
        strResult = ToFullWidth(strResult);
    } else if (aintMapFlags & cintMapHalfWidth) {
        strResult = ToHalfWidth(strResult);
    }
    if (aintMapFlags & cintMapUpperCase) {
        strResult = strResult.toUpper();
    } else if (aintMapFlags & cintMapLowerCase) {
        strResult = strResult.toLower();
    }
    return strResult;
}

// An empty text has no fields, yet "," has two empty ones. Quoting starts only at the very first
// character of a field, so a leading space leaves the field unquoted; an unclosed quote takes the
// rest of the text. Example: "a""b"x,c gives a"bx and c. Fields are not trimmed.
QStringList TKVLStringHelper::SplitCsv(const QString& astrText, QChar achrQuoteChar)
{
    QStringList arrFields;
    if (astrText.isEmpty()) {
        return arrFields;
    }
    const bool blnQuoting = !achrQuoteChar.isNull();
    QString strField;
    qsizetype i = 0;
    const qsizetype intCount = astrText.size();
    while (true) {
        strField.clear();
        if (blnQuoting && i < intCount && astrText.at(i) == achrQuoteChar) {
            // Quoted part: a doubled quote is one quote; the closing quote ends the part, and any
            // text after it up to the comma is kept as it stands.
            ++i;
            while (i < intCount) {
                if (astrText.at(i) == achrQuoteChar) {
                    if (i + 1 < intCount && astrText.at(i + 1) == achrQuoteChar) {
                        strField.append(achrQuoteChar);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                strField.append(astrText.at(i++));
            }
        }
        while (i < intCount && astrText.at(i) != QLatin1Char(',')) {
            strField.append(astrText.at(i++));
        }
        arrFields.append(strField);
        if (i >= intCount) {
            break;
        }
        ++i; // the comma; a comma at the end leaves one more, empty field
    }
    return arrFields;
}

QString TKVLStringHelper::CsvToTsv(const QString& astrText, QChar achrQuoteChar)
{
    return SplitCsv(astrText, achrQuoteChar).join(QLatin1Char('\t'));
}

QString TKVLStringHelper::TsvToCsv(const QString& astrText, QChar achrQuoteChar, bool ablnQuoteAll)
{
    QStringList arrFields = astrText.split(QLatin1Char('\t'));
    if (!achrQuoteChar.isNull()) {
        const QString strQuote(achrQuoteChar);
        for (QString& strField : arrFields) {
            // A field is quoted when asked for all, or when it holds a comma or the quote
            // character; inner quotes are doubled, a"b giving "a""b", which SplitCsv reads back. A
            // null quote character turns quoting off.
            if (ablnQuoteAll || strField.contains(QLatin1Char(',')) || strField.contains(achrQuoteChar)) {
                strField = strQuote + QString(strField).replace(strQuote, strQuote + strQuote) + strQuote;
            }
        }
    }
    return arrFields.join(QLatin1Char(','));
}

// The list is walked from its end so that the first tag listed ends up outermost: "B,I" gives
// <b><i>text</i></b>. Names are trimmed and compared without case; unknown names are skipped, as
// is FONT without a colour. Text and colour are inserted as they stand.
QString TKVLStringHelper::QuoteHtmlTag(const QString& astrText, const QString& astrTags,
                                       const QString& astrColor)
{
    const QStringList arrTags = astrTags.split(QLatin1Char(','));
    QString strResult = astrText;
    for (auto it = arrTags.crbegin(); it != arrTags.crend(); ++it) {
        const QString strTag = it->trimmed().toUpper();
        if (strTag == QLatin1String("B")) {
            strResult = QuoteHtmlBoldTag(strResult);
        } else if (strTag == QLatin1String("I")) {
            strResult = QuoteHtmlItalicTag(strResult);
        } else if (strTag == QLatin1String("U")) {
            strResult = QuoteHtmlUnderlineTag(strResult);
        } else if (strTag == QLatin1String("SUB")) {
            strResult = QuoteHtmlSubscriptTag(strResult);
        } else if (strTag == QLatin1String("SUP")) {
            strResult = QuoteHtmlSuperscriptTag(strResult);
        } else if (strTag == QLatin1String("NOWRAP")) {
            strResult = QuoteHtmlNowrapTag(strResult);
        } else if (strTag == QLatin1String("FONT") && !astrColor.isEmpty()) {
            strResult = QuoteHtmlFontColorTag(strResult, astrColor);
        }
    }
    return strResult;
}

QString TKVLStringHelper::QuoteHtmlBoldTag(const QString& astrText)
{
    return QStringLiteral("<b>") + astrText + QStringLiteral("</b>");
}

QString TKVLStringHelper::QuoteHtmlItalicTag(const QString& astrText)
{
    return QStringLiteral("<i>") + astrText + QStringLiteral("</i>");
}

QString TKVLStringHelper::QuoteHtmlUnderlineTag(const QString& astrText)
{
    return QStringLiteral("<u>") + astrText + QStringLiteral("</u>");
}

QString TKVLStringHelper::QuoteHtmlSubscriptTag(const QString& astrText)
{
    return QStringLiteral("<sub>") + astrText + QStringLiteral("</sub>");
}

QString TKVLStringHelper::QuoteHtmlSuperscriptTag(const QString& astrText)
{
    return QStringLiteral("<sup>") + astrText + QStringLiteral("</sup>");
}

QString TKVLStringHelper::QuoteHtmlNowrapTag(const QString& astrText)
{
    return QStringLiteral("<nowrap>") + astrText + QStringLiteral("</nowrap>");
}

QString TKVLStringHelper::QuoteHtmlFontColorTag(const QString& astrText, const QString& astrColor)
{
    return QStringLiteral("<font color=\"") + astrColor + QStringLiteral("\">") + astrText +
           QStringLiteral("</font>");
}

// Specs have the form %[-][0][width][.precision]type, with types d, u, x, X, f, e, g, s and c
// taken without case except that X upper-cases hex digits; "%%" is a literal percent. Arguments
// are consumed in order and extra ones are ignored.
QString TKVLStringHelper::Format(const QString& astrFormat, const QVariantList& aarrArguments)
{
    QString strResult;
    strResult.reserve(astrFormat.size() + 16 * aarrArguments.size());
    qsizetype intArg = 0;
    const qsizetype intCount = astrFormat.size();
    for (qsizetype i = 0; i < intCount; ++i) {
        const QChar chr = astrFormat.at(i);
        if (chr != QLatin1Char('%')) {
            strResult.append(chr);
            continue;
        }
        // A lone "%" at the end of the format is an error.
        if (++i >= intCount) {
            RaiseFormatError(astrFormat);
        }
        if (astrFormat.at(i) == QLatin1Char('%')) {
            strResult.append(QLatin1Char('%'));
            continue;
        }
        bool blnLeft = false;
        bool blnZero = false;
        for (; i < intCount; ++i) {
            if (astrFormat.at(i) == QLatin1Char('-')) {
                blnLeft = true;
            } else if (astrFormat.at(i) == QLatin1Char('0')) {
                blnZero = true;
            } else {
                break;
            }
        }
        int intWidth = 0;
        // The digit loops stop once the value reaches 10000, so a sixth digit is read as the type
        // and rejected: "%123456d" fails.
        for (; i < intCount && astrFormat.at(i).isDigit() && intWidth < 10000; ++i) {
            intWidth = intWidth * 10 + astrFormat.at(i).digitValue();
        }
        int intPrecision = -1;
        if (i < intCount && astrFormat.at(i) == QLatin1Char('.')) {
            intPrecision = 0;
            for (++i; i < intCount && astrFormat.at(i).isDigit() && intPrecision < 10000; ++i) {
                intPrecision = intPrecision * 10 + astrFormat.at(i).digitValue();
            }
        }
        // Either the format ends before the type, or no argument is left for this spec.
        if (i >= intCount || intArg >= aarrArguments.size()) {
            RaiseFormatError(astrFormat);
        }
        const QVariant& objArg = aarrArguments.at(intArg++);
        const char16_t chrType = astrFormat.at(i).toLower().unicode();
        QString strBody;
        bool blnOk = true;
        switch (chrType) {
        case u'd':
        case u'u': {
            // d and u both convert as signed. The precision is a minimum digit count filled before
            // the sign: %.4d of -7 gives "-0007".
            const qint64 intValue = objArg.toLongLong(&blnOk);
            strBody = QString::number(qAbs(intValue));
            if (intPrecision > strBody.size()) {
                strBody.prepend(QString(intPrecision - strBody.size(), QLatin1Char('0')));
            }
            if (intValue < 0) {
                strBody.prepend(QLatin1Char('-'));
            }
            break;
        }
        case u'x': {
            const qint64 intValue = objArg.toLongLong(&blnOk);
            // A negative value prints as its 64-bit two's complement: -1 gives ffffffffffffffff.
            strBody = QString::number(static_cast<quint64>(intValue), 16);
            if (astrFormat.at(i) == QLatin1Char('X')) {
                strBody = strBody.toUpper();
            }
            if (intPrecision > strBody.size()) {
                strBody.prepend(QString(intPrecision - strBody.size(), QLatin1Char('0')));
            }
            break;
        }
        case u'f':
        case u'e':
        case u'g':
            strBody = FormatDouble(objArg.toDouble(&blnOk), chrType, intPrecision);
            break;
        case u's':
            strBody = objArg.toString();
            if (intPrecision >= 0) {
                // For s the precision is a maximum length: %.2s of "abc" gives "ab".
                strBody.truncate(intPrecision);
            }
            break;
        case u'c':
            strBody = objArg.toString().left(1);
            break;
        default:
            RaiseFormatError(astrFormat);
        }
        // Set by the numeric conversions, e.g. "abc" given for %d; s and c never fail here.
        if (!blnOk) {
            RaiseFormatError(astrFormat);
        }
        // The zero flag is ignored for strings, which are padded with spaces.
        strResult.append(Pad(std::move(strBody), intWidth, blnLeft, blnZero && chrType != u's'));
    }
    return strResult;
}
