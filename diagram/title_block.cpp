/*
 * Reads and writes the title-block fields as text entries of a "TitleBlock" dictionary in the
 * study root, keyed by carrKeys in TField order. Read leaves missing fields empty. Write removes
 * the dictionary when every field is blank after trimming; otherwise it writes all fields, empty
 * ones included.
 */
#include "diagram/title_block.h"

#include "foundation/data_object.h"

#include <algorithm>

namespace {

constexpr const char* cstrTitleBlockKey = "TitleBlock";
// Indexed by TField, so the order here must match the enum's, and a field added there needs its
// key at the same place.
constexpr std::array<const char*, TTitleBlock::tbfCount> carrKeys{
    "Project", "Client", "Engineer", "CheckedBy", "Date", "Revision", "DrawingNo"};

} // namespace

const char* TTitleBlock::Key(TField aenmField)
{
    // aenmField must be a real field; tbfCount would index past the array.
    return carrKeys[std::size_t(aenmField)];
}

QString TTitleBlock::LabelKey(TField aenmField)
{
    // For example, tbfDate gives "TitleBlock.Date".
    return QStringLiteral("TitleBlock.") + QLatin1String(Key(aenmField));
}

QString TTitleBlock::EditName(TField aenmField)
{
    return QStringLiteral("Edit") + QLatin1String(Key(aenmField));
}

bool TTitleBlock::IsEmpty() const
{
    // Whitespace-only values count as empty, so Write removes a block that holds only blanks.
    return std::all_of(marrValues.begin(), marrValues.end(),
                       [](const QString& astrValue) { return astrValue.trimmed().isEmpty(); });
}

TTitleBlock TTitleBlock::Read(const TKVLDataObjectDictionary& aobjRoot)
{
    TTitleBlock objBlock;
    const TKVLDataObjectDictionary* objStored = aobjRoot.GetDictionary(QLatin1String(cstrTitleBlockKey));
    if (objStored == nullptr)
        return objBlock;
    for (int i = 0; i < tbfCount; ++i) {
        const TKVLDataObjectItem* objValue = objStored->GetValue(QLatin1String(carrKeys[std::size_t(i)]));
        if (objValue)
            objBlock.marrValues[std::size_t(i)] = objValue->GetAsString();
    }
    return objBlock;
}

void TTitleBlock::Write(TKVLDataObjectDictionary& aobjRoot) const
{
    const QString strKey = QLatin1String(cstrTitleBlockKey);
    if (IsEmpty()) {
        if (aobjRoot.Exists(strKey))
            aobjRoot.Remove(strKey);
        return;
    }
    TKVLDataObjectDictionary* objStored = aobjRoot.GetDictionary(strKey);
    // A "TitleBlock" entry that is no dictionary is removed before a dictionary is added in its
    // place.
    if (objStored == nullptr) {
        if (aobjRoot.Exists(strKey))
            aobjRoot.Remove(strKey);
        objStored = aobjRoot.AddDictionary(strKey);
    }
    for (int i = 0; i < tbfCount; ++i)
        objStored->WriteAsString(QLatin1String(carrKeys[std::size_t(i)]), marrValues[std::size_t(i)]);
}
