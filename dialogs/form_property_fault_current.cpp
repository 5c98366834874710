// The prospective-fault-current group every protective device's settings dialog gets below its own
// groups: the maximum (and minimum) fault current at the item's place, in kA, where its curves end.

#include "dialogs/form_property.h"

#include "curves/component_host.h"
#include "curves/component_pairing.h"
#include "dialogs/form_controls.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <optional>

void TFormProperty::CreateFaultCurrentGroup()
{
    if (mobjLine1 == nullptr)
        return;
    constexpr int lintHeight = cintFaultCurrentGroupSpan - 6;
    const int lintTop = mobjLine1->y() - 4;
    ShrinkBottom(-cintFaultCurrentGroupSpan);
    // Made after the move, so that only the button bar moved down to make room for it.
    mobjGroupBoxFaultCurrent = AddGroup(this, u"GroupBoxFaultCurrent"_qs, u"Prospective fault current [kA]"_qs,
                                        QRect(16, lintTop, width() - 32, lintHeight));
    auto* lobjMax = AddLabel(mobjGroupBoxFaultCurrent, u"LabelFaultCurrentMax"_qs, u"Maximum"_qs, QRect());
    mobjEditFaultCurrentMax = AddEdit(mobjGroupBoxFaultCurrent, u"EditFaultCurrentMax"_qs, QRect(), false);
    auto* lobjMin = AddLabel(mobjGroupBoxFaultCurrent, u"LabelFaultCurrentMin"_qs, u"Minimum"_qs, QRect());
    mobjEditFaultCurrentMin = AddEdit(mobjGroupBoxFaultCurrent, u"EditFaultCurrentMin"_qs, QRect(), false);
    auto* lobjLayout = new QHBoxLayout(mobjGroupBoxFaultCurrent); // owned by the group
    lobjLayout->setContentsMargins(8, 2, 8, 2);
    lobjLayout->setSpacing(4);
    // Up to 9999.999 kA; empty means "not given".
    static const QRegularExpression crgxKA(u"^\\d{0,4}(\\.\\d{0,3})?$"_qs);
    for (QLineEdit* lobjEdit : {mobjEditFaultCurrentMax, mobjEditFaultCurrentMin}) {
        lobjEdit->setFixedSize(72, 24); // the height of the dialog's edit rows
        lobjEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lobjEdit->setValidator(new QRegularExpressionValidator(crgxKA, lobjEdit));
    }
    lobjLayout->addWidget(lobjMax);
    lobjLayout->addWidget(mobjEditFaultCurrentMax);
    lobjLayout->addStretch();
    lobjLayout->addWidget(lobjMin);
    lobjLayout->addWidget(mobjEditFaultCurrentMin);
    lobjLayout->addStretch();
}

void TFormProperty::LoadFaultCurrents(const TKVLDataObjectDictionary& aobjProperties)
{
    mobjEditFaultCurrentMax->setText(aobjProperties.ReadAsString(cstrFaultCurrentMaxKey));
    mobjEditFaultCurrentMin->setText(aobjProperties.ReadAsString(cstrFaultCurrentMinKey));
}

void TFormProperty::SaveFaultCurrents(TKVLDataObjectDictionary& aobjProperties) const
{
    // An empty field leaves no key behind, so a device without fault currents stays as it was.
    auto lfncSave = [&](QLineEdit* aobjEdit, const QString& astrKey) {
        const QString lstrText = aobjEdit->text().trimmed();
        if (lstrText.isEmpty()) {
            if (aobjProperties.Exists(astrKey))
                aobjProperties.Remove(astrKey);
        }
        else
            aobjProperties.WriteAsString(astrKey, lstrText);
    };
    lfncSave(mobjEditFaultCurrentMax, cstrFaultCurrentMaxKey);
    lfncSave(mobjEditFaultCurrentMin, cstrFaultCurrentMinKey);
}

bool TFormProperty::CheckFaultCurrents()
{
    if (mobjGroupBoxFaultCurrent == nullptr)
        return true;
    // A text the typing pattern lets through without being a number (a lone ".") is refused by name.
    for (QLineEdit* lobjEdit : {mobjEditFaultCurrentMax, mobjEditFaultCurrentMin}) {
        bool lblnNumber = false;
        const QString lstrText = lobjEdit->text().trimmed();
        lstrText.toDouble(&lblnNumber);
        if (!lstrText.isEmpty() && !lblnNumber) {
            RefuseValue(lobjEdit, u"ErrorInvalidNumberValue"_qs);
            return false;
        }
    }
    auto lfncValue = [](QLineEdit* aobjEdit) {
        const QString lstrText = aobjEdit->text().trimmed();
        return lstrText.isEmpty() ? std::optional<double>() : lstrText.toDouble();
    };
    const std::optional<double> ldblMax = lfncValue(mobjEditFaultCurrentMax);
    const std::optional<double> ldblMin = lfncValue(mobjEditFaultCurrentMin);
    QLineEdit* lobjBad = nullptr;
    if (ldblMax && *ldblMax <= 0.0)
        lobjBad = mobjEditFaultCurrentMax;
    else if (ldblMin && (*ldblMin <= 0.0 || (ldblMax && *ldblMin > *ldblMax)))
        lobjBad = mobjEditFaultCurrentMin;
    if (lobjBad == nullptr)
        return true;
    Host().ShowMessage(Host().MultiLang().MessageFormat(u"ErrorFaultCurrent"_qs, {}), TTSNHostMessage::Warning);
    lobjBad->setFocus();
    lobjBad->selectAll();
    return false;
}
