// The pickers every settings dialog reaches through the host: the program's colour picker with the
// user's custom colours.

#include "dialogs/form_property.h"

#include "foundation/color_dialog.h"
#include "foundation/text_formats.h"

#include <memory>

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
