#pragma once

// The records of a DXF drawing (ASCII form). A drawing is held shallowly: every record keeps the
// ordered list of group-code/value pairs it was read with, so that a template goes back out exactly as
// it came in except where the program changed or appended pairs. The typed classes only add accessors
// for the few pairs the program needs.

#include "foundation/errors.h"

#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class TKVLDxf;
class TKVLDxfReader;
class TKVLDxfWriter;

// Anything wrong with a drawing that is not a matter of its syntax.
class EKVLDxfError : public TKVLError
{
public:
    using TKVLError::TKVLError;
};

// A text that is not an ASCII DXF drawing: "Parse error at Row: <row> "<reason>"".
class EKVLDxfParseError : public EKVLDxfError
{
public:
    using EKVLDxfError::EKVLDxfError;
};

// The value texts of the typed accessors. Numbers always use "." whatever the locale.
QString DxfInt16ToString(int aintValue);      // " %5d"
QString DxfIntegerToString(qint64 aintValue); // "%d"
QString DxfDoubleToString(double adblValue);  // the shortest text that reads back as the same double
QString DxfHandleToString(quint64 aintHandle); // "%0.4X"
// A DXF date is a Julian day number whose fraction counts from midnight (not noon): the date-time of
// the wall clock, without a time zone.
double DxfDateTimeToJulian(const QDateTime& adtmValue);
// An invalid or absurd day number gives the current time.
QDateTime DxfJulianToDateTime(double adblJulian);

// One group code and its value text (kept exactly as read, blanks included).
class TKVLDxfGroupCodeValue
{
public:
    TKVLDxfGroupCodeValue() = default;
    TKVLDxfGroupCodeValue(int aintCode, QString astrValue) : mintGroupCode(aintCode), mstrValue(std::move(astrValue))
    {
    }
    static TKVLDxfGroupCodeValue FromInt16(int aintCode, int aintValue);
    static TKVLDxfGroupCodeValue FromInteger(int aintCode, qint64 aintValue);
    static TKVLDxfGroupCodeValue FromDouble(int aintCode, double adblValue);
    static TKVLDxfGroupCodeValue FromHandle(int aintCode, quint64 aintHandle);

    int GroupCode() const { return mintGroupCode; }
    const QString& Value() const { return mstrValue; }
    void SetValue(QString astrValue) { mstrValue = std::move(astrValue); }

    // Readers are lenient: a value that is not a number reads as 0.
    int ValueAsInteger() const;
    double ValueAsDouble() const;
    quint64 ValueAsHandle() const;
    QDateTime ValueAsDateTime() const;
    void SetValueAsInt16(int aintValue) { mstrValue = DxfInt16ToString(aintValue); }
    void SetValueAsInteger(qint64 aintValue) { mstrValue = DxfIntegerToString(aintValue); }
    void SetValueAsDouble(double adblValue) { mstrValue = DxfDoubleToString(adblValue); }
    void SetValueAsHandle(quint64 aintHandle) { mstrValue = DxfHandleToString(aintHandle); }
    void SetValueAsDateTime(const QDateTime& adtmValue);

    // The value compared without its surrounding blanks.
    bool Is(int aintCode, QStringView astrValue) const;

private:
    int mintGroupCode = 0;
    QString mstrValue;
};

using TKVLDxfPairs = std::vector<TKVLDxfGroupCodeValue>;

// A record: the pair that opened it (usually code 0 with the record type), its own pairs, its child
// records, and what closes it (the SEQEND or ENDBLK record, the ENDSEC or ENDTAB pair).
class TKVLDxfItem
{
public:
    explicit TKVLDxfItem(TKVLDxfGroupCodeValue aobjIdent = {}) : mobjIdent(std::move(aobjIdent)) {}
    virtual ~TKVLDxfItem();
    TKVLDxfItem(const TKVLDxfItem&) = delete;
    TKVLDxfItem& operator=(const TKVLDxfItem&) = delete;

    const TKVLDxfGroupCodeValue& Ident() const { return mobjIdent; }
    void SetIdent(TKVLDxfGroupCodeValue aobjIdent) { mobjIdent = std::move(aobjIdent); }
    // The record type ("LAYER", "LINE"…) or, for named containers, the name the parent finds it by.
    virtual QString Key() const { return mobjIdent.Value().trimmed(); }

    TKVLDxfItem* Parent() const { return mobjParent; }
    // The document above the record, or null while it is not in one.
    TKVLDxf* Document() const;

    TKVLDxfPairs& Pairs() { return marrPairs; }
    const TKVLDxfPairs& Pairs() const { return marrPairs; }
    void AddPair(TKVLDxfGroupCodeValue aobjPair) { marrPairs.push_back(std::move(aobjPair)); }
    // Index of the first pair with the code from aintStart on; -1 when there is none.
    int IndexOfPair(int aintCode, int aintStart = 0) const;
    const TKVLDxfGroupCodeValue* FindPair(int aintCode) const;
    TKVLDxfGroupCodeValue* FindPair(int aintCode);
    QString PairValue(int aintCode, const QString& astrDefault = {}) const;
    // Replaces the value of the first pair with the code, or appends a new pair.
    void SetPairValue(int aintCode, const QString& astrValue);

    // Pair 5: 0 when absent. Setting inserts a new pair 5 at the front when there is none.
    bool HasHandle() const { return FindPair(5) != nullptr; }
    quint64 Handle() const;
    void SetHandle(quint64 aintHandle);

    const std::vector<std::unique_ptr<TKVLDxfItem>>& Items() const { return marrItems; }
    TKVLDxfItem* Append(std::unique_ptr<TKVLDxfItem> aobjItem);
    // The first child whose key is the text; null when there is none.
    TKVLDxfItem* Find(QStringView astrKey) const;
    // Removes and returns the child (null when it is not a child of this record).
    std::unique_ptr<TKVLDxfItem> Take(const TKVLDxfItem* aobjItem);

    // The record that closes this one (SEQEND, ENDBLK); null when there is none.
    TKVLDxfItem* EndRecord() const { return mobjEndRecord.get(); }
    void SetEndRecord(std::unique_ptr<TKVLDxfItem> aobjRecord);

    // A deep copy of the record as its own class.
    std::unique_ptr<TKVLDxfItem> Clone() const;
    // Copies ident, pairs, children and end of another record.
    virtual void Assign(const TKVLDxfItem& aobjSource);
    // Reads the record's content after its ident pair was read.
    virtual void Read(TKVLDxfReader& aobjReader);
    virtual void Write(TKVLDxfWriter& aobjWriter) const;

protected:
    virtual std::unique_ptr<TKVLDxfItem> NewSame() const { return std::make_unique<TKVLDxfItem>(); }
    // Reads pairs up to the next pair with code 0, which is given back to the reader.
    void ReadPairsToNextRecord(TKVLDxfReader& aobjReader);

    TKVLDxfGroupCodeValue mobjIdent;
    // The pair that ends a container (0 ENDSEC, 0 ENDTAB); code -1 when there is none.
    TKVLDxfGroupCodeValue mobjEndPair{-1, {}};

private:
    TKVLDxfItem* mobjParent = nullptr;
    TKVLDxf* mobjDocument = nullptr; // set on the sections only
    TKVLDxfPairs marrPairs;
    std::vector<std::unique_ptr<TKVLDxfItem>> marrItems;
    std::unique_ptr<TKVLDxfItem> mobjEndRecord;

    friend class TKVLDxf;
};

// ---- sections ----

// Any section without a class of its own keeps its content as raw pairs. Its first pair is its name.
class TKVLDxfSection : public TKVLDxfItem
{
public:
    explicit TKVLDxfSection(const QString& astrName = {});
    QString Name() const { return PairValue(2).trimmed(); }
    QString Key() const override { return Name(); }
    // The name pair has been read; reads up to and including 0 ENDSEC.
    void Read(TKVLDxfReader& aobjReader) override;

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfSection>(); }
    // Sections of a known kind hold records; others keep their content pair by pair.
    virtual bool HoldsRecords() const { return false; }
    // Reads records up to 0 ENDSEC; a pair with another code where a record starts is an error.
    void ReadRecords(TKVLDxfReader& aobjReader);
    virtual std::unique_ptr<TKVLDxfItem> NewRecord(const TKVLDxfGroupCodeValue& aobjIdent) const;
};

// $NAME (code 9) and its value pairs.
class TKVLDxfHeaderVariable : public TKVLDxfItem
{
public:
    using TKVLDxfItem::TKVLDxfItem;

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfHeaderVariable>(); }
};

class TKVLDxfHeader : public TKVLDxfSection
{
public:
    TKVLDxfHeader() : TKVLDxfSection(QStringLiteral("HEADER")) {}
    void Read(TKVLDxfReader& aobjReader) override;
    TKVLDxfHeaderVariable* Variable(QStringView astrName) const;
    // The first value pair of the variable; null when the variable is absent.
    TKVLDxfGroupCodeValue* Value(QStringView astrName) const;
    // Sets the first value pair of the variable, appending the variable with a pair of the code when
    // the header lacks it.
    void SetValue(const QString& astrName, int aintCode, const QString& astrValue);

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfHeader>(); }
};

class TKVLDxfClasses : public TKVLDxfSection
{
public:
    TKVLDxfClasses() : TKVLDxfSection(QStringLiteral("CLASSES")) {}

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfClasses>(); }
    bool HoldsRecords() const override { return true; }
};

// One table entry (a LAYER, LTYPE, BLOCK_RECORD… record).
class TKVLDxfTableEntity : public TKVLDxfItem
{
public:
    using TKVLDxfItem::TKVLDxfItem;

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfTableEntity>(); }
};

class TKVLDxfLayer : public TKVLDxfTableEntity
{
public:
    TKVLDxfLayer() : TKVLDxfTableEntity(TKVLDxfGroupCodeValue(0, QStringLiteral("LAYER"))) {}
    QString LayerName() const { return PairValue(2); }
    void SetLayerName(const QString& astrName) { SetPairValue(2, astrName); }
    // 256 ("by layer") when absent.
    int ColorNo() const;
    void SetColorNo(int aintColor) { SetPairValue(62, DxfInt16ToString(aintColor)); }
    // 0xFF000000 when absent.
    quint32 ColorRGB() const;
    void SetColorRGB(quint32 aintColor) { SetPairValue(420, DxfIntegerToString(aintColor)); }
    QString LinetypeName() const { return PairValue(6); }

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfLayer>(); }
};

// A table: its own pairs (name first), then its entries, then 0 ENDTAB.
class TKVLDxfTable : public TKVLDxfItem
{
public:
    explicit TKVLDxfTable(const QString& astrName = {});
    QString Name() const { return PairValue(2).trimmed(); }
    QString Key() const override { return Name(); }
    // Pair 70; -1 when absent. Setting changes an existing pair only.
    int MaximumNo() const;
    void SetMaximumNo(int aintValue);
    // Adds the entry and counts it in pair 70 when the table has one.
    TKVLDxfItem* AppendEntity(std::unique_ptr<TKVLDxfItem> aobjEntry);
    void Read(TKVLDxfReader& aobjReader) override;

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfTable>(); }
};

class TKVLDxfTables : public TKVLDxfSection
{
public:
    TKVLDxfTables() : TKVLDxfSection(QStringLiteral("TABLES")) {}
    TKVLDxfTable* Table(QStringView astrName) const;

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfTables>(); }
    bool HoldsRecords() const override { return true; }
    std::unique_ptr<TKVLDxfItem> NewRecord(const TKVLDxfGroupCodeValue& aobjIdent) const override;
};

// A BLOCK record's pairs, its entities, and its ENDBLK record.
class TKVLDxfBlock : public TKVLDxfItem
{
public:
    using TKVLDxfItem::TKVLDxfItem;
    // Pair 2, or pair 3 when there is no 2.
    QString BlockName() const;
    QString Key() const override { return BlockName(); }
    void Read(TKVLDxfReader& aobjReader) override;

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfBlock>(); }
};

class TKVLDxfBlocks : public TKVLDxfSection
{
public:
    TKVLDxfBlocks() : TKVLDxfSection(QStringLiteral("BLOCKS")) {}

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfBlocks>(); }
    bool HoldsRecords() const override { return true; }
    std::unique_ptr<TKVLDxfItem> NewRecord(const TKVLDxfGroupCodeValue& aobjIdent) const override;
};

class TKVLDxfEntities : public TKVLDxfSection
{
public:
    TKVLDxfEntities() : TKVLDxfSection(QStringLiteral("ENTITIES")) {}

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfEntities>(); }
    bool HoldsRecords() const override { return true; }
    std::unique_ptr<TKVLDxfItem> NewRecord(const TKVLDxfGroupCodeValue& aobjIdent) const override;
};

class TKVLDxfObjects : public TKVLDxfSection
{
public:
    TKVLDxfObjects() : TKVLDxfSection(QStringLiteral("OBJECTS")) {}

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfObjects>(); }
    bool HoldsRecords() const override { return true; }
};

// ---- entities ----

// An entity record; one directly followed by 0 SEQEND keeps that record as its end record.
class TKVLDxfEntity : public TKVLDxfItem
{
public:
    using TKVLDxfItem::TKVLDxfItem;
    void Read(TKVLDxfReader& aobjReader) override;

    // Points of the 10/20/30 series (or 11/21/31 with aintBase 11): when both X and Y exist their
    // values are replaced, otherwise the missing ones are appended; a missing Z is appended as 0.
    QPointF Point(int aintBase = 10) const;
    void SetPoint(const QPointF& arecPoint, int aintBase = 10);

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfEntity>(); }
    // Reads a directly following 0 SEQEND as the end record.
    void ReadSequenceEnd(TKVLDxfReader& aobjReader);
};

class TKVLDxfVertexObject : public TKVLDxfEntity
{
public:
    TKVLDxfVertexObject() : TKVLDxfEntity(TKVLDxfGroupCodeValue(0, QStringLiteral("VERTEX"))) {}
    QPointF Pos() const { return Point(); }
    void SetPos(const QPointF& arecPoint) { SetPoint(arecPoint); }
    void Read(TKVLDxfReader& aobjReader) override { TKVLDxfItem::Read(aobjReader); }

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfVertexObject>(); }
};

// POLYLINE, its VERTEX records (the children) and its SEQEND.
class TKVLDxfPolylineObject : public TKVLDxfEntity
{
public:
    TKVLDxfPolylineObject() : TKVLDxfEntity(TKVLDxfGroupCodeValue(0, QStringLiteral("POLYLINE"))) {}
    int AppendVertex(const QPointF& arecPoint);
    int AppendVertex(std::unique_ptr<TKVLDxfVertexObject> aobjVertex);
    std::vector<QPointF> VertexArray() const;
    void Read(TKVLDxfReader& aobjReader) override;

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfPolylineObject>(); }
};

class TKVLDxfLWPolylineObject : public TKVLDxfEntity
{
public:
    TKVLDxfLWPolylineObject() : TKVLDxfEntity(TKVLDxfGroupCodeValue(0, QStringLiteral("LWPOLYLINE"))) {}
    // The smaller of pair 90 and the number of 10 pairs.
    int Count() const;
    QPointF Vertex(int aintIndex) const;
    // Appends a 10 and a 20 pair and keeps pair 90 equal to the number of vertices.
    int AppendVertex(const QPointF& arecPoint);
    std::vector<QPointF> VertexArray() const;

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override
    {
        return std::make_unique<TKVLDxfLWPolylineObject>();
    }
};

class TKVLDxfLineObject : public TKVLDxfEntity
{
public:
    TKVLDxfLineObject() : TKVLDxfEntity(TKVLDxfGroupCodeValue(0, QStringLiteral("LINE"))) {}
    QPointF FromPos() const { return Point(10); }
    void SetFromPos(const QPointF& arecPoint) { SetPoint(arecPoint, 10); }
    QPointF ToPos() const { return Point(11); }
    void SetToPos(const QPointF& arecPoint) { SetPoint(arecPoint, 11); }

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfLineObject>(); }
};

class TKVLDxfCircleObject : public TKVLDxfEntity
{
public:
    TKVLDxfCircleObject() : TKVLDxfEntity(TKVLDxfGroupCodeValue(0, QStringLiteral("CIRCLE"))) {}
    QPointF Pos() const { return Point(); }
    void SetPos(const QPointF& arecPoint) { SetPoint(arecPoint); }
    double Radius() const;
    void SetRadius(double adblRadius) { SetPairValue(40, DxfDoubleToString(adblRadius)); }

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfCircleObject>(); }
};

class TKVLDxfTextObject : public TKVLDxfEntity
{
public:
    TKVLDxfTextObject() : TKVLDxfEntity(TKVLDxfGroupCodeValue(0, QStringLiteral("TEXT"))) {}
    QString Text() const { return PairValue(1); }
    void SetText(const QString& astrText) { SetPairValue(1, astrText); }
    QPointF Pos() const { return Point(); }
    void SetPos(const QPointF& arecPoint) { SetPoint(arecPoint); }

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfTextObject>(); }
};

class TKVLDxfMTextObject : public TKVLDxfEntity
{
public:
    TKVLDxfMTextObject() : TKVLDxfEntity(TKVLDxfGroupCodeValue(0, QStringLiteral("MTEXT"))) {}
    QString RawText() const { return PairValue(1); }
    // The text without its braces, format codes and escapes; CR LF for "\P".
    QString Text() const;
    // Escapes "\", "{" and "}", turns CR LF into "\P" and wraps the whole in braces.
    void SetText(const QString& astrText);
    QPointF Pos() const { return Point(); }
    void SetPos(const QPointF& arecPoint) { SetPoint(arecPoint); }

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfMTextObject>(); }
};

class TKVLDxfInsertObject : public TKVLDxfEntity
{
public:
    TKVLDxfInsertObject() : TKVLDxfEntity(TKVLDxfGroupCodeValue(0, QStringLiteral("INSERT"))) {}
    QString BlockName() const { return PairValue(2); }

protected:
    std::unique_ptr<TKVLDxfItem> NewSame() const override { return std::make_unique<TKVLDxfInsertObject>(); }
};
