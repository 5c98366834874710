#pragma once

// Checks shared by the relay tests: the published equations the catalogue curves are generated from,
// and reading a drawn curve back at a current.

#include "curves/component_class.h"
#include "dialogs/property_test_host.h"
#include "curves/chart_coordinates.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"
#include "library/component_database.h"

#include <QList>
#include <QLatin1String>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

// The published equations the catalogue is generated from, by characteristic name.
inline double EquationTime(const QString& astrName, double M, double adblDial, double adblDefiniteScale)
{
    struct
    {
        const char* mstrName;
        double k, b, a;
    } const larrCurves[] = {
        {"IEC-SI", 0.14, 0, 0.02},   {"IEC-VI", 13.5, 0, 1},           {"IEC-EI", 80, 0, 2},
        {"IEC-LTI", 120, 0, 1},      {"IEEE-MI", 0.0515, 0.114, 0.02}, {"IEEE-VI", 19.61, 0.491, 2},
        {"IEEE-EI", 28.2, 0.1217, 2}};
    for (const auto& c : larrCurves) {
        if (astrName == QLatin1String(c.mstrName))
            return adblDial * (c.k / (std::pow(M, c.a) - 1) + c.b);
    }
    return adblDial * adblDefiniteScale; // "DT"
}

// The time a drawn curve (amperes and seconds) gives at a current, interpolated on the log chart;
// the lowest where the curve is vertical there. NaN when the curve does not reach the current; an
// end within the two-decimal rounding of the stored curve (0.03 % in current) counts as reaching it.
inline double TimeAt(const QList<QPointF>& aarrAS, double adblAmperes)
{
    if (!aarrAS.isEmpty() && adblAmperes > aarrAS.last().x() && adblAmperes < aarrAS.last().x() * 1.0005)
        adblAmperes = aarrAS.last().x();
    double ldblTime = std::nan("");
    for (qsizetype i = 1; i < aarrAS.size(); ++i) {
        const QPointF a = aarrAS[i - 1];
        const QPointF b = aarrAS[i];
        if (adblAmperes < a.x() || adblAmperes > b.x())
            continue;
        double t = b.y();
        if (b.x() > a.x()) {
            const double s = std::log(adblAmperes / a.x()) / std::log(b.x() / a.x());
            t = std::exp(std::log(a.y()) + s * (std::log(b.y()) - std::log(a.y())));
        }
        ldblTime = std::isnan(ldblTime) ? t : std::min(ldblTime, t);
    }
    return ldblTime;
}

// A new component of the catalogue row in the host's document, its class left in arobjClass.
inline TKVLDataObjectDictionary& AddRelayComponent(TPropertyTestHost& aobjHost, TTSNComponentClassPtr& arobjClass,
                                                   const TTSNComponentInfo& aobjInfo)
{
    arobjClass = TTSNComponentFactory::GetInstance(aobjHost, aobjInfo);
    EXPECT_TRUE(arobjClass) << aobjInfo.mstrModelNo.toStdString();
    TKVLDataObject lobjHolder;
    lobjHolder.Parse(u"{\"Data\": "_qs + aobjInfo.mstrData + u", \"Properties\": "_qs + arobjClass->DefaultProperty() +
                     u"}"_qs);
    aobjHost.Components().Add(lobjHolder.Data()->Clone());
    return *aobjHost.Components().GetValue(aobjHost.Components().GetCount() - 1)->AsDictionary();
}

// Writes a setting into the component's Properties: a flag for a bool, else a text.
inline void SetRelaySetting(TKVLDataObjectDictionary& aobjComponent, const QString& astrKey, const QVariant& avarValue)
{
    TKVLDataObjectDictionary& p = *aobjComponent.GetDictionary(u"Properties"_qs);
    if (avarValue.typeId() == QMetaType::Bool)
        p.WriteAsBoolean(astrKey, avarValue.toBool());
    else
        p.WriteAsString(astrKey, avarValue.toString());
}

// Relay components of catalogue rows in a test host, set and drawn.
class TRelayTestFixture : public ::testing::Test
{
protected:
    TKVLDataObjectDictionary& AddComponent(const TTSNComponentInfo& aobjInfo)
    {
        return AddRelayComponent(mobjHost, mobjClass, aobjInfo);
    }

    static void Set(TKVLDataObjectDictionary& aobjComponent, const QString& astrKey,
                    const QVariant& avarValue)
    {
        SetRelaySetting(aobjComponent, astrKey, avarValue);
    }

    // A drawn centre curve of the component, converted back to amperes and seconds.
    QList<QPointF> Drawn(const TKVLDataObjectDictionary& aobjComponent, const QString& astrPart = u"@"_qs)
    {
        const QString lstrText =
            aobjComponent.Find(u"Properties.Curves."_qs + astrPart + u".Center"_qs)->AsString();
        QList<QPointF> larrAS;
        for (const QPointF& p : TKVLPointFHelper::XYArrayFromString(lstrText))
            larrAS.append(mobjHost.Coordinates().XYtoAS(p));
        return larrAS;
    }

    // The shipped rows of the relay categories (OCR, VCB) that the named classes draw: the categories
    // hold several relay families, each with tests of its own.
    static std::vector<TTSNComponentInfo> ShippedRows(const QStringList& aarrClassNames)
    {
        TApplicationDataModule lobjDatabase(QStringLiteral(TSN_BIN_DIR "/Data/Components.db"));
        std::vector<TTSNComponentInfo> larrRows;
        for (const QString& lstrCategory : {u"OCR"_qs, u"VCB"_qs}) {
            std::vector<TTSNComponentListItem> larrItems;
            lobjDatabase.QueryComponents(larrItems, lstrCategory, {}, {}, {}, true, tsqSortOrder_ModelNo);
            for (const TTSNComponentListItem& lobjItem : larrItems) {
                const TTSNComponentInfo lobjInfo = *lobjDatabase.GetComponentInfo(lobjItem.mintID);
                if (aarrClassNames.contains(
                        TTSNComponentFactory::ClassNameOf(lobjInfo.mstrCategory, lobjInfo.mstrSubCategory)))
                    larrRows.push_back(lobjInfo);
            }
        }
        return larrRows;
    }

    TPropertyTestHost mobjHost;
    TTSNComponentClassPtr mobjClass;
};
