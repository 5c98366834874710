/*
 * A modal message box that sizes itself to its text and takes its caption, icon and button texts
 * from the language resource. MessageDlg builds one with the owner and language stored by
 * SetContext. Prepare measures the text, chooses icon and caption, assigns the roles of the
 * requested button set and translates them; MessageDlg then centres the dialog and runs it. Each
 * button keeps its modal result as a property that its click handler passes to done, so roles can
 * change after the handlers are connected.
 */
#include "app/message_dialog.h"

#include "foundation/data_object.h"
#include "foundation/lang.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <cmath>
#include <memory>

// A guarded pointer: an owner destroyed after SetContext reads as null, and MessageDlg then builds
// a parentless dialog centred on the screen.
QPointer<QWidget> TFormMessageDialog::mobjContextOwner;
const TKVLFmxLang* TFormMessageDialog::mobjContextLang = nullptr;

namespace {

// Designed geometry; the label and the buttons keep their distances to the right and bottom edges.
constexpr int cintIconLeft = 16, cintIconTop = 23, cintIconSize = 36;
// At the design size of 320 by 120 the label's right edge is at 313 and its bottom at 65, above
// the button panel that starts at 80.
constexpr int cintLabelLeft = 72, cintLabelTop = 16, cintLabelWidth = 241, cintLabelHeight = 49;
constexpr int cintPanelHeight = 40;
constexpr int cintButtonWidth = 80, cintButtonHeight = 22, cintButtonTop = 10;
// With a pitch of 88, Button2 starts at 136 and Button3 at 48; each is 80 wide, leaving 8 between
// buttons and 16 to the right edge.
constexpr int cintButton1Left = 224, cintButtonPitch = 88;

// The role one button takes in a set; its tag is the language key that ApplyButtonTexts matches
// against.
struct TButtonRole
{
    int mintModalResult = mrNone; // mrNone: the button stays hidden
    const char* mstrTag = "";
};

// Roles are listed left to right as Button3, Button2, Button1, so a two-button set leaves Button3
// empty.
struct TButtonSet
{
    TMsgDlgButtons mintSet;
    TButtonRole mobjButton3, mobjButton2, mobjButton1;
};

// The seven sets the dialog knows; left to right, affirmative before negative.
const TButtonSet carrButtonSets[] = {
    {mbsYesNo, {}, {mrYes, "ButtonYes"}, {mrNo, "ButtonNo"}},
    {mbsOK, {}, {}, {mrOk, "ButtonOk"}},
    {mbsYesNoCancel, {mrYes, "ButtonYes"}, {mrNo, "ButtonNo"}, {mrCancel, "ButtonCancel"}},
    {mbsOKCancel, {}, {mrOk, "ButtonOk"}, {mrCancel, "ButtonCancel"}},
    {mbsAbortIgnore, {}, {mrAbort, "ButtonAbort"}, {mrIgnore, "ButtonIgnore"}},
    {mbsAbortRetryIgnore, {mrAbort, "ButtonAbort"}, {mrRetry, "ButtonRetry"}, {mrIgnore, "ButtonIgnore"}},
    {mbsClose, {}, {}, {mrClose, "ButtonClose"}},
};

// Null for mtCustom or any unknown value, which Prepare takes as no icon and no caption lookup.
const char* TypeWord(TMsgDlgType aenmType)
{
    switch (aenmType) {
    case mtWarning:
        return "Warning";
    case mtError:
        return "Error";
    case mtInformation:
        return "Information";
    case mtConfirmation:
        return "Confirmation";
    default:
        return nullptr;
    }
}

QStyle::StandardPixmap TypeIcon(TMsgDlgType aenmType)
{
    switch (aenmType) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtInformation:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_MessageBoxQuestion;
    }
}

// Lines as a string list holds them: CR LF, LF and CR all end a line, and a final line end does not
// open another line.
QStringList SplitMessageLines(const QString& astrText)
{
    QStringList arrLines;
    QString strLine;
    for (int i = 0; i < astrText.size(); ++i) {
        const QChar chr = astrText.at(i);
        if (chr == '\r' || chr == '\n') {
            arrLines << strLine;
            strLine.clear();
            // A CR followed by LF is one line end, so "a\r\nb" gives two lines, while "a\n\nb"
            // keeps its empty middle line.
            if (chr == '\r' && i + 1 < astrText.size() && astrText.at(i + 1) == '\n')
                ++i;
        } else {
            strLine += chr;
        }
    }
    // Only a non-empty tail is added: "a\n" gives one line, and an empty message gives none.
    if (!strLine.isEmpty())
        arrLines << strLine;
    return arrLines;
}

} // namespace

TFormMessageDialog::TFormMessageDialog(QWidget* aobjOwner) : QDialog(aobjOwner)
{
    setObjectName("FormMessageDialog");
    // A plain title bar: no close, minimise or maximise boxes; Esc closes the dialog instead.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setWindowTitle("Error");
    setWindowModality(Qt::ApplicationModal);

    mobjImageIcon = new QLabel(this);
    mobjImageIcon->setObjectName("ImageIcon");
    mobjImageIcon->setScaledContents(true);
    mobjImageIcon->setAttribute(Qt::WA_TransparentForMouseEvents);

    mobjLabelMessage = new QLabel(this);
    mobjLabelMessage->setObjectName("LabelMessage");
    mobjLabelMessage->setTextFormat(Qt::PlainText); // messages carry file names, never markup
    mobjLabelMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mobjLabelMessage->setWordWrap(false);
    mobjLabelMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);

    mobjPanelButtonBk = new QWidget(this);
    mobjPanelButtonBk->setObjectName("PanelButtonBk");
    // Created left to right, which is also the tab order.
    mobjButton3 = new QPushButton(mobjPanelButtonBk);
    mobjButton2 = new QPushButton(mobjPanelButtonBk);
    mobjButton1 = new QPushButton("OK", mobjPanelButtonBk);
    mobjButton3->setObjectName("Button3");
    mobjButton2->setObjectName("Button2");
    mobjButton1->setObjectName("Button1");
    for (QPushButton* objButton : {mobjButton3, mobjButton2, mobjButton1}) {
        objButton->setProperty(TFormMessageDialog::cstrModalResultProperty, int(mrNone));
        connect(objButton, &QPushButton::clicked, this, [this, objButton] {
            // The result is read at click time, so roles that SetupButtons sets later reach these
            // handlers.
            done(objButton->property(TFormMessageDialog::cstrModalResultProperty).toInt());
        });
    }
    setFixedSize(cintDesignWidth, cintDesignHeight);
    LayoutControls();
}

QPushButton* TFormMessageDialog::Button(int aintNo) const
{
    switch (aintNo) {
    case 1:
        return mobjButton1;
    case 2:
        return mobjButton2;
    case 3:
        return mobjButton3;
    default:
        return nullptr;
    }
}

void TFormMessageDialog::SetContext(QWidget* aobjOwner, const TKVLFmxLang* aobjLang)
{
    mobjContextOwner = aobjOwner;
    mobjContextLang = aobjLang;
}

const TKVLFmxLang* TFormMessageDialog::ContextLang()
{
    return mobjContextLang;
}

int TFormMessageDialog::MessageDlg(const QString& AMessage, TMsgDlgType ADialogType, TMsgDlgButtons AButtons,
                                   int /*AHelpContext*/)
{
    // Destroyed when the call ends, also when preparing it fails.
    auto objDialog = std::make_unique<TFormMessageDialog>(mobjContextOwner.data());
    // Prepare comes before the move because FitToText fixes the size that the centring uses.
    objDialog->Prepare(AMessage, ADialogType, AButtons, mobjContextLang);
    QWidget* objOwner = mobjContextOwner.data();
    // Over the owner's frame while the owner is visible, otherwise over the primary screen's
    // available area; with no screen the rectangle is invalid and the dialog is not moved.
    const QRect recArea =
        objOwner && objOwner->isVisible()
            ? objOwner->frameGeometry()
            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                : QRect());
    if (recArea.isValid())
        objDialog->move(recArea.center() - objDialog->rect().center());
    return objDialog->exec();
}

void TFormMessageDialog::Prepare(const QString& AMessage, TMsgDlgType ADialogType, TMsgDlgButtons AButtons,
                                 const TKVLFmxLang* aobjLang)
{
    // Measures AMessage itself; the label's text is set only further down.
    FitToText(AMessage);
    // A known type gets its caption from "MessageDialogType.<word>" (only a non-empty one replaces
    // the title) and a style icon; mtCustom clears the icon and keeps the current title.
    if (const char* strWord = TypeWord(ADialogType)) {
        if (aobjLang) {
            const QString strCaption =
                aobjLang->LabelText(QString("%1.%2").arg("MessageDialogType", strWord), ".");
            if (!strCaption.isEmpty())
                setWindowTitle(strCaption);
        }
        const QIcon objIcon = style()->standardIcon(TypeIcon(ADialogType), nullptr, this);
        // Taken at 48 by 48 and scaled into the 36-pixel label by setScaledContents.
        mobjImageIcon->setPixmap(objIcon.pixmap(48, 48));
    } else {
        mobjImageIcon->clear();
    }
    mobjLabelMessage->setText(AMessage);
    SetupButtons(AButtons);
    if (aobjLang) {
        // After SetupButtons, because button texts are found through the tags it has just set.
        ApplyButtonTexts(*aobjLang);
        TranslateForm(this, *aobjLang);
    }
}

void TFormMessageDialog::FitToText(const QString& AMessage)
{
    const QFontMetricsF objMetrics(mobjLabelMessage->font());
    // The minimum height per line: the larger of the font's line spacing and the height of "Ij".
    const double dblLineHeight = qMax(objMetrics.lineSpacing(), objMetrics.boundingRect("Ij").height());
    const QStringList arrLines = SplitMessageLines(AMessage);
    double dblTextWidth = 0;
    for (const QString& strLine : arrLines)
        if (!strLine.isEmpty())
            dblTextWidth = qMax(dblTextWidth, objMetrics.horizontalAdvance(strLine));
    int intWidth = cintDesignWidth;
    int intHeight = cintDesignHeight;
    // Only the excess over the designed label width is added: a 300.4-pixel line adds ceil(59.4) =
    // 60, making the dialog 380 wide.
    if (dblTextWidth > cintLabelWidth)
        intWidth += int(std::ceil(dblTextWidth - cintLabelWidth));
    // Lines in a fallback font (Japanese text in a Latin label font) are taller than "Ij": the
    // height the label's own layout needs counts too.
    const double dblLayoutHeight =
        arrLines.isEmpty()
            ? 0
            : objMetrics
                  .boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, arrLines.join('\n'))
                  .height();
    // Empty lines count here. Four lines at 15 pixels need 60, which is 11 more than the label's
    // 49, so the dialog becomes 131 high unless the laid-out block is taller.
    const double dblTextHeight = qMax(dblLineHeight * arrLines.size(), dblLayoutHeight);
    if (dblTextHeight > cintLabelHeight)
        intHeight += int(std::ceil(dblTextHeight - cintLabelHeight));
    setFixedSize(intWidth, intHeight);
    LayoutControls();
}

void TFormMessageDialog::SetupButtons(TMsgDlgButtons AButtons)
{
    for (QPushButton* objButton : {mobjButton3, mobjButton2, mobjButton1}) {
        objButton->hide();
        // Every button is reset first, so a second Prepare keeps no role from the earlier set.
        objButton->setProperty(TFormMessageDialog::cstrTagProperty, QString());
        objButton->setProperty(TFormMessageDialog::cstrModalResultProperty, int(mrNone));
    }
    auto Apply = [](QPushButton* aobjButton, const TButtonRole& aobjRole) {
        if (aobjRole.mintModalResult == mrNone)
            return;
        aobjButton->setProperty(TFormMessageDialog::cstrModalResultProperty, aobjRole.mintModalResult);
        aobjButton->setProperty(TFormMessageDialog::cstrTagProperty, QString::fromLatin1(aobjRole.mstrTag));
        aobjButton->show();
    };
    for (const TButtonSet& objSet : carrButtonSets) {
        // The whole mask must be equal: mbsOKCancel with mbHelp added matches no set and falls
        // through to the lone OK button.
        if (objSet.mintSet != AButtons)
            continue;
        Apply(mobjButton3, objSet.mobjButton3);
        Apply(mobjButton2, objSet.mobjButton2);
        Apply(mobjButton1, objSet.mobjButton1);
        return;
    }
    // A set the program never asks for: still offer a way out.
    Apply(mobjButton1, {mrOk, "ButtonOk"});
}

void TFormMessageDialog::ApplyButtonTexts(const TKVLFmxLang& aobjLang)
{
    const TKVLDataObjectItem* objItem = aobjLang.Find(QString("%1.%2").arg("UI", "FormMessageDialog"), ".");
    const TKVLDataObjectDictionary* objTexts = objItem ? objItem->AsDictionary() : nullptr;
    if (!objTexts)
        return;
    for (int i = 0; i < objTexts->GetCount(); ++i) {
        const QString& strKey = objTexts->GetKey(i);
        if (strKey == "@" || strKey.startsWith('#'))
            continue;
        const QString strText = objTexts->GetValueFromIndex(i)->GetAsString();
        if (strKey.startsWith("Button")) {
            for (QPushButton* objButton : {mobjButton3, mobjButton2, mobjButton1}) {
                // Hidden buttons carry an empty tag and never match; "ButtonYes" in a Yes/No
                // dialog reaches Button2. A Button key without a matching button is dropped.
                if (objButton->property(TFormMessageDialog::cstrTagProperty).toString() == strKey) {
                    objButton->setText(strText);
                    break;
                }
            }
            continue;
        }
        // Any other key is taken as a child's object name; that child's text property is set when
        // it has one, and the key is ignored otherwise.
        QObject* objTarget = findChild<QObject*>(strKey);
        if (objTarget && objTarget->metaObject()->indexOfProperty("text") >= 0)
            objTarget->setProperty("text", strText);
    }
}

void TFormMessageDialog::reject()
{
    // Esc therefore gives Button1's result: mrNo for Yes/No, mrCancel for OK/Cancel and
    // Yes/No/Cancel, and mrIgnore for both Abort sets.
    done(mobjButton1->property(TFormMessageDialog::cstrModalResultProperty).toInt());
}

void TFormMessageDialog::resizeEvent(QResizeEvent* aobjEvent)
{
    QDialog::resizeEvent(aobjEvent);
    LayoutControls();
}

void TFormMessageDialog::LayoutControls()
{
    // The icon stays fixed; the label takes all the growth, and the panel and buttons follow the
    // right and bottom edges.
    const int intGrowX = width() - cintDesignWidth;
    const int intGrowY = height() - cintDesignHeight;
    mobjImageIcon->setGeometry(cintIconLeft, cintIconTop, cintIconSize, cintIconSize);
    mobjLabelMessage->setGeometry(cintLabelLeft, cintLabelTop, cintLabelWidth + intGrowX,
                                  cintLabelHeight + intGrowY);
    mobjPanelButtonBk->setGeometry(0, height() - cintPanelHeight, width(), cintPanelHeight);
    // Placed right to left from Button1: at a width of 380 the buttons start at 284, 196 and 108.
    int intLeft = cintButton1Left + intGrowX;
    for (QPushButton* objButton : {mobjButton1, mobjButton2, mobjButton3}) {
        objButton->setGeometry(intLeft, cintButtonTop, cintButtonWidth, cintButtonHeight);
        intLeft -= cintButtonPitch;
    }
}

QString MessageFormatOrPlain(const TKVLFmxLang& aobjLang, const QString& astrKey,
                             const QVariantList& aarrArguments)
{
    try {
        return aobjLang.MessageFormat(astrKey, aarrArguments);
    } catch (const TKVLError&) {
        // When formatting raises, the result is the raw text and then each argument on its own
        // line, joined with CR LF, which SplitMessageLines counts as one line end.
        QStringList arrLines{aobjLang.MessageText(astrKey)};
        for (const QVariant& objArgument : aarrArguments)
            arrLines << objArgument.toString();
        return arrLines.join("\r\n");
    }
}
