#include "diagram/coordination_study.h"

#include "curves/voltage_levels.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"

#include <cmath>
#include <unordered_map>

namespace {

const TKVLDataObjectDictionary* ComponentAt(const TKVLDataObjectArray& aarrComponents, int aintIndex)
{
    const TKVLDataObjectItem* lobjItem = aarrComponents.GetValue(aintIndex);
    return lobjItem ? lobjItem->AsDictionary() : nullptr;
}

// The voltages in force at every position, in one walk down the list.
std::vector<TTSNVoltageInfo> VoltagesAlong(const TKVLDataObjectArray& aarrComponents, int aintBaseVoltage)
{
    std::vector<TTSNVoltageInfo> larrVoltages(aarrComponents.GetCount());
    TTSNVoltageInfo lrecVoltage{aintBaseVoltage, aintBaseVoltage, aintBaseVoltage, 0};
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, i);
        if (lobjComponent && IsTransformerComponent(*lobjComponent)) {
            const TKVLDataObjectDictionary* lobjProperties = lobjComponent->GetDictionary(QStringLiteral("Properties"));
            lrecVoltage.mintPrimaryVoltage = lrecVoltage.mintSecondaryVoltage;
            try {
                lrecVoltage.mintSecondaryVoltage =
                    lobjProperties ? int(lobjProperties->ReadAsInteger(QStringLiteral("SecondaryVoltage"), 0)) : 0;
            } catch (const TKVLError&) {
                lrecVoltage.mintSecondaryVoltage = 0;
            }
            ++lrecVoltage.mintTransformerCount;
        }
        larrVoltages[i] = lrecVoltage;
    }
    return larrVoltages;
}

} // namespace

bool TCoordinationStudyResult::AnyFails() const
{
    for (const TCoordinationPairResult& lobjPair : marrPairs)
        if (lobjPair.menmVerdict == TCoordinationVerdict::Fails)
            return true;
    return false;
}

const TCoordinationPairResult* TCoordinationStudyResult::PairOfDownstream(int aintIndex) const
{
    for (const TCoordinationPairResult& lobjPair : marrPairs)
        if (lobjPair.mintDownstream == aintIndex)
            return &lobjPair;
    return nullptr;
}

std::vector<double> FaultCurrentLimitsX(const TKVLDataObjectArray& aarrComponents, int aintBaseVoltage,
                                        const TChartCoordinates& aobjCoordinates, const QString& astrKey)
{
    const std::vector<TTSNVoltageInfo> larrVoltages = VoltagesAlong(aarrComponents, aintBaseVoltage);
    std::vector<double> larrLimits(aarrComponents.GetCount(), std::numeric_limits<double>::infinity());
    for (int i = 0; i < aarrComponents.GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, i);
        if (lobjComponent == nullptr || !IsProtectiveComponent(*lobjComponent))
            continue;
        try {
            const std::optional<double> ldblKA =
                FaultCurrentKA(*lobjComponent->GetDictionary(QStringLiteral("Properties")), astrKey);
            if (ldblKA)
                larrLimits[i] = aobjCoordinates.AtoX(FaultCurrentOnBase(*ldblKA, larrVoltages[i]));
        } catch (const TKVLError&) {
        }
    }
    return larrLimits;
}

TCoordinationStudyResult CheckStudyCoordination(const TKVLDataObjectArray& aarrComponents, int aintBaseVoltage,
                                                const TChartCoordinates& aobjCoordinates,
                                                const TCoordinationIntervals& aobjIntervals)
{
    TCoordinationStudyResult lobjResult;
    const std::vector<std::pair<int, int>> larrPairs = CoordinationPairs(aarrComponents);
    if (larrPairs.empty())
        return lobjResult;
    const TCoordinationGrid lobjGrid(aobjCoordinates);
    const std::vector<double> larrLimits =
        FaultCurrentLimitsX(aarrComponents, aintBaseVoltage, aobjCoordinates, cstrFaultCurrentMaxKey);
    // Each band is sampled once, however many pairs it takes part in.
    std::unordered_map<int, TCoordinationBand> lobjBands;
    auto lfncBand = [&](int aintIndex) -> const TCoordinationBand& {
        auto lit = lobjBands.find(aintIndex);
        if (lit == lobjBands.end()) {
            const TKVLDataObjectDictionary* lobjProperties =
                ComponentAt(aarrComponents, aintIndex)->GetDictionary(QStringLiteral("Properties"));
            lit = lobjBands.emplace(aintIndex, SampleComponentBand(*lobjProperties, lobjGrid, larrLimits[aintIndex]))
                      .first;
        }
        return lit->second;
    };
    lobjResult.marrPairs.reserve(larrPairs.size());
    for (const auto& [lintDown, lintUp] : larrPairs) {
        const double ldblInterval =
            aobjIntervals.Interval(DeviceKindOfComponent(*ComponentAt(aarrComponents, lintDown)),
                                   DeviceKindOfComponent(*ComponentAt(aarrComponents, lintUp)));
        const TCoordinationBand& lobjDown = lfncBand(lintDown);
        const TCoordinationBand& lobjUp = lfncBand(lintUp);
        TCoordinationPairResult lobjPair =
            CheckCoordinationPair(lobjDown, lobjUp, ldblInterval, lobjGrid, aobjCoordinates, larrLimits[lintDown]);
        lobjPair.mintDownstream = lintDown;
        lobjPair.mintUpstream = lintUp;
        lobjResult.marrPairs.push_back(std::move(lobjPair));
    }
    return lobjResult;
}

QString CoordinationVerdictText(const TKVLFmxLang& aobjLang, TCoordinationVerdict aenmVerdict)
{
    const QString lstrName = CoordinationVerdictName(aenmVerdict);
    const QString lstrText = aobjLang.LabelText(QStringLiteral("Coordination.") + lstrName);
    return lstrText.isEmpty() ? lstrName : lstrText;
}

QString CoordinationItemName(const TKVLFmxLang& aobjLang, const TKVLDataObjectArray& aarrComponents, int aintIndex)
{
    const TKVLDataObjectDictionary* lobjComponent = ComponentAt(aarrComponents, aintIndex);
    if (lobjComponent == nullptr)
        return QStringLiteral("#%1").arg(aintIndex + 1);
    QString lstrName = QStringLiteral("#%1 %2").arg(aintIndex + 1).arg(ComponentDisplayName(aobjLang, *lobjComponent));
    const TKVLDataObjectDictionary* lobjProperties = lobjComponent->GetDictionary(QStringLiteral("Properties"));
    const QString lstrCaption =
        lobjProperties ? aobjLang.LocaleText(lobjProperties->ReadAsString(QStringLiteral("Caption"))) : QString();
    if (!lstrCaption.trimmed().isEmpty())
        lstrName += QStringLiteral(" ") + lstrCaption.trimmed();
    return lstrName;
}

QString CoordinationMarginText(double adblSeconds)
{
    if (!std::isfinite(adblSeconds))
        return QStringLiteral("-");
    return QString::number(adblSeconds, 'f', 3) + QStringLiteral(" s");
}

QString CoordinationCurrentText(double adblAmperes)
{
    if (!std::isfinite(adblAmperes) || adblAmperes <= 0.0)
        return QStringLiteral("-");
    // Three significant digits: the grid resolves a few per cent of current, no more.
    const int lintDigits = std::max(0, 2 - int(std::floor(std::log10(adblAmperes))));
    const double ldblScale = std::pow(10.0, 2 - std::floor(std::log10(adblAmperes)));
    return QString::number(std::round(adblAmperes * ldblScale) / ldblScale, 'f', lintDigits) + QStringLiteral(" A");
}

std::vector<TCoordinationRow> CoordinationRows(const TCoordinationStudyResult& aobjResult,
                                               const TKVLDataObjectArray& aarrComponents, const TKVLFmxLang& aobjLang)
{
    std::vector<TCoordinationRow> larrRows;
    larrRows.reserve(aobjResult.marrPairs.size());
    for (const TCoordinationPairResult& lobjPair : aobjResult.marrPairs) {
        TCoordinationRow lrecRow;
        lrecRow.mstrDownstream = CoordinationItemName(aobjLang, aarrComponents, lobjPair.mintDownstream);
        lrecRow.mstrUpstream = CoordinationItemName(aobjLang, aarrComponents, lobjPair.mintUpstream);
        lrecRow.menmVerdict = lobjPair.menmVerdict;
        lrecRow.mstrVerdict = CoordinationVerdictText(aobjLang, lobjPair.menmVerdict);
        lrecRow.mstrMargin = CoordinationMarginText(lobjPair.mdblWorstMargin);
        lrecRow.mstrCurrent = CoordinationCurrentText(lobjPair.mdblWorstCurrent);
        larrRows.push_back(std::move(lrecRow));
    }
    return larrRows;
}
