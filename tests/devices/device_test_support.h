#pragma once

// Shared by the device tests: catalogue rows of the built database, stored curves and reading them back
// in amperes and seconds.

#include "curves/chart_coordinates.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <cmath>
#include <gtest/gtest.h>

inline const QString& BuiltCatalogue()
{
    static const QString cstrDatabase = QStringLiteral(TSN_BIN_DIR "/Data/Components.db");
    return cstrDatabase;
}

inline TTSNComponentInfo CatalogueRow(const QString& astrModelNo)
{
    TApplicationDataModule lobjModule(BuiltCatalogue());
    TSQLiteConnection lobjDb(BuiltCatalogue(), TSQLiteConnection::TOpenMode::ReadOnly);
    TSQLiteStatement lobjQuery = lobjDb.Prepare(
        QStringLiteral("SELECT F_ID FROM M_Components WHERE F_ModelNo = '") + astrModelNo + u'\'');
    EXPECT_TRUE(lobjQuery.Step()) << astrModelNo.toStdString();
    return *lobjModule.GetComponentInfo(lobjQuery.ColumnInteger(0));
}

inline TPointFArray Curve(const TKVLDataObjectDictionary& aobjComponent, const QString& astrPart,
                          const QString& astrKey)
{
    return TKVLPointFHelper::XYArrayFromString(
        aobjComponent.Find(QStringLiteral("Properties.Curves.") + astrPart + u'.' + astrKey)->AsString());
}

// The time (seconds) a curve gives at a current (amperes), interpolated on the log chart; NaN off the curve.
inline double TimeAt(const TChartCoordinates& c, const TPointFArray& aarrCurve, double adblAmperes)
{
    const double x = c.AtoX(adblAmperes);
    for (qsizetype i = 1; i < aarrCurve.size(); ++i) {
        const QPointF p = aarrCurve[i - 1], q = aarrCurve[i];
        if (p.x() <= x && x <= q.x() && q.x() > p.x())
            return c.XYtoAS(QPointF(x, p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x()))).y();
    }
    return std::nan("");
}
