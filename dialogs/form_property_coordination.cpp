// The live coordination verdicts of a settings dialog: whenever a setting changes, the host checks the
// item's pairs with a copy of the component that holds the settings as the dialog shows them, so the
// engineer sees the verdict before OK and nothing in the study changes until then.

#include "dialogs/form_property.h"

#include "curves/component_host.h"
#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace {

// Long enough that typing a number runs one check, short enough to feel immediate.
constexpr int cintPreviewDelay = 250;
// Lines the label shows; the tooltip has them all.
constexpr int cintPreviewLines = 2;

} // namespace

void TFormProperty::StartCoordinationPreview()
{
    if (mobjGroupBoxFaultCurrent == nullptr || Host().DocumentComponents() == nullptr ||
        mobjLabelCoordinationPreview != nullptr)
        return;
    auto* lobjLayout = qobject_cast<QHBoxLayout*>(mobjGroupBoxFaultCurrent->layout());
    if (lobjLayout == nullptr)
        return;
    // The label takes the place of the group's closing stretch.
    if (lobjLayout->count() > 0 && lobjLayout->itemAt(lobjLayout->count() - 1)->spacerItem())
        delete lobjLayout->takeAt(lobjLayout->count() - 1);
    mobjLabelCoordinationPreview = new QLabel(mobjGroupBoxFaultCurrent);
    mobjLabelCoordinationPreview->setObjectName(u"LabelCoordinationPreview"_qs);
    mobjLabelCoordinationPreview->setWordWrap(true);
    mobjLabelCoordinationPreview->setTextFormat(Qt::PlainText);
    mobjLabelCoordinationPreview->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont lfntSmall = mobjLabelCoordinationPreview->font();
    lfntSmall.setPointSizeF(lfntSmall.pointSizeF() * 0.85);
    mobjLabelCoordinationPreview->setFont(lfntSmall);
    lobjLayout->addSpacing(8);
    lobjLayout->addWidget(mobjLabelCoordinationPreview, 1);

    mobjTimerCoordinationPreview = new QTimer(this);
    mobjTimerCoordinationPreview->setObjectName(u"TimerCoordinationPreview"_qs);
    mobjTimerCoordinationPreview->setSingleShot(true);
    mobjTimerCoordinationPreview->setInterval(cintPreviewDelay);
    connect(mobjTimerCoordinationPreview, &QTimer::timeout, this, &TFormProperty::UpdateCoordinationPreview);
    auto lfncRestart = [this] {
        mobjTimerCoordinationPreview->start();
    };
    // Every kind of control a family's settings are made with.
    for (QLineEdit* lobjEdit : findChildren<QLineEdit*>())
        connect(lobjEdit, &QLineEdit::textChanged, this, lfncRestart);
    for (QComboBox* lobjCombo : findChildren<QComboBox*>())
        connect(lobjCombo, &QComboBox::currentTextChanged, this, lfncRestart);
    for (QAbstractButton* lobjButton : findChildren<QAbstractButton*>())
        if (lobjButton->isCheckable())
            connect(lobjButton, &QAbstractButton::toggled, this, lfncRestart);
    for (QListWidget* lobjList : findChildren<QListWidget*>())
        connect(lobjList, &QListWidget::currentRowChanged, this, lfncRestart);
    mobjTimerCoordinationPreview->start();
}

void TFormProperty::UpdateCoordinationPreview()
{
    if (mobjLabelCoordinationPreview == nullptr)
        return;
    TTSNCoordinationPreview lrecPreview;
    try {
        std::unique_ptr<TKVLDataObjectItem> lobjCopy = mobjComponent->Clone();
        TKVLDataObjectDictionary* lobjComponent = lobjCopy->AsDictionary();
        TKVLDataObjectDictionary* lobjProperties =
            lobjComponent ? lobjComponent->GetDictionary(u"Properties"_qs) : nullptr;
        if (lobjProperties == nullptr)
            return;
        WriteProperties(*lobjProperties);
        const int lintIndex = menmEditMode == tsqPropertyEditMode_New ? -1 : PositionInDocument();
        lrecPreview = Host().PreviewCoordination(*lobjComponent, lintIndex);
    } catch (const TKVLError& lobjError) {
        lrecPreview.marrLines = QStringList{lobjError.Message()};
        lrecPreview.mblnFails = true;
    }
    const QStringList& larrLines = lrecPreview.marrLines;
    const QStringList larrShort = lrecPreview.marrShort.isEmpty() ? larrLines : lrecPreview.marrShort;
    QString lstrShown = larrShort.mid(0, cintPreviewLines).join(u'\n');
    if (larrShort.size() > cintPreviewLines)
        lstrShown += QStringLiteral(" (+%1)").arg(larrShort.size() - cintPreviewLines);
    mobjLabelCoordinationPreview->setText(lstrShown);
    mobjLabelCoordinationPreview->setToolTip(larrLines.join(u"\n\n"_qs));
    const QColor lclrText = lrecPreview.mblnFails      ? QColor(0xC0, 0x10, 0x10)
                            : lrecPreview.mblnMarginal ? QColor(0xA0, 0x60, 0x00)
                                                       : QColor(0x10, 0x70, 0x30);
    QPalette lobjPalette = mobjLabelCoordinationPreview->palette();
    lobjPalette.setColor(QPalette::WindowText, lclrText);
    mobjLabelCoordinationPreview->setPalette(lobjPalette);
}
