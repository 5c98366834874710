#pragma once

// What the catalogue tests share: the chart coordinates the catalogue is stored in, reading times and
// currents off stored curves, the rows of the shipped database, and scratch catalogues compiled from
// one source to see what the compiler makes of it or how it refuses it.

#include "foundation/data_object.h"
#include "foundation/text_formats.h"
#include "library/component_database.h"
#include "library/sqlite_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

namespace CatalogueTest {

inline const QString cstrDatabase = QStringLiteral(TSN_BIN_DIR "/Data/Components.db");
inline const QString cstrCompiler = QStringLiteral(TSN_BIN_DIR "/tsn-catalogue-compiler");
inline constexpr double cdblInfinity = std::numeric_limits<double>::infinity();

// Chart coordinates of the built-in plot parameters, and back to amperes and seconds.
inline double ChartX(double adblAmperes)
{
    return 40.0 + 43.429 * std::log10(adblAmperes / 2.0);
}
inline double ChartY(double adblSeconds)
{
    return 120.0 + 43.429 * std::log10(adblSeconds / 0.01);
}
inline double Amperes(double adblX)
{
    return 2.0 * std::pow(10.0, (adblX - 40.0) / 43.429);
}
inline double Seconds(double adblY)
{
    return 0.01 * std::pow(10.0, (adblY - 120.0) / 43.429);
}

// The time (as chart Y) at which a curve trips at current x: the lowest point
// the curve reaches at currents up to x; infinite when it starts right of x.
inline double TripY(const TPointFArray& aarrCurve, double adblX)
{
    double ldblLowest = cdblInfinity;
    for (qsizetype i = 0; i < aarrCurve.size(); ++i) {
        const QPointF& lobjPoint = aarrCurve[i];
        if (lobjPoint.x() <= adblX) {
            ldblLowest = std::min(ldblLowest, lobjPoint.y());
        } else if (i > 0 && aarrCurve[i - 1].x() < adblX) {
            const QPointF& lobjPrevious = aarrCurve[i - 1];
            const double ldblShare = (adblX - lobjPrevious.x()) / (lobjPoint.x() - lobjPrevious.x());
            ldblLowest =
                std::min(ldblLowest, lobjPrevious.y() + ldblShare * (lobjPoint.y() - lobjPrevious.y()));
        }
    }
    return ldblLowest;
}

// The seconds a curve takes to trip at a current in amperes; infinite when it never does.
inline double TripSeconds(const TPointFArray& aarrCurve, double adblAmperes)
{
    const double ldblY = TripY(aarrCurve, ChartX(adblAmperes));
    return std::isinf(ldblY) ? cdblInfinity : Seconds(ldblY);
}

// A catalogue row with its parsed data.
struct TCatalogueRow
{
    std::unique_ptr<TTSNComponentInfo> mobjInfo;
    TKVLDataObject mobjData;
};

// The rows of the shipped database that a WHERE clause selects, in identifier order.
inline std::vector<std::unique_ptr<TCatalogueRow>> ShippedRows(const QString& astrWhere)
{
    std::vector<std::unique_ptr<TCatalogueRow>> larrRows;
    TApplicationDataModule lobjModule(cstrDatabase);
    TSQLiteConnection lobjDb(cstrDatabase, TSQLiteConnection::TOpenMode::ReadOnly);
    TSQLiteStatement lobjQuery =
        lobjDb.Prepare(QStringLiteral("SELECT F_ID FROM M_Components WHERE %1 ORDER BY F_ID").arg(astrWhere));
    while (lobjQuery.Step()) {
        auto lobjRow = std::make_unique<TCatalogueRow>();
        lobjRow->mobjInfo = lobjModule.GetComponentInfo(lobjQuery.ColumnInteger(0));
        lobjRow->mobjData.Parse(lobjRow->mobjInfo->Data());
        larrRows.push_back(std::move(lobjRow));
    }
    return larrRows;
}

inline const char* const cstrSettings = R"({
  "Version": {"FormatNo": 1.2, "Version": "20261213"},
  "Manufacturers": {"Korvane Electric": "Korvane Electric"}
}
)";

// A catalogue folder holding one source file.
class TScratchCatalogue
{
public:
    explicit TScratchCatalogue(const QByteArray& abytSource)
    {
        Write(QStringLiteral("catalogue.conf"), cstrSettings);
        Write(SourcePath(), abytSource);
    }
    QString SourcePath() const { return mobjDir.filePath(QStringLiteral("sources/MCB/series.cat")); }
    QString Output() const { return mobjDir.filePath(QStringLiteral("Data/Components.db")); }

    // Runs the compiler; returns its exit code and its error output.
    int Compile(QString& astrErrors) const
    {
        QProcess lobjProcess;
        lobjProcess.start(cstrCompiler, {mobjDir.path(), Output()});
        EXPECT_TRUE(lobjProcess.waitForFinished(60000));
        astrErrors = QString::fromUtf8(lobjProcess.readAllStandardError()).trimmed();
        return lobjProcess.exitStatus() == QProcess::NormalExit ? lobjProcess.exitCode() : -1;
    }

private:
    void Write(const QString& astrPath, const QByteArray& abytText) const
    {
        const QString lstrPath = QDir::isAbsolutePath(astrPath) ? astrPath : mobjDir.filePath(astrPath);
        QDir().mkpath(QFileInfo(lstrPath).absolutePath());
        QFile lobjFile(lstrPath);
        ASSERT_TRUE(lobjFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lobjFile.write(abytText);
    }

    QTemporaryDir mobjDir;
};

struct TParameterFault
{
    const char* mstrName;
    QByteArray mbytSource;
    int mintLine;
    const char* mstrReason;
};

inline std::string FaultName(const ::testing::TestParamInfo<TParameterFault>& aobjInfo)
{
    return std::string(aobjInfo.param.mstrName);
}

// Compiles the faulty source and expects the compiler's one line "file:line: reason" and no database.
inline void ExpectRefusal(const TParameterFault& lobjCase)
{
    TScratchCatalogue lobjCatalogue(lobjCase.mbytSource);
    QString lstrErrors;
    EXPECT_EQ(lobjCatalogue.Compile(lstrErrors), 1);
    const QString lstrPrefix =
        QStringLiteral("%1:%2: ").arg(lobjCatalogue.SourcePath()).arg(lobjCase.mintLine);
    EXPECT_TRUE(lstrErrors.startsWith(lstrPrefix))
        << lstrErrors.toStdString() << "\nexpected prefix " << lstrPrefix.toStdString();
    EXPECT_TRUE(lstrErrors.contains(QString::fromUtf8(lobjCase.mstrReason))) << lstrErrors.toStdString();
    EXPECT_FALSE(QFile::exists(lobjCatalogue.Output()));
}

// ---------------------------------------------------------------------------
// The standards' limits, written out here on their own so that the tests do not take them from the
// generators they judge. A trip-time reader gives the seconds a curve takes at a current in amperes
// (infinite when it never trips there), on stored catalogue curves or on drawn ones alike.

using TTripSecondsAt = std::function<double(const TPointFArray&, double)>;

// Stored points have two decimals of chart units: a time or current read off them may be out by
// this factor.
inline constexpr double cdblReadFactor = 1.0006;

// gG pre-arcing gates (IEC 60269-2), amperes: no melting within 10 s at MinAt10s nor within 0.1 s at
// MinAt100ms; melting within 5 s at MaxAt5s and within 0.1 s at MaxAt100ms.
struct TGgGate
{
    double mdblRating, mdblMinAt10s, mdblMaxAt5s, mdblMinAt100ms, mdblMaxAt100ms;
};

inline constexpr TGgGate carrGgGates[] = {
    {16, 33, 65, 85, 150}, {63, 160, 320, 450, 820}, {100, 290, 580, 820, 1450}};

// A gG fuse's conventional non-fusing (on the lower curve) and fusing (on the upper curve) currents
// within the conventional time (IEC 60269-1): 1.5 and 2.1 x In within 1 h up to 4 A, 1.5 and 1.9 x In
// within 1 h below 16 A, 1.25 and 1.6 x In within 1 h up to 63 A, 2 h up to 160 A, 3 h up to 400 A and
// 4 h above; and its gates where the standard gives them. Returns whether a gate applied.
inline bool ExpectGgLimits(const TPointFArray& aarrLower, const TPointFArray& aarrUpper, double adblIn,
                           const TTripSecondsAt& aevtTrip)
{
    const double ldblConventional = adblIn <= 63    ? 3600
                                    : adblIn <= 160 ? 7200
                                    : adblIn <= 400 ? 10800
                                                    : 14400;
    const double ldblNonFusing = adblIn < 16 ? 1.5 : 1.25;
    const double ldblFusing = adblIn <= 4 ? 2.1 : adblIn < 16 ? 1.9 : 1.6;
    EXPECT_GE(aevtTrip(aarrLower, ldblNonFusing * adblIn), ldblConventional)
        << adblIn << " A melts at " << ldblNonFusing << " x In";
    EXPECT_LE(aevtTrip(aarrUpper, ldblFusing * adblIn), ldblConventional)
        << adblIn << " A holds " << ldblFusing << " x In";
    for (const TGgGate& lobjGate : carrGgGates) {
        if (lobjGate.mdblRating != adblIn) {
            continue;
        }
        EXPECT_GE(aevtTrip(aarrLower, lobjGate.mdblMinAt10s) * cdblReadFactor, 10.0) << adblIn << " A";
        EXPECT_LE(aevtTrip(aarrUpper, lobjGate.mdblMaxAt5s) / cdblReadFactor, 5.0) << adblIn << " A";
        EXPECT_GE(aevtTrip(aarrLower, lobjGate.mdblMinAt100ms) * cdblReadFactor, 0.1) << adblIn << " A";
        EXPECT_LE(aevtTrip(aarrUpper, lobjGate.mdblMaxAt100ms) / cdblReadFactor, 0.1) << adblIn << " A";
        return true;
    }
    return false;
}

// Overload trip classes (IEC 60947-4-1): the cold trip time at 7.2 x Ir above Low up to High, and the
// hot trip at 1.5 x Ir within HotLimit seconds.
struct TTripClass
{
    const char* mstrName;
    double mdblLow;
    double mdblHigh;
    double mdblHotLimit;
};

inline constexpr TTripClass carrTripClasses[] = {
    {"10A", 2, 10, 120}, {"10", 4, 10, 120}, {"20", 6, 20, 240}, {"30", 9, 30, 480}};

inline const TTripClass* FindTripClass(const QString& astrName)
{
    for (const TTripClass& lobjClass : carrTripClasses) {
        if (astrName == QLatin1String(lobjClass.mstrName)) {
            return &lobjClass;
        }
    }
    return nullptr;
}

// An overload element set to adblIr: from cold no trip within 2 h at 1.05 x Ir (lower curve) and a
// trip within 2 h at 1.2 x Ir (upper curve), the times scaled by adblFastest and adblSlowest (a
// controller's shortest and longest operating time against the drawn one); with a class, the cold
// trip at 7.2 x Ir inside its window and the hot upper curve's trip at 1.5 x Ir within its limit.
inline void ExpectOverloadLimits(const TPointFArray& aarrColdLower, const TPointFArray& aarrColdUpper,
                                 const TPointFArray& aarrHotUpper, double adblIr, const TTripClass* aobjClass,
                                 const TTripSecondsAt& aevtTrip, double adblFastest = 1.0,
                                 double adblSlowest = 1.0)
{
    EXPECT_GE(aevtTrip(aarrColdLower, 1.05 * adblIr) * adblFastest, 7200.0) << "trips at 1.05 x Ir";
    EXPECT_LE(aevtTrip(aarrColdUpper, 1.2 * adblIr) * adblSlowest, 7200.0) << "holds 1.2 x Ir";
    if (!aobjClass) {
        return;
    }
    EXPECT_GT(aevtTrip(aarrColdLower, 7.2 * adblIr) * cdblReadFactor, aobjClass->mdblLow)
        << aobjClass->mstrName;
    EXPECT_LE(aevtTrip(aarrColdUpper, 7.2 * adblIr) / cdblReadFactor, aobjClass->mdblHigh)
        << aobjClass->mstrName;
    EXPECT_LE(aevtTrip(aarrHotUpper, 1.5 * adblIr) / cdblReadFactor, aobjClass->mdblHotLimit)
        << aobjClass->mstrName;
}

} // namespace CatalogueTest
