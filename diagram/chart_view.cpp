/*
 * Connects a time–current chart to a document of components. Each component's Properties.Curves
 * parts link to the chart's series groups, and the view keeps their widths, colours and band fills
 * in step with the selection and the user options. Mouse signals from the chart become selection,
 * label dragging, double-click edits and popup menus. Each press records state in the mClick*
 * fields, which the click, double-click and release handlers read later, and actions that open
 * other UI run from timers. The view box set by SetViewBox bounds scrolling, study fitting and the
 * axis reset in ClearChart. Curve labels are painted by the chart's after-draw hook, and its
 * screen pass refreshes the label list that hovering, clicking and dragging test against.
 */
#include "diagram/chart_view.h"
#include "chart/chart_geometry.h"
#include "diagram/coordination_overlay.h"
#include "diagram/deferred_timer.h"

#include "curves/component_class.h"
#include "curves/unit_common.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/string_helper.h"
#include "foundation/text_formats.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>

#include <cmath>
#include <limits>
#include <utility>

namespace {

// Pen width in pixels given in UpdateActiveSeries to every curve group of the selected component
// and of its pair partner.
constexpr double cdblSelectedWidth = 5.0;
// Width used when a component is not selected and has no LineWidth property of its own.
constexpr double cdblDefaultWidth = 2.0;
// A right click counts as small only while the pointer moved less than this many pixels along each
// axis, as tested in SmallRightClick.
constexpr double cdblSmallClick = 3.0;

// Walks Properties, then Curves. A null component or either missing level gives null, so callers
// can skip non-dictionary entries without testing them first.
const TKVLDataObjectDictionary* CurvesOf(const TKVLDataObjectDictionary* aobjComponent)
{
    const TKVLDataObjectDictionary* lobjProperties =
        aobjComponent ? aobjComponent->GetDictionary(QStringLiteral("Properties")) : nullptr;
    return lobjProperties ? lobjProperties->GetDictionary(QStringLiteral("Curves")) : nullptr;
}

// Calls aevtVisit(part node) for every curve part of a component that is a dictionary.
template <class TVisit> void ForEachPart(const TKVLDataObjectDictionary* aobjComponent, TVisit&& aevtVisit)
{
    const TKVLDataObjectDictionary* lobjCurves = CurvesOf(aobjComponent);
    if (lobjCurves == nullptr)
        return;
    for (int i = 0; i < lobjCurves->GetCount(); ++i)
        if (const TKVLDataObjectDictionary* lobjPart = lobjCurves->GetValueFromIndex(i)->AsDictionary())
            aevtVisit(*lobjPart);
}

// Casts a part's object reference without a check, so each part's reference must be a
// TChartSeriesGroup or null; callers test the result for null before use.
TChartSeriesGroup* GroupOf(const TKVLDataObjectItem& aobjPart)
{
    return static_cast<TChartSeriesGroup*>(aobjPart.ObjectReference());
}

// A translated format with one fallback, filled; a broken translation falls back too.
QString FormatLabel(const TKVLFmxLang& aobjLang, const QString& astrKey, const QString& astrFallback,
                    const QVariantList& aarrArgs)
{
    // An empty translation selects the fallback at once. If the chosen format throws TKVLError,
    // the fallback is formatted with the same arguments, and a failure there propagates to the
    // caller.
    const QString lstrFormat = aobjLang.LabelText(astrKey);
    try {
        return TKVLStringHelper::Format(lstrFormat.isEmpty() ? astrFallback : lstrFormat, aarrArgs);
    } catch (const TKVLError&) {
        return TKVLStringHelper::Format(astrFallback, aarrArgs);
    }
}

} // namespace

// Gives decade-aligned ampere and second ranges that enclose what the visible curves show inside
// the view box, or nullopt when nothing shows. Bounds are gathered in the scene's unit space,
// where clipping happens, and converted back to values. Marker currents then widen only the ampere
// range, and each range is rounded out to whole decades and clamped to the view box.
std::optional<TChartFit> FitStudyRange(const TChartScene& aobjScene,
                                       const std::vector<double>& aarrMarkAmperes,
                                       const TChartRange& arecViewBoxA, const TChartRange& arecViewBoxS)
{
    // The minimum starts at +infinity and the maximum at −infinity, so the first point taken sets
    // both. With nothing taken they stay crossed, and the test after the loops returns nullopt.
    double ldblMinA = std::numeric_limits<double>::infinity(), ldblMaxA = -ldblMinA;
    double ldblMinS = ldblMinA, ldblMaxS = -ldblMinA;
    const TChartUnits& lrecUnits = aobjScene.Units();
    // What shows of the curves inside the view box: a segment running out of it counts up to its edge
    // (an instantaneous drop to 1 ms shows down to the box's lowest time).
    const QRectF lrecBox = QRectF(lrecUnits.ValueToUnits({arecViewBoxA.mdblMin, arecViewBoxS.mdblMin}),
                                  lrecUnits.ValueToUnits({arecViewBoxA.mdblMax, arecViewBoxS.mdblMax}))
                               .normalized();
    // Converts a clipped point from unit space back to amperes and seconds and widens all four
    // bounds by it.
    auto lfncTake = [&](const QPointF& arecUnits) {
        const QPointF lrecAS = lrecUnits.UnitsToValue(arecUnits);
        ldblMinA = std::min(ldblMinA, lrecAS.x());
        ldblMaxA = std::max(ldblMaxA, lrecAS.x());
        ldblMinS = std::min(ldblMinS, lrecAS.y());
        ldblMaxS = std::max(ldblMaxS, lrecAS.y());
    };
    for (qsizetype g = 0; g < aobjScene.GroupCount(); ++g) {
        const TChartSeriesGroup* lobjGroup = aobjScene.Group(g);
        // Hidden groups and inactive series are left out, so the fit follows only what is drawn.
        if (!lobjGroup->Visible())
            continue;
        for (qsizetype s = 0; s < lobjGroup->Count(); ++s) {
            const TChartSeries& lobjSeries = *lobjGroup->Series(s);
            if (!lobjSeries.Active())
                continue;
            const QList<QPointF>& larrPoints = lobjSeries.Points();
            // A one-point series has no segment to clip, so it counts only when that point lies
            // inside the box.
            if (larrPoints.size() == 1 && lrecBox.contains(larrPoints.front()))
                lfncTake(larrPoints.front());
            for (qsizetype i = 0; i + 1 < larrPoints.size(); ++i) {
                QPointF lrecA = larrPoints.at(i);
                QPointF lrecB = larrPoints.at(i + 1);
                // ClipSegment trims both ends to the box in place and returns false when the
                // segment misses the box entirely; only the kept ends widen the bounds.
                if (ClipSegment(lrecA, lrecB, lrecBox)) {
                    lfncTake(lrecA);
                    lfncTake(lrecB);
                }
            }
        }
    }
    // Written as a negated <= so that a NaN bound also gives nullopt.
    if (!(ldblMinA <= ldblMaxA))
        return std::nullopt;
    // Markers outside the ampere view box are ignored. Marks never widen the seconds range, and
    // they count only after some curve has shown.
    for (const double ldblMark : aarrMarkAmperes) {
        if (ldblMark >= arecViewBoxA.mdblMin && ldblMark <= arecViewBoxA.mdblMax) {
            ldblMinA = std::min(ldblMinA, ldblMark);
            ldblMaxA = std::max(ldblMaxA, ldblMark);
        }
    }
    // Whole decades, at least one each way, never beyond the view box.
    const auto lfncDecades = [](double adblMin, double adblMax, const TChartRange& arecBox) {
        // For example, 35 A to 2400 A gives logarithms 1.544 and 3.380, so the range is 10 A to
        // 10000 A before clamping. The 1e-9 stops an exact power of ten whose logarithm lands a
        // hair off, such as 2.9999999 for 1000, from reaching a whole decade too far.
        double ldblLow = std::floor(std::log10(adblMin) + 1e-9);
        double ldblHigh = std::ceil(std::log10(adblMax) - 1e-9);
        // A single value such as 100 gives both ends 2, so the range becomes 100 to 1000.
        if (ldblHigh <= ldblLow)
            ldblHigh = ldblLow + 1;
        TChartRange lrecRange{std::max(std::pow(10.0, ldblLow), arecBox.mdblMin),
                              std::min(std::pow(10.0, ldblHigh), arecBox.mdblMax)};
        // If clamping to the box leaves a range that IsValid rejects, the whole view-box axis is
        // used instead.
        return lrecRange.IsValid() ? lrecRange : arecBox;
    };
    return TChartFit{lfncDecades(ldblMinA, ldblMaxA, arecViewBoxA),
                     lfncDecades(ldblMinS, ldblMaxS, arecViewBoxS)};
}

// A base voltage of zero or below gives the translated Current word plus " [A]". Otherwise the
// translated Chart.CurrentAtVoltage format, or its fallback, receives the word and the voltage.
QString CurrentAxisTitle(const TKVLFmxLang& aobjLang, int aintBaseVoltage)
{
    const QString lstrCurrent = aobjLang.LabelText(QStringLiteral("Current"));
    if (aintBaseVoltage <= 0)
        return QStringLiteral("%1 [A]").arg(lstrCurrent);
    return FormatLabel(aobjLang, QStringLiteral("Chart.CurrentAtVoltage"), QStringLiteral("%s [A] at %d V"),
                       {lstrCurrent, aintBaseVoltage});
}

QString CurrentAtVoltageText(const TKVLFmxLang& aobjLang, double adblAmperes, int aintVoltage)
{
    // Three decimals, so 12.5 becomes "12.500A"; without a positive voltage that is the whole
    // text.
    const QString lstrAmperes = QString::asprintf("%.3fA", adblAmperes);
    if (aintVoltage <= 0)
        return lstrAmperes;
    return FormatLabel(aobjLang, QStringLiteral("Chart.AmperesAtVoltage"), QStringLiteral("%s at %d V"),
                       {lstrAmperes, aintVoltage});
}

// Creates the four timers that handle title clicks, double clicks, popup menus and right-button
// releases, then installs scroll, redraw, after-draw and drag-claim callbacks on the chart and
// connects its mouse, zoom and drag signals. All four callbacks capture this; the destructor takes
// back only the after-draw hook.
TChartView::TChartView(TChart& aobjChart, ITSNComponentHost& aobjHost, TChartViewHooks aobjHooks,
                       QObject* aobjParent)
    : QObject(aobjParent), mobjChart(&aobjChart), mobjHost(aobjHost), mobjHooks(std::move(aobjHooks))
{
    setObjectName(QStringLiteral("ChartView"));
    mobjTimerChartAfterMouseUp = MakeDeferredTimer(this, "TimerChartAfterMouseUp");
    mobjTimerChartClickTitle = MakeDeferredTimer(this, "TimerChartClickTitle");
    mobjTimerChartDblClickSeries = MakeDeferredTimer(this, "TimerChartDblClickSeries");
    mobjTimerChartPopupMenu = MakeDeferredTimer(this, "TimerChartPopupMenu");
    connect(mobjTimerChartAfterMouseUp, &QTimer::timeout, this, &TChartView::TimerChartAfterMouseUpTimer);
    connect(mobjTimerChartClickTitle, &QTimer::timeout, this, &TChartView::TimerChartClickTitleTimer);
    connect(mobjTimerChartDblClickSeries, &QTimer::timeout, this, &TChartView::TimerChartDblClickSeriesTimer);
    connect(mobjTimerChartPopupMenu, &QTimer::timeout, this, &TChartView::TimerChartPopupMenuTimer);

    // The same single-space title that SetCaption uses for an empty caption.
    aobjChart.Scene().SetTitle(QStringLiteral(" "));
    // Curves are drawn smooth: the raster weighs their edge pixels by coverage at little cost.
    aobjChart.Scene().SetAntialiased(true);
    aobjChart.SetZoomEnabled(true);
    // A scroll that would leave the view box is refused; see ChartAllowScroll.
    aobjChart.SetAllowScroll([this](TChartAxisId aenmAxis, double adblMin, double adblMax) {
        return ChartAllowScroll(aenmAxis, adblMin, adblMax);
    });
    // Refreshes every component dictionary through its component class, skipping entries that are
    // not dictionaries or have no class. Band fills are then recomputed so they match the groups
    // that the refreshed parts link to.
    aobjChart.SetRedrawCurvesHandler([this] {
        if (TKVLDataObjectArray* lobjComponents = Components()) {
            for (int i = 0; i < lobjComponents->GetCount(); ++i) {
                TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(i)->AsDictionary();
                if (lobjComponent == nullptr)
                    continue;
                if (TTSNComponentClassPtr lobjClass =
                        TTSNComponentFactory::GetInstanceOfComponent(mobjHost, *lobjComponent))
                    lobjClass->Refresh(*lobjComponent);
            }
        }
        UpdateBandFills();
    });
    // Each frame the chart draws ends in ChartAfterDraw, which paints the curve labels over it.
    aobjChart.Scene().SetAfterDrawHook([this](QPainter& aobjPainter, const TChartFrame& aobjFrame) {
        ChartAfterDraw(aobjPainter, aobjFrame);
    });
    // Press and release feed the click state that ChartClick, ChartDblClick and the release timer
    // read.
    connect(&aobjChart, &TChart::MousePressed, this, &TChartView::ChartMouseDown);
    connect(&aobjChart, &TChart::MouseReleased, this, &TChartView::ChartMouseUp);
    // The chart reports clicks of every button; the right button's click comes from the release timer.
    connect(&aobjChart, &TChart::Clicked, this, [this](const TChartMouseInfo& arecInfo) {
        if (arecInfo.menmButton != Qt::RightButton)
            ChartClick();
    });
    connect(&aobjChart, &TChart::DoubleClicked, this, &TChartView::ChartDblClick);
    connect(&aobjChart, &TChart::HoverChanged, this, &TChartView::ChartMouseMove);
    connect(&aobjChart, &TChart::MouseLeft, this, &TChartView::ChartMouseLeave);
    // A zoom marks the current gesture as zoomed, so a right-button drag that zooms does not also
    // end in a click.
    connect(&aobjChart, &TChart::Zoomed, this, &TChartView::ChartZoom);
    connect(&aobjChart, &TChart::ZoomUndone, this, &TChartView::ChartUndoZoom);
    // Curve labels are dragged, not zoomed across.
    aobjChart.SetDragClaim(
        [this](QPointF arecPos) { return LabelAt(arecPos, TCurveLabelKind::Curve) != nullptr; });
    connect(&aobjChart, &TChart::DragMoved, this, &TChartView::ChartDragMoved);
    connect(&aobjChart, &TChart::DragFinished, this, &TChartView::ChartDragFinished);
    // Keeps the check box in step when the chart changes on its own. The blocker stops the box's
    // toggled signal, which would otherwise call SetSeparateCurve back into the chart.
    connect(&aobjChart, &TChart::SeparateCurveChanged, this, [this](bool ablnSeparate) {
        if (mobjCheckBoxSeparate && mobjCheckBoxSeparate->isChecked() != ablnSeparate) {
            const QSignalBlocker lobjBlocker(mobjCheckBoxSeparate);
            mobjCheckBoxSeparate->setChecked(ablnSeparate);
        }
    });
    connect(&aobjChart, &TChart::VisibleCurveLabelsChanged, this, [this](bool ablnVisible) {
        if (mobjActionLegend)
            mobjActionLegend->setChecked(ablnVisible);
    });
}

// The after-draw hook captures this, so it is removed before the view goes, since the chart may
// still paint afterwards.
TChartView::~TChartView()
{
    if (mobjChart)
        mobjChart->Scene().SetAfterDrawHook(nullptr);
}

// Null when no component hook is set or when the hook itself gives null; every caller checks for
// that.
TKVLDataObjectArray* TChartView::Components() const
{
    return mobjHooks.mevtComponents ? mobjHooks.mevtComponents() : nullptr;
}

// Out-of-range indexes, including -1 for no selection, and entries that are not dictionaries give
// null.
const TKVLDataObjectDictionary* TChartView::ComponentAt(int aintIndex) const
{
    const TKVLDataObjectArray* lobjComponents = Components();
    if (lobjComponents == nullptr || aintIndex < 0 || aintIndex >= lobjComponents->GetCount())
        return nullptr;
    return lobjComponents->GetValue(aintIndex)->AsDictionary();
}

// ---------------------------------------------------------------------------------------------------
// Controls

void TChartView::SetStatusLabels(QLabel* aobjPositionAmpere, QLabel* aobjPositionSecond,
                                 QLabel* aobjSeriesComponent)
{
    // Any label may be null; SetStatus ignores null labels.
    mobjLabelPositionAmpere = aobjPositionAmpere;
    mobjLabelPositionSecond = aobjPositionSecond;
    mobjLabelSeriesComponent = aobjSeriesComponent;
}

void TChartView::SetUndoZoomButton(QAbstractButton* aobjButton)
{
    mobjButtonUndoZoom = aobjButton;
    if (aobjButton == nullptr)
        return;
    // The button shows only while the chart is zoomed; ChartZoom, ChartUndoZoom, SetViewBox and
    // ClearChart keep it that way.
    aobjButton->setVisible(mobjChart->IsZoomed());
    connect(aobjButton, &QAbstractButton::clicked, this, [this] { mobjChart->UndoZoom(); });
}

void TChartView::SetSeparateCheckBox(QCheckBox* aobjCheckBox)
{
    mobjCheckBoxSeparate = aobjCheckBox;
    if (aobjCheckBox == nullptr)
        return;
    // The box starts from the chart's state. Toggling it goes to SetSeparateCurve, and the chart's
    // change signal comes back to the blocker-guarded handler in the constructor.
    aobjCheckBox->setChecked(mobjChart->SeparateCurve());
    connect(aobjCheckBox, &QCheckBox::toggled, this,
            [this](bool ablnChecked) { SetSeparateCurve(ablnChecked); });
}

void TChartView::SetLegendAction(QAction* aobjAction)
{
    mobjActionLegend = aobjAction;
    if (aobjAction) {
        // Only the checked state is tied here; the constructor's VisibleCurveLabelsChanged handler
        // and ToggleCurveLabels keep it matching the chart.
        aobjAction->setCheckable(true);
        aobjAction->setChecked(mobjChart->VisibleCurveLabels());
    }
}

void TChartView::SetPopupMenu(QMenu* aobjMenu)
{
    // TimerChartPopupMenuTimer pops this menu up. It may stay null, in which case only the
    // PopupMenuRequested signal goes out.
    mobjPopupMenu = aobjMenu;
}

void TChartView::SetStatus(QLabel* aobjLabel, const QString& astrText) const
{
    // Setting text only on a change keeps the frequent hover updates from rewriting labels that
    // already show it.
    if (aobjLabel && aobjLabel->text() != astrText)
        aobjLabel->setText(astrText);
}

// ---------------------------------------------------------------------------------------------------
// Ranges and texts

void TChartView::SetViewBox(const TChartRange& arecAmperes, const TChartRange& arecSeconds)
{
    // Throws before anything changes, so a bad pair leaves the old box, axes and undo button
    // untouched.
    if (!arecAmperes.IsValid() || !arecSeconds.IsValid())
        throw TKVLError(
            QStringLiteral("The chart's view box must hold positive ranges with minimum below maximum."));
    // Kept here as well, because scroll limits, study fitting, label input and the axis reset in
    // ClearChart all read these.
    mrecViewBoxA = arecAmperes;
    mrecViewBoxS = arecSeconds;
    mobjChart->SetViewBox(arecAmperes, arecSeconds);
    // A new box may change whether the chart counts as zoomed.
    if (mobjButtonUndoZoom)
        mobjButtonUndoZoom->setVisible(mobjChart->IsZoomed());
}

void TChartView::SetAxisTitles(const QString& astrTime, const QString& astrCurrent)
{
    // Time runs on the left axis in seconds and current on the bottom axis in amperes, so "Time"
    // becomes "Time [s]".
    mobjChart->Scene().SetAxisTitle(TChartAxisId::Left, QStringLiteral("%1 [s]").arg(astrTime));
    mobjChart->Scene().SetAxisTitle(TChartAxisId::Bottom, QStringLiteral("%1 [A]").arg(astrCurrent));
}

void TChartView::SetCaption(const QString& astrCaption)
{
    mobjChart->Scene().SetTitle(astrCaption.isEmpty() ? QStringLiteral(" ") : astrCaption);
}

bool TChartView::ChartAllowScroll(TChartAxisId aenmAxis, double adblMin, double adblMax) const
{
    // The bottom axis is checked against the ampere box and any other axis against the seconds
    // box. With a box of 1 to 10000, a scroll to 2..5000 is allowed and a scroll to 0.5..5000 is
    // refused.
    const TChartRange& lrecBox = aenmAxis == TChartAxisId::Bottom ? mrecViewBoxA : mrecViewBoxS;
    return lrecBox.mdblMin <= adblMin && lrecBox.mdblMax >= adblMax;
}

// ---------------------------------------------------------------------------------------------------
// Components and their series

int TChartView::FindComponentIndexOfSeriesGroup(const TChartSeriesGroup* aobjGroup) const
{
    // Returns the index of the first component with a part linked to the group, or -1 for a null
    // group, no components or no match. Each call walks all components and their parts.
    const TKVLDataObjectArray* lobjComponents = Components();
    if (lobjComponents == nullptr || aobjGroup == nullptr)
        return -1;
    for (int i = 0; i < lobjComponents->GetCount(); ++i) {
        bool lblnFound = false;
        ForEachPart(lobjComponents->GetValue(i)->AsDictionary(),
                    [&](const TKVLDataObjectDictionary& aobjPart) {
                        lblnFound = lblnFound || aobjPart.ObjectReference() == aobjGroup;
                    });
        if (lblnFound)
            return i;
    }
    return -1;
}

// Works like the group search, but compares the object reference of every entry inside each part,
// where the series are linked, and stops scanning a part once one matches.
int TChartView::FindComponentIndexOfSeries(const TChartSeries* aobjSeries) const
{
    const TKVLDataObjectArray* lobjComponents = Components();
    if (lobjComponents == nullptr || aobjSeries == nullptr)
        return -1;
    for (int i = 0; i < lobjComponents->GetCount(); ++i) {
        bool lblnFound = false;
        ForEachPart(lobjComponents->GetValue(i)->AsDictionary(),
                    [&](const TKVLDataObjectDictionary& aobjPart) {
                        for (int k = 0; k < aobjPart.GetCount() && !lblnFound; ++k)
                            lblnFound = aobjPart.GetValueFromIndex(k)->ObjectReference() == aobjSeries;
                    });
        if (lblnFound)
            return i;
    }
    return -1;
}

void TChartView::SetPairPartner(int aintSelected, int aintPartner)
{
    // The partner is drawn thick only while the selection equals aintSelected. With pair (3, 7),
    // selecting 3 thickens components 3 and 7, while selecting 5 thickens only 5.
    mintPairSelected = aintSelected;
    mintPairPartner = aintPartner;
    UpdateActiveSeries();
}

// Sets the pen width of every group of each component. The selected component and, under the pair
// rule, its partner get cdblSelectedWidth; others use their LineWidth property through
// LineWidthToPixels, or else cdblDefaultWidth. Band fills are recomputed at the end even with no
// components, which leaves every group with None.
void TChartView::UpdateActiveSeries()
{
    const TKVLDataObjectArray* lobjComponents = Components();
    if (lobjComponents != nullptr) {
        const int lintSelected = mobjHooks.mevtSelectedIndex ? mobjHooks.mevtSelectedIndex() : -1;
        for (int i = 0; i < lobjComponents->GetCount(); ++i) {
            const TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(i)->AsDictionary();
            const TKVLDataObjectDictionary* lobjProperties =
                lobjComponent ? lobjComponent->GetDictionary(QStringLiteral("Properties")) : nullptr;
            if (lobjProperties == nullptr)
                continue;
            double ldblWidth = cdblDefaultWidth;
            // Without the lintSelected >= 0 test, a pair stored as (-1, 4) would thicken component
            // 4 while nothing is selected.
            if (i == lintSelected ||
                (i == mintPairPartner && lintSelected == mintPairSelected && lintSelected >= 0))
                ldblWidth = cdblSelectedWidth;
            else if (lobjProperties->Exists(QStringLiteral("LineWidth")))
                ldblWidth = LineWidthToPixels(lobjProperties->ReadAsString(QStringLiteral("LineWidth")));
            ForEachPart(lobjComponent, [&](const TKVLDataObjectDictionary& aobjPart) {
                if (TChartSeriesGroup* lobjGroup = GroupOf(aobjPart))
                    lobjGroup->SetWidth(ldblWidth);
            });
        }
    }
    UpdateBandFills();
}

// Gives each component without a CurveColor of its own the colour stored in user options under
// DeviceSettings.<Category>.CurveColor. TOOLS components and components with their own colour keep
// theirs, and entries lacking Data or Properties are skipped.
void TChartView::UpdateCurveColor()
{
    const TKVLDataObjectArray* lobjComponents = Components();
    if (lobjComponents == nullptr)
        return;
    for (int i = 0; i < lobjComponents->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(i)->AsDictionary();
        const TKVLDataObjectDictionary* lobjData =
            lobjComponent ? lobjComponent->GetDictionary(QStringLiteral("Data")) : nullptr;
        const TKVLDataObjectDictionary* lobjProperties =
            lobjComponent ? lobjComponent->GetDictionary(QStringLiteral("Properties")) : nullptr;
        if (lobjData == nullptr || lobjProperties == nullptr)
            continue;
        const QString lstrCategory = lobjData->ReadAsString(QStringLiteral("Category"));
        if (lstrCategory == u"TOOLS" || !lobjProperties->ReadAsString(QStringLiteral("CurveColor")).isEmpty())
            continue;
        const QString lstrColor = mobjHost.UserOptions().FindAndReadAsString(
            QStringLiteral("DeviceSettings.") + lstrCategory + QStringLiteral(".CurveColor"));
        // QColor::fromRgba keeps the alpha part of the value that FromWebColor returns.
        const QColor lclrColor = QColor::fromRgba(TKVLColorHelper::FromWebColor(lstrColor));
        ForEachPart(lobjComponent, [&](const TKVLDataObjectDictionary& aobjPart) {
            if (TChartSeriesGroup* lobjGroup = GroupOf(aobjPart))
                lobjGroup->SetColor(lclrColor);
        });
    }
}

// Device components get Band fills. TOOLS components get None, except a CircleMark whose Fill
// property is true, which gets Polygon. Every group in the scene is then assigned a mode, so a
// group left over from an earlier study loses its band.
void TChartView::UpdateBandFills()
{
    TChartScene& lobjScene = mobjChart->Scene();
    // One pass over the document maps every linked group to the first component that links it.
    QHash<const void*, TChartFillMode> lobjModes;
    if (const TKVLDataObjectArray* lobjComponents = Components()) {
        for (int i = 0; i < lobjComponents->GetCount(); ++i) {
            const TKVLDataObjectDictionary* lobjComponent = lobjComponents->GetValue(i)->AsDictionary();
            const TKVLDataObjectDictionary* lobjData =
                lobjComponent ? lobjComponent->GetDictionary(QStringLiteral("Data")) : nullptr;
            const TKVLDataObjectDictionary* lobjProperties =
                lobjComponent ? lobjComponent->GetDictionary(QStringLiteral("Properties")) : nullptr;
            if (lobjData == nullptr || lobjProperties == nullptr)
                continue;
            TChartFillMode lenmMode = TChartFillMode::Band;
            if (lobjData->ReadAsString(QStringLiteral("Category")) == u"TOOLS") {
                const bool lblnFilledCircle =
                    lobjData->ReadAsString(QStringLiteral("SubCategory")) == u"CircleMark" &&
                    lobjProperties->ReadAsBoolean(QStringLiteral("Fill"), false);
                lenmMode = lblnFilledCircle ? TChartFillMode::Polygon : TChartFillMode::None;
            }
            ForEachPart(lobjComponent, [&](const TKVLDataObjectDictionary& aobjPart) {
                // Null references are skipped, and contains keeps an earlier component's entry
                // from being overwritten.
                if (aobjPart.ObjectReference() != nullptr && !lobjModes.contains(aobjPart.ObjectReference()))
                    lobjModes.insert(aobjPart.ObjectReference(), lenmMode);
            });
        }
    }
    for (qsizetype g = 0; g < lobjScene.GroupCount(); ++g) {
        TChartSeriesGroup* lobjGroup = lobjScene.Group(g);
        // A group no component links to has no band.
        lobjGroup->SetFillMode(lobjModes.value(lobjGroup, TChartFillMode::None));
    }
}

void TChartView::RedrawCurves()
{
    mobjChart->RedrawCurves();
}

void TChartView::SetSeparateCurve(bool ablnSeparate)
{
    mobjChart->SetSeparateCurve(ablnSeparate);
}

void TChartView::ToggleCurveLabels()
{
    // The action follows the chart's new state directly, besides the chart's own
    // VisibleCurveLabelsChanged signal.
    mobjChart->SetVisibleCurveLabels(!mobjChart->VisibleCurveLabels());
    if (mobjActionLegend)
        mobjActionLegend->setChecked(mobjChart->VisibleCurveLabels());
}

void TChartView::CopySelectedData()
{
    // Nothing is copied with no selection, an index outside the document, or no copy hook.
    // Otherwise the whole selected component is serialised with ToString.
    const int lintSelected = mobjHooks.mevtSelectedIndex ? mobjHooks.mevtSelectedIndex() : -1;
    const TKVLDataObjectDictionary* lobjComponent = ComponentAt(lintSelected);
    if (lobjComponent == nullptr || !mobjHooks.mevtCopyText)
        return;
    mobjHooks.mevtCopyText(lobjComponent->ToString());
}

void TChartView::ClearChart()
{
    mobjChart->ClearGroups();
    mobjChart->UndoAllZoom();
    // A study opened fitted to its curves leaves the next one the whole view box.
    mobjChart->SetAxisRange(TChartAxisId::Bottom, mrecViewBoxA);
    mobjChart->SetAxisRange(TChartAxisId::Left, mrecViewBoxS);
    // Drag, label and read-out state refer to the old study, so they are dropped. marrCurveLabels
    // stays empty until the next screen paint, so hit tests find no label meanwhile.
    mintDragIndex = -1;
    marrCurveLabels.clear();
    // The read-out entry points into the document; clearing it stops RefreshItemReadOut from
    // looking for it.
    mobjReadOutEntry = nullptr;
    SetStatus(mobjLabelSeriesComponent, QString());
    SetCaption(QString());
    if (mobjButtonUndoZoom)
        mobjButtonUndoZoom->hide();
}

// Index of the first label of any kind under the point, or -1.
int TChartView::LabelItemAt(QPointF arecPos) const
{
    const TCurveLabel* lrecLabel = LabelAt(arecPos);
    return lrecLabel ? lrecLabel->mintIndex : -1;
}

// Returns the first label in draw order whose rectangle holds the point, edges included,
// optionally only of the given kind; labels with a negative index never match. The pointer is into
// marrCurveLabels and holds only until the next screen paint refills it.
const TCurveLabel* TChartView::LabelAt(QPointF arecPos, std::optional<TCurveLabelKind> aenmKind) const
{
    for (const TCurveLabel& lrecLabel : marrCurveLabels) {
        const QRectF& lrecBox = lrecLabel.mrecLabelRect;
        if (lrecLabel.mintIndex >= 0 && (!aenmKind || lrecLabel.menmKind == *aenmKind) &&
            arecPos.x() >= lrecBox.left() && arecPos.x() <= lrecBox.right() && arecPos.y() >= lrecBox.top() &&
            arecPos.y() <= lrecBox.bottom())
            return &lrecLabel;
    }
    return nullptr;
}

bool TChartView::FitToStudy(bool ablnAsZoom)
{
    std::vector<double> larrMarks;
    // Fault-current markers add their ampere positions, the x of MarkerValue, so the fitted
    // current range keeps them on screen.
    if (const TCoordinationOverlay* lobjOverlay = mobjHooks.mevtOverlay ? mobjHooks.mevtOverlay() : nullptr)
        for (const TFaultCurrentMarker& lrecMarker : lobjOverlay->Markers())
            larrMarks.push_back(lobjOverlay->MarkerValue(lrecMarker).x());
    const std::optional<TChartFit> lrecFit =
        FitStudyRange(mobjChart->Scene(), larrMarks, mrecViewBoxA, mrecViewBoxS);
    // When no visible curve shows in the view box, nothing changes and false is returned.
    if (!lrecFit)
        return false;
    // As a zoom, the fit goes through ZoomTo. Otherwise all zoom is undone first and the fit
    // becomes the plain axis ranges.
    if (ablnAsZoom) {
        mobjChart->ZoomTo(lrecFit->mrecAmperes, lrecFit->mrecSeconds);
    } else {
        mobjChart->UndoAllZoom();
        mobjChart->SetAxisRange(TChartAxisId::Bottom, lrecFit->mrecAmperes);
        mobjChart->SetAxisRange(TChartAxisId::Left, lrecFit->mrecSeconds);
    }
    return true;
}

void TChartView::SetLegendBox(bool ablnVisible)
{
    // The same state causes no repaint. NotifyChanged makes ChartAfterDraw draw with the new
    // mblnLegend.
    if (mblnLegendBox == ablnVisible)
        return;
    mblnLegendBox = ablnVisible;
    mobjChart->Scene().NotifyChanged(false);
}

// Properties dictionary of the component at the index, or null for a bad index, a non-dictionary
// entry or no Properties.
TKVLDataObjectDictionary* TChartView::PropertiesAt(int aintIndex) const
{
    TKVLDataObjectArray* lobjComponents = Components();
    TKVLDataObjectDictionary* lobjComponent =
        lobjComponents && aintIndex >= 0 && aintIndex < lobjComponents->GetCount()
            ? lobjComponents->GetValue(aintIndex)->AsDictionary()
            : nullptr;
    return lobjComponent ? lobjComponent->GetDictionary(QStringLiteral("Properties")) : nullptr;
}

// Hands the edit to the host's label-edit hook with a kind name and the component index, so the
// hook decides when it runs; with no hook the edit runs at once.
void TChartView::RunLabelEdit(const QString& astrKind, int aintIndex, const std::function<void()>& aevtEdit)
{
    if (mobjHooks.mevtEditLabel)
        mobjHooks.mevtEditLabel(astrKind, aintIndex, aevtEdit);
    else
        aevtEdit();
}

// Removes a component's stored label position and returns true. Returns false, with no repaint or
// hook call, when the component has no Properties or no stored position.
bool TChartView::ResetLabelPosition(int aintIndex)
{
    TKVLDataObjectDictionary* lobjProperties = PropertiesAt(aintIndex);
    const QString lstrKey = QString::fromLatin1(cstrLabelPositionKey);
    if (lobjProperties == nullptr || !lobjProperties->Exists(lstrKey))
        return false;
    RunLabelEdit(QStringLiteral("Reset"), aintIndex, [&] { lobjProperties->Remove(lstrKey); });
    // The repaint and the moved hook follow the edit whether or not the hook ran it.
    mobjChart->Scene().NotifyChanged(false);
    if (mobjHooks.mevtLabelMoved)
        mobjHooks.mevtLabelMoved(aintIndex);
    return true;
}

// On the first move of a drag, picks the curve label under the press point and remembers its index
// and top-left. Each move then places the top-left at that start plus the pointer's offset: a
// label at (100, 40) dragged from (110, 50) to (130, 45) gets (120, 35). Drags that start off a
// curve label do nothing.
void TChartView::ChartDragMoved(QPointF arecFrom, QPointF arecTo)
{
    if (mintDragIndex < 0) {
        const TCurveLabel* lrecLabel = LabelAt(arecFrom, TCurveLabelKind::Curve);
        if (lrecLabel == nullptr)
            return;
        mintDragIndex = lrecLabel->mintIndex;
        mrecDragStart = lrecLabel->mrecLabelRect.topLeft();
    }
    mrecDragTopLeft = mrecDragStart + (arecTo - arecFrom);
    // Only the picture changes while the button is held; the study changes on release.
    mobjChart->Invalidate();
}

void TChartView::ChartDragFinished(QPointF arecFrom, QPointF arecTo)
{
    ChartDragMoved(arecFrom, arecTo);
    // The index is cleared before MoveLabel, so the next paint draws from the stored position
    // instead of the drag. A drag that never found a label gives -1, which PropertiesAt turns into
    // null, so MoveLabel does nothing.
    const int lintIndex = std::exchange(mintDragIndex, -1);
    // Kept in amperes and seconds, so that the label stays by its curve at any size and zoom.
    MoveLabel(lintIndex, mobjChart->PixelToValue(mrecDragTopLeft));
}

// Stores the position as "amperes,seconds" with seven significant digits through RunLabelEdit,
// then repaints and tells the moved hook; (123.456789, 0.05) becomes "123.4568,0.05". A bad index
// changes nothing.
void TChartView::MoveLabel(int aintIndex, QPointF arecAS)
{
    TKVLDataObjectDictionary* lobjProperties = PropertiesAt(aintIndex);
    if (lobjProperties == nullptr)
        return;
    const QPointF lrecAS = arecAS;
    const int lintIndex = aintIndex;
    RunLabelEdit(QStringLiteral("Move"), lintIndex, [&] {
        lobjProperties->WriteAsString(
            QString::fromLatin1(cstrLabelPositionKey),
            QStringLiteral("%1,%2").arg(lrecAS.x(), 0, 'g', 7).arg(lrecAS.y(), 0, 'g', 7));
    });
    mobjChart->Scene().NotifyChanged(false);
    if (mobjHooks.mevtLabelMoved)
        mobjHooks.mevtLabelMoved(lintIndex);
}

// Gathers what DrawChartLabels needs from the view, the hooks and the host, and skips drawing
// while the labels-ready hook says no.
void TChartView::ChartAfterDraw(QPainter& aobjPainter, const TChartFrame& aobjFrame)
{
    if (mobjHooks.mevtLabelsReady && !mobjHooks.mevtLabelsReady())
        return;
    TChartLabelInput lrecInput;
    lrecInput.mobjComponents = Components();
    lrecInput.mobjLang = &mobjHost.MultiLang();
    lrecInput.mintSelected = mobjHooks.mevtSelectedIndex ? mobjHooks.mevtSelectedIndex() : -1;
    lrecInput.mblnCurveLabels = mobjChart->VisibleCurveLabels();
    lrecInput.mfntLabel = mobjChart->Scene().LegendFont();
    lrecInput.mrecViewBoxA = mrecViewBoxA;
    lrecInput.mrecViewBoxS = mrecViewBoxS;
    lrecInput.mobjOverlay = mobjHooks.mevtOverlay ? mobjHooks.mevtOverlay() : nullptr;
    lrecInput.mblnLegend = mblnLegendBox;
    lrecInput.mobjUserOptions = &mobjHost.UserOptions();
    // Only screen frames show a drag in progress; other frames draw labels where the study stores
    // them.
    if (aobjFrame.mblnScreen) {
        lrecInput.mintDragIndex = mintDragIndex;
        lrecInput.mrecDragTopLeft = mrecDragTopLeft;
    }
    QString lstrError;
    // Screen frames refill the area map and label list that LabelAt and the hover handler test
    // against. Other frames draw into throwaway containers, so the hit-test data keeps matching
    // the screen.
    if (aobjFrame.mblnScreen) {
        lstrError = DrawChartLabels(aobjPainter, aobjFrame, lrecInput, mobjRectAreaMap, marrCurveLabels);
    } else {
        TRectAreaMap lobjMap;
        std::vector<TCurveLabel> larrLabels;
        lstrError = DrawChartLabels(aobjPainter, aobjFrame, lrecInput, lobjMap, larrLabels);
    }
    // A paint cannot show a dialog; the labels drawn before the fault stay.
    if (!lstrError.isEmpty())
        qWarning("Chart labels stopped: %s", qUtf8Printable(lstrError));
}

// ---------------------------------------------------------------------------------------------------
// Mouse

void TChartView::ResetClickState()
{
    // Both points become (-1, -1) and the item -1, so nothing of an earlier press survives the
    // pointer leaving the chart.
    mrecClickPos = QPointF(-1.0, -1.0);
    mrecClickMove = QPointF(-1.0, -1.0);
    menmClickButton = Qt::LeftButton;
    msetClickShift = TChartShiftState();
    mrecClickPart = TChartHit();
    mblnClickZoomed = false;
    mintClickItemIndex = -1;
}

void TChartView::ChartMouseDown(const TChartMouseInfo& arecInfo)
{
    // Buttons, modifiers and the double flag are taken on every press, including the second of a
    // double click, because ChartDblClick tests them.
    msetClickShift.msetButtons = arecInfo.msetButtons;
    msetClickShift.msetModifiers = arecInfo.msetModifiers;
    msetClickShift.mblnDouble = arecInfo.mblnDoubleClick;
    // The second press of a double click leaves what the first one found.
    if (arecInfo.mblnDoubleClick)
        return;
    mrecClickPos = arecInfo.mrecPos;
    mrecClickMove = arecInfo.mrecPos;
    menmClickButton = arecInfo.menmButton;
    mrecClickPart = arecInfo.mrecHit;
    mblnClickZoomed = false;
    mintClickItemIndex = -1;
    mrecClickAS = arecInfo.mblnInPlot ? arecInfo.mrecValue : QPointF(1.0, 1.0);
    // A press on a curve resolves to its component. Anywhere else it resolves to the label under
    // the point, or -1 when there is none.
    if (mrecClickPart.menmPart == TChartPart::Series)
        mintClickItemIndex = FindComponentIndexOfSeries(mrecClickPart.mobjSeries);
    else
        mintClickItemIndex = LabelItemAt(mrecClickPos);
}

void TChartView::ChartMouseUp(const TChartMouseInfo& arecInfo)
{
    // Keeps the release's movement for SmallRightClick and leaves the right-button decision to the
    // release timer.
    mrecClickMove = arecInfo.mrecMove;
    mobjTimerChartAfterMouseUp->start();
}

void TChartView::TimerChartAfterMouseUpTimer()
{
    mobjTimerChartAfterMouseUp->stop();
    // A release counts as a click only with the right button alone, no modifiers and no zoom in
    // the same gesture; the constructor ignores the chart's Clicked signal for the right button.
    if (!mblnClickZoomed && msetClickShift.IsExactly(Qt::RightButton))
        ChartClick();
}

bool TChartView::SmallRightClick() const
{
    // A right click that moved (2, -1) px is small; one that moved (4, 0) px is not, so a right
    // drag never opens the menu.
    return msetClickShift.IsExactly(Qt::RightButton) && std::abs(mrecClickMove.x()) < cdblSmallClick &&
           std::abs(mrecClickMove.y()) < cdblSmallClick;
}

void TChartView::OpenMenu()
{
    // Ends whatever the chart was doing with the press before the menu timer fires.
    mobjChart->CancelMouseAction();
    mobjTimerChartPopupMenu->start();
}

// Acts on a click by where it landed. A curve or label selects its component, and a small right
// click then opens the menu. The title opens the diagram properties through a timer, and a plain
// left click elsewhere clears the selection with -1.
void TChartView::ChartClick()
{
    auto lfncSelect = [this](int aintIndex) {
        if (mobjHooks.mevtSelectItem)
            mobjHooks.mevtSelectItem(aintIndex);
    };
    switch (mrecClickPart.menmPart) {
    case TChartPart::Series:
        // A curve that belongs to no component changes nothing.
        if (mintClickItemIndex != -1)
            lfncSelect(mintClickItemIndex);
        if (SmallRightClick())
            OpenMenu();
        return;
    case TChartPart::Title:
        mobjTimerChartClickTitle->start();
        return;
    case TChartPart::PlotArea:
        // A plot-area click hits an item only when the press found a label; otherwise it falls
        // through to the empty-area handling below.
        if (mintClickItemIndex != -1) {
            lfncSelect(mintClickItemIndex);
            if (SmallRightClick())
                OpenMenu();
            return;
        }
        break;
    default:
        break;
    }
    if (msetClickShift.IsExactly(Qt::LeftButton))
        lfncSelect(-1);
    else if (SmallRightClick())
        OpenMenu();
}

void TChartView::ChartDblClick(const TChartMouseInfo& arecInfo)
{
    Q_UNUSED(arecInfo);
    // A double click counts only on a curve or a label, and only with the left button alone on its
    // double press. The click state comes from the first press, since ChartMouseDown leaves it in
    // place on the second.
    const bool lblnOnItem = mrecClickPart.menmPart == TChartPart::Series ||
                            (mrecClickPart.menmPart == TChartPart::PlotArea && mintClickItemIndex != -1);
    if (!msetClickShift.IsExactly(Qt::LeftButton, true) || !lblnOnItem)
        return;
    mobjChart->CancelMouseAction();
    mobjTimerChartDblClickSeries->start();
}

// Shows the pointer's current at the base voltage and, for an item whose own secondary voltage
// differs, the same current at that voltage. At a 400 V base, 100 A over an item at 20000 V gives
// 100 * 400 / 20000 = 2 A, so the text gains a second part for 2.000A at 20000 V.
QString TChartView::AmperesReadOut(double adblAmperes, int aintItem) const
{
    // The axis is on the base voltage; an item below a transformer sees its own amperes.
    const TTSNVoltageInfo lrecBase = mobjHost.GetVoltageFromIndex(-1);
    const int lintBase = lrecBase.mintBaseVoltage;
    QString lstrText = CurrentAtVoltageText(mobjHost.MultiLang(), adblAmperes, lintBase);
    // With no item, or no positive base voltage, only the base reading is shown.
    if (aintItem < 0 || lintBase <= 0)
        return lstrText;
    const int lintOwn = mobjHost.GetVoltageFromIndex(aintItem).mintSecondaryVoltage;
    if (lintOwn > 0 && lintOwn != lintBase)
        lstrText += QStringLiteral(" = ") +
                    CurrentAtVoltageText(mobjHost.MultiLang(), adblAmperes * lintBase / lintOwn, lintOwn);
    return lstrText;
}

QString TChartView::ItemReadOut(int aintIndex) const
{
    if (aintIndex < 0)
        return QString();
    const QString lstrText = mobjHooks.mevtItemText ? mobjHooks.mevtItemText(aintIndex) : QString();
    // Numbering is one-based, so index 0 reads "#1: " followed by the item hook's text, which is
    // empty without that hook.
    return QStringLiteral("#%1: %2").arg(aintIndex + 1).arg(lstrText);
}

void TChartView::ChartMouseMove(const TChartHover& arecHover)
{
    // Only the status labels and the cursor change: the chart's picture is not redrawn.
    if (arecHover.mblnInPlot) {
        SetStatus(mobjLabelPositionAmpere, QString::asprintf("%.3fA", arecHover.mrecValue.x()));
        SetStatus(mobjLabelPositionSecond, QString::asprintf("%.3fs", arecHover.mrecValue.y()));
    } else {
        SetStatus(mobjLabelPositionAmpere, QString());
        SetStatus(mobjLabelPositionSecond, QString());
    }
    // The cursor is a pointing hand on curves, the title and non-curve labels, an open hand on
    // draggable curve labels, a cross over the empty plot and an arrow elsewhere.
    Qt::CursorShape lenmCursor = Qt::ArrowCursor;
    int lintItem = -1;
    QString lstrTip;
    switch (arecHover.mrecHit.menmPart) {
    case TChartPart::Series:
        lenmCursor = Qt::PointingHandCursor;
        lintItem = FindComponentIndexOfSeries(arecHover.mrecHit.mobjSeries);
        break;
    case TChartPart::Title:
        lenmCursor = Qt::PointingHandCursor;
        break;
    case TChartPart::PlotArea:
        if (const TCurveLabel* lrecLabel = LabelAt(arecHover.mrecPos)) {
            lintItem = lrecLabel->mintIndex;
            lenmCursor =
                lrecLabel->menmKind == TCurveLabelKind::Curve ? Qt::OpenHandCursor : Qt::PointingHandCursor;
            // A label cut to fit the plot shows its whole text on hover.
            if (!lrecLabel->mstrFullText.isEmpty())
                lstrTip = lrecLabel->mstrFullText;
        } else {
            lenmCursor = Qt::CrossCursor;
        }
        break;
    default:
        break;
    }
    // Cursor and tooltip are set only when they change.
    if (mobjChart->cursor().shape() != lenmCursor)
        mobjChart->setCursor(lenmCursor);
    if (mobjChart->toolTip() != lstrTip)
        mobjChart->setToolTip(lstrTip);
    // Replaces the plain ampere reading set above with one that also converts to the hovered
    // item's voltage.
    if (arecHover.mblnInPlot)
        SetStatus(mobjLabelPositionAmpere, AmperesReadOut(arecHover.mrecValue.x(), lintItem));
    const TKVLDataObjectArray* lobjComponents = Components();
    // The hovered document entry is kept by identity, so RefreshItemReadOut can find it again
    // after the components change.
    mobjReadOutEntry = lobjComponents && lintItem >= 0 && lintItem < lobjComponents->GetCount()
                           ? lobjComponents->GetValue(lintItem)
                           : nullptr;
    SetStatus(mobjLabelSeriesComponent, ItemReadOut(lintItem));
}

// Finds the kept entry again by identity and shows its current index, so an entry moved from index
// 2 to 0 now reads "#1: …". If the entry has left the document, it is dropped and the read-out
// cleared.
void TChartView::RefreshItemReadOut()
{
    if (mobjReadOutEntry == nullptr)
        return;
    int lintItem = -1;
    if (const TKVLDataObjectArray* lobjComponents = Components()) {
        for (int i = 0; i < lobjComponents->GetCount() && lintItem < 0; ++i)
            if (lobjComponents->GetValue(i) == mobjReadOutEntry)
                lintItem = i;
    }
    if (lintItem < 0)
        mobjReadOutEntry = nullptr;
    SetStatus(mobjLabelSeriesComponent, ItemReadOut(lintItem));
}

void TChartView::ChartMouseLeave()
{
    SetStatus(mobjLabelPositionAmpere, QString());
    SetStatus(mobjLabelPositionSecond, QString());
    // What the pointer was over is no longer under it.
    mobjReadOutEntry = nullptr;
    SetStatus(mobjLabelSeriesComponent, QString());
    mobjChart->setCursor(Qt::ArrowCursor);
    // Clears the press so that a later click handler finds no item or position from before the
    // pointer left.
    ResetClickState();
}

void TChartView::ChartZoom()
{
    // The release timer reads this, so the right button that dragged out this zoom does not also
    // click.
    mblnClickZoomed = true;
    // A zoom back out to the whole view box leaves nothing to undo.
    if (mobjButtonUndoZoom)
        mobjButtonUndoZoom->setVisible(mobjChart->IsZoomed());
}

void TChartView::ChartUndoZoom()
{
    // Hidden only once every zoom step has been undone.
    if (mobjButtonUndoZoom && !mobjChart->IsZoomed())
        mobjButtonUndoZoom->hide();
}

void TChartView::TimerChartClickTitleTimer()
{
    // The timer is stopped first, so each start runs the handler once.
    mobjTimerChartClickTitle->stop();
    if (mobjHooks.mevtDiagramProperties)
        mobjHooks.mevtDiagramProperties();
}

void TChartView::TimerChartDblClickSeriesTimer()
{
    // As with the other timers, it is stopped first. The modify hook runs only while something is
    // selected.
    mobjTimerChartDblClickSeries->stop();
    const int lintSelected = mobjHooks.mevtSelectedIndex ? mobjHooks.mevtSelectedIndex() : -1;
    if (lintSelected >= 0 && mobjHooks.mevtModify)
        mobjHooks.mevtModify();
}

void TChartView::TimerChartPopupMenuTimer()
{
    mobjTimerChartPopupMenu->stop();
    // The menu opens at the press position mapped to screen coordinates. The signal goes out
    // before the view's own menu, if one is set, pops up.
    const QPoint lrecGlobal = mobjChart->mapToGlobal(mrecClickPos.toPoint());
    emit PopupMenuRequested(lrecGlobal);
    if (mobjPopupMenu)
        mobjPopupMenu->popup(lrecGlobal);
}
