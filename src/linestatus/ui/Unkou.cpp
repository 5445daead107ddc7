#include "linestatus/ui/Unkou.h"

#include "controls/MessageDialog.h"
#include "controls/Pictures.h"
#include "controls/Theme.h"
#include "controls/html/HtmlView.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/startup/Companions.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>

namespace norvel {
namespace {

constexpr QSize kDefaultSize{456, 350};
constexpr QSize kMinimumSize{388, 297};

} // namespace

TNorvel90C971B8Linestatus::TNorvel90C971B8Linestatus(const TServerSession& session, const TOpener& opener)
    : session_(session), opener_(opener), pages_(new QTabWidget), browser_(new THtmlView(session.Folders())),
      settings_(new TStatusSettingsPage(session.Folders())),
      memory_(*this, session.Folders(), "Unkou", "UnkouWS", kDefaultSize) {
    setWindowTitle("運行情報");
    setWindowIcon(LoadIcon("green16.ico"));
    setMinimumSize(kMinimumSize);
    browser_->setObjectName("wbrLinestatus");
    browser_->setFont(FixedFont());
    browser_->setFrameShape(QFrame::NoFrame);
    pages_->setObjectName("InfoPageControl");
    pages_->addTab(browser_, "運行情報");
    pages_->addTab(settings_, "運行情報設定");
    connect(pages_, &QTabWidget::currentChanged, browser_, &THtmlView::FocusBrowserDocument);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(pages_);
    layout->addLayout(MakeButtons());
}

QLayout* TNorvel90C971B8Linestatus::MakeButtons() {
    auto* row = new QHBoxLayout;
    const auto add = [&](const char* name, const QString& caption, auto action) {
        auto* button = new QPushButton(caption);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, action);
        row->addWidget(button);
        return button;
    };
    add("AppBtn", "アプリ起動", [this] { StartSuiteProgram(session_.Folders(), kRouteFinderProgram); });
    add("btnSupportLink", "サポート範囲", [this] { OpenInBrowser(session_.PageUrl("linestatus_support.cgi")); });
    QPushButton* gadget = add("btnGadget", "ガジェット", [this] {
        OpenInBrowser(session_.Endpoints().GadgetUrl(session_.Oem(), session_.Media()));
    });
    gadget->setToolTip("サイドバーガジェットをインストール");
    // Only where a Sidebar can take the gadget.
    const bool canInstall = DetectOsName() == "WindowsVista" && HasGadgetHost();
    gadget->setVisible(canInstall);
    gadget->setEnabled(canInstall);
    row->addStretch();
    add("OkButton", "OK", [this] { emit HideRequested(); })->setDefault(true);
    return row;
}

void TNorvel90C971B8Linestatus::Open() {
    if (isHidden())
        SetPage(settings_->CheckedAreas().empty() ? TPage::Settings : TPage::Status);
    BringToFront(*this);
    browser_->FocusBrowserDocument();
}

void TNorvel90C971B8Linestatus::Open(TPage page) {
    Open();
    SetPage(page);
}

void TNorvel90C971B8Linestatus::SetPage(TPage page) {
    pages_->setCurrentIndex(static_cast<int>(page));
}

void TNorvel90C971B8Linestatus::ShowPageFile(const QString& path) {
    browser_->LoadFile(path);
    if (isActiveWindow())
        browser_->FocusBrowserDocument();
}

TWriteResult TNorvel90C971B8Linestatus::SaveSettings() const {
    TSettingValues values = settings_->Values();
    std::ranges::copy(memory_.Values(), std::back_inserter(values));
    return WriteSettings(session_.Folders(), values);
}

void TNorvel90C971B8Linestatus::OpenInBrowser(const QString& address) {
    if (!opener_.OpenWebAddress(address))
        ShowMessageDlg("ブラウザが起動できません", TMsgType::Error);
}

void TNorvel90C971B8Linestatus::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Hiding has to wait until the change of state is complete.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible())
        QMetaObject::invokeMethod(this, &TNorvel90C971B8Linestatus::HideRequested, Qt::QueuedConnection);
}

void TNorvel90C971B8Linestatus::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit CloseRequested();
}

void TNorvel90C971B8Linestatus::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc put the window away as its OK button does, like the dialogs' Esc.
    const bool plainEscape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || plainEscape)
        emit HideRequested();
    else
        QWidget::keyPressEvent(event);
}

} // namespace norvel
