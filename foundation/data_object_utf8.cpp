/*
 * Converts data objects between their text form and UTF-8 bytes. Parsing first checks that the
 * bytes are UTF-8, then runs TDataObjectParser over them; if that parser throws TUtf8Invalid, the
 * text is parsed again as UTF-16. Writing goes through TKVLDataObjectUtf8Writer, which walks the
 * tree recursively and encodes keys and strings with AppendUtf8. When it is given a zlib stream,
 * it flushes after every entry, and it compresses each distinct dictionary under the shared key
 * only once, finding repeats by Fingerprint and then Compare.
 */
#include "foundation/data_object_utf8.h"

#include "foundation/data_object_parser.h"
#include "foundation/errors.h"
#include "foundation/zlib_stream.h"

#include <QHash>

#include <unordered_map>

using namespace DataObjectText;

namespace {

// Appends UTF-16 text as UTF-8, escaped for a quoted string when ablnEscape is set.
void AppendUtf8(QByteArray& abytOut, const QString& astrText, bool ablnEscape)
{
    const auto* p = reinterpret_cast<const char16_t*>(astrText.constData());
    const char16_t* pEnd = p + astrText.size();
    // At most three bytes per UTF-16 unit (a surrogate pair makes four bytes of two units); an
    // escape makes two bytes of one.
    const qsizetype intStart = abytOut.size();
    // Reserves room for the worst case, so the pointer d never outruns the buffer. For example,
    // "aé" reserves 6 bytes, of which 3 are written.
    abytOut.resize(intStart + astrText.size() * 3);
    char* d = abytOut.data() + intStart;
    while (p < pEnd) {
#if defined(__SSE2__)
        // Point arrays and most other texts are printable ASCII without characters to escape: eight
        // characters at a time.
        const __m128i vecLow = _mm_set1_epi16(0x1F);
        const __m128i vecHigh = _mm_set1_epi16(0x7F);
        while (pEnd - p >= 8) {
            const __m128i vecChars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // The signed compares mark lanes in 0x20..0x7E. Units of 0x8000 and above read as
            // negative, so they fail the greater-than test and count as not plain.
            __m128i vecPlain =
                _mm_and_si128(_mm_cmpgt_epi16(vecChars, vecLow), _mm_cmplt_epi16(vecChars, vecHigh));
            if (ablnEscape) {
                const __m128i vecEscaped =
                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(vecChars, _mm_set1_epi16(u'"')),
                                              _mm_cmpeq_epi16(vecChars, _mm_set1_epi16(u'/'))),
                                 _mm_cmpeq_epi16(vecChars, _mm_set1_epi16(u'\\')));
                vecPlain = _mm_andnot_si128(vecEscaped, vecPlain);
            }
            // _mm_movemask_epi8 gives two bits per 16-bit lane, so 0xFFFF means all eight lanes
            // are plain. Otherwise the scalar code below handles the current unit, and the outer
            // loop then tries eight at a time again.
            if (_mm_movemask_epi8(vecPlain) != 0xFFFF) {
                break;
            }
            // Every lane is below 0x80, so the saturating pack keeps each unit's value in one
            // byte, and the low eight bytes are stored.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(vecChars, vecChars));
            d += 8;
            p += 8;
        }
        // The fast path may have used up the whole text.
        if (p >= pEnd) {
            break;
        }
#endif
        // The unit decides the UTF-8 length: below 0x80 one byte, below 0x800 two bytes (é, 0xE9,
        // becomes C3 A9).
        const char16_t chr = *p;
        if (ablnEscape && NeedsEscape(chr)) {
            const QLatin1String strEscape = EscapeAt(p, pEnd);
            std::memcpy(d, strEscape.data(), std::size_t(strEscape.size()));
            d += strEscape.size();
        } else if (chr < 0x80) {
            *d++ = char(chr);
            ++p;
        } else if (chr < 0x800) {
            *d++ = char(0xC0 | (chr >> 6));
            *d++ = char(0x80 | (chr & 0x3F));
            ++p;
        } else if (QChar::isHighSurrogate(chr) && p + 1 < pEnd && QChar::isLowSurrogate(p[1])) {
            // A high surrogate followed by a low one makes four bytes: D83D DE00 is U+1F600, which
            // becomes F0 9F 98 80. A high surrogate at the end of the text falls through to the
            // lone-surrogate branch.
            const char32_t intCode = QChar::surrogateToUcs4(chr, p[1]);
            *d++ = char(0xF0 | (intCode >> 18));
            *d++ = char(0x80 | ((intCode >> 12) & 0x3F));
            *d++ = char(0x80 | ((intCode >> 6) & 0x3F));
            *d++ = char(0x80 | (intCode & 0x3F));
            p += 2;
        } else if (QChar::isSurrogate(chr)) {
            // A lone surrogate has no UTF-8 form; like QString::toUtf8, a replacement character.
            *d++ = '\xEF';
            *d++ = '\xBF';
            *d++ = '\xBD';
            ++p;
        } else {
            *d++ = char(0xE0 | (chr >> 12));
            *d++ = char(0x80 | ((chr >> 6) & 0x3F));
            *d++ = char(0x80 | (chr & 0x3F));
            // Other units take three bytes: € (U+20AC) becomes E2 82 AC.
            ++p;
        }
    }
    // Shrinks the buffer to the bytes actually written.
    abytOut.resize(d - abytOut.constData());
}

// A quick summary of a dictionary's own entries: equal dictionaries have equal summaries.
size_t Fingerprint(const TKVLDataObjectDictionary& aobjDictionary)
{
    // For a string, only its length goes into the hash, and containers add only their count.
    // Distinct dictionaries can therefore collide, and WriteShared settles that with Compare.
    size_t intHash = size_t(aobjDictionary.GetCount());
    for (int i = 0; i < aobjDictionary.GetCount(); ++i) {
        const TKVLDataObjectItem* objValue = aobjDictionary.GetValueFromIndex(i);
        intHash = qHashMulti(intHash, aobjDictionary.GetKey(i), int(objValue->Kind()));
        if (objValue->IsString()) {
            intHash = qHashMulti(intHash, static_cast<const TKVLDataObjectString*>(objValue)->Value().size());
        } else if (objValue->IsNumber()) {
            intHash = qHashMulti(intHash, static_cast<const TKVLDataObjectNumber*>(objValue)->Value());
        } else {
            intHash = qHashMulti(intHash, objValue->GetCount());
        }
    }
    return intHash;
}

} // namespace

namespace {

// The writer's layout (see TKVLDataObjectWriter) in UTF-8, optionally into a zlib stream whose
// dictionaries under the shared key are compressed once per distinct text.
class TKVLDataObjectUtf8Writer
{
public:
    // abytOut is held by reference and is written in place. AStream may be null, and sharing then
    // never happens.
    TKVLDataObjectUtf8Writer(QByteArray& abytOut, TZlibStreamWriter* AStream, const QString& astrSharedKey)
        : mbytOut(abytOut), mobjStream(AStream), mstrSharedKey(astrSharedKey)
    {
    }

    void Write(const TKVLDataObjectItem* AItem)
    {
        switch (AItem->Kind()) {
        case TKVLDataObjectKind::dokDictionary: {
            const auto* objDictionary = static_cast<const TKVLDataObjectDictionary*>(AItem);
            const int intCount = objDictionary->GetCount();
            mbytOut.append("{\r\n", 3);
            for (int i = 0; i < intCount; ++i) {
                const QString& strKey = objDictionary->GetKey(i);
                WriteQuoted(strKey);
                mbytOut.append(": ", 2);
                const TKVLDataObjectItem* objValue = objDictionary->GetValueFromIndex(i);
                // Sharing needs all of these: a stream, a non-empty shared key, a key exactly
                // equal to it, and a dictionary value. Any other value under that key is written
                // normally.
                if (mobjStream && objValue->IsDictionary() && !mstrSharedKey.isEmpty() &&
                    strKey == mstrSharedKey) {
                    WriteShared(static_cast<const TKVLDataObjectDictionary*>(objValue));
                } else {
                    Write(objValue);
                }
                // Every entry but the last ends in ",\r\n". With two entries, the first gets
                // ",\r\n" and the second "\r\n".
                mbytOut.append(i + 1 < intCount ? ",\r\n" : "\r\n", i + 1 < intCount ? 3 : 2);
                if (mobjStream) {
                    // In the zlib case mbytOut is the stream's own buffer, so each flush comes
                    // after a whole entry and its separator.
                    mobjStream->Flush();
                }
            }
            mbytOut.append('}');
            break;
        }
        case TKVLDataObjectKind::dokArray: {
            const auto* objArray = static_cast<const TKVLDataObjectArray*>(AItem);
            const int intCount = objArray->GetCount();
            mbytOut.append("[\r\n", 3);
            for (int i = 0; i < intCount; ++i) {
                Write(objArray->GetValue(i));
                mbytOut.append(i + 1 < intCount ? ",\r\n" : "\r\n", i + 1 < intCount ? 3 : 2);
                if (mobjStream) {
                    mobjStream->Flush();
                }
            }
            mbytOut.append(']');
            break;
        }
        case TKVLDataObjectKind::dokString:
            WriteQuoted(static_cast<const TKVLDataObjectString*>(AItem)->Value());
            break;
        case TKVLDataObjectKind::dokNumber: {
            // NumberTextChars fills buf and returns the count of characters, which is used as the
            // append length.
            char buf[400];
            mbytOut.append(buf,
                           NumberTextChars(static_cast<const TKVLDataObjectNumber*>(AItem)->Value(), buf));
            break;
        }
        case TKVLDataObjectKind::dokBoolean:
            mbytOut.append(static_cast<const TKVLDataObjectBoolean*>(AItem)->Value() ? "true" : "false");
            break;
        case TKVLDataObjectKind::dokNull:
            mbytOut.append("null", 4);
            break;
        }
    }

private:
    void WriteQuoted(const QString& astrText)
    {
        mbytOut.append('"');
        AppendUtf8(mbytOut, astrText, true);
        mbytOut.append('"');
    }

    // The first dictionary that compares equal stands for all; its text is compressed once.
    void WriteShared(const TKVLDataObjectDictionary* ADictionary)
    {
        // The equal fingerprints are only candidates. Compare decides whether an earlier
        // dictionary is really equal.
        const auto objRange = mobjSeen.equal_range(Fingerprint(*ADictionary));
        for (auto it = objRange.first; it != objRange.second; ++it) {
            if (it->second->Compare(ADictionary)) {
                // Only the earlier dictionary is passed; the header describes its compressed bytes
                // as repeated.
                mobjStream->AppendShared(it->second);
                return;
            }
        }
        QByteArray bytText;
        // The nested writer has no stream and no shared key, so its text goes to bytText rather
        // than the main output. Shared keys inside this dictionary are written out plainly.
        TKVLDataObjectUtf8Writer objWriter(bytText, nullptr, QString());
        objWriter.Write(ADictionary);
        mobjStream->AppendShared(ADictionary, bytText);
        // The pointer is recorded after its text is appended, so later equal dictionaries match
        // it. It points into the document, which stays constant for the whole write.
        mobjSeen.emplace(Fingerprint(*ADictionary), ADictionary);
    }

    QByteArray& mbytOut;
    TZlibStreamWriter* mobjStream;
    QString mstrSharedKey;
    // This is a multimap because unequal dictionaries can share a fingerprint.
    std::unordered_multimap<size_t, const TKVLDataObjectDictionary*> mobjSeen;
};

} // namespace

void ParseDataObjectUtf8(TKVLDataObject& aobjDocument, const QByteArray& abytText,
                         const QString& astrSharedKey)
{
    TKVLDataObjectDictionary* objRoot = aobjDocument.Data();
    // The root is cleared before the UTF-8 check, so text that is not UTF-8 leaves an empty root.
    objRoot->Clear();
    if (!abytText.isValidUtf8()) {
        throw TKVLParseError(QStringLiteral("The text is not UTF-8."));
    }
    try {
        TDataObjectParser<char, QByteArray> objParser(abytText);
        objParser.ShareDictionariesUnder(astrSharedKey);
        const char* p = objParser.At(0);
        // Bytes up to the space character count as blanks. A text that holds only comments is not
        // blank and goes to ParseDictionary.
        while (p < objParser.End() && static_cast<unsigned char>(*p) <= ' ') {
            ++p;
        }
        if (p >= objParser.End()) {
            return; // a blank text is an empty document
        }
        // Parsing starts from the very first byte, not from p, so the parser reads the leading
        // blanks itself.
        p = objParser.ParseDictionary(objRoot, objParser.At(0), 1);
        p = SkipBlanksAndComments(p, objParser.End());
        // Any text left after the root dictionary and its trailing blanks and comments is a parse
        // error.
        if (p < objParser.End()) {
            objParser.Fail(p);
        }
    } catch (const TUtf8Invalid&) {
        // The faulty text again as UTF-16, which tells the position as the user counts it.
        aobjDocument.Parse(QString::fromUtf8(abytText));
    }
}

QByteArray DataObjectToUtf8(const TKVLDataObject& aobjDocument)
{
    QByteArray bytText;
    TKVLDataObjectUtf8Writer objWriter(bytText, nullptr, QString());
    objWriter.Write(aobjDocument.Data());
    // The root's closing brace is followed by one line break.
    bytText.append("\r\n", 2);
    return bytText;
}

QByteArray DataObjectToZlibStream(const TKVLDataObject& aobjDocument, const QByteArray& abytPrefix,
                                  const QString& astrSharedKey)
{
    TZlibStreamWriter objStream;
    // The prefix goes into the same compressed stream, ahead of the document text.
    objStream.Append(abytPrefix);
    // The writer appends straight into the stream's buffer.
    TKVLDataObjectUtf8Writer objWriter(objStream.Buffer(), &objStream, astrSharedKey);
    objWriter.Write(aobjDocument.Data());
    objStream.Append("\r\n");
    return objStream.Finish();
}
