#include "app/main_window_recovery.h"

#include "app/main_window.h"
#include "app/main_window_history.h"
#include "app/main_window_studies.h"
#include "app/message_dialog.h"
#include "foundation/data_object.h"
#include "foundation/errors.h"
#include "foundation/lang.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <QUndoStack>

TFormMainRecovery::TFormMainRecovery(TFormMain& aobjForm)
    : QObject(&aobjForm), mobjForm(aobjForm), mobjTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("FormMainRecovery"));
    mobjTimer->setObjectName(QStringLiteral("TimerRecovery"));
    mobjWorker.setMaxThreadCount(1);
    connect(mobjTimer, &QTimer::timeout, this, &TFormMainRecovery::WriteIfChanged);
    QUndoStack& lobjStack = mobjForm.History().Stack();
    connect(&lobjStack, &QUndoStack::indexChanged, this, [this] { ++mintChanges; });
    // A study saved, opened or started anew needs no copy: one left behind would be offered after a
    // crash with older work than the file holds.
    connect(&lobjStack, &QUndoStack::cleanChanged, this, [this](bool ablnClean) {
        if (ablnClean)
            Discard();
    });
}

TFormMainRecovery::~TFormMainRecovery()
{
    mobjWorker.waitForDone();
}

bool TFormMainRecovery::Start(const QString& astrFolder, int aintInterval)
{
    mobjFile = std::make_unique<TRecoveryFile>(astrFolder);
    if (!mobjFile->Claim())
        return false; // another running program keeps its copy there
    mobjTimer->start(aintInterval > 0 ? aintInterval : cintDefaultInterval);
    if (!mobjFile->Exists())
        return false;
    const QString strStudy = mobjFile->StudyPath();
    const QString strName = strStudy.isEmpty()
                                ? mobjForm.MultiLang().LabelText(QStringLiteral("NewDocumentName"))
                                : QDir::toNativeSeparators(strStudy);
    const QString strTime = QLocale().toString(mobjFile->Written(), QLocale::ShortFormat);
    const int intAnswer = TFormMessageDialog::MessageDlg(
        MessageFormatOrPlain(mobjForm.MultiLang(), QStringLiteral("ConfirmRecoverStudy"), {strName, strTime}),
        mtConfirmation, mbsYesNo, 0);
    if (intAnswer != mrYes) {
        Discard();
        return false;
    }
    auto* objStudies = mobjForm.findChild<TFormMainStudies*>();
    if (objStudies == nullptr || !objStudies->Document().OpenRecovered(mobjFile->CopyPath(), strStudy))
        return false;
    // Opening it removed the old copy; the recovered study is written again at the next tick.
    mintWritten = ~mintChanges;
    return true;
}

void TFormMainRecovery::WriteIfChanged()
{
    if (!mobjFile || !mobjFile->Claimed() || !mobjForm.IsDocumentModified() || mintWritten == mintChanges)
        return;
    // One write at a time; the next tick catches up.
    if (mobjWorker.activeThreadCount() > 0)
        return;
    // The text is taken here, on the thread that owns the study; compressing and writing it, which
    // is most of the time, happens on the worker.
    const QString strText = mobjForm.DocumentEdit().ToString();
    const QString strStudy = mobjForm.FilePath();
    mintWritten = mintChanges;
    const TRecoveryFile* objFile = mobjFile.get();
    mobjWorker.start([objFile, strText, strStudy] {
        try {
            objFile->Write(strText, strStudy);
        } catch (const TKVLError& objError) {
            qWarning("%s", qUtf8Printable(objError.Message()));
        }
    });
}

void TFormMainRecovery::Wait()
{
    mobjWorker.waitForDone();
}

void TFormMainRecovery::Discard()
{
    Wait();
    if (mobjFile && mobjFile->Claimed())
        mobjFile->Remove();
    mintWritten = mintChanges;
}
