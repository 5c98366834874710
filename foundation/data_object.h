#pragma once

// The data object model: one tree of JSON-like nodes holds every document, record, setting and
// language resource of the program. Its text form is close to JSON but deliberately lenient on input
// ("//" comments, trailing commas, duplicate keys) and written in one fixed, unindented layout with
// CR LF line ends. Numbers never carry an exponent.

#include "foundation/errors.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstddef>
#include <memory>
#include <vector>

class TKVLDataObjectDictionary;
class TKVLDataObjectArray;

// The concrete kind of a node; the type tests read it instead of casting.
enum class TKVLDataObjectKind
{
    dokNull,
    dokDictionary,
    dokArray,
    dokString,
    dokNumber,
    dokBoolean,
};

// Containers nest at most this deep in parsed text, so that hostile or broken input cannot exhaust
// the stack. The root dictionary is level 1.
inline constexpr int cintDataObjectMaxDepth = 512;

// The abstract node. Containers own their children; a node knows its container through mobjParent.
// mobjObjectReference links a node to an application object (a chart series or series group)
// without owning it.
class TKVLDataObjectItem
{
public:
    TKVLDataObjectItem(const TKVLDataObjectItem&) = delete;
    TKVLDataObjectItem& operator=(const TKVLDataObjectItem&) = delete;
    virtual ~TKVLDataObjectItem();

    // Nodes are small and made by the hundred thousand; they come from a per-thread pool of
    // fixed-size blocks instead of the general heap.
    static void* operator new(std::size_t aintSize);
    static void operator delete(void* apMemory, std::size_t aintSize) noexcept;

    virtual int GetCount() const;
    virtual void SetAsString(const QString& astrValue);
    virtual QString GetAsString() const;
    virtual void SetAsInteger(qint64 aintValue);
    virtual qint64 GetAsInteger() const;
    virtual void SetAsFloat(double adblValue);
    virtual double GetAsFloat() const;
    virtual void SetAsBoolean(bool ablnValue);
    virtual bool GetAsBoolean() const;

    // Virtual constructor: a new, empty node of the same kind with the given parent recorded.
    // The caller owns it until it is added to a container.
    virtual std::unique_ptr<TKVLDataObjectItem> Create(TKVLDataObjectItem* AParent = nullptr) const = 0;
    // A deep copy without parent or object references.
    virtual std::unique_ptr<TKVLDataObjectItem> Clone() const = 0;

    // Reads this node's text form starting at aintIndex and returns the index just past it.
    // Raises TKVLParseError for text that does not follow the grammar.
    virtual int Parse(const QString& astrText, int aintIndex);
    virtual bool Compare(const TKVLDataObjectItem* ATarget) const;
    // Like QObject::findChild, these are const but hand out the mutable node they find.
    virtual TKVLDataObjectItem* Find(const QString& astrPath,
                                     const QString& astrPathDelimiter = QStringLiteral(".")) const;
    virtual TKVLDataObjectItem* SearchKey(const QString& astrKey) const;
    virtual QString ToString() const;

    TKVLDataObjectKind Kind() const { return menmKind; }
    bool IsNull() const { return menmKind == TKVLDataObjectKind::dokNull; }
    bool IsDictionary() const { return menmKind == TKVLDataObjectKind::dokDictionary; }
    bool IsArray() const { return menmKind == TKVLDataObjectKind::dokArray; }
    bool IsString() const { return menmKind == TKVLDataObjectKind::dokString; }
    bool IsNumber() const { return menmKind == TKVLDataObjectKind::dokNumber; }
    bool IsBoolean() const { return menmKind == TKVLDataObjectKind::dokBoolean; }

    // Checked down-casts: null when the node is of another kind.
    TKVLDataObjectDictionary* AsDictionary();
    const TKVLDataObjectDictionary* AsDictionary() const;
    TKVLDataObjectArray* AsArray();
    const TKVLDataObjectArray* AsArray() const;

    TKVLDataObjectItem* Parent() const { return mobjParent; }
    void* ObjectReference() const { return mobjObjectReference; }
    void SetObjectReference(void* AObject) { mobjObjectReference = AObject; }
    int Count() const { return GetCount(); }
    QString AsString() const { return GetAsString(); }
    qint64 AsInteger() const { return GetAsInteger(); }
    double AsFloat() const { return GetAsFloat(); }
    bool AsBoolean() const { return GetAsBoolean(); }

protected:
    TKVLDataObjectItem(TKVLDataObjectKind aenmKind, TKVLDataObjectItem* AParent);

    // Containers set the parent of the nodes they take in and clear it for nodes they give out.
    static void SetParentOf(TKVLDataObjectItem* AItem, TKVLDataObjectItem* AParent);
    // The writer emits a CR LF after the closing bracket of a root container only.
    bool IsRoot() const { return mobjParent == nullptr; }

    TKVLDataObjectItem* mobjParent = nullptr;
    void* mobjObjectReference = nullptr;

private:
    const TKVLDataObjectKind menmKind;

    friend class TKVLDataObjectParser;
};

using TKVLDataObjectItemPtr = std::unique_ptr<TKVLDataObjectItem>;

class TKVLDataObjectString : public TKVLDataObjectItem
{
public:
    explicit TKVLDataObjectString(TKVLDataObjectItem* AParent = nullptr);
    explicit TKVLDataObjectString(const QString& astrValue, TKVLDataObjectItem* AParent = nullptr);

    const QString& Value() const { return mstrValue; }
    void SetValue(const QString& astrValue) { mstrValue = astrValue; }

    void SetAsString(const QString& astrValue) override;
    QString GetAsString() const override;
    void SetAsInteger(qint64 aintValue) override;
    qint64 GetAsInteger() const override;
    void SetAsFloat(double adblValue) override;
    double GetAsFloat() const override;
    void SetAsBoolean(bool ablnValue) override;
    bool GetAsBoolean() const override;
    std::unique_ptr<TKVLDataObjectItem> Create(TKVLDataObjectItem* AParent = nullptr) const override;
    std::unique_ptr<TKVLDataObjectItem> Clone() const override;
    int Parse(const QString& astrText, int aintIndex) override;
    bool Compare(const TKVLDataObjectItem* ATarget) const override;
    QString ToString() const override;

private:
    QString mstrValue;

    friend class TKVLDataObjectParser;
};

class TKVLDataObjectNumber : public TKVLDataObjectItem
{
public:
    explicit TKVLDataObjectNumber(TKVLDataObjectItem* AParent = nullptr);
    explicit TKVLDataObjectNumber(double adblValue, TKVLDataObjectItem* AParent = nullptr);

    double Value() const { return mdblValue; }
    void SetValue(double adblValue) { mdblValue = adblValue; }

    void SetAsString(const QString& astrValue) override;
    QString GetAsString() const override;
    void SetAsInteger(qint64 aintValue) override;
    qint64 GetAsInteger() const override;
    void SetAsFloat(double adblValue) override;
    double GetAsFloat() const override;
    void SetAsBoolean(bool ablnValue) override;
    bool GetAsBoolean() const override;
    std::unique_ptr<TKVLDataObjectItem> Create(TKVLDataObjectItem* AParent = nullptr) const override;
    std::unique_ptr<TKVLDataObjectItem> Clone() const override;
    int Parse(const QString& astrText, int aintIndex) override;
    bool Compare(const TKVLDataObjectItem* ATarget) const override;
    QString ToString() const override;

private:
    double mdblValue = 0.0;

    friend class TKVLDataObjectParser;
};

class TKVLDataObjectBoolean : public TKVLDataObjectItem
{
public:
    explicit TKVLDataObjectBoolean(TKVLDataObjectItem* AParent = nullptr);
    explicit TKVLDataObjectBoolean(bool ablnValue, TKVLDataObjectItem* AParent = nullptr);

    bool Value() const { return mblnValue; }
    void SetValue(bool ablnValue) { mblnValue = ablnValue; }

    void SetAsString(const QString& astrValue) override;
    QString GetAsString() const override;
    void SetAsInteger(qint64 aintValue) override;
    qint64 GetAsInteger() const override;
    void SetAsFloat(double adblValue) override;
    double GetAsFloat() const override;
    void SetAsBoolean(bool ablnValue) override;
    bool GetAsBoolean() const override;
    std::unique_ptr<TKVLDataObjectItem> Create(TKVLDataObjectItem* AParent = nullptr) const override;
    std::unique_ptr<TKVLDataObjectItem> Clone() const override;
    int Parse(const QString& astrText, int aintIndex) override;
    bool Compare(const TKVLDataObjectItem* ATarget) const override;
    QString ToString() const override;

private:
    bool mblnValue = false;

    friend class TKVLDataObjectParser;
};

class TKVLDataObjectNull : public TKVLDataObjectItem
{
public:
    explicit TKVLDataObjectNull(TKVLDataObjectItem* AParent = nullptr);

    std::unique_ptr<TKVLDataObjectItem> Create(TKVLDataObjectItem* AParent = nullptr) const override;
    std::unique_ptr<TKVLDataObjectItem> Clone() const override;
    int Parse(const QString& astrText, int aintIndex) override;
    bool Compare(const TKVLDataObjectItem* ATarget) const override;
    QString ToString() const override;
};

// Ordered keyed container. Keys are case-sensitive, the entry order is the document order and is
// never sorted, duplicate keys are kept, and every lookup by key finds the first entry with that key.
// Lookups are a linear scan on purpose: order and duplicates are part of the model.
class TKVLDataObjectDictionary : public TKVLDataObjectItem
{
public:
    explicit TKVLDataObjectDictionary(TKVLDataObjectItem* AParent = nullptr);
    ~TKVLDataObjectDictionary() override;

    int GetCount() const override;

    // Value of the first entry with that key, or null. Neither "[" nor a path delimiter is read.
    TKVLDataObjectItem* GetValue(const QString& Key) const;
    bool Exists(const QString& Key) const;
    // Appends an entry, also when the key exists already, and returns its index.
    int Add(const QString& Key, TKVLDataObjectItemPtr Item);
    void Insert(int Index, const QString& Key, TKVLDataObjectItemPtr Item);
    // Convenience appenders returning the new child (owned by this dictionary).
    TKVLDataObjectString* AddString(const QString& Key, const QString& astrValue = QString());
    TKVLDataObjectNumber* AddNumber(const QString& Key, double adblValue = 0.0);
    TKVLDataObjectBoolean* AddBoolean(const QString& Key, bool ablnValue = false);
    TKVLDataObjectNull* AddNull(const QString& Key);
    TKVLDataObjectDictionary* AddDictionary(const QString& Key);
    TKVLDataObjectArray* AddArray(const QString& Key);
    // Typed lookups of the first entry with that key: null when absent or of another kind.
    TKVLDataObjectDictionary* GetDictionary(const QString& Key) const;
    TKVLDataObjectArray* GetArray(const QString& Key) const;

    // Removes the first entry with that key (an absent key is a TKVLIndexError). With ablnDispose the
    // value is destroyed and null returned; otherwise the detached value is handed to the caller.
    TKVLDataObjectItemPtr Remove(const QString& Key, bool ablnDispose = true);
    TKVLDataObjectItemPtr Delete(int Index, bool ablnDispose = true);
    // Removes and destroys every entry, last to first.
    void Clear();
    // Takes the entry out and hands its value to the caller with the parent cleared.
    TKVLDataObjectItemPtr Extract(int Index, QString* Key = nullptr);
    // Index of the entry whose value is that very node, or -1.
    int IndexOf(const TKVLDataObjectItem* AItem) const;

    const QString& GetKey(int Index) const;
    // Renames an entry; a key already used by another entry is a TKVLIndexError.
    void SetKey(int Index, const QString& Key);
    // Puts Value into the first entry with that key and returns the node it displaced: the previous
    // value (detached, now owned by the caller), or Value itself when no entry has that key.
    TKVLDataObjectItemPtr SetValue(const QString& Key, TKVLDataObjectItemPtr Value);
    TKVLDataObjectItem* GetValueFromIndex(int Index) const;
    // Replaces the value at Index and returns the previous one, detached.
    TKVLDataObjectItemPtr SetValueFromIndex(int Index, TKVLDataObjectItemPtr Value);

    // Keyed reads: "Name" or "Name[n]" for an item of an array entry. An absent entry gives the
    // default; a dictionary or null value is a TKVLPathError ("Invalid find path.").
    QString ReadAsString(const QString& astrKey, const QString& astrDefault = QString()) const;
    qint64 ReadAsInteger(const QString& astrKey, qint64 aintDefault = 0) const;
    double ReadAsFloat(const QString& astrKey, double adblDefault = 0.0) const;
    bool ReadAsBoolean(const QString& astrKey, bool ablnDefault = false) const;
    // Keyed writes: create the entry (or the array and its items up to n) when absent; existing value
    // nodes keep their kind and convert the value.
    void WriteAsString(const QString& astrKey, const QString& astrValue);
    void WriteAsInteger(const QString& astrKey, qint64 aintValue);
    void WriteAsFloat(const QString& astrKey, double adblValue);
    void WriteAsBoolean(const QString& astrKey, bool ablnValue);

    TKVLDataObjectItem* Find(const QString& astrPath,
                             const QString& astrPathDelimiter = QStringLiteral(".")) const override;
    QString FindAndReadAsString(const QString& astrPath, const QString& astrDefault = QString(),
                                const QString& astrPathDelimiter = QStringLiteral(".")) const;
    void FindAndWriteAsString(const QString& astrPath, const QString& astrValue,
                              const QString& astrPathDelimiter = QStringLiteral("."));
    TKVLDataObjectItem* SearchKey(const QString& astrKey) const override;
    bool Compare(const TKVLDataObjectItem* ATarget) const override;

    std::unique_ptr<TKVLDataObjectItem> Create(TKVLDataObjectItem* AParent = nullptr) const override;
    std::unique_ptr<TKVLDataObjectItem> Clone() const override;
    // Appends the entries read from the text (the dictionary is not cleared first).
    int Parse(const QString& astrText, int aintIndex) override;
    QString ToString() const override;

private:
    struct TEntry
    {
        QString mstrKey;
        TKVLDataObjectItemPtr mobjValue;
    };
    int IndexOfKey(const QString& Key) const;
    void CheckIndex(int Index, bool ablnAllowEnd = false) const;

    std::vector<TEntry> mobjItems;

    friend class TKVLDataObjectParser;
    friend class TKVLDataObjectWriter;
};

// Indexed container, 0-based. Positions outside the array are TKVLIndexError.
class TKVLDataObjectArray : public TKVLDataObjectItem
{
public:
    explicit TKVLDataObjectArray(TKVLDataObjectItem* AParent = nullptr);
    ~TKVLDataObjectArray() override;

    int GetCount() const override;

    TKVLDataObjectItem* GetValue(int Index) const;
    // Replaces the item at Index and returns the previous one, detached.
    TKVLDataObjectItemPtr SetValue(int Index, TKVLDataObjectItemPtr Value);
    int Add(TKVLDataObjectItemPtr Item);
    void Insert(int Index, TKVLDataObjectItemPtr Item);
    TKVLDataObjectString* AddString(const QString& astrValue = QString());
    TKVLDataObjectNumber* AddNumber(double adblValue = 0.0);
    TKVLDataObjectBoolean* AddBoolean(bool ablnValue = false);
    TKVLDataObjectNull* AddNull();
    TKVLDataObjectDictionary* AddDictionary();
    TKVLDataObjectArray* AddArray();
    // With ablnDispose the item is destroyed and null returned; otherwise it is handed back detached.
    TKVLDataObjectItemPtr Delete(int Index, bool ablnDispose = true);
    void Clear();
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    TKVLDataObjectItemPtr Extract(int Index);
    int IndexOf(const TKVLDataObjectItem* AItem) const;

    // Typed reads and writes; astrKey is the decimal text of an index.
    QString ReadAsString(const QString& astrKey, const QString& astrDefault = QString()) const;
    qint64 ReadAsInteger(const QString& astrKey, qint64 aintDefault = 0) const;
    double ReadAsFloat(const QString& astrKey, double adblDefault = 0.0) const;
    bool ReadAsBoolean(const QString& astrKey, bool ablnDefault = false) const;
    void WriteAsString(const QString& astrKey, const QString& astrValue);
    void WriteAsInteger(const QString& astrKey, qint64 aintValue);
    void WriteAsFloat(const QString& astrKey, double adblValue);
    void WriteAsBoolean(const QString& astrKey, bool ablnValue);
    // The same with the index as a number.
    QString ReadAsString(int aintIndex, const QString& astrDefault = QString()) const;
    qint64 ReadAsInteger(int aintIndex, qint64 aintDefault = 0) const;
    double ReadAsFloat(int aintIndex, double adblDefault = 0.0) const;
    bool ReadAsBoolean(int aintIndex, bool ablnDefault = false) const;
    void WriteAsString(int aintIndex, const QString& astrValue);
    void WriteAsInteger(int aintIndex, qint64 aintValue);
    void WriteAsFloat(int aintIndex, double adblValue);
    void WriteAsBoolean(int aintIndex, bool ablnValue);

    // Paths into an array start with "[n]".
    TKVLDataObjectItem* Find(const QString& astrPath,
                             const QString& astrPathDelimiter = QStringLiteral(".")) const override;
    QString FindAndReadAsString(const QString& astrPath, const QString& astrDefault = QString(),
                                const QString& astrPathDelimiter = QStringLiteral(".")) const;
    void FindAndWriteAsString(const QString& astrPath, const QString& astrValue,
                              const QString& astrPathDelimiter = QStringLiteral("."));
    TKVLDataObjectItem* SearchKey(const QString& astrKey) const override;
    bool Compare(const TKVLDataObjectItem* ATarget) const override;

    std::unique_ptr<TKVLDataObjectItem> Create(TKVLDataObjectItem* AParent = nullptr) const override;
    std::unique_ptr<TKVLDataObjectItem> Clone() const override;
    int Parse(const QString& astrText, int aintIndex) override;
    QString ToString() const override;

private:
    void CheckIndex(int Index, bool ablnAllowEnd = false) const;

    std::vector<TKVLDataObjectItemPtr> mobjItems;

    friend class TKVLDataObjectParser;
    friend class TKVLDataObjectWriter;
};

// Holder of one whole document: a caption, the source text lines and the parsed root dictionary.
class TKVLDataObject
{
public:
    TKVLDataObject();
    TKVLDataObject(const TKVLDataObject&) = delete;
    TKVLDataObject& operator=(const TKVLDataObject&) = delete;
    virtual ~TKVLDataObject();

    const QString& Caption() const { return mstrCaption; }
    void SetCaption(const QString& astrCaption) { mstrCaption = astrCaption; }
    const QStringList& Items() const { return mobjItems; }
    void SetItems(const QStringList& aobjItems) { mobjItems = aobjItems; }
    // Sets Items from a text, split at CR LF or LF.
    void SetItemsText(const QString& astrText);
    // The Items lines, each followed by CR LF.
    QString ItemsText() const;
    TKVLDataObjectDictionary* Data() { return mobjData.get(); }
    const TKVLDataObjectDictionary* Data() const { return mobjData.get(); }

    // Deep copy of caption, lines and data from another holder.
    void Assign(const TKVLDataObject& ASource);

    // Parses the Items lines. The root is cleared first; a failed parse leaves the entries read
    // before the failure, so callers wanting all-or-nothing clear Data after catching the error.
    void Parse();
    void Parse(const QString& astrText);
    QString ToString() const;
    bool Compare(const TKVLDataObject& ATarget) const;

    // Forwarders to the root dictionary.
    TKVLDataObjectItem* Find(const QString& astrPath,
                             const QString& astrPathDelimiter = QStringLiteral(".")) const;
    TKVLDataObjectItem* SearchKey(const QString& astrKey) const;
    QString FindAndReadAsString(const QString& astrPath, const QString& astrDefault = QString(),
                                const QString& astrPathDelimiter = QStringLiteral(".")) const;
    void FindAndWriteAsString(const QString& astrPath, const QString& astrValue,
                              const QString& astrPathDelimiter = QStringLiteral("."));
    QString ReadAsString(const QString& astrKey, const QString& astrDefault = QString()) const;
    qint64 ReadAsInteger(const QString& astrKey, qint64 aintDefault = 0) const;
    double ReadAsFloat(const QString& astrKey, double adblDefault = 0.0) const;
    bool ReadAsBoolean(const QString& astrKey, bool ablnDefault = false) const;
    void WriteAsString(const QString& astrKey, const QString& astrValue);
    void WriteAsInteger(const QString& astrKey, qint64 aintValue);
    void WriteAsFloat(const QString& astrKey, double adblValue);
    void WriteAsBoolean(const QString& astrKey, bool ablnValue);

    // Raises TKVLParseError "Parse error at index: %d, Row: %d, Column: %d." for a position.
    [[noreturn]] static void RaiseParseError(const QString& astrText, int aintIndex);

private:
    QString mstrCaption;
    QStringList mobjItems;
    std::unique_ptr<TKVLDataObjectDictionary> mobjData;
};

// The same holder as a QObject, so that a window can own it as a child.
class TKVLFmxStrList : public QObject, public TKVLDataObject
{
    Q_OBJECT
public:
    explicit TKVLFmxStrList(QObject* AOwner = nullptr);
    ~TKVLFmxStrList() override;
};

// The text routines of the parser and the writer.
class TKVLJSONHelper
{
public:
    // Returned by the Extract scanners on success. Any other value is the index of the offending
    // character (which may be 0, so success cannot be 0 as well).
    static constexpr int cintExtractOk = -1;

    static QString ToJSONString(const QString& astrString);
    static QString FromJSONString(const QString& astrString);
    static QString JSONQuote(const QString& astrString);
    // Unescapes the format text, then substitutes the arguments printf-style (see
    // TKVLStringHelper::Format).
    static QString JSONFormat(const QString& astrFormat, const QVariantList& aarrArguments);

    // Scanners: aintIndex moves past the value on success. ExtractJSONString returns the raw text
    // between the quotes, escapes not yet decoded.
    static int ExtractJSONString(const QString& astrText, int& aintIndex, QString& astrValue);
    static int ExtractJSONNumber(const QString& astrText, int& aintIndex, double& adblValue);
    static int ExtractJSONBoolean(const QString& astrText, int& aintIndex, bool& ablnValue);
    static int ExtractJSONNull(const QString& astrText, int& aintIndex);

    // The number text of the model: at most 15 significant digits, shortest form, "." as decimal
    // separator, never an exponent and never the locale. NaN and infinities have no text in the
    // grammar and are written as "null".
    static QString NumberToText(double adblValue);
    // Reads a number text as the model's conversions do ("." separator, optional sign, an exponent is
    // tolerated here, surrounding blanks ignored). Raises TKVLConvertError naming the text.
    static double TextToNumber(const QString& astrText);
    // Reads a 64-bit decimal integer text. Raises TKVLConvertError naming the text.
    static qint64 TextToInteger(const QString& astrText);
    // Reads a boolean text: a number is true when non-zero, else "true"/"false" in any case.
    static bool TextToBoolean(const QString& astrText);
};
