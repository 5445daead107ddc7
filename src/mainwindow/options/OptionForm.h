#pragma once

#include "foundation/settings/Settings.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace norvel {

class TUpdateCheck;
struct TMainContext;

/// "オプション": the settings that have no control on the main window. Apply and OK write them all at once and put
/// them into effect; the page "ライブアップデート" runs the update checks.
class TOptionForm : public QDialog {
    Q_OBJECT

public:
    enum TPage { SearchPage, NetworkPage, LiveUpdatePage, MailPage, LinkPage, StartupPage };

    TOptionForm(TMainContext& context, TUpdateCheck& updateCheck, QWidget* parent = nullptr);
    ~TOptionForm() override;

    /// Shows the dialog modally; `page` LinkPage starts there with the route-map list focused.
    void Open(TPage page = SearchPage);

    void LoadFromSettings();
    void ShowDataDate();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QWidget* CreateSearchPage();
    QWidget* CreateNetworkPage();
    QWidget* CreateLiveUpdatePage();
    QWidget* CreateMailPage();
    QWidget* CreateLinkPage();
    QWidget* CreateStartupPage();
    QLayout* CreateButtons();

    void EnableApply();
    void UpdateEnabling();
    void MinutesEdited();
    void PortEdited();
    void StepMinutes(int step);

    void ApplyBitBtnClick();
    void OkBitBtnClick();
    void CancelBitBtnClick();
    /// Writes the controls' values; false after the error message.
    bool SaveSettings();
    void CommonApplySteps();
    void ApplyBrowserProxy();
    void SetNetwork(bool onlyIfChanged);
    void CheckClick(QPushButton* button, bool program);
    void btnMapHelpClick();
    void btnGadgetClick();

    TSettings ControlValues() const;
    std::array<bool, 5> StartupBoxes() const;

    TMainContext& context_;
    TUpdateCheck& updateCheck_;
    TPage startPage_ = SearchPage;
    std::array<bool, 5> shownBoxes_{};
    std::array<bool, 5> appliedBoxes_{};

    QTabWidget* pages_;
    QLineEdit* MinutesEdit_;
    QComboBox* cbxOutPuts_;
    QRadioButton* NonReservedRadioButton_;
    QRadioButton* ReservedRadioButton_;
    QButtonGroup* rgpPainsize_;
    QCheckBox* chkTextReduce_;
    QCheckBox* chkPrintMap_;
    QCheckBox* SuggestCheckBox_;
    QButtonGroup* WaitingRadioGroup_;
    QCheckBox* UseCheckBox_;
    QGroupBox* proxyGroup_;
    QRadioButton* DirectRadioButton_;
    QRadioButton* ProxyRadioButton_;
    QLineEdit* AddressEdit_;
    QLineEdit* PortEdit_;
    QLineEdit* UserEdit_;
    QLineEdit* PasswordMEdit_;
    QList<QWidget*> proxyInputs_;
    QCheckBox* GzipCheckBox_;
    QButtonGroup* rgpAutoUpDate_;
    QGroupBox* autoUpdateGroup_;
    QLabel* lblDataDate_;
    QPushButton* btnDataUpDate_;
    QCheckBox* LiveUpChk_;
    QLabel* lblNowVer_;
    QPushButton* UpData_;
    QCheckBox* MAPICheckBox_;
    QComboBox* MapComboBox_;
    QComboBox* MapComboBox2_;
    QCheckBox* NorvelAutoRunCheckBox_;
    QCheckBox* NorvelIconCheckBox_;
    QCheckBox* NorvelWinAutoRunCheckBox_;
    QCheckBox* LinestatusAutoRunCheckBox_;
    QCheckBox* TickboardAutoRunCheckBox_;
    QPushButton* btnGadget_;
    QPushButton* OkBitBtn_;
    QPushButton* CancelBitBtn_;
    QPushButton* ApplyBitBtn_;
};

} // namespace norvel
