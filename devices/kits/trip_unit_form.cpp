/*
 * Lays out the rows of a trip unit's setting groups and handles their value lists and lock
 * controls. AddRowLabel, AddCombo and AddI2tBox place controls on one row of a group, parented to
 * it. FillCombo, SelectedText, SelectedCode and SelectComboText work on a list's item codes and
 * current index. AddLock puts a lock box and a hidden cover on the form over a group, recording
 * only the controls the group already holds, so it must be called after that group's rows are
 * added.
 */
#include "devices/kits/trip_unit_form.h"

#include "dialogs/property_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace TripUnitForm {

QLabel* AddRowLabel(QGroupBox* aobjGroup, int aintRow, const QString& astrName, const QString& astrText)
{
    auto* lobjLabel = new QLabel(astrText, aobjGroup); // owned by the group
    lobjLabel->setObjectName(astrName);
    lobjLabel->setGeometry(10, RowY(aintRow), cintLabelWidth, 24);
    return lobjLabel;
}

QComboBox* AddCombo(QGroupBox* aobjGroup, int aintRow, const QString& astrSetting, const QString& astrLabel,
                    const QString& astrUnit)
{
    // Names share the setting as suffix: setting "Ir" gives "LabelIr", "ComboBoxIr" and, with a
    // unit, "LabelUnitIr". An empty unit adds no unit label.
    AddRowLabel(aobjGroup, aintRow, QStringLiteral("Label") + astrSetting, astrLabel);
    auto* lobjCombo = new QComboBox(aobjGroup); // owned by the group
    lobjCombo->setObjectName(QStringLiteral("ComboBox") + astrSetting);
    lobjCombo->setGeometry(cintControlLeft, RowY(aintRow), cintControlWidth, 24);
    if (!astrUnit.isEmpty()) {
        auto* lobjUnit = new QLabel(astrUnit, aobjGroup); // owned by the group
        lobjUnit->setObjectName(QStringLiteral("LabelUnit") + astrSetting);
        lobjUnit->setGeometry(cintUnitLeft, RowY(aintRow), 60, 24);
    }
    return lobjCombo;
}

QCheckBox* AddI2tBox(QGroupBox* aobjGroup, int aintRow, const QString& astrName)
{
    auto* lobjBox = new QCheckBox(QStringLiteral("I²t"), aobjGroup); // owned by the group
    lobjBox->setObjectName(astrName);
    lobjBox->setGeometry(cintUnitLeft + 24, RowY(aintRow), 48, 24);
    return lobjBox;
}

void FillCombo(QComboBox* aobjCombo, const QStringList& aarrItems, const QString& astrSelect,
               const QStringList& aarrData)
{
    if (aobjCombo == nullptr)
        return;
    aobjCombo->clear();
    for (qsizetype i = 0; i < aarrItems.size(); ++i)
        aobjCombo->addItem(aarrItems[i], i < aarrData.size() ? aarrData[i] : aarrItems[i]);
    // An unlisted code gives findData -1, which leaves the list with no selection.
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

bool SelectComboText(QComboBox* aobjCombo, const QString& astrText)
{
    const int lintIndex = aobjCombo ? aobjCombo->findText(astrText) : -1;
    if (lintIndex < 0)
        return false;
    aobjCombo->setCurrentIndex(lintIndex);
    return true;
}

TLockParts AddLock(QWidget* aobjForm, QGroupBox* aobjGroup, const QString& astrBoxName,
                   const QString& astrElement)
{
    TLockParts lrecParts;
    // The controls before the box exists: it sits on the form, over the group's frame.
    for (QWidget* lobjChild : aobjGroup->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        lrecParts.marrControls << lobjChild;
    lrecParts.mobjBox = new TLockCheckBox(aobjForm); // owned by the form
    lrecParts.mobjBox->setObjectName(astrBoxName);
    lrecParts.mobjBox->setText(QStringLiteral("Lock"));
    const QSize lrecSize = lrecParts.mobjBox->sizeHint();
    // The box takes its size hint and sits 6 units inside the group's right edge and 2 below its
    // top, on the group's frame.
    lrecParts.mobjBox->setGeometry(aobjGroup->geometry().right() - lrecSize.width() - 6, aobjGroup->y() + 2,
                                   lrecSize.width(), lrecSize.height());
    lrecParts.mobjCover = new TLockCover(astrElement, aobjForm); // owned by the form
    // The cover is the group inset by 2, with its top lowered by the box's height plus 2. It
    // therefore begins where the box ends, and the box stays clickable above it.
    lrecParts.mobjCover->setGeometry(aobjGroup->geometry().adjusted(2, lrecSize.height() + 2, -2, -2));
    lrecParts.mobjCover->TextLabel()->setText(QStringLiteral("LOCKED"));
    // The cover starts hidden, leaving the group's controls usable.
    lrecParts.mobjCover->hide();
    return lrecParts;
}

} // namespace TripUnitForm
