#pragma once

// The export-scale dialog: the user picks an export scale, the CAD file version and the sides to
// trim, whether the drawing gets a legend and whether the file opens after output. ChooseExportScale runs the
// whole choice as the export command needs it and returns the template file to start from.

#include "output/scale.h"
#include "output/scale_options.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QTableWidget;
class QVBoxLayout;
class TKVLFmxLang;

// The scale list as both scale dialogs show it, added to aobjLayout under its caption: a read-only grid
// of name and ranges, one row selected at a time.
QTableWidget* AddScaleGrid(QWidget* aobjParent, QVBoxLayout& aobjLayout, int aintMinWidth, int aintMinHeight);

class TFormSelectScaleDialog : public QDialog
{
    Q_OBJECT
public:
    TFormSelectScaleDialog(QWidget* aobjParent, const TKVLFmxLang& aobjLang);

    // Fills the grid and the format list and preselects the remembered row and format (else the last
    // default, else the first); sets the trimming and open-file boxes.
    void Setup(const QList<TScaleListEntry>& aarrScales, const QList<TScaleFormat>& aarrFormats,
               const TExportOptions& aobjOptions);

    int GetTrimming() const { return msetTrimming; }
    void SetTrimming(int asetTrimming);
    int SelectedScaleRow() const;
    int SelectedFormatRow() const;
    bool OpenFile() const;
    bool Legend() const;

    // Clicking the preview: all four sides set clears them all, anything else sets them all.
    void RectangleDrawClick();

protected:
    bool eventFilter(QObject* aobjWatched, QEvent* aobjEvent) override;

private:
    QCheckBox* TrimBox(int aintSide) const;

    QTableWidget* mobjGrid = nullptr;
    QComboBox* mobjFormat = nullptr;
    QCheckBox* mobjTrimTop = nullptr;
    QCheckBox* mobjTrimRight = nullptr;
    QCheckBox* mobjTrimBottom = nullptr;
    QCheckBox* mobjTrimLeft = nullptr;
    QCheckBox* mobjOpenFile = nullptr;
    QCheckBox* mobjLegend = nullptr;
    QWidget* mobjPreview = nullptr;
    int msetTrimming = 0;
};

// What the export command goes on with after the dialog.
struct TExportScaleChoice
{
    QString mstrScaleKey;
    TScaleFormat mobjFormat;
    int msetTrimming = 0;
    bool mblnOpenFile = false;
    bool mblnLegend = false;
    QString mstrTemplatePath;
};

// The choice of the export scale and format: raises "ErrorScaleListFileNotFound" when the list has no
// export scale; shows the dialog; on OK with a row and a format stores the options (aevtSaveOptions
// writes the user options file) and returns the choice; a missing template file raises
// "ErrorExportScaleFileNotFound". Cancel, or OK with nothing selected, returns false.
// aevtExec runs the dialog (tests play the user there); by default it is shown modally.
bool ChooseExportScale(QWidget* aobjParent, const TKVLFmxLang& aobjLang,
                       const TKVLDataObjectDictionary& aobjScaleList, const QString& astrScaleFolder,
                       TKVLDataObject& aobjUserOptions, const std::function<void()>& aevtSaveOptions,
                       TExportScaleChoice& aobjChoice,
                       const std::function<int(TFormSelectScaleDialog&)>& aevtExec = {});
