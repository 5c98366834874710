#pragma once

// Reading shipped catalogue rows and drawn curves in the device families' tests.

#include "curves/chart_coordinates.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <cmath>
#include <gtest/gtest.h>

// The row of a model of the built catalogue.
inline TTSNComponentInfo ShippedCatalogueRow(const QString& astrModelNo)
{
    const QString lstrDatabase = QStringLiteral(TSN_BIN_DIR "/Data/Components.db");
    TApplicationDataModule lobjModule(lstrDatabase);
    TSQLiteConnection lobjDb(lstrDatabase, TSQLiteConnection::TOpenMode::ReadOnly);
    TSQLiteStatement lobjQuery =
        lobjDb.Prepare(QStringLiteral("SELECT F_ID FROM M_Components WHERE F_ModelNo = :F_ModelNo"));
    lobjQuery.BindText(QStringLiteral("F_ModelNo"), astrModelNo);
    EXPECT_TRUE(lobjQuery.Step()) << astrModelNo.toStdString();
    return *lobjModule.GetComponentInfo(lobjQuery.ColumnInteger(0));
}

// A stored curve of a component ("Properties.Curves.<part>.<key>").
inline TPointFArray StoredCurve(const TKVLDataObjectDictionary& aobjComponent, const QString& astrPart,
                                const QString& astrKey)
{
    return TKVLPointFHelper::XYArrayFromString(
        aobjComponent.Find(QStringLiteral("Properties.Curves.") + astrPart + u'.' + astrKey)->AsString());
}

// The time (seconds) a curve gives at a current (amperes), interpolated on the log chart; NaN off the
// curve.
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

// The built-in chart coordinates with the plot's floor lowered far below its lowest time: hand-made
// catalogue curves in round chart units (down to Y 100 and below) are then drawn as they stand, where
// the built-in floor (Y 120, 0.01 s) would end them.
inline TChartCoordinates CoordinatesWithoutFloor()
{
    const TChartCoordinates c;
    TChartRect lrecXY = c.RangeXY();
    TChartRect lrecAS = c.RangeAS();
    lrecXY.Bottom = -1000.0;
    lrecAS.Bottom = c.XYtoAS(QPointF(c.RangeXY().Left, lrecXY.Bottom)).y();
    return TChartCoordinates(c.OriginXY(), c.OriginAS(), c.DecadeSize(), lrecXY, lrecAS);
}
