/*
 * Writes a study's diagram onto a DXF drawing loaded from a template, adapting each record to the
 * template's DXF version. ExportDXF loads the template and hands it to AddStudyToDxf.
 * AddStudyToDxf validates the template with CheckExportTemplate, then drives a TDxfExportBuilder
 * through fixed passes: item curves and marks with one layer per item, text tools, the legend,
 * curve labels and title-block values. A shared TCadSheetLayout collects the space that curves,
 * marks and text boxes take, so the legend and labels placed later can see it. All handles come
 * from the document's running counter, and the builder rewinds that counter when an item yields no
 * entity; StampHeader writes times and the user last.
 */
#include "output/cad_export.h"

#include "output/cad_items.h"
#include "output/cad_labels.h"
#include "output/scale_template_dxf.h"

#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "curves/unit_common.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_formats.h"

#include <cmath>
#include <optional>

// The trimming sides of the export dialog are the clip sides of the curve operations.
static_assert(int(tsTop) == tccClipTop && int(tsLeft) == tccClipLeft && int(tsBottom) == tccClipBottom &&
              int(tsRight) == tccClipRight);

// ---- the template ----

QString DxfDrawingText(const QString& astrText, const QString& astrVersion)
{
    // Versions with long names take the text as is. Older ones keep each character below 0x7F and
    // convert every other character on its own with TKVLDxf::StringToCIF.
    if (DxfVersionHasLongNames(astrVersion))
        return astrText;
    QString strOut;
    for (const QChar chrChar : astrText)
        strOut += chrChar.unicode() < 0x7F ? QString(chrChar) : TKVLDxf::StringToCIF(QString(chrChar));
    return strOut;
}

void SetSheetAnnotations(TDxfExportSource& aobjSource, const TKVLDataObject& aobjDocument,
                         const QSizeF& arecSheet, const QString& astrStudyName, const QDateTime& adtmNow)
{
    // Needs mobjLang set. The study's own entries come first, and the study name is appended as a
    // last entry with an empty key.
    aobjSource.marrTitleBlock = StudyTitleBlockEntries(aobjDocument, *aobjSource.mobjLang, adtmNow);
    aobjSource.marrTitleBlock.push_back({QString(), astrStudyName});
    // A sheet size of zero in either direction makes AddStudyToDxf skip the title block.
    aobjSource.mrecSheet = arecSheet;
}

QSizeF ScaleSheetSize(const TKVLDataObjectDictionary& aobjScaleEntry)
{
    // Missing keys read as 0.0, which turns the title block off in AddStudyToDxf's size check.
    return QSizeF(aobjScaleEntry.ReadAsFloat(QStringLiteral("SheetWidth"), 0.0),
                  aobjScaleEntry.ReadAsFloat(QStringLiteral("SheetHeight"), 0.0));
}

// Throws EKVLDxfError for the first missing part. TDxfExportBuilder's constructor relies on each
// part checked here (the first LAYER entry and, for modern versions, the first BLOCK_RECORD entry)
// without checking again.
void CheckExportTemplate(const TKVLDxf& aobjDxf)
{
    // The lambda always throws, so control never passes a failed check.
    const auto Missing = [](const QString& astrWhat) {
        throw EKVLDxfError(QStringLiteral("The export template has no %1.").arg(astrWhat));
    };
    if (!aobjDxf.HeaderSection())
        Missing(QStringLiteral("HEADER section"));
    const QString strVersion = aobjDxf.Version();
    // An empty version is reported as having no $ACADVER rather than as an empty string.
    if (!DxfVersionIsKnown(strVersion))
        throw EKVLDxfError(QStringLiteral("The export template is of an unknown DXF version (%1).")
                               .arg(strVersion.isEmpty() ? QStringLiteral("no $ACADVER") : strVersion));
    const TKVLDxfTables* objTables = aobjDxf.TablesSection();
    const TKVLDxfTable* objLayers = objTables ? objTables->Table(u"LAYER") : nullptr;
    if (!objLayers || objLayers->Items().empty())
        Missing(QStringLiteral("LAYER table with a layer to copy"));
    if (!aobjDxf.EntitiesSection())
        Missing(QStringLiteral("ENTITIES section"));
    // objTables is non-null here, because a null tables section already failed the LAYER check.
    if (DxfVersionIsModern(strVersion)) {
        const TKVLDxfTable* objRecords = objTables->Table(u"BLOCK_RECORD");
        if (!objRecords || objRecords->Items().empty())
            Missing(QStringLiteral("BLOCK_RECORD table"));
        if (!aobjDxf.ObjectsSection())
            Missing(QStringLiteral("OBJECTS section"));
    }
}

// ---- the study ----

namespace {

// Counts decimal digits, at least one: 0 to 9 give 1 and 123 gives 3. Any value below 10,
// negatives included, gives 1.
int DecimalDigits(int aintValue)
{
    int intDigits = 1;
    while (aintValue >= 10) {
        aintValue /= 10;
        ++intDigits;
    }
    return intDigits;
}

// Builds the records of one export; handles come from the document's running counter.
class TDxfExportBuilder
{
public:
    // Reads everything version-dependent once: the modern and long-name flags, the LAYER table
    // that receives new layers, and the first layer as the pattern each new layer copies. It also
    // reads that layer's linetype (group 6) and, for modern versions, the handle of the first
    // BLOCK_RECORD as owner of every entity. None of these lookups is checked, so the template
    // must have passed CheckExportTemplate.
    TDxfExportBuilder(TKVLDxf& aobjDxf, const TScaleGeometry& aobjGeometry, int aintTrimming)
        : mobjDxf(aobjDxf), mobjGeometry(aobjGeometry), mrecRect(aobjGeometry.DrawingRect()),
          mintTrimming(aintTrimming)
    {
        mstrVersion = mobjDxf.Version();
        mblnModern = DxfVersionIsModern(mstrVersion);
        mblnLongNames = DxfVersionHasLongNames(mstrVersion);
        mobjLayers = mobjDxf.TablesSection()->Table(u"LAYER");
        mobjTemplateLayer = mobjLayers->Items().front().get();
        // An empty linetype here means AddCommonPairs writes no group 6 at all.
        mstrLinetype = mobjTemplateLayer->PairValue(6).trimmed();
        if (mblnModern)
            mintOwner = mobjDxf.TablesSection()->Table(u"BLOCK_RECORD")->Items().front()->Handle();
    }

    QString LayerName(int aintNumber, int aintDigits, const QString& astrTitle) const
    {
        // Zero-pads the number to the given width: number 7 with 2 digits and title "Flow" gives
        // "$07-Flow" before GetCorrectLayerName adjusts it for the version. The width is a
        // minimum, so a longer number is not cut.
        const QString strNumber = QStringLiteral("%1").arg(aintNumber, aintDigits, 10, QLatin1Char('0'));
        return TKVLDxf::GetCorrectLayerName(QLatin1Char('$') + strNumber + QLatin1Char('-') + astrTitle,
                                            mblnLongNames);
    }

    // One diagram item; returns the number of entities written (0: nothing of it is kept). The
    // label's anchor is the first point written (a circle's right edge); curves and marks go into the
    // sheet layout.
    int AddItem(const TKVLDataObjectDictionary& aobjComponent, const TDxfExportSource& aobjSource,
                const QString& astrLayerName, TCadSheetLayout& aobjLayout, std::optional<QPointF>& arecAnchor)
    {
        // Taken before any record is made, so the counter can be rewound below if the item
        // produces no entity.
        const quint64 intFirstHandle = mobjDxf.NextHandle();
        const TKVLDataObjectDictionary* objProperties = aobjComponent.GetDictionary(QStringLiteral("Properties"));
        // Leaving here has used no handle yet.
        if (!objProperties)
            return 0;
        const QColor clrItem = ItemColor(aobjComponent, aobjSource.mobjUserOptions);
        // The layer takes a handle if the template layer has one, and in modern versions its
        // dictionary and record take two more. All of these come before any entity, and the rewind
        // below gives them back.
        std::unique_ptr<TKVLDxfItem> objLayer = NewLayer(astrLayerName, clrItem);
        std::vector<std::unique_ptr<TKVLDxfItem>> arrObjects;
        if (mblnModern)
            arrObjects = NewLayerDictionary(*objLayer);

        std::vector<std::unique_ptr<TKVLDxfItem>> arrEntities;
        const std::vector<TPointFArray> arrCurves = DrawnCurves(*objProperties);
        if (IsToolItem(aobjComponent, u"CircleMark")) {
            // Sheet position of the item. The radius is half the decade size scaled by the item's
            // size name.
            const QPointF recCentre = mobjGeometry.AStoXY(ItemPosition(*objProperties));
            const double dblRadius = mobjGeometry.DecadeSize() *
                                     SizeNameToScale(objProperties->ReadAsString(QStringLiteral("Size"))) / 2.0;
            // One circle per drawn curve, all with the same centre and radius; no curve means no
            // circle and so no layer.
            for (std::size_t i = 0; i < arrCurves.size(); ++i)
                arrEntities.push_back(NewCircle(astrLayerName, recCentre, dblRadius));
            if (!arrCurves.empty()) {
                // Anchor on the right edge: centre (50, 40) and radius 3 give (53, 40). The
                // reserved box is the circle's bounding square, with Top above Bottom because Y
                // grows upward. Circles are neither trimmed nor tested against the drawing
                // rectangle.
                arecAnchor = recCentre + QPointF(dblRadius, 0.0);
                aobjLayout.Reserve(
                    TAreaRectF{float(recCentre.x() - dblRadius), float(recCentre.y() + dblRadius),
                               float(recCentre.x() + dblRadius), float(recCentre.y() - dblRadius)});
            }
        } else {
            const bool blnMark = IsToolItem(aobjComponent, u"CrossMark");
            for (const TPointFArray& arrChart : arrCurves) {
                TPointFArray arrScale;
                arrScale.reserve(arrChart.size());
                for (const QPointF& recPoint : arrChart)
                    arrScale.append(mobjGeometry.AStoXY(aobjSource.mobjCoordinates->XYtoAS(recPoint)));
                // The trimming is a set of side bits tied to the clip sides by the static_assert.
                // A value of 0 keeps the curve whole, even where it runs off the drawing
                // rectangle.
                if (mintTrimming != 0)
                    ClipCurveToRectSides(arrScale, mrecRect, mintTrimming);
                // A curve reduced below two points cannot be a polyline and is dropped before it
                // takes a handle.
                if (arrScale.size() < 2)
                    continue;
                arrEntities.push_back(NewPolyline(astrLayerName, arrScale));
                // Labels and the legend only look inside the sheet's drawing rectangle.
                TPointFArray arrInside = arrScale;
                ClipCurveToRect(arrInside, mrecRect);
                // A curve that is written but lies wholly outside the rectangle still counts as an
                // entity, yet it adds nothing to the layout and gives no anchor.
                if (arrInside.size() < 2)
                    continue;
                aobjLayout.AddCurve(arrInside);
                if (blnMark)
                    aobjLayout.Reserve(CurveBounds(arrInside));
                // Only the first kept curve sets the anchor; AddStudyToDxf passes an empty one for
                // each item.
                if (!arecAnchor)
                    arecAnchor = arrInside.front();
            }
        }
        if (arrEntities.empty()) {
            // Nothing of the item lands on the sheet: no layer, and no handle used.
            mobjDxf.SetNextHandle(intFirstHandle);
            return 0;
        }
        // Entities go in first, then dictionary objects, then the layer; this is only reached when
        // at least one entity exists.
        TKVLDxfEntities* objEntities = mobjDxf.EntitiesSection();
        for (auto& objEntity : arrEntities)
            objEntities->Append(std::move(objEntity));
        for (auto& objObject : arrObjects)
            mobjDxf.ObjectsSection()->Append(std::move(objObject));
        mobjLayers->AppendEntity(std::move(objLayer));
        // The moved-from vector keeps its size, so this is still the number of entities appended.
        return int(arrEntities.size());
    }

    // ---- annotations: labels, text tools, the legend and the title block ----

    // A layer of its own for annotations that belong to no item, made like the items' layers.
    void AddAnnotationLayer(const QString& astrName, const QColor& aclrColor)
    {
        // The name is corrected for the version here, while callers write entities with a
        // corrected name they compute on their own. The two must agree, or the entities name a
        // layer other than this one.
        std::unique_ptr<TKVLDxfItem> objLayer =
            NewLayer(TKVLDxf::GetCorrectLayerName(astrName, mblnLongNames), aclrColor);
        if (mblnModern)
            for (auto& objObject : NewLayerDictionary(*objLayer))
                mobjDxf.ObjectsSection()->Append(std::move(objObject));
        mobjLayers->AppendEntity(std::move(objLayer));
    }

    // One line of text with its left end on the baseline point.
    void AddText(const QString& astrLayerName, const QPointF& arecAt, double adblHeight,
                 const QString& astrText)
    {
        // Blank text makes no entity and uses no handle, but AddTextLines still moves down a line
        // for it.
        if (astrText.trimmed().isEmpty())
            return;
        auto objText = std::make_unique<TKVLDxfTextObject>();
        objText->SetHandle(mobjDxf.NextHandleAutoInc());
        // Unlike AddLine, this writes no linetype (group 6). In modern versions the AcDbText
        // subclass marker is written both before and after the text fields.
        if (mblnModern) {
            objText->AddPair(TKVLDxfGroupCodeValue::FromHandle(330, mintOwner));
            objText->AddPair(TKVLDxfGroupCodeValue(100, QStringLiteral("AcDbEntity")));
        }
        objText->AddPair(TKVLDxfGroupCodeValue(8, astrLayerName));
        if (mblnModern)
            objText->AddPair(TKVLDxfGroupCodeValue(100, QStringLiteral("AcDbText")));
        // The insertion point lies on the baseline at Z 0; group 40 is the text height in drawing
        // units.
        objText->AddPair(TKVLDxfGroupCodeValue::FromDouble(10, arecAt.x()));
        objText->AddPair(TKVLDxfGroupCodeValue::FromDouble(20, arecAt.y()));
        objText->AddPair(TKVLDxfGroupCodeValue::FromDouble(30, 0.0));
        objText->AddPair(TKVLDxfGroupCodeValue::FromDouble(40, adblHeight));
        // Text passes through DxfDrawingText, so older versions get characters from 0x7F up
        // converted.
        objText->AddPair(TKVLDxfGroupCodeValue(1, DxfDrawingText(astrText, mstrVersion)));
        if (mblnModern)
            objText->AddPair(TKVLDxfGroupCodeValue(100, QStringLiteral("AcDbText")));
        mobjDxf.EntitiesSection()->Append(std::move(objText));
    }

    // A LINE from its start (10/20/30) to its end (11/21/31), both at Z 0, with the common pairs
    // first.
    void AddLine(const QString& astrLayerName, const QPointF& arecFrom, const QPointF& arecTo)
    {
        auto objLine = std::make_unique<TKVLDxfLineObject>();
        objLine->SetHandle(mobjDxf.NextHandleAutoInc());
        AddCommonPairs(*objLine, astrLayerName, "AcDbLine");
        for (const auto& objPair :
             {TKVLDxfGroupCodeValue::FromDouble(10, arecFrom.x()),
              TKVLDxfGroupCodeValue::FromDouble(20, arecFrom.y()), TKVLDxfGroupCodeValue::FromDouble(30, 0.0),
              TKVLDxfGroupCodeValue::FromDouble(11, arecTo.x()),
              TKVLDxfGroupCodeValue::FromDouble(21, arecTo.y()), TKVLDxfGroupCodeValue::FromDouble(31, 0.0)})
            objLine->AddPair(objPair);
        mobjDxf.EntitiesSection()->Append(std::move(objLine));
    }

    // A box (Left, Top, Right, Bottom; Y up) as four lines.
    void AddBox(const QString& astrLayerName, const TAreaRectF& arecBox)
    {
        // Corners run clockwise from top-left, and (i + 1) % 4 closes the last side back to the
        // first corner.
        const QPointF arrCorners[] = {{arecBox.Left, arecBox.Top},
                                      {arecBox.Right, arecBox.Top},
                                      {arecBox.Right, arecBox.Bottom},
                                      {arecBox.Left, arecBox.Bottom}};
        for (int i = 0; i < 4; ++i)
            AddLine(astrLayerName, arrCorners[i], arrCorners[(i + 1) % 4]);
    }

    // Lines of text hanging below the box's top-left corner, inside its margin.
    void AddTextLines(const QString& astrLayerName, const TAreaRectF& arecBox, double adblHeight,
                      const QStringList& aarrLines, double adblMargin)
    {
        // The first baseline sits 1.2 heights below Top, and each next one 1.4 heights lower:
        // height 2.5 gives Top - 3.0, Top - 6.5, Top - 10.0. This fits inside the lines × 1.4
        // heights that callers reserve for a block.
        double dblBaseline = arecBox.Top - adblHeight * (1.0 + cdblLineGap / 2.0);
        for (const QString& strLine : aarrLines) {
            AddText(astrLayerName, {arecBox.Left + adblMargin, dblBaseline}, adblHeight, strLine);
            dblBaseline -= adblHeight * (1.0 + cdblLineGap);
        }
    }


    // AddStudyToDxf also uses this when sizing text, legend and label boxes, so changing it
    // changes both the spacing and the reserved space.
    static constexpr double cdblLineGap = 0.4; // of the text height, between lines

private:
    // The owner handle and subclass markers are written only for modern versions. A null subclass,
    // used for the old-style POLYLINE, VERTEX and SEQEND, writes none.
    void AddCommonPairs(TKVLDxfItem& aobjEntity, const QString& astrLayerName, const char* apszSubclass) const
    {
        if (mblnModern) {
            aobjEntity.AddPair(TKVLDxfGroupCodeValue::FromHandle(330, mintOwner));
            aobjEntity.AddPair(TKVLDxfGroupCodeValue(100, QStringLiteral("AcDbEntity")));
        }
        aobjEntity.AddPair(TKVLDxfGroupCodeValue(8, astrLayerName));
        // A template layer without a linetype leaves the entity's linetype to its layer.
        if (!mstrLinetype.isEmpty())
            aobjEntity.AddPair(TKVLDxfGroupCodeValue(6, mstrLinetype));
        if (mblnModern && apszSubclass)
            aobjEntity.AddPair(TKVLDxfGroupCodeValue(100, QString::fromLatin1(apszSubclass)));
    }

    std::unique_ptr<TKVLDxfItem> NewLayer(const QString& astrName, const QColor& aclrColor)
    {
        // Each new layer copies the template layer's pairs, then gets its own name, handle and
        // colour.
        auto objLayer = std::make_unique<TKVLDxfLayer>();
        objLayer->Assign(*mobjTemplateLayer);
        objLayer->SetLayerName(astrName);
        // A template layer without a handle yields layers without one and uses no handle from the
        // counter.
        if (mobjTemplateLayer->HasHandle())
            objLayer->SetHandle(mobjDxf.NextHandleAutoInc());
        // The indexed colour in every version: readers that ignore true colours still tell the
        // layers apart.
        objLayer->SetColorNo(TKVLDxf::RGBToColorNo(aclrColor.rgba()));
        // The mask drops alpha and keeps the 24-bit RGB value.
        if (mblnModern)
            objLayer->SetColorRGB(aclrColor.rgb() & 0xFFFFFFu);
        return objLayer;
    }

    // The extension dictionary that marks a new layer as reconciled, and its record.
    std::vector<std::unique_ptr<TKVLDxfItem>> NewLayerDictionary(TKVLDxfItem& aobjLayer)
    {
        // Takes two handles, dictionary first and record second, so the dictionary can name the
        // record before the record is built. Must follow NewLayer, because the layer's handle
        // becomes the dictionary's owner (330).
        auto objDictionary = std::make_unique<TKVLDxfItem>(TKVLDxfGroupCodeValue(0, QStringLiteral("DICTIONARY")));
        const quint64 intDictionary = mobjDxf.NextHandleAutoInc();
        const quint64 intRecord = mobjDxf.NextHandleAutoInc();
        objDictionary->SetHandle(intDictionary);
        objDictionary->AddPair(TKVLDxfGroupCodeValue::FromHandle(330, aobjLayer.Handle()));
        objDictionary->AddPair(TKVLDxfGroupCodeValue(100, QStringLiteral("AcDbDictionary")));
        objDictionary->AddPair(TKVLDxfGroupCodeValue::FromInt16(280, 1));
        objDictionary->AddPair(TKVLDxfGroupCodeValue::FromInt16(281, 1));
        // The dictionary's single entry is this name, pointing (360) at the record.
        objDictionary->AddPair(TKVLDxfGroupCodeValue(3, QStringLiteral("ADSK_XREC_LAYER_RECONCILED")));
        objDictionary->AddPair(TKVLDxfGroupCodeValue::FromHandle(360, intRecord));

        auto objRecord = std::make_unique<TKVLDxfItem>(TKVLDxfGroupCodeValue(0, QStringLiteral("XRECORD")));
        objRecord->SetHandle(intRecord);
        // The record names the dictionary both as its reactor and as its owner.
        objRecord->AddPair(TKVLDxfGroupCodeValue(102, QStringLiteral("{ACAD_REACTORS")));
        objRecord->AddPair(TKVLDxfGroupCodeValue::FromHandle(330, intDictionary));
        objRecord->AddPair(TKVLDxfGroupCodeValue(102, QStringLiteral("}")));
        objRecord->AddPair(TKVLDxfGroupCodeValue::FromHandle(330, intDictionary));
        objRecord->AddPair(TKVLDxfGroupCodeValue(100, QStringLiteral("AcDbXrecord")));
        objRecord->AddPair(TKVLDxfGroupCodeValue::FromInt16(280, 1));
        objRecord->AddPair(TKVLDxfGroupCodeValue::FromInt16(290, 1));

        // The layer points at its dictionary: in the group it copied from the template layer, or in
        // a new group after its handle, so that the dictionary never dangles.
        TKVLDxfPairs& arrPairs = aobjLayer.Pairs();
        // Index of the group's opening 102 pair, negative if the group is absent. The loop then
        // looks only at pairs inside that group, up to its closing 102.
        const int intGroup = TKVLDxf::FindAppDefinedGroup(arrPairs, QStringLiteral("ACAD_XDICTIONARY"));
        bool blnLinked = false;
        for (int i = intGroup + 1; intGroup >= 0 && i < int(arrPairs.size()) && arrPairs[i].GroupCode() != 102; ++i) {
            if (arrPairs[i].GroupCode() == 360) {
                // Replaces the dictionary handle that came with the template layer's group by the
                // new dictionary's handle.
                arrPairs[i].SetValueAsHandle(intDictionary);
                blnLinked = true;
                break;
            }
        }
        if (!blnLinked) {
            // The new group goes right after the handle pair (group 5).
            const int intAfterHandle = aobjLayer.IndexOfPair(5) + 1;
            const TKVLDxfGroupCodeValue arrGroup[] = {
                TKVLDxfGroupCodeValue(102, QStringLiteral("{ACAD_XDICTIONARY")),
                TKVLDxfGroupCodeValue::FromHandle(360, intDictionary), TKVLDxfGroupCodeValue(102, QStringLiteral("}"))};
            arrPairs.insert(arrPairs.begin() + intAfterHandle, std::begin(arrGroup), std::end(arrGroup));
        }
        std::vector<std::unique_ptr<TKVLDxfItem>> arrObjects;
        arrObjects.push_back(std::move(objDictionary));
        arrObjects.push_back(std::move(objRecord));
        return arrObjects;
    }

    std::unique_ptr<TKVLDxfItem> NewPolyline(const QString& astrLayerName, const TPointFArray& aarrPoints)
    {
        if (mblnModern) {
            // An LWPOLYLINE: the vertex count (90) is written as 0 first, flags (70) are 0 for an
            // open line and constant width (43) is 0. One 10/20 pair per vertex follows.
            auto objPolyline = std::make_unique<TKVLDxfLWPolylineObject>();
            objPolyline->SetHandle(mobjDxf.NextHandleAutoInc());
            AddCommonPairs(*objPolyline, astrLayerName, "AcDbPolyline");
            objPolyline->AddPair(TKVLDxfGroupCodeValue::FromInt16(90, 0));
            objPolyline->AddPair(TKVLDxfGroupCodeValue::FromInt16(70, 0));
            objPolyline->AddPair(TKVLDxfGroupCodeValue::FromDouble(43, 0.0));
            // Reserves two pairs per vertex, so the loop below does not reallocate.
            objPolyline->Pairs().reserve(objPolyline->Pairs().size() + std::size_t(aarrPoints.size()) * 2);
            for (const QPointF& recPoint : aarrPoints) {
                objPolyline->AddPair(TKVLDxfGroupCodeValue::FromDouble(10, recPoint.x()));
                objPolyline->AddPair(TKVLDxfGroupCodeValue::FromDouble(20, recPoint.y()));
            }
            // The count once, instead of once per vertex as AppendVertex keeps it.
            objPolyline->FindPair(90)->SetValueAsInteger(aarrPoints.size());
            return objPolyline;
        }
        // Older versions get a POLYLINE header with 66 = 1 and a zero placeholder point, one
        // VERTEX entity per point and a closing SEQEND. Each record has its own handle, so n
        // points use n + 2 handles.
        auto objPolyline = std::make_unique<TKVLDxfPolylineObject>();
        objPolyline->SetHandle(mobjDxf.NextHandleAutoInc());
        AddCommonPairs(*objPolyline, astrLayerName, nullptr);
        objPolyline->AddPair(TKVLDxfGroupCodeValue::FromInt16(66, 1));
        objPolyline->AddPair(TKVLDxfGroupCodeValue::FromDouble(10, 0.0));
        objPolyline->AddPair(TKVLDxfGroupCodeValue::FromDouble(20, 0.0));
        objPolyline->AddPair(TKVLDxfGroupCodeValue::FromDouble(30, 0.0));
        for (const QPointF& recPoint : aarrPoints) {
            auto objVertex = std::make_unique<TKVLDxfVertexObject>();
            objVertex->SetHandle(mobjDxf.NextHandleAutoInc());
            AddCommonPairs(*objVertex, astrLayerName, nullptr);
            objVertex->AddPair(TKVLDxfGroupCodeValue::FromDouble(10, recPoint.x()));
            objVertex->AddPair(TKVLDxfGroupCodeValue::FromDouble(20, recPoint.y()));
            objVertex->AddPair(TKVLDxfGroupCodeValue::FromDouble(30, 0.0));
            objPolyline->AppendVertex(std::move(objVertex));
        }
        auto objEnd = std::make_unique<TKVLDxfItem>(TKVLDxfGroupCodeValue(0, QStringLiteral("SEQEND")));
        objEnd->SetHandle(mobjDxf.NextHandleAutoInc());
        AddCommonPairs(*objEnd, astrLayerName, nullptr);
        objPolyline->SetEndRecord(std::move(objEnd));
        return objPolyline;
    }

    std::unique_ptr<TKVLDxfItem> NewCircle(const QString& astrLayerName, const QPointF& arecCentre, double adblRadius)
    {
        // A CIRCLE with centre (10/20/30) and radius (40), carrying the same common pairs as the
        // other entities.
        auto objCircle = std::make_unique<TKVLDxfCircleObject>();
        objCircle->SetHandle(mobjDxf.NextHandleAutoInc());
        AddCommonPairs(*objCircle, astrLayerName, "AcDbCircle");
        objCircle->AddPair(TKVLDxfGroupCodeValue::FromDouble(10, arecCentre.x()));
        objCircle->AddPair(TKVLDxfGroupCodeValue::FromDouble(20, arecCentre.y()));
        objCircle->AddPair(TKVLDxfGroupCodeValue::FromDouble(30, 0.0));
        objCircle->AddPair(TKVLDxfGroupCodeValue::FromDouble(40, adblRadius));
        return objCircle;
    }


    TKVLDxf& mobjDxf;
    const TScaleGeometry& mobjGeometry;
    // Copy of the drawing rectangle, used both for trimming and for the inside clip.
    TChartRect mrecRect;
    // Trimming side bits; 0 means no trimming.
    int mintTrimming = 0;
    QString mstrVersion;
    bool mblnModern = false;
    bool mblnLongNames = false;
    // Points into the document's tables, so the document must outlive the builder.
    TKVLDxfTable* mobjLayers = nullptr;
    // The first LAYER entry, owned by the document; it is the pattern for every new layer.
    const TKVLDxfItem* mobjTemplateLayer = nullptr;
    QString mstrLinetype;
    // Owner handle of each modern entity. It stays 0 for older versions, where it is never
    // written.
    quint64 mintOwner = 0;
};

// Creation and update times both become the export time.
void StampHeader(TKVLDxf& aobjDxf, const QDateTime& adtmNow)
{
    aobjDxf.SetTDCreate(adtmNow);
    aobjDxf.SetTDUpdate(adtmNow);
    // Universal time: the same moment less the local offset from UTC at that moment.
    const QDateTime dtmUtc = adtmNow.toUTC();
    // Rebuilding from date and time alone keeps the UTC clock reading but drops its UTC spec. The
    // setters therefore receive universal time as a plain date and time.
    const QDateTime dtmUniversal(dtmUtc.date(), dtmUtc.time());
    // The universal times and the last user are only written where the template header already has
    // them.
    if (aobjDxf.HasHeaderVariable(u"$TDUCREATE"))
        aobjDxf.SetTDUCreate(dtmUniversal);
    if (aobjDxf.HasHeaderVariable(u"$TDUUPDATE"))
        aobjDxf.SetTDUUpdate(dtmUniversal);
    if (aobjDxf.HasHeaderVariable(u"$LASTSAVEDBY")) {
        // USERNAME first, then USER, and empty if neither is set.
        const QString strUser = qEnvironmentVariable("USERNAME", qEnvironmentVariable("USER"));
        aobjDxf.SetLastSavedBy(strUser);
    }
}

} // namespace

namespace {

// The width of a line in a CAD font of the height: CAD fonts are drawn by the reader, so the width
// is an estimate on the wide side (a full-width character counts as one height).
double EstimatedTextWidth(const QString& astrText, double adblHeight)
{
    // Each character counts as 0.8 heights, and from U+2E80 up as 1.05: "AB" at height 2.5 is 4.0
    // wide.
    double dblWidth = 0.0;
    for (const QChar chrChar : astrText)
        dblWidth += chrChar.unicode() >= 0x2E80 ? 1.05 : 0.8;
    return dblWidth * adblHeight;
}

// The widest of the lines, each cut to the maximum width first.
double FitLines(QStringList& aarrLines, double adblHeight, double adblMaxWidth)
{
    double dblWidth = 0.0;
    for (QString& strLine : aarrLines) {
        // Each step drops two characters and adds "~", one character shorter in all, until the
        // line fits or is down to two characters. At height 2.5 and width 15, "ABCDEFGH" (20)
        // becomes "ABCDEF~" (17.5), then "ABCDE~" (15), and stops. The lines are changed in place.
        while (strLine.size() > 2 && EstimatedTextWidth(strLine, adblHeight) > adblMaxWidth)
            strLine = strLine.left(strLine.size() - 2) + QStringLiteral("~");
        dblWidth = std::max(dblWidth, EstimatedTextWidth(strLine, adblHeight));
    }
    return dblWidth;
}

constexpr double cdblLabelHeight = 2.5; // mm: the labels' and legend's text
// Left inset of a label's text and the padding added on each side of its box.
constexpr double cdblLabelMargin = 1.0;

QStringList TextToolLines(const TKVLDataObjectDictionary& aobjProperties, const TKVLFmxLang& aobjLang)
{
    // The text is localized, and CRLF line ends become plain newlines before the split.
    QString strText = aobjLang.LocaleText(aobjProperties.ReadAsString(QStringLiteral("Text")));
    strText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Whitespace-only text gives no lines; otherwise empty lines inside the text are kept.
    return strText.trimmed().isEmpty() ? QStringList() : strText.split(QLatin1Char('\n'));
}

} // namespace

// Throws before any change if the template lacks a required part. Otherwise returns the counts of
// item layers, entities, text tools and labels.
TDxfExportResult AddStudyToDxf(TKVLDxf& aobjDxf, const TDxfExportSource& aobjSource,
                               const TScaleGeometry& aobjGeometry, int aintTrimming, const QDateTime& adtmNow)
{
    CheckExportTemplate(aobjDxf);
    TDxfExportResult objResult;
    TDxfExportBuilder objBuilder(aobjDxf, aobjGeometry, aintTrimming);
    const TKVLDataObjectArray& arrComponents = *aobjSource.mobjComponents;
    const TKVLFmxLang& objLang = *aobjSource.mobjLang;
    TCadSheetLayout objLayout(aobjGeometry.DrawingRect());

    // The digits come from the count of non-text components, visible or not, while layer numbers
    // come from each component's index i + 1.
    int intNonText = 0;
    for (int i = 0; i < arrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* objComponent = arrComponents.GetValue(i)->AsDictionary();
        if (objComponent && !IsToolItem(*objComponent, u"Text"))
            ++intNonText;
    }
    const int intDigits = DecimalDigits(intNonText);
    // Both vectors are indexed by component. An anchor is present only for an item that got a
    // layer, and arrLayers holds that layer's name (empty otherwise). Later passes treat the
    // anchor as the mark of a drawn item.
    std::vector<std::optional<QPointF>> arrAnchors(std::size_t(arrComponents.GetCount()));
    std::vector<QString> arrLayers(std::size_t(arrComponents.GetCount()));
    for (int i = 0; i < arrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* objComponent = arrComponents.GetValue(i)->AsDictionary();
        if (!objComponent || IsToolItem(*objComponent, u"Text"))
            continue;
        if (!IsVisibleItem(*objComponent))
            continue;
        const QString strLayer =
            objBuilder.LayerName(i + 1, intDigits, ComponentDisplayName(objLang, *objComponent));
        const int intEntities =
            objBuilder.AddItem(*objComponent, aobjSource, strLayer, objLayout, arrAnchors[std::size_t(i)]);
        if (intEntities > 0) {
            ++objResult.mintLayers;
            objResult.mintEntities += intEntities;
            arrLayers[std::size_t(i)] = strLayer;
        } else {
            // An item without entities must not get a label or a legend entry.
            arrAnchors[std::size_t(i)].reset();
        }
    }

    // Text tools, on a layer of their own; their places are taken before any label looks for one.
    const QString strTextLayer =
        TKVLDxf::GetCorrectLayerName(QStringLiteral("TEXT"), DxfVersionHasLongNames(aobjDxf.Version()));
    // The TEXT layer is made only for the first text tool that has lines, so a study without text
    // gets no such layer.
    bool blnTextLayer = false;
    for (int i = 0; i < arrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* objComponent = arrComponents.GetValue(i)->AsDictionary();
        if (!objComponent || !IsToolItem(*objComponent, u"Text") || !IsVisibleItem(*objComponent))
            continue;
        const TKVLDataObjectDictionary& objProperties =
            *objComponent->GetDictionary(QStringLiteral("Properties"));
        QStringList arrLines = TextToolLines(objProperties, objLang);
        if (arrLines.isEmpty())
            continue;
        if (!blnTextLayer) {
            objBuilder.AddAnnotationLayer(QStringLiteral("TEXT"), Qt::black);
            blnTextLayer = true;
        }
        // Converts FontSize from points (default 9) to millimetres: 9 / 72 * 25.4 = 3.175.
        const double dblHeight = objProperties.ReadAsFloat(QStringLiteral("FontSize"), 9.0) / 72.0 * 25.4;
        // A limit of 1e9 never cuts, so FitLines only measures here. The extra 2 covers the 1 mm
        // margin that AddTextLines keeps on each side.
        const double dblWidth = FitLines(arrLines, dblHeight, 1e9) + 2.0;
        // For example, 3 lines at 3.175 give 3 * 3.175 * 1.4 = 13.335.
        const double dblBlock = arrLines.size() * dblHeight * (1.0 + TDxfExportBuilder::cdblLineGap);
        const QPointF recAnchor = aobjGeometry.AStoXY(ItemPosition(objProperties));
        const QString strAlign =
            objProperties.ReadAsString(QStringLiteral("HorzAlign"), QStringLiteral("Left"));
        // The item position is the box's top edge. By HorzAlign it is also the box's left end
        // (Left, the default), right end (Right) or middle (Center); any other value acts as Left.
        double dblLeft = recAnchor.x();
        if (strAlign == u"Right")
            dblLeft -= dblWidth;
        else if (strAlign == u"Center")
            dblLeft -= dblWidth / 2.0;
        const TAreaRectF recBox{float(dblLeft), float(recAnchor.y()), float(dblLeft + dblWidth),
                                float(recAnchor.y() - dblBlock)};
        // Reserved before the legend and the labels are placed.
        objLayout.Reserve(recBox);
        objBuilder.AddTextLines(strTextLayer, recBox, dblHeight, arrLines, 1.0);
        if (objProperties.ReadAsBoolean(QStringLiteral("FrameVisible"), false))
            objBuilder.AddBox(strTextLayer, recBox);
        ++objResult.mintTexts;
    }

    // The legend: a stroke on each item's layer (so in its colour) and its number and title.
    if (aobjSource.mblnLegend) {
        // An item counts as drawn when it kept an anchor.
        std::vector<bool> arrDrawn(arrAnchors.size());
        for (std::size_t i = 0; i < arrAnchors.size(); ++i)
            arrDrawn[i] = arrAnchors[i].has_value();
        const std::vector<TCadLegendEntry> arrEntries =
            CadLegendEntries(arrComponents, objLang, aobjSource.mobjUserOptions, arrDrawn);
        if (!arrEntries.empty()) {
            // Must equal the corrected name that AddAnnotationLayer makes from the same text.
            const QString strLegendLayer = TKVLDxf::GetCorrectLayerName(
                QStringLiteral("LEGEND"), DxfVersionHasLongNames(aobjDxf.Version()));
            objBuilder.AddAnnotationLayer(QStringLiteral("LEGEND"), Qt::black);
            QStringList arrTexts;
            for (const TCadLegendEntry& objEntry : arrEntries)
                arrTexts.append(objEntry.mstrText);
            const TChartRect recDrawing = aobjGeometry.DrawingRect();
            const double dblText =
                FitLines(arrTexts, cdblLabelHeight, (recDrawing.Right - recDrawing.Left) / 3.0);
            const double dblRow = cdblLabelHeight * (1.0 + TDxfExportBuilder::cdblLineGap);
            constexpr double cdblPad = 1.5, cdblStroke = 6.0;
            // The width is padding on both sides, a 6 stroke, a 1.5 gap and the text. The height
            // is padding plus one 3.5 row per entry, so three entries give 3 + 3 * 3.5 = 13.5.
            const TAreaRectF recBox = objLayout.PlaceLegend(QSizeF(
                2 * cdblPad + cdblStroke + 1.5 + dblText, 2 * cdblPad + dblRow * double(arrTexts.size())));
            objBuilder.AddBox(strLegendLayer, recBox);
            for (std::size_t i = 0; i < arrEntries.size(); ++i) {
                // Row i starts below the top padding. Its stroke lies on the row's middle, and the
                // text baseline sits half a text height below that middle.
                const double dblTop = recBox.Top - cdblPad - dblRow * double(i);
                const double dblMid = dblTop - dblRow / 2.0;
                // mintIndex is a component index. The stroke goes on that item's layer, so it
                // shows the item's colour.
                objBuilder.AddLine(arrLayers[std::size_t(arrEntries[i].mintIndex)],
                                   {recBox.Left + cdblPad, dblMid},
                                   {recBox.Left + cdblPad + cdblStroke, dblMid});
                objBuilder.AddText(strLegendLayer,
                                   {recBox.Left + cdblPad + cdblStroke + 1.5, dblMid - cdblLabelHeight / 2.0},
                                   cdblLabelHeight, arrTexts[int(i)]);
            }
        }
    }

    // Curve labels on their items' layers, with a leader when moved away from the curve.
    for (int i = 0; aobjSource.mblnCurveLabels && i < arrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* objComponent = arrComponents.GetValue(i)->AsDictionary();
        // Items without an anchor were not drawn and get no label.
        if (!objComponent || !arrAnchors[std::size_t(i)])
            continue;
        QStringList arrLines = CadLabelLines(i, *objComponent, objLang);
        if (arrLines.isEmpty())
            continue;
        const TChartRect recDrawing = aobjGeometry.DrawingRect();
        const double dblWidth =
            FitLines(arrLines, cdblLabelHeight, (recDrawing.Right - recDrawing.Left) / 3.0);
        const QSizeF recSize(cdblLabelMargin * 2 + dblWidth,
                             arrLines.size() * cdblLabelHeight * (1.0 + TDxfExportBuilder::cdblLineGap));
        const QPointF recAnchor = *arrAnchors[std::size_t(i)];
        // PlaceLabel gives the box and whether it was moved away from the anchor.
        const TCadLabelPlace objPlace = objLayout.PlaceLabel(recAnchor, recSize);
        const QString& strLayer = arrLayers[std::size_t(i)];
        objBuilder.AddTextLines(strLayer, objPlace.mrecBox, cdblLabelHeight, arrLines, cdblLabelMargin);
        if (objPlace.mblnMoved) {
            const TAreaRectF& recBox = objPlace.mrecBox;
            // Clamping gives the box point nearest the anchor: anchor (10, 10) with box Left 20,
            // Right 30, Bottom 0, Top 5 gives (20, 5).
            const QPointF recEnd(std::clamp(recAnchor.x(), double(recBox.Left), double(recBox.Right)),
                                 std::clamp(recAnchor.y(), double(recBox.Bottom), double(recBox.Top)));
            objBuilder.AddLine(strLayer, recAnchor, recEnd);
        }
        ++objResult.mintLabels;
    }

    // The title block's values, into the cells the template drew.
    const bool blnAnyValue =
        std::any_of(aobjSource.marrTitleBlock.begin(), aobjSource.marrTitleBlock.end(),
                    [](const TTitleBlockEntry& e) { return !e.mstrValue.trimmed().isEmpty(); });
    // Skipped when no value has text or the sheet has no size, as when ScaleSheetSize found none.
    if (blnAnyValue && aobjSource.mrecSheet.width() > 0 && aobjSource.mrecSheet.height() > 0) {
        const QString strTitleLayer = TKVLDxf::GetCorrectLayerName(QStringLiteral("TITLE-BLOCK"),
                                                                   DxfVersionHasLongNames(aobjDxf.Version()));
        objBuilder.AddAnnotationLayer(QStringLiteral("TITLE-BLOCK"), Qt::black);
        const double dblSheetHeight = aobjSource.mrecSheet.height();
        for (const TTitleBlockCell& objCell :
             SheetTitleBlockCells(aobjSource.mrecSheet.width(), dblSheetHeight, aobjSource.marrTitleBlock)) {
            // simplified() collapses the value to one line with single spaces.
            QStringList arrValue{objCell.mstrValue.simplified()};
            double dblHeight = 2.5;
            // Shrinks the height in steps of 0.25 from 2.5, down to 1.5 at least, until the value
            // fits the cell less 0.8 on each side. FitLines then cuts whatever still does not fit.
            while (dblHeight > 1.5 &&
                   EstimatedTextWidth(arrValue.front(), dblHeight) > objCell.mrecBox.width() - 1.6)
                dblHeight -= 0.25;
            FitLines(arrValue, dblHeight, objCell.mrecBox.width() - 1.6);
            // The cell rectangles have Y growing downward from the sheet's top. The baseline is
            // flipped into the sheet's Y-up space and raised 1.2 above the cell's bottom: sheet
            // height 297 and cell bottom 290 give 8.2.
            objBuilder.AddText(
                strTitleLayer,
                {objCell.mrecBox.left() + 0.8, dblSheetHeight - objCell.mrecBox.bottom() + 1.2}, dblHeight,
                arrValue.front());
        }
    }
    // Stamped after all records are in.
    StampHeader(aobjDxf, adtmNow);
    return objResult;
}

// Loads the template, adds the study with the current local time and saves to the target path. A
// template that fails the checks throws in AddStudyToDxf before SaveToFile runs.
TDxfExportResult ExportDXF(const QString& astrFilePath, const QString& astrTemplatePath,
                           const TDxfExportSource& aobjSource, const TScaleGeometry& aobjGeometry, int aintTrimming)
{
    TKVLDxf objDxf;
    objDxf.LoadFromFile(astrTemplatePath);
    const TDxfExportResult objResult =
        AddStudyToDxf(objDxf, aobjSource, aobjGeometry, aintTrimming, QDateTime::currentDateTime());
    objDxf.SaveToFile(astrFilePath, {astrTemplatePath});
    return objResult;
}
