/*
 * Formats and parses group values, and holds the record tree of a drawing. Each pair is a group
 * code with a text value. The typed getters trim the text and fall back to 0, or to the current
 * time for dates, when it does not parse. TKVLDxfItem holds an identifying pair, its own pairs,
 * child items, an optional end record and an end pair, and Write emits them in that order. Reading
 * is recursive: each Read consumes its own pairs and gives the next code-0 pair back with
 * UnreadPair, so the enclosing loop decides which record it opens. Sections, tables, blocks and
 * polylines each stop at their own closing pair. Append sets parents, which lets Document walk up
 * to the root.
 */
#include "output/dxf/dxf_items.h"

#include "output/dxf/dxf.h"


#include <charconv>
#include <cmath>

// ---- value texts ----

QString DxfInt16ToString(int aintValue)
{
    // A space plus a right-aligned field of width 5. For example, 8 gives "     8", 70 gives "
    // 70" and -1 gives "    -1".
    return QStringLiteral(" %1").arg(aintValue, 5);
}

QString DxfIntegerToString(qint64 aintValue)
{
    return QString::number(aintValue);
}

QString DxfDoubleToString(double adblValue)
{
    // Infinity and NaN are written as 0.
    if (!std::isfinite(adblValue))
        adblValue = 0.0;
    char arrBuffer[32];
    // std::to_chars without a format gives the shortest text that reads back to the same double,
    // always with a "." decimal point. For example, 0.1 gives "0.1" and 1e20 gives "1e+20".
    const auto objResult = std::to_chars(arrBuffer, arrBuffer + sizeof arrBuffer, adblValue);
    return QString::fromLatin1(arrBuffer, objResult.ptr - arrBuffer);
}

QString DxfHandleToString(quint64 aintHandle)
{
    // Every entity gets one: formatted by hand, as the general formatter is the export's hot spot.
    char16_t arrDigits[16];
    int intCount = 0;
    do {
        // Digits come out least significant first and are reversed below. Short values are padded
        // to four digits: 0x2A gives "002A" and 0 gives "0000". Sixteen slots hold any 64-bit
        // value.
        arrDigits[intCount++] = u"0123456789ABCDEF"[aintHandle & 0xF];
        aintHandle >>= 4;
    } while (aintHandle != 0);
    while (intCount < 4)
        arrDigits[intCount++] = u'0';
    QString strText(intCount, Qt::Uninitialized);
    for (int i = 0; i < intCount; ++i)
        strText[i] = QChar(arrDigits[intCount - 1 - i]);
    return strText;
}

namespace {

// The Julian day number at the midnight that starts 1970-01-01.
constexpr double cdblJulianUnixEpoch = 2440588.0;
constexpr double cdblMSecsPerDay = 86400000.0;

} // namespace

double DxfDateTimeToJulian(const QDateTime& adtmValue)
{
    // The wall-clock fields as if they were UTC, so that a daylight-saving shift changes nothing.
    const QDateTime dtmWall(adtmValue.date(), adtmValue.time(), Qt::UTC);
    // Example: 12:00 on 1970-01-02 is 1.5 days past the epoch, so the result is 2440589.5.
    return cdblJulianUnixEpoch + double(dtmWall.toMSecsSinceEpoch()) / cdblMSecsPerDay;
}

QDateTime DxfJulianToDateTime(double adblJulian)
{
    // Day numbers of the years 1 to 9999.
    if (!std::isfinite(adblJulian) || adblJulian < 1721426.0 || adblJulian > 5373484.0)
        return QDateTime::currentDateTime();
    const auto intMSecs = qint64(std::llround((adblJulian - cdblJulianUnixEpoch) * cdblMSecsPerDay));
    const QDateTime dtmWall = QDateTime::fromMSecsSinceEpoch(intMSecs, Qt::UTC);
    // The result is a local-time value with the same wall-clock fields, so DxfDateTimeToJulian
    // maps it back to the same number.
    return QDateTime(dtmWall.date(), dtmWall.time());
}

// ---- pairs ----

TKVLDxfGroupCodeValue TKVLDxfGroupCodeValue::FromInt16(int aintCode, int aintValue)
{
    return {aintCode, DxfInt16ToString(aintValue)};
}

TKVLDxfGroupCodeValue TKVLDxfGroupCodeValue::FromInteger(int aintCode, qint64 aintValue)
{
    return {aintCode, DxfIntegerToString(aintValue)};
}

TKVLDxfGroupCodeValue TKVLDxfGroupCodeValue::FromDouble(int aintCode, double adblValue)
{
    return {aintCode, DxfDoubleToString(adblValue)};
}

TKVLDxfGroupCodeValue TKVLDxfGroupCodeValue::FromHandle(int aintCode, quint64 aintHandle)
{
    return {aintCode, DxfHandleToString(aintHandle)};
}

int TKVLDxfGroupCodeValue::ValueAsInteger() const
{
    // toInt gives 0 for text that is not an integer or does not fit in an int.
    return QStringView(mstrValue).trimmed().toInt();
}

double TKVLDxfGroupCodeValue::ValueAsDouble() const
{
    // QStringView::toDouble reads "." notation whatever the locale.
    bool blnOk = false;
    const double dblValue = QStringView(mstrValue).trimmed().toDouble(&blnOk);
    return blnOk ? dblValue : 0.0;
}

quint64 TKVLDxfGroupCodeValue::ValueAsHandle() const
{
    // Parsed as base 16, so "1A3" gives 419. Text that does not parse gives 0.
    return QStringView(mstrValue).trimmed().toULongLong(nullptr, 16);
}

QDateTime TKVLDxfGroupCodeValue::ValueAsDateTime() const
{
    bool blnOk = false;
    const double dblJulian = QStringView(mstrValue).trimmed().toDouble(&blnOk);
    // Unparsable text becomes -1, which fails the range check and yields the current time.
    return DxfJulianToDateTime(blnOk ? dblJulian : -1.0);
}

void TKVLDxfGroupCodeValue::SetValueAsDateTime(const QDateTime& adtmValue)
{
    mstrValue = DxfDoubleToString(DxfDateTimeToJulian(adtmValue));
}

bool TKVLDxfGroupCodeValue::Is(int aintCode, QStringView astrValue) const
{
    // Comparing the trimmed value lets padded values, such as those written by DxfInt16ToString,
    // still match.
    return mintGroupCode == aintCode && QStringView(mstrValue).trimmed() == astrValue;
}

// ---- records ----

TKVLDxfItem::~TKVLDxfItem() = default;

TKVLDxf* TKVLDxfItem::Document() const
{
    // Only the root's mobjDocument is consulted. An item with no parent returns its own.
    const TKVLDxfItem* objItem = this;
    while (objItem->mobjParent)
        objItem = objItem->mobjParent;
    return objItem->mobjDocument;
}

int TKVLDxfItem::IndexOfPair(int aintCode, int aintStart) const
{
    // A negative start is treated as 0. The scan is linear and finds the first match.
    for (int i = std::max(aintStart, 0); i < int(marrPairs.size()); ++i) {
        if (marrPairs[i].GroupCode() == aintCode)
            return i;
    }
    return -1;
}

const TKVLDxfGroupCodeValue* TKVLDxfItem::FindPair(int aintCode) const
{
    const int intIndex = IndexOfPair(aintCode);
    return intIndex < 0 ? nullptr : &marrPairs[intIndex];
}

TKVLDxfGroupCodeValue* TKVLDxfItem::FindPair(int aintCode)
{
    const int intIndex = IndexOfPair(aintCode);
    return intIndex < 0 ? nullptr : &marrPairs[intIndex];
}

QString TKVLDxfItem::PairValue(int aintCode, const QString& astrDefault) const
{
    const TKVLDxfGroupCodeValue* objPair = FindPair(aintCode);
    return objPair ? objPair->Value() : astrDefault;
}

void TKVLDxfItem::SetPairValue(int aintCode, const QString& astrValue)
{
    // Only the first pair with that code changes. A missing pair is appended at the end.
    if (TKVLDxfGroupCodeValue* objPair = FindPair(aintCode))
        objPair->SetValue(astrValue);
    else
        marrPairs.emplace_back(aintCode, astrValue);
}

quint64 TKVLDxfItem::Handle() const
{
    const TKVLDxfGroupCodeValue* objPair = FindPair(5);
    return objPair ? objPair->ValueAsHandle() : 0;
}

void TKVLDxfItem::SetHandle(quint64 aintHandle)
{
    // A missing handle is inserted at the front, so it is written right after the identifying
    // pair.
    if (TKVLDxfGroupCodeValue* objPair = FindPair(5))
        objPair->SetValueAsHandle(aintHandle);
    else
        marrPairs.insert(marrPairs.begin(), TKVLDxfGroupCodeValue::FromHandle(5, aintHandle));
}

TKVLDxfItem* TKVLDxfItem::Append(std::unique_ptr<TKVLDxfItem> aobjItem)
{
    // Takes ownership and sets the parent. The returned pointer stays valid while the item remains
    // in this list.
    aobjItem->mobjParent = this;
    marrItems.push_back(std::move(aobjItem));
    return marrItems.back().get();
}

TKVLDxfItem* TKVLDxfItem::Find(QStringView astrKey) const
{
    for (const auto& objItem : marrItems) {
        if (objItem->Key() == astrKey)
            return objItem.get();
    }
    return nullptr;
}

std::unique_ptr<TKVLDxfItem> TKVLDxfItem::Take(const TKVLDxfItem* aobjItem)
{
    for (auto it = marrItems.begin(); it != marrItems.end(); ++it) {
        if (it->get() == aobjItem) {
            // Ownership passes to the caller and the parent link is cleared. The result is null
            // when the item is not a direct child.
            std::unique_ptr<TKVLDxfItem> objTaken = std::move(*it);
            marrItems.erase(it);
            objTaken->mobjParent = nullptr;
            return objTaken;
        }
    }
    return nullptr;
}

void TKVLDxfItem::SetEndRecord(std::unique_ptr<TKVLDxfItem> aobjRecord)
{
    mobjEndRecord = std::move(aobjRecord);
    // Null is allowed and clears the end record.
    if (mobjEndRecord)
        mobjEndRecord->mobjParent = this;
}

std::unique_ptr<TKVLDxfItem> TKVLDxfItem::Clone() const
{
    // NewSame supplies the fresh item and Assign fills it with a deep copy.
    std::unique_ptr<TKVLDxfItem> objCopy = NewSame();
    objCopy->Assign(*this);
    return objCopy;
}

void TKVLDxfItem::Assign(const TKVLDxfItem& aobjSource)
{
    if (&aobjSource == this)
        return;
    // The parent and document of this item are left as they were. Children and the end record are
    // cloned and re-parented through Append and SetEndRecord.
    mobjIdent = aobjSource.mobjIdent;
    mobjEndPair = aobjSource.mobjEndPair;
    marrPairs = aobjSource.marrPairs;
    marrItems.clear();
    for (const auto& objItem : aobjSource.marrItems)
        Append(objItem->Clone());
    SetEndRecord(aobjSource.mobjEndRecord ? aobjSource.mobjEndRecord->Clone() : nullptr);
}

void TKVLDxfItem::ReadPairsToNextRecord(TKVLDxfReader& aobjReader)
{
    for (;;) {
        // Reaching the end of the text here raises a parse error. The code-0 pair that starts the
        // next record is pushed back for the caller.
        TKVLDxfGroupCodeValue objPair = aobjReader.ReadRequiredPair();
        if (objPair.GroupCode() == 0) {
            aobjReader.UnreadPair();
            return;
        }
        marrPairs.push_back(std::move(objPair));
    }
}

void TKVLDxfItem::Read(TKVLDxfReader& aobjReader)
{
    ReadPairsToNextRecord(aobjReader);
}

void TKVLDxfItem::Write(TKVLDxfWriter& aobjWriter) const
{
    // This write order mirrors the read order, so a drawing that is read and then written keeps
    // its pairs in sequence.
    aobjWriter.WritePair(mobjIdent);
    for (const TKVLDxfGroupCodeValue& objPair : marrPairs)
        aobjWriter.WritePair(objPair);
    for (const auto& objItem : marrItems)
        objItem->Write(aobjWriter);
    if (mobjEndRecord)
        mobjEndRecord->Write(aobjWriter);
    // An end pair with a negative code is not written, which serves items that have no closing
    // pair.
    if (mobjEndPair.GroupCode() >= 0)
        aobjWriter.WritePair(mobjEndPair);
}

// ---- sections ----

TKVLDxfSection::TKVLDxfSection(const QString& astrName)
    : TKVLDxfItem(TKVLDxfGroupCodeValue(0, QStringLiteral("SECTION")))
{
    mobjEndPair = TKVLDxfGroupCodeValue(0, QStringLiteral("ENDSEC"));
    // An empty name adds no code 2 pair.
    if (!astrName.isEmpty())
        AddPair(TKVLDxfGroupCodeValue(2, astrName));
}

void TKVLDxfSection::Read(TKVLDxfReader& aobjReader)
{
    // HoldsRecords picks between typed records built by NewRecord and a flat list of pairs.
    if (HoldsRecords()) {
        ReadRecords(aobjReader);
        return;
    }
    // Content without a class of its own is kept pair by pair.
    for (;;) {
        TKVLDxfGroupCodeValue objPair = aobjReader.ReadRequiredPair();
        // ENDSEC is stored as the end pair, so the section is written back the way it was read.
        if (objPair.Is(0, u"ENDSEC")) {
            mobjEndPair = std::move(objPair);
            return;
        }
        AddPair(std::move(objPair));
    }
}

std::unique_ptr<TKVLDxfItem> TKVLDxfSection::NewRecord(const TKVLDxfGroupCodeValue& aobjIdent) const
{
    // The default record is a generic item. Section types override NewRecord to build their own
    // record classes.
    return std::make_unique<TKVLDxfItem>(aobjIdent);
}

void TKVLDxfSection::ReadRecords(TKVLDxfReader& aobjReader)
{
    for (;;) {
        TKVLDxfGroupCodeValue objPair = aobjReader.ReadRequiredPair();
        // Only code-0 pairs may appear between records. Row() is the row of the value line, so
        // Row() - 1 is the code line: with the code on row 41 and the value on row 42, row 41 is
        // reported.
        if (objPair.GroupCode() != 0)
            aobjReader.RaiseInvalidCode(QString::number(objPair.GroupCode()), aobjReader.Row() - 1);
        if (objPair.Is(0, u"ENDSEC")) {
            mobjEndPair = std::move(objPair);
            return;
        }
        // The new record reads its own pairs up to the next code-0 pair.
        TKVLDxfItem* objRecord = Append(NewRecord(objPair));
        objRecord->Read(aobjReader);
    }
}

// ---- header ----

void TKVLDxfHeader::Read(TKVLDxfReader& aobjReader)
{
    TKVLDxfItem* objVariable = nullptr;
    for (;;) {
        TKVLDxfGroupCodeValue objPair = aobjReader.ReadRequiredPair();
        if (objPair.Is(0, u"ENDSEC")) {
            mobjEndPair = std::move(objPair);
            return;
        }
        // Code 9 opens a variable, and each following non-zero pair belongs to it. A code-0 pair
        // other than ENDSEC, or a value before the first code 9, raises an error.
        if (objPair.GroupCode() == 9)
            objVariable = Append(std::make_unique<TKVLDxfHeaderVariable>(std::move(objPair)));
        else if (objVariable && objPair.GroupCode() != 0)
            objVariable->AddPair(std::move(objPair));
        else
            aobjReader.RaiseInvalidCode(QString::number(objPair.GroupCode()), aobjReader.Row() - 1);
    }
}

TKVLDxfHeaderVariable* TKVLDxfHeader::Variable(QStringView astrName) const
{
    // The static_cast holds because Read and SetValue append only TKVLDxfHeaderVariable children.
    return static_cast<TKVLDxfHeaderVariable*>(Find(astrName));
}

TKVLDxfGroupCodeValue* TKVLDxfHeader::Value(QStringView astrName) const
{
    TKVLDxfHeaderVariable* objVariable = Variable(astrName);
    if (!objVariable || objVariable->Pairs().empty())
        return nullptr;
    // Only the first pair is returned. For a variable made of several pairs, that is just its
    // first value.
    return &objVariable->Pairs().front();
}

void TKVLDxfHeader::SetValue(const QString& astrName, int aintCode, const QString& astrValue)
{
    // An existing value keeps its group code, so aintCode is used only when a new pair is added.
    if (TKVLDxfGroupCodeValue* objValue = Value(astrName)) {
        objValue->SetValue(astrValue);
        return;
    }
    TKVLDxfItem* objVariable = Variable(astrName);
    if (!objVariable)
        objVariable = Append(std::make_unique<TKVLDxfHeaderVariable>(TKVLDxfGroupCodeValue(9, astrName)));
    objVariable->AddPair(TKVLDxfGroupCodeValue(aintCode, astrValue));
}

// ---- tables ----

int TKVLDxfLayer::ColorNo() const
{
    const TKVLDxfGroupCodeValue* objPair = FindPair(62);
    // Without code 62 the colour number is 256.
    return objPair ? objPair->ValueAsInteger() : 256;
}

quint32 TKVLDxfLayer::ColorRGB() const
{
    const TKVLDxfGroupCodeValue* objPair = FindPair(420);
    // Without code 420 the colour is opaque black. An existing value is parsed through
    // ValueAsInteger.
    return objPair ? quint32(objPair->ValueAsInteger()) : 0xFF000000u;
}

TKVLDxfTable::TKVLDxfTable(const QString& astrName)
    : TKVLDxfItem(TKVLDxfGroupCodeValue(0, QStringLiteral("TABLE")))
{
    mobjEndPair = TKVLDxfGroupCodeValue(0, QStringLiteral("ENDTAB"));
    if (!astrName.isEmpty())
        AddPair(TKVLDxfGroupCodeValue(2, astrName));
}

int TKVLDxfTable::MaximumNo() const
{
    const TKVLDxfGroupCodeValue* objPair = FindPair(70);
    // -1 means the table has no code 70 pair.
    return objPair ? objPair->ValueAsInteger() : -1;
}

void TKVLDxfTable::SetMaximumNo(int aintValue)
{
    // Nothing is created when code 70 is missing.
    if (TKVLDxfGroupCodeValue* objPair = FindPair(70))
        objPair->SetValueAsInt16(aintValue);
}

TKVLDxfItem* TKVLDxfTable::AppendEntity(std::unique_ptr<TKVLDxfItem> aobjEntry)
{
    // The count is kept in step with the entries: "     3" becomes "     4". A table without code
    // 70 gets no count.
    if (MaximumNo() >= 0)
        SetMaximumNo(MaximumNo() + 1);
    return Append(std::move(aobjEntry));
}

void TKVLDxfTable::Read(TKVLDxfReader& aobjReader)
{
    // The table's own pairs come first, then one record per entry.
    ReadPairsToNextRecord(aobjReader);
    // Only in the LAYER table do LAYER records become TKVLDxfLayer objects. Every other entry is
    // generic.
    const bool blnLayers = Name() == QLatin1String("LAYER");
    for (;;) {
        TKVLDxfGroupCodeValue objPair = aobjReader.ReadRequiredPair();
        if (objPair.Is(0, u"ENDTAB")) {
            mobjEndPair = std::move(objPair);
            return;
        }
        std::unique_ptr<TKVLDxfItem> objEntry;
        if (blnLayers && objPair.Is(0, u"LAYER"))
            objEntry = std::make_unique<TKVLDxfLayer>();
        else
            objEntry = std::make_unique<TKVLDxfTableEntity>();
        objEntry->SetIdent(std::move(objPair));
        Append(std::move(objEntry))->Read(aobjReader);
    }
}

TKVLDxfTable* TKVLDxfTables::Table(QStringView astrName) const
{
    // Null when nothing matches, or when the match is not a table.
    return dynamic_cast<TKVLDxfTable*>(Find(astrName));
}

std::unique_ptr<TKVLDxfItem> TKVLDxfTables::NewRecord(const TKVLDxfGroupCodeValue& aobjIdent) const
{
    auto objTable = std::make_unique<TKVLDxfTable>();
    objTable->SetIdent(aobjIdent);
    return objTable;
}

// ---- blocks and entities ----

namespace {

std::unique_ptr<TKVLDxfItem> NewEntity(const TKVLDxfGroupCodeValue& aobjIdent, bool ablnInsert)
{
    // The type is compared after trimming, the same way Is compares values.
    const QStringView strType = QStringView(aobjIdent.Value()).trimmed();
    std::unique_ptr<TKVLDxfItem> objEntity;
    if (strType == u"LINE")
        objEntity = std::make_unique<TKVLDxfLineObject>();
    else if (strType == u"POLYLINE")
        objEntity = std::make_unique<TKVLDxfPolylineObject>();
    else if (strType == u"LWPOLYLINE")
        objEntity = std::make_unique<TKVLDxfLWPolylineObject>();
    else if (strType == u"TEXT")
        objEntity = std::make_unique<TKVLDxfTextObject>();
    else if (strType == u"MTEXT")
        objEntity = std::make_unique<TKVLDxfMTextObject>();
    else if (strType == u"INSERT" && ablnInsert)
        objEntity = std::make_unique<TKVLDxfInsertObject>();
    else
        objEntity = std::make_unique<TKVLDxfEntity>();
    objEntity->SetIdent(aobjIdent);
    return objEntity;
}

} // namespace

QString TKVLDxfBlock::BlockName() const
{
    // Uses code 2 when present, and falls back to code 3 otherwise.
    if (const TKVLDxfGroupCodeValue* objName = FindPair(2))
        return objName->Value();
    return PairValue(3);
}

void TKVLDxfBlock::Read(TKVLDxfReader& aobjReader)
{
    ReadPairsToNextRecord(aobjReader);
    for (;;) {
        TKVLDxfGroupCodeValue objPair = aobjReader.ReadRequiredPair();
        if (objPair.Is(0, u"ENDBLK")) {
            // ENDBLK becomes a record with its own pairs, kept as the end record so it is written
            // after the block's entities.
            auto objEnd = std::make_unique<TKVLDxfItem>(std::move(objPair));
            objEnd->Read(aobjReader);
            SetEndRecord(std::move(objEnd));
            return;
        }
        Append(NewEntity(objPair, false))->Read(aobjReader);
    }
}

std::unique_ptr<TKVLDxfItem> TKVLDxfBlocks::NewRecord(const TKVLDxfGroupCodeValue& aobjIdent) const
{
    return std::make_unique<TKVLDxfBlock>(aobjIdent);
}

std::unique_ptr<TKVLDxfItem> TKVLDxfEntities::NewRecord(const TKVLDxfGroupCodeValue& aobjIdent) const
{
    return NewEntity(aobjIdent, true);
}

void TKVLDxfEntity::ReadSequenceEnd(TKVLDxfReader& aobjReader)
{
    TKVLDxfGroupCodeValue objPair;
    // At the end of the text there is simply no SEQEND, and no error is raised.
    if (!aobjReader.ReadPair(objPair))
        return;
    if (!objPair.Is(0, u"SEQEND")) {
        // Any other record is pushed back for the enclosing loop to read.
        aobjReader.UnreadPair();
        return;
    }
    auto objEnd = std::make_unique<TKVLDxfItem>(std::move(objPair));
    objEnd->Read(aobjReader);
    SetEndRecord(std::move(objEnd));
}

void TKVLDxfEntity::Read(TKVLDxfReader& aobjReader)
{
    ReadPairsToNextRecord(aobjReader);
    ReadSequenceEnd(aobjReader);
}

QPointF TKVLDxfEntity::Point(int aintBase) const
{
    // Y is at base + 10. A missing coordinate reads as 0, and base 10 reads codes 10 and 20.
    const TKVLDxfGroupCodeValue* objX = FindPair(aintBase);
    const TKVLDxfGroupCodeValue* objY = FindPair(aintBase + 10);
    return {objX ? objX->ValueAsDouble() : 0.0, objY ? objY->ValueAsDouble() : 0.0};
}

void TKVLDxfEntity::SetPoint(const QPointF& arecPoint, int aintBase)
{
    TKVLDxfGroupCodeValue* objX = FindPair(aintBase);
    TKVLDxfGroupCodeValue* objY = FindPair(aintBase + 10);
    if (objX && objY) {
        objX->SetValueAsDouble(arecPoint.x());
        objY->SetValueAsDouble(arecPoint.y());
        return;
    }
    // Reached only when X or Y is missing: each missing pair is appended. On an empty entity with
    // base 10 this adds 10, 20 and then 30 with "0.0".
    if (objX)
        objX->SetValueAsDouble(arecPoint.x());
    else
        AddPair(TKVLDxfGroupCodeValue::FromDouble(aintBase, arecPoint.x()));
    if (objY)
        objY->SetValueAsDouble(arecPoint.y());
    else
        AddPair(TKVLDxfGroupCodeValue::FromDouble(aintBase + 10, arecPoint.y()));
    if (!FindPair(aintBase + 20))
        AddPair(TKVLDxfGroupCodeValue(aintBase + 20, QStringLiteral("0.0")));
}

int TKVLDxfPolylineObject::AppendVertex(const QPointF& arecPoint)
{
    auto objVertex = std::make_unique<TKVLDxfVertexObject>();
    objVertex->SetPos(arecPoint);
    return AppendVertex(std::move(objVertex));
}

int TKVLDxfPolylineObject::AppendVertex(std::unique_ptr<TKVLDxfVertexObject> aobjVertex)
{
    Append(std::move(aobjVertex));
    // The index counts every child, not only vertices.
    return int(Items().size()) - 1;
}

std::vector<QPointF> TKVLDxfPolylineObject::VertexArray() const
{
    std::vector<QPointF> arrPoints;
    arrPoints.reserve(Items().size());
    for (const auto& objItem : Items()) {
        // Children that are not vertices are skipped.
        if (const auto* objVertex = dynamic_cast<const TKVLDxfVertexObject*>(objItem.get()))
            arrPoints.push_back(objVertex->Pos());
    }
    return arrPoints;
}

void TKVLDxfPolylineObject::Read(TKVLDxfReader& aobjReader)
{
    ReadPairsToNextRecord(aobjReader);
    for (;;) {
        // A polyline cut off before its SEQEND is a truncated drawing.
        TKVLDxfGroupCodeValue objPair = aobjReader.ReadRequiredPair();
        if (objPair.Is(0, u"VERTEX")) {
            auto objVertex = std::make_unique<TKVLDxfVertexObject>();
            objVertex->SetIdent(std::move(objPair));
            Append(std::move(objVertex))->Read(aobjReader);
        } else if (objPair.Is(0, u"SEQEND")) {
            auto objEnd = std::make_unique<TKVLDxfItem>(std::move(objPair));
            objEnd->Read(aobjReader);
            SetEndRecord(std::move(objEnd));
            return;
        } else {
            // Any other record ends the polyline without an end record and is pushed back.
            aobjReader.UnreadPair();
            return;
        }
    }
}

int TKVLDxfLWPolylineObject::Count() const
{
    int intPoints = 0;
    for (const TKVLDxfGroupCodeValue& objPair : Pairs())
        intPoints += objPair.GroupCode() == 10 ? 1 : 0;
    const TKVLDxfGroupCodeValue* objCount = FindPair(90);
    // The count is capped by code 90: with three code 10 pairs and 90 set to 2, it returns 2.
    return objCount ? std::min(objCount->ValueAsInteger(), intPoints) : intPoints;
}

QPointF TKVLDxfLWPolylineObject::Vertex(int aintIndex) const
{
    int intX = -1;
    int intY = -1;
    // Finds the i-th code 10 and i-th code 20 pairs independently, restarting the scan on each
    // call. A missing pair gives (0, 0).
    for (int i = 0; i <= aintIndex; ++i) {
        intX = IndexOfPair(10, intX + 1);
        intY = IndexOfPair(20, intY + 1);
        if (intX < 0 || intY < 0)
            return {};
    }
    return {Pairs()[intX].ValueAsDouble(), Pairs()[intY].ValueAsDouble()};
}

int TKVLDxfLWPolylineObject::AppendVertex(const QPointF& arecPoint)
{
    AddPair(TKVLDxfGroupCodeValue::FromDouble(10, arecPoint.x()));
    AddPair(TKVLDxfGroupCodeValue::FromDouble(20, arecPoint.y()));
    int intPoints = 0;
    for (const TKVLDxfGroupCodeValue& objPair : Pairs())
        intPoints += objPair.GroupCode() == 10 ? 1 : 0;
    // Keeps code 90 equal to the number of code 10 pairs. With two vertices before the call, 90
    // becomes 3 and the result is 2.
    if (TKVLDxfGroupCodeValue* objCount = FindPair(90))
        objCount->SetValueAsInteger(intPoints);
    else
        AddPair(TKVLDxfGroupCodeValue::FromInt16(90, intPoints));
    return intPoints - 1;
}

std::vector<QPointF> TKVLDxfLWPolylineObject::VertexArray() const
{
    std::vector<QPointF> arrPoints;
    const TKVLDxfGroupCodeValue* objX = nullptr;
    for (const TKVLDxfGroupCodeValue& objPair : Pairs()) {
        // Each code 20 pairs with the latest code 10 before it. A code 20 before any code 10 is
        // ignored.
        if (objPair.GroupCode() == 10)
            objX = &objPair;
        else if (objPair.GroupCode() == 20 && objX)
            arrPoints.emplace_back(objX->ValueAsDouble(), objPair.ValueAsDouble());
    }
    // Truncated to Count, so code 90 also limits the list.
    arrPoints.resize(std::min<std::size_t>(arrPoints.size(), std::size_t(Count())));
    return arrPoints;
}

double TKVLDxfCircleObject::Radius() const
{
    const TKVLDxfGroupCodeValue* objPair = FindPair(40);
    // A missing code 40 gives a radius of 0.
    return objPair ? objPair->ValueAsDouble() : 0.0;
}

QString TKVLDxfMTextObject::Text() const
{
    // Example: "{\fArial;Hello\Pworld}" loses its braces and the format code, and becomes "Hello"
    // CR LF "world".
    QString strRaw = RawText().trimmed();
    if (strRaw.size() >= 2 && strRaw.startsWith(QLatin1Char('{')) && strRaw.endsWith(QLatin1Char('}')))
        strRaw = strRaw.mid(1, strRaw.size() - 2);
    // Format codes end with ";" before the text they apply to.
    const qsizetype intFormat = strRaw.lastIndexOf(QLatin1Char(';'));
    // Format codes are removed only when the text starts with a backslash, cutting up to the last
    // ";".
    if (intFormat >= 0 && strRaw.startsWith(QLatin1Char('\\')))
        strRaw = strRaw.mid(intFormat + 1);
    QString strText;
    strText.reserve(strRaw.size());
    for (qsizetype i = 0; i < strRaw.size(); ++i) {
        const QChar chrChar = strRaw.at(i);
        if (chrChar != QLatin1Char('\\') || i + 1 >= strRaw.size()) {
            strText.append(chrChar);
            continue;
        }
        const QChar chrNext = strRaw.at(++i);
        // \P becomes CR LF, and any other escaped character is kept as itself, so "\{" gives "{"
        // and "\\" gives "\". A lone backslash at the end is kept.
        if (chrNext == QLatin1Char('P'))
            strText.append(QLatin1String("\r\n"));
        else
            strText.append(chrNext);
    }
    return strText;
}

void TKVLDxfMTextObject::SetText(const QString& astrText)
{
    QString strRaw = astrText;
    // Backslashes are doubled first. Otherwise the backslashes added for braces and \P would be
    // doubled as well.
    strRaw.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    strRaw.replace(QLatin1String("{"), QLatin1String("\\{"));
    strRaw.replace(QLatin1String("}"), QLatin1String("\\}"));
    // Only CR LF pairs become \P. A lone LF is left in the text.
    strRaw.replace(QLatin1String("\r\n"), QLatin1String("\\P"));
    // Example: "a{b}" CR LF "c" is stored as "{a\{b\}\Pc}", which Text turns back into the same
    // string.
    SetPairValue(1, QLatin1Char('{') + strRaw + QLatin1Char('}'));
}
