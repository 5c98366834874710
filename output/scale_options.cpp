/*
 * Reads and writes the user's remembered preview and export choices in the user options data
 * object, under "PreviewOptions" and "ExportOptions". The getters tolerate missing sections and
 * members of another kind, falling back to defaults; the setters create a section where one is
 * missing, replace sections and members of another kind, then write. Scale names are stored as
 * multi-language text: only the current language's part is read, and when writing, the old text is
 * read first and just that part replaced through TKVLFmxLang, so the choices remembered for other
 * languages survive.
 */
#include "output/scale_options.h"

#include "foundation/data_object.h"
#include "foundation/lang.h"

namespace {

// A flag of a sub-dictionary; a missing flag, or one of another kind, reads as astrDefault.
bool ReadFlag(const TKVLDataObjectDictionary* aobjParent, const QString& astrKey, bool ablnDefault)
{
    // The Exists check lets a missing flag take its default, which matters for trimming, where
    // that default is true.
    if (aobjParent == nullptr || !aobjParent->Exists(astrKey))
        return ablnDefault;
    try {
        return aobjParent->ReadAsBoolean(astrKey, ablnDefault);
    } catch (const TKVLError&) {
        return ablnDefault;
    }
}

QString ReadText(const TKVLDataObjectDictionary* aobjParent, const QString& astrKey)
{
    if (aobjParent == nullptr)
        return QString();
    try {
        return aobjParent->ReadAsString(astrKey);
    } catch (const TKVLError&) {
        return QString();
    }
}

// The dictionary under that key, replacing a value of another kind.
TKVLDataObjectDictionary& EnsureDictionary(TKVLDataObjectDictionary& aobjParent, const QString& astrKey)
{
    // A "PreviewOptions" member holding, for example, a string is removed and replaced by an empty
    // dictionary, so its old value is lost.
    if (TKVLDataObjectDictionary* objExisting = aobjParent.GetDictionary(astrKey))
        return *objExisting;
    if (aobjParent.Exists(astrKey))
        aobjParent.Remove(astrKey);
    return *aobjParent.AddDictionary(astrKey);
}

// Flags are written as booleans whatever the file held before.
void WriteFlag(TKVLDataObjectDictionary& aobjParent, const QString& astrKey, bool ablnValue)
{
    // A member of another kind is removed first, so the flag is written fresh as a boolean.
    if (TKVLDataObjectItem* objOld = aobjParent.GetValue(astrKey); objOld && !objOld->IsBoolean())
        aobjParent.Remove(astrKey);
    aobjParent.WriteAsBoolean(astrKey, ablnValue);
}

void WriteText(TKVLDataObjectDictionary& aobjParent, const QString& astrKey, const QString& astrValue)
{
    if (TKVLDataObjectItem* objOld = aobjParent.GetValue(astrKey); objOld && !objOld->IsString())
        aobjParent.Remove(astrKey);
    aobjParent.WriteAsString(astrKey, astrValue);
}

QString LanguagePart(const QString& astrMultiLang, const QString& astrLanguage)
{
    return TKVLFmxLang::GetLocaleText(astrMultiLang, astrLanguage, true);
}

} // namespace

TPreviewOptions GetPreviewOptions(const TKVLDataObject& aobjUserOptions, const QString& astrLanguage)
{
    TPreviewOptions objOptions;
    const TKVLDataObjectDictionary* objPreview = aobjUserOptions.Data()->GetDictionary("PreviewOptions");
    // Without a "PreviewOptions" section, the options are returned as default-constructed.
    if (objPreview == nullptr)
        return objOptions;
    const TKVLDataObjectDictionary* objPages = objPreview->GetDictionary("PrintPages");
    objOptions.mblnChartPage = ReadFlag(objPages, "Chart", false);
    objOptions.mblnDiagramPage = ReadFlag(objPages, "Diagram", false);
    objOptions.mblnCADPage = ReadFlag(objPages, "CAD", false);
    // Only this language's part of the stored name is returned; ChooseScaleRow then falls back to
    // the default row when it names no listed entry.
    objOptions.mstrScaleName = LanguagePart(ReadText(objPreview, "PrintScale"), astrLanguage);
    const TKVLDataObjectDictionary* objColors = objPreview->GetDictionary("PrintColor");
    objOptions.mblnScaleColor = ReadFlag(objColors, "Scale", false);
    objOptions.mblnCurveColor = ReadFlag(objColors, "Curve", false);
    return objOptions;
}

void SetPreviewOptions(TKVLDataObject& aobjUserOptions, const QString& astrLanguage,
                       const TPreviewOptions& aobjOptions)
{
    TKVLDataObjectDictionary& objPreview = EnsureDictionary(*aobjUserOptions.Data(), "PreviewOptions");
    TKVLDataObjectDictionary& objPages = EnsureDictionary(objPreview, "PrintPages");
    WriteFlag(objPages, "Chart", aobjOptions.mblnChartPage);
    WriteFlag(objPages, "Diagram", aobjOptions.mblnDiagramPage);
    WriteFlag(objPages, "CAD", aobjOptions.mblnCADPage);
    // The old text must be read before writing so that the other languages' parts are carried over
    // into the new value.
    WriteText(objPreview, "PrintScale",
              TKVLFmxLang::SetLocaleText(ReadText(&objPreview, "PrintScale"), astrLanguage,
                                         aobjOptions.mstrScaleName));
    TKVLDataObjectDictionary& objColors = EnsureDictionary(objPreview, "PrintColor");
    WriteFlag(objColors, "Scale", aobjOptions.mblnScaleColor);
    WriteFlag(objColors, "Curve", aobjOptions.mblnCurveColor);
}

TExportOptions GetExportOptions(const TKVLDataObject& aobjUserOptions, const QString& astrLanguage)
{
    TExportOptions objOptions;
    const TKVLDataObjectDictionary* objExport = aobjUserOptions.Data()->GetDictionary("ExportOptions");
    // objTrimming is null when "ExportOptions" is missing; ReadFlag and ReadText accept null, so
    // that case gives every side trimmed and the other values false or empty.
    const TKVLDataObjectDictionary* objTrimming = objExport ? objExport->GetDictionary("Trimming") : nullptr;
    objOptions.mstrScaleName = LanguagePart(ReadText(objExport, "ExportScale"), astrLanguage);
    objOptions.mstrVersion = ReadText(objExport, "Version");
    objOptions.msetTrimming = 0;
    const std::pair<const char*, int> arrSides[] = {
        {"Top", tsTop}, {"Left", tsLeft}, {"Bottom", tsBottom}, {"Right", tsRight}};
    // Trimming {"Top": false} sets Left, Bottom and Right; a side that is missing counts as
    // trimmed.
    for (const auto& [strSide, intBit] : arrSides)
        if (ReadFlag(objTrimming, strSide, true))
            objOptions.msetTrimming |= intBit;
    objOptions.mblnOpenFile = ReadFlag(objExport, "OpenFile", false);
    objOptions.mblnLegend = ReadFlag(objExport, "Legend", false);
    return objOptions;
}

void SetExportOptions(TKVLDataObject& aobjUserOptions, const QString& astrLanguage,
                      const TExportOptions& aobjOptions)
{
    TKVLDataObjectDictionary& objExport = EnsureDictionary(*aobjUserOptions.Data(), "ExportOptions");
    WriteText(objExport, "ExportScale",
              TKVLFmxLang::SetLocaleText(ReadText(&objExport, "ExportScale"), astrLanguage,
                                         aobjOptions.mstrScaleName));
    // The version is stored as is, without language parts, and ChooseFormatRow matches it against
    // the formats' versions.
    WriteText(objExport, "Version", aobjOptions.mstrVersion);
    TKVLDataObjectDictionary& objTrimming = EnsureDictionary(objExport, "Trimming");
    // All four sides are written each time, so a file that held only some of them ends up with
    // every side as an explicit boolean.
    WriteFlag(objTrimming, "Top", (aobjOptions.msetTrimming & tsTop) != 0);
    WriteFlag(objTrimming, "Right", (aobjOptions.msetTrimming & tsRight) != 0);
    WriteFlag(objTrimming, "Bottom", (aobjOptions.msetTrimming & tsBottom) != 0);
    WriteFlag(objTrimming, "Left", (aobjOptions.msetTrimming & tsLeft) != 0);
    WriteFlag(objExport, "OpenFile", aobjOptions.mblnOpenFile);
    // Written only once chosen, so that an options file without a legend stays as it was.
    if (aobjOptions.mblnLegend || objExport.Exists("Legend"))
        WriteFlag(objExport, "Legend", aobjOptions.mblnLegend);
}
