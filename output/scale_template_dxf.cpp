/*
 * Generates DXF scale sheet templates. WriteScaleTemplates reads "Scale.conf" from the scale
 * folder and, for each listed format and export scale, builds a TScaleSheet from that scale's
 * entry and saves the drawing made by BuildScaleTemplate. TTemplateBuilder assembles one drawing
 * in the order header, classes, tables, blocks, entities, objects; the classes, blocks and objects
 * sections appear only for versions DxfVersionIsModern accepts. One handle counter feeds every
 * table, entry, block, entity and dictionary. The block record handles taken in BuildTables are
 * needed by BuildBlocks and by each entity, so the tables must be built first.
 */
#include "output/scale_template_dxf.h"

#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"

#include <QDir>

#include <cmath>

// The geometry reads the same entry as the sheet, under the scale's "Name". The sheet size is read
// as given; BuildScaleTemplate later rejects a sheet whose width or height is not positive.
TScaleSheet TScaleSheet::FromDictionary(const TKVLDataObjectDictionary& aobjEntry, const TKVLFmxLang& aobjLang)
{
    TScaleSheet objSheet;
    objSheet.mobjGeometry =
        TScaleGeometry::Read(aobjEntry, aobjEntry.ReadAsString(QStringLiteral("Name")), aobjLang);
    objSheet.mdblWidth = aobjEntry.ReadAsFloat(QStringLiteral("SheetWidth"));
    objSheet.mdblHeight = aobjEntry.ReadAsFloat(QStringLiteral("SheetHeight"));
    objSheet.mstrName = aobjEntry.ReadAsString(QStringLiteral("Name"));
    objSheet.mstrTitle = aobjEntry.ReadAsString(QStringLiteral("Title"));
    objSheet.mstrAxisA = aobjEntry.ReadAsString(QStringLiteral("AxisA"));
    objSheet.mstrAxisS = aobjEntry.ReadAsString(QStringLiteral("AxisS"));
    objSheet.mstrFontFile = aobjEntry.ReadAsString(QStringLiteral("Font"));
    // Labels listed in the entry are taken in order as strings. A present but empty array leaves
    // the list empty, and AddSheet then falls back to the labels of a default-constructed
    // language.
    if (const TKVLDataObjectArray* arrLabels = aobjEntry.GetArray(QStringLiteral("TitleBlock"))) {
        for (int i = 0; i < arrLabels->GetCount(); ++i)
            objSheet.marrTitleBlockLabels.append(arrLabels->GetValue(i)->GetAsString());
    } else {
        objSheet.marrTitleBlockLabels = SheetTitleBlockLabels(aobjLang);
    }
    return objSheet;
}

// Starts with the labels of the study title block. They are built from an empty data object and a
// null date, because only the labels are used. Then come "Study" and "Scale", looked up under
// "TitleBlock."; the bare key is used when the language has no text for it.
QStringList SheetTitleBlockLabels(const TKVLFmxLang& aobjLang)
{
    QStringList arrLabels;
    for (const TTitleBlockEntry& objEntry : StudyTitleBlockEntries(TKVLDataObject(), aobjLang, QDateTime()))
        arrLabels.append(objEntry.mstrLabel);
    for (const char* apszKey : {"Study", "Scale"}) {
        const QString strLabel = aobjLang.LabelText(QStringLiteral("TitleBlock.") + QLatin1String(apszKey));
        arrLabels.append(strLabel.isEmpty() ? QString::fromLatin1(apszKey) : strLabel);
    }
    return arrLabels;
}

// The layout works in a y-down frame from the sheet's top: a 90 wide box whose right and bottom
// edges lie 10 inside the sheet. If the cells fill 3 rows of 7, a 420 by 297 sheet puts the box at
// x 320, y 266, width 90, height 21.
std::vector<TTitleBlockCell> SheetTitleBlockCells(double adblSheetWidth, double adblSheetHeight,
                                                  std::vector<TTitleBlockEntry> aarrEntries)
{
    constexpr double cdblMargin = 10.0;
    constexpr double cdblWidth = 90.0;
    constexpr double cdblRow = 7.0;
    constexpr int cintColumns = 2;
    // Pads with empty entries or drops extra ones, so the layout always gets exactly
    // cintSheetTitleBlockCells entries.
    aarrEntries.resize(std::size_t(cintSheetTitleBlockCells));
    const double dblHeight = TitleBlockRows(cintSheetTitleBlockCells, cintColumns) * cdblRow;
    const QRectF recBox(adblSheetWidth - cdblMargin - cdblWidth, adblSheetHeight - cdblMargin - dblHeight,
                        cdblWidth, dblHeight);
    return LayoutTitleBlock(aarrEntries, recBox, cintColumns);
}

// Maps a format tag, ignoring case, to the $ACADVER string. An unknown tag returns an empty
// string, which WriteScaleTemplates turns into an error.
QString DxfVersionOfFormat(const QString& astrVersionTag)
{
    static const std::pair<const char*, const char*> carrVersions[] = {
        {"R12", "AC1009"},  {"2000", "AC1015"}, {"2004", "AC1018"}, {"2007", "AC1021"},
        {"2010", "AC1024"}, {"2013", "AC1027"}, {"2018", "AC1032"},
    };
    for (const auto& [pszTag, pszVersion] : carrVersions) {
        if (astrVersionTag.compare(QLatin1String(pszTag), Qt::CaseInsensitive) == 0)
            return QLatin1String(pszVersion);
    }
    return {};
}

namespace {

// The moment every generated template claims as its creation: the export stamps its own.
const QDateTime cdtmTemplateDate(QDate(2026, 1, 1), QTime(0, 0));

// Text heights and margins in drawing units. The two cell heights size the label and value texts
// inside each title block cell.
constexpr double cdblTextHeight = 2.5;
constexpr double cdblTitleHeight = 3.5;
constexpr double cdblFrameMargin = 10.0;
constexpr double cdblCellLabelHeight = 1.5;
constexpr double cdblCellValueHeight = 2.5;

using TPair = TKVLDxfGroupCodeValue;

// Shorthands for a group code paired with a real, a 16-bit integer or a Latin-1 text.
TPair Real(int aintCode, double adblValue)
{
    return TPair::FromDouble(aintCode, adblValue);
}

TPair Short(int aintCode, int aintValue)
{
    return TPair::FromInt16(aintCode, aintValue);
}

TPair Text(int aintCode, const char* apszValue)
{
    return TPair(aintCode, QString::fromLatin1(apszValue));
}

// "1", "0.01", "10000": the numbers printed at the decade lines.
QString DecadeNumber(double adblValue)
{
    // Values below 1 get round(-log10) decimals: 0.01 gives log10 -2, so 2 decimals and "0.01".
    // Values of 1 and above get none, so 10000 prints as "10000".
    return QString::number(adblValue, 'f', adblValue < 1.0 ? int(std::lround(-std::log10(adblValue))) : 0);
}

// Builds one sheet. Handles are counted here and end up in $HANDSEED.
class TTemplateBuilder
{
public:
    // The version fixes modern layout and text encoding once, at construction. The sheet is held
    // by reference, so it must outlive the builder; BuildScaleTemplate builds and uses the builder
    // within one expression.
    TTemplateBuilder(const TScaleSheet& aobjSheet, const QString& astrVersion)
        : mobjSheet(aobjSheet), mstrVersion(astrVersion), mblnModern(DxfVersionIsModern(astrVersion)),
          mblnUtf8(DxfVersionHasLongNames(astrVersion))
    {
    }

    // The section order matters. BuildTables records the model and paper space record handles that
    // BuildBlocks and AddSheet use as owners. SetNextHandle gets the counter only after the last
    // section, when it lies past every handle handed out.
    std::unique_ptr<TKVLDxf> Build()
    {
        auto objDxf = std::make_unique<TKVLDxf>();
        objDxf->SetEncoding(mblnUtf8 ? TKVLTextEncoding::Utf8() : TKVLTextEncoding::Ansi());
        auto objHeader = std::make_unique<TKVLDxfHeader>();
        TKVLDxfHeader* objHeaderPtr = objHeader.get();
        // The header is placed in the drawing first and then filled through the raw pointer. The
        // pointer stays valid because the drawing now owns the object.
        objDxf->SetSection(std::move(objHeader));
        FillHeader(*objHeaderPtr);
        if (mblnModern)
            objDxf->SetSection(std::make_unique<TKVLDxfClasses>());
        objDxf->SetSection(BuildTables());
        if (mblnModern)
            objDxf->SetSection(BuildBlocks());
        auto objEntities = std::make_unique<TKVLDxfEntities>();
        AddSheet(*objEntities);
        objDxf->SetSection(std::move(objEntities));
        if (mblnModern)
            objDxf->SetSection(BuildObjects());
        objDxf->SetNextHandle(mintNextHandle);
        return objDxf;
    }

private:
    // Handles start at 1. Each call returns the current value and then counts on, so no handle
    // repeats within a drawing.
    quint64 NewHandle() { return mintNextHandle++; }

    QString DrawingText(const QString& astrText) const { return DxfDrawingText(astrText, mstrVersion); }

    void FillHeader(TKVLDxfHeader& aobjHeader)
    {
        // One header variable: its name under group code 9, followed by its value pairs in the
        // given order.
        const auto Set = [&](const char* apszName, std::initializer_list<TPair> aarrValues) {
            auto objVariable = std::make_unique<TKVLDxfHeaderVariable>(Text(9, apszName));
            for (const TPair& objPair : aarrValues)
                objVariable->AddPair(objPair);
            aobjHeader.Append(std::move(objVariable));
        };
        Set("$ACADVER", {TPair(1, mstrVersion)});
        if (mblnModern)
            Set("$ACADMAINTVER", {Short(70, 0)});
        Set("$DWGCODEPAGE", {Text(3, "ANSI_1252")});
        Set("$INSBASE", {Real(10, 0), Real(20, 0), Real(30, 0)});
        Set("$EXTMIN", {Real(10, 0), Real(20, 0), Real(30, 0)});
        // The extents and limits span the full sheet from the origin, in the sheet's width and
        // height.
        Set("$EXTMAX", {Real(10, mobjSheet.mdblWidth), Real(20, mobjSheet.mdblHeight), Real(30, 0)});
        Set("$LIMMIN", {Real(10, 0), Real(20, 0)});
        Set("$LIMMAX", {Real(10, mobjSheet.mdblWidth), Real(20, mobjSheet.mdblHeight)});
        Set("$TEXTSTYLE", {Text(7, mblnModern ? "Standard" : "STANDARD")});
        Set("$CLAYER", {Text(8, "0")});
        // Modern versions get the units, measurement, user-time and last-saved-by variables. Older
        // versions get $HANDLING instead.
        if (mblnModern) {
            Set("$INSUNITS", {Short(70, 4)});
            Set("$MEASUREMENT", {Short(70, 1)});
        } else {
            Set("$HANDLING", {Short(70, 1)});
        }
        // Creation and update share one fixed Julian value, so the header dates don't change from
        // one generation to the next.
        const double dblDate = DxfDateTimeToJulian(cdtmTemplateDate);
        Set("$TDCREATE", {Real(40, dblDate)});
        Set("$TDUPDATE", {Real(40, dblDate)});
        if (mblnModern) {
            Set("$TDUCREATE", {Real(40, dblDate)});
            Set("$TDUUPDATE", {Real(40, dblDate)});
            Set("$LASTSAVEDBY", {Text(1, "")});
        }
        Set("$HANDSEED", {TPair::FromHandle(5, 0)});
    }

    // ---- tables ----

    std::unique_ptr<TKVLDxfItem> NewTable(const char* apszName, quint64& aintHandle)
    {
        // Takes a fresh handle and reports it through aintHandle, so the caller can name the table
        // as owner of its entries. Every NewTable call overwrites that variable, so a table's
        // entries must be added before the next table is started. The zero count pair comes last.
        auto objTable = std::make_unique<TKVLDxfTable>(QString::fromLatin1(apszName));
        aintHandle = NewHandle();
        objTable->AddPair(TPair::FromHandle(5, aintHandle));
        if (mblnModern) {
            objTable->AddPair(Text(330, "0"));
            objTable->AddPair(Text(100, "AcDbSymbolTable"));
        }
        objTable->AddPair(Short(70, 0));
        return objTable;
    }

    // A table entry with its handle, owner and subclass markers.
    template <typename TEntry = TKVLDxfTableEntity>
    TKVLDxfItem& AddEntry(TKVLDxfItem& aobjTable, quint64 aintTable, const char* apszType, const char* apszSubclass,
                          const QString& astrName)
    {
        // DIMSTYLE entries carry their handle under 105; all others use 5. Modern versions add the
        // owning table's handle and two subclass markers. The zero flags pair is always appended
        // last, and BuildTables relies on that when it strips it from block records. The
        // static_cast holds because every table passed in comes from NewTable.
        auto objEntry = std::make_unique<TEntry>();
        objEntry->SetIdent(Text(0, apszType));
        const bool blnDimStyle = qstrcmp(apszType, "DIMSTYLE") == 0;
        objEntry->AddPair(TPair::FromHandle(blnDimStyle ? 105 : 5, NewHandle()));
        if (mblnModern) {
            objEntry->AddPair(TPair::FromHandle(330, aintTable));
            objEntry->AddPair(Text(100, "AcDbSymbolTableRecord"));
            objEntry->AddPair(Text(100, apszSubclass));
        }
        objEntry->AddPair(TPair(2, astrName));
        objEntry->AddPair(Short(70, 0));
        return *static_cast<TKVLDxfTable&>(aobjTable).AppendEntity(std::move(objEntry));
    }

    // Picks the mixed-case spelling for modern versions and the upper-case one for older versions.
    QString Name(const char* apszModern, const char* apszOld) const
    {
        return QString::fromLatin1(mblnModern ? apszModern : apszOld);
    }

    // Tables go in the order VPORT, LTYPE, LAYER, STYLE, VIEW, UCS, APPID, then DIMSTYLE and
    // BLOCK_RECORD for modern versions. One intTable variable is reused for each table's handle.
    std::unique_ptr<TKVLDxfTables> BuildTables()
    {
        auto objTables = std::make_unique<TKVLDxfTables>();
        quint64 intTable = 0;

        auto objVports = NewTable("VPORT", intTable);
        // The active viewport is centred on the sheet. The view height is 1.1 times the sheet
        // height and the aspect is width over height: for 420 by 297 that gives centre 210, 148.5,
        // height 326.7 and aspect about 1.414.
        TKVLDxfItem& objActive = AddEntry(*objVports, intTable, "VPORT", "AcDbViewportTableRecord", QStringLiteral("*ACTIVE"));
        for (const TPair& objPair :
             {Real(10, 0), Real(20, 0), Real(11, 1), Real(21, 1), Real(12, mobjSheet.mdblWidth / 2),
              Real(22, mobjSheet.mdblHeight / 2), Real(13, 0), Real(23, 0), Real(14, 10), Real(24, 10), Real(15, 10),
              Real(25, 10), Real(16, 0), Real(26, 0), Real(36, 1), Real(17, 0), Real(27, 0), Real(37, 0),
              Real(40, mobjSheet.mdblHeight * 1.1), Real(41, mobjSheet.mdblWidth / mobjSheet.mdblHeight), Real(42, 50),
              Real(43, 0), Real(44, 0), Real(50, 0), Real(51, 0), Short(71, 0), Short(72, 100), Short(73, 1),
              Short(74, 3), Short(75, 0), Short(76, 0), Short(77, 0), Short(78, 0)})
            objActive.AddPair(objPair);
        objTables->Append(std::move(objVports));

        auto objLtypes = NewTable("LTYPE", intTable);
        // Each linetype gets its description under group 3 and the same fixed pattern pairs.
        // Modern versions put ByBlock and ByLayer ahead of Continuous.
        const auto AddLinetype = [&](const QString& astrName, const char* apszDescription) {
            TKVLDxfItem& objType = AddEntry(*objLtypes, intTable, "LTYPE", "AcDbLinetypeTableRecord", astrName);
            for (const TPair& objPair : {Text(3, apszDescription), Short(72, 65), Short(73, 0), Real(40, 0)})
                objType.AddPair(objPair);
        };
        if (mblnModern) {
            AddLinetype(QStringLiteral("ByBlock"), "");
            AddLinetype(QStringLiteral("ByLayer"), "");
        }
        AddLinetype(Name("Continuous", "CONTINUOUS"), "Solid line");
        objTables->Append(std::move(objLtypes));

        auto objLayers = NewTable("LAYER", intTable);
        // Layer 0 comes first: the export copies it for every new layer.
        for (const auto& [strName, intColor] : LayerList()) {
            // The layer's linetype comes from the same Name call as the LTYPE entry, so the
            // reference matches in either spelling. Only modern versions get the 370 pair.
            TKVLDxfItem& objLayer = AddEntry<TKVLDxfLayer>(*objLayers, intTable, "LAYER", "AcDbLayerTableRecord", strName);
            objLayer.AddPair(Short(62, intColor));
            objLayer.AddPair(TPair(6, Name("Continuous", "CONTINUOUS")));
            if (mblnModern)
                objLayer.AddPair(Short(370, -3));
        }
        objTables->Append(std::move(objLayers));

        auto objStyles = NewTable("STYLE", intTable);
        // A single text style. Its height pair uses cdblTextHeight, and its font is the sheet's
        // font file, or "txt" when the sheet names none.
        TKVLDxfItem& objStyle = AddEntry(*objStyles, intTable, "STYLE", "AcDbTextStyleTableRecord", Name("Standard", "STANDARD"));
        for (const TPair& objPair :
             {Real(40, 0), Real(41, 1), Real(50, 0), Short(71, 0), Real(42, cdblTextHeight),
              TPair(3, mobjSheet.mstrFontFile.isEmpty() ? QStringLiteral("txt") : mobjSheet.mstrFontFile),
              Text(4, "")})
            objStyle.AddPair(objPair);
        objTables->Append(std::move(objStyles));

        // VIEW and UCS carry only their handle, owner and zero count; they have no entries.
        objTables->Append(NewTable("VIEW", intTable));
        objTables->Append(NewTable("UCS", intTable));

        auto objAppIds = NewTable("APPID", intTable);
        AddEntry(*objAppIds, intTable, "APPID", "AcDbRegAppTableRecord", QStringLiteral("ACAD"));
        objTables->Append(std::move(objAppIds));

        if (mblnModern) {
            auto objDimStyles = NewTable("DIMSTYLE", intTable);
            // The DIMSTYLE table gets an extra subclass marker after the count pair that NewTable
            // wrote.
            objDimStyles->AddPair(Text(100, "AcDbDimStyleTable"));
            AddEntry(*objDimStyles, intTable, "DIMSTYLE", "AcDbDimStyleTableRecord", QStringLiteral("Standard"));
            objTables->Append(std::move(objDimStyles));

            auto objRecords = NewTable("BLOCK_RECORD", intTable);
            mintBlockRecordTable = intTable;
            TKVLDxfItem& objModel =
                AddEntry(*objRecords, intTable, "BLOCK_RECORD", "AcDbBlockTableRecord", QStringLiteral("*Model_Space"));
            // These record handles become the owners of the matching BLOCK and ENDBLK in
            // BuildBlocks. The model space handle also owns every sheet entity in AddEntityStart.
            mintModelSpaceRecord = objModel.Handle();
            TKVLDxfItem& objPaper =
                AddEntry(*objRecords, intTable, "BLOCK_RECORD", "AcDbBlockTableRecord", QStringLiteral("*Paper_Space"));
            mintPaperSpaceRecord = objPaper.Handle();
            // Block records carry no flags pair.
            for (TKVLDxfItem* objRecord : {&objModel, &objPaper})
                objRecord->Pairs().pop_back();
            objTables->Append(std::move(objRecords));
        }
        return objTables;
    }

    std::vector<std::pair<QString, int>> LayerList() const
    {
        // Layer "0" first, then the four sheet layers. Name receives the same text in both slots,
        // so layer names don't vary with the version.
        return {{QStringLiteral("0"), 7},
                {Name("SCALE-FRAME", "SCALE-FRAME"), 7},
                {Name("SCALE-DECADE", "SCALE-DECADE"), 8},
                {Name("SCALE-MINOR", "SCALE-MINOR"), 9},
                {Name("SCALE-TEXT", "SCALE-TEXT"), 7}};
    }

    // ---- blocks and objects (from AC1015) ----

    std::unique_ptr<TKVLDxfBlocks> BuildBlocks()
    {
        // For model and paper space, one empty BLOCK and its ENDBLK, both owned by the space's
        // record handle. The block handle is drawn before the end handle.
        auto objBlocks = std::make_unique<TKVLDxfBlocks>();
        for (const auto& [pszName, intRecord] : {std::pair{"*Model_Space", mintModelSpaceRecord},
                                                 std::pair{"*Paper_Space", mintPaperSpaceRecord}}) {
            auto objBlock = std::make_unique<TKVLDxfBlock>(Text(0, "BLOCK"));
            for (const TPair& objPair :
                 {TPair::FromHandle(5, NewHandle()), TPair::FromHandle(330, intRecord), Text(100, "AcDbEntity"),
                  Text(8, "0"), Text(100, "AcDbBlockBegin"), Text(2, pszName), Short(70, 0), Real(10, 0), Real(20, 0),
                  Real(30, 0), Text(3, pszName), Text(1, "")})
                objBlock->AddPair(objPair);
            auto objEnd = std::make_unique<TKVLDxfItem>(Text(0, "ENDBLK"));
            for (const TPair& objPair : {TPair::FromHandle(5, NewHandle()), TPair::FromHandle(330, intRecord),
                                         Text(100, "AcDbEntity"), Text(8, "0"), Text(100, "AcDbBlockEnd")})
                objEnd->AddPair(objPair);
            objBlock->SetEndRecord(std::move(objEnd));
            objBlocks->Append(std::move(objBlock));
        }
        return objBlocks;
    }

    std::unique_ptr<TKVLDxfObjects> BuildObjects()
    {
        auto objObjects = std::make_unique<TKVLDxfObjects>();
        // Both handles are drawn first, so the root can point at the group dictionary and the
        // group dictionary can name the root as owner.
        const quint64 intRoot = NewHandle();
        const quint64 intGroups = NewHandle();
        auto objRoot = std::make_unique<TKVLDxfItem>(Text(0, "DICTIONARY"));
        // The root dictionary has owner "0" and a single entry, ACAD_GROUP, which points at the
        // empty group dictionary.
        for (const TPair& objPair : {TPair::FromHandle(5, intRoot), Text(330, "0"), Text(100, "AcDbDictionary"),
                                     Short(281, 1), Text(3, "ACAD_GROUP"), TPair::FromHandle(350, intGroups)})
            objRoot->AddPair(objPair);
        auto objGroups = std::make_unique<TKVLDxfItem>(Text(0, "DICTIONARY"));
        for (const TPair& objPair : {TPair::FromHandle(5, intGroups), TPair::FromHandle(330, intRoot),
                                     Text(100, "AcDbDictionary"), Short(281, 1)})
            objGroups->AddPair(objPair);
        objObjects->Append(std::move(objRoot));
        objObjects->Append(std::move(objGroups));
        return objObjects;
    }

    // ---- the sheet ----

    void AddEntityStart(TKVLDxfItem& aobjEntity, const QString& astrLayer, const char* apszSubclass)
    {
        // Modern entities get handle, owner, AcDbEntity, layer and subclass, in that order. Older
        // versions keep only the handle and the layer.
        aobjEntity.AddPair(TPair::FromHandle(5, NewHandle()));
        if (mblnModern) {
            aobjEntity.AddPair(TPair::FromHandle(330, mintModelSpaceRecord));
            aobjEntity.AddPair(Text(100, "AcDbEntity"));
        }
        aobjEntity.AddPair(TPair(8, astrLayer));
        if (mblnModern)
            aobjEntity.AddPair(Text(100, apszSubclass));
    }

    void AddLine(TKVLDxfItem& aobjEntities, const QString& astrLayer, const QPointF& arecFrom, const QPointF& arecTo)
    {
        // Lines lie in the plane z = 0.
        auto objLine = std::make_unique<TKVLDxfLineObject>();
        AddEntityStart(*objLine, astrLayer, "AcDbLine");
        for (const TPair& objPair : {Real(10, arecFrom.x()), Real(20, arecFrom.y()), Real(30, 0), Real(11, arecTo.x()),
                                     Real(21, arecTo.y()), Real(31, 0)})
            objLine->AddPair(objPair);
        aobjEntities.Append(std::move(objLine));
    }

    void AddRect(TKVLDxfItem& aobjEntities, const QString& astrLayer, double adblLeft, double adblBottom,
                 double adblRight, double adblTop)
    {
        // Four separate LINE entities, each with its own handle, running counter-clockwise from
        // the bottom-left corner.
        AddLine(aobjEntities, astrLayer, {adblLeft, adblBottom}, {adblRight, adblBottom});
        AddLine(aobjEntities, astrLayer, {adblRight, adblBottom}, {adblRight, adblTop});
        AddLine(aobjEntities, astrLayer, {adblRight, adblTop}, {adblLeft, adblTop});
        AddLine(aobjEntities, astrLayer, {adblLeft, adblTop}, {adblLeft, adblBottom});
    }

    // Horizontal alignment 0 left, 1 centre, 2 right; vertical 0 baseline, 2 middle.
    void AddText(TKVLDxfItem& aobjEntities, const QPointF& arecAt, double adblHeight, const QString& astrText,
                 int aintHAlign, int aintVAlign, double adblRotation = 0.0)
    {
        // An empty text adds no entity and takes no handle, so a missing axis title or an empty
        // cell value simply leaves nothing drawn.
        if (astrText.isEmpty())
            return;
        auto objText = std::make_unique<TKVLDxfTextObject>();
        AddEntityStart(*objText, QStringLiteral("SCALE-TEXT"), "AcDbText");
        for (const TPair& objPair : {Real(10, arecAt.x()), Real(20, arecAt.y()), Real(30, 0), Real(40, adblHeight),
                                     TPair(1, DrawingText(astrText))})
            objText->AddPair(objPair);
        if (adblRotation != 0.0)
            objText->AddPair(Real(50, adblRotation));
        if (aintHAlign != 0)
            objText->AddPair(Short(72, aintHAlign));
        // Any non-default alignment repeats the insertion point as the alignment point. The
        // horizontal code is placed before the second AcDbText marker and the vertical code after
        // it.
        if (aintHAlign != 0 || aintVAlign != 0) {
            for (const TPair& objPair : {Real(11, arecAt.x()), Real(21, arecAt.y()), Real(31, 0)})
                objText->AddPair(objPair);
        }
        if (mblnModern)
            objText->AddPair(Text(100, "AcDbText"));
        if (aintVAlign != 0)
            objText->AddPair(Short(73, aintVAlign));
        aobjEntities.Append(std::move(objText));
    }

    void AddSheet(TKVLDxfItem& aobjEntities)
    {
        const TScaleGeometry& objGeometry = mobjSheet.mobjGeometry;
        const TChartRect recRect = objGeometry.DrawingRect();
        const QString strFrame = QStringLiteral("SCALE-FRAME");
        const QString strDecade = QStringLiteral("SCALE-DECADE");
        const QString strMinor = QStringLiteral("SCALE-MINOR");

        // Grid: a line at every 1..9 times a power of ten inside the ranges; decades on their own layer.
        const auto Grid = [&](double adblMin, double adblMax, auto aevtLine) {
            // The epsilons stop values stored slightly off a decade from moving the power range.
            // For a range 0.1 to 1000, the powers run from -1 to 3 and yield 0.1 to 9000. The
            // range check then drops 2000 to 9000, which leaves decade lines at 0.1, 1, 10, 100
            // and 1000. The minimum must be positive for log10.
            const int intFirst = int(std::floor(std::log10(adblMin) + 1e-6));
            const int intLast = int(std::ceil(std::log10(adblMax) - 1e-6));
            for (int intPower = intFirst; intPower <= intLast; ++intPower) {
                for (int intStep = 1; intStep <= 9; ++intStep) {
                    const double dblValue = intStep * std::pow(10.0, intPower);
                    // The range is kept in 32-bit floats: 0.1 comes back as 0.100000001, so a decade
                    // is compared with a tolerance a float can resolve.
                    if (dblValue < adblMin * (1 - 1e-6) || dblValue > adblMax * (1 + 1e-6))
                        continue;
                    aevtLine(dblValue, intStep == 1);
                }
            }
        };
        Grid(objGeometry.MinA(), objGeometry.MaxA(), [&](double adblA, bool ablnDecade) {
            // The x value is taken at MinS, so each A line is vertical and runs the full height of
            // the drawing rect. Decade labels sit 5 below the bottom edge, centred.
            const double dblX = objGeometry.AStoXY({adblA, objGeometry.MinS()}).x();
            AddLine(aobjEntities, ablnDecade ? strDecade : strMinor, {dblX, recRect.Bottom}, {dblX, recRect.Top});
            if (ablnDecade)
                AddText(aobjEntities, {dblX, recRect.Bottom - 5.0}, cdblTextHeight, DecadeNumber(adblA), 1, 0);
        });
        Grid(objGeometry.MinS(), objGeometry.MaxS(), [&](double adblS, bool ablnDecade) {
            // The y value is taken at MinA. Decade labels sit 2 left of the left edge,
            // right-aligned and vertically middle so they line up with their grid line.
            const double dblY = objGeometry.AStoXY({objGeometry.MinA(), adblS}).y();
            AddLine(aobjEntities, ablnDecade ? strDecade : strMinor, {recRect.Left, dblY}, {recRect.Right, dblY});
            if (ablnDecade)
                AddText(aobjEntities, {recRect.Left - 2.0, dblY}, cdblTextHeight, DecadeNumber(adblS), 2, 2);
        });
        AddRect(aobjEntities, strFrame, recRect.Left, recRect.Bottom, recRect.Right, recRect.Top);

        // Axis titles and heading.
        const double dblMidX = (recRect.Left + recRect.Right) / 2.0;
        const double dblMidY = (recRect.Bottom + recRect.Top) / 2.0;
        // The A title sits 12 below the rect. The S title sits 17 to the left, rotated 90 degrees.
        // The heading sits 6 above at 1.5 times title height, which is 5.25.
        AddText(aobjEntities, {dblMidX, recRect.Bottom - 12.0}, cdblTitleHeight, mobjSheet.mstrAxisA, 1, 0);
        AddText(aobjEntities, {recRect.Left - 17.0, dblMidY}, cdblTitleHeight, mobjSheet.mstrAxisS, 1, 0, 90.0);
        AddText(aobjEntities, {dblMidX, recRect.Top + 6.0}, cdblTitleHeight * 1.5, mobjSheet.mstrTitle, 1, 0);

        // Sheet frame and title block in the lower right corner: the cells with their labels and the
        // scale; the export fills in the study's values.
        const double dblRight = mobjSheet.mdblWidth - cdblFrameMargin;
        const double dblTop = mobjSheet.mdblHeight - cdblFrameMargin;
        AddRect(aobjEntities, strFrame, cdblFrameMargin, cdblFrameMargin, dblRight, dblTop);
        std::vector<TTitleBlockEntry> arrEntries;
        // Labels from a default language are used when the sheet carries none.
        const QStringList arrLabels = mobjSheet.marrTitleBlockLabels.isEmpty()
                                          ? SheetTitleBlockLabels(TKVLFmxLang())
                                          : mobjSheet.marrTitleBlockLabels;
        for (const QString& strLabel : arrLabels)
            arrEntries.push_back({strLabel, QString()});
        // Pads or cuts the entries to the cell count. The last cell's value is the scale name,
        // even when surplus labels were cut.
        arrEntries.resize(std::size_t(cintSheetTitleBlockCells));
        arrEntries.back().mstrValue = mobjSheet.mstrName;
        for (const TTitleBlockCell& objCell :
             SheetTitleBlockCells(mobjSheet.mdblWidth, mobjSheet.mdblHeight, std::move(arrEntries))) {
            // The layout is y-down from the sheet's top, so each edge is flipped by the sheet
            // height. In the 420 by 297 example, the box from 266 to 287 becomes DXF y 31 to 10.
            // Its right edge at 410 then meets the frame's inner corner.
            const double dblCellTop = mobjSheet.mdblHeight - objCell.mrecBox.top();
            const double dblCellBottom = mobjSheet.mdblHeight - objCell.mrecBox.bottom();
            AddRect(aobjEntities, strFrame, objCell.mrecBox.left(), dblCellBottom, objCell.mrecBox.right(),
                    dblCellTop);
            // The label sits 0.8 in from the cell's top-left corner, and the value 1.2 above the
            // cell's bottom. The export fills the values in.
            AddText(aobjEntities, {objCell.mrecBox.left() + 0.8, dblCellTop - 0.8 - cdblCellLabelHeight},
                    cdblCellLabelHeight, objCell.mstrLabel, 0, 0);
            AddText(aobjEntities, {objCell.mrecBox.left() + 0.8, dblCellBottom + 1.2}, cdblCellValueHeight,
                    objCell.mstrValue, 0, 0);
        }
    }

    const TScaleSheet& mobjSheet;
    QString mstrVersion;
    bool mblnModern = false;
    bool mblnUtf8 = false;
    quint64 mintNextHandle = 1;
    quint64 mintModelSpaceRecord = 0;
    quint64 mintPaperSpaceRecord = 0;
    quint64 mintBlockRecordTable = 0;
};

} // namespace

std::unique_ptr<TKVLDxf> BuildScaleTemplate(const TScaleSheet& aobjSheet, const QString& astrVersion)
{
    // The negated comparisons also reject NaN sizes. Such a sheet throws EKVLDxfError before any
    // builder is made.
    if (!(aobjSheet.mdblWidth > 0) || !(aobjSheet.mdblHeight > 0))
        throw EKVLDxfError(QStringLiteral("The scale \"%1\" has no sheet size.").arg(aobjSheet.mstrName));
    return TTemplateBuilder(aobjSheet, astrVersion).Build();
}

// Writes every format for every export scale and returns how many files were saved. An unknown
// version or an empty path throws, and files saved before that point stay on disk. When nothing
// throws, the count is the number of formats times the number of scales.
int WriteScaleTemplates(const QString& astrScaleFolder, const TKVLFmxLang& aobjLang)
{
    const QString strListPath = QDir(astrScaleFolder).filePath(QStringLiteral("Scale.conf"));
    TKVLDataObject objList;
    objList.SetItemsText(ReadTextFile(strListPath));
    objList.Parse();
    const QList<TScaleListEntry> arrScales = ScaleEntries(*objList.Data(), cstrScaleKindExport);
    int intWritten = 0;
    for (const TScaleFormat& objFormat : ScaleFormats(*objList.Data())) {
        // The version is checked once per format, before any of that format's scales are written.
        const QString strVersion = DxfVersionOfFormat(objFormat.mstrVersion);
        if (strVersion.isEmpty())
            throw TKVLError(QStringLiteral("The format version \"%1\" names no DXF version.").arg(objFormat.mstrVersion));
        for (const TScaleListEntry& objScale : arrScales) {
            const QString strPath = ExportTemplateFilePath(astrScaleFolder, *objList.Data(), objScale.mstrKey, objFormat);
            if (strPath.isEmpty())
                throw TKVLError(QStringLiteral("The export scale \"%1\" names no file.").arg(objScale.mstrKey));
            const TKVLDataObjectDictionary& objEntry =
                *ScaleEntry(*objList.Data(), cstrScaleKindExport, objScale.mstrKey);
            BuildScaleTemplate(TScaleSheet::FromDictionary(objEntry, aobjLang), strVersion)->SaveToFile(strPath);
            ++intWritten;
        }
    }
    return intWritten;
}
