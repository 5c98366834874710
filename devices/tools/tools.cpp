/*
 * Builds the default property text of each drawing tool and turns the tool's stored
 * amperes-and-seconds geometry into chart-coordinate curves when it is drawn. Each tool's
 * constructor hands its own keys and part names to the shared base, which assembles the default
 * text once. Draw prepares a context, sets the pen style and fill from the properties, lets the
 * tool's DrawCurves write its points under Curves.<part>.Center through StoreCenter, and then
 * finishes. Drawing therefore writes into the component's properties. ShowPropertyDialog opens the
 * matching form and passes it the preset positions that callers put in the tools' public members.
 */
#include "devices/tools/tools.h"

#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "curves/unit_common.h"
#include "devices/tools/form_property_tools.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"

#include <cmath>

namespace {

// Keys that every tool's default property starts with. The trailing ", " lets the next key text
// follow without a separator.
const QString cstrCommonKeys =
    u"\"Symbol\": \"\", \"Caption\": \"\", \"Description\": \"\", \"PrimaryVoltage\": 0, \"SecondaryVoltage\": 0, "_qs;

// Assembles the default property text. For example, the parts "1,2" give Curves {"1": {Min,
// Center, Max}, "2": {...}}, and an empty name in "1,,2" is skipped. The tool keys must end with
// ", " because more keys always follow them.
QString ToolProperty(const QString& astrToolKeys, const QString& astrParts, bool ablnTextTool)
{
    // Every part starts with empty Min, Center and Max strings. Only Center is filled later, by
    // StoreCenter.
    const QString lstrPart = u"{\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}"_qs;
    QStringList larrParts;
    for (const QString& lstrName : astrParts.split(u',', Qt::SkipEmptyParts))
        larrParts.append(u"\""_qs + lstrName + u"\": "_qs + lstrPart);
    // The text tool puts its own keys before the curve colour; the others after the common keys.
    return u"{"_qs + cstrCommonKeys + (ablnTextTool ? astrToolKeys : QString()) +
           u"\"CurveColor\": \"\", \"CurveVisible\": {\"Min\": false, \"Center\": "_qs +
           (ablnTextTool ? u"false"_qs : u"true"_qs) + u", \"Max\": false}, \"Visible\": true, "_qs +
           (ablnTextTool ? QString() : astrToolKeys) + u"\"Curves\": {"_qs + larrParts.join(u", "_qs) +
           u"}}"_qs;
}

// One point per degree from 0 to 359, plus a 361st point that repeats the first.
constexpr int cintCirclePoints = 361;

} // namespace

// ---------------------------------------------------------------------------------------------------
// TTSNComponentClassTools

TTSNComponentClassTools::TTSNComponentClassTools(ITSNComponentHost& aobjHost,
                                                 const TTSNComponentInfo& aobjInfo,
                                                 const QString& astrToolKeys, const QString& astrParts,
                                                 bool ablnTextTool)
    : TTSNComponentClass(aobjHost, aobjInfo), mblnTextTool(ablnTextTool)
{
    // Computed once here. Every new component of this tool starts from this text.
    mstrDefaultProperty = ToolProperty(astrToolKeys, astrParts, ablnTextTool);
}

QString TTSNComponentClassTools::ComponentTitle(const TKVLDataObjectDictionary&) const
{
    // Every tool has an empty title; Draw builds the pane's title from the caption instead.
    return QString();
}

void TTSNComponentClassTools::CurveExists(const TKVLDataObjectDictionary&, bool& ablnMin, bool& ablnCenter,
                                          bool& ablnMax) const
{
    // Non-text tools report only a Center curve, which matches the CurveVisible default that
    // ToolProperty writes. The text tool reports none.
    ablnMin = false;
    ablnCenter = !mblnTextTool;
    ablnMax = false;
}

void TTSNComponentClassTools::Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate)
{
    // The caption is moved into the title, or the model type is used when the caption is empty.
    // The caption is then cleared in the context only, not in the stored properties.
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    // The pane shows the caption as the tool's title; a tool without one shows what it is.
    lrecContext.mstrTitle =
        lrecContext.mstrCaption.isEmpty() ? lrecContext.mstrModelType : lrecContext.mstrCaption;
    lrecContext.mstrCaption.clear();
    const TKVLDataObjectDictionary& lobjProperties = *lrecContext.mobjProperties;
    // Only the line and custom curve defaults have a LineType key. The other tools keep the pen
    // style that PrepareDraw set.
    if (lobjProperties.Exists(u"LineType"_qs))
        lrecContext.menmPenStyle = LineTypeToPenStyle(lobjProperties.ReadAsString(u"LineType"_qs));
    // Only the circle mark's defaults have a Fill key. A true value fills the curve as a polygon.
    lrecContext.menmFillMode =
        lobjProperties.ReadAsBoolean(u"Fill"_qs) ? TChartFillMode::Polygon : TChartFillMode::None;
    // DrawCurves must run before FinishDraw so that the Center points it stores are already in the
    // properties.
    DrawCurves(lrecContext);
    FinishDraw(lrecContext, ablnUpdate);
}

void TTSNComponentClassTools::Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow)
{
    // Four columns are blanked for every tool. The label comes from the caption and the
    // description from Description, both passed through LocaleText.
    const TKVLDataObjectDictionary& lobjProperties = ComponentPart(aobjComponent, u"Properties"_qs);
    for (const QString& lstrColumn : {u"ModelNo"_qs, u"Caption"_qs, u"SettingsU"_qs, u"SettingsL"_qs})
        aobjRow[lstrColumn] = QString();
    aobjRow[u"Label"_qs] = LocaleText(lobjProperties.ReadAsString(u"Caption"_qs));
    aobjRow[u"Description"_qs] = LocaleText(lobjProperties.ReadAsString(u"Description"_qs));
}

bool TTSNComponentClassTools::FirstPointXY(const QString& astrText, QPointF& arecXY) const
{
    // A blank text is rejected before it is parsed. Text that parses to no points is rejected too,
    // and only the first point is used.
    if (astrText.trimmed().isEmpty())
        return false;
    const TPointFArray larrAS = TKVLPointFHelper::XYArrayFromString(astrText);
    if (larrAS.isEmpty())
        return false;
    arecXY = Host().Coordinates().AStoXY(larrAS.first());
    return true;
}

void TTSNComponentClassTools::StoreCenter(TKVLDataObjectDictionary& aobjProperties, const QString& astrPart,
                                          const TPointFArray& aarrXY)
{
    // Does nothing when Curves or the named part is missing, for example a part name that was not
    // in the constructor's part list. An empty array stores an empty string.
    TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(u"Curves"_qs);
    TKVLDataObjectDictionary* lobjPart = lobjCurves ? lobjCurves->GetDictionary(astrPart) : nullptr;
    if (lobjPart != nullptr)
        lobjPart->WriteAsString(u"Center"_qs,
                                aarrXY.isEmpty() ? QString() : TKVLPointFHelper::XYArrayToString(aarrXY));
}

// ---------------------------------------------------------------------------------------------------
// Lines and custom curves

void TTSNComponentClassTools_Polyline::DrawCurves(TTSNDrawContext& arecContext) const
{
    const QString lstrPoints = arecContext.mobjProperties->ReadAsString(u"Points"_qs);
    TPointFArray larrAS;
    // A blank Points text leaves the array empty, so StoreCenter clears the "@" curve.
    if (!lstrPoints.trimmed().isEmpty())
        larrAS = TKVLPointFHelper::XYArrayFromString(lstrPoints);
    OrientPolyline(larrAS, false);
    TPointFArray larrXY;
    larrXY.reserve(larrAS.size());
    // Each point is converted from amperes and seconds to chart coordinates after OrientPolyline
    // has processed the array.
    for (const QPointF& lrecAS : larrAS)
        larrXY.append(Host().Coordinates().AStoXY(lrecAS));
    StoreCenter(*arecContext.mobjProperties, u"@"_qs, larrXY);
}

// The line and the custom curve share the same default keys and the single part "@". Only their
// dialogs differ.
TTSNComponentClassTools_Line::TTSNComponentClassTools_Line(ITSNComponentHost& aobjHost,
                                                           const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClassTools_Polyline(
          aobjHost, aobjInfo, u"\"LineType\": \"Solid\", \"LineWidth\": \"Thin\", \"Points\": \"\", "_qs,
          u"@"_qs)
{
}

int TTSNComponentClassTools_Line::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                     TPropertyEditMode aenmEditMode)
{
    // The preset ends come from the public members that the caller sets before opening the dialog.
    // The form's Execute result is passed back unchanged.
    TFormPropertyTools_Line lobjForm(*this, aobjComponent, aenmEditMode, mrecFromAS, mrecToAS);
    return lobjForm.Execute();
}

TTSNComponentClassTools_CustomCurve::TTSNComponentClassTools_CustomCurve(ITSNComponentHost& aobjHost,
                                                                         const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClassTools_Polyline(
          aobjHost, aobjInfo, u"\"LineType\": \"Solid\", \"LineWidth\": \"Thin\", \"Points\": \"\", "_qs,
          u"@"_qs)
{
}

int TTSNComponentClassTools_CustomCurve::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                            TPropertyEditMode aenmEditMode)
{
    TFormPropertyTools_CustomCurve lobjForm(*this, aobjComponent, aenmEditMode);
    return lobjForm.Execute();
}

// ---------------------------------------------------------------------------------------------------
// Marks

TTSNComponentClassTools_CrossMark::TTSNComponentClassTools_CrossMark(ITSNComponentHost& aobjHost,
                                                                     const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClassTools(aobjHost, aobjInfo,
                              u"\"Size\": \"M\", \"LineWidth\": \"Thin\", \"Position\": \"\", "_qs, u"1,2"_qs)
{
}

// The cross is two diagonals through the position, stored as the two parts "1" and "2".
void TTSNComponentClassTools_CrossMark::DrawCurves(TTSNDrawContext& arecContext) const
{
    TKVLDataObjectDictionary& lobjProperties = *arecContext.mobjProperties;
    QPointF c;
    // Without a position, both parts are cleared so that a cross from an earlier draw is not left
    // in the properties.
    if (!FirstPointXY(lobjProperties.ReadAsString(u"Position"_qs), c)) {
        StoreCenter(lobjProperties, u"1"_qs, {});
        StoreCenter(lobjProperties, u"2"_qs, {});
        return;
    }
    // h is half the mark's size in chart units. With a scale of 1, a decade size of 100 and a
    // position c = (200, 300), h is 50. Part 1 then runs from (250, 350) to (150, 250), and part 2
    // from (250, 250) to (150, 350).
    const double h =
        SizeNameToScale(lobjProperties.ReadAsString(u"Size"_qs)) * Host().Coordinates().DecadeSize() / 2;
    StoreCenter(lobjProperties, u"1"_qs, {QPointF(c.x() + h, c.y() + h), QPointF(c.x() - h, c.y() - h)});
    StoreCenter(lobjProperties, u"2"_qs, {QPointF(c.x() + h, c.y() - h), QPointF(c.x() - h, c.y() + h)});
}

int TTSNComponentClassTools_CrossMark::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                          TPropertyEditMode aenmEditMode)
{
    TFormPropertyTools_CrossMark lobjForm(*this, aobjComponent, aenmEditMode, mrecPositionAS);
    return lobjForm.Execute();
}

TTSNComponentClassTools_CircleMark::TTSNComponentClassTools_CircleMark(ITSNComponentHost& aobjHost,
                                                                       const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClassTools(
          aobjHost, aobjInfo,
          u"\"Size\": \"M\", \"LineWidth\": \"Thin\", \"Fill\": false, \"Position\": \"\", "_qs, u"@"_qs)
{
}

void TTSNComponentClassTools_CircleMark::DrawCurves(TTSNDrawContext& arecContext) const
{
    TKVLDataObjectDictionary& lobjProperties = *arecContext.mobjProperties;
    QPointF c;
    TPointFArray larrXY;
    // Without a position the array stays empty, and StoreCenter clears the circle.
    if (FirstPointXY(lobjProperties.ReadAsString(u"Position"_qs), c)) {
        const double r =
            Host().Coordinates().DecadeSize() * SizeNameToScale(lobjProperties.ReadAsString(u"Size"_qs)) / 2;
        larrXY.reserve(cintCirclePoints);
        // The circle is 361 points, one per degree, around c at radius r. The radius is computed
        // the same way as the cross's half size.
        for (int i = 0; i < cintCirclePoints; ++i) {
            const double a = (i % 360) * M_PI / 180.0; // the last point closes the circle exactly
            larrXY.append(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)));
        }
    }
    StoreCenter(lobjProperties, u"@"_qs, larrXY);
}

int TTSNComponentClassTools_CircleMark::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                           TPropertyEditMode aenmEditMode)
{
    TFormPropertyTools_CircleMark lobjForm(*this, aobjComponent, aenmEditMode, mrecPositionAS);
    return lobjForm.Execute();
}

// ---------------------------------------------------------------------------------------------------
// Text

TTSNComponentClassTools_Text::TTSNComponentClassTools_Text(ITSNComponentHost& aobjHost,
                                                           const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClassTools(aobjHost, aobjInfo,
                              u"\"Text\": \"\", \"Position\": \"\", \"FontName\": \"\", \"FontColor\": "
                              u"\"#FF000000\", \"FontSize\": 11, "
                              "\"FontStyle\": \"\", \"HorzAlign\": \"Left\", \"VertAlign\": \"Top\", "
                              "\"FrameColor\": \"#FF000000\", "
                              "\"FrameType\": \"Solid\", \"FrameWidth\": \"Thin\", \"FrameVisible\": true, "
                              "\"BackColor\": \"#FFFFFFFF\", "
                              "\"Transparent\": true, "_qs,
                              u"@"_qs, true)
{
}

void TTSNComponentClassTools_Text::Print(const TKVLDataObjectDictionary& aobjComponent,
                                         TTSNReportRow& aobjRow)
{
    // The shared columns are filled first, then the label is blanked. The description shows the
    // text itself instead of the Description key.
    TTSNComponentClassTools::Print(aobjComponent, aobjRow);
    aobjRow[u"Label"_qs] = QString();
    aobjRow[u"Description"_qs] = LocaleText(ComponentPart(aobjComponent, u"Properties"_qs).ReadAsString(u"Text"_qs));
}

int TTSNComponentClassTools_Text::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                     TPropertyEditMode aenmEditMode)
{
    // The preset position comes from the public mrecPositionAS member.
    TFormPropertyTools_Text lobjForm(*this, aobjComponent, aenmEditMode, mrecPositionAS);
    return lobjForm.Execute();
}
