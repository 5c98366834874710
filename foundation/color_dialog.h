#pragma once

// The colour picker with the sixteen custom colours the program keeps in its
// user options.

#include <QObject>

#include <array>

class QColorDialog;
class QWidget;

class TKVLFmxColorDialog : public QObject
{
    Q_OBJECT

public:
    static constexpr int cintCustomColorCount = 16;

    explicit TKVLFmxColorDialog(QObject* aobjParent = nullptr);

    // Colours are 0xAARRGGBB. An index outside 0..15 is a TKVLIndexError.
    quint32 GetCustomColor(int aintIndex) const;
    void SetCustomColor(int aintIndex, quint32 aintColor);

    // Shows the picker owned by aobjOwner, starting at aintColor (its alpha is
    // ignored) and offering the custom colours. On OK aintColor becomes the
    // chosen colour and the custom colours take over the picker's (possibly
    // edited) ones, all opaque; on Cancel nothing changes.
    bool ShowColorDialog(QWidget* aobjOwner, quint32& aintColor);

protected:
    // Runs the prepared dialog and tells whether it ended with OK; tests
    // replace it to play the user's part.
    virtual bool ExecDialog(QColorDialog& aobjDialog);

private:
    static void CheckIndex(int aintIndex);

    std::array<quint32, cintCustomColorCount> mintCustomColors;
};
