/*
 * Keeps sixteen custom colours as 0xAARRGGBB values and lends them to Qt's colour picker for one
 * modal run. ShowColorDialog copies them into Qt's shared custom-colour table and runs the dialog
 * through the overridable ExecDialog. On OK it copies back the chosen colour and the whole table,
 * each forced opaque.
 */
#include "foundation/color_dialog.h"

#include "foundation/errors.h"

#include <QColorDialog>

namespace {

constexpr quint32 kOpaque = 0xFF000000u;

} // namespace

TKVLFmxColorDialog::TKVLFmxColorDialog(QObject* aobjParent) : QObject(aobjParent)
{
    // Every slot starts as 0xFFFFFFFF, that is opaque white, so a fresh picker offers no
    // transparent or black entries.
    mintCustomColors.fill(0xFFFFFFFFu);
}

void TKVLFmxColorDialog::CheckIndex(int aintIndex)
{
    if (aintIndex < 0 || aintIndex >= cintCustomColorCount)
        throw TKVLIndexError(QStringLiteral("Custom colour index %1 is outside 0..%2")
                                 .arg(aintIndex)
                                 .arg(cintCustomColorCount - 1));
}

quint32 TKVLFmxColorDialog::GetCustomColor(int aintIndex) const
{
    CheckIndex(aintIndex);
    return mintCustomColors[size_t(aintIndex)];
}

void TKVLFmxColorDialog::SetCustomColor(int aintIndex, quint32 aintColor)
{
    CheckIndex(aintIndex);
    mintCustomColors[size_t(aintIndex)] = aintColor;
}

bool TKVLFmxColorDialog::ShowColorDialog(QWidget* aobjOwner, quint32& aintColor)
{
    // Qt keeps the custom colours in one process-wide table, so ours are put
    // into it right before showing and taken back only on OK.
    for (int intIndex = 0; intIndex < cintCustomColorCount; ++intIndex)
        QColorDialog::setCustomColor(intIndex,
                                     QColor::fromRgba(mintCustomColors[size_t(intIndex)] | kOpaque));

    QColorDialog objDialog(aobjOwner);
    // Native pickers on Linux do not show Qt's custom colours.
    objDialog.setOption(QColorDialog::DontUseNativeDialog);
    objDialog.setCurrentColor(QColor::fromRgba(aintColor | kOpaque));
    if (!ExecDialog(objDialog))
        return false;

    // Setting the alpha byte to FF keeps stored colours opaque, so a picked 0x80102030 comes back
    // as 0xFF102030.
    aintColor = objDialog.currentColor().rgba() | kOpaque;
    for (int intIndex = 0; intIndex < cintCustomColorCount; ++intIndex)
        mintCustomColors[size_t(intIndex)] = QColorDialog::customColor(intIndex).rgba() | kOpaque;
    return true;
}

bool TKVLFmxColorDialog::ExecDialog(QColorDialog& aobjDialog)
{
    return aobjDialog.exec() == QDialog::Accepted;
}
