#include "prefs/splash.h"

#include "foundation/lang.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {

constexpr int cintWidth = 800;
constexpr int cintHeight = 600;

QPixmap PlainBackground(const QSize& arecSize)
{
    QPixmap objPixmap(arecSize);
    QPainter p(&objPixmap);
    // The gradient runs diagonally from the top-left corner to the bottom-right one.
    QLinearGradient objGradient(0, 0, arecSize.width(), arecSize.height());
    objGradient.setColorAt(0, QColor(0x14, 0x2B, 0x4C));
    objGradient.setColorAt(1, QColor(0x0B, 0x17, 0x2B));
    p.fillRect(objPixmap.rect(), objGradient);
    return objPixmap;
}

} // namespace

TFormSplash::TFormSplash(QWidget* aobjOwner, const QString& astrAppTitle, const QString& astrCopyright,
                         const TKVLFmxLang* aobjLang)
    : QDialog(aobjOwner)
{
    setObjectName("FormSplash");
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(cintWidth, cintHeight);

    mobjImageSplash = new QLabel(this);
    mobjImageSplash->setObjectName("ImageSplash");
    mobjImageSplash->setScaledContents(true);
    // Clicks pass through the background to the window beneath it.
    mobjImageSplash->setAttribute(Qt::WA_TransparentForMouseEvents);
    mobjImageSplash->setGeometry(rect());
    mobjImageSplash->setPixmap(PlainBackground(size()));

    mobjLabelTitle = new QLabel(this);
    mobjLabelTitle->setObjectName("LabelTitle");
    QFont objFont = mobjLabelTitle->font();
    objFont.setPointSize(28);
    objFont.setBold(true);
    mobjLabelTitle->setFont(objFont);
    mobjLabelTitle->setAlignment(Qt::AlignCenter);
    mobjLabelTitle->setStyleSheet("color: #F2F6FA; background: transparent;");
    mobjLabelTitle->setGeometry(0, 0, cintWidth, cintHeight - 40);

    mobjLabelCopyright = new QLabel(this);
    mobjLabelCopyright->setObjectName("LabelCopyright");
    mobjLabelCopyright->setAlignment(Qt::AlignCenter);
    mobjLabelCopyright->setStyleSheet("color: #B8C6D6; background: transparent;");
    mobjLabelCopyright->setGeometry(0, cintHeight - 36, cintWidth, 28);

    if (aobjLang)
        TranslateForm(this, *aobjLang);
    mobjLabelTitle->setText(astrAppTitle);
    mobjLabelCopyright->setText(astrCopyright);
    // Without a primary screen the window keeps the position Qt gives it.
    if (const QScreen* objScreen = QGuiApplication::primaryScreen())
        move(objScreen->availableGeometry().center() - rect().center());
}

void TFormSplash::SetTitle(const QString& astrTitle)
{
    mobjLabelTitle->setText(astrTitle);
}

bool TFormSplash::ShowPicture(const QString& astrPath)
{
    QPixmap objPicture;
    // An empty path, a path that is not a regular file or a failed load returns before anything
    // changes, so the title and background stay.
    if (astrPath.isEmpty() || !QFileInfo(astrPath).isFile() || !objPicture.load(astrPath))
        return false;
    // The picture fills the window; the window takes the picture's proportions (within 800 x 600)
    // so that the picture is not distorted.
    const QSize recSize = objPicture.size().scaled(cintWidth, cintHeight, Qt::KeepAspectRatio);
    // Example: a 1000 x 500 picture becomes 800 x 400; a 400 x 300 one is enlarged to 800 x 600.
    setFixedSize(recSize);
    mobjImageSplash->setGeometry(rect());
    mobjImageSplash->setPixmap(objPicture);
    mobjLabelTitle->hide();
    // Right-aligned, clear of any caption the picture carries on its left.
    mobjLabelCopyright->setGeometry(0, height() - 36, width() - 24, 28);
    mobjLabelCopyright->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (const QScreen* objScreen = QGuiApplication::primaryScreen())
        move(objScreen->availableGeometry().center() - rect().center());
    return true;
}

bool TFormSplash::PictureShown() const
{
    return mobjLabelTitle->isHidden();
}
