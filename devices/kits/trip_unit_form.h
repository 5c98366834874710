#pragma once

// The setting rows of the trip-unit dialogs (control units, ACB trip units, solid-state MCCBs): groups
// of labelled drop-down lists at the design positions, I²t boxes beside a delay, the lock box that
// sits on a group's frame with the LOCKED cover over the group, and the handling of their value lists
// (filled with a value to select, read back as the shown text or the code behind it). The form keeps
// the rows it builds.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QWidget;
class TLockCheckBox;
class TLockCover;

namespace TripUnitForm {

// Design positions (client units).
inline constexpr int cintMargin = 16;
inline constexpr int cintColumnWidth = 320;
inline constexpr int cintRightColumn = 344;
inline constexpr int cintSettingsTop = 282;
inline constexpr int cintGroupGap = 8;
inline constexpr int cintRowPitch = 30;
inline constexpr int cintRowTop = 24;
inline constexpr int cintLabelWidth = 140;
inline constexpr int cintControlLeft = 152;
inline constexpr int cintControlWidth = 96;
inline constexpr int cintUnitLeft = 252;

inline int GroupHeight(int aintRows)
{
    return cintRowTop + aintRows * cintRowPitch + 4;
}
inline int RowY(int aintRow)
{
    return cintRowTop + aintRow * cintRowPitch;
}

QLabel* AddRowLabel(QGroupBox* aobjGroup, int aintRow, const QString& astrName, const QString& astrText);
// "Label<setting>", "ComboBox<setting>" and, with a unit, "LabelUnit<setting>".
QComboBox* AddCombo(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting, const QString& astrLabel,
                    const QString& astrUnit);
QCheckBox* AddI2tBox(QGroupBox* aobjGroup, int aintRow, const QString& astrName);

// Fills a list with items (their codes in aarrData, the items themselves where it is shorter) and
// selects the one whose code is astrSelect. A setting the list does not hold (an older study) leaves
// no selection, so that OK waits for a choice. The list's signals are not blocked: callers guard
// their handlers.
void FillCombo(QComboBox* aobjCombo, const QStringList& aarrItems, const QString& astrSelect,
               const QStringList& aarrData = {});
// The shown text and the code of the selected item; empty without a selection (or without a list).
QString SelectedText(const QComboBox* aobjCombo);
QString SelectedCode(const QComboBox* aobjCombo);
// Selects the item with the text, as the user would; false when it is not listed.
bool SelectComboText(QComboBox* aobjCombo, const QString& astrText);

// A lock box on the group's top-right frame and its cover (hidden), both owned by the form; the
// controls are the group's own, which the lock disables. The form binds them with AddLockBox.
struct TLockParts
{
    TLockCheckBox* mobjBox = nullptr;
    TLockCover* mobjCover = nullptr;
    QList<QWidget*> marrControls;
};
TLockParts AddLock(QWidget* aobjForm, QGroupBox* aobjGroup, const QString& astrBoxName,
                   const QString& astrElement);

} // namespace TripUnitForm
