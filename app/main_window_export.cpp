#include "app/main_window_export.h"

#include "app/main_window.h"
#include "app/message_dialog.h"
#include "diagram/document_dialogs.h"
#include "foundation/text_file.h"
#include "output/cad_export.h"
#include "output/cad_report_page.h"
#include "output/select_scale_dialog.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

TFormMainExport::TFormMainExport(TFormMain& aobjForm) : QObject(&aobjForm), mobjForm(aobjForm)
{
    setObjectName(QStringLiteral("FormMainExport"));
    RegisterCadReportPage();
    mobjForm.BindAction(QStringLiteral("ActionMainMenuFile_Export"), [this] { Export(); });
    mobjForm.BindAction(QStringLiteral("ActionToolBarExport"), [this] { Export(); });
}

void TFormMainExport::Export()
{
    const TKVLFmxLang& objLang = mobjForm.MultiLang();
    try {
        const TKVLDataObjectDictionary* objScaleList = mobjForm.ScaleList().Data();
        if (!objScaleList)
            throw TKVLError(objLang.MessageText(QStringLiteral("ErrorScaleListFileNotFound")));
        TExportScaleChoice objChoice;
        const auto SaveOptions = [this] { WriteTextFile(mobjForm.ConfPath(), mobjForm.UserOptions().ToString()); };
        if (!ChooseExportScale(&mobjForm, objLang, *objScaleList, mobjForm.ScaleFolder(), mobjForm.UserOptions(),
                               SaveOptions, objChoice))
            return;
        const TScaleGeometry objGeometry = TScaleGeometry::Read(
            *ScaleEntry(*objScaleList, cstrScaleKindExport, objChoice.mstrScaleKey), objChoice.mstrScaleKey, objLang);

        const QString strExtension = objChoice.mobjFormat.mstrExtension;
        QString strLabel = objLang.LabelText(QStringLiteral("FileType.") + strExtension);
        if (strLabel.isEmpty())
            strLabel = strExtension.toUpper();
        const QString strFilter = QStringLiteral("%1|*.%2").arg(strLabel, strExtension);
        const QString strFolder = mobjForm.IsNewDocument()
                                      ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                      : QFileInfo(mobjForm.FilePath()).absolutePath();
        const QString strName = mobjForm.IsNewDocument() ? QString() : mobjForm.FileNameWithoutExtension();
        QString strPath;
        if (mevtAskFileName) {
            strPath = mevtAskFileName(strFilter, strExtension, strFolder, strName);
        } else {
            TDocumentFileDialogSetup objSetup;
            objSetup.mstrFilter = strFilter;
            objSetup.mstrDefaultSuffix = strExtension;
            objSetup.mstrFolder = strFolder;
            objSetup.mstrFileName = strName;
            strPath = ShowDocumentFileDialog(&mobjForm, false, objSetup);
        }
        if (strPath.isEmpty())
            return;

        TDxfExportSource objSource;
        objSource.mobjComponents = mobjForm.DocumentComponents();
        objSource.mobjCoordinates = &mobjForm.Coordinates();
        objSource.mobjUserOptions = &mobjForm.UserOptions();
        objSource.mobjLang = &objLang;
        TKVLDataObjectArray objNoComponents;
        if (!objSource.mobjComponents)
            objSource.mobjComponents = &objNoComponents;
        objSource.mblnCurveLabels = mobjForm.VisibleCurveLabels();
        objSource.mblnLegend = objChoice.mblnLegend;
        SetSheetAnnotations(
            objSource, mobjForm.DocumentEdit(),
            ScaleSheetSize(*ScaleEntry(*objScaleList, cstrScaleKindExport, objChoice.mstrScaleKey)),
            mobjForm.FileNameWithoutExtension(), QDateTime::currentDateTime());
        ExportDXF(strPath, objChoice.mstrTemplatePath, objSource, objGeometry, objChoice.msetTrimming);
        mobjForm.UpdateUIState();
        mobjForm.UpdateStatusBar();
        TFormMessageDialog::MessageDlg(objLang.MessageText(QStringLiteral("InfoCompleted")), mtInformation, mbsOK, 0);
        if (objChoice.mblnOpenFile)
            QDesktopServices::openUrl(QUrl::fromLocalFile(strPath));
    } catch (const TKVLError& objError) {
        TFormMessageDialog::MessageDlg(objError.Message(), mtError, mbsOK, 0);
    }
}
