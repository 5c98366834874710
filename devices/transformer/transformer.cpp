#include "devices/transformer/transformer.h"

#include "curves/chart_coordinates.h"
#include "curves/curve_ops.h"
#include "devices/transformer/form_property_transformer.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"
#include "foundation/number_text.h"
#include "foundation/string_helper.h"

#include <cmath>

namespace {

// Keys in the order a new transformer's Properties list them.
const QString cstrDefaultProperty =
    u"{\"Symbol\": \"\", \"Caption\": \"\", \"Description\": \"\", \"NumberOfPhases\": \"\", "
    "\"TransformerCapacity\": \"\", \"PrimaryVoltage\": 0, \"SecondaryVoltage\": 0, \"CurveColor\": \"\", "
    "\"CurveVisible\": {\"Min\": false, \"Center\": true, \"Max\": false}, \"Visible\": true, "
    "\"InrushCurrentOff\": true, \"InrushFirstPeakCurrent\": \"\", \"RatedPrimaryCurrent\": \"\", "
    "\"InrushCurrentMultiplier\": \"\", \"DecayTimeConstant\": \"\", "
    "\"Curves\": {\"@\": {\"Min\": \"\", \"Center\": \"\", \"Max\": \"\"}}}"_qs;

// The rated-current line runs from this time (seconds) down to the start of the decay.
constexpr double cdblRatedLineTop = 5.0;
// Points per decade of time along the decay.
constexpr double cdblPointsPerDecade = 25.0;
// The most decay steps drawn: 40 decades of time.
constexpr double cdblMaxSteps = 40 * cdblPointsPerDecade;

bool IsSet(const TKVLDataObjectDictionary& aobjProperties, const QString& astrKey)
{
    return !aobjProperties.ReadAsString(astrKey).trimmed().isEmpty();
}

// A number text as its shortest form; a text that is not a number stays as it is (titles and report
// rows show what the engineer typed rather than fail).
QString ShortestText(const QString& astrText)
{
    try {
        return TKVLJSONHelper::NumberToText(StrToFloat(astrText.trimmed()));
    } catch (const TKVLConvertError&) {
        return astrText;
    }
}

int SecondaryVoltageOf(const TKVLDataObjectDictionary& aobjProperties)
{
    try {
        return int(aobjProperties.ReadAsInteger(u"SecondaryVoltage"_qs, 0));
    } catch (const TKVLError&) {
        return 0;
    }
}

// Adds a missing key with its initial value (documents written before the inrush curve existed).
void AddMissingKeys(TKVLDataObjectDictionary& aobjProperties)
{
    for (const QString& lstrKey : {u"NumberOfPhases"_qs, u"TransformerCapacity"_qs, u"InrushFirstPeakCurrent"_qs,
                                   u"RatedPrimaryCurrent"_qs, u"InrushCurrentMultiplier"_qs,
                                   u"DecayTimeConstant"_qs}) {
        if (!aobjProperties.Exists(lstrKey))
            aobjProperties.AddString(lstrKey);
    }
    if (aobjProperties.GetDictionary(u"CurveVisible"_qs) == nullptr) {
        TKVLDataObjectDictionary* lobjVisible = aobjProperties.AddDictionary(u"CurveVisible"_qs);
        lobjVisible->AddBoolean(u"Min"_qs, false);
        lobjVisible->AddBoolean(u"Center"_qs, true);
        lobjVisible->AddBoolean(u"Max"_qs, false);
    }
    if (!aobjProperties.Exists(u"InrushCurrentOff"_qs))
        aobjProperties.AddBoolean(u"InrushCurrentOff"_qs, true);
    TKVLDataObjectDictionary* lobjCurves = aobjProperties.GetDictionary(u"Curves"_qs);
    if (lobjCurves == nullptr)
        lobjCurves = aobjProperties.AddDictionary(u"Curves"_qs);
    TKVLDataObjectDictionary* lobjPart = lobjCurves->GetDictionary(u"@"_qs);
    if (lobjPart == nullptr)
        lobjPart = lobjCurves->AddDictionary(u"@"_qs);
    for (const QString& lstrKey : {u"Min"_qs, u"Center"_qs, u"Max"_qs}) {
        if (!lobjPart->Exists(lstrKey))
            lobjPart->AddString(lstrKey);
    }
}

// The number of phases, 3 or 1; anything else (a hand-edited study) cannot give a rated current.
int PhaseCount(const TKVLDataObjectDictionary& aobjProperties)
{
    const double ldblPhases = ReadSettingNumber(aobjProperties, u"NumberOfPhases"_qs);
    if (ldblPhases != 1.0 && ldblPhases != 3.0)
        throw TTSNComponentEntryError(
            TTSNComponentEntryError::tsnEntrySetting, u"NumberOfPhases"_qs,
            TTSNComponentEntryError::ValueTextOf(*aobjProperties.GetValue(u"NumberOfPhases"_qs)));
    return int(ldblPhases);
}

} // namespace

double TransformerRatedCurrent(double adblCapacity, double adblPrimaryVoltage, int aintPhases)
{
    if (!(adblCapacity > 0) || !(adblPrimaryVoltage > 0) || aintPhases <= 0)
        return 0.0;
    return adblCapacity * 1000.0 / (adblPrimaryVoltage * std::sqrt(double(aintPhases)));
}

double InrushFirstPeakCurrent(double adblRatedCurrent, double adblMultiplier)
{
    if (!(adblRatedCurrent > 0) || !(adblMultiplier > 0))
        return 0.0;
    return std::sqrt(2.0) * adblRatedCurrent * adblMultiplier;
}

TPointFArray InrushCurveAS(double adblFirstPeak, double adblRatedCurrent, double adblDecayTimeConstant,
                           const TChartRect& arecRangeAS)
{
    const double ldblMinA = arecRangeAS.Left;
    const double ldblMaxA = arecRangeAS.Right;
    const double ldblMinS = arecRangeAS.Bottom;
    const double ldblIp = adblFirstPeak;
    const double ldblIr = adblRatedCurrent;
    const double ldblTau = adblDecayTimeConstant;
    // A hand-edited study may hold a number too large for a double ("1e999" reads as infinity): no
    // curve can be drawn through it, and its step count below would not be a number.
    if (!std::isfinite(ldblIp) || !std::isfinite(ldblIr) || !std::isfinite(ldblTau))
        throw TKVLError(u"The inrush curve cannot be drawn: the first peak, the rated primary current and "
                        u"the decay time constant must be finite numbers."_qs);
    if (!(ldblIr >= ldblMinA && ldblIr <= ldblMaxA) || !(ldblIp > 0) || !(ldblTau > 0) || !(ldblMinS > 0))
        return {};

    auto lfncInrush = [&](double adblTime) { return ldblIp / std::sqrt(2.0) * std::exp(-adblTime / ldblTau); };
    // The time at which the r.m.s. inrush has fallen to the rated current.
    const double ldblEnd = -ldblTau * std::log(std::sqrt(2.0) * ldblIr / ldblIp);
    const double ldblStart = lfncInrush(ldblMinS);

    TPointFArray larrDecay;
    if (ldblMinS <= ldblEnd && ldblIr <= ldblStart) {
        const double ldblL = std::log10(ldblEnd);
        const double ldblB = std::log10(ldblMinS);
        // A decay time constant far beyond any transformer's makes the decay end past the largest time
        // a double holds, or gives more points than any chart can show.
        const double ldblStepCount = std::ceil((ldblL - ldblB) * cdblPointsPerDecade);
        if (!std::isfinite(ldblStepCount) || ldblStepCount > cdblMaxSteps)
            throw TKVLError(u"The inrush curve cannot be drawn: with the decay time constant %1 s the "
                            u"inrush current would take longer than 10^%2 s to fall to the rated current."_qs
                                .arg(TKVLJSONHelper::NumberToText(ldblTau))
                                .arg(cdblMaxSteps / cdblPointsPerDecade));
        const int lintSteps = std::max(1, int(ldblStepCount));
        const double ldblStep = (ldblL - ldblB) / lintSteps;
        larrDecay.append(QPointF(ldblIr, ldblEnd));
        // The last step lands on the lowest time, which the closing point gives exactly.
        for (int i = 1; i < lintSteps; ++i) {
            const double ldblTime = std::pow(10.0, ldblL - i * ldblStep);
            larrDecay.append(QPointF(lfncInrush(ldblTime), ldblTime));
        }
        larrDecay.append(QPointF(ldblStart, ldblMinS));
    }

    TPointFArray larrLine;
    if (ldblEnd < cdblRatedLineTop) {
        // An inrush that never exceeds the rated current (a multiplier of 1) has no decay: the line
        // then runs down to the plot's lowest time instead of to a time of zero.
        larrLine.append(QPointF(ldblIr, cdblRatedLineTop));
        larrLine.append(QPointF(ldblIr, ldblEnd > 0 ? ldblEnd : ldblMinS));
    }
    return MergeCurves(larrLine, larrDecay);
}

// ---------------------------------------------------------------------------------------------------

TTSNComponentClassTransformer::TTSNComponentClassTransformer(ITSNComponentHost& aobjHost,
                                                             const TTSNComponentInfo& aobjInfo)
    : TTSNComponentClass(aobjHost, aobjInfo)
{
    mstrDefaultProperty = cstrDefaultProperty;
}

QString TTSNComponentClassTransformer::PhasesText(const TKVLFmxLang& aobjLang, const QString& astrPhases)
{
    if (astrPhases.trimmed().isEmpty())
        return QString();
    return aobjLang.LabelText(u"Report\\Label\\NumberOfPhases\\"_qs + astrPhases.trimmed(), u"\\"_qs);
}

QString TTSNComponentClassTransformer::ComponentTitle(const TKVLDataObjectDictionary& aobjComponent) const
{
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& lobjProperties = ComponentPart(aobjComponent, u"Properties"_qs);
    const int lintSecondary = SecondaryVoltageOf(lobjProperties);
    if (IsSet(lobjProperties, u"NumberOfPhases"_qs) && IsSet(lobjProperties, u"TransformerCapacity"_qs))
        return TKVLStringHelper::Format(
            u"%s %skVA [%dV]"_qs,
            {PhasesText(Host().MultiLang(), lobjProperties.ReadAsString(u"NumberOfPhases"_qs)),
             ShortestText(lobjProperties.ReadAsString(u"TransformerCapacity"_qs)), lintSecondary});
    return TKVLStringHelper::Format(u"%s [%dV]"_qs,
                                    {LocaleText(lobjData.ReadAsString(u"ModelName"_qs)), lintSecondary});
}

int TTSNComponentClassTransformer::ShowPropertyDialog(TKVLDataObjectDictionary& aobjComponent,
                                                      TPropertyEditMode aenmEditMode)
{
    return TFormPropertyTransformer::ShowPropertyDialog(*this, aobjComponent, aenmEditMode);
}

void TTSNComponentClassTransformer::InitNewVoltages(TKVLDataObjectDictionary& aobjProperties,
                                                    const TTSNVoltageInfo& arecVoltage)
{
    aobjProperties.WriteAsInteger(u"PrimaryVoltage"_qs, arecVoltage.mintSecondaryVoltage);
    aobjProperties.WriteAsInteger(u"SecondaryVoltage"_qs, 0);
}

void TTSNComponentClassTransformer::Load(TKVLDataObjectDictionary& aobjComponent)
{
    AddMissingKeys(ComponentPart(aobjComponent, u"Properties"_qs));
    TTSNComponentClass::Load(aobjComponent);
}

int TTSNComponentClassTransformer::Modify(TKVLDataObjectDictionary& aobjComponent)
{
    const int lintResult = ShowPropertyDialog(aobjComponent, tsqPropertyEditMode_Modify);
    if (lintResult != cintModalResultCancel) {
        Refresh(aobjComponent);
        // A changed secondary voltage moves every curve below.
        Host().UpdateVoltage();
    }
    return lintResult;
}

void TTSNComponentClassTransformer::Refresh(TKVLDataObjectDictionary& aobjComponent)
{
    TKVLDataObjectDictionary& lobjProperties = ComponentPart(aobjComponent, u"Properties"_qs);
    if (IsSet(lobjProperties, u"NumberOfPhases"_qs) && IsSet(lobjProperties, u"TransformerCapacity"_qs) &&
        !lobjProperties.ReadAsBoolean(u"InrushCurrentOff"_qs, true)) {
        const double ldblRated =
            TransformerRatedCurrent(StrToFloat(lobjProperties.ReadAsString(u"TransformerCapacity"_qs).trimmed()),
                                    double(lobjProperties.ReadAsInteger(u"PrimaryVoltage"_qs, 0)),
                                    PhaseCount(lobjProperties));
        const QString lstrMultiplier = lobjProperties.ReadAsString(u"InrushCurrentMultiplier"_qs).trimmed();
        const double ldblPeak =
            InrushFirstPeakCurrent(ldblRated, lstrMultiplier.isEmpty() ? 0.0 : StrToFloat(lstrMultiplier));
        // Without a primary voltage there is no rated current and so no curve: both fields are emptied
        // rather than left at values of another voltage. Written as the dialog shows them, so that
        // recomputing an unchanged transformer (a reorder, an undo) leaves the study as it was.
        lobjProperties.WriteAsString(u"RatedPrimaryCurrent"_qs,
                                     ldblRated > 0 ? TKVLStringHelper::Format(u"%.2f"_qs, {ldblRated}) : QString());
        lobjProperties.WriteAsString(u"InrushFirstPeakCurrent"_qs,
                                     ldblPeak > 0 ? TKVLStringHelper::Format(u"%.2f"_qs, {ldblPeak}) : QString());
    }
    TTSNComponentClass::Refresh(aobjComponent);
}

void TTSNComponentClassTransformer::DrawCurves(TTSNDrawContext& arecContext) const
{
    TKVLDataObjectDictionary& lobjProperties = *arecContext.mobjProperties;
    TKVLDataObjectDictionary* lobjCurves = lobjProperties.GetDictionary(u"Curves"_qs);
    TKVLDataObjectDictionary* lobjPart = lobjCurves ? lobjCurves->GetDictionary(u"@"_qs) : nullptr;
    if (lobjPart == nullptr)
        return;
    // Only the centre curve exists; the band keys stay empty so that no series is made for them.
    for (const QString& lstrKey : {u"Min"_qs, u"Max"_qs}) {
        if (lobjPart->Exists(lstrKey))
            lobjPart->WriteAsString(lstrKey, QString());
    }

    TPointFArray larrCurve;
    const QString lstrPeak = lobjProperties.ReadAsString(u"InrushFirstPeakCurrent"_qs).trimmed();
    const QString lstrRated = lobjProperties.ReadAsString(u"RatedPrimaryCurrent"_qs).trimmed();
    const QString lstrTau = lobjProperties.ReadAsString(u"DecayTimeConstant"_qs).trimmed();
    const bool lblnOn = IsSet(lobjProperties, u"NumberOfPhases"_qs) &&
                        IsSet(lobjProperties, u"TransformerCapacity"_qs) &&
                        !lobjProperties.ReadAsBoolean(u"InrushCurrentOff"_qs, true);
    // Empty inrush texts (no primary voltage yet) draw nothing; texts that are not numbers stop here.
    if (lblnOn && !lstrPeak.isEmpty() && !lstrRated.isEmpty() && !lstrTau.isEmpty()) {
        const TChartCoordinates& lobjCoordinates = Host().Coordinates();
        const TPointFArray larrAS = InrushCurveAS(StrToFloat(lstrPeak), StrToFloat(lstrRated), StrToFloat(lstrTau),
                                                  lobjCoordinates.RangeAS());
        larrCurve.reserve(larrAS.size());
        for (const QPointF& lrecAS : larrAS)
            larrCurve.append(lobjCoordinates.AStoXY(lrecAS));
        // The inrush flows on the primary side: below another transformer it is drawn at that voltage.
        const TTSNVoltageInfo& lrecVoltage = arecContext.mrecVoltage;
        if (lrecVoltage.mintTransformerCount > 1 && lrecVoltage.mintPrimaryVoltage != lrecVoltage.mintBaseVoltage)
            ShiftCurveByVoltage(larrCurve, lobjCoordinates.DecadeSize(), lrecVoltage.mintBaseVoltage,
                                lrecVoltage.mintPrimaryVoltage);
    }
    lobjPart->WriteAsString(u"Center"_qs, TKVLPointFHelper::XYArrayToString(larrCurve));
}

void TTSNComponentClassTransformer::Draw(TKVLDataObjectDictionary& aobjComponent, bool ablnUpdate)
{
    TTSNDrawContext lrecContext = PrepareDraw(aobjComponent);
    DrawCurves(lrecContext);
    FinishDraw(lrecContext, ablnUpdate);
}

void TTSNComponentClassTransformer::Print(const TKVLDataObjectDictionary& aobjComponent, TTSNReportRow& aobjRow)
{
    const TKVLDataObjectDictionary& lobjData = ComponentPart(aobjComponent, u"Data"_qs);
    const TKVLDataObjectDictionary& lobjProperties = ComponentPart(aobjComponent, u"Properties"_qs);
    const TKVLFmxLang& lobjLang = Host().MultiLang();

    QStringList larrModel;
    if (IsSet(lobjProperties, u"NumberOfPhases"_qs))
        larrModel << PhasesText(lobjLang, lobjProperties.ReadAsString(u"NumberOfPhases"_qs));
    if (IsSet(lobjProperties, u"TransformerCapacity"_qs))
        larrModel << TKVLStringHelper::Format(
            u"%skVA"_qs, {ShortestText(lobjProperties.ReadAsString(u"TransformerCapacity"_qs))});
    aobjRow[u"Label"_qs] = QString();
    aobjRow[u"ModelNo"_qs] =
        larrModel.isEmpty() ? LocaleText(lobjData.ReadAsString(u"ModelName"_qs)) : larrModel.join(u"  "_qs);
    aobjRow[u"Caption"_qs] = LocaleText(lobjProperties.ReadAsString(u"Caption"_qs));
    aobjRow[u"Description"_qs] = QString();
    aobjRow[u"Voltage"_qs] = TKVLStringHelper::Format(
        u"%dV / %dV "_qs, {lobjProperties.ReadAsInteger(u"PrimaryVoltage"_qs, 0), SecondaryVoltageOf(lobjProperties)});

    QString lstrSettings;
    if (!lobjProperties.ReadAsBoolean(u"InrushCurrentOff"_qs, true)) {
        auto lfncValue = [&](const QString& astrFormat, const QString& astrKey, bool ablnNumber) {
            const QString lstrText = lobjProperties.ReadAsString(astrKey).trimmed();
            if (lstrText.isEmpty())
                return QString();
            return ablnNumber ? TKVLStringHelper::Format(astrFormat, {StrToFloat(lstrText)})
                              : TKVLStringHelper::Format(astrFormat, {lstrText});
        };
        const QString lstrLabel = u"Report\\Label\\"_qs;
        auto lfncItem = [&](const QString& astrLabel, const QString& astrValue) {
            return lobjLang.LabelText(lstrLabel + astrLabel, u"\\"_qs) + u" : "_qs +
                   TKVLStringHelper::QuoteHtmlTag(astrValue, u"B,U"_qs);
        };
        lstrSettings =
            QStringList{lfncItem(u"RatedPrimaryCurrent"_qs, lfncValue(u"%frmsA"_qs, u"RatedPrimaryCurrent"_qs, true)),
                        lfncItem(u"InrushFirstPeakCurrent"_qs,
                                 lfncValue(u"%frmsA"_qs, u"InrushFirstPeakCurrent"_qs, true)),
                        lfncItem(u"InrushCurrentMultiplier"_qs,
                                 lfncValue(u"x%s"_qs, u"InrushCurrentMultiplier"_qs, false)),
                        lfncItem(u"DecayTimeConstant"_qs, lfncValue(u"%ss"_qs, u"DecayTimeConstant"_qs, false))}
                .join(u",  "_qs);
    }
    aobjRow[u"SettingsU"_qs] = lstrSettings;
    aobjRow[u"SettingsL"_qs] = QString();
}
