/*
 * Fills settings value lists and reads them back. FillCombo keeps each item's code as its item
 * data and selects by that code. SelectedText, SelectedCode and SelectText all work through the
 * current index, where -1 means no selection.
 */
#include "devices/kits/setting_form.h"

#include <QComboBox>

namespace SettingForm {

void FillCombo(QComboBox* aobjCombo, const QStringList& aarrItems, const QString& astrSelect,
               const QStringList& aarrData)
{
    if (aobjCombo == nullptr)
        return;
    aobjCombo->clear();
    for (qsizetype i = 0; i < aarrItems.size(); ++i)
        aobjCombo->addItem(aarrItems[i], i < aarrData.size() ? aarrData[i] : aarrItems[i]);
    // findData gives -1 for a code that is not listed, and setCurrentIndex(-1) clears the
    // selection instead of keeping the first item.
    aobjCombo->setCurrentIndex(aobjCombo->findData(astrSelect));
}

QString SelectedText(const QComboBox* aobjCombo)
{
    return aobjCombo && aobjCombo->currentIndex() >= 0 ? aobjCombo->currentText() : QString();
}

QString SelectedCode(const QComboBox* aobjCombo)
{
    return aobjCombo && aobjCombo->currentIndex() >= 0 ? aobjCombo->currentData().toString() : QString();
}

bool SelectText(QComboBox* aobjCombo, const QString& astrText)
{
    const int lintIndex = aobjCombo ? aobjCombo->findText(astrText) : -1;
    if (lintIndex < 0)
        return false;
    aobjCombo->setCurrentIndex(lintIndex);
    return true;
}

} // namespace SettingForm
