#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TChartScene;
class TChartSeriesGroup;

// One line series: a polyline stored in chart units (see TChartUnits) with its
// pen. Created and owned by a TChartSeriesGroup; callers keep plain pointers
// and must drop them when they remove the series.
class TChartSeries
{
public:
    TChartSeries(const TChartSeries&) = delete;
    TChartSeries& operator=(const TChartSeries&) = delete;

    TChartSeriesGroup* Group() const { return mobjGroup; }

    // Free for the caller: the curve framework keeps the curve kind here.
    int Tag() const { return mintTag; }
    void SetTag(int aintTag) { mintTag = aintTag; }
    QVariant Data() const { return mvarData; }
    void SetData(const QVariant& avarData) { mvarData = avarData; }
    QString Title() const { return mstrTitle; }
    void SetTitle(const QString& astrTitle);

    QColor Color() const { return mclrColor; }
    void SetColor(const QColor& aclrColor);
    double Width() const { return mdblWidth; }
    void SetWidth(double adblWidth);
    Qt::PenStyle Style() const { return menmStyle; }
    void SetStyle(Qt::PenStyle aenmStyle);
    // An inactive series is neither drawn nor hit, and is left out of band fills.
    bool Active() const { return mblnActive; }
    void SetActive(bool ablnActive);

    // Points in chart units. Points that are not finite numbers are left out.
    qsizetype Count() const { return marrPoints.size(); }
    bool IsEmpty() const { return marrPoints.isEmpty(); }
    const QList<QPointF>& Points() const { return marrPoints; }
    QPointF Point(qsizetype aintIndex) const { return marrPoints.at(aintIndex); }
    void SetPoints(QList<QPointF> aarrPoints);
    void AddPoint(QPointF arecXY);
    void Clear();

    // The same points as amperes and seconds, through the scene's units.
    void AddValue(double adblA, double adblS);
    void SetValues(const QList<QPointF>& aarrValues);
    QPointF Value(qsizetype aintIndex) const;
    QList<QPointF> Values() const;

    // Bounding box of the points in chart units (empty rect for no points).
    QRectF Bounds() const;

private:
    friend class TChartSeriesGroup;
    explicit TChartSeries(TChartSeriesGroup* aobjGroup, int aintTag);
    void Changed(bool ablnPointsChanged);

    TChartSeriesGroup* mobjGroup;
    int mintTag;
    QVariant mvarData;
    QString mstrTitle;
    QColor mclrColor{Qt::black};
    double mdblWidth = 2.0;
    Qt::PenStyle menmStyle = Qt::SolidLine;
    bool mblnActive = true;
    QList<QPointF> marrPoints;
    mutable QRectF mrecBounds;
    mutable bool mblnBoundsValid = false;
};

// How the area under a group's series is filled before the lines are drawn.
enum class TChartFillMode
{
    None,
    // The accuracy band: the area between the outer active series (two or
    // three of them) in the series colour at about 12 % opacity.
    Band,
    // The first series as a closed polygon in its own colour (a filled mark).
    Polygon
};

// A group of series drawn together (one curve part of one component). Owned by
// the scene; it owns its series. Drawn in insertion order, its series in
// their order, so later groups lie on top.
class TChartSeriesGroup
{
public:
    TChartSeriesGroup(const TChartSeriesGroup&) = delete;
    TChartSeriesGroup& operator=(const TChartSeriesGroup&) = delete;
    ~TChartSeriesGroup();

    TChartScene* Scene() const { return mobjScene; }

    QString Title() const { return mstrTitle; }
    void SetTitle(const QString& astrTitle);
    QVariant Data() const { return mvarData; }
    void SetData(const QVariant& avarData) { mvarData = avarData; }

    // A hidden group draws nothing and is never hit, whatever its series say.
    bool Visible() const { return mblnVisible; }
    void SetVisible(bool ablnVisible);
    // A highlighted group is drawn with a halo under its lines (the selection).
    bool Highlighted() const { return mblnHighlighted; }
    void SetHighlighted(bool ablnHighlighted);
    TChartFillMode FillMode() const { return menmFillMode; }
    void SetFillMode(TChartFillMode aenmFillMode);

    TChartSeries* AddSeries(int aintTag = 0);
    // Destroys the series; a series of another group is ignored.
    void RemoveSeries(TChartSeries* aobjSeries);
    void ClearSeries();
    qsizetype Count() const { return static_cast<qsizetype>(marrSeries.size()); }
    TChartSeries* Series(qsizetype aintIndex) const { return marrSeries.at(aintIndex).get(); }
    qsizetype IndexOf(const TChartSeries* aobjSeries) const;
    int ActiveCount() const;

    // Pen of every series at once (the colour refresh and the selection widths).
    void SetColor(const QColor& aclrColor);
    void SetWidth(double adblWidth);

private:
    friend class TChartScene;
    friend class TChartSeries;
    explicit TChartSeriesGroup(TChartScene* aobjScene, const QString& astrTitle);
    void Changed(bool ablnGeometry);

    TChartScene* mobjScene;
    QString mstrTitle;
    QVariant mvarData;
    bool mblnVisible = true;
    bool mblnHighlighted = false;
    TChartFillMode menmFillMode = TChartFillMode::Band;
    std::vector<std::unique_ptr<TChartSeries>> marrSeries;
};

// The accuracy-band polygon of a group in chart units, from its active series
// in group order: with two (S1, S2) all of S1, then S2 reversed, then S1's
// first point; with three (S1, S2, S3) all of S1, S2's last point, S3 reversed,
// S2's first point and S1's first point. Any other count, or a polygon of at
// most two points, gives an empty list. aclrColor receives the fill colour.
QList<QPointF> BandPolygon(const TChartSeriesGroup& aobjGroup, QColor* aclrColor = nullptr);

// The band colour: the series colour with 0x20 added to its alpha byte,
// wrapping, so an opaque colour becomes about 12 % opaque.
QColor BandColor(const QColor& aclrSeries);
