#include "output/cad_export.h"

#include "output/cad_items.h"

#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "curves/unit_common.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/text_formats.h"

#include <cmath>

// The trimming sides of the export dialog are the clip sides of the curve operations.
static_assert(int(tsTop) == tccClipTop && int(tsLeft) == tccClipLeft && int(tsBottom) == tccClipBottom &&
              int(tsRight) == tccClipRight);

// ---- the template ----

void CheckExportTemplate(const TKVLDxf& aobjDxf)
{
    const auto Missing = [](const QString& astrWhat) {
        throw EKVLDxfError(QStringLiteral("The export template has no %1.").arg(astrWhat));
    };
    if (!aobjDxf.HeaderSection())
        Missing(QStringLiteral("HEADER section"));
    const QString strVersion = aobjDxf.Version();
    if (!DxfVersionIsKnown(strVersion))
        throw EKVLDxfError(QStringLiteral("The export template is of an unknown DXF version (%1).")
                               .arg(strVersion.isEmpty() ? QStringLiteral("no $ACADVER") : strVersion));
    const TKVLDxfTables* objTables = aobjDxf.TablesSection();
    const TKVLDxfTable* objLayers = objTables ? objTables->Table(u"LAYER") : nullptr;
    if (!objLayers || objLayers->Items().empty())
        Missing(QStringLiteral("LAYER table with a layer to copy"));
    if (!aobjDxf.EntitiesSection())
        Missing(QStringLiteral("ENTITIES section"));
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
    TDxfExportBuilder(TKVLDxf& aobjDxf, const TScaleGeometry& aobjGeometry, int aintTrimming)
        : mobjDxf(aobjDxf), mobjGeometry(aobjGeometry), mrecRect(aobjGeometry.DrawingRect()),
          mintTrimming(aintTrimming)
    {
        mstrVersion = mobjDxf.Version();
        mblnModern = DxfVersionIsModern(mstrVersion);
        mblnLongNames = DxfVersionHasLongNames(mstrVersion);
        mobjLayers = mobjDxf.TablesSection()->Table(u"LAYER");
        mobjTemplateLayer = mobjLayers->Items().front().get();
        mstrLinetype = mobjTemplateLayer->PairValue(6).trimmed();
        if (mblnModern)
            mintOwner = mobjDxf.TablesSection()->Table(u"BLOCK_RECORD")->Items().front()->Handle();
    }

    QString LayerName(int aintNumber, int aintDigits, const QString& astrTitle) const
    {
        const QString strNumber = QStringLiteral("%1").arg(aintNumber, aintDigits, 10, QLatin1Char('0'));
        return TKVLDxf::GetCorrectLayerName(QLatin1Char('$') + strNumber + QLatin1Char('-') + astrTitle,
                                            mblnLongNames);
    }

    // One diagram item; returns the number of entities written (0: nothing of it is kept).
    int AddItem(const TKVLDataObjectDictionary& aobjComponent, const TDxfExportSource& aobjSource,
                const QString& astrLayerName)
    {
        const quint64 intFirstHandle = mobjDxf.NextHandle();
        const TKVLDataObjectDictionary* objProperties = aobjComponent.GetDictionary(QStringLiteral("Properties"));
        if (!objProperties)
            return 0;
        const QColor clrItem = ItemColor(aobjComponent, aobjSource.mobjUserOptions);
        std::unique_ptr<TKVLDxfItem> objLayer = NewLayer(astrLayerName, clrItem);
        std::vector<std::unique_ptr<TKVLDxfItem>> arrObjects;
        if (mblnModern)
            arrObjects = NewLayerDictionary(*objLayer);

        std::vector<std::unique_ptr<TKVLDxfItem>> arrEntities;
        const std::vector<TPointFArray> arrCurves = DrawnCurves(*objProperties);
        if (IsToolItem(aobjComponent, u"CircleMark")) {
            const QPointF recCentre = mobjGeometry.AStoXY(ItemPosition(*objProperties));
            const double dblRadius = mobjGeometry.DecadeSize() *
                                     SizeNameToScale(objProperties->ReadAsString(QStringLiteral("Size"))) / 2.0;
            for (std::size_t i = 0; i < arrCurves.size(); ++i)
                arrEntities.push_back(NewCircle(astrLayerName, recCentre, dblRadius));
        } else {
            for (const TPointFArray& arrChart : arrCurves) {
                TPointFArray arrScale;
                arrScale.reserve(arrChart.size());
                for (const QPointF& recPoint : arrChart)
                    arrScale.append(mobjGeometry.AStoXY(aobjSource.mobjCoordinates->XYtoAS(recPoint)));
                if (mintTrimming != 0)
                    ClipCurveToRectSides(arrScale, mrecRect, mintTrimming);
                if (arrScale.size() < 2)
                    continue;
                arrEntities.push_back(NewPolyline(astrLayerName, arrScale));
            }
        }
        if (arrEntities.empty()) {
            // Nothing of the item lands on the sheet: no layer, and no handle used.
            mobjDxf.SetNextHandle(intFirstHandle);
            return 0;
        }
        TKVLDxfEntities* objEntities = mobjDxf.EntitiesSection();
        for (auto& objEntity : arrEntities)
            objEntities->Append(std::move(objEntity));
        for (auto& objObject : arrObjects)
            mobjDxf.ObjectsSection()->Append(std::move(objObject));
        mobjLayers->AppendEntity(std::move(objLayer));
        return int(arrEntities.size());
    }

private:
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
        auto objLayer = std::make_unique<TKVLDxfLayer>();
        objLayer->Assign(*mobjTemplateLayer);
        objLayer->SetLayerName(astrName);
        if (mobjTemplateLayer->HasHandle())
            objLayer->SetHandle(mobjDxf.NextHandleAutoInc());
        // The indexed colour in every version: readers that ignore true colours still tell the
        // layers apart.
        objLayer->SetColorNo(TKVLDxf::RGBToColorNo(aclrColor.rgba()));
        if (mblnModern)
            objLayer->SetColorRGB(aclrColor.rgb() & 0xFFFFFFu);
        return objLayer;
    }

    // The extension dictionary that marks a new layer as reconciled, and its record.
    std::vector<std::unique_ptr<TKVLDxfItem>> NewLayerDictionary(TKVLDxfItem& aobjLayer)
    {
        auto objDictionary = std::make_unique<TKVLDxfItem>(TKVLDxfGroupCodeValue(0, QStringLiteral("DICTIONARY")));
        const quint64 intDictionary = mobjDxf.NextHandleAutoInc();
        const quint64 intRecord = mobjDxf.NextHandleAutoInc();
        objDictionary->SetHandle(intDictionary);
        objDictionary->AddPair(TKVLDxfGroupCodeValue::FromHandle(330, aobjLayer.Handle()));
        objDictionary->AddPair(TKVLDxfGroupCodeValue(100, QStringLiteral("AcDbDictionary")));
        objDictionary->AddPair(TKVLDxfGroupCodeValue::FromInt16(280, 1));
        objDictionary->AddPair(TKVLDxfGroupCodeValue::FromInt16(281, 1));
        objDictionary->AddPair(TKVLDxfGroupCodeValue(3, QStringLiteral("ADSK_XREC_LAYER_RECONCILED")));
        objDictionary->AddPair(TKVLDxfGroupCodeValue::FromHandle(360, intRecord));

        auto objRecord = std::make_unique<TKVLDxfItem>(TKVLDxfGroupCodeValue(0, QStringLiteral("XRECORD")));
        objRecord->SetHandle(intRecord);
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
        const int intGroup = TKVLDxf::FindAppDefinedGroup(arrPairs, QStringLiteral("ACAD_XDICTIONARY"));
        bool blnLinked = false;
        for (int i = intGroup + 1; intGroup >= 0 && i < int(arrPairs.size()) && arrPairs[i].GroupCode() != 102; ++i) {
            if (arrPairs[i].GroupCode() == 360) {
                arrPairs[i].SetValueAsHandle(intDictionary);
                blnLinked = true;
                break;
            }
        }
        if (!blnLinked) {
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
            auto objPolyline = std::make_unique<TKVLDxfLWPolylineObject>();
            objPolyline->SetHandle(mobjDxf.NextHandleAutoInc());
            AddCommonPairs(*objPolyline, astrLayerName, "AcDbPolyline");
            objPolyline->AddPair(TKVLDxfGroupCodeValue::FromInt16(90, 0));
            objPolyline->AddPair(TKVLDxfGroupCodeValue::FromInt16(70, 0));
            objPolyline->AddPair(TKVLDxfGroupCodeValue::FromDouble(43, 0.0));
            objPolyline->Pairs().reserve(objPolyline->Pairs().size() + std::size_t(aarrPoints.size()) * 2);
            for (const QPointF& recPoint : aarrPoints) {
                objPolyline->AddPair(TKVLDxfGroupCodeValue::FromDouble(10, recPoint.x()));
                objPolyline->AddPair(TKVLDxfGroupCodeValue::FromDouble(20, recPoint.y()));
            }
            // The count once, instead of once per vertex as AppendVertex keeps it.
            objPolyline->FindPair(90)->SetValueAsInteger(aarrPoints.size());
            return objPolyline;
        }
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
    TChartRect mrecRect;
    int mintTrimming = 0;
    QString mstrVersion;
    bool mblnModern = false;
    bool mblnLongNames = false;
    TKVLDxfTable* mobjLayers = nullptr;
    const TKVLDxfItem* mobjTemplateLayer = nullptr;
    QString mstrLinetype;
    quint64 mintOwner = 0;
};

void StampHeader(TKVLDxf& aobjDxf, const QDateTime& adtmNow)
{
    aobjDxf.SetTDCreate(adtmNow);
    aobjDxf.SetTDUpdate(adtmNow);
    // Universal time: the same moment less the local offset from UTC at that moment.
    const QDateTime dtmUtc = adtmNow.toUTC();
    const QDateTime dtmUniversal(dtmUtc.date(), dtmUtc.time());
    if (aobjDxf.HasHeaderVariable(u"$TDUCREATE"))
        aobjDxf.SetTDUCreate(dtmUniversal);
    if (aobjDxf.HasHeaderVariable(u"$TDUUPDATE"))
        aobjDxf.SetTDUUpdate(dtmUniversal);
    if (aobjDxf.HasHeaderVariable(u"$LASTSAVEDBY")) {
        const QString strUser = qEnvironmentVariable("USERNAME", qEnvironmentVariable("USER"));
        aobjDxf.SetLastSavedBy(strUser);
    }
}

} // namespace

TDxfExportResult AddStudyToDxf(TKVLDxf& aobjDxf, const TDxfExportSource& aobjSource,
                               const TScaleGeometry& aobjGeometry, int aintTrimming, const QDateTime& adtmNow)
{
    CheckExportTemplate(aobjDxf);
    TDxfExportResult objResult;
    TDxfExportBuilder objBuilder(aobjDxf, aobjGeometry, aintTrimming);
    const TKVLDataObjectArray& arrComponents = *aobjSource.mobjComponents;

    int intNonText = 0;
    for (int i = 0; i < arrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* objComponent = arrComponents.GetValue(i)->AsDictionary();
        if (objComponent && !IsToolItem(*objComponent, u"Text"))
            ++intNonText;
    }
    const int intDigits = DecimalDigits(intNonText);
    for (int i = 0; i < arrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* objComponent = arrComponents.GetValue(i)->AsDictionary();
        if (!objComponent || IsToolItem(*objComponent, u"Text"))
            continue;
        if (!IsVisibleItem(*objComponent))
            continue;
        const QString strLayer =
            objBuilder.LayerName(i + 1, intDigits, ComponentDisplayName(*aobjSource.mobjLang, *objComponent));
        const int intEntities = objBuilder.AddItem(*objComponent, aobjSource, strLayer);
        if (intEntities > 0) {
            ++objResult.mintLayers;
            objResult.mintEntities += intEntities;
        }
    }
    StampHeader(aobjDxf, adtmNow);
    return objResult;
}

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
