#pragma once

// Drawing shipped catalogue components in tests: the catalogue row of a model, a stored curve, and the
// time a curve gives at a current (read back through XYtoAS).

#include "curves/chart_coordinates.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <cmath>
#include <gtest/gtest.h>

inline const QString cstrShippedDatabase = QStringLiteral(TSN_BIN_DIR "/Data/Components.db");

inline TTSNComponentInfo ShippedCatalogueRow(const QString& astrModelNo)
{
    TApplicationDataModule lobjModule(cstrShippedDatabase);
    TSQLiteConnection lobjDb(cstrShippedDatabase, TSQLiteConnection::TOpenMode::ReadOnly);
    TSQLiteStatement lobjQuery =
        lobjDb.Prepare(u"SELECT F_ID FROM M_Components WHERE F_ModelNo = '"_qs + astrModelNo + u"'"_qs);
    EXPECT_TRUE(lobjQuery.Step()) << astrModelNo.toStdString();
    return *lobjModule.GetComponentInfo(lobjQuery.ColumnInteger(0));
}

inline TPointFArray StoredCurve(const TKVLDataObjectDictionary& aobjComponent, const QString& astrPart,
                                const QString& astrKey)
{
    return TKVLPointFHelper::XYArrayFromString(
        aobjComponent.Find(u"Properties.Curves."_qs + astrPart + u"."_qs + astrKey)->AsString());
}

// The time (seconds) a curve gives at a current (amperes), interpolated on the log chart; NaN off the curve.
inline double CurveTimeAt(const TChartCoordinates& c, const TPointFArray& aarrCurve, double adblAmperes)
{
    const double x = c.AtoX(adblAmperes);
    for (qsizetype i = 1; i < aarrCurve.size(); ++i) {
        const QPointF p = aarrCurve[i - 1], q = aarrCurve[i];
        if (p.x() <= x && x <= q.x() && q.x() > p.x())
            return c.XYtoAS(QPointF(x, p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x()))).y();
    }
    return std::nan("");
}
