/*
 * Tests `TFormMessageDialog`: which buttons appear for each button set, their texts and results,
 * the window caption and icon, and the window size. The fixture writes two language files into a
 * temporary folder. "Full" supplies captions and button texts, and "Bare" supplies neither. Some
 * tests call `Prepare` directly and inspect the dialog. Others go through the static `MessageDlg`,
 * answering the modal dialog beforehand with `shelltest::AnswerNextDialog`.
 */
#include "app/message_dialog.h"
#include "foundation/lang.h"
#include "foundation/text_file.h"
#include "shell_fixture.h"

#include <QDir>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A language resource written for the test; "Full" carries captions and button texts, "Bare" none.
class MessageDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteLanguage(
            "Full", "\"UI\": { \"FormMessageDialog\": { \"#note\": \"skipped\", \"ButtonOk\": \"Fine\", "
                    "\"ButtonCancel\": \"Stop\", \"ButtonYes\": \"Sure\", \"ButtonNo\": \"Nope\", "
                    "\"ButtonAbort\": \"Quit\", \"ButtonRetry\": \"Again\", \"ButtonIgnore\": \"Skip\", "
                    "\"ButtonClose\": \"Done\" } },"
                    "\"Label\": { \"MessageDialogType\": { \"Warning\": \"Careful\", \"Error\": \"Failure\", "
                    "\"Information\": \"Note\", \"Confirmation\": \"Question\" } },");
        WriteLanguage("Bare", "");
        mobjLang.SetFolder(mobjDir.path());
    }

    // Writes <dir>/<name>/<name>.lang. For "Bare" the file holds only `{  "Languages": { "Bare":
    // "Bare" } }`.
    void WriteLanguage(const QString& astrName, const QString& astrSections)
    {
        QDir(mobjDir.path()).mkpath(astrName);
        WriteTextFile(QString("%1/%2/%2.lang").arg(mobjDir.path(), astrName),
                      "{ " + astrSections + " \"Languages\": { \"" + astrName + "\": \"" + astrName +
                          "\" } }");
    }

    // Returns the texts of `Button3`, `Button2` and `Button1`, left to right, with "-" for a
    // hidden button. `isVisibleTo` measures visibility relative to the dialog, so it works without
    // showing it.
    QStringList VisibleButtons(const TFormMessageDialog& aobjDialog) const
    {
        QStringList arrTexts;
        for (int intNo : {3, 2, 1}) {
            QPushButton* objButton = aobjDialog.Button(intNo);
            arrTexts << (objButton->isVisibleTo(&aobjDialog) ? objButton->text() : QString("-"));
        }
        return arrTexts;
    }

    // Each test gets a fresh fixture, so every test writes its own folder, which is removed when
    // the fixture is destroyed.
    QTemporaryDir mobjDir;
    TKVLFmxLang mobjLang;
};

TEST_F(MessageDialogTest, EachButtonSetShowsItsButtonsLeftToRightWithTheirTexts)
{
    mobjLang.SetLanguage("Full");
    struct TCase
    {
        TMsgDlgButtons mintSet;
        QStringList marrTexts; // Button3, Button2, Button1; "-" hidden
    };
    const TCase arrCases[] = {
        {mbsYesNo, {"-", "Sure", "Nope"}},
        {mbsOK, {"-", "-", "Fine"}},
        {mbsYesNoCancel, {"Sure", "Nope", "Stop"}},
        {mbsOKCancel, {"-", "Fine", "Stop"}},
        {mbsAbortIgnore, {"-", "Quit", "Skip"}},
        {mbsAbortRetryIgnore, {"Quit", "Again", "Skip"}},
        {mbsClose, {"-", "-", "Done"}},
        // A set the program never uses still offers a way out.
        {MsgDlgButtons({mbHelp}), {"-", "-", "Fine"}},
    };
    for (const TCase& objCase : arrCases) {
        // Failures are labelled with the numeric button set being checked.
        SCOPED_TRACE(objCase.mintSet);
        TFormMessageDialog objDialog;
        objDialog.Prepare("Text", mtConfirmation, objCase.mintSet, &mobjLang);
        EXPECT_EQ(VisibleButtons(objDialog), objCase.marrTexts);
        EXPECT_EQ(objDialog.windowTitle(), "Question");
    }
}

TEST_F(MessageDialogTest, EscapeGivesTheRightmostButtonsResult)
{
    const std::pair<TMsgDlgButtons, int> arrCases[] = {
        {mbsYesNoCancel, mrCancel}, {mbsYesNo, mrNo},           {mbsOK, mrOk},
        {mbsOKCancel, mrCancel},    {mbsAbortIgnore, mrIgnore}, {mbsClose, mrClose},
    };
    TFormMessageDialog::SetContext(nullptr, nullptr);
    for (const auto& [intSet, intResult] : arrCases) {
        // The callback runs on the next dialog that opens and sends it an Escape key press
        // directly.
        shelltest::AnswerNextDialog([](QWidget* aobjDialog) {
            QKeyEvent objEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(aobjDialog, &objEscape);
        });
        // `MessageDlg` blocks until answered. Escape must return the result of the rightmost
        // button in each set, for example `mrNo` for Yes/No.
        EXPECT_EQ(TFormMessageDialog::MessageDlg("Leave?", mtConfirmation, intSet, 0), intResult) << intSet;
    }
}

TEST_F(MessageDialogTest, ButtonsReturnTheirModalResults)
{
    TFormMessageDialog::SetContext(nullptr, nullptr);
    // Each case gives a set, a button number and the expected result. Button 3 is the leftmost, so
    // in Yes/No/Cancel button 3 is Yes and button 2 is No.
    const std::tuple<TMsgDlgButtons, int, int> arrCases[] = {{mbsYesNoCancel, 3, mrYes},
                                                             {mbsYesNoCancel, 2, mrNo},
                                                             {mbsOKCancel, 2, mrOk},
                                                             {mbsAbortRetryIgnore, 2, mrRetry}};
    for (const auto& [intSet, intButton, intResult] : arrCases) {
        shelltest::AnswerNextDialog([intButton](QWidget* aobjDialog) {
            static_cast<TFormMessageDialog*>(aobjDialog)->Button(intButton)->click();
        });
        EXPECT_EQ(TFormMessageDialog::MessageDlg("Go on?", mtConfirmation, intSet, 0), intResult);
    }
}

TEST_F(MessageDialogTest, CaptionComesFromTheTypeOrStaysError)
{
    mobjLang.SetLanguage("Full");
    const std::pair<TMsgDlgType, const char*> arrCases[] = {{mtWarning, "Careful"},
                                                            {mtError, "Failure"},
                                                            {mtInformation, "Note"},
                                                            {mtConfirmation, "Question"},
                                                            {mtCustom, "Error"}};
    for (const auto& [enmType, strCaption] : arrCases) {
        TFormMessageDialog objDialog;
        objDialog.Prepare("Text", enmType, mbsOK, &mobjLang);
        EXPECT_EQ(objDialog.windowTitle(), strCaption);
        EXPECT_EQ(objDialog.ImageIcon()->pixmap().isNull(), enmType == mtCustom);
    }

    // Without the captions a warning keeps the form's caption but still shows its icon; without
    // button texts the OK button keeps its own text.
    TKVLFmxLang objBare;
    objBare.SetFolder(mobjDir.path());
    objBare.SetLanguage("Bare");
    TFormMessageDialog objDialog;
    // Under "Bare", Cancel's text is expected to be empty while OK keeps "OK".
    objDialog.Prepare("one\r\ntwo\r\nthree", mtWarning, mbsOKCancel, &objBare);
    EXPECT_EQ(objDialog.windowTitle(), "Error");
    EXPECT_FALSE(objDialog.ImageIcon()->pixmap().isNull());
    EXPECT_EQ(VisibleButtons(objDialog), (QStringList{"-", "", "OK"}));
}

TEST_F(MessageDialogTest, WindowGrowsToFitTheTextAndNeverShrinks)
{
    TFormMessageDialog objProbe;
    const QFontMetricsF objMetrics(objProbe.LabelMessage()->font());
    // Line height is the larger of the line spacing and the height of "Ij".
    const double dblLine = qMax(objMetrics.lineSpacing(), objMetrics.boundingRect("Ij").height());
    const QString strWide = QString("W").repeated(60);
    // This is how far 60 W's overrun 241 pixels of text width. For example, an advance of 400
    // gives an excess of 159 and a width of 479.
    const int intWideExcess = int(std::ceil(objMetrics.horizontalAdvance(strWide) - 241));
    // The base height is 120, and it grows only once the lines exceed 49 pixels. With 16-pixel
    // lines, 1 line gives 120 and 4 lines give 120 + 15 = 135.
    auto Height = [&](int aintLines) {
        return 120 + qMax(0, int(std::ceil(dblLine * aintLines - 49)));
    };
    struct TCase
    {
        const char* mstrName;
        QString mstrText;
        int mintWidth, mintHeight;
    };
    const TCase arrCases[] = {
        {"empty", "", 320, 120},
        {"short", "Hello", 320, Height(1)},
        {"wide line", strWide, 320 + intWideExcess, Height(1)},
        {"trailing break adds no line", "a\r\nb\r\nc\r\nd\r\n", 320, Height(4)},
        {"empty middle line counts in height only", "a\n\n" + strWide.left(5) + "\rb\nc", 320, Height(5)},
    };
    for (const TCase& objCase : arrCases) {
        SCOPED_TRACE(objCase.mstrName);
        TFormMessageDialog objDialog;
        objDialog.Prepare(objCase.mstrText, mtInformation, mbsOK, nullptr);
        EXPECT_EQ(objDialog.width(), objCase.mintWidth);
        EXPECT_EQ(objDialog.height(), objCase.mintHeight);
        // The buttons keep their distance to the bottom right corner.
        EXPECT_EQ(objDialog.Button(1)->mapTo(&objDialog, QPoint(0, 0)),
                  QPoint(objDialog.width() - 96, objDialog.height() - 30));
        EXPECT_EQ(objDialog.LabelMessage()->text(), objCase.mstrText);
    }
}

// OK carries the "Fine" text whether it sits in position 2 (OK/Cancel) or position 1 (OK alone).
TEST_F(MessageDialogTest, ButtonTextFollowsTheRoleNotThePosition)
{
    mobjLang.SetLanguage("Full");
    TFormMessageDialog objTwo;
    objTwo.Prepare("x", mtConfirmation, mbsOKCancel, &mobjLang);
    EXPECT_EQ(objTwo.Button(2)->text(), "Fine");
    TFormMessageDialog objOne;
    objOne.Prepare("x", mtError, mbsOK, &mobjLang);
    EXPECT_EQ(objOne.Button(1)->text(), "Fine");
}

} // namespace
