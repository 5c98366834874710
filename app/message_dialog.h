#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariantList>

class QLabel;
class QPushButton;
class QWidget;
class TKVLFmxLang;

// Dialog types, in the order of the classic message-dialog enumeration.
enum TMsgDlgType
{
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3,
    mtCustom = 4
};

// Button kinds; a set of them is a bit mask with the kind's value as bit number.
enum TMsgDlgBtn
{
    mbYes = 0,
    mbNo = 1,
    mbOK = 2,
    mbCancel = 3,
    mbAbort = 4,
    mbRetry = 5,
    mbIgnore = 6,
    mbAll = 7,
    mbNoToAll = 8,
    mbYesToAll = 9,
    mbHelp = 10,
    mbClose = 11
};

using TMsgDlgButtons = quint32;

constexpr TMsgDlgButtons MsgDlgButtons(std::initializer_list<TMsgDlgBtn> aarrButtons)
{
    TMsgDlgButtons intSet = 0;
    for (TMsgDlgBtn enmButton : aarrButtons)
        intSet |= TMsgDlgButtons(1) << enmButton;
    return intSet;
}

// The button sets the program uses.
inline constexpr TMsgDlgButtons mbsOK = MsgDlgButtons({mbOK});
inline constexpr TMsgDlgButtons mbsOKCancel = MsgDlgButtons({mbOK, mbCancel});
inline constexpr TMsgDlgButtons mbsYesNo = MsgDlgButtons({mbYes, mbNo});
inline constexpr TMsgDlgButtons mbsYesNoCancel = MsgDlgButtons({mbYes, mbNo, mbCancel});
inline constexpr TMsgDlgButtons mbsAbortIgnore = MsgDlgButtons({mbAbort, mbIgnore});
inline constexpr TMsgDlgButtons mbsAbortRetryIgnore = MsgDlgButtons({mbAbort, mbRetry, mbIgnore});
inline constexpr TMsgDlgButtons mbsClose = MsgDlgButtons({mbClose});

// Modal results.
enum TModalResult
{
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8
};

// A message whose language text does not format (a bad directive in the resource) still says what
// it must: its text as it stands, then the values, one per line. For the questions and warnings that
// must never fail, such as the one on the way out of the program.
QString MessageFormatOrPlain(const TKVLFmxLang& aobjLang, const QString& astrKey,
                             const QVariantList& aarrArguments);

// The one dialog through which the program shows its own errors, warnings, information and
// questions, so that caption, buttons and text all follow the user's language.
class TFormMessageDialog : public QDialog
{
    Q_OBJECT
public:
    // The designed client area; the dialog grows from it to fit the text, never shrinks below it.
    static constexpr int cintDesignWidth = 320;
    static constexpr int cintDesignHeight = 120;
    // Each button carries its modal result and its role (the key of its text) as properties.
    static constexpr const char* cstrModalResultProperty = "ModalResult";
    static constexpr const char* cstrTagProperty = "TagString";

    explicit TFormMessageDialog(QWidget* aobjOwner = nullptr);

    // Shows AMessage (already translated) modally and returns the modal result of the button that
    // closed the dialog. AHelpContext is accepted for the callers' sake and not used.
    static int MessageDlg(const QString& AMessage, TMsgDlgType ADialogType, TMsgDlgButtons AButtons,
                          int AHelpContext = 0);

    // Where MessageDlg looks for its owner window and language resource; the main window sets
    // both once it has them. Without a language the designed texts are shown.
    static void SetContext(QWidget* aobjOwner, const TKVLFmxLang* aobjLang);
    static const TKVLFmxLang* ContextLang();

    // Everything MessageDlg does before showing the dialog; tests inspect the result.
    void Prepare(const QString& AMessage, TMsgDlgType ADialogType, TMsgDlgButtons AButtons,
                 const TKVLFmxLang* aobjLang);

    QLabel* LabelMessage() const { return mobjLabelMessage; }
    QLabel* ImageIcon() const { return mobjImageIcon; }
    QPushButton* Button(int aintNo) const; // 1 (right) to 3 (left)

protected:
    // Esc and the window's close request press Button1, the rightmost button.
    void reject() override;
    void resizeEvent(QResizeEvent* aobjEvent) override;

private:
    void FitToText(const QString& AMessage);
    void SetupButtons(TMsgDlgButtons AButtons);
    void ApplyButtonTexts(const TKVLFmxLang& aobjLang);
    void LayoutControls();

    QLabel* mobjImageIcon = nullptr;
    QLabel* mobjLabelMessage = nullptr;
    QWidget* mobjPanelButtonBk = nullptr;
    QPushButton* mobjButton1 = nullptr;
    QPushButton* mobjButton2 = nullptr;
    QPushButton* mobjButton3 = nullptr;

    static QPointer<QWidget> mobjContextOwner;
    static const TKVLFmxLang* mobjContextLang;
};
