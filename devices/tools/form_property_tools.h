#pragma once

// The settings dialogs of the drawing tools. They share the diagram symbol box (with the symbol
// picker), the caption, the colour and the OK / Apply / Cancel flow; each adds its geometry and look.
// Coordinates are typed in amperes and seconds within the plot's range.

#include "chart/chart_frame.h"
#include "dialogs/form_property.h"
#include "dialogs/input_range_and_step.h"

#include <QPointF>

class QButtonGroup;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;

class TFormPropertyTools : public TFormProperty
{
    Q_OBJECT
public:
    QLabel* ImageSelectedSymbol() const { return mobjImageSymbol; }
    QLabel* LabelSymbolName() const { return mobjLabelSymbolName; }
    QLabel* LabelSymbolText() const { return mobjLabelSymbolText; }
    QPushButton* ButtonSelectedSymbol() const { return mobjButtonSymbol; }
    void ButtonSelectedSymbolClick();

protected:
    TFormPropertyTools(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                       TPropertyEditMode aenmEditMode, const QString& astrFormName, int aintOwnHeight);

    // The group the tool's own controls go in.
    QGroupBox* OwnGroup() const { return mobjOwnGroup; }
    // A coordinate box in amperes (ablnCurrent) or seconds, bound to the plot's range.
    TNumberBox* AddCoordinate(const QString& astrName, const QString& astrLabel, const QRect& arecGeometry,
                              bool ablnCurrent);
    static void SetCoordinate(TNumberBox* aobjBox, double adblValue);
    // The five line types in the order of IndexToLineType.
    QComboBox* AddLineType(const QString& astrName, const QRect& arecGeometry);
    // Radio buttons named astrPrefix + each item, in a row; the group returns the checked item's index.
    QButtonGroup* AddRadios(const QString& astrPrefix, const QStringList& arrItems, const QPoint& arecAt);
    static QString CheckedItem(const QButtonGroup* aobjGroup, const QStringList& aarrItems);
    static void CheckItem(QButtonGroup* aobjGroup, const QStringList& aarrItems, const QString& astrItem);
    // Asks the colour picker for a new colour of the button.
    void PickColor(TColorButton* aobjButton);
    // The plot's lower left and upper right (amperes, seconds).
    QPointF RangeLowAS() const;
    QPointF RangeHighAS() const;

    const TKVLDataObjectDictionary& Properties() const;
    void LoadSettings() override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

    static const QStringList carrLineWidths;

private:
    void ShowSymbol(const QString& astrSymbol);

    QGroupBox* mobjOwnGroup = nullptr;
    QLabel* mobjImageSymbol = nullptr;
    QLabel* mobjLabelSymbolName = nullptr;
    QLabel* mobjLabelSymbolText = nullptr;
    QPushButton* mobjButtonSymbol = nullptr;
    std::vector<std::unique_ptr<TInputRangeAndStep>> marrRanges;
};

class TFormPropertyTools_Line : public TFormPropertyTools
{
    Q_OBJECT
public:
    TFormPropertyTools_Line(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                            TPropertyEditMode aenmEditMode, const QPointF& arecFromAS,
                            const QPointF& arecToAS);
    TNumberBox* NumberBoxPoint1X() const { return mobjBoxes[0]; }
    TNumberBox* NumberBoxPoint1Y() const { return mobjBoxes[1]; }
    TNumberBox* NumberBoxPoint2X() const { return mobjBoxes[2]; }
    TNumberBox* NumberBoxPoint2Y() const { return mobjBoxes[3]; }
    QComboBox* ComboBoxLineType() const { return mobjLineType; }

protected:
    void LoadSettings() override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    QPointF mrecFromAS;
    QPointF mrecToAS;
    TNumberBox* mobjBoxes[4];
    QComboBox* mobjLineType;
    QButtonGroup* mobjLineWidth;
};

// Cross and circle marks: a position, a size and a line width (the circle also a fill).
class TFormPropertyTools_Mark : public TFormPropertyTools
{
    Q_OBJECT
public:
    TNumberBox* NumberBoxPositionX() const { return mobjX; }
    TNumberBox* NumberBoxPositionY() const { return mobjY; }
    QCheckBox* CheckBoxFill() const { return mobjFill; }

protected:
    TFormPropertyTools_Mark(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                            TPropertyEditMode aenmEditMode, const QString& astrFormName,
                            const QPointF& arecPositionAS, bool ablnFill);
    void LoadSettings() override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    QPointF mrecPositionAS;
    TNumberBox* mobjX;
    TNumberBox* mobjY;
    QButtonGroup* mobjSize;
    QButtonGroup* mobjLineWidth;
    QCheckBox* mobjFill = nullptr;
};

class TFormPropertyTools_CrossMark : public TFormPropertyTools_Mark
{
    Q_OBJECT
public:
    TFormPropertyTools_CrossMark(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                 TPropertyEditMode aenmEditMode, const QPointF& arecPositionAS);
};

class TFormPropertyTools_CircleMark : public TFormPropertyTools_Mark
{
    Q_OBJECT
public:
    TFormPropertyTools_CircleMark(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                  TPropertyEditMode aenmEditMode, const QPointF& arecPositionAS);
};

// Where a new text goes when nothing places it: near the top left of the shown ranges (a twentieth of
// each logarithmic span inside), so the box, which hangs below its anchor, starts in sight.
QPointF TextAnchorInView(const TChartRange& arecAmperes, const TChartRange& arecSeconds);

class TFormPropertyTools_Text : public TFormPropertyTools
{
    Q_OBJECT
public:
    TFormPropertyTools_Text(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                            TPropertyEditMode aenmEditMode, const QPointF& arecPositionAS);
    QPlainTextEdit* MemoText() const { return mobjMemo; }
    TNumberBox* NumberBoxPositionX() const { return mobjX; }
    TNumberBox* NumberBoxPositionY() const { return mobjY; }
    QComboBox* ComboBoxFontSize() const { return mobjFontSize; }

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    QPointF DefaultTextPositionAS() const;

    QPointF mrecPositionAS;
    QPlainTextEdit* mobjMemo;
    TNumberBox* mobjX;
    TNumberBox* mobjY;
    TColorButton* mobjFontColor;
    QComboBox* mobjFontSize;
    QCheckBox* mobjStyles[4];
    QButtonGroup* mobjHorzAlign;
    TColorButton* mobjFrameColor;
    QComboBox* mobjFrameType;
    QButtonGroup* mobjFrameWidth;
    QCheckBox* mobjFrameVisible;
    TColorButton* mobjBackColor;
    QCheckBox* mobjTransparent;
};

class TFormPropertyTools_CustomCurve : public TFormPropertyTools
{
    Q_OBJECT
public:
    TFormPropertyTools_CustomCurve(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                                   TPropertyEditMode aenmEditMode);
    QTableWidget* StringGridPoints() const { return mobjGrid; }
    QPushButton* ButtonImport() const { return mobjImport; }
    QPushButton* ButtonClear() const { return mobjClear; }
    QComboBox* ComboBoxLineType() const { return mobjLineType; }

    // Fills the grid from a points text (one row per point); an empty text empties it.
    void SetPoints(const QString& astrPoints);
    // The grid's rows as a points text.
    QString Points() const;
    // Reads a CSV file into the grid; on any fault the message is shown and the grid stays empty.
    void ImportFile(const QString& astrPath);
    void ButtonImportClick();
    void ButtonClearClick();
    const QStringList& ImportData() const { return marrImportData; }

protected:
    void LoadSettings() override;
    bool SettingsComplete() const override;
    void SaveSettings(TKVLDataObjectDictionary& aobjProperties) override;

private:
    void AddTypingRow();

    QTableWidget* mobjGrid;
    QPushButton* mobjImport;
    QPushButton* mobjClear;
    QComboBox* mobjLineType;
    QButtonGroup* mobjLineWidth;
    QStringList marrImportData;
};
