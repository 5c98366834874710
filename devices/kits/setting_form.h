#pragma once

// What the settings dialogs of the electronic trip units share: the design grid of their setting
// groups and the handling of their value lists (filled with a value to select, read back as the
// shown text or the code behind it).

#include <QString>
#include <QStringList>

class QComboBox;

namespace SettingForm {

// Design positions (client units) of the setting groups below the shared groups.
inline constexpr int cintMargin = 16;
inline constexpr int cintColumnWidth = 320;
inline constexpr int cintRightColumn = 344;
inline constexpr int cintSettingsTop = 282;
inline constexpr int cintGroupGap = 8;
inline constexpr int cintRowPitch = 30;
inline constexpr int cintRowTop = 24;

inline int GroupHeight(int aintRows)
{
    return cintRowTop + aintRows * cintRowPitch + 4;
}

// Fills a list with items (their codes in aarrData, the items themselves where it is shorter) and
// selects the one whose code is astrSelect. A setting the list does not hold leaves no selection, so
// that OK waits for a choice. The list's signals are not blocked: callers guard their handlers.
void FillCombo(QComboBox* aobjCombo, const QStringList& aarrItems, const QString& astrSelect,
               const QStringList& aarrData = {});
// The shown text and the code of the selected item; empty without a selection (or without a list).
QString SelectedText(const QComboBox* aobjCombo);
QString SelectedCode(const QComboBox* aobjCombo);
// Selects the item showing astrText, as the user would; false when it is not listed.
bool SelectText(QComboBox* aobjCombo, const QString& astrText);

} // namespace SettingForm
