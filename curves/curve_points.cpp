#include "curves/curve_points.h"

#include "chart/chart_series.h"
#include "foundation/data_object.h"
#include "foundation/number_text.h"
#include "foundation/text_formats.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>

namespace {

constexpr int cintSignificantDigits = 4;
constexpr int cintMaxDecimals = 9;

QString NameOf(const QString& astrPart, const QString& astrKey)
{
    const QString lstrName = astrPart == u"@" ? u"Curve"_qs : astrPart;
    return astrKey.isEmpty() ? lstrName : lstrName + u'.' + astrKey;
}

} // namespace

QList<TCurvePoints> DrawnCurvesOf(const TKVLDataObjectDictionary& aobjComponent)
{
    QList<TCurvePoints> larrCurves;
    const TKVLDataObjectDictionary* lobjProperties = aobjComponent.GetDictionary(u"Properties"_qs);
    const TKVLDataObjectDictionary* lobjCurves = lobjProperties ? lobjProperties->GetDictionary(u"Curves"_qs) : nullptr;
    for (int i = 0; lobjCurves != nullptr && i < lobjCurves->GetCount(); ++i) {
        const TKVLDataObjectDictionary* lobjPart = lobjCurves->GetValueFromIndex(i)->AsDictionary();
        for (int k = 0; lobjPart != nullptr && k < lobjPart->GetCount(); ++k) {
            const auto* lobjSeries = static_cast<const TChartSeries*>(lobjPart->GetValueFromIndex(k)->ObjectReference());
            if (lobjSeries == nullptr || !lobjSeries->Active())
                continue;
            larrCurves.append({NameOf(lobjCurves->GetKey(i), lobjPart->GetKey(k)), CurvePointsText(lobjSeries->Values())});
        }
    }
    return larrCurves;
}

QString PointNumberText(double adblValue, int aintMinDecimals)
{
    int lintDecimals = aintMinDecimals;
    if (adblValue != 0 && std::isfinite(adblValue)) {
        const int lintMagnitude = int(std::floor(std::log10(std::abs(adblValue))));
        lintDecimals = std::clamp(cintSignificantDigits - 1 - lintMagnitude, aintMinDecimals, cintMaxDecimals);
    }
    QString lstrText = QString::number(adblValue, 'f', lintDecimals);
    // Digits beyond the minimum only where they carry something.
    while (lintDecimals > aintMinDecimals && lstrText.endsWith(u'0')) {
        lstrText.chop(1);
        --lintDecimals;
    }
    return lstrText;
}

QString CurrentText(double adblAmperes)
{
    return PointNumberText(adblAmperes, 3);
}

QString TimeText(double adblSeconds)
{
    return PointNumberText(adblSeconds, 2);
}

QString CurvePointsText(const QList<QPointF>& aarrAS)
{
    QStringList larrPairs;
    larrPairs.reserve(aarrAS.size());
    for (const QPointF& p : aarrAS)
        larrPairs.append(CurrentText(p.x()) + u',' + TimeText(p.y()));
    return larrPairs.join(u' ');
}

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

QStringList CurvePointsCsvLines(const QList<TCurvePointRow>& aarrRows)
{
    QStringList larrLines{u"A,s"_qs};
    for (const TCurvePointRow& lrecRow : aarrRows)
        larrLines.append(lrecRow.mstrCurrent + u',' + lrecRow.mstrTime);
    return larrLines;
}

void WriteCurvePointsCsv(const QString& astrPath, const QStringList& aarrLines)
{
    QSaveFile lobjFile(astrPath);
    QByteArray lbytText;
    for (const QString& lstrLine : aarrLines)
        lbytText += lstrLine.toLocal8Bit() + "\r\n";
    if (!lobjFile.open(QIODevice::WriteOnly) || lobjFile.write(lbytText) != lbytText.size() || !lobjFile.commit())
        throw TKVLError(u"The CSV file \""_qs + astrPath + u"\" could not be written: "_qs + lobjFile.errorString());
}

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
