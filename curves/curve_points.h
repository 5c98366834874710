#pragma once

// Curve points as the curve-point window lists them and as CSV files carry them: a two-column text,
// a header line and one "current,time" line per point, amperes and seconds in "." notation. The
// export writes it, the custom-curve tool reads it.

#include "foundation/errors.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

class ITSNComponentHost;
class TKVLDataObjectArray;
class TKVLDataObjectDictionary;

// One drawn curve of a component: "Curve" for the part "@" (else the part key), "." and the curve
// key; and its points as "current,time" pairs joined by single spaces.
struct TCurvePoints
{
    QString mstrName;
    QString mstrPoints;
    QString mstrPart; // the Curves key ("@", "LTD", ...)
    QString mstrKey;  // the curve key ("Min", "Center", "Max")
    QList<QPointF> marrAS; // the points as drawn, amperes at the base voltage and seconds
};

// The curves the chart draws for a component, in the order of its curve parts and keys: every curve
// entry linked to a shown series. Hidden curves are left out.
QList<TCurvePoints> DrawnCurvesOf(const TKVLDataObjectDictionary& aobjComponent);

// A number as the points texts write it: at least aintMinDecimals decimals, and as many more as four
// significant digits need (0.0125 s stays 0.0125 instead of becoming 0.01), "." always.
QString PointNumberText(double adblValue, int aintMinDecimals);
// Currents with at least three decimals, times with at least two.
QString CurrentText(double adblAmperes);
QString TimeText(double adblSeconds);
QString CurvePointsText(const QList<QPointF>& aarrAS);

// One grid row: the current and time cells.
struct TCurvePointRow
{
    QString mstrCurrent;
    QString mstrTime;
};
// The rows of a points text; an empty text has none. A text that is not a point array is a
// TKVLConvertError.
QList<TCurvePointRow> CurvePointRows(const QString& astrPoints);
// The points text of grid rows ("current,time" joined by single spaces).
QString CurvePointRowsText(const QList<TCurvePointRow>& aarrRows);

// The file's lines: the header, then one line per row. The header is "A at <V> V,s" for the chart's
// base voltage aintBaseVoltage (the currents are on its axis), "A,s" when it is not set; either way
// two fields, as the custom curve reads them.
QStringList CurvePointsCsvLines(const QList<TCurvePointRow>& aarrRows, int aintBaseVoltage = 0);
// The bytes of a curve point file: the lines in the local code page, CR LF after each.
QByteArray CurvePointsCsvBytes(const QStringList& aarrLines);
// Writes the lines safely (WriteFileSafely): the file appears whole or the old one stays. A failure
// is a TKVLError naming the file.
void WriteCurvePointsCsv(const QString& astrPath, const QStringList& aarrLines);

// The file of one of several curves written from aarrPath ("OUT.csv"): "OUT_<item>_<curve>.csv" in the
// same folder, the curve name made safe for a file name ("sub/x" cannot reach another folder).
QString CurveCsvPath(const QString& astrPath, int aintItem, const QString& astrCurveName);

// The voltage at which the item at aintIndex counts its own amperes: the voltage its curves were
// moved from onto the base voltage's axis (the secondary of the nearest transformer above; for a
// transformer its own primary), or the base voltage where nothing moves them (above every
// transformer, drawing tools, an unset voltage). 0 when the base voltage is unset.
int ItemVoltage(const TKVLDataObjectArray* aobjComponents, int aintBaseVoltage, int aintIndex);

// Every drawn curve of a study with what the whole-study CSV says of it.
struct TStudyCurve
{
    int mintItem = 0; // 1-based position in the diagram
    QString mstrTitle;
    int mintVoltage = 0; // the item's own voltage (ItemVoltage), 0 when unset
    TCurvePoints mobjCurve;
};
// The drawn curves of every item in diagram order (DrawnCurvesOf), titled by the item's class.
QList<TStudyCurve> StudyCurvesOf(ITSNComponentHost& aobjHost, const TKVLDataObjectArray* aobjComponents,
                                 int aintBaseVoltage);
// The whole-study CSV: a header naming the columns and the base voltage, then one line per point:
// item number, title, curve part, band, the item's voltage, the current at the item's voltage, the
// current at the base voltage and the time. Texts are quoted where they hold a comma or a quote.
QStringList StudyPointsCsvLines(const QList<TStudyCurve>& aarrCurves, int aintBaseVoltage);
// Writes those lines safely as UTF-8 with a byte-order mark (spreadsheets then read the titles right)
// and CR LF ends; aarrInputs are files it must not replace. TKVLError naming the file.
void WriteStudyPointsCsv(const QString& astrPath, const QList<TStudyCurve>& aarrCurves, int aintBaseVoltage,
                         const QStringList& aarrInputs = {});

// A CSV file that is not a curve point file. Line is the 1-based line at fault, 0 when the file as a
// whole is (unreadable or empty).
class TCurvePointsCsvError : public TKVLError
{
public:
    TCurvePointsCsvError(int aintLine, const QString& astrMessage)
        : TKVLError(astrMessage), mintLine(aintLine)
    {
    }
    int Line() const noexcept { return mintLine; }

private:
    int mintLine;
};

// Reads a curve point file: a header of two fields (any text), then lines of two numbers. Returns
// the points text of the trimmed fields in file order ("" for a file with only the header) and, when
// asked, the file's lines. Any fault is a TCurvePointsCsvError and nothing is returned.
QString ReadCurvePointsCsv(const QString& astrPath, QStringList* aarrLines = nullptr);
