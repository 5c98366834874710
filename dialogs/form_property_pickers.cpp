// The pickers every settings dialog reaches through the host: the program's colour picker with the
// user's custom colours, and the diagram symbol picker with the symbol group that shows its choice.

#include "dialogs/form_property.h"

#include "foundation/color_dialog.h"
#include "foundation/text_formats.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

constexpr int cintSymbolPicture = 40;

} // namespace

bool TFormProperty::PickColor(quint32& aintColor)
{
    TKVLFmxColorDialog* lobjDialog = Host().ColorDialog();
    std::unique_ptr<TKVLFmxColorDialog> lobjOwnDialog;
    if (lobjDialog == nullptr) {
        lobjOwnDialog = std::make_unique<TKVLFmxColorDialog>();
        lobjDialog = lobjOwnDialog.get();
    }
    const bool lblnAccepted = lobjDialog->ShowColorDialog(this, aintColor);
    // A private picker starts from white custom colours: writing them back would wipe the user's.
    if (lobjOwnDialog)
        return lblnAccepted;
    // The picker may have edited its custom colours either way.
    for (int i = 0; i < TKVLFmxColorDialog::cintCustomColorCount; ++i)
        Host().WriteUserOption(TKVLStringHelper::Format(u"CustomColors[%d]"_qs, {i}),
                               TKVLColorHelper::ToWebColor(lobjDialog->GetCustomColor(i)));
    return lblnAccepted;
}

void TFormProperty::CreateSymbolGroup(const QRect& arecGeometry)
{
    mobjGroupBoxSymbol = new QGroupBox(u"Diagram Symbol"_qs, this); // owned by the dialog
    mobjGroupBoxSymbol->setObjectName(u"GroupBoxSymbol"_qs);
    mobjGroupBoxSymbol->setGeometry(arecGeometry);
    const int lintTextLeft = 14 + cintSymbolPicture;
    constexpr int lintButtonWidth = 80;
    const int lintTextWidth = arecGeometry.width() - lintTextLeft - lintButtonWidth - 14;

    mobjImageSelectedSymbol = new QLabel(mobjGroupBoxSymbol);
    mobjImageSelectedSymbol->setObjectName(u"ImageSelectedSymbol"_qs);
    mobjImageSelectedSymbol->setGeometry(10, 22, cintSymbolPicture, cintSymbolPicture);
    mobjLabelSymbolText = new QLabel(mobjGroupBoxSymbol);
    mobjLabelSymbolText->setObjectName(u"LabelSymbolText"_qs);
    mobjLabelSymbolText->setGeometry(lintTextLeft, 22, lintTextWidth, 20);
    mobjLabelSymbolName = new QLabel(mobjGroupBoxSymbol);
    mobjLabelSymbolName->setObjectName(u"LabelSymbolName"_qs);
    mobjLabelSymbolName->setGeometry(lintTextLeft, 42, lintTextWidth, 20);
    mobjLabelSymbolName->setForegroundRole(QPalette::PlaceholderText);
    mobjButtonSelectedSymbol = new QPushButton(u"Select..."_qs, mobjGroupBoxSymbol);
    mobjButtonSelectedSymbol->setObjectName(u"ButtonSelectedSymbol"_qs);
    mobjButtonSelectedSymbol->setGeometry(arecGeometry.width() - lintButtonWidth - 10, 28, lintButtonWidth, 28);
    // Enter belongs to the setting chains, never to a default button.
    mobjButtonSelectedSymbol->setAutoDefault(false);
    connect(mobjButtonSelectedSymbol, &QPushButton::clicked, this, &TFormProperty::ButtonSelectedSymbolClick);
}

void TFormProperty::SetSymbol(const QString& astrSymbol)
{
    mobjLabelSymbolName->setText(astrSymbol);
    mobjLabelSymbolText->setText(Host().GetSymbolText(astrSymbol));
    mobjLabelSymbolText->setToolTip(mobjLabelSymbolText->text());
    mobjImageSelectedSymbol->setPixmap(
        Host().GetSymbolBitmap(astrSymbol, cintSymbolPicture, devicePixelRatioF()));
}

void TFormProperty::ButtonSelectedSymbolClick()
{
    if (const std::optional<TTSNSymbolChoice> lobjChoice =
            Host().SelectDiagramSymbol(this, mobjLabelSymbolName->text())) {
        SetSymbol(lobjChoice->mstrName);
        // The picker's own text is what the user chose from.
        mobjLabelSymbolText->setText(lobjChoice->mstrText);
        mobjLabelSymbolText->setToolTip(lobjChoice->mstrText);
    }
}
