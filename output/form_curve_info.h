#pragma once

// The curve-point window ("Curve Info"): the points of the curves the chart draws for one diagram
// item, in amperes and seconds, one curve at a time, with a CSV export of the curve shown.

#include "curves/curve_points.h"

#include <QDialog>
#include <functional>

class ITSNComponentHost;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TKVLDataObjectDictionary;

class TFormCurveInfo : public QDialog
{
    Q_OBJECT
public:
    TFormCurveInfo(ITSNComponentHost& aobjHost, const TKVLDataObjectDictionary& aobjComponent,
                   QWidget* aobjParent = nullptr);

    // The listed curves; the selector shows their names in this order.
    const QList<TCurvePoints>& Curves() const { return marrCurves; }
    // The points of the curve in the grid: writing fills the grid, reading joins its rows back.
    QString Points() const;
    void SetPoints(const QString& astrPoints);

    QLineEdit* EditModelNo() const { return mobjModelNo; }
    QLineEdit* EditCategory() const { return mobjCategory; }
    QLineEdit* EditCaption() const { return mobjCaption; }
    QComboBox* ComboBoxCurveSelector() const { return mobjSelector; }
    QTableWidget* StringGridPoints() const { return mobjGrid; }
    QPushButton* ButtonExport() const { return mobjExport; }
    QPushButton* ButtonClose() const { return mobjClose; }

    // Asks for a file (the user's Documents folder first; an existing file is confirmed) and writes
    // the shown curve there, then reports completion or failure.
    void ButtonExportClick();
    // Writes the grid's points to the file and reports; true when written.
    bool ExportTo(const QString& astrPath);

    // Tests answer the save dialog: returns the chosen path, empty for Cancel.
    using TFileQuery = std::function<QString(TFormCurveInfo&)>;
    static void SetFileQuery(TFileQuery aevtQuery);

    // The voltages the amperes are at: the grid's (the chart's base voltage) and the item's own; a
    // column of the item's own amperes is shown where they differ.
    int BaseVoltage() const { return mintBaseVoltage; }
    int ItemVoltage() const { return mintItemVoltage; }

private:
    void ComboBoxCurveSelectorChange();
    void ShowVoltageColumns();
    QString LabelText(const QString& astrKey) const;

    ITSNComponentHost& mobjHost;
    QList<TCurvePoints> marrCurves;
    QList<TCurvePointRow> marrRows;
    QLineEdit* mobjModelNo;
    QLineEdit* mobjCategory;
    QLineEdit* mobjCaption;
    QComboBox* mobjSelector;
    QTableWidget* mobjGrid;
    QPushButton* mobjExport;
    QPushButton* mobjClose;
    int mintBaseVoltage = 0;
    int mintItemVoltage = 0;

    static TFileQuery mevtFileQuery;
};
