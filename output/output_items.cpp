/*
 * Checks each diagram item by repeating the reads that the outputs make: visibility, drawn curves,
 * colour, a text tool's or circle mark's look and position, and optionally the component class's
 * report row. An item where one of these reads throws TKVLError is hidden and named. ItemFault
 * turns the first error into a reason. HideUnreadableItems writes Properties.Visible = false on
 * that item and collects "number. title: reason" lines, which UnreadableItemsNotice joins into one
 * message. The values read are thrown away; only whether a read throws matters.
 */
#include "output/output_items.h"

#include "curves/component_class.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"
#include "output/cad_items.h"

namespace {

// What the CAD picture reads of a text tool or a mark beyond its curves.
void ReadToolLook(const TKVLDataObjectDictionary& aobjProperties)
{
    // Each read is made only for whether it throws. A colour is parsed only when present, so a
    // missing colour is not a fault.
    for (const char* pszKey : {"Fill", "Transparent", "FrameVisible"})
        aobjProperties.ReadAsBoolean(QString::fromLatin1(pszKey), false);
    aobjProperties.ReadAsFloat(QStringLiteral("FontSize"), 9.0);
    for (const char* pszKey : {"CurveColor", "BackColor", "FrameColor", "FontColor"}) {
        const QString strColor = aobjProperties.ReadAsString(QString::fromLatin1(pszKey));
        if (!strColor.isEmpty())
            TKVLColorHelper::FromWebColor(strColor);
    }
}

// The first fault an output meets in the item, empty when it reads.
QString ItemFault(ITSNComponentHost& aobjHost, const TKVLDataObjectDictionary& aobjComponent,
                  const TKVLDataObject* aobjUserOptions, bool ablnReportRows)
{
    try {
        const TKVLDataObjectDictionary* objProperties =
            aobjComponent.GetDictionary(QStringLiteral("Properties"));
        // An item with no Properties, or one that is not visible, skips the drawing checks.
        if (objProperties != nullptr && IsVisibleItem(aobjComponent)) {
            DrawnCurves(*objProperties);
            ItemColor(aobjComponent, aobjUserOptions);
            const bool blnText = IsToolItem(aobjComponent, u"Text");
            if (blnText || IsToolItem(aobjComponent, u"CircleMark")) {
                ReadToolLook(*objProperties);
                // An empty text draws nothing and needs no place.
                if (!blnText || !objProperties->ReadAsString(QStringLiteral("Text")).isEmpty())
                    ItemPosition(*objProperties);
            }
        }
    } catch (const TKVLError& objError) {
        // A blank error message is replaced by a generic reason, so every listed line has one.
        return objError.Message().trimmed().isEmpty() ? QStringLiteral("a setting cannot be read")
                                                      : objError.Message();
    }
    // Only reports print class rows; the drawing outputs stop here.
    if (!ablnReportRows)
        return {};
    try {
        // An item for which the factory gives no class passes. The printed row is discarded.
        if (TTSNComponentClassPtr objClass =
                TTSNComponentFactory::GetInstanceOfComponent(aobjHost, aobjComponent)) {
            TTSNReportRow objRow;
            objClass->Print(aobjComponent, objRow);
        }
    } catch (const TKVLError& objError) {
        return QStringLiteral("its settings cannot be printed (%1)").arg(objError.Message());
    }
    return {};
}

} // namespace

// Entries that are not dictionaries are skipped. Numbers are the array index plus one, the same
// numbering CreateReport gives its rows.
QStringList HideUnreadableItems(ITSNComponentHost& aobjHost, TKVLDataObjectArray& aobjComponents,
                                const TKVLDataObject* aobjUserOptions, bool ablnReportRows)
{
    QStringList arrLeftOut;
    for (int i = 0; i < aobjComponents.GetCount(); ++i) {
        TKVLDataObjectDictionary* objComponent = aobjComponents.GetValue(i)->AsDictionary();
        if (objComponent == nullptr)
            continue;
        const QString strFault = ItemFault(aobjHost, *objComponent, aobjUserOptions, ablnReportRows);
        if (strFault.isEmpty())
            continue;
        // An item with no Properties cannot be hidden, but it is still listed when its report row
        // fails.
        if (TKVLDataObjectDictionary* objProperties =
                objComponent->GetDictionary(QStringLiteral("Properties")))
            objProperties->WriteAsBoolean(QStringLiteral("Visible"), false);
        QString strTitle;
        // If the title cannot be read, it stays empty and the line reads like "3. : reason".
        try {
            strTitle = ComponentDisplayName(aobjHost.MultiLang(), *objComponent);
        } catch (const TKVLError&) {
            // The number alone names it.
        }
        // simplified folds a multi-line reason onto one line.
        arrLeftOut.append(QStringLiteral("%1. %2: %3").arg(i + 1).arg(strTitle, strFault.simplified()));
    }
    return arrLeftOut;
}

QString UnreadableItemsNotice(const QStringList& aarrItems)
{
    if (aarrItems.isEmpty())
        return {};
    // All items go into one notice, separated by "; ".
    return QStringLiteral("Left out, as their settings cannot be read: %1")
        .arg(aarrItems.join(QStringLiteral("; ")));
}
