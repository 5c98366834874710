#pragma once

// The drawing tools of a diagram: lines, cross marks, circle marks, texts and custom curves. Their
// geometry is given in amperes and seconds and is never moved by voltages or transformers. They have
// no title of their own: the pane shows their caption.

#include "curves/component_class.h"

#include "foundation/text_formats.h"

#include <QPointF>

class TTSNComponentClassTools : public TTSNComponentClass
{
public:
    TTSNComponentClassTools(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo,
                            const QString& astrToolKeys, const QString& astrParts, bool ablnTextTool = false);

    QString ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const override;
    void Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;
    void CurveExists(const TKVLDataObjectDictionary& aobjComponent, bool& ablnMin, bool& ablnCenter,
                     bool& ablnMax) const override;

protected:
    // The tool's curves in chart coordinates, stored under its parts' Center keys.
    virtual void DrawCurves(TTSNDrawContext& arecContext) const = 0;
    // The first point of a point-array text in amperes and seconds, converted to chart coordinates;
    // false when the text has none.
    bool FirstPointXY(const QString& astrText, QPointF& arecXY) const;
    static void StoreCenter(TKVLDataObjectDictionary& aobjProperties, const QString& astrPart, const TPointFArray& aarrXY);

private:
    bool mblnTextTool;
};

// A polyline from the stored points (Line: two points; CustomCurve: any number).
class TTSNComponentClassTools_Polyline : public TTSNComponentClassTools
{
public:
    using TTSNComponentClassTools::TTSNComponentClassTools;

protected:
    void DrawCurves(TTSNDrawContext& arecContext) const override;
};

class TTSNComponentClassTools_Line : public TTSNComponentClassTools_Polyline
{
public:
    TTSNComponentClassTools_Line(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;

    // Preset ends for the dialog of a new line (amperes, seconds); zero for none.
    QPointF mrecFromAS;
    QPointF mrecToAS;
};

class TTSNComponentClassTools_CustomCurve : public TTSNComponentClassTools_Polyline
{
public:
    TTSNComponentClassTools_CustomCurve(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
};

class TTSNComponentClassTools_CrossMark : public TTSNComponentClassTools
{
public:
    TTSNComponentClassTools_CrossMark(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;

    QPointF mrecPositionAS;

protected:
    void DrawCurves(TTSNDrawContext& arecContext) const override;
};

class TTSNComponentClassTools_CircleMark : public TTSNComponentClassTools
{
public:
    TTSNComponentClassTools_CircleMark(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;

    QPointF mrecPositionAS;

protected:
    void DrawCurves(TTSNDrawContext& arecContext) const override;
};

// No curve: the chart's label pass draws the text box.
class TTSNComponentClassTools_Text : public TTSNComponentClassTools
{
public:
    TTSNComponentClassTools_Text(ITSNComponentHost& aobjHost, const TTSNComponentInfo& aobjInfo);
    int ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent, TPropertyEditMode aenmEditMode) override;
    void Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow) override;

    QPointF mrecPositionAS;

protected:
    void DrawCurves(TTSNDrawContext& arecContext) const override {}
};
