/*
 * Tests TKVLFmxColorDialog, which keeps its own custom colour table and exchanges colours with a
 * QColorDialog around a modal run. The first test checks that the table starts all white and that
 * reads and writes outside its range throw. The second test replaces the user with
 * TScriptedColorDialog. It overrides ExecDialog to observe what the dialog shows, edit the current
 * and custom colours, and answer OK or Cancel. It does this both with a direct call and through
 * the real modal loop.
 */
#include "foundation/color_dialog.h"

#include "foundation/errors.h"

#include <QColorDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Plays the user: mfncPlay acts on the shown dialog and says OK or Cancel.
class TScriptedColorDialog : public TKVLFmxColorDialog
{
public:
    // Receives the dialog as shown; returning true stands for OK and false for Cancel.
    std::function<bool(QColorDialog&)> mfncPlay;
    // When false, the script is called straight from ExecDialog and no modal loop runs; when true,
    // the base ExecDialog runs and the script is queued to act inside it.
    bool mblnRunForReal = false;

protected:
    bool ExecDialog(QColorDialog& aobjDialog) override
    {
        if (!mblnRunForReal)
            return mfncPlay(aobjDialog);
        // Through the real modal loop: the user's part runs once it is up.
        QTimer::singleShot(0, &aobjDialog, [this, &aobjDialog] {
            if (mfncPlay(aobjDialog))
                aobjDialog.accept();
            else
                aobjDialog.reject();
        });
        // The accept or reject issued by the queued script is what ends this base run, so its
        // result mirrors the script's answer.
        return TKVLFmxColorDialog::ExecDialog(aobjDialog);
    }
};

} // namespace

TEST(ColorDialog, StartsWithWhiteCustomColoursAndChecksIndexes)
{
    TKVLFmxColorDialog objDialog;
    // Every slot of a fresh dialog reads as opaque white, alpha included.
    for (int intIndex = 0; intIndex < TKVLFmxColorDialog::cintCustomColorCount; ++intIndex)
        EXPECT_EQ(objDialog.GetCustomColor(intIndex), 0xFFFFFFFFu);
    objDialog.SetCustomColor(15, 0x12345678u);
    EXPECT_EQ(objDialog.GetCustomColor(15), 0x12345678u);
    // Index 15 is accepted above, while -1 and 16 sit just outside the table; both the getter and
    // the setter must reject them.
    for (const int intIndex : {-1, 16}) {
        EXPECT_THROW(objDialog.GetCustomColor(intIndex), TKVLIndexError);
        EXPECT_THROW(objDialog.SetCustomColor(intIndex, 0), TKVLIndexError);
    }
}

TEST(ColorDialog, OkTakesTheChoiceAndTheEditedCustomColoursCancelKeepsAll)
{
    // Four runs in all: scripted and through the real loop, each with OK and with Cancel, so both
    // paths give identical results.
    for (const bool blnRunForReal : {false, true}) {
        for (const bool blnOk : {true, false}) {
            TScriptedColorDialog objDialog;
            objDialog.mblnRunForReal = blnRunForReal;
            // Slot 0 is stored with zero alpha; the dialog shows it as 0xFF102030, so colours are
            // made opaque on the way in.
            objDialog.SetCustomColor(0, 0x00102030u);
            objDialog.SetCustomColor(7, 0xFF405060u);
            QRgb intShownColor = 0;
            QRgb intShownCustom0 = 0;
            QRgb intShownCustom7 = 0;
            objDialog.mfncPlay = [&](QColorDialog& aobjShown) {
                intShownColor = aobjShown.currentColor().rgba();
                intShownCustom0 = QColorDialog::customColor(0).rgba();
                intShownCustom7 = QColorDialog::customColor(7).rgba();
                aobjShown.setCurrentColor(QColor(0x11, 0x22, 0x33));
                // QColorDialog's custom colours are static, shared by every dialog in the process;
                // the edited slot 3 reaches the object only when the answer is OK.
                QColorDialog::setCustomColor(3, QColor(0xAB, 0xCD, 0xEF, 0x10));
                return blnOk;
            };

            // Shown as 0xFF800080, and after Cancel the variable keeps its original zero alpha
            // untouched.
            quint32 intColor = 0x00800080u; // its alpha must not matter
            const bool blnResult = objDialog.ShowColorDialog(nullptr, intColor);

            SCOPED_TRACE(testing::Message() << "real " << blnRunForReal << " ok " << blnOk);
            EXPECT_EQ(blnResult, blnOk);
            EXPECT_EQ(intShownColor, 0xFF800080u);
            EXPECT_EQ(intShownCustom0, 0xFF102030u);
            EXPECT_EQ(intShownCustom7, 0xFF405060u);
            EXPECT_EQ(intColor, blnOk ? 0xFF112233u : 0x00800080u);
            // Slot 3 was given alpha 0x10 but comes back opaque; on Cancel it stays at the initial
            // white.
            EXPECT_EQ(objDialog.GetCustomColor(3), blnOk ? 0xFFABCDEFu : 0xFFFFFFFFu);
            // On OK slot 0 is rewritten with the opaque value the dialog held, which shows the
            // whole table is taken back, not only changed slots.
            EXPECT_EQ(objDialog.GetCustomColor(0), blnOk ? 0xFF102030u : 0x00102030u);
            EXPECT_EQ(objDialog.GetCustomColor(7), 0xFF405060u);
        }
    }
}
