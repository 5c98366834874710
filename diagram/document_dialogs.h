#pragma once

// The document's own dialogs: the diagram properties (caption, description and title block of the
// study) and the
// notification list shown when an opened study holds components the catalogue has changed since.

#include "diagram/document.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TKVLFmxLang;

class TFormDiagramProperty : public QDialog
{
    Q_OBJECT
public:
    static constexpr int cintMaxCaptionLength = 255;
    static constexpr int cintMaxDescriptionLength = 1023;

    // Translated by its form name when a language is given.
    explicit TFormDiagramProperty(QWidget* aobjOwner, const TKVLFmxLang* aobjLang = nullptr);

    QString Caption() const;
    void SetCaption(const QString& astrCaption);
    // The description as lines joined by line feeds.
    QString Description() const;
    void SetDescription(const QString& astrDescription);
    // The title block fields, one edit box each.
    TTitleBlock TitleBlock() const;
    void SetTitleBlock(const TTitleBlock& aobjTitleBlock);
    // All of it at once (the description as the memo shows it).
    TDiagramProperties Properties() const;
    void SetProperties(const TDiagramProperties& aobjProperties);
    QLineEdit* EditTitleBlock(TTitleBlock::TField aenmField) const
    {
        return marrTitleBlock[std::size_t(aenmField)];
    }

    QLineEdit* EditCaption() const { return mobjEditCaption; }
    QPlainTextEdit* MemoDescription() const { return mobjMemoDescription; }
    QPushButton* ButtonOk() const { return mobjButtonOk; }
    QPushButton* ButtonCancel() const { return mobjButtonCancel; }

protected:
    bool eventFilter(QObject* aobjWatched, QEvent* aobjEvent) override;

private:
    void LimitDescription();

    QLineEdit* mobjEditCaption = nullptr;
    QPlainTextEdit* mobjMemoDescription = nullptr;
    std::array<QLineEdit*, TTitleBlock::tbfCount> marrTitleBlock{};
    QPushButton* mobjButtonOk = nullptr;
    QPushButton* mobjButtonCancel = nullptr;
};

class TFormUpdateComponentList : public QDialog
{
    Q_OBJECT
public:
    static constexpr int cintMinClientWidth = 720;
    static constexpr int cintMinClientHeight = 320;

    explicit TFormUpdateComponentList(QWidget* aobjOwner, const TKVLFmxLang* aobjLang = nullptr);

    void SetRows(const std::vector<TTSNUpdateListRow>& aarrRows);
    QTableWidget* StringGridList() const { return mobjStringGridList; }
    QPushButton* ButtonOk() const { return mobjButtonOk; }

private:
    QTableWidget* mobjStringGridList = nullptr;
    QLabel* mobjLabelList = nullptr;
    QPushButton* mobjButtonOk = nullptr;
};

// Shows a file dialog for documents with the setup's filter (the first selected), folder, name and
// default suffix; the chosen path, or an empty text when cancelled.
QString ShowDocumentFileDialog(QWidget* aobjOwner, bool ablnOpen, const TDocumentFileDialogSetup& aobjSetup,
                               const QString& astrTitle = QString());
