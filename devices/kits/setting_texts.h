#pragma once

// Number and report texts shared by the electronic trip-unit families (control units, ACB trip units,
// solid-state MCCBs) and their dialogs: texts are stored and shown with "." whatever the locale, and a
// list item or stored text that is no number ("-", "OFF", "NON", empty) is never taken for one.

#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

#include <QStringList>
#include <cmath>
#include <initializer_list>

namespace SettingTexts {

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

// A value of a report row: bold and underlined.
inline QString Bold(const QString& astrText)
{
    return TKVLStringHelper::QuoteHtmlTag(astrText, QStringLiteral("B,U"));
}

// Fills the "%s" placeholders of a format in order; the values are texts already.
inline QString Args(QString astrFormat, std::initializer_list<QString> aarrValues)
{
    for (const QString& lstrValue : aarrValues) {
        const qsizetype lintAt = astrFormat.indexOf(QStringLiteral("%s"));
        if (lintAt < 0)
            break;
        astrFormat.replace(lintAt, 2, lstrValue);
    }
    return astrFormat;
}

inline QString OnOff(bool ablnOn)
{
    return ablnOn ? QStringLiteral("ON") : QStringLiteral("OFF");
}

// Currents go into logarithms and ratios: zero or a negative value would put the curve at infinity.
inline double RequirePositive(double adblValue, const QString& astrWhat)
{
    if (!(adblValue > 0.0) || !std::isfinite(adblValue))
        throw TKVLError(astrWhat +
                        QStringLiteral(" must be a positive current; check the component's settings."));
    return adblValue;
}

// The name a unit shows: its localized model type, else its model number.
inline QString ModelTypeText(const TKVLFmxLang& aobjLang, const TKVLDataObjectDictionary& aobjData)
{
    const QString lstrName = aobjLang.LocaleText(aobjData.ReadAsString(QStringLiteral("ModelType")));
    return lstrName.isEmpty() ? aobjData.ReadAsString(QStringLiteral("ModelNo")) : lstrName;
}

// The name of a long-time characteristic code ("OperateCharacteristics\<code>"), the code itself when
// the language has none.
inline QString CharacteristicLabel(const TKVLFmxLang& aobjLang, const QString& astrCode)
{
    const QString lstrLabel =
        aobjLang.LabelText(QStringLiteral("OperateCharacteristics\\") + astrCode, QStringLiteral("\\"));
    return lstrLabel.isEmpty() ? astrCode : lstrLabel;
}

} // namespace SettingTexts
