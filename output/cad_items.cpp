/*
 * Reads what the drawing outputs need from one diagram item: its tool kind under Data, its
 * visibility, the point texts of its visible curves, its colour with a fallback to the user
 * options, and the first point of its position. Each function takes the item or its Properties
 * dictionary as it is and keeps no state.
 */
#include "output/cad_items.h"

#include "foundation/data_object.h"

#include <algorithm>

bool IsToolItem(const TKVLDataObjectDictionary& aobjComponent, QStringView astrSubCategory)
{
    const TKVLDataObjectDictionary* objData = aobjComponent.GetDictionary(QStringLiteral("Data"));
    return objData && objData->ReadAsString(QStringLiteral("Category")) == u"TOOLS" &&
           objData->ReadAsString(QStringLiteral("SubCategory")) == astrSubCategory;
}

bool IsVisibleItem(const TKVLDataObjectDictionary& aobjComponent)
{
    const TKVLDataObjectDictionary* objProperties = aobjComponent.GetDictionary(QStringLiteral("Properties"));
    // An item without Properties counts as hidden; one whose Properties lacks Visible counts as
    // shown.
    return objProperties && objProperties->ReadAsBoolean(QStringLiteral("Visible"), true);
}

std::vector<TPointFArray> DrawnCurves(const TKVLDataObjectDictionary& aobjProperties, bool ablnLastKeyFirst)
{
    std::vector<TPointFArray> arrCurves;
    const TKVLDataObjectDictionary* objCurves = aobjProperties.GetDictionary(QStringLiteral("Curves"));
    const TKVLDataObjectDictionary* objVisible = aobjProperties.GetDictionary(QStringLiteral("CurveVisible"));
    if (!objCurves || !objVisible)
        return arrCurves;
    for (int i = 0; i < objCurves->GetCount(); ++i) {
        // Each entry of Curves is one part; entries that are not dictionaries are skipped.
        const TKVLDataObjectDictionary* objPart = objCurves->GetValueFromIndex(i)->AsDictionary();
        if (!objPart)
            continue;
        const std::size_t intFirst = arrCurves.size();
        for (int k = 0; k < objPart->GetCount(); ++k) {
            const QString strPoints = objPart->GetValueFromIndex(k)->GetAsString();
            // Visibility is looked up by the key inside the part, and a key missing from
            // CurveVisible counts as off.
            if (strPoints.isEmpty() || !objVisible->ReadAsBoolean(objPart->GetKey(k), false))
                continue;
            arrCurves.push_back(TKVLPointFHelper::XYArrayFromString(strPoints));
        }
        // The reversal covers only this part's curves, from intFirst on, so parts keep their
        // order: parts A{1,2} and B{3} give 2, 1, 3.
        if (ablnLastKeyFirst)
            std::reverse(arrCurves.begin() + std::ptrdiff_t(intFirst), arrCurves.end());
    }
    return arrCurves;
}

QColor ItemColor(const TKVLDataObjectDictionary& aobjComponent, const TKVLDataObject* aobjUserOptions)
{
    const TKVLDataObjectDictionary* objProperties = aobjComponent.GetDictionary(QStringLiteral("Properties"));
    const TKVLDataObjectDictionary* objData = aobjComponent.GetDictionary(QStringLiteral("Data"));
    QString strColor = objProperties ? objProperties->ReadAsString(QStringLiteral("CurveColor")) : QString();
    // The category's default applies only when CurveColor is empty: a Category of X reads
    // DeviceSettings.X.CurveColor.
    if (strColor.isEmpty() && aobjUserOptions && objData)
        strColor = aobjUserOptions->FindAndReadAsString(QStringLiteral("DeviceSettings.") +
                                                        objData->ReadAsString(QStringLiteral("Category")) +
                                                        QStringLiteral(".CurveColor"));
    return QColor::fromRgba(TKVLColorHelper::FromWebColor(strColor));
}

QPointF ItemPosition(const TKVLDataObjectDictionary& aobjProperties)
{
    const TPointFArray arrPosition =
        TKVLPointFHelper::XYArrayFromString(aobjProperties.ReadAsString(QStringLiteral("Position")));
    if (arrPosition.isEmpty())
        throw TKVLConvertError(QStringLiteral("A drawing tool has no position."));
    // Any further points of Position are ignored.
    return arrPosition.front();
}
