#pragma once

// Stateless substring, character-class, CSV and emphasis-tag helpers used throughout the program.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TKVLStringHelper
{
public:
    // Mapping flags for StrConv. The values are the usual locale string-mapping flag bits, so flag
    // sets stored by older configurations keep their meaning.
    static constexpr int cintMapLowerCase = 0x00000100;
    static constexpr int cintMapUpperCase = 0x00000200;
    static constexpr int cintMapHiragana = 0x00100000;
    static constexpr int cintMapKatakana = 0x00200000;
    static constexpr int cintMapHalfWidth = 0x00400000;
    static constexpr int cintMapFullWidth = 0x00800000;

    // Moves aintIndex past spaces, tabs, CR and LF; with a comment marker (the parser passes "//")
    // a marker outside a comment also skips everything up to the next CR or LF.
    static void SkipBlank(const QString& astrText, int& aintIndex,
                          const QString& astrCommentMarker = QString());
    // The same on raw characters, for scanners that work on pointers. Returns the new position.
    static const QChar* SkipBlank(const QChar* apchrPos, const QChar* apchrEnd, bool ablnComments);

    // Text before/after the first (L) or last (R) occurrence of the delimiter, or astrDefault when
    // it does not occur. Case-sensitive.
    static QString LeftOfText(const QString& astrText, const QString& astrDelimiter,
                              const QString& astrDefault = QString());
    static QString RightOfText(const QString& astrText, const QString& astrDelimiter,
                               const QString& astrDefault = QString());
    static QString RLeftOfText(const QString& astrText, const QString& astrDelimiter,
                               const QString& astrDefault = QString());
    static QString RRightOfText(const QString& astrText, const QString& astrDelimiter,
                                const QString& astrDefault = QString());

    // True only for a one-character text that is an ASCII upper-case letter, lower-case letter or digit.
    static bool IsUpper(const QString& astrChar);
    static bool IsLower(const QString& astrChar);
    static bool IsDigit(const QString& astrChar);
    // The leading run of ASCII upper-case letters (digits) of a text.
    static QString UpperOfText(const QString& astrText);
    static QString DigitOfText(const QString& astrText);

    // Removes characters up to and including space (controls and blanks) at both ends.
    static QString Trim(const QString& astrText);

    // Case, width and kana mapping. Supported: upper/lower case (full Unicode), half width to full
    // width and back for ASCII and for katakana (including voiced sound marks), hiragana to katakana
    // and back. Unsupported flag bits are ignored.
    static QString StrConv(const QString& astrText, int aintMapFlags);

    // Splits one comma-separated line; in quoted fields a doubled quote stands for one.
    static QStringList SplitCsv(const QString& astrText, QChar achrQuoteChar = QLatin1Char('"'));
    static QString CsvToTsv(const QString& astrText, QChar achrQuoteChar = QLatin1Char('"'));
    // Splits at tabs and joins with commas, quoting every field (ablnQuoteAll) or only fields that
    // contain a comma or the quote character; quote characters inside are doubled.
    static QString TsvToCsv(const QString& astrText, QChar achrQuoteChar = QLatin1Char('"'),
                            bool ablnQuoteAll = false);

    // Wraps the text in the emphasis tags named in a comma-separated list (B, I, U, SUB, SUP, NOWRAP,
    // FONT; any case). The first name becomes the outermost tag; empty and unknown names are
    // skipped; FONT applies only when a colour is given. The text is not escaped.
    static QString QuoteHtmlTag(const QString& astrText, const QString& astrTags,
                                const QString& astrColor = QString());
    static QString QuoteHtmlBoldTag(const QString& astrText);
    static QString QuoteHtmlItalicTag(const QString& astrText);
    static QString QuoteHtmlUnderlineTag(const QString& astrText);
    static QString QuoteHtmlSubscriptTag(const QString& astrText);
    static QString QuoteHtmlSuperscriptTag(const QString& astrText);
    static QString QuoteHtmlNowrapTag(const QString& astrText);
    static QString QuoteHtmlFontColorTag(const QString& astrText, const QString& astrColor);

    // printf-style formatting that never consults the locale ("." decimal separator, no grouping).
    // Directives: %[-][0][width][.precision] followed by d/u (integer), f, e, g (number), x/X (hex),
    // s (text), c (character) and %% for a percent sign. Raises TKVLConvertError for a directive
    // without a matching argument or an argument that does not convert.
    static QString Format(const QString& astrFormat, const QVariantList& aarrArguments);
};
