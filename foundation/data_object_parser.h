#pragma once

// The data object parser and its scanners, private to the foundation. One template reads both UTF-16
// text (a QString) and UTF-8 bytes (a file as read), so that a large document is parsed from its bytes
// without first being decoded into a text twice its size.

#include "foundation/data_object.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QStringDecoder>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DataObjectText {

// The code unit of the text parsed: char16_t for UTF-16, char for UTF-8.
template <class TChar> inline char16_t Unit(TChar achrChar)
{
    if constexpr (sizeof(TChar) == 1) {
        return char16_t(static_cast<unsigned char>(achrChar));
    } else {
        return achrChar;
    }
}

template <class TChar> inline bool IsBlank(TChar achrChar)
{
    return achrChar == TChar(' ') || achrChar == TChar('\t') || achrChar == TChar('\r') ||
           achrChar == TChar('\n');
}

template <class TChar> inline bool IsDigitChar(TChar achrChar)
{
    return achrChar >= TChar('0') && achrChar <= TChar('9');
}

// Blank skipping of the parser; comments only where the container parsers look for them.
template <class TChar> inline const TChar* SkipBlanks(const TChar* p, const TChar* apEnd)
{
    while (p < apEnd && IsBlank(*p)) {
        ++p;
    }
    return p;
}

template <class TChar> inline const TChar* SkipBlanksAndComments(const TChar* p, const TChar* apEnd)
{
    while (p < apEnd) {
        const TChar chr = *p;
        if (IsBlank(chr)) {
            ++p;
        } else if (chr == TChar('/') && p + 1 < apEnd && p[1] == TChar('/')) {
            p += 2;
            while (p < apEnd && *p != TChar('\r') && *p != TChar('\n')) {
                ++p;
            }
        } else {
            break;
        }
    }
    return p;
}

// ---------------------------------------------------------------------------------------------
// Scalar scanners shared by the parser and the public Extract routines. Each returns null on
// success (with the position moved past the value) or the offending position.

// Strings are most of a document's text (point arrays), so their end is searched a vector at a time.
template <class TChar> inline const TChar* FindQuoteOrBackslash(const TChar* p, const TChar* apEnd)
{
#if defined(__SSE2__)
    constexpr int cintLanes = 16 / int(sizeof(TChar));
    const __m128i vecQuote = sizeof(TChar) == 1 ? _mm_set1_epi8('"') : _mm_set1_epi16(u'"');
    const __m128i vecBackslash = sizeof(TChar) == 1 ? _mm_set1_epi8('\\') : _mm_set1_epi16(u'\\');
    while (apEnd - p >= cintLanes) {
        const __m128i vecChars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i vecHits;
        if constexpr (sizeof(TChar) == 1) {
            vecHits =
                _mm_or_si128(_mm_cmpeq_epi8(vecChars, vecQuote), _mm_cmpeq_epi8(vecChars, vecBackslash));
        } else {
            vecHits =
                _mm_or_si128(_mm_cmpeq_epi16(vecChars, vecQuote), _mm_cmpeq_epi16(vecChars, vecBackslash));
        }
        const unsigned intMask = unsigned(_mm_movemask_epi8(vecHits));
        if (intMask != 0) {
            return p + std::countr_zero(intMask) / int(sizeof(TChar));
        }
        p += cintLanes;
    }
#endif
    while (p < apEnd && *p != TChar('"') && *p != TChar('\\')) {
        ++p;
    }
    return p;
}

// Raised by the UTF-8 reading of a text that is not valid UTF-8; the caller then reads the text the
// slow way, which reports the fault precisely.
struct TUtf8Invalid
{
};

inline bool IsAscii(const char* p, qsizetype aintLength)
{
    qsizetype i = 0;
    for (; i + 8 <= aintLength; i += 8) {
        quint64 intWord;
        std::memcpy(&intWord, p + i, 8);
        if (intWord & 0x8080808080808080ull) {
            return false;
        }
    }
    for (; i < aintLength; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

// A run of text as a QString: UTF-16 copied, UTF-8 decoded strictly.
inline QString MakeString(const char16_t* p, qsizetype aintLength)
{
    return QString(reinterpret_cast<const QChar*>(p), aintLength);
}

inline QString MakeString(const char* p, qsizetype aintLength)
{
    if (IsAscii(p, aintLength)) {
        return QString::fromLatin1(p, aintLength);
    }
    QStringDecoder objDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString strText = objDecoder.decode(QByteArrayView(p, aintLength));
    if (objDecoder.hasError()) {
        throw TUtf8Invalid();
    }
    return strText;
}

inline void AppendRun(QString& astrOut, const char16_t* p, qsizetype aintLength)
{
    astrOut.append(reinterpret_cast<const QChar*>(p), aintLength);
}

inline void AppendRun(QString& astrOut, const char* p, qsizetype aintLength)
{
    astrOut.append(MakeString(p, aintLength));
}

// Keys and short values repeat all over a document ("Min", "Center", "OFF", ...). Sharing one
// implicitly shared QString per distinct text saves an allocation and a free per occurrence, which is
// most of the cost of parsing and destroying a large tree.
class TStringPool
{
public:
    static constexpr qsizetype cintMaxLength = 24;

    template <class TChar> QString Get(const TChar* apText, qsizetype aintLength)
    {
        if (aintLength == 0) {
            return QString(QLatin1String(""));
        }
        quint32 intHash = 2166136261u ^ quint32(aintLength);
        for (qsizetype i = 0; i < aintLength; ++i) {
            intHash = (intHash ^ Unit(apText[i])) * 16777619u;
        }
        QString& strSlot = marrSlots[(intHash ^ (intHash >> 15)) % cintSlots];
        if (!SameText(strSlot, apText, aintLength)) {
            strSlot = MakeString(apText, aintLength);
        }
        return strSlot;
    }

private:
    static bool SameText(const QString& astrSlot, const char16_t* apText, qsizetype aintLength)
    {
        return astrSlot.size() == aintLength &&
               std::memcmp(astrSlot.constData(), apText, std::size_t(aintLength) * sizeof(char16_t)) == 0;
    }
    // Only ASCII texts are compared unit by unit; any other UTF-8 text simply takes the slot.
    static bool SameText(const QString& astrSlot, const char* apText, qsizetype aintLength)
    {
        if (astrSlot.size() != aintLength) {
            return false;
        }
        const QChar* pSlot = astrSlot.constData();
        for (qsizetype i = 0; i < aintLength; ++i) {
            if (pSlot[i].unicode() != Unit(apText[i]) || Unit(apText[i]) >= 0x80) {
                return false;
            }
        }
        return true;
    }

    static constexpr int cintSlots = 512;
    std::array<QString, cintSlots> marrSlots;
};

// Scans a string at its opening quote. With ablnDecode the escapes are decoded into astrValue,
// otherwise astrValue receives the raw text between the quotes.
template <class TChar>
const TChar* ScanString(const TChar*& p, const TChar* apEnd, QString& astrValue, bool ablnDecode,
                        TStringPool* AStringPool = nullptr)
{
    if (p >= apEnd || *p != TChar('"')) {
        return p;
    }
    const TChar* pStart = ++p;
    p = FindQuoteOrBackslash(p, apEnd);
    if (p >= apEnd) {
        return apEnd;
    }
    if (*p == TChar('"')) {
        const qsizetype intLength = p - pStart;
        astrValue = AStringPool && intLength <= TStringPool::cintMaxLength
                        ? AStringPool->Get(pStart, intLength)
                        : MakeString(pStart, intLength);
        ++p;
        return nullptr;
    }
    // Escapes present: a backslash always pairs with the character after it.
    QString strValue;
    strValue.reserve((p - pStart) + 16);
    AppendRun(strValue, pStart, p - pStart);
    while (p < apEnd && *p != TChar('"')) {
        if (*p != TChar('\\')) {
            const TChar* pRun = p;
            p = FindQuoteOrBackslash(p, apEnd);
            AppendRun(strValue, pRun, p - pRun);
            continue;
        }
        if (p + 1 >= apEnd) {
            return apEnd;
        }
        const TChar chr = p[1];
        p += 2;
        if (!ablnDecode || Unit(chr) >= 0x80) {
            // A backslash before a non-ASCII character keeps both; the character is decoded with its run.
            strValue.append(QChar(u'\\'));
            p -= 1;
            if (!ablnDecode && Unit(chr) < 0x80) {
                strValue.append(QChar(Unit(chr)));
                p += 1;
            }
            continue;
        }
        switch (Unit(chr)) {
        case u't':
            strValue.append(QChar(u'\t'));
            break;
        case u'r':
            strValue.append(QChar(u'\r'));
            break;
        case u'n':
            strValue.append(QLatin1String("\r\n"));
            break;
        case u'\\':
            strValue.append(QChar(u'\\'));
            break;
        case u'"':
            strValue.append(QChar(u'"'));
            break;
        case u'/':
            strValue.append(QChar(u'/'));
            break;
        case u'f':
            strValue.append(QChar(u'\f'));
            break;
        case u'b':
            strValue.append(QChar(u'\b'));
            break;
        default:
            // Unknown escapes (a Unicode escape included) stay as they stand.
            strValue.append(QChar(u'\\')).append(QChar(Unit(chr)));
        }
    }
    if (p >= apEnd) {
        return apEnd;
    }
    ++p;
    astrValue = std::move(strValue);
    return nullptr;
}

inline constexpr double carrPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Scans a number: optional sign, digits with at most one point, no exponent, ended by the end of the
// text, a blank, a comma or a closing bracket.
template <class TChar> const TChar* ScanNumber(const TChar*& p, const TChar* apEnd, double& adblValue)
{
    const TChar* pStart = p;
    if (p >= apEnd) {
        return p;
    }
    if (*p == TChar('+') || *p == TChar('-')) {
        ++p;
        if (p < apEnd && *p == TChar('.')) {
            return p;
        }
    } else if (!IsDigitChar(*p)) {
        return p;
    }
    bool blnPoint = false;
    int intDigits = 0;
    int intFraction = 0;
    quint64 intMantissa = 0;
    for (; p < apEnd; ++p) {
        const TChar chr = *p;
        if (IsDigitChar(chr)) {
            if (intDigits < 19) {
                intMantissa = intMantissa * 10 + quint64(chr - TChar('0'));
            }
            ++intDigits;
            intFraction += blnPoint;
        } else if (chr == TChar('.')) {
            if (blnPoint) {
                return p;
            }
            blnPoint = true;
        } else if (IsBlank(chr) || chr == TChar(',') || chr == TChar('}') || chr == TChar(']')) {
            break;
        } else {
            return p;
        }
    }
    const TChar chrLast = p[-1];
    if (chrLast == TChar('+') || chrLast == TChar('-') || chrLast == TChar('.')) {
        return p;
    }
    const bool blnNegative = *pStart == TChar('-');
    if (intDigits <= 15) {
        // Exact mantissa and power of ten: one correctly rounded division.
        const double dblValue = double(intMantissa) / carrPowersOf10[intFraction];
        adblValue = blnNegative ? -dblValue : dblValue;
        return nullptr;
    }
    std::string strAscii;
    strAscii.reserve(p - pStart);
    bool blnLeadingZeros = true;
    bool blnIntegerDigits = false;
    for (const TChar* q = pStart; q < p; ++q) {
        if (*q == TChar('+')) {
            continue;
        }
        if (*q == TChar('.')) {
            blnLeadingZeros = false;
        } else if (blnLeadingZeros && *q >= TChar('1') && *q <= TChar('9')) {
            blnIntegerDigits = true;
        }
        strAscii.push_back(char(*q));
    }
    double dblValue = 0.0;
    const auto result = std::from_chars(strAscii.data(), strAscii.data() + strAscii.size(), dblValue);
    if (result.ec == std::errc::result_out_of_range) {
        if (blnIntegerDigits) {
            return pStart; // beyond the largest double
        }
        dblValue = blnNegative ? -0.0 : 0.0; // below the smallest double: rounds to zero
    } else if (result.ec != std::errc() || result.ptr != strAscii.data() + strAscii.size()) {
        return pStart;
    }
    adblValue = dblValue;
    return nullptr;
}

template <class TChar> bool MatchWord(const TChar* p, const char* apszWord, int aintLength)
{
    for (int i = 0; i < aintLength; ++i) {
        if (p[i] != TChar(apszWord[i])) {
            return false;
        }
    }
    return true;
}

template <class TChar> const TChar* ScanBoolean(const TChar*& p, const TChar* apEnd, bool& ablnValue)
{
    const bool blnTrue = p < apEnd && *p == TChar('t');
    const char* pszWord = blnTrue ? "true" : "false";
    const int intLength = blnTrue ? 4 : 5;
    if (apEnd - p < intLength || !MatchWord(p, pszWord, intLength)) {
        return p;
    }
    p += intLength;
    ablnValue = blnTrue;
    return nullptr;
}

template <class TChar> const TChar* ScanNull(const TChar*& p, const TChar* apEnd)
{
    if (apEnd - p < 4 || !MatchWord(p, "null", 4)) {
        return p;
    }
    p += 4;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Writing

inline bool NeedsEscape(char16_t achrChar)
{
    // Every character that needs an escape lies below 0x60, so most text passes on one comparison.
    return achrChar < 0x60 &&
           (achrChar == u'"' || achrChar == u'\\' || achrChar == u'/' || achrChar == u'\b' ||
            achrChar == u'\t' || achrChar == u'\n' || achrChar == u'\f' || achrChar == u'\r');
}

// The escape of the character at p (one that needs it); p moves past it. CR LF travels as one "\n".
inline QLatin1String EscapeAt(const char16_t*& p, const char16_t* apEnd)
{
    const char16_t chr = *p++;
    switch (chr) {
    case u'\b':
        return QLatin1String("\\b");
    case u'\t':
        return QLatin1String("\\t");
    case u'\n':
        return QLatin1String("\\n");
    case u'\f':
        return QLatin1String("\\f");
    case u'\r':
        if (p < apEnd && *p == u'\n') {
            ++p;
            return QLatin1String("\\n");
        }
        return QLatin1String("\\r");
    case u'"':
        return QLatin1String("\\\"");
    case u'/':
        return QLatin1String("\\/");
    default:
        return QLatin1String("\\\\");
    }
}

// Writes the number text of the model into abuf (at least 400 characters) and returns its length.
int NumberTextChars(double adblValue, char* abuf);

} // namespace DataObjectText

// =============================================================================================
// Parser

// Reads data object text from UTF-16 (TChar char16_t, TText QString) or UTF-8 (char, QByteArray).
// A fault in UTF-16 raises the parse error with its position; a fault in UTF-8 raises TUtf8Invalid,
// and the UTF-8 caller reads the text again as UTF-16 for the position the user is told. (The nodes
// befriend TKVLDataObjectParser; its nested template shares that.)
class TKVLDataObjectParser
{
public:
    template <class TChar, class TText> class TOf;
};

template <class TChar, class TText> using TDataObjectParser = TKVLDataObjectParser::TOf<TChar, TText>;

template <class TChar, class TText> class TKVLDataObjectParser::TOf
{
public:
    explicit TOf(const TText& astrText)
        : mstrText(astrText), mpBegin(reinterpret_cast<const TChar*>(astrText.constData())),
          mpEnd(mpBegin + astrText.size())
    {
    }

    const TChar* At(int aintIndex) const
    {
        if (aintIndex < 0 || aintIndex > mpEnd - mpBegin) {
            Fail(aintIndex);
        }
        return mpBegin + aintIndex;
    }
    int IndexOf(const TChar* p) const { return int(p - mpBegin); }
    const TChar* End() const { return mpEnd; }

    [[noreturn]] void Fail(int aintIndex) const
    {
        if constexpr (sizeof(TChar) == 1) {
            throw DataObjectText::TUtf8Invalid();
        } else {
            TKVLDataObject::RaiseParseError(mstrText, aintIndex);
        }
    }
    [[noreturn]] void Fail(const TChar* p) const { Fail(IndexOf(p)); }

    // Dictionaries under this key whose text repeats one read before are not parsed again but copied
    // from the first (the copy shares its strings). A document holds the same catalogue data for every
    // item of one model.
    void ShareDictionariesUnder(const QString& astrKey) { mstrSharedKey = astrKey; }

    // Parses a dictionary at p (blanks and comments before it allowed) into ADictionary.
    const TChar* ParseDictionary(TKVLDataObjectDictionary* ADictionary, const TChar* p, int aintDepth)
    {
        using namespace DataObjectText;
        p = SkipBlanksAndComments(p, mpEnd);
        if (p >= mpEnd || *p != TChar('{') || aintDepth > cintDataObjectMaxDepth) {
            Fail(p);
        }
        p = SkipBlanksAndComments(p + 1, mpEnd);
        if (p >= mpEnd) {
            Fail(p);
        }
        // Entries are collected in a buffer kept per nesting level and moved in at the end, so every
        // dictionary allocates its entry list once, at its final size.
        auto& arrEntries = ScratchOf(marrEntryScratch, aintDepth);
        TScratchFlush objFlush(arrEntries, ADictionary->mobjItems);
        while (*p != TChar('}')) {
            if (*p != TChar('"')) {
                Fail(p);
            }
            QString strKey;
            if (const TChar* pError = ScanString(p, mpEnd, strKey, true, &mobjStringPool)) {
                Fail(pError);
            }
            p = SkipBlanksAndComments(p, mpEnd);
            if (p >= mpEnd || *p != TChar(':')) {
                Fail(p);
            }
            p = SkipBlanksAndComments(p + 1, mpEnd);
            if (p >= mpEnd) {
                Fail(p);
            }
            TKVLDataObjectItemPtr objValue;
            if (*p == TChar('{') && !mstrSharedKey.isEmpty() && strKey == mstrSharedKey) {
                objValue = ParseShared(p, ADictionary, aintDepth);
            } else {
                objValue = ParseValue(p, ADictionary, aintDepth);
            }
            arrEntries.push_back({std::move(strKey), std::move(objValue)});
            if (!NextInContainer(p, TChar('}'))) {
                break;
            }
        }
        return p + 1;
    }

    const TChar* ParseArray(TKVLDataObjectArray* AArray, const TChar* p, int aintDepth)
    {
        using namespace DataObjectText;
        p = SkipBlanksAndComments(p, mpEnd);
        if (p >= mpEnd || *p != TChar('[') || aintDepth > cintDataObjectMaxDepth) {
            Fail(p);
        }
        p = SkipBlanksAndComments(p + 1, mpEnd);
        if (p >= mpEnd) {
            Fail(p);
        }
        auto& arrItems = ScratchOf(marrItemScratch, aintDepth);
        TScratchFlush objFlush(arrItems, AArray->mobjItems);
        while (*p != TChar(']')) {
            arrItems.push_back(ParseValue(p, AArray, aintDepth));
            if (!NextInContainer(p, TChar(']'))) {
                break;
            }
        }
        return p + 1;
    }

    // Parses one value at p (already at its first character) with the kind chosen by that character.
    TKVLDataObjectItemPtr ParseValue(const TChar*& p, TKVLDataObjectItem* AParent, int aintDepth)
    {
        using namespace DataObjectText;
        const char16_t chr = Unit(*p);
        switch (chr) {
        case u'{': {
            auto objNode = std::make_unique<TKVLDataObjectDictionary>(AParent);
            p = ParseDictionary(objNode.get(), p, aintDepth + 1);
            return objNode;
        }
        case u'[': {
            auto objNode = std::make_unique<TKVLDataObjectArray>(AParent);
            p = ParseArray(objNode.get(), p, aintDepth + 1);
            return objNode;
        }
        case u'"': {
            auto objNode = std::make_unique<TKVLDataObjectString>(AParent);
            if (const TChar* pError = ScanString(p, mpEnd, objNode->mstrValue, true, &mobjStringPool)) {
                Fail(pError);
            }
            return objNode;
        }
        case u't':
        case u'f': {
            auto objNode = std::make_unique<TKVLDataObjectBoolean>(AParent);
            if (const TChar* pError = ScanBoolean(p, mpEnd, objNode->mblnValue)) {
                Fail(pError);
            }
            return objNode;
        }
        case u'n': {
            if (const TChar* pError = ScanNull(p, mpEnd)) {
                Fail(pError);
            }
            return std::make_unique<TKVLDataObjectNull>(AParent);
        }
        default:
            if (chr == u'+' || chr == u'-' || IsDigitChar(chr)) {
                auto objNode = std::make_unique<TKVLDataObjectNumber>(AParent);
                if (const TChar* pError = ScanNumber(p, mpEnd, objNode->mdblValue)) {
                    Fail(pError);
                }
                return objNode;
            }
            Fail(p);
        }
    }

private:
    // A dictionary read before and its text.
    struct TSharedText
    {
        const TChar* mpText;
        qsizetype mintLength;
        const TKVLDataObjectDictionary* mobjParsed;
    };
    // Texts are looked up by their first bytes and confirmed whole.
    static constexpr qsizetype cintSharedPrefix = 64;

    TKVLDataObjectItemPtr ParseShared(const TChar*& p, TKVLDataObjectItem* AParent, int aintDepth)
    {
        const qsizetype intAvailable = mpEnd - p;
        const std::basic_string_view<TChar> strPrefix(p, std::min(intAvailable, cintSharedPrefix));
        const auto objRange = mobjShared.equal_range(strPrefix);
        for (auto it = objRange.first; it != objRange.second; ++it) {
            const TSharedText& objSeen = it->second;
            if (objSeen.mintLength <= intAvailable &&
                std::memcmp(objSeen.mpText, p, std::size_t(objSeen.mintLength) * sizeof(TChar)) == 0) {
                p += objSeen.mintLength;
                TKVLDataObjectItemPtr objCopy = objSeen.mobjParsed->Clone();
                TKVLDataObjectItem::SetParentOf(objCopy.get(), AParent);
                return objCopy;
            }
        }
        const TChar* pStart = p;
        auto objNode = std::make_unique<TKVLDataObjectDictionary>(AParent);
        p = ParseDictionary(objNode.get(), p, aintDepth + 1);
        mobjShared.emplace(strPrefix, TSharedText{pStart, p - pStart, objNode.get()});
        return objNode;
    }

    // Moves the collected entries into the container when parsing it ends, normally or by an error:
    // a failed parse keeps the entries read before the failure.
    template <class TItem> class TScratchFlush
    {
    public:
        TScratchFlush(std::vector<TItem>& aarrScratch, std::vector<TItem>& aarrTarget)
            : marrScratch(aarrScratch), marrTarget(aarrTarget)
        {
        }
        ~TScratchFlush()
        {
            try {
                marrTarget.reserve(marrTarget.size() + marrScratch.size());
                std::move(marrScratch.begin(), marrScratch.end(), std::back_inserter(marrTarget));
            } catch (...) {
                // Out of memory while unwinding: the collected entries are dropped with the buffer.
            }
            marrScratch.clear();
        }

    private:
        std::vector<TItem>& marrScratch;
        std::vector<TItem>& marrTarget;
    };

    template <class TItem>
    static std::vector<TItem>& ScratchOf(std::deque<std::vector<TItem>>& aarrLevels, int aintDepth)
    {
        while (int(aarrLevels.size()) <= aintDepth) {
            aarrLevels.emplace_back();
        }
        return aarrLevels[aintDepth];
    }

    // After a value: "," continues (a closing bracket may follow it), the closing bracket ends the
    // container (false, p at the bracket), anything else is an error.
    bool NextInContainer(const TChar*& p, TChar achrClose) const
    {
        using namespace DataObjectText;
        p = SkipBlanksAndComments(p, mpEnd);
        if (p >= mpEnd) {
            Fail(p);
        }
        if (*p == TChar(',')) {
            p = SkipBlanksAndComments(p + 1, mpEnd);
            if (p >= mpEnd) {
                Fail(p);
            }
            return true;
        }
        if (*p == achrClose) {
            return false;
        }
        Fail(p);
    }

    const TText& mstrText;
    const TChar* mpBegin;
    const TChar* mpEnd;
    DataObjectText::TStringPool mobjStringPool;
    QString mstrSharedKey;
    std::unordered_multimap<std::basic_string_view<TChar>, TSharedText> mobjShared;
    // deque: a level's buffer must stay in place while deeper levels are added.
    std::deque<std::vector<TKVLDataObjectDictionary::TEntry>> marrEntryScratch;
    std::deque<std::vector<TKVLDataObjectItemPtr>> marrItemScratch;
};
