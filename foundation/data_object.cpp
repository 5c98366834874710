/*
 * Implements a tree of JSON-like values: dictionaries that keep entries in insertion order,
 * arrays, strings, numbers, booleans and nulls. The file also holds the text writer, typed key and
 * path access, and the conversion helpers of TKVLJSONHelper. Each container owns its children
 * through unique pointers and sets their parent pointer in Add, Insert, SetValue and Extract. Text
 * is read through TDataObjectParser for containers and through the Scan functions for single
 * values, and TKVLDataObjectWriter writes it back with NumberTextChars, which emits fixed notation
 * only. Node memory comes from a per-thread pool of 64-byte blocks, and TKVLDataObject wraps a
 * root dictionary with a caption and item lines.
 */
#include "foundation/data_object.h"

#include "foundation/data_object_parser.h"

#include "foundation/string_helper.h"
#include "foundation/text_file.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>

// Writes the number text into abuf (at least 400 characters) and returns its length.
int DataObjectText::NumberTextChars(double adblValue, char* abuf)
{
    if (!std::isfinite(adblValue)) {
        // The grammar has no text for NaN or the infinities; like common JSON writers we write null.
        std::memcpy(abuf, "null", 4);
        return 4;
    }
    // Zero and negative zero both compare equal to 0.0, so each is written as a bare 0 with no
    // sign, instead of the digit path producing fifteen zeros.
    if (adblValue == 0.0) {
        abuf[0] = '0';
        return 1;
    }
    // Fifteen significant digits, then the trailing zeros dropped: the shortest such text.
    char sci[40];
    // Precision 14 in scientific form gives one leading digit and 14 after the point, e.g. 1234.5
    // becomes "1.23450000000000e+03". The 40-character buffer holds the sign, 15 digits, the point
    // and a three-digit exponent.
    const auto result = std::to_chars(sci, sci + sizeof sci, adblValue, std::chars_format::scientific, 14);
    const char* q = sci;
    char* out = abuf;
    if (*q == '-') {
        *out++ = '-';
        ++q;
    }
    char digits[16];
    int intDigits = 0;
    // Copies the 15 mantissa digits without the point and stops at 'e', leaving q on the exponent
    // marker; for 1234.5 the digits are 123450000000000.
    for (; q < result.ptr && *q != 'e'; ++q) {
        if (*q != '.') {
            digits[intDigits++] = *q;
        }
    }
    int intExponent = 0;
    // Steps over 'e' and any '+', because from_chars takes a leading minus but not a plus; "e+03"
    // reads as 3 and "e-05" as -5.
    std::from_chars(q + 1 + (q[1] == '+'), result.ptr, intExponent);
    // Rounded up to 15 digits, the largest doubles would exceed the double range and read back as
    // an overflow; those few round down instead.
    if (intExponent == 308 && std::memcmp(digits, "179769313486232", 15) >= 0) {
        std::memcpy(digits, "179769313486231", 15);
    }
    // At least one digit is kept, so 123450000000000 shrinks to 12345 while a lone 1 stays as it
    // is.
    while (intDigits > 1 && digits[intDigits - 1] == '0') {
        --intDigits;
    }
    // Fixed notation always: the parser reads no exponent.
    if (intExponent < 0) {
        *out++ = '0';
        *out++ = '.';
        // For exponent -3 and digits 12345 the loop adds two zeros after "0.", giving 0.0012345.
        for (int i = -1; i > intExponent; --i) {
            *out++ = '0';
        }
        std::memcpy(out, digits, intDigits);
        out += intDigits;
    } else {
        // Writes exponent+1 integer digits and pads with zeros when the digits run out: exponent 5
        // with digits 12 gives 120000.
        for (int i = 0; i <= intExponent; ++i) {
            *out++ = i < intDigits ? digits[i] : '0';
        }
        // A fraction is written only when digits remain past the integer part: digits 12345 with
        // exponent 3 give 1234, then ".5".
        if (intDigits > intExponent + 1) {
            *out++ = '.';
            std::memcpy(out, digits + intExponent + 1, intDigits - intExponent - 1);
            out += intDigits - intExponent - 1;
        }
    }
    return int(out - abuf);
}

using namespace DataObjectText;

namespace {

const QString cstrInvalidFindPath = QStringLiteral("Invalid find path.");
const QString cstrInvalidWritePath = QStringLiteral("Invalid write path.");

// A keyed or indexed write may extend an array; a typing slip such as "Colors[1000000000]" must not
// turn into a billion nodes.
constexpr qint64 cintMaxArrayGrowth = 1 << 20;

// Raised both for a malformed path and for a path that meets a value of the wrong kind, so callers
// see one error type for either case.
[[noreturn]] void RaiseFindPath()
{
    throw TKVLPathError(cstrInvalidFindPath);
}

[[noreturn]] void RaiseWritePath()
{
    throw TKVLPathError(cstrInvalidWritePath);
}

// aintCount in the message is the size the index was checked against, not necessarily the size
// after a failed write.
[[noreturn]] void RaiseIndex(qint64 aintIndex, int aintCount)
{
    throw TKVLIndexError(
        QStringLiteral("Index %1 is outside the range of %2 items.").arg(aintIndex).arg(aintCount));
}

// Ownership-taking operations accept an empty pointer as the null value rather than storing a hole.
TKVLDataObjectItemPtr OrNull(TKVLDataObjectItemPtr AItem)
{
    return AItem ? std::move(AItem) : std::make_unique<TKVLDataObjectNull>();
}


// ---------------------------------------------------------------------------------------------
// Number text

void AppendNumberText(QString& astrOut, double adblValue)
{
    // 400 characters cover the longest fixed text: a sign, "0.", up to 323 zeros for the smallest
    // subnormal values, and 15 digits.
    char buf[400];
    const int intLength = NumberTextChars(adblValue, buf);
    astrOut.append(QLatin1String(buf, intLength));
}

// ---------------------------------------------------------------------------------------------
// Escaping

void AppendEscaped(QString& astrOut, const QString& astrText)
{
    // Works directly on QString's UTF-16 storage. Runs that need no escaping are appended in one
    // call, and only the characters that NeedsEscape flags go through EscapeAt.
    const auto* p = reinterpret_cast<const char16_t*>(astrText.constData());
    const char16_t* pEnd = p + astrText.size();
    while (p < pEnd) {
        const char16_t* pRun = p;
        while (p < pEnd && !NeedsEscape(*p)) {
            ++p;
        }
        astrOut.append(reinterpret_cast<const QChar*>(pRun), p - pRun);
        if (p >= pEnd) {
            break;
        }
        // EscapeAt must move p past what it escaped, because p still points at a character that
        // needs escaping and the inner scan alone would not advance.
        astrOut.append(EscapeAt(p, pEnd));
    }
}

void AppendQuoted(QString& astrOut, const QString& astrText)
{
    astrOut.append(QChar(u'"'));
    AppendEscaped(astrOut, astrText);
    astrOut.append(QChar(u'"'));
}

// ---------------------------------------------------------------------------------------------
// Typed access shared by the dictionary keys "Name[n]" and the array's own index reads and writes.

template <class TValue> struct TValueKind;

// Each specialisation maps a value type onto the matching As accessors and onto the node kind a
// write creates. qint64 and double both create number nodes, so an integer written to a new entry
// is stored as a double.
template <> struct TValueKind<QString>
{
    static QString Get(const TKVLDataObjectItem* AItem) { return AItem->GetAsString(); }
    static void Set(TKVLDataObjectItem* AItem, const QString& aValue) { AItem->SetAsString(aValue); }
    static TKVLDataObjectItemPtr New(TKVLDataObjectItem* AParent)
    {
        return std::make_unique<TKVLDataObjectString>(AParent);
    }
};

template <> struct TValueKind<qint64>
{
    static qint64 Get(const TKVLDataObjectItem* AItem) { return AItem->GetAsInteger(); }
    static void Set(TKVLDataObjectItem* AItem, qint64 aValue) { AItem->SetAsInteger(aValue); }
    static TKVLDataObjectItemPtr New(TKVLDataObjectItem* AParent)
    {
        return std::make_unique<TKVLDataObjectNumber>(AParent);
    }
};

template <> struct TValueKind<double>
{
    static double Get(const TKVLDataObjectItem* AItem) { return AItem->GetAsFloat(); }
    static void Set(TKVLDataObjectItem* AItem, double aValue) { AItem->SetAsFloat(aValue); }
    static TKVLDataObjectItemPtr New(TKVLDataObjectItem* AParent)
    {
        return std::make_unique<TKVLDataObjectNumber>(AParent);
    }
};

template <> struct TValueKind<bool>
{
    static bool Get(const TKVLDataObjectItem* AItem) { return AItem->GetAsBoolean(); }
    static void Set(TKVLDataObjectItem* AItem, bool aValue) { AItem->SetAsBoolean(aValue); }
    static TKVLDataObjectItemPtr New(TKVLDataObjectItem* AParent)
    {
        return std::make_unique<TKVLDataObjectBoolean>(AParent);
    }
};

// The entry name of a key: the part before the first "[".
QString EntryName(const QString& astrKey)
{
    // "Colors[3]" gives "Colors", and a key without a bracket is returned whole.
    const qsizetype intOpen = astrKey.indexOf(QLatin1Char('['));
    return intOpen < 0 ? astrKey : astrKey.left(intOpen);
}

// The index text of a key: between the first "[" and the following "]".
QString IndexText(const QString& astrKey)
{
    const qsizetype intOpen = astrKey.indexOf(QLatin1Char('['));
    if (intOpen < 0) {
        return QString();
    }
    // "Colors[3]" gives "3". A key with no closing bracket takes the rest, so "Colors[3" also
    // gives "3", and a key with no bracket gives an empty text.
    const qsizetype intClose = astrKey.indexOf(QLatin1Char(']'), intOpen + 1);
    return intClose < 0 ? astrKey.mid(intOpen + 1) : astrKey.mid(intOpen + 1, intClose - intOpen - 1);
}

// These are the kinds that typed writes refuse to overwrite in place; only scalar nodes take a new
// value.
bool IsContainerOrNull(const TKVLDataObjectItem* AItem)
{
    return AItem->IsDictionary() || AItem->IsArray() || AItem->IsNull();
}

template <class TValue>
TValue ReadIndexed(const TKVLDataObjectArray* AArray, const QString& astrIndex, TValue aDefault)
{
    // The index text must be a plain integer; an empty one, as from a key without brackets, raises
    // TKVLConvertError before any range check.
    const qint64 intIndex = TKVLJSONHelper::TextToInteger(astrIndex);
    if (intIndex < 0 || intIndex >= AArray->GetCount()) {
        RaiseIndex(intIndex, AArray->GetCount());
    }
    const TKVLDataObjectItem* objItem = AArray->GetValue(int(intIndex));
    // A null element reads as the caller's default rather than failing, unlike a null entry met by
    // ReadKeyed.
    return objItem->IsNull() ? aDefault : TValueKind<TValue>::Get(objItem);
}

template <class TValue>
void WriteIndexed(TKVLDataObjectArray* AArray, const QString& astrIndex, const TValue& aValue)
{
    const qint64 intIndex = TKVLJSONHelper::TextToInteger(astrIndex);
    const int intCount = AArray->GetCount();
    // Growth is measured past the current count. With 10 items, index 10 + 1048576 is still
    // accepted and one more raises TKVLIndexError; the qint64 arithmetic keeps huge index texts
    // from overflowing.
    if (intIndex < 0 || intIndex - intCount > cintMaxArrayGrowth) {
        RaiseIndex(intIndex, intCount);
    }
    if (intIndex < intCount) {
        TKVLDataObjectItem* objItem = AArray->GetValue(int(intIndex));
        // An existing container or null slot raises TKVLPathError instead of being replaced by a
        // scalar.
        if (IsContainerOrNull(objItem)) {
            RaiseWritePath();
        }
        TValueKind<TValue>::Set(objItem, aValue);
        return;
    }
    // Grow with empty nodes of the written kind up to the index, which receives the value.
    for (qint64 i = intCount; i <= intIndex; ++i) {
        AArray->Add(TValueKind<TValue>::New(AArray));
    }
    TValueKind<TValue>::Set(AArray->GetValue(int(intIndex)), aValue);
}

template <class TValue>
TValue ReadKeyed(const TKVLDataObjectDictionary* ADictionary, const QString& astrKey, TValue aDefault)
{
    const TKVLDataObjectItem* objValue = ADictionary->GetValue(EntryName(astrKey));
    // A missing entry gives the default, and the key's index part is not looked at in that case.
    if (!objValue) {
        return aDefault;
    }
    // A dictionary or null under the name raises TKVLPathError rather than returning the default.
    if (objValue->IsDictionary() || objValue->IsNull()) {
        RaiseFindPath();
    }
    // An array entry is read at the bracketed index, so "Colors[2]" reads element 2 of the array
    // stored as Colors.
    if (objValue->IsArray()) {
        return ReadIndexed<TValue>(objValue->AsArray(), IndexText(astrKey), aDefault);
    }
    // For a scalar entry any bracket part is ignored: "Width[5]" reads Width itself.
    return TValueKind<TValue>::Get(objValue);
}

template <class TValue>
void WriteKeyed(TKVLDataObjectDictionary* ADictionary, const QString& astrKey, const TValue& aValue)
{
    const QString strName = EntryName(astrKey);
    TKVLDataObjectItem* objValue = ADictionary->GetValue(strName);
    if (!objValue) {
        // A bracketed key for a new name creates an array grown up to the index, so writing
        // "Colors[2]" into an empty dictionary makes a three-element array.
        if (astrKey.contains(QLatin1Char('['))) {
            auto objArray = std::make_unique<TKVLDataObjectArray>();
            // The array is filled before it is added, so a bad index throws while the array is
            // still a local and the dictionary stays unchanged.
            WriteIndexed(objArray.get(), IndexText(astrKey), aValue);
            ADictionary->Add(strName, std::move(objArray));
        } else {
            // The node is made without a parent; Add sets the dictionary as its parent.
            auto objNode = TValueKind<TValue>::New(nullptr);
            TValueKind<TValue>::Set(objNode.get(), aValue);
            ADictionary->Add(strName, std::move(objNode));
        }
        return;
    }
    if (objValue->IsDictionary() || objValue->IsNull()) {
        RaiseWritePath();
    }
    if (objValue->IsArray()) {
        WriteIndexed(objValue->AsArray(), IndexText(astrKey), aValue);
        return;
    }
    TValueKind<TValue>::Set(objValue, aValue);
}

// FindAndWriteAsString on either container: aAppendHere appends a string for a path without
// delimiter to the container itself.
template <class TContainer>
void FindAndWrite(TContainer* AContainer, const QString& astrPath, const QString& astrValue,
                  const QString& astrPathDelimiter)
{
    // A found array gets the string appended rather than replaced. A found scalar converts the
    // text through its own SetAsString, so a number node throws TKVLConvertError on non-numeric
    // text, and a boolean ignores text other than true, false, 1 or 0.
    if (TKVLDataObjectItem* objFound = AContainer->Find(astrPath, astrPathDelimiter)) {
        if (objFound->IsDictionary() || objFound->IsNull()) {
            RaiseWritePath();
        }
        if (objFound->IsArray()) {
            objFound->AsArray()->AddString(astrValue);
        } else {
            objFound->SetAsString(astrValue);
        }
        return;
    }
    // An empty delimiter makes the whole path a single name.
    const qsizetype intLast = astrPathDelimiter.isEmpty() ? -1 : astrPath.lastIndexOf(astrPathDelimiter);
    if (intLast < 0) {
        if constexpr (std::is_same_v<TContainer, TKVLDataObjectDictionary>) {
            // A dictionary takes the full path as a new key, brackets included, while an array
            // simply appends the string.
            AContainer->AddString(astrPath, astrValue);
        } else {
            AContainer->AddString(astrValue);
        }
        return;
    }
    // For "A.B.C" with delimiter "." the parent "A.B" must already exist and be a dictionary,
    // which then gets the new key "C"; since Find missed "A.B.C", no entry "C" exists there yet.
    TKVLDataObjectItem* objParent = AContainer->Find(astrPath.left(intLast), astrPathDelimiter);
    if (!objParent) {
        return; // intermediate dictionaries are never created
    }
    if (!objParent->IsDictionary()) {
        RaiseWritePath();
    }
    objParent->AsDictionary()->AddString(astrPath.mid(intLast + astrPathDelimiter.size()), astrValue);
}

// The part of a path after a bracketed index or entry name: one leading delimiter is dropped.
QString RestAfter(const QString& astrPath, qsizetype aintFrom, const QString& astrPathDelimiter)
{
    // With delimiter ".", "Colors.Red" from index 6 gives "Red", and "[2]" after an index gives an
    // empty rest, which ends the walk.
    QString strRest = astrPath.mid(aintFrom);
    if (!astrPathDelimiter.isEmpty() && strRest.startsWith(astrPathDelimiter)) {
        // Only the first character is removed, which is the whole delimiter when it is one
        // character long.
        strRest.remove(0, 1);
    }
    return strRest;
}

} // namespace

// =============================================================================================
// Parser and writer


class TKVLDataObjectWriter
{
public:
    // Appends the node's text recursively. Containers put every element on its own line, separated
    // by "," and CR LF, with no indentation, so an empty dictionary is written as "{" CR LF "}".
    static void Write(QString& astrOut, const TKVLDataObjectItem* AItem)
    {
        switch (AItem->Kind()) {
        case TKVLDataObjectKind::dokDictionary: {
            const auto& arrEntries = static_cast<const TKVLDataObjectDictionary*>(AItem)->mobjItems;
            astrOut.append(QLatin1String("{\r\n"));
            for (std::size_t i = 0; i < arrEntries.size(); ++i) {
                AppendQuoted(astrOut, arrEntries[i].mstrKey);
                astrOut.append(QLatin1String(": "));
                Write(astrOut, arrEntries[i].mobjValue.get());
                astrOut.append(i + 1 < arrEntries.size() ? QLatin1String(",\r\n") : QLatin1String("\r\n"));
            }
            astrOut.append(QChar(u'}'));
            break;
        }
        case TKVLDataObjectKind::dokArray: {
            const auto& arrItems = static_cast<const TKVLDataObjectArray*>(AItem)->mobjItems;
            astrOut.append(QLatin1String("[\r\n"));
            for (std::size_t i = 0; i < arrItems.size(); ++i) {
                Write(astrOut, arrItems[i].get());
                astrOut.append(i + 1 < arrItems.size() ? QLatin1String(",\r\n") : QLatin1String("\r\n"));
            }
            astrOut.append(QChar(u']'));
            break;
        }
        case TKVLDataObjectKind::dokString:
            AppendQuoted(astrOut, static_cast<const TKVLDataObjectString*>(AItem)->Value());
            break;
        case TKVLDataObjectKind::dokNumber:
            AppendNumberText(astrOut, static_cast<const TKVLDataObjectNumber*>(AItem)->Value());
            break;
        case TKVLDataObjectKind::dokBoolean:
            astrOut.append(static_cast<const TKVLDataObjectBoolean*>(AItem)->Value()
                               ? QLatin1String("true")
                               : QLatin1String("false"));
            break;
        case TKVLDataObjectKind::dokNull:
            astrOut.append(QLatin1String("null"));
            break;
        }
    }

    // A close upper estimate of the written length, so that the text is allocated once instead of
    // being copied again and again while it grows.
    static qsizetype EstimatedLength(const TKVLDataObjectItem* AItem)
    {
        switch (AItem->Kind()) {
        case TKVLDataObjectKind::dokDictionary: {
            // 8 covers the brackets and line ends. Each entry adds its key plus 8 for the quotes,
            // colon, space, comma and CR LF, which together need 7.
            qsizetype intLength = 8;
            for (const auto& objEntry : static_cast<const TKVLDataObjectDictionary*>(AItem)->mobjItems) {
                intLength += objEntry.mstrKey.size() + 8 + EstimatedLength(objEntry.mobjValue.get());
            }
            return intLength;
        }
        case TKVLDataObjectKind::dokArray: {
            qsizetype intLength = 8;
            for (const auto& objItem : static_cast<const TKVLDataObjectArray*>(AItem)->mobjItems) {
                // 3 is for the comma and CR LF after each element.
                intLength += 3 + EstimatedLength(objItem.get());
            }
            return intLength;
        }
        case TKVLDataObjectKind::dokString: {
            const qsizetype intSize = static_cast<const TKVLDataObjectString*>(AItem)->Value().size();
            // One extra character per 32 leaves room for escapes, plus 2 for the quotes.
            return intSize + intSize / 32 + 2;
        }
        case TKVLDataObjectKind::dokNumber:
            // 24 covers most numbers; fixed notation of very large or tiny values runs longer,
            // e.g. 1e300 takes 301 characters, and the string then grows past its reservation.
            return 24;
        default:
            // 5 fits the longest of true, false and null.
            return 5;
        }
    }

    // A root container ends its text with CR LF after the closing bracket.
    static QString ContainerText(const TKVLDataObjectItem* AItem, bool ablnRoot)
    {
        QString strText;
        // The extra 64 covers the root's closing CR LF and rounding in the estimate.
        strText.reserve(EstimatedLength(AItem) + 64);
        Write(strText, AItem);
        if (ablnRoot) {
            strText.append(QLatin1String("\r\n"));
        }
        return strText;
    }
};

// =============================================================================================
// Node pool

namespace {

// Free blocks form a singly linked list; blocks come in slabs that are never returned, so a block may
// be freed on any thread and nodes that outlive the pool's thread (static holders) stay valid.
class TNodePool
{
public:
    // Any node class of up to 64 bytes is served from the pool; larger ones fall through to the
    // global operator new.
    static constexpr std::size_t cintBlockSize = 64;

    // Pops the head of the free list, adding a new slab first when the list is empty, so it never
    // returns null.
    void* Allocate()
    {
        if (!mpFree) {
            Refill();
        }
        TBlock* pBlock = mpFree;
        mpFree = pBlock->mpNext;
        return pBlock;
    }

    // The freed block's first bytes are reused as the link, so a block must be large enough to
    // hold a pointer, which 64 bytes is. The block joins the calling thread's list whichever
    // thread allocated it.
    void Release(void* apMemory) noexcept
    {
        auto* pBlock = static_cast<TBlock*>(apMemory);
        pBlock->mpNext = mpFree;
        mpFree = pBlock;
    }

private:
    struct TBlock
    {
        TBlock* mpNext;
    };
    static constexpr std::size_t cintSlabBlocks = 1024;

    void Refill()
    {
        // One slab is 64 × 1024 = 65536 bytes and is never freed.
        auto* pSlab = static_cast<std::byte*>(::operator new(cintBlockSize* cintSlabBlocks));
        // Pushing the blocks from last to first leaves block 0 at the head, so Allocate hands
        // blocks out in address order.
        for (std::size_t i = cintSlabBlocks; i-- > 0;) {
            Release(pSlab + i * cintBlockSize);
        }
    }

    TBlock* mpFree = nullptr;
};

TNodePool& NodePool()
{
    // Deliberately never destroyed: see TNodePool.
    static thread_local TNodePool* spPool = new TNodePool;
    return *spPool;
}

} // namespace

void* TKVLDataObjectItem::operator new(std::size_t aintSize)
{
    // The size is that of the concrete class being created, so every node kind that fits in 64
    // bytes shares the same pool.
    return aintSize <= TNodePool::cintBlockSize ? NodePool().Allocate() : ::operator new(aintSize);
}

// The size passed here picks the same route, pool or global heap, that operator new took for that
// size.
void TKVLDataObjectItem::operator delete(void* apMemory, std::size_t aintSize) noexcept
{
    if (!apMemory) {
        return;
    }
    if (aintSize <= TNodePool::cintBlockSize) {
        NodePool().Release(apMemory);
    } else {
        ::operator delete(apMemory);
    }
}

// =============================================================================================
// TKVLDataObjectItem

TKVLDataObjectItem::TKVLDataObjectItem(TKVLDataObjectKind aenmKind, TKVLDataObjectItem* AParent)
    : mobjParent(AParent), menmKind(aenmKind)
{
}

TKVLDataObjectItem::~TKVLDataObjectItem() = default;

int TKVLDataObjectItem::GetCount() const
{
    return 0;
}

// The base setters ignore the value and the getters return an empty string, zero or false, so
// containers and null nodes accept typed access without effect.
void TKVLDataObjectItem::SetAsString(const QString&) {}

QString TKVLDataObjectItem::GetAsString() const
{
    return QString();
}

void TKVLDataObjectItem::SetAsInteger(qint64) {}

qint64 TKVLDataObjectItem::GetAsInteger() const
{
    return 0;
}

void TKVLDataObjectItem::SetAsFloat(double) {}

double TKVLDataObjectItem::GetAsFloat() const
{
    return 0.0;
}

void TKVLDataObjectItem::SetAsBoolean(bool) {}

bool TKVLDataObjectItem::GetAsBoolean() const
{
    return false;
}

// Reads nothing and returns the start index unchanged.
int TKVLDataObjectItem::Parse(const QString&, int aintIndex)
{
    return aintIndex;
}

bool TKVLDataObjectItem::Compare(const TKVLDataObjectItem*) const
{
    return true;
}

// Value nodes inherit this, so a path that continues past a scalar finds nothing instead of
// failing.
TKVLDataObjectItem* TKVLDataObjectItem::Find(const QString&, const QString&) const
{
    return nullptr;
}

TKVLDataObjectItem* TKVLDataObjectItem::SearchKey(const QString&) const
{
    return nullptr;
}

QString TKVLDataObjectItem::ToString() const
{
    return QString();
}

// A checked downcast that returns null for any other kind; callers use it in place of a separate
// kind test.
TKVLDataObjectDictionary* TKVLDataObjectItem::AsDictionary()
{
    return IsDictionary() ? static_cast<TKVLDataObjectDictionary*>(this) : nullptr;
}

const TKVLDataObjectDictionary* TKVLDataObjectItem::AsDictionary() const
{
    return IsDictionary() ? static_cast<const TKVLDataObjectDictionary*>(this) : nullptr;
}

TKVLDataObjectArray* TKVLDataObjectItem::AsArray()
{
    return IsArray() ? static_cast<TKVLDataObjectArray*>(this) : nullptr;
}

const TKVLDataObjectArray* TKVLDataObjectItem::AsArray() const
{
    return IsArray() ? static_cast<const TKVLDataObjectArray*>(this) : nullptr;
}

// A null item is skipped, so callers can pass an emptied pointer without checking.
void TKVLDataObjectItem::SetParentOf(TKVLDataObjectItem* AItem, TKVLDataObjectItem* AParent)
{
    if (AItem) {
        AItem->mobjParent = AParent;
    }
}

// =============================================================================================
// Value nodes

namespace {

// A value node reading itself: blanks before the value are skipped, comments are not.
template <class TScan> int ParseScalar(const QString& astrText, int aintIndex, TScan aScan)
{
    // Unlike RunScanner, a bad start index or a scan failure raises TKVLParseError. On success it
    // returns the index where the scanner left p.
    const auto* pBegin = reinterpret_cast<const char16_t*>(astrText.constData());
    const char16_t* pEnd = pBegin + astrText.size();
    if (aintIndex < 0 || aintIndex > astrText.size()) {
        TKVLDataObject::RaiseParseError(astrText, aintIndex);
    }
    const char16_t* p = SkipBlanks(pBegin + aintIndex, pEnd);
    // A scanner returns null on success and the position of the failure otherwise.
    if (const char16_t* pError = aScan(p, pEnd)) {
        TKVLDataObject::RaiseParseError(astrText, int(pError - pBegin));
    }
    return int(p - pBegin);
}

} // namespace

TKVLDataObjectString::TKVLDataObjectString(TKVLDataObjectItem* AParent)
    : TKVLDataObjectItem(TKVLDataObjectKind::dokString, AParent)
{
}

TKVLDataObjectString::TKVLDataObjectString(const QString& astrValue, TKVLDataObjectItem* AParent)
    : TKVLDataObjectItem(TKVLDataObjectKind::dokString, AParent), mstrValue(astrValue)
{
}

void TKVLDataObjectString::SetAsString(const QString& astrValue)
{
    mstrValue = astrValue;
}

QString TKVLDataObjectString::GetAsString() const
{
    return mstrValue;
}

void TKVLDataObjectString::SetAsInteger(qint64 aintValue)
{
    mstrValue = QString::number(aintValue);
}

qint64 TKVLDataObjectString::GetAsInteger() const
{
    // Throws TKVLConvertError unless the text is a whole decimal integer, so "1.5" fails instead
    // of giving 1.
    return TKVLJSONHelper::TextToInteger(mstrValue);
}

void TKVLDataObjectString::SetAsFloat(double adblValue)
{
    mstrValue = TKVLJSONHelper::NumberToText(adblValue);
}

double TKVLDataObjectString::GetAsFloat() const
{
    return TKVLJSONHelper::TextToNumber(mstrValue);
}

void TKVLDataObjectString::SetAsBoolean(bool ablnValue)
{
    // True is stored as "-1" and false as "0"; GetAsBoolean reads any non-zero number text back as
    // true.
    mstrValue = ablnValue ? QStringLiteral("-1") : QStringLiteral("0");
}

bool TKVLDataObjectString::GetAsBoolean() const
{
    return TKVLJSONHelper::TextToBoolean(mstrValue);
}

std::unique_ptr<TKVLDataObjectItem> TKVLDataObjectString::Create(TKVLDataObjectItem* AParent) const
{
    return std::make_unique<TKVLDataObjectString>(AParent);
}

std::unique_ptr<TKVLDataObjectItem> TKVLDataObjectString::Clone() const
{
    // Clones are made without a parent; the container that receives one sets it.
    return std::make_unique<TKVLDataObjectString>(mstrValue);
}

int TKVLDataObjectString::Parse(const QString& astrText, int aintIndex)
{
    return ParseScalar(astrText, aintIndex, [&](const char16_t*& p, const char16_t* pEnd) {
        return ScanString(p, pEnd, mstrValue, true);
    });
}

bool TKVLDataObjectString::Compare(const TKVLDataObjectItem* ATarget) const
{
    return ATarget && ATarget->IsString() &&
           static_cast<const TKVLDataObjectString*>(ATarget)->mstrValue == mstrValue;
}

QString TKVLDataObjectString::ToString() const
{
    return TKVLJSONHelper::JSONQuote(mstrValue);
}

TKVLDataObjectNumber::TKVLDataObjectNumber(TKVLDataObjectItem* AParent)
    : TKVLDataObjectItem(TKVLDataObjectKind::dokNumber, AParent)
{
}

TKVLDataObjectNumber::TKVLDataObjectNumber(double adblValue, TKVLDataObjectItem* AParent)
    : TKVLDataObjectItem(TKVLDataObjectKind::dokNumber, AParent), mdblValue(adblValue)
{
}

void TKVLDataObjectNumber::SetAsString(const QString& astrValue)
{
    // Throws TKVLConvertError for text that is not a plain decimal number, leaving the value
    // unchanged.
    mdblValue = TKVLJSONHelper::TextToNumber(astrValue);
}

QString TKVLDataObjectNumber::GetAsString() const
{
    // Uses the same fixed notation as the writer, so 1e21 becomes "1000000000000000000000".
    return TKVLJSONHelper::NumberToText(mdblValue);
}

void TKVLDataObjectNumber::SetAsInteger(qint64 aintValue)
{
    mdblValue = double(aintValue);
}

qint64 TKVLDataObjectNumber::GetAsInteger() const
{
    // Truncation toward zero; values beyond the 64-bit range saturate instead of being undefined.
    if (std::isnan(mdblValue)) {
        return 0;
    }
    // 9223372036854775807.0 rounds to 2^63 as a double, so this catches every value at or above
    // the first one qint64 cannot hold; 1e19 gives the maximum.
    if (mdblValue >= 9223372036854775807.0) {
        return std::numeric_limits<qint64>::max();
    }
    // -2^63 is exact as a double and is itself the minimum, so equal values also land here.
    if (mdblValue <= -9223372036854775808.0) {
        return std::numeric_limits<qint64>::min();
    }
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return qint64(mdblValue);
}

void TKVLDataObjectNumber::SetAsFloat(double adblValue)
{
    mdblValue = adblValue;
}

double TKVLDataObjectNumber::GetAsFloat() const
{
    return mdblValue;
}

void TKVLDataObjectNumber::SetAsBoolean(bool ablnValue)
{
    mdblValue = ablnValue ? 1.0 : 0.0;
}

bool TKVLDataObjectNumber::GetAsBoolean() const
{
    return mdblValue != 0.0;
}

std::unique_ptr<TKVLDataObjectItem> TKVLDataObjectNumber::Create(TKVLDataObjectItem* AParent) const
{
    return std::make_unique<TKVLDataObjectNumber>(AParent);
}

std::unique_ptr<TKVLDataObjectItem> TKVLDataObjectNumber::Clone() const
{
    return std::make_unique<TKVLDataObjectNumber>(mdblValue);
}

int TKVLDataObjectNumber::Parse(const QString& astrText, int aintIndex)
{
    return ParseScalar(astrText, aintIndex, [&](const char16_t*& p, const char16_t* pEnd) {
        return ScanNumber(p, pEnd, mdblValue);
    });
}

bool TKVLDataObjectNumber::Compare(const TKVLDataObjectItem* ATarget) const
{
    return ATarget && ATarget->IsNumber() &&
           static_cast<const TKVLDataObjectNumber*>(ATarget)->mdblValue == mdblValue;
}

QString TKVLDataObjectNumber::ToString() const
{
    return TKVLJSONHelper::NumberToText(mdblValue);
}

TKVLDataObjectBoolean::TKVLDataObjectBoolean(TKVLDataObjectItem* AParent)
    : TKVLDataObjectItem(TKVLDataObjectKind::dokBoolean, AParent)
{
}

TKVLDataObjectBoolean::TKVLDataObjectBoolean(bool ablnValue, TKVLDataObjectItem* AParent)
    : TKVLDataObjectItem(TKVLDataObjectKind::dokBoolean, AParent), mblnValue(ablnValue)
{
}

void TKVLDataObjectBoolean::SetAsString(const QString& astrValue)
{
    // Only the exact texts switch the value; anything else leaves it as it is.
    if (astrValue == QLatin1String("true") || astrValue == QLatin1String("1")) {
        mblnValue = true;
    } else if (astrValue == QLatin1String("false") || astrValue == QLatin1String("0")) {
        mblnValue = false;
    }
}

QString TKVLDataObjectBoolean::GetAsString() const
{
    // Lower-case text, which is also what ToString returns.
    return mblnValue ? QStringLiteral("true") : QStringLiteral("false");
}

void TKVLDataObjectBoolean::SetAsInteger(qint64 aintValue)
{
    // Any non-zero integer makes the value true.
    mblnValue = aintValue != 0;
}

qint64 TKVLDataObjectBoolean::GetAsInteger() const
{
    return mblnValue ? 1 : 0;
}

void TKVLDataObjectBoolean::SetAsFloat(double adblValue)
{
    mblnValue = adblValue != 0.0;
}

double TKVLDataObjectBoolean::GetAsFloat() const
{
    return mblnValue ? 1.0 : 0.0;
}

void TKVLDataObjectBoolean::SetAsBoolean(bool ablnValue)
{
    mblnValue = ablnValue;
}

bool TKVLDataObjectBoolean::GetAsBoolean() const
{
    return mblnValue;
}

std::unique_ptr<TKVLDataObjectItem> TKVLDataObjectBoolean::Create(TKVLDataObjectItem* AParent) const
{
    return std::make_unique<TKVLDataObjectBoolean>(AParent);
}

std::unique_ptr<TKVLDataObjectItem> TKVLDataObjectBoolean::Clone() const
{
    return std::make_unique<TKVLDataObjectBoolean>(mblnValue);
}

int TKVLDataObjectBoolean::Parse(const QString& astrText, int aintIndex)
{
    return ParseScalar(astrText, aintIndex, [&](const char16_t*& p, const char16_t* pEnd) {
        return ScanBoolean(p, pEnd, mblnValue);
    });
}

bool TKVLDataObjectBoolean::Compare(const TKVLDataObjectItem* ATarget) const
{
    return ATarget && ATarget->IsBoolean() &&
           static_cast<const TKVLDataObjectBoolean*>(ATarget)->mblnValue == mblnValue;
}

QString TKVLDataObjectBoolean::ToString() const
{
    return GetAsString();
}

TKVLDataObjectNull::TKVLDataObjectNull(TKVLDataObjectItem* AParent)
    : TKVLDataObjectItem(TKVLDataObjectKind::dokNull, AParent)
{
}

std::unique_ptr<TKVLDataObjectItem> TKVLDataObjectNull::Create(TKVLDataObjectItem* AParent) const
{
    return std::make_unique<TKVLDataObjectNull>(AParent);
}

std::unique_ptr<TKVLDataObjectItem> TKVLDataObjectNull::Clone() const
{
    return std::make_unique<TKVLDataObjectNull>();
}

int TKVLDataObjectNull::Parse(const QString& astrText, int aintIndex)
{
    return ParseScalar(astrText, aintIndex,
                       [&](const char16_t*& p, const char16_t* pEnd) { return ScanNull(p, pEnd); });
}

bool TKVLDataObjectNull::Compare(const TKVLDataObjectItem* ATarget) const
{
    return ATarget && ATarget->IsNull();
}

QString TKVLDataObjectNull::ToString() const
{
    return QStringLiteral("null");
}

// =============================================================================================
// TKVLDataObjectDictionary

TKVLDataObjectDictionary::TKVLDataObjectDictionary(TKVLDataObjectItem* AParent)
    : TKVLDataObjectItem(TKVLDataObjectKind::dokDictionary, AParent)
{
}

TKVLDataObjectDictionary::~TKVLDataObjectDictionary()
{
    Clear();
}

int TKVLDataObjectDictionary::GetCount() const
{
    return int(mobjItems.size());
}

// A linear scan where the first match wins, which matters because Add can store duplicate keys.
int TKVLDataObjectDictionary::IndexOfKey(const QString& Key) const
{
    for (std::size_t i = 0; i < mobjItems.size(); ++i) {
        if (mobjItems[i].mstrKey == Key) {
            return int(i);
        }
    }
    return -1;
}

void TKVLDataObjectDictionary::CheckIndex(int Index, bool ablnAllowEnd) const
{
    // With ablnAllowEnd the index may equal the count, the position just after the last entry,
    // which Insert needs for appending.
    if (Index < 0 || Index > GetCount() - (ablnAllowEnd ? 0 : 1)) {
        RaiseIndex(Index, GetCount());
    }
}

TKVLDataObjectItem* TKVLDataObjectDictionary::GetValue(const QString& Key) const
{
    const int intIndex = IndexOfKey(Key);
    return intIndex < 0 ? nullptr : mobjItems[intIndex].mobjValue.get();
}

bool TKVLDataObjectDictionary::Exists(const QString& Key) const
{
    return IndexOfKey(Key) >= 0;
}

// Does not check for an existing key: adding "A" twice keeps both entries, and lookups by key see
// only the first. Returns the index of the new entry.
int TKVLDataObjectDictionary::Add(const QString& Key, TKVLDataObjectItemPtr Item)
{
    Item = OrNull(std::move(Item));
    SetParentOf(Item.get(), this);
    mobjItems.push_back({Key, std::move(Item)});
    return GetCount() - 1;
}

void TKVLDataObjectDictionary::Insert(int Index, const QString& Key, TKVLDataObjectItemPtr Item)
{
    CheckIndex(Index, true);
    Item = OrNull(std::move(Item));
    SetParentOf(Item.get(), this);
    mobjItems.insert(mobjItems.begin() + Index, TEntry{Key, std::move(Item)});
}

TKVLDataObjectString* TKVLDataObjectDictionary::AddString(const QString& Key, const QString& astrValue)
{
    // The typed adders build the node with this dictionary as parent and return a non-owning
    // pointer that stays valid while the entry remains in the tree.
    auto* objNode = new TKVLDataObjectString(astrValue, this);
    mobjItems.push_back({Key, TKVLDataObjectItemPtr(objNode)});
    return objNode;
}

TKVLDataObjectNumber* TKVLDataObjectDictionary::AddNumber(const QString& Key, double adblValue)
{
    auto* objNode = new TKVLDataObjectNumber(adblValue, this);
    mobjItems.push_back({Key, TKVLDataObjectItemPtr(objNode)});
    return objNode;
}

TKVLDataObjectBoolean* TKVLDataObjectDictionary::AddBoolean(const QString& Key, bool ablnValue)
{
    auto* objNode = new TKVLDataObjectBoolean(ablnValue, this);
    mobjItems.push_back({Key, TKVLDataObjectItemPtr(objNode)});
    return objNode;
}

TKVLDataObjectNull* TKVLDataObjectDictionary::AddNull(const QString& Key)
{
    auto* objNode = new TKVLDataObjectNull(this);
    mobjItems.push_back({Key, TKVLDataObjectItemPtr(objNode)});
    return objNode;
}

TKVLDataObjectDictionary* TKVLDataObjectDictionary::AddDictionary(const QString& Key)
{
    auto* objNode = new TKVLDataObjectDictionary(this);
    mobjItems.push_back({Key, TKVLDataObjectItemPtr(objNode)});
    return objNode;
}

TKVLDataObjectArray* TKVLDataObjectDictionary::AddArray(const QString& Key)
{
    auto* objNode = new TKVLDataObjectArray(this);
    mobjItems.push_back({Key, TKVLDataObjectItemPtr(objNode)});
    return objNode;
}

TKVLDataObjectDictionary* TKVLDataObjectDictionary::GetDictionary(const QString& Key) const
{
    TKVLDataObjectItem* objValue = GetValue(Key);
    return objValue ? objValue->AsDictionary() : nullptr;
}

TKVLDataObjectArray* TKVLDataObjectDictionary::GetArray(const QString& Key) const
{
    TKVLDataObjectItem* objValue = GetValue(Key);
    return objValue ? objValue->AsArray() : nullptr;
}

// A missing key raises TKVLIndexError rather than returning an empty pointer.
TKVLDataObjectItemPtr TKVLDataObjectDictionary::Remove(const QString& Key, bool ablnDispose)
{
    const int intIndex = IndexOfKey(Key);
    if (intIndex < 0) {
        throw TKVLIndexError(QStringLiteral("No entry with the key \"%1\".").arg(Key));
    }
    return Delete(intIndex, ablnDispose);
}

// With ablnDispose the node is destroyed and an empty pointer is returned; otherwise the caller
// owns the node, already detached by Extract.
TKVLDataObjectItemPtr TKVLDataObjectDictionary::Delete(int Index, bool ablnDispose)
{
    TKVLDataObjectItemPtr objValue = Extract(Index);
    if (ablnDispose) {
        objValue.reset();
    }
    return objValue;
}

// Pops from the back, so the most recently added entry is destroyed first.
void TKVLDataObjectDictionary::Clear()
{
    while (!mobjItems.empty()) {
        mobjItems.pop_back();
    }
}

TKVLDataObjectItemPtr TKVLDataObjectDictionary::Extract(int Index, QString* Key)
{
    CheckIndex(Index);
    TEntry& objEntry = mobjItems[Index];
    if (Key) {
        *Key = objEntry.mstrKey;
    }
    TKVLDataObjectItemPtr objValue = std::move(objEntry.mobjValue);
    SetParentOf(objValue.get(), nullptr);
    mobjItems.erase(mobjItems.begin() + Index);
    return objValue;
}

int TKVLDataObjectDictionary::IndexOf(const TKVLDataObjectItem* AItem) const
{
    for (std::size_t i = 0; i < mobjItems.size(); ++i) {
        if (mobjItems[i].mobjValue.get() == AItem) {
            return int(i);
        }
    }
    return -1;
}

const QString& TKVLDataObjectDictionary::GetKey(int Index) const
{
    CheckIndex(Index);
    return mobjItems[Index].mstrKey;
}

// Rejects a key used by another entry; giving an entry its own key again is allowed.
void TKVLDataObjectDictionary::SetKey(int Index, const QString& Key)
{
    CheckIndex(Index);
    for (std::size_t i = 0; i < mobjItems.size(); ++i) {
        if (int(i) != Index && mobjItems[i].mstrKey == Key) {
            throw TKVLIndexError(QStringLiteral("The key \"%1\" is used by another entry.").arg(Key));
        }
    }
    mobjItems[Index].mstrKey = Key;
}

// When the key is absent the value is handed straight back and nothing changes, so a caller that
// drops the result destroys the value.
TKVLDataObjectItemPtr TKVLDataObjectDictionary::SetValue(const QString& Key, TKVLDataObjectItemPtr Value)
{
    const int intIndex = IndexOfKey(Key);
    if (intIndex < 0) {
        return Value;
    }
    return SetValueFromIndex(intIndex, std::move(Value));
}

TKVLDataObjectItem* TKVLDataObjectDictionary::GetValueFromIndex(int Index) const
{
    CheckIndex(Index);
    return mobjItems[Index].mobjValue.get();
}

// Returns the replaced node detached from this dictionary; an empty Value stores a null node.
TKVLDataObjectItemPtr TKVLDataObjectDictionary::SetValueFromIndex(int Index, TKVLDataObjectItemPtr Value)
{
    CheckIndex(Index);
    Value = OrNull(std::move(Value));
    SetParentOf(Value.get(), this);
    TKVLDataObjectItemPtr objPrevious = std::exchange(mobjItems[Index].mobjValue, std::move(Value));
    SetParentOf(objPrevious.get(), nullptr);
    return objPrevious;
}

QString TKVLDataObjectDictionary::ReadAsString(const QString& astrKey, const QString& astrDefault) const
{
    return ReadKeyed<QString>(this, astrKey, astrDefault);
}

qint64 TKVLDataObjectDictionary::ReadAsInteger(const QString& astrKey, qint64 aintDefault) const
{
    return ReadKeyed<qint64>(this, astrKey, aintDefault);
}

double TKVLDataObjectDictionary::ReadAsFloat(const QString& astrKey, double adblDefault) const
{
    return ReadKeyed<double>(this, astrKey, adblDefault);
}

bool TKVLDataObjectDictionary::ReadAsBoolean(const QString& astrKey, bool ablnDefault) const
{
    return ReadKeyed<bool>(this, astrKey, ablnDefault);
}

void TKVLDataObjectDictionary::WriteAsString(const QString& astrKey, const QString& astrValue)
{
    WriteKeyed<QString>(this, astrKey, astrValue);
}

void TKVLDataObjectDictionary::WriteAsInteger(const QString& astrKey, qint64 aintValue)
{
    WriteKeyed<qint64>(this, astrKey, aintValue);
}

void TKVLDataObjectDictionary::WriteAsFloat(const QString& astrKey, double adblValue)
{
    WriteKeyed<double>(this, astrKey, adblValue);
}

void TKVLDataObjectDictionary::WriteAsBoolean(const QString& astrKey, bool ablnValue)
{
    WriteKeyed<bool>(this, astrKey, ablnValue);
}

// Walks one segment per call. For "Colors[2].Red" the name is "Colors" and the rest "[2].Red" goes
// to the array's Find, which takes element 2 and passes "Red" on.
TKVLDataObjectItem* TKVLDataObjectDictionary::Find(const QString& astrPath,
                                                   const QString& astrPathDelimiter) const
{
    const qsizetype intDelimiter = astrPathDelimiter.isEmpty() ? -1 : astrPath.indexOf(astrPathDelimiter);
    const QString strSegment = intDelimiter < 0 ? astrPath : astrPath.left(intDelimiter);
    const QString strName = EntryName(strSegment);
    // An empty name, as in ".A" or "[0]", raises TKVLPathError.
    if (strName.isEmpty()) {
        RaiseFindPath();
    }
    TKVLDataObjectItem* objValue = GetValue(strName);
    if (!objValue) {
        return nullptr;
    }
    // The rest starts right after the name, so a bracketed index stays attached for the array's
    // Find.
    const QString strRest = RestAfter(astrPath, strName.size(), astrPathDelimiter);
    return strRest.isEmpty() ? objValue : objValue->Find(strRest, astrPathDelimiter);
}

QString TKVLDataObjectDictionary::FindAndReadAsString(const QString& astrPath, const QString& astrDefault,
                                                      const QString& astrPathDelimiter) const
{
    const TKVLDataObjectItem* objFound = Find(astrPath, astrPathDelimiter);
    // A found container or null reads as an empty string through the base getter, not as the
    // default.
    return objFound ? objFound->GetAsString() : astrDefault;
}

void TKVLDataObjectDictionary::FindAndWriteAsString(const QString& astrPath, const QString& astrValue,
                                                    const QString& astrPathDelimiter)
{
    FindAndWrite(this, astrPath, astrValue, astrPathDelimiter);
}

// Checks this dictionary's own keys first, then searches nested containers depth-first in entry
// order and returns the first match.
TKVLDataObjectItem* TKVLDataObjectDictionary::SearchKey(const QString& astrKey) const
{
    if (TKVLDataObjectItem* objValue = GetValue(astrKey)) {
        return objValue;
    }
    for (const TEntry& objEntry : mobjItems) {
        if (objEntry.mobjValue->IsDictionary() || objEntry.mobjValue->IsArray()) {
            if (TKVLDataObjectItem* objFound = objEntry.mobjValue->SearchKey(astrKey)) {
                return objFound;
            }
        }
    }
    return nullptr;
}

// The comparison depends on order, so the same entries in a different order compare unequal.
bool TKVLDataObjectDictionary::Compare(const TKVLDataObjectItem* ATarget) const
{
    const TKVLDataObjectDictionary* objTarget = ATarget ? ATarget->AsDictionary() : nullptr;
    if (!objTarget || objTarget->mobjItems.size() != mobjItems.size()) {
        return false;
    }
    for (std::size_t i = 0; i < mobjItems.size(); ++i) {
        if (mobjItems[i].mstrKey != objTarget->mobjItems[i].mstrKey ||
            !mobjItems[i].mobjValue->Compare(objTarget->mobjItems[i].mobjValue.get())) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<TKVLDataObjectItem> TKVLDataObjectDictionary::Create(TKVLDataObjectItem* AParent) const
{
    return std::make_unique<TKVLDataObjectDictionary>(AParent);
}

// A deep copy whose root has no parent, with every copied child reparented to the copy.
std::unique_ptr<TKVLDataObjectItem> TKVLDataObjectDictionary::Clone() const
{
    auto objCopy = std::make_unique<TKVLDataObjectDictionary>();
    objCopy->mobjItems.reserve(mobjItems.size());
    for (const TEntry& objEntry : mobjItems) {
        TKVLDataObjectItemPtr objValue = objEntry.mobjValue->Clone();
        SetParentOf(objValue.get(), objCopy.get());
        objCopy->mobjItems.push_back({objEntry.mstrKey, std::move(objValue)});
    }
    return objCopy;
}

int TKVLDataObjectDictionary::Parse(const QString& astrText, int aintIndex)
{
    // Parses a dictionary starting at aintIndex into this node and returns the text index where
    // parsing stopped.
    TDataObjectParser<char16_t, QString> objParser(astrText);
    return objParser.IndexOf(objParser.ParseDictionary(this, objParser.At(aintIndex), 1));
}

QString TKVLDataObjectDictionary::ToString() const
{
    return TKVLDataObjectWriter::ContainerText(this, IsRoot());
}

// =============================================================================================
// TKVLDataObjectArray

TKVLDataObjectArray::TKVLDataObjectArray(TKVLDataObjectItem* AParent)
    : TKVLDataObjectItem(TKVLDataObjectKind::dokArray, AParent)
{
}

TKVLDataObjectArray::~TKVLDataObjectArray()
{
    Clear();
}

int TKVLDataObjectArray::GetCount() const
{
    return int(mobjItems.size());
}

void TKVLDataObjectArray::CheckIndex(int Index, bool ablnAllowEnd) const
{
    if (Index < 0 || Index > GetCount() - (ablnAllowEnd ? 0 : 1)) {
        RaiseIndex(Index, GetCount());
    }
}

TKVLDataObjectItem* TKVLDataObjectArray::GetValue(int Index) const
{
    CheckIndex(Index);
    return mobjItems[Index].get();
}

TKVLDataObjectItemPtr TKVLDataObjectArray::SetValue(int Index, TKVLDataObjectItemPtr Value)
{
    CheckIndex(Index);
    Value = OrNull(std::move(Value));
    SetParentOf(Value.get(), this);
    TKVLDataObjectItemPtr objPrevious = std::exchange(mobjItems[Index], std::move(Value));
    SetParentOf(objPrevious.get(), nullptr);
    return objPrevious;
}

// Returns the index of the new element; an empty Item is stored as a null node.
int TKVLDataObjectArray::Add(TKVLDataObjectItemPtr Item)
{
    Item = OrNull(std::move(Item));
    SetParentOf(Item.get(), this);
    mobjItems.push_back(std::move(Item));
    return GetCount() - 1;
}

void TKVLDataObjectArray::Insert(int Index, TKVLDataObjectItemPtr Item)
{
    CheckIndex(Index, true);
    Item = OrNull(std::move(Item));
    SetParentOf(Item.get(), this);
    mobjItems.insert(mobjItems.begin() + Index, std::move(Item));
}

// Like the dictionary's typed adders, these return a non-owning pointer to a node already parented
// to this array.
TKVLDataObjectString* TKVLDataObjectArray::AddString(const QString& astrValue)
{
    auto* objNode = new TKVLDataObjectString(astrValue, this);
    mobjItems.emplace_back(objNode);
    return objNode;
}

TKVLDataObjectNumber* TKVLDataObjectArray::AddNumber(double adblValue)
{
    auto* objNode = new TKVLDataObjectNumber(adblValue, this);
    mobjItems.emplace_back(objNode);
    return objNode;
}

TKVLDataObjectBoolean* TKVLDataObjectArray::AddBoolean(bool ablnValue)
{
    auto* objNode = new TKVLDataObjectBoolean(ablnValue, this);
    mobjItems.emplace_back(objNode);
    return objNode;
}

TKVLDataObjectNull* TKVLDataObjectArray::AddNull()
{
    auto* objNode = new TKVLDataObjectNull(this);
    mobjItems.emplace_back(objNode);
    return objNode;
}

TKVLDataObjectDictionary* TKVLDataObjectArray::AddDictionary()
{
    auto* objNode = new TKVLDataObjectDictionary(this);
    mobjItems.emplace_back(objNode);
    return objNode;
}

TKVLDataObjectArray* TKVLDataObjectArray::AddArray()
{
    auto* objNode = new TKVLDataObjectArray(this);
    mobjItems.emplace_back(objNode);
    return objNode;
}

TKVLDataObjectItemPtr TKVLDataObjectArray::Delete(int Index, bool ablnDispose)
{
    TKVLDataObjectItemPtr objItem = Extract(Index);
    if (ablnDispose) {
        objItem.reset();
    }
    return objItem;
}

void TKVLDataObjectArray::Clear()
{
    while (!mobjItems.empty()) {
        mobjItems.pop_back();
    }
}

// Only the pointers are swapped; parents stay correct because both nodes remain in this array.
void TKVLDataObjectArray::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(mobjItems[Index1], mobjItems[Index2]);
}

// Both indexes refer to the array before the move, and NewIndex is the element's final position:
// moving 0 to 2 in [a,b,c] gives [b,c,a].
void TKVLDataObjectArray::Move(int CurIndex, int NewIndex)
{
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    TKVLDataObjectItemPtr objItem = std::move(mobjItems[CurIndex]);
    mobjItems.erase(mobjItems.begin() + CurIndex);
    mobjItems.insert(mobjItems.begin() + NewIndex, std::move(objItem));
}

TKVLDataObjectItemPtr TKVLDataObjectArray::Extract(int Index)
{
    CheckIndex(Index);
    TKVLDataObjectItemPtr objItem = std::move(mobjItems[Index]);
    mobjItems.erase(mobjItems.begin() + Index);
    SetParentOf(objItem.get(), nullptr);
    return objItem;
}

int TKVLDataObjectArray::IndexOf(const TKVLDataObjectItem* AItem) const
{
    for (std::size_t i = 0; i < mobjItems.size(); ++i) {
        if (mobjItems[i].get() == AItem) {
            return int(i);
        }
    }
    return -1;
}

// Here the key is the bare index text such as "2", not "Name[2]".
QString TKVLDataObjectArray::ReadAsString(const QString& astrKey, const QString& astrDefault) const
{
    return ReadIndexed<QString>(this, astrKey, astrDefault);
}

qint64 TKVLDataObjectArray::ReadAsInteger(const QString& astrKey, qint64 aintDefault) const
{
    return ReadIndexed<qint64>(this, astrKey, aintDefault);
}

double TKVLDataObjectArray::ReadAsFloat(const QString& astrKey, double adblDefault) const
{
    return ReadIndexed<double>(this, astrKey, adblDefault);
}

bool TKVLDataObjectArray::ReadAsBoolean(const QString& astrKey, bool ablnDefault) const
{
    return ReadIndexed<bool>(this, astrKey, ablnDefault);
}

void TKVLDataObjectArray::WriteAsString(const QString& astrKey, const QString& astrValue)
{
    WriteIndexed<QString>(this, astrKey, astrValue);
}

void TKVLDataObjectArray::WriteAsInteger(const QString& astrKey, qint64 aintValue)
{
    WriteIndexed<qint64>(this, astrKey, aintValue);
}

void TKVLDataObjectArray::WriteAsFloat(const QString& astrKey, double adblValue)
{
    WriteIndexed<double>(this, astrKey, adblValue);
}

void TKVLDataObjectArray::WriteAsBoolean(const QString& astrKey, bool ablnValue)
{
    WriteIndexed<bool>(this, astrKey, ablnValue);
}

QString TKVLDataObjectArray::ReadAsString(int aintIndex, const QString& astrDefault) const
{
    // The int forms go through the text path, so range checks and errors are the same as for index
    // texts.
    return ReadAsString(QString::number(aintIndex), astrDefault);
}

qint64 TKVLDataObjectArray::ReadAsInteger(int aintIndex, qint64 aintDefault) const
{
    return ReadAsInteger(QString::number(aintIndex), aintDefault);
}

double TKVLDataObjectArray::ReadAsFloat(int aintIndex, double adblDefault) const
{
    return ReadAsFloat(QString::number(aintIndex), adblDefault);
}

bool TKVLDataObjectArray::ReadAsBoolean(int aintIndex, bool ablnDefault) const
{
    return ReadAsBoolean(QString::number(aintIndex), ablnDefault);
}

void TKVLDataObjectArray::WriteAsString(int aintIndex, const QString& astrValue)
{
    WriteAsString(QString::number(aintIndex), astrValue);
}

void TKVLDataObjectArray::WriteAsInteger(int aintIndex, qint64 aintValue)
{
    WriteAsInteger(QString::number(aintIndex), aintValue);
}

void TKVLDataObjectArray::WriteAsFloat(int aintIndex, double adblValue)
{
    WriteAsFloat(QString::number(aintIndex), adblValue);
}

void TKVLDataObjectArray::WriteAsBoolean(int aintIndex, bool ablnValue)
{
    WriteAsBoolean(QString::number(aintIndex), ablnValue);
}

TKVLDataObjectItem* TKVLDataObjectArray::Find(const QString& astrPath, const QString& astrPathDelimiter) const
{
    // An array path must start with "["; anything else finds nothing rather than raising.
    if (!astrPath.startsWith(QLatin1Char('['))) {
        return nullptr;
    }
    const qsizetype intClose = astrPath.indexOf(QLatin1Char(']'), 1);
    const QString strIndex = intClose < 0 ? astrPath.mid(1) : astrPath.mid(1, intClose - 1);
    bool blnOk = false;
    // The index is trimmed and read with toLongLong, so "[ 2 ]" works, while "[]" or "[x]" raises
    // TKVLPathError.
    const qint64 intIndex = TKVLStringHelper::Trim(strIndex).toLongLong(&blnOk);
    if (strIndex.isEmpty() || !blnOk) {
        RaiseFindPath();
    }
    if (intIndex < 0 || intIndex >= GetCount()) {
        RaiseIndex(intIndex, GetCount());
    }
    TKVLDataObjectItem* objItem = mobjItems[intIndex].get();
    // Without a closing bracket the path ends at the index, so "[2" finds element 2.
    const QString strRest = intClose < 0 ? QString() : RestAfter(astrPath, intClose + 1, astrPathDelimiter);
    return strRest.isEmpty() ? objItem : objItem->Find(strRest, astrPathDelimiter);
}

QString TKVLDataObjectArray::FindAndReadAsString(const QString& astrPath, const QString& astrDefault,
                                                 const QString& astrPathDelimiter) const
{
    const TKVLDataObjectItem* objFound = Find(astrPath, astrPathDelimiter);
    return objFound ? objFound->GetAsString() : astrDefault;
}

void TKVLDataObjectArray::FindAndWriteAsString(const QString& astrPath, const QString& astrValue,
                                               const QString& astrPathDelimiter)
{
    FindAndWrite(this, astrPath, astrValue, astrPathDelimiter);
}

// Arrays hold no keys of their own, so only nested containers are searched, in element order.
TKVLDataObjectItem* TKVLDataObjectArray::SearchKey(const QString& astrKey) const
{
    for (const TKVLDataObjectItemPtr& objItem : mobjItems) {
        if (objItem->IsDictionary() || objItem->IsArray()) {
            if (TKVLDataObjectItem* objFound = objItem->SearchKey(astrKey)) {
                return objFound;
            }
        }
    }
    return nullptr;
}

// Elements are compared pairwise in order after the sizes match.
bool TKVLDataObjectArray::Compare(const TKVLDataObjectItem* ATarget) const
{
    const TKVLDataObjectArray* objTarget = ATarget ? ATarget->AsArray() : nullptr;
    if (!objTarget || objTarget->mobjItems.size() != mobjItems.size()) {
        return false;
    }
    for (std::size_t i = 0; i < mobjItems.size(); ++i) {
        if (!mobjItems[i]->Compare(objTarget->mobjItems[i].get())) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<TKVLDataObjectItem> TKVLDataObjectArray::Create(TKVLDataObjectItem* AParent) const
{
    return std::make_unique<TKVLDataObjectArray>(AParent);
}

std::unique_ptr<TKVLDataObjectItem> TKVLDataObjectArray::Clone() const
{
    auto objCopy = std::make_unique<TKVLDataObjectArray>();
    objCopy->mobjItems.reserve(mobjItems.size());
    for (const TKVLDataObjectItemPtr& objItem : mobjItems) {
        TKVLDataObjectItemPtr objValue = objItem->Clone();
        SetParentOf(objValue.get(), objCopy.get());
        objCopy->mobjItems.push_back(std::move(objValue));
    }
    return objCopy;
}

int TKVLDataObjectArray::Parse(const QString& astrText, int aintIndex)
{
    TDataObjectParser<char16_t, QString> objParser(astrText);
    return objParser.IndexOf(objParser.ParseArray(this, objParser.At(aintIndex), 1));
}

QString TKVLDataObjectArray::ToString() const
{
    return TKVLDataObjectWriter::ContainerText(this, IsRoot());
}

// =============================================================================================
// Holders

TKVLDataObject::TKVLDataObject() : mobjData(std::make_unique<TKVLDataObjectDictionary>()) {}

TKVLDataObject::~TKVLDataObject() = default;

void TKVLDataObject::SetItemsText(const QString& astrText)
{
    mobjItems = TextToLines(astrText);
}

QString TKVLDataObject::ItemsText() const
{
    return LinesToText(mobjItems);
}

// Copies the caption and item lines, then replaces the data with a deep clone; self-assignment
// returns at once.
void TKVLDataObject::Assign(const TKVLDataObject& ASource)
{
    if (&ASource == this) {
        return;
    }
    mstrCaption = ASource.mstrCaption;
    mobjItems = ASource.mobjItems;
    TKVLDataObjectItemPtr objCopy = ASource.mobjData->Clone();
    // The clone of a dictionary is a dictionary, which makes this cast valid; reset destroys the
    // old tree.
    mobjData.reset(static_cast<TKVLDataObjectDictionary*>(objCopy.release()));
}

void TKVLDataObject::Parse()
{
    Parse(ItemsText());
}

void TKVLDataObject::Parse(const QString& astrText)
{
    // Clears first, so parsed content never mixes with earlier data.
    mobjData->Clear();
    TDataObjectParser<char16_t, QString> objParser(astrText);
    const char16_t* p = objParser.At(0);
    // Everything up to and including the space character counts as blank here, so an all-blank
    // text leaves the data empty instead of failing.
    while (p < objParser.End() && *p <= u' ') {
        ++p;
    }
    if (p >= objParser.End()) {
        return; // a blank text is an empty document
    }
    p = objParser.ParseDictionary(mobjData.get(), objParser.At(0), 1);
    // Only blanks and comments may follow the closing brace; anything else fails the parse.
    p = SkipBlanksAndComments(p, objParser.End());
    if (p < objParser.End()) {
        objParser.Fail(p);
    }
}

QString TKVLDataObject::ToString() const
{
    return mobjData->ToString();
}

bool TKVLDataObject::Compare(const TKVLDataObject& ATarget) const
{
    // Equal only when caption, item text and the whole data tree all match.
    return mstrCaption == ATarget.mstrCaption && ItemsText() == ATarget.ItemsText() &&
           mobjData->Compare(ATarget.mobjData.get());
}

TKVLDataObjectItem* TKVLDataObject::Find(const QString& astrPath, const QString& astrPathDelimiter) const
{
    return mobjData->Find(astrPath, astrPathDelimiter);
}

TKVLDataObjectItem* TKVLDataObject::SearchKey(const QString& astrKey) const
{
    return mobjData->SearchKey(astrKey);
}

QString TKVLDataObject::FindAndReadAsString(const QString& astrPath, const QString& astrDefault,
                                            const QString& astrPathDelimiter) const
{
    return mobjData->FindAndReadAsString(astrPath, astrDefault, astrPathDelimiter);
}

void TKVLDataObject::FindAndWriteAsString(const QString& astrPath, const QString& astrValue,
                                          const QString& astrPathDelimiter)
{
    mobjData->FindAndWriteAsString(astrPath, astrValue, astrPathDelimiter);
}

QString TKVLDataObject::ReadAsString(const QString& astrKey, const QString& astrDefault) const
{
    return mobjData->ReadAsString(astrKey, astrDefault);
}

qint64 TKVLDataObject::ReadAsInteger(const QString& astrKey, qint64 aintDefault) const
{
    return mobjData->ReadAsInteger(astrKey, aintDefault);
}

double TKVLDataObject::ReadAsFloat(const QString& astrKey, double adblDefault) const
{
    return mobjData->ReadAsFloat(astrKey, adblDefault);
}

bool TKVLDataObject::ReadAsBoolean(const QString& astrKey, bool ablnDefault) const
{
    return mobjData->ReadAsBoolean(astrKey, ablnDefault);
}

void TKVLDataObject::WriteAsString(const QString& astrKey, const QString& astrValue)
{
    mobjData->WriteAsString(astrKey, astrValue);
}

void TKVLDataObject::WriteAsInteger(const QString& astrKey, qint64 aintValue)
{
    mobjData->WriteAsInteger(astrKey, aintValue);
}

void TKVLDataObject::WriteAsFloat(const QString& astrKey, double adblValue)
{
    mobjData->WriteAsFloat(astrKey, adblValue);
}

void TKVLDataObject::WriteAsBoolean(const QString& astrKey, bool ablnValue)
{
    mobjData->WriteAsBoolean(astrKey, ablnValue);
}

void TKVLDataObject::RaiseParseError(const QString& astrText, int aintIndex)
{
    // Row and column count the characters up to and including the one at the index: a line feed
    // starts a new row, a carriage return counts for nothing.
    int intRow = 1;
    int intColumn = 1;
    // An index past the end is clamped to the last character. For "ab\ncd", index 4 counts a, b,
    // the line feed, c and d, giving row 2 and column 3.
    const qsizetype intLast = qMin<qsizetype>(aintIndex, astrText.size() - 1);
    const QChar* p = astrText.constData();
    for (qsizetype i = 0; i <= intLast; ++i) {
        const char16_t chr = p[i].unicode();
        if (chr == u'\n') {
            ++intRow;
            intColumn = 1;
        } else if (chr != u'\r') {
            ++intColumn;
        }
    }
    throw TKVLParseError(QStringLiteral("Parse error at index: %1, Row: %2, Column: %3.")
                             .arg(aintIndex)
                             .arg(intRow)
                             .arg(intColumn));
}

TKVLFmxStrList::TKVLFmxStrList(QObject* AOwner) : QObject(AOwner) {}

TKVLFmxStrList::~TKVLFmxStrList() = default;

// =============================================================================================
// TKVLJSONHelper

QString TKVLJSONHelper::ToJSONString(const QString& astrString)
{
    QString strResult;
    strResult.reserve(astrString.size() + 8);
    // Escapes without adding quotes; JSONQuote adds them.
    AppendEscaped(strResult, astrString);
    return strResult;
}

QString TKVLJSONHelper::FromJSONString(const QString& astrString)
{
    // A text without any backslash is returned unchanged without copying.
    if (!astrString.contains(QLatin1Char('\\'))) {
        return astrString;
    }
    QString strResult;
    strResult.reserve(astrString.size());
    const qsizetype intCount = astrString.size();
    for (qsizetype i = 0; i < intCount; ++i) {
        const QChar chr = astrString.at(i);
        // A backslash as the very last character is copied as it is.
        if (chr != QLatin1Char('\\') || i + 1 >= intCount) {
            strResult.append(chr);
            continue;
        }
        switch (astrString.at(i + 1).unicode()) {
        case u't':
            strResult.append(QChar(u'\t'));
            break;
        case u'r':
            strResult.append(QChar(u'\r'));
            break;
        case u'n':
            // An escaped n becomes CR LF, not a single line feed.
            strResult.append(QLatin1String("\r\n"));
            break;
        case u'\\':
            strResult.append(QChar(u'\\'));
            break;
        case u'"':
            strResult.append(QChar(u'"'));
            break;
        case u'/':
            strResult.append(QChar(u'/'));
            break;
        case u'f':
            strResult.append(QChar(u'\f'));
            break;
        case u'b':
            strResult.append(QChar(u'\b'));
            break;
        default:
            // Not an escape: the backslash stays and the next character is read normally.
            strResult.append(chr);
            continue;
        }
        // Skips the escape letter that was just translated.
        ++i;
    }
    return strResult;
}

QString TKVLJSONHelper::JSONQuote(const QString& astrString)
{
    QString strResult;
    strResult.reserve(astrString.size() + 10);
    AppendQuoted(strResult, astrString);
    return strResult;
}

QString TKVLJSONHelper::JSONFormat(const QString& astrFormat, const QVariantList& aarrArguments)
{
    // Escapes in the format are resolved before the arguments are inserted, so escape sequences
    // inside the arguments stay as written.
    return TKVLStringHelper::Format(FromJSONString(astrFormat), aarrArguments);
}

namespace {

// Reports errors instead of throwing. On success it moves aintIndex past the value and returns
// cintExtractOk; otherwise it returns the failing position and leaves aintIndex unchanged.
template <class TScan> int RunScanner(const QString& astrText, int& aintIndex, TScan aScan)
{
    const auto* pBegin = reinterpret_cast<const char16_t*>(astrText.constData());
    const char16_t* pEnd = pBegin + astrText.size();
    if (aintIndex < 0 || aintIndex > astrText.size()) {
        // A negative start reports 0 and a start past the end reports the text length.
        return aintIndex < 0 ? 0 : int(astrText.size());
    }
    const char16_t* p = SkipBlanks(pBegin + aintIndex, pEnd);
    if (const char16_t* pError = aScan(p, pEnd)) {
        return int(pError - pBegin);
    }
    aintIndex = int(p - pBegin);
    return TKVLJSONHelper::cintExtractOk;
}

} // namespace

int TKVLJSONHelper::ExtractJSONString(const QString& astrText, int& aintIndex, QString& astrValue)
{
    return RunScanner(astrText, aintIndex, [&](const char16_t*& p, const char16_t* pEnd) {
        return ScanString(p, pEnd, astrValue, false);
    });
}

int TKVLJSONHelper::ExtractJSONNumber(const QString& astrText, int& aintIndex, double& adblValue)
{
    return RunScanner(astrText, aintIndex, [&](const char16_t*& p, const char16_t* pEnd) {
        return ScanNumber(p, pEnd, adblValue);
    });
}

int TKVLJSONHelper::ExtractJSONBoolean(const QString& astrText, int& aintIndex, bool& ablnValue)
{
    return RunScanner(astrText, aintIndex, [&](const char16_t*& p, const char16_t* pEnd) {
        return ScanBoolean(p, pEnd, ablnValue);
    });
}

int TKVLJSONHelper::ExtractJSONNull(const QString& astrText, int& aintIndex)
{
    return RunScanner(astrText, aintIndex,
                      [&](const char16_t*& p, const char16_t* pEnd) { return ScanNull(p, pEnd); });
}

QString TKVLJSONHelper::NumberToText(double adblValue)
{
    char buf[400];
    const int intLength = NumberTextChars(adblValue, buf);
    // The characters are all ASCII, so Latin-1 conversion keeps them exactly.
    return QString::fromLatin1(buf, intLength);
}

namespace {

[[noreturn]] void RaiseConvert(const QString& astrText, const char* apszWhat)
{
    throw TKVLConvertError(
        QStringLiteral("\"%1\" is not a valid %2.").arg(astrText, QLatin1String(apszWhat)));
}

// The ASCII bytes of a trimmed number text, or false when it holds anything else.
bool AsciiOf(const QString& astrText, std::string& astrAscii)
{
    const QString strTrimmed = TKVLStringHelper::Trim(astrText);
    astrAscii.clear();
    astrAscii.reserve(strTrimmed.size());
    for (const QChar chr : strTrimmed) {
        if (chr.unicode() > 0x7F) {
            return false;
        }
        astrAscii.push_back(char(chr.unicode()));
    }
    // One leading "+" is dropped so "+5" reads as 5, while "+-5" is refused.
    if (!astrAscii.empty() && astrAscii.front() == '+') {
        astrAscii.erase(0, 1);
        if (!astrAscii.empty() && astrAscii.front() == '-') {
            return false;
        }
    }
    // A text that is empty after trimming is refused.
    return !astrAscii.empty();
}

bool TryTextToNumber(const QString& astrText, double& adblValue)
{
    std::string strAscii;
    if (!AsciiOf(astrText, strAscii)) {
        return false;
    }
    // Only digits, one sign, a point and an exponent: no "inf", "nan" or hexadecimal forms.
    const std::size_t intBody = strAscii.front() == '-' ? 1 : 0;
    // After an optional minus the first character must be a digit or a point, so "-.5" reads as
    // -0.5 while "e5" is refused.
    if (intBody >= strAscii.size() ||
        !(std::isdigit(static_cast<unsigned char>(strAscii[intBody])) || strAscii[intBody] == '.')) {
        return false;
    }
    const char* pEnd = strAscii.data() + strAscii.size();
    const auto result = std::from_chars(strAscii.data(), pEnd, adblValue, std::chars_format::general);
    // The whole text must be consumed and in range, so "1.5x" and "1e400" both fail.
    return result.ec == std::errc() && result.ptr == pEnd;
}

} // namespace

double TKVLJSONHelper::TextToNumber(const QString& astrText)
{
    double dblValue = 0.0;
    if (!TryTextToNumber(astrText, dblValue)) {
        RaiseConvert(astrText, "number");
    }
    return dblValue;
}

qint64 TKVLJSONHelper::TextToInteger(const QString& astrText)
{
    std::string strAscii;
    qint64 intValue = 0;
    if (!AsciiOf(astrText, strAscii)) {
        RaiseConvert(astrText, "integer");
    }
    const char* pEnd = strAscii.data() + strAscii.size();
    // Integer from_chars takes decimal digits with an optional minus only; "9223372036854775808"
    // is out of range and fails.
    const auto result = std::from_chars(strAscii.data(), pEnd, intValue);
    if (result.ec != std::errc() || result.ptr != pEnd) {
        RaiseConvert(astrText, "integer");
    }
    return intValue;
}

bool TKVLJSONHelper::TextToBoolean(const QString& astrText)
{
    double dblValue = 0.0;
    // Numbers are tried first, so "0.0" is false and "2" is true; after that only true or false in
    // any letter case are accepted.
    if (TryTextToNumber(astrText, dblValue)) {
        return dblValue != 0.0;
    }
    const QString strTrimmed = TKVLStringHelper::Trim(astrText);
    if (strTrimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (strTrimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    // Any other text raises TKVLConvertError.
    RaiseConvert(astrText, "boolean");
}
