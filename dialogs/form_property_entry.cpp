// The settings dialogs' value entry: typing checked as it happens and when a box is left, number boxes
// stepped by keys and wheel, the range hints, and the setting chains that Enter walks along.

#include "dialogs/form_property.h"

#include "dialogs/input_range_and_step.h"
#include "dialogs/property_controls.h"
#include "foundation/data_object.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Decides whether a FocusOut runs the leave checks in eventFilter. For the two excluded reasons
// the box keeps its text unchecked until the user really leaves it.
bool IsLeaveReason(Qt::FocusReason aenmReason)
{
    // Another window taking the focus (a message box, the colour picker) is not leaving the box.
    return aenmReason != Qt::ActiveWindowFocusReason && aenmReason != Qt::PopupFocusReason;
}

} // namespace

// Empty text is always let through, so a field can be cleared. Text the control's filter character
// rejects is replaced by the control's current text, which undoes the keystroke.
void TFormProperty::EditControlOnValidating(QWidget* aobjSender, QString& astrText)
{
    if (astrText.isEmpty() || FilterCharAccepts(FilterChar(aobjSender), astrText))
        return;
    if (auto* lobjEdit = qobject_cast<QLineEdit*>(aobjSender))
        astrText = lobjEdit->text();
    else if (auto* lobjCombo = qobject_cast<QComboBox*>(aobjSender))
        astrText = lobjCombo->currentText();
}

// Empty text is left as it is; NumberBoxExit deals with an empty box itself. The callers here
// catch TKVLError around this call.
void TFormProperty::EditControlOnValidate(QWidget* aobjSender, QString& astrText)
{
    if (astrText.isEmpty())
        return;
    const QString lstrNormal = FilterCharNormalize(FilterChar(aobjSender), astrText);
    if (lstrNormal != astrText)
        astrText = lstrNormal;
}

// A box without a TInputRangeAndStep tag, or a zero increment, is not stepped. Returning false
// leaves the key or wheel turn to the default handling.
bool TFormProperty::NumberBoxDoIncrement(TNumberBox* aobjSender, int aintIncrement)
{
    const TInputRangeAndStep* lobjRange = TagObject(aobjSender);
    if (lobjRange == nullptr || aintIncrement == 0)
        return false;
    const int lintSign = aintIncrement > 0 ? 1 : -1;
    // An empty box starts at a limit. With a range of 1 to 10, Up gives the text of 1 and Down the
    // text of 10.
    if (aobjSender->text().isEmpty()) {
        aobjSender->setText(
            lobjRange->GetValueAsText(lintSign > 0 ? aobjSender->Min() : aobjSender->Max(), 0));
        return true;
    }
    double ldblValue = 0.0;
    // Text that does not read as a number is not stepped, and the event goes on unused.
    try {
        ldblValue = aobjSender->Value();
    } catch (const TKVLConvertError&) {
        return false;
    }
    // At the limit the event is not used up. For example, Up on a value equal to Max returns
    // false.
    if ((lintSign > 0 && ldblValue < aobjSender->Max()) || (lintSign < 0 && ldblValue > aobjSender->Min())) {
        aobjSender->setText(lobjRange->GetValueAsText(ldblValue, lintSign));
        // The whole stepped text is selected, so the next typing replaces it.
        aobjSender->selectAll();
        UpdateButtons();
        return true;
    }
    return false;
}

// The form's event filter gives the box its focus, arrow-key and wheel handling; the validator
// checks typing as it happens.
void TFormProperty::RegisterNumberBox(TNumberBox* aobjBox)
{
    aobjBox->installEventFilter(this);
    InstallFilterCharValidator(aobjBox);
}

void TFormProperty::SetSettingChain(const QList<QWidget*>& aarrChain)
{
    // The list replaces any earlier chain. The filter on each member lets Enter move along the
    // chain.
    marrSettingChain = aarrChain;
    for (QWidget* lobjControl : aarrChain)
        lobjControl->installEventFilter(this);
}

void TFormProperty::SetEnterTarget(QWidget* aobjFrom, std::function<QWidget*()> aevtTarget)
{
    // A second call for the same control replaces its target, because QHash::insert overwrites.
    mobjEnterTargets.insert(aobjFrom, std::move(aevtTarget));
    aobjFrom->installEventFilter(this);
}

void TFormProperty::ShowHint(QWidget* aobjControl)
{
    // A control whose tag string is empty shows no hint.
    const QString lstrHint = TagString(aobjControl);
    if (lstrHint.isEmpty())
        return;
    // The callout is built at the first hint and reused after that. A click on it hides it.
    if (mobjCalloutPanelHint == nullptr) {
        mobjCalloutPanelHint = new TCalloutPanel(this); // owned by the form
        mobjCalloutPanelHint->setObjectName(u"CalloutPanelHint"_qs);
        mobjCalloutPanelHint->SetCallout(12, 6, 0);
        mobjLabelHint = new QLabel(mobjCalloutPanelHint); // owned by the callout
        mobjLabelHint->setObjectName(u"LabelHint"_qs);
        mobjLabelHint->setAlignment(Qt::AlignCenter);
        connect(mobjCalloutPanelHint, &TCalloutPanel::clicked, mobjCalloutPanelHint, &QWidget::hide);
    }
    mobjLabelHint->setText(lstrHint);
    mobjLabelHint->adjustSize();
    // The panel is the label plus 12 px in width and 8 px plus the callout length in height. It is
    // centred under the control, 1 px below it.
    const int lintWidth = mobjLabelHint->width() + 12;
    const int lintHeight = mobjLabelHint->height() + 8 + mobjCalloutPanelHint->CalloutLength();
    const QPoint lrecBox = aobjControl->mapTo(this, QPoint(0, 0));
    const int lintLeft = lrecBox.x() + (aobjControl->width() - lintWidth) / 2;
    mobjCalloutPanelHint->setGeometry(lintLeft, lrecBox.y() + aobjControl->height() + 1, lintWidth,
                                      lintHeight);
    // The pointer sits at the panel's middle. For a 100 px label the panel is 112 px wide and the
    // pointer offset is 50.
    mobjCalloutPanelHint->SetCallout(12, mobjCalloutPanelHint->CalloutLength(), lintWidth / 2 - 6);
    mobjLabelHint->move(6, mobjCalloutPanelHint->CalloutLength() + 4);
    mobjCalloutPanelHint->raise();
    mobjCalloutPanelHint->show();
}

void TFormProperty::NumberBoxEnter(TNumberBox* aobjBox)
{
    // Selecting is deferred so it runs after the event that gave the focus has been handled.
    QTimer::singleShot(0, aobjBox, &QLineEdit::selectAll);
    ShowHint(aobjBox);
}

bool TFormProperty::NumberBoxExit(TNumberBox* aobjBox)
{
    // While the form closes, leaving a box is not checked.
    if (mblnClosing)
        return true;
    if (aobjBox->text().isEmpty()) {
        // A bound setting needs a value: the focus stays until one is typed.
        QTimer::singleShot(0, aobjBox, [aobjBox] {
            // The focus is only pulled back to a box that is still visible and enabled when the
            // deferred call runs.
            if (aobjBox->isVisible() && aobjBox->isEnabled())
                aobjBox->setFocus(Qt::OtherFocusReason);
        });
        return false;
    }
    try {
        QString lstrText = aobjBox->text();
        EditControlOnValidate(aobjBox, lstrText);
        if (const TInputRangeAndStep* lobjRange = TagObject(aobjBox))
            lstrText = lobjRange->GetValueAsText(lstrText, 0);
        // The text is set only when it changed, because each textChanged restarts the coordination
        // preview timer.
        if (lstrText != aobjBox->text())
            aobjBox->setText(lstrText);
    } catch (const TKVLError& e) {
        // On a conversion error the user is told, and the focus goes back to the box after the
        // focus change ends.
        ShowError(e.Message());
        QTimer::singleShot(0, aobjBox, [aobjBox] { aobjBox->setFocus(Qt::OtherFocusReason); });
        return false;
    }
    UpdateButtons();
    // The hint is hidden only when the box was left with an accepted value.
    if (mobjCalloutPanelHint)
        mobjCalloutPanelHint->hide();
    return true;
}

QWidget* TFormProperty::ButtonBarTarget() const
{
    // isHidden rather than isVisible, so this also works before the form is shown.
    auto lfncUsable = [](QWidget* aobjWidget) {
        return aobjWidget != nullptr && !aobjWidget->isHidden() && aobjWidget->isEnabled();
    };
    // The order is the separate-curve box, then Apply, OK and Cancel. The result is null when none
    // of them is usable.
    if (lfncUsable(mobjCheckBoxSeparate))
        return mobjCheckBoxSeparate;
    for (QWidget* lobjButton : {static_cast<QWidget*>(mobjButtonApply), static_cast<QWidget*>(mobjButtonOk),
                                static_cast<QWidget*>(mobjButtonCancel)}) {
        if (lfncUsable(lobjButton))
            return lobjButton;
    }
    return nullptr;
}

void TFormProperty::MoveFocusOn(QWidget* aobjFrom)
{
    // A control missing from the chain gives -1, which skips the loop and goes to the button bar.
    // Example: with chain A, B, C and B disabled, Enter in A focuses C.
    const qsizetype lintIndex = marrSettingChain.indexOf(aobjFrom);
    for (qsizetype i = lintIndex + 1; lintIndex >= 0 && i < marrSettingChain.size(); ++i) {
        QWidget* lobjNext = marrSettingChain[i];
        if (!lobjNext->isHidden() && lobjNext->isEnabled()) {
            lobjNext->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (QWidget* lobjTarget = ButtonBarTarget())
        lobjTarget->setFocus(Qt::TabFocusReason);
}

bool TFormProperty::eventFilter(QObject* aobjWatched, QEvent* aobjEvent)
{
    // lobjBox is null for every watched control that is not a number box.
    auto* lobjBox = qobject_cast<TNumberBox*>(aobjWatched);
    auto* lobjWidget = qobject_cast<QWidget*>(aobjWatched);
    switch (aobjEvent->type()) {
    case QEvent::FocusIn:
        if (lobjBox)
            NumberBoxEnter(lobjBox);
        else if (auto* lobjEdit = qobject_cast<QLineEdit*>(aobjWatched))
            QTimer::singleShot(0, lobjEdit, &QLineEdit::selectAll);
        else if (auto* lobjMemo = qobject_cast<QPlainTextEdit*>(aobjWatched))
            QTimer::singleShot(0, lobjMemo, &QPlainTextEdit::selectAll);
        break;
    case QEvent::FocusOut:
        if (!IsLeaveReason(static_cast<QFocusEvent*>(aobjEvent)->reason()))
            break;
        if (lobjBox) {
            NumberBoxExit(lobjBox);
        } else if (auto* lobjEdit = qobject_cast<QLineEdit*>(aobjWatched)) {
            // The edit of a combo box carries no setting of its own; the combo box does.
            QWidget* lobjSetting = lobjEdit;
            // The edit inside a combo box carries no filter character of its own, so the combo
            // box's filter character is used.
            if (FilterChar(lobjEdit).isEmpty() && qobject_cast<QComboBox*>(lobjEdit->parentWidget()))
                lobjSetting = lobjEdit->parentWidget();
            // Controls without a filter character have no text form to check.
            if (FilterChar(lobjSetting).isEmpty())
                break;
            QString lstrText = lobjEdit->text();
            try {
                EditControlOnValidate(lobjSetting, lstrText);
                if (lstrText != lobjEdit->text())
                    lobjEdit->setText(lstrText);
            } catch (const TKVLError& e) {
                ShowError(e.Message());
            }
        }
        break;
    case QEvent::KeyPress: {
        auto* lobjKey = static_cast<QKeyEvent*>(aobjEvent);
        // At a limit NumberBoxDoIncrement returns false, and Up or Down falls through to the usual
        // handling.
        if (lobjBox && (lobjKey->key() == Qt::Key_Up || lobjKey->key() == Qt::Key_Down)) {
            if (NumberBoxDoIncrement(lobjBox, lobjKey->key() == Qt::Key_Up ? 1 : -1))
                return true;
        }
        const bool lblnEnter = lobjKey->key() == Qt::Key_Return || lobjKey->key() == Qt::Key_Enter;
        // An explicit Enter target takes precedence over the chain. If the target is unusable, the
        // chain or the button bar is tried next.
        if (lblnEnter && lobjWidget && mobjEnterTargets.contains(lobjWidget)) {
            QWidget* lobjTarget = mobjEnterTargets.value(lobjWidget)();
            if (lobjTarget != nullptr && !lobjTarget->isHidden() && lobjTarget->isEnabled())
                lobjTarget->setFocus(Qt::TabFocusReason);
            else if (marrSettingChain.contains(lobjWidget))
                MoveFocusOn(lobjWidget);
            else if (QWidget* lobjButton = ButtonBarTarget())
                lobjButton->setFocus(Qt::TabFocusReason);
            // Enter is always used up here, so the dialog itself never sees it.
            return true;
        }
        if (lblnEnter && lobjWidget && marrSettingChain.contains(lobjWidget)) {
            MoveFocusOn(lobjWidget);
            return true;
        }
        break;
    }
    case QEvent::Wheel:
        // The wheel steps only a focused box, so scrolling past a box does not change it. A purely
        // horizontal turn has a y of 0 and is not used.
        if (lobjBox && lobjBox->hasFocus() &&
            NumberBoxDoIncrement(lobjBox, static_cast<QWheelEvent*>(aobjEvent)->angleDelta().y()))
            return true;
        break;
    default:
        break;
    }
    // Every event not used up above goes on to QDialog's own filter.
    return QDialog::eventFilter(aobjWatched, aobjEvent);
}
