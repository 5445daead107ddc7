#include "mainwindow/options/OptionForm.h"

#include "controls/MessageDialog.h"
#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/text/Tool.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/Product.h"
#include "mainwindow/options/StartupShortcut.h"
#include "mainwindow/options/UpdateCheck.h"
#include "server/pac/AutoProxy.h"
#include "server/update/DataVersions.h"
#include "server/update/UpdateOffer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace norvel {
namespace {

constexpr char kNotANumber[] = "数値を入力してください。";
constexpr char kMinutesRange[] = "指定できる範囲は0～60分です。";
constexpr char kCheckNow[] = "今すぐ確認";
constexpr char kStop[] = "中断";
constexpr char kNoBrowser[] = "ブラウザが起動できません";
constexpr int kMaxMinutes = 60;
constexpr std::array kPaintSizes = {100, 125, 150};

template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QLabel* Note(const QString& text) {
    QLabel* label = NewPlainLabel(text);
    label->setWordWrap(false);
    return label;
}

QGroupBox* Group(const QString& title, QLayout* layout) {
    auto* group = new QGroupBox(title);
    group->setLayout(layout);
    return group;
}

/// A column of radio buttons in a group, which the button group numbers from 0.
QGroupBox* RadioGroup(const char* name, const QString& title, const QStringList& captions, QButtonGroup*& buttons,
                      QObject* owner) {
    buttons = new QButtonGroup(owner);
    auto* column = new QVBoxLayout;
    for (int index = 0; index < captions.size(); ++index) {
        auto* button = new QRadioButton(captions[index]);
        buttons->addButton(button, index);
        column->addWidget(button);
    }
    QGroupBox* group = Group(title, column);
    group->setObjectName(name);
    return group;
}

bool IsDigits(const QString& text) {
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c >= u'0' && c <= u'9'; });
}

/// Empty after trimming blanks, full-width ones too.
bool IsBlank(const QString& text) {
    return std::ranges::all_of(text, [](QChar c) { return c == u' ' || c == u'\t' || c == u'\x3000'; });
}

} // namespace

TOptionForm::TOptionForm(TMainContext& context, TUpdateCheck& updateCheck, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowSystemMenuHint),
      context_(context), updateCheck_(updateCheck), pages_(Named(new QTabWidget, "PageControl1")) {
    setObjectName("OptionForm");
    setWindowTitle("オプション");
    pages_->addTab(CreateSearchPage(), "検索条件");
    pages_->addTab(CreateNetworkPage(), "ネットワーク");
    pages_->addTab(CreateLiveUpdatePage(), "ライブアップデート");
    pages_->addTab(CreateMailPage(), "メール");
    pages_->addTab(CreateLinkPage(), "連携機能");
    pages_->addTab(CreateStartupPage(), "起動時");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(pages_);
    column->addLayout(CreateButtons());
    pages_->setMinimumSize(544, 270);

    const QString programDate = GetProgramDate(context.Folders);
    lblNowVer_->setText(QString("Version ") + kProductVersion +
                        (programDate.isEmpty() ? "" : " (" + programDate + ")"));

    connect(pages_, &QTabWidget::currentChanged, this, &TOptionForm::UpdateEnabling);
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, [this] { UpdateEnabling(), EnableApply(); });
    for (QRadioButton* button : findChildren<QRadioButton*>())
        connect(button, &QRadioButton::toggled, this, [this] { UpdateEnabling(), EnableApply(); });
    for (QComboBox* box : findChildren<QComboBox*>())
        connect(box, &QComboBox::activated, this, &TOptionForm::EnableApply);
    for (QLineEdit* edit : {AddressEdit_, UserEdit_, PasswordMEdit_})
        connect(edit, &QLineEdit::textEdited, this, &TOptionForm::EnableApply);
    connect(MinutesEdit_, &QLineEdit::textEdited, this, &TOptionForm::MinutesEdited);
    connect(PortEdit_, &QLineEdit::textEdited, this, &TOptionForm::PortEdited);
    connect(&updateCheck_, &TUpdateCheck::DataInstalled, this, &TOptionForm::ShowDataDate);
}

TOptionForm::~TOptionForm() = default;

QWidget* TOptionForm::CreateSearchPage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    auto* time = new QHBoxLayout;
    auto* picture = Named(new QLabel, "imgTime");
    picture->setPixmap(LoadPicture("option_time.bmp"));
    MinutesEdit_ = Named(new QLineEdit, "MinutesEdit");
    MinutesEdit_->setMaxLength(2);
    MinutesEdit_->setFixedWidth(36);
    MinutesEdit_->setAlignment(Qt::AlignRight);
    auto* upDown = Named(new QWidget, "MinutesUpDown");
    auto* arrows = new QVBoxLayout(upDown);
    arrows->setContentsMargins({});
    arrows->setSpacing(0);
    for (const auto& [arrow, step] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* button = new QToolButton;
        button->setArrowType(arrow);
        button->setFixedSize(18, 11);
        button->setAutoRepeat(true);
        connect(button, &QToolButton::clicked, this, [this, step] { StepMinutes(step); });
        arrows->addWidget(button);
    }
    time->addWidget(picture);
    time->addWidget(NewPlainLabel("の時刻設定　現時刻の"));
    time->addWidget(MinutesEdit_);
    time->addWidget(upDown);
    time->addWidget(NewPlainLabel("分後に設定"));
    time->addStretch();
    grid->addWidget(Group({}, time), 0, 0, 1, 2);

    auto* outputs = new QVBoxLayout;
    cbxOutPuts_ = Named(new QComboBox, "cbxOutPuts");
    cbxOutPuts_->addItems({"3", "5", "10", "15", "20"});
    outputs->addWidget(cbxOutPuts_, 0, Qt::AlignLeft);
    outputs->addWidget(Note("出力数を多くすると描画に若干時間がかかる\n場合があります。"));
    grid->addWidget(Group("表示出力数", outputs), 1, 0);

    auto* express = new QHBoxLayout;
    NonReservedRadioButton_ = Named(new QRadioButton("自由席"), "NonReservedRadioButton");
    ReservedRadioButton_ = Named(new QRadioButton("指定席"), "ReservedRadioButton");
    express->addWidget(NewPlainLabel("料金表示優先"));
    express->addWidget(NonReservedRadioButton_);
    express->addWidget(ReservedRadioButton_);
    express->addStretch();
    grid->addWidget(Group("特急利用設定", express), 2, 0);

    grid->addWidget(RadioGroup("rgpPainsize", "結果画面文字サイズ", {"標準(X100%)", "大(X125%)", "特大(X150%)"},
                               rgpPainsize_, this),
                    1, 1, 2, 1);

    auto* other = new QVBoxLayout;
    chkTextReduce_ = Named(new QCheckBox("テキストを縮小する"), "chkTextReduce");
    chkPrintMap_ = Named(new QCheckBox("地図をつけて印刷する"), "chkPrintMap");
    other->addWidget(chkTextReduce_);
    other->addWidget(chkPrintMap_);
    grid->addWidget(Group("その他", other), 3, 0);

    auto* advice = new QVBoxLayout;
    SuggestCheckBox_ = Named(new QCheckBox("表示する"), "SuggestCheckBox");
    SetHint(SuggestCheckBox_, "一部のプロキシやセキュリティーソフトを利用の際にチェックします。");
    advice->addWidget(SuggestCheckBox_);
    grid->addWidget(Group("おまかせアドバイス", advice), 3, 1);

    QGroupBox* waiting = RadioGroup("WaitingRadioGroup", "乗り換え待ち時間の設定",
                                    {"せかせか(X0.8)", "ふつう(X1.0)", "ゆっくり(X1.2)", "もっとゆっくり(X2.0)"},
                                    WaitingRadioGroup_, this);
    waiting->setParent(page);
    waiting->hide();
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TOptionForm::CreateNetworkPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    UseCheckBox_ = Named(new QCheckBox("インターネットオプションの設定を利用する"), "UseCheckBox");
    column->addWidget(UseCheckBox_);

    auto* grid = new QGridLayout;
    DirectRadioButton_ = Named(new QRadioButton("インターネットに直接接続する"), "DirectRadioButton");
    ProxyRadioButton_ = Named(new QRadioButton("プロキシを設定する"), "ProxyRadioButton");
    AddressEdit_ = Named(new QLineEdit, "AddressEdit");
    PortEdit_ = Named(new QLineEdit, "PortEdit");
    PortEdit_->setMaxLength(5);
    PortEdit_->setFixedWidth(64);
    UserEdit_ = Named(new QLineEdit, "UserEdit");
    PasswordMEdit_ = Named(new QLineEdit, "PasswordMEdit");
    PasswordMEdit_->setEchoMode(QLineEdit::Password);
    QLabel* address = NewPlainLabel("アドレス");
    QLabel* port = NewPlainLabel("ポート");
    QLabel* user = NewPlainLabel("ユーザー名");
    QLabel* password = NewPlainLabel("パスワード");
    QLabel* note1 = Note("プロキシにユーザー名とパスワードが必要な場合は入力してください。");
    QLabel* note2 = Note("必要ない場合は何も指定しないでください。");
    grid->addWidget(DirectRadioButton_, 0, 0, 1, 4);
    grid->addWidget(ProxyRadioButton_, 1, 0, 1, 4);
    grid->addWidget(address, 2, 0);
    grid->addWidget(AddressEdit_, 2, 1);
    grid->addWidget(port, 2, 2);
    grid->addWidget(PortEdit_, 2, 3);
    grid->addWidget(note1, 3, 0, 1, 4);
    grid->addWidget(note2, 4, 0, 1, 4);
    grid->addWidget(user, 5, 0);
    grid->addWidget(UserEdit_, 5, 1);
    grid->addWidget(password, 6, 0);
    grid->addWidget(PasswordMEdit_, 6, 1);
    grid->setColumnStretch(1, 1);
    proxyGroup_ = Group("プロキシサーバー", grid);
    column->addWidget(proxyGroup_);
    proxyInputs_ = {AddressEdit_, PortEdit_, UserEdit_, PasswordMEdit_, address, port, user, password, note1, note2};

    auto* gzip = new QVBoxLayout;
    GzipCheckBox_ = Named(new QCheckBox("乗り換え結果を圧縮しない"), "GzipCheckBox");
    gzip->addWidget(GzipCheckBox_);
    column->addWidget(Group("圧縮オプション", gzip));
    column->addStretch();
    return page;
}

QWidget* TOptionForm::CreateLiveUpdatePage() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Note("ライブアップデートは駅名などのデータを更新します。"), 0, 0, 1, 2);
    autoUpdateGroup_ = RadioGroup("rgpAutoUpDate", "自動アップデート",
                                  {"自動アップデートしない", "自動アップデートする(推奨)", "起動時に更新を確認する"},
                                  rgpAutoUpDate_, this);
    grid->addWidget(autoUpdateGroup_, 1, 0, 2, 1);

    auto* data = new QGridLayout;
    lblDataDate_ = Named(NewPlainLabel({}), "lblDataDate");
    btnDataUpDate_ = Named(new QPushButton(kCheckNow), "btnDataUpDate");
    data->addWidget(NewPlainLabel("データの日付"), 0, 0);
    data->addWidget(lblDataDate_, 0, 1);
    data->addWidget(btnDataUpDate_, 1, 1, Qt::AlignRight);
    grid->addWidget(Group("データ", data), 1, 1);

    auto* application = new QGridLayout;
    LiveUpChk_ = Named(new QCheckBox("起動時に更新を確認する"), "LiveUpChk");
    lblNowVer_ = Named(NewPlainLabel({}), "lblNowVer");
    UpData_ = Named(new QPushButton(kCheckNow), "UpData");
    application->addWidget(LiveUpChk_, 0, 0, 1, 2);
    application->addWidget(NewPlainLabel("現在のバージョン"), 1, 0);
    application->addWidget(lblNowVer_, 1, 1);
    application->addWidget(UpData_, 2, 1, Qt::AlignRight);
    grid->addWidget(Group("アプリケーション", application), 2, 1);
    grid->setRowStretch(3, 1);
    connect(btnDataUpDate_, &QPushButton::clicked, this, [this] { CheckClick(btnDataUpDate_, false); });
    connect(UpData_, &QPushButton::clicked, this, [this] { CheckClick(UpData_, true); });
    return page;
}

QWidget* TOptionForm::CreateMailPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* mail = new QVBoxLayout;
    MAPICheckBox_ = Named(new QCheckBox("MAPI対応メールソフトを利用する"), "MAPICheckBox");
    mail->addWidget(MAPICheckBox_);
    mail->addWidget(Note("※検索結果のメールボタンが動作しない場合にはチェックを外してください。"));
    column->addWidget(Group("メール機能設定", mail));
    column->addStretch();
    return page;
}

QWidget* TOptionForm::CreateLinkPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* maps = new QGridLayout;
    MapComboBox_ = Named(new QComboBox, "MapComboBox");
    MapComboBox2_ = Named(new QComboBox, "MapComboBox2");
    maps->addWidget(NewPlainLabel("地図(駅周辺の地図)"), 0, 0);
    maps->addWidget(MapComboBox_, 0, 1);
    maps->addWidget(NewPlainLabel("Map表示"), 1, 0);
    maps->addWidget(MapComboBox2_, 1, 1);
    maps->setColumnStretch(1, 1);
    column->addWidget(Group("地図", maps));
    column->addWidget(Note("外部アプリケーションを利用する場合には、該当する地図ソフトをあらかじめ\n"
                           "インストールしておいてください。"));
    auto* help = Named(new QPushButton("詳細はこちらをご覧ください"), "btnMapHelp");
    connect(help, &QPushButton::clicked, this, &TOptionForm::btnMapHelpClick);
    column->addWidget(help, 0, Qt::AlignRight);
    column->addStretch();
    return page;
}

QWidget* TOptionForm::CreateStartupPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* quick = new QVBoxLayout;
    NorvelAutoRunCheckBox_ =
        Named(new QCheckBox(QString(" ") + kProductName + " の高速起動を有効にする"), "NorvelAutoRunCheckBox");
    NorvelIconCheckBox_ = Named(new QCheckBox("タスクバーに起動アイコンを表示する"), "NorvelIconCheckBox");
    quick->addWidget(NorvelAutoRunCheckBox_);
    quick->addWidget(Note(QString(kProductName) + " の起動時間を高速にすることができます。"));
    quick->addWidget(Note("コンピュータのメモリが少ない場合は、メモリを節約するために高速起動を無効にできます。"));
    quick->addWidget(NorvelIconCheckBox_);
    column->addWidget(Group({}, quick));

    auto* logOn = new QHBoxLayout;
    NorvelWinAutoRunCheckBox_ = Named(new QCheckBox(kProductName), "NorvelWinAutoRunCheckBox");
    LinestatusAutoRunCheckBox_ = Named(new QCheckBox("タスクバー運行情報"), "LinestatusAutoRunCheckBox");
    TickboardAutoRunCheckBox_ = Named(new QCheckBox("時刻表電光掲示板"), "TickboardAutoRunCheckBox");
    logOn->addWidget(NorvelWinAutoRunCheckBox_);
    logOn->addWidget(LinestatusAutoRunCheckBox_);
    logOn->addWidget(TickboardAutoRunCheckBox_);
    logOn->addStretch();
    column->addWidget(Group("Windows起動時に自動実行", logOn));
    btnGadget_ = Named(new QPushButton("ガジェット"), "btnGadget");
    SetHint(btnGadget_, "サイドバーガジェットをインストール");
    connect(btnGadget_, &QPushButton::clicked, this, &TOptionForm::btnGadgetClick);
    column->addWidget(btnGadget_, 0, Qt::AlignRight);
    column->addStretch();
    return page;
}

QLayout* TOptionForm::CreateButtons() {
    OkBitBtn_ = Named(new QPushButton("&OK"), "OkBitBtn");
    CancelBitBtn_ = Named(new QPushButton("キャンセル(&C)"), "CancelBitBtn");
    ApplyBitBtn_ = Named(new QPushButton("適用"), "ApplyBitBtn");
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : {OkBitBtn_, CancelBitBtn_, ApplyBitBtn_}) {
        button->setMinimumWidth(90);
        row->addWidget(button);
    }
    // Enter selects nothing here; a plain letter never presses OK or Cancel, Alt with it does.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    for (QPushButton* button : {OkBitBtn_, CancelBitBtn_, ApplyBitBtn_})
        button->setAutoDefault(false);
    connect(OkBitBtn_, &QPushButton::clicked, this, &TOptionForm::OkBitBtnClick);
    connect(CancelBitBtn_, &QPushButton::clicked, this, &TOptionForm::CancelBitBtnClick);
    connect(ApplyBitBtn_, &QPushButton::clicked, this, &TOptionForm::ApplyBitBtnClick);
    return row;
}

void TOptionForm::Open(TPage page) {
    startPage_ = page;
    exec();
}

void TOptionForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    OkBitBtn_->setFocus();
    LoadFromSettings();
    shownBoxes_ = appliedBoxes_ = StartupBoxes();
    ApplyBitBtn_->setEnabled(false);
    UpData_->setEnabled(true);
    if (std::exchange(startPage_, SearchPage) == LinkPage) {
        pages_->setCurrentIndex(LinkPage);
        MapComboBox2_->setFocus();
    }
    ShowDataDate();
    UpdateEnabling();
}

void TOptionForm::LoadFromSettings() {
    const TSettings& s = context_.Settings.Get();
    const TMapProgramTable& programs = context_.OutsideMaps.Programs();
    MapComboBox_->clear();
    MapComboBox2_->clear();
    for (const TMapInfo& row : programs.Rows()) {
        if (row.InStationList)
            MapComboBox_->addItem(row.Name, row.Code);
        if (row.InRouteList)
            MapComboBox2_->addItem(row.Name, row.Code);
    }
    const QSignalBlocker blockAll(this);
    const auto set = [](QAbstractButton* button, bool on) {
        const QSignalBlocker block(button);
        button->setChecked(on);
    };
    MinutesEdit_->setText(QString::number(std::clamp(s.NowValue, 0, kMaxMinutes)));
    cbxOutPuts_->setCurrentIndex(s.Output >= 0 && s.Output < cbxOutPuts_->count() ? s.Output : 0);
    set(ReservedRadioButton_, s.Reserved);
    set(NonReservedRadioButton_, !s.Reserved);
    const auto size = std::ranges::find(kPaintSizes, s.PainSize);
    set(rgpPainsize_->button(size == kPaintSizes.end() ? 0 : int(size - kPaintSizes.begin())), true);
    set(chkTextReduce_, s.TextReduce);
    chkTextReduce_->setEnabled(true);
    set(chkPrintMap_, s.PrintMap);
    set(SuggestCheckBox_, s.Suggest);
    if (QAbstractButton* waiting = WaitingRadioGroup_->button(s.Transfer))
        set(waiting, true);
    set(UseCheckBox_, s.IEOption);
    set(ProxyRadioButton_, s.Proxy);
    set(DirectRadioButton_, !s.Proxy);
    AddressEdit_->setText(s.Address);
    PortEdit_->setText(TTool::IsNumeric(s.Port) ? s.Port : QString());
    UserEdit_->setText(s.User);
    PasswordMEdit_->setText(s.Password);
    set(GzipCheckBox_, !s.Gzip);
    if (QAbstractButton* live = rgpAutoUpDate_->button(s.LiveData))
        set(live, true);
    set(LiveUpChk_, s.Live);
    set(MAPICheckBox_, s.Mapi);
    // The programs in use: for stations the first one unless another is stored.
    MapComboBox_->setCurrentIndex(MapComboBox_->findData(programs.StationMapKind(s)));
    MapComboBox2_->setCurrentIndex(MapComboBox2_->findData(programs.RouteMapKind(s)));
    set(NorvelAutoRunCheckBox_, s.STE);
    set(NorvelIconCheckBox_, s.TaskBar);
    set(NorvelWinAutoRunCheckBox_, s.STWE);
    set(LinestatusAutoRunCheckBox_, s.STD);
    set(TickboardAutoRunCheckBox_, s.STT);
    UpdateEnabling();
}

TSettings TOptionForm::ControlValues() const {
    TSettings s = context_.Settings.Get();
    s.NowValue = MinutesEdit_->text().toInt();
    s.Output = std::max(cbxOutPuts_->currentIndex(), 0);
    s.Reserved = ReservedRadioButton_->isChecked();
    s.PainSize = kPaintSizes[std::max(rgpPainsize_->checkedId(), 0)];
    s.TextReduce = chkTextReduce_->isChecked();
    s.PrintMap = chkPrintMap_->isChecked();
    s.Suggest = SuggestCheckBox_->isChecked();
    if (WaitingRadioGroup_->checkedId() >= 0)
        s.Transfer = WaitingRadioGroup_->checkedId();
    s.IEOption = UseCheckBox_->isChecked();
    s.Proxy = ProxyRadioButton_->isChecked();
    s.Address = AddressEdit_->text();
    s.Port = PortEdit_->text();
    s.User = UserEdit_->text();
    s.Password = PasswordMEdit_->text();
    s.Gzip = !GzipCheckBox_->isChecked();
    s.LiveData = std::max(rgpAutoUpDate_->checkedId(), 0);
    s.Live = LiveUpChk_->isChecked();
    s.Mapi = MAPICheckBox_->isChecked();
    s.CMap = MapComboBox_->currentData().toString();
    s.RMap = MapComboBox2_->currentData().toString();
    s.STE = NorvelAutoRunCheckBox_->isChecked();
    s.TaskBar = NorvelIconCheckBox_->isChecked();
    s.STWE = NorvelWinAutoRunCheckBox_->isChecked();
    s.STD = LinestatusAutoRunCheckBox_->isChecked();
    s.STT = TickboardAutoRunCheckBox_->isChecked();
    return s;
}

std::array<bool, 5> TOptionForm::StartupBoxes() const {
    return {NorvelAutoRunCheckBox_->isChecked(), NorvelIconCheckBox_->isChecked(),
            NorvelWinAutoRunCheckBox_->isChecked(), LinestatusAutoRunCheckBox_->isChecked(),
            TickboardAutoRunCheckBox_->isChecked()};
}

void TOptionForm::EnableApply() {
    if (!updateCheck_.IsRunning())
        ApplyBitBtn_->setEnabled(true);
}

void TOptionForm::UpdateEnabling() {
    const bool browser = UseCheckBox_->isChecked();
    const bool manual = ProxyRadioButton_->isChecked() && !browser;
    for (QWidget* input : proxyInputs_)
        input->setEnabled(manual);
    proxyGroup_->setEnabled(!browser);
    NorvelIconCheckBox_->setEnabled(NorvelAutoRunCheckBox_->isChecked());
    const bool gadget = pages_->currentIndex() == StartupPage && DetectOsName() == "WindowsVista" && HasGadgetHost();
    btnGadget_->setVisible(gadget);
    btnGadget_->setEnabled(gadget);
}

void TOptionForm::StepMinutes(int step) {
    MinutesEdit_->setText(QString::number(std::clamp(MinutesEdit_->text().toInt() + step, 0, kMaxMinutes)));
    EnableApply();
}

void TOptionForm::MinutesEdited() {
    const QString text = MinutesEdit_->text();
    const auto refuse = [this](const char* message) {
        ShowMessageDlg(message, TMsgType::Error);
        MinutesEdit_->setText(QString::number(context_.Settings.Get().NowValue));
        MinutesEdit_->setFocus();
    };
    if (IsBlank(text))
        MinutesEdit_->setText("0");
    else if (!IsDigits(text))
        return refuse(kNotANumber);
    else if (text.toInt() > kMaxMinutes)
        return refuse(kMinutesRange);
    EnableApply();
}

void TOptionForm::PortEdited() {
    if (const QString text = PortEdit_->text(); !text.isEmpty() && !IsDigits(text)) {
        ShowMessageDlg(kNotANumber, TMsgType::Error);
        PortEdit_->setText(context_.Settings.Get().Port);
        PortEdit_->setFocus();
        return;
    }
    EnableApply();
}

void TOptionForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return event->accept();
    QDialog::keyPressEvent(event);
}

bool TOptionForm::SaveSettings() {
    TSettings values = ControlValues();
    if (const TWriteResult saved = context_.Settings.Apply(values); !saved) {
        ShowMessageDlg(SettingsSaveFailureText(saved), TMsgType::Error);
        return false;
    }
    return true;
}

void TOptionForm::CommonApplySteps() {
    // The store tells the open views, the tray, the session's proxy and the "now" button about what changed.
    SaveSettings();
}

void TOptionForm::ApplyBrowserProxy() {
    if (!context_.Settings.Get().IEOption)
        return;
    // A manual proxy never stays in use behind the desktop's settings.
    TProxy proxy = context_.Session.Proxy();
    proxy.InUse = false;
    proxy.Host.clear();
    proxy.Port = "0";
    context_.Session.SetProxy(proxy);
    norvel::ApplyBrowserProxy(context_.Session);
}

void TOptionForm::SetNetwork(bool onlyIfChanged) {
    const auto logOn = [](const std::array<bool, 5>& boxes) { return std::array{boxes[2], boxes[3], boxes[4]}; };
    if (onlyIfChanged && logOn(appliedBoxes_) == logOn(shownBoxes_))
        return;
    const TSettings& s = context_.Settings.Get();
    const TWriteResult written = s.STWE || s.STD || s.STT ? SetShortcut(context_.Folders) : DelShortcut();
    if (!written)
        ShowMessageDlg(written.Told("スタートアップへの更新に失敗しました。\nアクセス権限があるか確認してください。\n\n"
                                    "Windows Vistaをお使いの場合は\nユーザーアカウント制御（UAC）を解除して、\n"
                                    "再度実行して下さい。"),
                       TMsgType::Error);
}

void TOptionForm::ApplyBitBtnClick() {
    appliedBoxes_ = StartupBoxes();
    OkBitBtn_->setEnabled(false);
    CancelBitBtn_->setEnabled(false);
    ApplyBitBtn_->setEnabled(false);
    CommonApplySteps();
    ApplyBrowserProxy();
    OkBitBtn_->setEnabled(true);
    CancelBitBtn_->setEnabled(true);
}

void TOptionForm::OkBitBtnClick() {
    const bool applyWasEnabled = ApplyBitBtn_->isEnabled();
    for (QPushButton* button : {OkBitBtn_, CancelBitBtn_, ApplyBitBtn_, UpData_})
        button->setEnabled(false);
    updateCheck_.Cancel();
    CommonApplySteps();
    SetNetwork(false);
    if (applyWasEnabled)
        ApplyBrowserProxy();
    for (QPushButton* button : {OkBitBtn_, CancelBitBtn_, ApplyBitBtn_, UpData_})
        button->setEnabled(true);
    accept();
}

void TOptionForm::CancelBitBtnClick() {
    UpData_->setEnabled(false);
    updateCheck_.Cancel();
    SetNetwork(true);
    QDialog::reject();
}

void TOptionForm::reject() {
    CancelBitBtnClick();
}

void TOptionForm::closeEvent(QCloseEvent* event) {
    // The check that runs below this call ends first; it alone owns its request.
    event->ignore();
    updateCheck_.Cancel();
    SetNetwork(true);
    QDialog::reject();
}

void TOptionForm::CheckClick(QPushButton* button, bool program) {
    if (button->text() == kStop) {
        button->setText(kCheckNow);
        updateCheck_.Cancel();
        updateCheck_.UpdateNoticeState = TUpdateNotice::None;
        return;
    }
    if (!context_.Online.EnsureOnline(TGoOnline::AfterAsking))
        return;
    const bool applyWasEnabled = ApplyBitBtn_->isEnabled();
    QPushButton* other = program ? btnDataUpDate_ : UpData_;
    const QList<QWidget*> locked = {OkBitBtn_, CancelBitBtn_, ApplyBitBtn_, LiveUpChk_, autoUpdateGroup_, other};
    for (QWidget* widget : locked)
        widget->setEnabled(false);
    pages_->tabBar()->setEnabled(false);
    pages_->setFocus();
    button->setText(kStop);
    bool noticeAccepted = false;
    if (program) {
        updateCheck_.UpdateNoticeState = TUpdateNotice::OpenFromNotice;
        noticeAccepted = updateCheck_.CheckForUpdates(true, false, this, isVisible());
    } else {
        updateCheck_.DataUpdateMode =
            HasUnfinishedUpdate(context_.Folders) ? TDataUpdateMode::Recovery : TDataUpdateMode::Asked;
        updateCheck_.UpdateNoticeState = TUpdateNotice::None;
        updateCheck_.CheckForUpdates(false, true, this, isVisible());
    }
    for (QWidget* widget : locked)
        widget->setEnabled(true);
    ApplyBitBtn_->setEnabled(applyWasEnabled);
    pages_->tabBar()->setEnabled(true);
    button->setText(kCheckNow);
    if (noticeAccepted && isVisible())
        OkBitBtnClick();
}

void TOptionForm::ShowDataDate() {
    lblDataDate_->setText(FormatDataDate(GetLatestDataDate(context_.Folders)));
}

void TOptionForm::btnMapHelpClick() {
    if (!context_.Opener.OpenWebAddress(context_.Session.PageUrl("help-map-support.cgi")))
        ShowMessageDlg(kNoBrowser, TMsgType::Error);
}

void TOptionForm::btnGadgetClick() {
    if (!context_.Opener.OpenWebAddress(
            context_.Session.Endpoints().GadgetUrl(context_.Session.Oem(), context_.Session.Media())))
        ShowMessageDlg(kNoBrowser, TMsgType::Error);
}

} // namespace norvel
