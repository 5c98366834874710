/*
 * Shows a fixed-size About dialog and produces the diagnostics text for it. The constructor draws
 * a generated background, places labels at fixed pixel positions and then calls FormCreate.
 * FormCreate translates the form, fills the texts from TAboutInfo, sizes the caption and value
 * columns to the translated captions, and fits each value with FitText. A left click on the
 * database caption emits DiagnosticsRequested with the paths text, through the event filter
 * installed on that label.
 */
#include "prefs/about.h"

#include "foundation/lang.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

namespace {

constexpr int cintWidth = 480;
constexpr int cintHeight = 196;
constexpr int cintCloseWidth = 88;

// The background: the splash picture's deep blue with a faint log-log grid, so that the window reads
// as part of the same product without needing a picture file of its own.
QPixmap AboutBackground()
{
    QPixmap objPixmap(cintWidth, cintHeight);
    QPainter p(&objPixmap);
    QLinearGradient objGradient(0, 0, cintWidth, cintHeight);
    objGradient.setColorAt(0, QColor(0x14, 0x2B, 0x4C));
    objGradient.setColorAt(1, QColor(0x0B, 0x17, 0x2B));
    p.fillRect(objPixmap.rect(), objGradient);
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    // The grid has 5 decades of 9 lines each, at x = 240 + (decade + log10(step))·60. Step 1 of
    // decade 0 is at 240 and step 1 of decade 1 at 300. Lines past x = 480 fall outside the pixmap
    // and do not show.
    for (int intDecade = 0; intDecade < 5; ++intDecade) {
        for (int intStep = 1; intStep < 10; ++intStep) {
            const double dblX = 240 + (intDecade + std::log10(double(intStep))) * 60;
            p.drawLine(QPointF(dblX, 0), QPointF(dblX, cintHeight));
        }
    }
    return objPixmap;
}

// Light text on a transparent background, so the background picture shows through the label.
QLabel* MakeLabel(QWidget* aobjParent, const char* astrName, int aintPoints, const QRect& arecGeometry,
                  Qt::Alignment aenmAlign = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* objLabel = new QLabel(aobjParent);
    objLabel->setObjectName(astrName);
    QFont objFont = objLabel->font();
    objFont.setPointSize(aintPoints);
    objLabel->setFont(objFont);
    objLabel->setGeometry(arecGeometry);
    objLabel->setAlignment(aenmAlign);
    objLabel->setStyleSheet("color: #F2F6FA; background: transparent;");
    return objLabel;
}

// Shrinks the label's font (down to 9 points) until its text fits its width; a text that still
// does not fit is cut with an ellipsis and shown whole as the tool tip.
void FitText(QLabel* aobjLabel, const QString& astrText, int aintPoints)
{
    QFont objFont = aobjLabel->font();
    objFont.setPointSize(aintPoints);
    // This uses the label's current width, so its geometry must be final before FitText runs, as
    // FormCreate ensures for the value labels. The font shrinks 1 point at a time and stops at 9
    // points or at the first size that fits.
    while (objFont.pointSize() > 9 && QFontMetrics(objFont).horizontalAdvance(astrText) > aobjLabel->width())
        objFont.setPointSize(objFont.pointSize() - 1);
    aobjLabel->setFont(objFont);
    const QString strShown = QFontMetrics(objFont).elidedText(astrText, Qt::ElideRight, aobjLabel->width());
    aobjLabel->setText(strShown);
    // The tool tip is set only when elision changed the text, and is cleared otherwise.
    aobjLabel->setToolTip(strShown == astrText ? QString() : astrText);
}

} // namespace

QString AboutDiagnosticsText(const QString& astrBootModeName, const QString& astrExePath,
                             const QString& astrSysConfPath, const QString& astrLangFolder,
                             const QString& astrDataFolder, const QString& astrConfFolder,
                             const QString& astrDBPath)
{
    // Each line, the last included, ends with CR LF.
    return QString(
               "BootMode: %1\r\nProgramPath: %2\r\nSysConfPath: %3\r\nLangFolder: %4\r\nDataFolder: %5\r\n"
               "ConfFolder: %6\r\nDBPath: %7\r\n")
        .arg(astrBootModeName, astrExePath, astrSysConfPath, astrLangFolder, astrDataFolder, astrConfFolder,
             astrDBPath);
}

QString AboutDBVersionText(const TAboutInfo& aobjInfo, const QString& astrLanguage)
{
    // The version and the revision are joined with no separator, followed by three spaces and the
    // caption in the given language.
    return QString("V%1   %2")
        .arg(aobjInfo.mstrDBVersion + aobjInfo.mstrDBRevision,
             TKVLFmxLang::GetLocaleText(aobjInfo.mstrDBCaption, astrLanguage, false));
}

TFormAbout::TFormAbout(QWidget* aobjOwner, const TAboutInfo& aobjInfo, const TKVLFmxLang* aobjLang)
    : QDialog(aobjOwner), mobjInfo(aobjInfo)
{
    setObjectName("FormAbout");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("About");
    setFixedSize(cintWidth, cintHeight);

    auto* objImageAbout = new QLabel(this);
    objImageAbout->setObjectName("ImageAbout");
    // The background label covers the whole dialog and is created first, so later labels stack
    // above it. It lets mouse events pass through.
    objImageAbout->setGeometry(rect());
    objImageAbout->setPixmap(AboutBackground());
    objImageAbout->setAttribute(Qt::WA_TransparentForMouseEvents);

    mobjLabelTitle = MakeLabel(this, "LabelTitle", 18, QRect(0, 10, cintWidth, 40), Qt::AlignCenter);
    QFont objTitleFont = mobjLabelTitle->font();
    objTitleFont.setBold(true);
    mobjLabelTitle->setFont(objTitleFont);
    MakeLabel(this, "LabelVerisionLabel", 14, QRect(24, 58, 200, 30))->setText("Application: ");
    MakeLabel(this, "LabelVersion", 14, QRect(164, 58, 300, 30));
    mobjLabelDBVersionLabel = MakeLabel(this, "LabelDBVersionLabel", 14, QRect(24, 92, 200, 30));
    mobjLabelDBVersionLabel->setText("Database: ");
    mobjLabelDBVersionLabel->setCursor(Qt::PointingHandCursor);
    // The dialog filters this caption's events, so its click reaches eventFilter.
    mobjLabelDBVersionLabel->installEventFilter(this);
    MakeLabel(this, "LabelDBVersion", 14, QRect(164, 92, 300, 30));

    auto* objLine = new QFrame(this);
    objLine->setObjectName("LineSeparator");
    objLine->setGeometry(24, 132, cintWidth - 48, 1);
    objLine->setStyleSheet("background: rgba(255, 255, 255, 90);");
    // The notices leave room at the right for the button that closes the window.
    MakeLabel(this, "LabelCopyright", 9, QRect(24, 140, cintWidth - 48 - cintCloseWidth - 8, 20));
    MakeLabel(this, "LabelCopyrightKVL", 9, QRect(24, 162, cintWidth - 48 - cintCloseWidth - 8, 20));
    auto* objClose = new QPushButton("Close", this);
    objClose->setObjectName("ButtonClose");
    objClose->setGeometry(cintWidth - 24 - cintCloseWidth, 146, cintCloseWidth, 30);
    objClose->setDefault(true);
    connect(objClose, &QPushButton::clicked, this, &QDialog::accept);

    // This runs after every child exists, because FormCreate finds labels by the object names
    // given above; those names must stay in step with its findChild calls.
    FormCreate(aobjLang);
}

void TFormAbout::FormCreate(const TKVLFmxLang* aobjLang)
{
    // With no language the captions stay as set here, and the database caption is looked up with
    // an empty language.
    if (aobjLang)
        TranslateForm(this, *aobjLang);
    SetTitle(mobjInfo.mstrAppTitle);
    findChild<QLabel*>("LabelCopyright")->setText(mobjInfo.mstrAppCopyright);
    findChild<QLabel*>("LabelCopyrightKVL")->setText(mobjInfo.mstrAppCopyrightKVL);

    // The captions take what their language needs; the values get the rest of the row.
    auto* objVersionLabel = findChild<QLabel*>("LabelVerisionLabel");
    const int intCaptionWidth =
        qMax(objVersionLabel->fontMetrics().horizontalAdvance(objVersionLabel->text()),
             mobjLabelDBVersionLabel->fontMetrics().horizontalAdvance(mobjLabelDBVersionLabel->text())) +
        8;
    // The value column starts after the wider caption plus 8 px, but never right of the dialog's
    // middle. For example, a 100 px caption gives x = 132, while a 300 px caption is capped at
    // 240.
    const int intValueLeft = qMin(24 + intCaptionWidth, cintWidth / 2);
    objVersionLabel->setFixedWidth(intValueLeft - 24);
    mobjLabelDBVersionLabel->setFixedWidth(intValueLeft - 24);
    for (QLabel* objValue : {findChild<QLabel*>("LabelVersion"), findChild<QLabel*>("LabelDBVersion")})
        objValue->setGeometry(intValueLeft, objValue->y(), cintWidth - 16 - intValueLeft, objValue->height());
    FitText(findChild<QLabel*>("LabelVersion"),
            QString("%1   %2").arg(mobjInfo.mstrAppVersion, "x86 Edition"), 14);
    FitText(findChild<QLabel*>("LabelDBVersion"),
            AboutDBVersionText(mobjInfo, aobjLang ? aobjLang->Language() : QString()), 14);
}

void TFormAbout::SetTitle(const QString& astrTitle)
{
    // The title starts at 18 points and shrinks, or is elided, to fit the title label's full
    // width.
    FitText(mobjLabelTitle, astrTitle, 18);
}

QString TFormAbout::DiagnosticsText() const
{
    return AboutDiagnosticsText(mobjInfo.mstrBootModeName, mobjInfo.mstrExePath, mobjInfo.mstrSysConfPath,
                                mobjInfo.mstrLangFolder, mobjInfo.mstrDataFolder, mobjInfo.mstrConfFolder,
                                mobjInfo.mstrDBPath);
}

bool TFormAbout::eventFilter(QObject* aobjWatched, QEvent* aobjEvent)
{
    // Only a left-button release on the database caption is consumed; all other events go on to
    // QDialog.
    if (aobjWatched == mobjLabelDBVersionLabel && aobjEvent->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(aobjEvent)->button() == Qt::LeftButton) {
        emit DiagnosticsRequested(DiagnosticsText());
        return true;
    }
    return QDialog::eventFilter(aobjWatched, aobjEvent);
}
