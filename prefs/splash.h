#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class TKVLFmxLang;

// The window shown while the program starts: the application title over a background, or the
// language's own splash picture.
class TFormSplash : public QDialog
{
    Q_OBJECT
public:
    TFormSplash(QWidget* aobjOwner, const QString& astrAppTitle, const QString& astrCopyright,
                const TKVLFmxLang* aobjLang);

    void SetTitle(const QString& astrTitle);
    // Shows the picture instead of the title; false (title kept) when it cannot be loaded.
    bool ShowPicture(const QString& astrPath);
    bool PictureShown() const;

private:
    QLabel* mobjImageSplash = nullptr;
    QLabel* mobjLabelTitle = nullptr;
    QLabel* mobjLabelCopyright = nullptr;
};
