#pragma once

// The study's title block: the fields a drawing office puts in the corner of every sheet. They live in
// the study under "TitleBlock" as plain texts; a study that never had them has no such key, and one
// whose fields are all emptied loses it again, so that it saves exactly as it was.

#include <QString>

#include <array>

class TKVLDataObjectDictionary;

struct TTitleBlock
{
    // The stored keys, in the order the dialog and the printed block show them.
    enum TField
    {
        tbfProject,
        tbfClient,
        tbfEngineer,
        tbfCheckedBy,
        tbfDate,
        tbfRevision,
        tbfDrawingNo,
        tbfCount
    };
    std::array<QString, tbfCount> marrValues;

    static const char* Key(TField aenmField);
    // The language label that names the field ("TitleBlock.Project", …).
    static QString LabelKey(TField aenmField);
    // The dialog's edit box for the field ("EditProject", …).
    static QString EditName(TField aenmField);

    const QString& Value(TField aenmField) const { return marrValues[std::size_t(aenmField)]; }
    void SetValue(TField aenmField, const QString& astrValue)
    {
        marrValues[std::size_t(aenmField)] = astrValue;
    }
    bool IsEmpty() const;
    bool operator==(const TTitleBlock& aobjOther) const = default;

    // Reads "TitleBlock" of the study's root; a missing key or field reads as empty, a value that is
    // no text reads as its text form.
    static TTitleBlock Read(const TKVLDataObjectDictionary& aobjRoot);
    // Writes the fields under "TitleBlock", or removes the key when every field is empty.
    void Write(TKVLDataObjectDictionary& aobjRoot) const;
};
