// A 2,000-item study made of the shipped examples' items: saving it and opening it again gives back
// the same text, and the file is one valid zlib stream of exactly what the writer writes.

#include "diagram/document.h"

#include "foundation/data_object.h"
#include "foundation/data_object_utf8.h"
#include "foundation/zlib_stream.h"

#include <QTemporaryDir>

#include <zlib.h>

#include <gtest/gtest.h>

namespace {

// The examples' items taken in turn, one of each example, until the study holds aintItems.
void MakeStudy(TKVLDataObject& aobjStudy, int aintItems)
{
    aobjStudy.Parse(R"({"FormatNo": 1, "Caption": "English=`Large`", "Description": "", "Voltage": 6600,
                        "Components": []})");
    TKVLDataObjectArray* objComponents = aobjStudy.Data()->GetArray("Components");
    std::vector<std::unique_ptr<TKVLDataObject>> arrExamples;
    for (const char* pszName : {"motor-feeder", "radial-feeder", "substation"}) {
        arrExamples.push_back(std::make_unique<TKVLDataObject>());
        ParseDocumentUtf8(
            ReadDocumentFileUtf8(QStringLiteral(TSN_SOURCE_DIR "/examples/%1.tsnd").arg(pszName)),
            *arrExamples.back());
    }
    for (int i = 0; objComponents->GetCount() < aintItems; ++i) {
        for (const auto& objExample : arrExamples) {
            const TKVLDataObjectArray* objItems = objExample->Data()->GetArray("Components");
            if (objComponents->GetCount() < aintItems)
                objComponents->Add(objItems->GetValue(i % objItems->GetCount())->Clone());
        }
    }
}

// zlib's own inflater, independent of the one the program reads with.
QByteArray ZlibUncompress(const QByteArray& abytFile, qsizetype aintSize)
{
    QByteArray bytText(aintSize + 1, Qt::Uninitialized);
    uLongf intSize = uLongf(bytText.size());
    const int intResult =
        uncompress(reinterpret_cast<Bytef*>(bytText.data()), &intSize,
                   reinterpret_cast<const Bytef*>(abytFile.constData()), uLong(abytFile.size()));
    EXPECT_EQ(intResult, Z_OK);
    bytText.truncate(qsizetype(intSize));
    return bytText;
}

TEST(LargeStudyTest, SavingAndOpeningTwoThousandItemsGivesBackTheText)
{
    TKVLDataObject objStudy;
    MakeStudy(objStudy, 2000);
    const QByteArray bytText = DataObjectToUtf8(objStudy);
    ASSERT_GT(bytText.size(), 40 * 1024 * 1024); // large enough to cross many compressed pieces
    // The UTF-8 writer writes the writer's text.
    ASSERT_TRUE(bytText == objStudy.ToString().toUtf8());

    QTemporaryDir objDir;
    const QString strPath = objDir.filePath("large.tsnd");
    WriteDocumentFile(strPath, objStudy);
    QFile objFile(strPath);
    ASSERT_TRUE(objFile.open(QIODevice::ReadOnly));
    const QByteArray bytFile = objFile.readAll();
    // One zlib stream of the byte-order mark and the text, for any inflater.
    EXPECT_TRUE(ZlibUncompress(bytFile, bytText.size() + 3) == "\xEF\xBB\xBF" + bytText);
    EXPECT_TRUE(ZlibInflate(bytFile, bytText.size() + 3) == "\xEF\xBB\xBF" + bytText);
    // Compressed in pieces, it is still compressed about as well as in one go (about a third).
    EXPECT_LT(bytFile.size(), bytText.size() / 2);

    TKVLDataObject objOpened;
    ParseDocumentUtf8(ReadDocumentFileUtf8(strPath), objOpened);
    EXPECT_TRUE(objOpened.Data()->Compare(objStudy.Data()));
    EXPECT_TRUE(DataObjectToUtf8(objOpened) == bytText);
}

TEST(LargeStudyTest, ItemsSharingCatalogueDataAreEditedApart)
{
    TKVLDataObject objStudy;
    MakeStudy(objStudy, 60);
    const QByteArray bytText = DataObjectToUtf8(objStudy);
    TKVLDataObject objOpened;
    ParseDocumentUtf8(bytText, objOpened);
    // Items 0 and 21 are the same example item; their Data was parsed once and copied.
    TKVLDataObjectArray* objComponents = objOpened.Data()->GetArray("Components");
    auto DataOf = [objComponents](int aintIndex) {
        return objComponents->GetValue(aintIndex)->AsDictionary()->GetDictionary("Data");
    };
    ASSERT_TRUE(DataOf(0)->Compare(DataOf(21)));
    DataOf(21)->WriteAsString("ModelNo", "EDITED");
    EXPECT_EQ(DataOf(0)->ReadAsString("ModelNo"), objStudy.Data()
                                                      ->GetArray("Components")
                                                      ->GetValue(0)
                                                      ->AsDictionary()
                                                      ->GetDictionary("Data")
                                                      ->ReadAsString("ModelNo"));
    // The edited item is written with its own data, the others with the shared text.
    const QByteArray bytFile = DocumentToFileBytes(objOpened);
    EXPECT_TRUE(ZlibInflate(bytFile, 1 << 30) == "\xEF\xBB\xBF" + DataObjectToUtf8(objOpened));
    EXPECT_TRUE(DataObjectToUtf8(objOpened).contains("\"ModelNo\": \"EDITED\""));
}

} // namespace
