/*
 * Reads a named list from the user options as display texts and loads it into a combo box.
 * UserOptionList walks the array under the key, turning numbers into their shortest text and
 * trimming strings. FillList replaces the box's items and then restores what the box showed: the
 * typed text for an editable box, no selection otherwise.
 */
#include "dialogs/option_lists.h"

#include "foundation/data_object.h"

#include <QComboBox>

namespace {

void FillList(QComboBox* aobjList, const QStringList& aarrItems)
{
    if (aobjList == nullptr)
        return;
    // Read before the items are replaced, so that it can be put back after addItems.
    const QString lstrText = aobjList->currentText();
    aobjList->clear();
    aobjList->addItems(aarrItems);
    // Filling an editable combo box selects its first entry; the field keeps what it showed.
    if (aobjList->isEditable())
        aobjList->setCurrentText(lstrText);
    else
        aobjList->setCurrentIndex(-1);
}

} // namespace

QStringList UserOptionList(const TKVLDataObject& aobjUserOptions, const QString& astrKey)
{
    QStringList larrItems;
    const TKVLDataObjectDictionary* lobjRoot = aobjUserOptions.Data();
    const TKVLDataObjectArray* lobjList = lobjRoot ? lobjRoot->GetArray(astrKey) : nullptr;
    if (lobjList == nullptr)
        return larrItems;
    for (int i = 0; i < lobjList->GetCount(); ++i) {
        const TKVLDataObjectItem* lobjItem = lobjList->GetValue(i);
        // Entries that are neither numbers nor strings are skipped, so a position in the result
        // can differ from the same position in the option.
        if (lobjItem->IsNumber())
            larrItems << TKVLJSONHelper::NumberToText(lobjItem->AsFloat());
        else if (lobjItem->IsString())
            larrItems << lobjItem->AsString().trimmed();
    }
    return larrItems;
}

void SetVoltageList(QComboBox* aobjList, const TKVLDataObject& aobjUserOptions)
{
    FillList(aobjList, UserOptionList(aobjUserOptions, u"VoltageList"_qs));
}

void SetCurrentList(QComboBox* aobjList, const TKVLDataObject& aobjUserOptions)
{
    FillList(aobjList, UserOptionList(aobjUserOptions, u"CurrentList"_qs));
}

void SetTransformerCapacityList(QComboBox* aobjList, const TKVLDataObject& aobjUserOptions)
{
    FillList(aobjList, UserOptionList(aobjUserOptions, u"TransformerCapacityList"_qs));
}
