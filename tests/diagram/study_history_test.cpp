#include "diagram/study_history.h"

#include "foundation/data_object.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TKVLDataObject> Parse(const QString& astrText)
{
    auto objDocument = std::make_unique<TKVLDataObject>();
    objDocument->Parse(astrText);
    return objDocument;
}

} // namespace

// A delta turns either version of a dictionary into the other with the entries in their order, so the
// written text is the same byte for byte, whatever the edit did to the entries.
TEST(DictionaryDelta, TurnsEitherVersionIntoTheOtherByteForByte)
{
    const struct
    {
        const char* mstrCase;
        const char* mstrBefore;
        const char* mstrAfter;
    } arrCases[] = {
        {"value changed", R"({"A": 1, "B": "x", "C": true})", R"({"A": 1, "B": "y", "C": true})"},
        {"kind changed", R"({"A": 1, "B": "x"})", R"({"A": [1, 2], "B": null})"},
        {"entry added in the middle", R"({"A": 1, "C": 3})", R"({"A": 1, "B": 2, "C": 3})"},
        {"entry removed", R"({"A": 1, "B": 2, "C": 3})", R"({"A": 1, "C": 3})"},
        {"entries reordered", R"({"A": 1, "B": 2, "C": 3})", R"({"C": 3, "A": 1, "B": 2})"},
        {"repeated keys", R"({"K": 1, "K": 2, "L": 0})", R"({"K": 1, "K": 5, "K": 6, "L": 0})"},
        {"nested change",
         R"({"Properties": {"Rated": "400", "Curves": {"@": {"Min": "1,1 2,2"}}}, "Data": {"M": "x"}})",
         R"({"Properties": {"Rated": "250", "Curves": {"@": {"Min": "1,1 3,3", "Max": "4,4"}}}, "Data": {"M": "x"}})"},
        {"nested entry moved out", R"({"P": {"A": {"B": 1}}, "Q": 2})",
         R"({"Q": 2, "P": {"A": {"B": 2}, "Z": 1}})"},
    };
    for (const auto& c : arrCases) {
        SCOPED_TRACE(c.mstrCase);
        const auto objBefore = Parse(QString::fromUtf8(c.mstrBefore));
        const auto objAfter = Parse(QString::fromUtf8(c.mstrAfter));
        const std::unique_ptr<TDictionaryDelta> objDelta =
            TDictionaryDelta::Make(*objBefore->Data(), *objAfter->Data());
        ASSERT_TRUE(objDelta);
        const auto objWorking = Parse(objBefore->ToString());
        objDelta->Apply(*objWorking->Data(), true);
        EXPECT_EQ(objWorking->ToString(), objAfter->ToString());
        objDelta->Apply(*objWorking->Data(), false);
        EXPECT_EQ(objWorking->ToString(), objBefore->ToString());
    }
    const auto objSame = Parse(R"({"A": {"B": 1}})");
    EXPECT_FALSE(TDictionaryDelta::Make(*objSame->Data(), *objSame->Data()));
}

// A step keeps what changed, not the component: one setting changed in a component with long curves
// costs a few hundred bytes, however large the rest is.
TEST(DictionaryDelta, CostsMemoryInProportionToTheChange)
{
    QString strCurve;
    for (int i = 0; i < 20000; ++i)
        strCurve += QStringLiteral("%1.00,%2.00 ").arg(i).arg(i % 97);
    const QString strText = QStringLiteral(
        R"({"Data": {"Plot": "%1"}, "Properties": {"Rated": "%2", "Curves": {"@": {"Min": "%1"}}}})");
    const auto objBefore = Parse(strText.arg(strCurve, QStringLiteral("400")));
    const auto objAfter = Parse(strText.arg(strCurve, QStringLiteral("250")));
    const std::unique_ptr<TDictionaryDelta> objDelta =
        TDictionaryDelta::Make(*objBefore->Data(), *objAfter->Data());
    ASSERT_TRUE(objDelta);
    EXPECT_GT(objBefore->ToString().size(), 200000);
    EXPECT_LT(objDelta->Bytes(), 1000);

    // A long text that did change is kept compressed.
    const TPackedText objPacked(strCurve);
    EXPECT_EQ(objPacked.Text(), strCurve);
    EXPECT_LT(objPacked.Bytes(), strCurve.toUtf8().size() / 3);
}

// A delta applied to a dictionary that lacks an entry it keeps refuses and leaves it untouched.
TEST(DictionaryDelta, ApplyingToTheWrongDictionaryChangesNothing)
{
    const auto objBefore = Parse(R"({"A": 1, "B": 2})");
    const auto objAfter = Parse(R"({"B": 2, "C": 3})");
    const std::unique_ptr<TDictionaryDelta> objDelta =
        TDictionaryDelta::Make(*objBefore->Data(), *objAfter->Data());
    const auto objOther = Parse(R"({"A": 1, "X": 9})");
    const QString strOther = objOther->ToString();
    EXPECT_THROW(objDelta->Apply(*objOther->Data(), true), TKVLError);
    EXPECT_EQ(objOther->ToString(), strOther);
}
