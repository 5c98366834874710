#pragma once

// The base of every settings dialog. It carries what all of them share: the component object and
// its class, the edit mode, the remembered position, the update notice for components whose
// catalogue entry changed, numeric input (validation, stepping, hint callout), lock boxes, the
// common groups (model information, caption and description, transformation, curve colour, curve
// visibility) and the OK / Apply / Cancel flow with its modal results.

#include "curves/component_class.h"
#include "curves/voltage_levels.h"
#include "foundation/lang.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TCalloutPanel;
class TColorButton;
class TLockCheckBox;
class TLockCover;
class TNoticeImage;
class TNumberBox;

// Where a dialog goes when it reopens at a remembered position: moved just as far as needed to lie
// wholly inside the available screen area (a screen may have been removed since).
QPoint KeepOnScreen(const QPoint& arecPos, const QSize& arecSize, const QRect& arecAvailable);

// The value a lockable setting starts with: the stored text; without one the catalogue default when
// it is a real value. A default (or stored text) of "OFF" or "LOCK" selects the first list value with
// the lock box checked.
struct TLockedSetting
{
    QString mstrValue;
    bool mblnLocked = false;
};
TLockedSetting ResolveLockedSetting(const QString& astrStored, const QString& astrDefault,
                                    const QStringList& aarrItems);

class TFormProperty : public QDialog, public IKVLUITextQuery
{
    Q_OBJECT
public:
    // The designed client area of the base form.
    static constexpr int cintDesignWidth = 680;
    static constexpr int cintDesignHeight = 480;
    // The height the fault-current group adds above the button bar of a protective device's dialog.
    static constexpr int cintFaultCurrentGroupSpan = 58;

    TFormProperty(TTSNComponentClass& aobjTSNObject, TKVLDataObjectDictionary& aobjComponent,
                  TPropertyEditMode aenmEditMode, QWidget* aobjParent = nullptr);
    ~TFormProperty() override;

    TTSNComponentClass& TSNObject() const { return *mobjTSNObject; }
    ITSNComponentHost& Host() const { return mobjTSNObject->Host(); }
    TKVLDataObjectDictionary* Component() const { return mobjComponent; }
    TPropertyEditMode EditMode() const { return menmEditMode; }
    quint32 DefaultCurveColor() const { return mintDefaultCurveColor; }
    bool NowLoading() const { return mblnNowLoading; }

    // Steps 4 to 11 of every dialog's run: caption, the common and the family's controls filled from
    // the component, translation, the update notice, then shown modally. Returns the modal result.
    int Execute();

    // Shows the form modally (or hands it to the modal driver) and returns the modal result.
    int ShowModal();
    // Sets the component and shows the update notice when its catalogue entry changed.
    void AttachComponent(TKVLDataObjectDictionary& aobjComponent);
    void ShowUpdateNotice();
    // Translates the form: the texts all settings dialogs share ("UI.FormProperty"), then its own.
    void ChangeUILang();
    // The dialog's own texts may be rewritten here while it is translated (a unit put in, say).
    QString QueryUIText(const QString& astrName, const QString& astrText) override;

    // Validation wired to every numeric edit, number box and combo edit: typing that would leave the
    // text unmatched keeps the current text; leaving puts the text in its normal form.
    static void EditControlOnValidating(QWidget* aobjSender, QString& astrText);
    static void EditControlOnValidate(QWidget* aobjSender, QString& astrText);
    // Up key / forward wheel steps up, Down / backward steps down (only the sign counts). True when
    // the value was stepped and the key or wheel turn is used up.
    bool NumberBoxDoIncrement(TNumberBox* aobjSender, int aintIncrement);

    // Tests play the user's part: while set, ShowModal shows the form and runs the driver instead of
    // a modal loop. A driver that leaves the form open closes it like the window's close box.
    using TModalDriver = std::function<void(TFormProperty&)>;
    static void SetModalDriver(TModalDriver aevtDriver);

    // ---- the controls every dialog has ----
    TNoticeImage* ImageUpdated() const { return mobjImageUpdated; }
    TCalloutPanel* CalloutPanelNotification() const { return mobjCalloutPanelNotification; }
    QLabel* LabelNotification() const { return mobjLabelNotification; }
    QPushButton* ButtonUpdate() const { return mobjButtonUpdate; }
    TCalloutPanel* CalloutPanelHint() const { return mobjCalloutPanelHint; }
    QLabel* LabelHint() const { return mobjLabelHint; }
    // ---- the shared groups (null until the dialog builds them) ----
    QGroupBox* GroupBoxInfo() const { return mobjGroupBoxInfo; }
    QLineEdit* EditModelNo() const { return mobjEditModelNo; }
    QLineEdit* EditModelName() const { return mobjEditModelName; }
    QLineEdit* EditManufacturer() const { return mobjEditManufacturer; }
    QLineEdit* EditSpecification() const { return mobjEditSpecification; }
    QLineEdit* EditCharacteristics() const { return mobjEditCharacteristics; }
    QLabel* LabelDiscontinued() const { return mobjLabelDiscontinued; }
    QLineEdit* EditCaption() const { return mobjEditCaption; }
    QPlainTextEdit* MemoDescription() const { return mobjMemoDescription; }
    QGroupBox* GroupBoxTransformation() const { return mobjGroupBoxTransformation; }
    QLineEdit* EditPrimaryVoltage() const { return mobjEditPrimaryVoltage; }
    QLineEdit* EditSecondaryVoltage() const { return mobjEditSecondaryVoltage; }
    TColorButton* ColorButtonCurveColor() const { return mobjColorButtonCurveColor; }
    QPushButton* ButtonResetCurveColor() const { return mobjButtonResetCurveColor; }
    QPushButton* ButtonPresetCurveColor() const { return mobjButtonPresetCurveColor; }
    QCheckBox* CheckBoxVisibleCurveMin() const { return mobjCheckBoxVisibleCurveMin; }
    QCheckBox* CheckBoxVisibleCurveCenter() const { return mobjCheckBoxVisibleCurveCenter; }
    QCheckBox* CheckBoxVisibleCurveMax() const { return mobjCheckBoxVisibleCurveMax; }
    QCheckBox* CheckBoxSeparate() const { return mobjCheckBoxSeparate; }
    QGroupBox* GroupBoxSymbol() const { return mobjGroupBoxSymbol; }
    QLabel* ImageSelectedSymbol() const { return mobjImageSelectedSymbol; }
    QLabel* LabelSymbolName() const { return mobjLabelSymbolName; }
    QLabel* LabelSymbolText() const { return mobjLabelSymbolText; }
    QPushButton* ButtonSelectedSymbol() const { return mobjButtonSelectedSymbol; }
    QFrame* Line1() const { return mobjLine1; }
    // The prospective fault currents at the device's place (protective devices only), in kA.
    QGroupBox* GroupBoxFaultCurrent() const { return mobjGroupBoxFaultCurrent; }
    QLineEdit* EditFaultCurrentMax() const { return mobjEditFaultCurrentMax; }
    QLineEdit* EditFaultCurrentMin() const { return mobjEditFaultCurrentMin; }
    // The live verdicts of the item's pairs (protective devices in a study only).
    QLabel* LabelCoordinationPreview() const { return mobjLabelCoordinationPreview; }
    QPushButton* ButtonApply() const { return mobjButtonApply; }
    QPushButton* ButtonOk() const { return mobjButtonOk; }
    QPushButton* ButtonCancel() const { return mobjButtonCancel; }

    // The handlers, callable as the user's actions.
    void ButtonOkClick();
    void ButtonApplyClick();
    void ButtonCancelClick();
    void ButtonUpdateClick();
    void ColorButtonCurveColorClick();
    void ButtonResetCurveColorClick();
    void ButtonPresetCurveColorClick();
    void ButtonSelectedSymbolClick();

protected:
    // Settings of device dialogs every family shares: default curve colour, text limits, the
    // separate-curve switch and the remembered position. Called by device dialogs once their
    // controls exist.
    void FormCreate();
    virtual void FormShow();
    // A key the dialog itself handles; true when it was used up.
    virtual bool FormKeyDown(QKeyEvent* aobjEvent);

    // ---- building the shared groups at design positions ----
    void CreateInfoGroup(const QRect& arecGeometry);
    void CreateCaptionGroup(const QRect& arecGeometry);
    void CreateTransformationGroup(const QRect& arecGeometry);
    void CreateCurveColorGroup(const QRect& arecGeometry);
    void CreateVisibleCurvesGroup(const QRect& arecGeometry);
    // The shared groups in the layout of the two-column settings dialogs (trip units, solid-state
    // breakers): information and caption side by side, then voltage, colour and visible curves.
    void CreateTwoColumnSharedGroups();
    // The diagram symbol: its picture, text and name, and the button that opens the symbol picker. The
    // symbol is loaded from and saved to "Symbol" of Properties.
    void CreateSymbolGroup(const QRect& arecGeometry);
    // Line1 at aintLineTop across the client width, then CheckBoxSeparate and the three buttons.
    void CreateButtonBar(int aintLineTop);
    // The update sign beside a control, the notice callout below it pointing at it.
    void PlaceUpdateNotice(const QPoint& arecImagePos);
    // Moves Line1, CheckBoxSeparate and the buttons up and shrinks the client area by the distance.
    void ShrinkBottom(int aintDistance);

    // ---- the family's part ----
    // Fills the family's controls from the component (called after the shared groups are filled).
    virtual void LoadSettings() {}
    // Whether the settings are complete enough for OK and Apply.
    virtual bool SettingsComplete() const { return true; }
    // Writes the family's settings into Properties (saving step 3).
    virtual void SaveSettings(TKVLDataObjectDictionary& aobjProperties) {}
    // Checks the settings before OK or Apply saves them; false keeps the dialog open unsaved (the
    // family has told the user why).
    virtual bool CheckSettings() { return true; }
    // Enables OK and Apply by SettingsComplete.
    void UpdateButtons();

    // Runs the program's colour picker from aintColor; true (with aintColor changed) on OK. The user's
    // custom colours, possibly edited, go back to the user options either way, but only from the
    // program's own picker.
    bool PickColor(quint32& aintColor);
    // Shows a symbol's picture, text and name in the symbol group.
    void SetSymbol(const QString& astrSymbol);

    // ---- number boxes, chains and lock boxes ----
    void RegisterNumberBox(TNumberBox* aobjBox);
    void SetSettingChain(const QList<QWidget*>& aarrChain);
    // Enter in aobjFrom (a display or setting off the chain's order) moves the focus to the control
    // aevtTarget names when it is there, shown and enabled; otherwise on along the chain, or to the
    // buttons when aobjFrom is not in it.
    void SetEnterTarget(QWidget* aobjFrom, std::function<QWidget*()> aevtTarget);
    void AddLockBox(TLockCheckBox* aobjBox, const QList<QWidget*>& aarrControls, TLockCover* aobjCover);
    void ApplyLock(TLockCheckBox* aobjBox);

    bool eventFilter(QObject* aobjWatched, QEvent* aobjEvent) override;
    void showEvent(QShowEvent* aobjEvent) override;
    void keyPressEvent(QKeyEvent* aobjEvent) override;
    void reject() override;

    // The category of the class (the user options and labels are looked up by it).
    QString Category() const;
    QString LabelText(const QString& astrKey) const;

    TTSNComponentClass* mobjTSNObject;
    TPropertyEditMode menmEditMode;
    TKVLDataObjectDictionary* mobjComponent;
    quint32 mintDefaultCurveColor = 0xFF000000;
    bool mblnNowLoading = true;

private:
    struct TLockBinding
    {
        TLockCheckBox* mobjBox;
        QList<QWidget*> marrControls;
        TLockCover* mobjCover;
    };

    void CreateNotice();
    // Adds the fault-current group above the button bar of a protective device's dialog, making the
    // dialog taller by its height: every family gets it without a place in its own layout.
    void CreateFaultCurrentGroup();
    void LoadFaultCurrents(const TKVLDataObjectDictionary& aobjProperties);
    void SaveFaultCurrents(TKVLDataObjectDictionary& aobjProperties) const;
    // False (after telling the user) when a fault current is no number, is zero or the minimum exceeds
    // the maximum.
    bool CheckFaultCurrents();
    // ---- the transaction (form_property_transaction.cpp) ----
    // The name the user knows a control by: its label, after its group's title.
    QString FieldCaption(const QWidget* aobjControl) const;
    // The usable control that edits the setting of that key, or null.
    QWidget* ControlOfSetting(const QString& astrKey) const;
    // Tells the user the control's value cannot be taken (message key with the control's name) and
    // puts the focus on it.
    void RefuseValue(QWidget* aobjControl, const QString& astrMessageKey);
    // False (after RefuseValue) when a numeric entry does not read as a number.
    bool CheckEntries();
    // The component as it is now is what Cancel and a failed save come back to.
    void CommitComponent();
    // Puts the component back as it was at the last commit and draws it again.
    void RestoreComponent();
    void LoadCommonSettings();
    // Saving shared by OK and Apply; returns the component's index in the document.
    int Save();
    // What Save writes into the Properties: the common groups, the family's settings, the fault currents.
    void WriteProperties(TKVLDataObjectDictionary& aobjProperties);
    // The verdicts of the item's pairs, shown in the fault-current group and kept up to date while the
    // settings change (computed by the host on a copy: nothing changes before OK).
    void StartCoordinationPreview();
    void UpdateCoordinationPreview();
    // Save, draw and select; false when drawing failed (the message was shown).
    bool SaveAndDraw();
    void CloseWithResult(int aintResult);
    void UpdateColorButtons();
    int PositionInDocument() const;
    void NumberBoxEnter(TNumberBox* aobjBox);
    bool NumberBoxExit(TNumberBox* aobjBox);
    void ShowHint(QWidget* aobjControl);
    void MoveFocusOn(QWidget* aobjFrom);
    QWidget* ButtonBarTarget() const;
    void ShowError(const QString& astrMessage);

    // A new component the dialog took into the document and had to take back when its drawing failed.
    std::unique_ptr<TKVLDataObjectDictionary> mobjReturnedComponent;
    // The component as it was when the dialog opened or was last applied.
    std::unique_ptr<TKVLDataObjectItem> mobjCommitted;
    std::vector<TLockBinding> marrLocks;
    QList<QWidget*> marrSettingChain;
    QHash<QWidget*, std::function<QWidget*()>> mobjEnterTargets;
    bool mblnClosing = false;

    TNoticeImage* mobjImageUpdated = nullptr;
    TCalloutPanel* mobjCalloutPanelNotification = nullptr;
    QLabel* mobjLabelNotification = nullptr;
    QPushButton* mobjButtonUpdate = nullptr;
    TCalloutPanel* mobjCalloutPanelHint = nullptr;
    QLabel* mobjLabelHint = nullptr;
    QGroupBox* mobjGroupBoxInfo = nullptr;
    QLineEdit* mobjEditModelNo = nullptr;
    QLineEdit* mobjEditModelName = nullptr;
    QLineEdit* mobjEditManufacturer = nullptr;
    QLineEdit* mobjEditSpecification = nullptr;
    QLineEdit* mobjEditCharacteristics = nullptr;
    QLabel* mobjLabelDiscontinued = nullptr;
    QGroupBox* mobjGroupBoxCaptionAndDescription = nullptr;
    QLineEdit* mobjEditCaption = nullptr;
    QPlainTextEdit* mobjMemoDescription = nullptr;
    QGroupBox* mobjGroupBoxTransformation = nullptr;
    QLineEdit* mobjEditPrimaryVoltage = nullptr;
    QLineEdit* mobjEditSecondaryVoltage = nullptr;
    QGroupBox* mobjGroupBoxCurveColor = nullptr;
    TColorButton* mobjColorButtonCurveColor = nullptr;
    QPushButton* mobjButtonResetCurveColor = nullptr;
    QPushButton* mobjButtonPresetCurveColor = nullptr;
    QGroupBox* mobjGroupBoxVisibleCurves = nullptr;
    QCheckBox* mobjCheckBoxVisibleCurveMin = nullptr;
    QCheckBox* mobjCheckBoxVisibleCurveCenter = nullptr;
    QCheckBox* mobjCheckBoxVisibleCurveMax = nullptr;
    QCheckBox* mobjCheckBoxSeparate = nullptr;
    QGroupBox* mobjGroupBoxSymbol = nullptr;
    QLabel* mobjImageSelectedSymbol = nullptr;
    QLabel* mobjLabelSymbolName = nullptr;
    QLabel* mobjLabelSymbolText = nullptr;
    QPushButton* mobjButtonSelectedSymbol = nullptr;
    QGroupBox* mobjGroupBoxFaultCurrent = nullptr;
    QLineEdit* mobjEditFaultCurrentMax = nullptr;
    QLineEdit* mobjEditFaultCurrentMin = nullptr;
    QLabel* mobjLabelCoordinationPreview = nullptr;
    QTimer* mobjTimerCoordinationPreview = nullptr;
    QFrame* mobjLine1 = nullptr;
    QPushButton* mobjButtonApply = nullptr;
    QPushButton* mobjButtonOk = nullptr;
    QPushButton* mobjButtonCancel = nullptr;

    static TModalDriver mevtModalDriver;
};

// Sets a modal driver for a scope (tests).
class TFormPropertyModalDriverScope
{
public:
    explicit TFormPropertyModalDriverScope(TFormProperty::TModalDriver aevtDriver)
    {
        TFormProperty::SetModalDriver(std::move(aevtDriver));
    }
    ~TFormPropertyModalDriverScope() { TFormProperty::SetModalDriver({}); }
    TFormPropertyModalDriverScope(const TFormPropertyModalDriverScope&) = delete;
    TFormPropertyModalDriverScope& operator=(const TFormPropertyModalDriverScope&) = delete;
};
