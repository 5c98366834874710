/*
 * Turns the drawn curves of components into point text and CSV files, and reads single-curve CSV
 * files back. DrawnCurvesOf collects the active chart series under Properties.Curves and formats
 * their points with CurrentText and TimeText, both built on PointNumberText. StudyCurvesOf adds an
 * item number, a title and a voltage to each of those curves, and StudyPointsCsvLines turns them
 * into the rows that WriteStudyPointsCsv saves. A single curve goes the other way through
 * CurvePointRows, CurvePointsCsvLines and WriteCurvePointsCsv, and ReadCurvePointsCsv checks such
 * a file and returns its pairs as one space-separated text.
 */
#include "curves/curve_points.h"

#include "chart/chart_series.h"
#include "curves/component_class.h"
#include "curves/voltage_levels.h"
#include "foundation/data_object.h"
#include "foundation/number_text.h"
#include "foundation/safe_write.h"
#include "foundation/text_formats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

// Significant digits PointNumberText aims for; the number of decimals may not go above
// cintMaxDecimals.
constexpr int cintSignificantDigits = 4;
constexpr int cintMaxDecimals = 9;

// The part key "@" is shown as "Curve", and a non-empty key follows after a dot, so part "@" with
// key "A" gives "Curve.A".
QString NameOf(const QString& astrPart, const QString& astrKey)
{
    const QString lstrName = astrPart == u"@" ? u"Curve"_qs : astrPart;
    return astrKey.isEmpty() ? lstrName : lstrName + u'.' + astrKey;
}

} // namespace

// A missing Properties or Curves dictionary, or a part that is not a dictionary, yields no entries
// rather than an error. Null or inactive series are skipped, and the order follows the
// dictionaries' indexes.
QList<TCurvePoints> DrawnCurvesOf(const TKVLDataObjectDictionary& aobjComponent)
{
    QList<TCurvePoints> larrCurves;
    const TKVLDataObjectDictionary* lobjProperties = aobjComponent.GetDictionary(u"Properties"_qs);
    const TKVLDataObjectDictionary* lobjCurves =
        lobjProperties ? lobjProperties->GetDictionary(u"Curves"_qs) : nullptr;
    for (int i = 0; lobjCurves != nullptr && i < lobjCurves->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjPart = lobjCurves->GetValueFromIndex(i)->AsDictionary();
        for (int k = 0; lobjPart != nullptr && k < lobjPart->GetCount(); ++k) {
            const auto* lobjSeries =
                static_cast<const TChartSeries*>(lobjPart->GetValueFromIndex(k)->ObjectReference());
            if (lobjSeries == nullptr || !lobjSeries->Active())
                continue;
            larrCurves.append({NameOf(lobjCurves->GetKey(i), lobjPart->GetKey(k)),
                               CurvePointsText(lobjSeries->Values()), lobjCurves->GetKey(i), lobjPart->GetKey(k),
                               lobjSeries->Values()});
        }
    }
    return larrCurves;
}

// Decimals are 3 minus the decimal exponent, kept between the minimum and 9, and trailing zeros
// are then dropped down to the minimum. For 0.0125 with minimum 2 the exponent is -2, giving 5
// decimals, "0.01250" and then "0.0125". For 0.5 with minimum 2 this gives "0.5000" and then
// "0.50". Zero and non-finite values use the minimum, so 0 gives "0.000" for currents.
QString PointNumberText(double adblValue, int aintMinDecimals)
{
    int lintDecimals = aintMinDecimals;
    if (adblValue != 0 && std::isfinite(adblValue)) {
        const int lintMagnitude = int(std::floor(std::log10(std::abs(adblValue))));
        lintDecimals =
            std::clamp(cintSignificantDigits - 1 - lintMagnitude, aintMinDecimals, cintMaxDecimals);
    }
    QString lstrText = QString::number(adblValue, 'f', lintDecimals);
    // Digits beyond the minimum only where they carry something.
    while (lintDecimals > aintMinDecimals && lstrText.endsWith(u'0')) {
        lstrText.chop(1);
        --lintDecimals;
    }
    return lstrText;
}

// Currents always keep at least three decimals, and times (TimeText) at least two.
QString CurrentText(double adblAmperes)
{
    return PointNumberText(adblAmperes, 3);
}

QString TimeText(double adblSeconds)
{
    return PointNumberText(adblSeconds, 2);
}

// Each point becomes "current,time", and the pairs are joined by single spaces; an empty list
// gives an empty text.
QString CurvePointsText(const QList<QPointF>& aarrAS)
{
    QStringList larrPairs;
    larrPairs.reserve(aarrAS.size());
    for (const QPointF& p : aarrAS)
        larrPairs.append(CurrentText(p.x()) + u',' + TimeText(p.y()));
    return larrPairs.join(u' ');
}

// Blank or whitespace-only text gives no rows without calling the parser. Parsed points are
// reformatted, so rows carry the same decimals as CurvePointsText.
QList<TCurvePointRow> CurvePointRows(const QString& astrPoints)
{
    QList<TCurvePointRow> larrRows;
    if (astrPoints.trimmed().isEmpty())
        return larrRows;
    for (const QPointF& p : TKVLPointFHelper::XYArrayFromString(astrPoints))
        larrRows.append({CurrentText(p.x()), TimeText(p.y())});
    return larrRows;
}

QString CurvePointRowsText(const QList<TCurvePointRow>& aarrRows)
{
    QStringList larrPairs;
    for (const TCurvePointRow& lrecRow : aarrRows)
        larrPairs.append(lrecRow.mstrCurrent + u',' + lrecRow.mstrTime);
    return larrPairs.join(u' ');
}

// The heading names the base voltage only when it is positive; otherwise it is "A,s". Data rows
// are joined without CSV quoting.
QStringList CurvePointsCsvLines(const QList<TCurvePointRow>& aarrRows, int aintBaseVoltage)
{
    QStringList larrLines{aintBaseVoltage > 0 ? u"A at %1 V,s"_qs.arg(aintBaseVoltage) : u"A,s"_qs};
    for (const TCurvePointRow& lrecRow : aarrRows)
        larrLines.append(lrecRow.mstrCurrent + u',' + lrecRow.mstrTime);
    return larrLines;
}

// Lines are encoded in the local 8-bit encoding, each ended by CRLF including the last.
// ReadCurvePointsCsv decodes the same way and drops the empty line after the final break.
QByteArray CurvePointsCsvBytes(const QStringList& aarrLines)
{
    QByteArray lbytText;
    for (const QString& lstrLine : aarrLines)
        lbytText += lstrLine.toLocal8Bit() + "\r\n";
    return lbytText;
}

void WriteCurvePointsCsv(const QString& astrPath, const QStringList& aarrLines)
{
    WriteFileSafely(astrPath, CurvePointsCsvBytes(aarrLines));
}

// The file sits next to astrPath. Its name is the path's name without its last suffix, the item
// and the curve name with dots turned into underscores before SafeFileNamePart. For example,
// "plan.dat", item 3 and "Curve.A" give "plan_3_" plus the safe form of "Curve_A", plus ".csv".
QString CurveCsvPath(const QString& astrPath, int aintItem, const QString& astrCurveName)
{
    const QFileInfo lobjInfo(astrPath);
    QString lstrName = astrCurveName;
    lstrName.replace(u'.', u'_');
    return lobjInfo.dir().filePath(u"%1_%2_%3.csv"_qs.arg(lobjInfo.completeBaseName())
                                       .arg(aintItem)
                                       .arg(SafeFileNamePart(lstrName)));
}

// A non-positive base, a missing array or an index out of range gives the base clamped at zero. A
// component without Data or in the TOOLS category gives the base.
int ItemVoltage(const TKVLDataObjectArray* aobjComponents, int aintBaseVoltage, int aintIndex)
{
    if (aintBaseVoltage <= 0 || aobjComponents == nullptr || aintIndex < 0 || aintIndex >= aobjComponents->GetCount())
        return std::max(aintBaseVoltage, 0);
    const TKVLDataObjectDictionary* lobjComponent = aobjComponents->GetValue(aintIndex)->AsDictionary();
    const TKVLDataObjectDictionary* lobjData = lobjComponent ? lobjComponent->GetDictionary(u"Data"_qs) : nullptr;
    if (lobjData == nullptr || lobjData->ReadAsString(u"Category"_qs) == u"TOOLS")
        return aintBaseVoltage;
    const TTSNVoltageInfo lrecVoltage = VoltageFromIndex(aobjComponents, aintBaseVoltage, aintIndex);
    // The same rules as the shift of the curves (ShiftCurveToBaseVoltage), a transformer's inrush
    // being drawn at its primary side.
    const bool lblnTransformer = IsTransformerComponent(*lobjComponent);
    const int lintOwn = lblnTransformer ? lrecVoltage.mintPrimaryVoltage : lrecVoltage.mintSecondaryVoltage;
    // A transformer does not count itself among the transformers above it, so a transformer with a
    // count of 1 has none above and falls back to the base voltage.
    const int lintAbove = lblnTransformer ? lrecVoltage.mintTransformerCount - 1 : lrecVoltage.mintTransformerCount;
    return lintAbove > 0 && lintOwn > 0 ? lintOwn : aintBaseVoltage;
}

// Components that are not dictionaries or have no drawn curves are skipped, but item numbers stay
// the 1-based array positions, so skipped components leave gaps. The title comes from the
// component class, then from ModelNo, and may stay empty.
QList<TStudyCurve> StudyCurvesOf(ITSNComponentHost& aobjHost, const TKVLDataObjectArray* aobjComponents,
                                 int aintBaseVoltage)
{
    QList<TStudyCurve> larrCurves;
    for (int i = 0; aobjComponents != nullptr && i < aobjComponents->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjComponent = aobjComponents->GetValue(i)->AsDictionary();
        if (lobjComponent == nullptr)
            continue;
        const QList<TCurvePoints> larrDrawn = DrawnCurvesOf(*lobjComponent);
        if (larrDrawn.isEmpty())
            continue;
        QString lstrTitle;
        if (TTSNComponentClassPtr lobjClass = TTSNComponentFactory::GetInstanceOfComponent(aobjHost, *lobjComponent))
            lstrTitle = lobjClass->ComponentTitle(*lobjComponent);
        const TKVLDataObjectDictionary* lobjData = lobjComponent->GetDictionary(u"Data"_qs);
        if (lstrTitle.isEmpty() && lobjData != nullptr)
            lstrTitle = lobjData->ReadAsString(u"ModelNo"_qs);
        const int lintVoltage = ItemVoltage(aobjComponents, aintBaseVoltage, i);
        for (const TCurvePoints& lobjCurve : larrDrawn)
            larrCurves.append({i + 1, lstrTitle, lintVoltage, lobjCurve});
    }
    return larrCurves;
}

namespace {

// A CSV field: quoted when it holds a separator, a quote or a line break.
QString CsvField(const QString& astrText)
{
    // Inner quotes are doubled inside the quoted field, so a"b becomes "a""b".
    if (!astrText.contains(u',') && !astrText.contains(u'"') && !astrText.contains(u'\n') &&
        !astrText.contains(u'\r'))
        return astrText;
    return u'"' + QString(astrText).replace(u"\""_qs, u"\"\""_qs) + u'"';
}

} // namespace

// Writes one row per point, all of a curve's rows sharing the same prefix. The Voltage column is
// empty when the item voltage is unknown, and then the ratio is 1.
QStringList StudyPointsCsvLines(const QList<TStudyCurve>& aarrCurves, int aintBaseVoltage)
{
    const QString lstrBase =
        aintBaseVoltage > 0 ? u"Current [A] at %1 V (base)"_qs.arg(aintBaseVoltage) : u"Current [A] at base voltage"_qs;
    QStringList larrLines{u"Item,Title,Curve,Band,Voltage [V],Current [A] at item voltage,"_qs + lstrBase +
                          u",Time [s]"_qs};
    for (const TStudyCurve& lrecCurve : aarrCurves) {
        const QString& lstrPart = lrecCurve.mobjCurve.mstrPart;
        const QString lstrPrefix = QString::number(lrecCurve.mintItem) + u',' + CsvField(lrecCurve.mstrTitle) + u',' +
                                   CsvField(lstrPart == u"@" ? u"Curve"_qs : lstrPart) + u',' +
                                   CsvField(lrecCurve.mobjCurve.mstrKey) + u',' +
                                   (lrecCurve.mintVoltage > 0 ? QString::number(lrecCurve.mintVoltage) : QString()) +
                                   u',';
        // Amperes at the item's voltage: the base-voltage amperes scaled back by base / item.
        const double ldblToItem = lrecCurve.mintVoltage > 0 && aintBaseVoltage > 0
                                      ? double(aintBaseVoltage) / lrecCurve.mintVoltage
                                      : 1.0;
        for (const QPointF& p : lrecCurve.mobjCurve.marrAS)
            larrLines.append(lstrPrefix + CurrentText(p.x() * ldblToItem) + u',' + CurrentText(p.x()) + u',' +
                             TimeText(p.y()));
    }
    return larrLines;
}

void WriteStudyPointsCsv(const QString& astrPath, const QList<TStudyCurve>& aarrCurves, int aintBaseVoltage,
                         const QStringList& aarrInputs)
{
    // Unlike the single-curve CSV, this text is UTF-8 behind a byte order mark, with every line
    // ended by CRLF.
    const QString lstrText = StudyPointsCsvLines(aarrCurves, aintBaseVoltage).join(u"\r\n"_qs) + u"\r\n"_qs;
    WriteFileSafely(astrPath, "\xEF\xBB\xBF" + lstrText.toUtf8(), aarrInputs);
}

// Error line numbers are 1-based, and 0 marks a fault of the whole file. Only the heading's field
// count is checked, not its words. Each later line needs exactly two fields, so a blank line
// inside the data fails. The returned pairs keep the file's own trimmed number spellings.
// aarrLines receives every line, heading included, without CRs.
QString ReadCurvePointsCsv(const QString& astrPath, QStringList* aarrLines)
{
    QFile lobjFile(astrPath);
    if (!lobjFile.open(QIODevice::ReadOnly))
        throw TCurvePointsCsvError(0, u"The file could not be read: "_qs + lobjFile.errorString());
    QByteArray lbytText = lobjFile.readAll();
    if (lbytText.startsWith("\xEF\xBB\xBF"))
        lbytText.remove(0, 3); // a spreadsheet's UTF-8 mark
    QStringList larrLines = QString::fromLocal8Bit(lbytText).split(u'\n');
    // The end of the last line is not a line of its own.
    if (!larrLines.isEmpty() && larrLines.last().isEmpty())
        larrLines.removeLast();
    for (QString& lstrLine : larrLines) {
        if (lstrLine.endsWith(u'\r'))
            lstrLine.chop(1);
    }
    if (larrLines.isEmpty())
        throw TCurvePointsCsvError(0, u"The file is empty."_qs);
    if (larrLines.first().split(u',').size() != 2)
        throw TCurvePointsCsvError(1, u"the heading line must have two fields"_qs);

    QStringList larrPairs;
    for (qsizetype i = 1; i < larrLines.size(); ++i) {
        const QStringList larrFields = larrLines.at(i).split(u',');
        const int lintLine = int(i) + 1;
        if (larrFields.size() != 2)
            throw TCurvePointsCsvError(lintLine, u"two fields separated by a comma are expected"_qs);
        const QString lstrCurrent = larrFields.at(0).trimmed();
        const QString lstrTime = larrFields.at(1).trimmed();
        try {
            // Non-finite values are thrown as TKVLError, so the catch reports them exactly like
            // text StrToFloat cannot parse.
            if (!std::isfinite(StrToFloat(lstrCurrent)) || !std::isfinite(StrToFloat(lstrTime)))
                throw TKVLError(QString());
        } catch (const TKVLError&) {
            throw TCurvePointsCsvError(lintLine, u"both fields must be numbers"_qs);
        }
        larrPairs.append(lstrCurrent + u',' + lstrTime);
    }
    if (aarrLines != nullptr)
        *aarrLines = larrLines;
    return larrPairs.join(u' ');
}
