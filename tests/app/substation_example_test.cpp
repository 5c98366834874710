/*
 * Checks the shipped example studies. Every packed .tsnd must match, byte for byte, what the
 * command-line pack of its .txt produces. The substation study's 400 V curves must be the radial
 * feeder's curves for the same model moved left by the decade shift of the 6600/400 V ratio, and
 * its transformer curve must start at a given current and time. Helpers find a component by model
 * number and read one stored curve from its properties.
 */
#include "app/cli_commands.h"

#include "curves/chart_coordinates.h"
#include "diagram/document.h"
#include "foundation/data_object.h"
#include "foundation/text_formats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString cstrSubstationStudy = QStringLiteral(TSN_SOURCE_DIR "/examples/substation.tsnd");
const QString cstrFeederStudy = QStringLiteral(TSN_SOURCE_DIR "/examples/radial-feeder.tsnd");

// Raw bytes are needed for the byte-for-byte comparison; a file that cannot be opened gives an
// empty array, which then shows as a mismatch.
QByteArray ReadBytes(const QString& astrPath)
{
    QFile objFile(astrPath);
    return objFile.open(QIODevice::ReadOnly) ? objFile.readAll() : QByteArray();
}

// Returns the first component whose Data.ModelNo matches, or null when none matches or the study
// has no Components array.
const TKVLDataObjectDictionary* ComponentOf(const TKVLDataObject& aobjStudy, const QString& astrModelNo)
{
    const TKVLDataObjectArray* objComponents = aobjStudy.Data()->GetArray("Components");
    for (int i = 0; objComponents && i < objComponents->GetCount(); ++i) {
        const TKVLDataObjectDictionary* objComponent = objComponents->GetValue(i)->AsDictionary();
        if (objComponent->FindAndReadAsString("Data.ModelNo") == astrModelNo)
            return objComponent;
    }
    return nullptr;
}

// Reads the curve stored under Properties.Curves.@ with the key Min, Center or Max and turns its
// text into points.
TPointFArray StoredCurve(const TKVLDataObjectDictionary& aobjComponent, const QString& astrKey)
{
    return TKVLPointFHelper::XYArrayFromString(aobjComponent.FindAndReadAsString("Properties.Curves.@." + astrKey));
}

} // namespace

// Every example is packed from its readable text with the catalogue's data and curves, so opening it
// computes exactly the curves it holds.
TEST(Examples, EveryExampleIsUpToDateWithItsText)
{
    const QDir objExamples(QStringLiteral(TSN_SOURCE_DIR "/examples"));
    // Sorting by name keeps the order of failures stable; at least three example texts are
    // expected.
    const QStringList arrTexts = objExamples.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    EXPECT_GE(arrTexts.size(), 3);
    for (const QString& strText : arrTexts) {
        SCOPED_TRACE(strText.toStdString());
        // completeBaseName drops only the last suffix, so substation.txt gives substation.tsnd
        // beside it.
        const QString strStudy = QFileInfo(strText).completeBaseName() + QStringLiteral(".tsnd");
        QTemporaryDir objDir;
        QString strOut, strErr;
        QTextStream objOut(&strOut), objErr(&strErr);
        TCliStreams objStreams{objOut, objErr};
        const QString strPacked = objDir.filePath(strStudy);
        ASSERT_EQ(RunCli({"pack", "--catalogue", "--draw", objExamples.filePath(strText), strPacked}, objStreams),
                  cintCliOk);
        // The stream buffers its text, so it is flushed before strErr is read; any error output
        // fails the case.
        objErr.flush();
        EXPECT_TRUE(strErr.isEmpty()) << strErr.toStdString();
        EXPECT_EQ(ReadBytes(strPacked), ReadBytes(objExamples.filePath(strStudy)))
            << "rebuild it with: tessarine-cli pack --catalogue --draw examples/" << strText.toStdString()
            << " examples/" << strStudy.toStdString();
    }
}

// The 400 A feeder of the 400 V radial feeder and of the substation, whose chart is scaled to its
// 6600 V feeder: the same breaker below the 6600/400 V transformer lies log10(6600/400) decades left.
TEST(SubstationExample, LowVoltageCurvesAreDrawnAtTheFeederVoltage)
{
    TKVLDataObject objSubstation, objFeeder;
    ParseDocumentText(ReadDocumentFile(cstrSubstationStudy), objSubstation);
    ParseDocumentText(ReadDocumentFile(cstrFeederStudy), objFeeder);
    EXPECT_EQ(objSubstation.ReadAsInteger("Voltage"), 6600);
    const TKVLDataObjectDictionary* objLow = ComponentOf(objSubstation, "KM-400");
    const TKVLDataObjectDictionary* objReference = ComponentOf(objFeeder, "KM-400");
    ASSERT_TRUE(objLow && objReference);
    EXPECT_EQ(objLow->FindAndReadAsString("Properties.SecondaryVoltage"), "400");
    // Worked number: 6600/400 = 16.5 and log10(16.5) is about 1.2175, so each point's x must be
    // smaller by about 1.2175 decade sizes.
    const double dblShift = -TChartCoordinates().DecadeSize() * std::log10(6600.0 / 400.0);
    for (const QString strKey : {"Min", "Center", "Max"}) {
        const TPointFArray arrLow = StoredCurve(*objLow, strKey);
        const TPointFArray arrReference = StoredCurve(*objReference, strKey);
        ASSERT_EQ(arrLow.size(), arrReference.size());
        ASSERT_FALSE(arrLow.isEmpty());
        for (qsizetype i = 0; i < arrLow.size(); ++i) {
            // X must differ by the shift within 0.0101, and y must match within 0.0051.
            EXPECT_NEAR(arrLow[i].x() - arrReference[i].x(), dblShift, 0.0101) << i;
            EXPECT_NEAR(arrLow[i].y(), arrReference[i].y(), 0.0051) << i;
        }
    }
    // The transformer's inrush: the rated-current line at 87.48 A from 5 s down, on the 6600 V axis.
    const TKVLDataObjectDictionary* objTransformer = ComponentOf(objSubstation, "Transformer");
    ASSERT_TRUE(objTransformer);
    const TPointFArray arrInrush = StoredCurve(*objTransformer, "Center");
    ASSERT_GE(arrInrush.size(), 3);
    // XYtoAS turns the first stored point back into amperes and seconds, the top of the line
    // checked below.
    const QPointF recTop = TChartCoordinates().XYtoAS(arrInrush.first());
    EXPECT_NEAR(recTop.x(), 87.48, 0.02);
    EXPECT_NEAR(recTop.y(), 5.0, 0.01);
}
