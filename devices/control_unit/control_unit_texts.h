#pragma once

// Number texts shared by the control-unit classes and their dialog.

#include "foundation/errors.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

#include <QStringList>

namespace ControlUnitTexts {

// A value in a printf format ("%.1f"), "." as separator whatever the locale.
inline QString Fixed(const char* astrFormat, double adblValue)
{
    return TKVLStringHelper::Format(QString::fromLatin1(astrFormat), {adblValue});
}

// The number of a list item or display; false for texts that are none ("-", "OFF", empty).
inline bool TryNumber(const QString& astrText, double& adblValue)
{
    try {
        adblValue = StrToFloat(astrText.trimmed());
        return true;
    } catch (const TKVLError&) {
        return false;
    }
}

// A value list without its special entries ("OFF", "LOCK", "NON").
inline QStringList WithoutSpecial(const QStringList& aarrItems)
{
    QStringList larrItems;
    for (const QString& lstrItem : aarrItems)
        if (!IsSpecialSettingText(lstrItem))
            larrItems << lstrItem;
    return larrItems;
}

} // namespace ControlUnitTexts
