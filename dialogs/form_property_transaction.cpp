// A settings dialog is a transaction on its component: OK and Apply check every value before anything
// is written, a failed save puts the component back as it was, and Cancel leaves it exactly as it was
// when the dialog opened (or at the last Apply), byte for byte.

#include "dialogs/form_property.h"

#include "dialogs/input_range_and_step.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The prefixes of the control names whose labels are named "Label" and the rest of the name.
const char* const carrControlPrefixes[] = {"NumberBox", "ComboEdit", "ComboBox", "ListBox", "Edit"};

QString CleanLabel(QString astrText)
{
    astrText.remove(QLatin1Char('&'));
    astrText = astrText.trimmed();
    while (astrText.endsWith(QLatin1Char(':')) || astrText.endsWith(QLatin1Char('=')))
        astrText.chop(1);
    return astrText.trimmed();
}

bool IsUsable(const QWidget* aobjControl)
{
    return aobjControl != nullptr && aobjControl->isEnabled() && !aobjControl->isHidden();
}

} // namespace

QString TFormProperty::FieldCaption(const QWidget* aobjControl) const
{
    if (aobjControl == nullptr)
        return QString();
    QString lstrLabel;
    for (const QLabel* lobjLabel : findChildren<QLabel*>())
        if (lobjLabel->buddy() == aobjControl) {
            lstrLabel = CleanLabel(lobjLabel->text());
            break;
        }
    const QString lstrName = aobjControl->objectName();
    for (const char* lstrPrefix : carrControlPrefixes) {
        if (!lstrLabel.isEmpty() || !lstrName.startsWith(QLatin1String(lstrPrefix)))
            continue;
        const QString lstrLabelName = QStringLiteral("Label") + lstrName.mid(int(qstrlen(lstrPrefix)));
        if (const auto* lobjLabel = findChild<QLabel*>(lstrLabelName))
            lstrLabel = CleanLabel(lobjLabel->text());
    }
    const QGroupBox* lobjGroup = nullptr;
    for (const QWidget* lobjParent = aobjControl->parentWidget(); lobjParent && lobjParent != this;
         lobjParent = lobjParent->parentWidget())
        if ((lobjGroup = qobject_cast<const QGroupBox*>(lobjParent)) != nullptr)
            break;
    const QString lstrGroup = lobjGroup ? CleanLabel(lobjGroup->title()) : QString();
    if (lstrLabel.isEmpty())
        return lstrGroup.isEmpty() ? lstrName : lstrGroup;
    if (lstrGroup.isEmpty() || lstrGroup == lstrLabel)
        return lstrLabel;
    return lstrGroup + QStringLiteral(" \u203A ") + lstrLabel;
}

QWidget* TFormProperty::ControlOfSetting(const QString& astrKey) const
{
    for (const char* lstrPrefix : carrControlPrefixes)
        if (auto* lobjControl = findChild<QWidget*>(QLatin1String(lstrPrefix) + astrKey);
            IsUsable(lobjControl))
            return lobjControl;
    return nullptr;
}

void TFormProperty::RefuseValue(QWidget* aobjControl, const QString& astrMessageKey)
{
    const QString lstrCaption = FieldCaption(aobjControl);
    QString lstrMessage = Host().MultiLang().MessageFormat(astrMessageKey, {lstrCaption});
    if (lstrMessage.isEmpty())
        lstrMessage = QStringLiteral("\"%1\" must be a number.").arg(lstrCaption);
    Host().ShowMessage(lstrMessage, TTSNHostMessage::Warning);
    aobjControl->setFocus(Qt::OtherFocusReason);
    if (auto* lobjEdit = qobject_cast<QLineEdit*>(aobjControl))
        lobjEdit->selectAll();
}

bool TFormProperty::CheckEntries()
{
    // Every numeric entry must read as a number before anything is written: a text the typing
    // patterns let through (a lone ".", a "-") would otherwise reach the component.
    for (QLineEdit* lobjEdit : findChildren<QLineEdit*>()) {
        if (!IsUsable(lobjEdit) || lobjEdit->isReadOnly())
            continue;
        QWidget* lobjSetting = lobjEdit;
        if (auto* lobjCombo = qobject_cast<QComboBox*>(lobjEdit->parentWidget());
            lobjCombo && FilterChar(lobjEdit).isEmpty())
            lobjSetting = lobjCombo;
        // Only what the numeric typing rules let through is checked: a list entry such as "OFF" is
        // no typed number.
        const QString lstrFilter = FilterChar(lobjSetting);
        const QString lstrText = lobjEdit->text().trimmed();
        if (lstrFilter.isEmpty() || lstrText.isEmpty() || !FilterCharAccepts(lstrFilter, lstrText))
            continue;
        const TInputRangeAndStep* lobjRange = TagObject(lobjSetting);
        try {
            if (lobjRange)
                lobjRange->GetValue(lstrText, 0);
            else
                StrToFloat(lstrText);
        } catch (const TKVLError&) {
            RefuseValue(lobjSetting, QStringLiteral("ErrorInvalidNumberValue"));
            return false;
        }
    }
    return true;
}

void TFormProperty::CommitComponent()
{
    mobjCommitted = mobjComponent->Clone();
}

void TFormProperty::RestoreComponent()
{
    if (!mobjCommitted || mobjComponent->Compare(mobjCommitted.get()))
        return;
    // The component keeps its identity (the pane item and the document point at it); its entries are
    // put back as they were. Its series go first: they hang on curve nodes that are replaced.
    TTSNComponentClass::RemoveChartObjects(Host(), *mobjComponent);
    mobjComponent->Clear();
    const TKVLDataObjectDictionary* lobjCommitted = mobjCommitted->AsDictionary();
    for (int i = 0; i < lobjCommitted->GetCount(); ++i)
        mobjComponent->Add(lobjCommitted->GetKey(i), lobjCommitted->GetValueFromIndex(i)->Clone());
    if (menmEditMode == tsqPropertyEditMode_New || PositionInDocument() < 0)
        return;
    try {
        mobjTSNObject->Draw(*mobjComponent, true);
    } catch (const TKVLError&) {
        // The component is as it was; one that could not be drawn then cannot be drawn now.
    }
}
