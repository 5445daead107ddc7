#include "stations/ui/AirportForms.h"

#include "controls/MessageDialog.h"
#include "controls/Theme.h"
#include "controls/lists/Grid.h"
#include "foundation/settings/SettingsFile.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace norvel {
namespace {

QPushButton* NewButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

/// A one-column list whose Enter and double-click choose.
QTableWidget* NewList(const char* name, const QString& heading) {
    auto* grid = new QTableWidget;
    grid->setObjectName(name);
    SetUpGrid(*grid, {heading});
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return grid;
}

void RestoreSize(QWidget& window, const TFolders& folders, const QString& width, const QString& height) {
    bool wide = false;
    bool high = false;
    const int w = ReadSetting(folders, width).toInt(&wide);
    const int h = ReadSetting(folders, height).toInt(&high);
    if (wide && high)
        window.resize(std::max(w, window.minimumWidth()), std::max(h, window.minimumHeight()));
}

void StoreSize(const QWidget& window, const TFolders& folders, const QString& width, const QString& height) {
    TellWriteFailure(
        WriteSettings(folders, {{width, QString::number(window.width())}, {height, QString::number(window.height())}}));
}

/// The link as the feed reader has it, with the three characters that must not reach a shell replaced.
QString EscapedLink(QString link) {
    return link.replace('"', "&quot;").replace('<', "&lt;").replace('>', "&gt;");
}

class TEnterFilter : public QObject {
public:
    TEnterFilter(QObject* parent, std::function<void()> enter) : QObject(parent), enter_(std::move(enter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                enter_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> enter_;
};

} // namespace

TfrmAirLink::TfrmAirLink(const TFolders& folders, QWidget* parent)
    : QDialog(parent), folders_(folders), grid_(NewList("grdAirStationLinkinfo", "リンク情報")),
      select_(NewButton("BtnSelect", "選択")) {
    setObjectName("frmAirLink");
    setWindowTitle("空港情報");
    setMinimumSize(330, 260);
    auto* close = NewButton("btnOsClose", "閉じる");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select_);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    QLabel* advice = NewPlainLabel("空路に関連するリンクを開くことが出来ます。");
    advice->setObjectName("lblOptionSearch");
    column->addWidget(advice);
    column->addWidget(grid_, 1);
    column->addLayout(buttons);
    resize(330, 284);
    RestoreSize(*this, folders_, "ALWidth", "ALHeight");

    connect(select_, &QPushButton::clicked, this, &TfrmAirLink::OpenChosenLink);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TfrmAirLink::OpenChosenLink);
    grid_->installEventFilter(new TEnterFilter(this, [this] {
        if (select_->isEnabled())
            OpenChosenLink();
    }));
}

void TfrmAirLink::ShowLinkList(const std::vector<TAirLink>& links) {
    links_ = links;
    grid_->setRowCount(0);
    for (const TAirLink& link : links_)
        AppendGridRow(*grid_, {link.Title});
    if (!links_.empty())
        grid_->selectRow(0);
    grid_->setEnabled(!links_.empty());
    select_->setEnabled(!links_.empty());
}

void TfrmAirLink::OpenChosenLink() {
    const int row = grid_->currentRow();
    if (row >= 0 && row < std::ssize(links_)) {
        const QString link = EscapedLink(links_[row].Link);
        // The feed comes from the network: it may only send the user to a web page.
        const QString scheme = QUrl(link).scheme().toLower();
        if (!link.isEmpty() && (scheme == "http" || scheme == "https") && OpenWebAddress)
            OpenWebAddress(link);
    }
    accept();
}

void TfrmAirLink::done(int result) {
    StoreSize(*this, folders_, "ALWidth", "ALHeight");
    QDialog::done(result);
}

TAirStationSelectForm::TAirStationSelectForm(const TFolders& folders, QWidget* parent)
    : QDialog(parent), folders_(folders), grid_(NewList("AirStationSelectSGrid", "空港名")),
      select_(NewButton("BtnSelect", "選択")) {
    setObjectName("AirStationSelectForm");
    setWindowTitle("空港指定");
    setMinimumSize(256, 179);
    auto* close = NewButton("btnClose", "閉じる");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(select_);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(grid_, 1);
    column->addLayout(buttons);
    resize(265, 188);
    RestoreSize(*this, folders_, "ASWidth", "ASHeight");

    connect(select_, &QPushButton::clicked, this, &TAirStationSelectForm::Choose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TAirStationSelectForm::Choose);
    grid_->installEventFilter(new TEnterFilter(this, [this] {
        if (select_->isEnabled())
            Choose();
    }));
}

void TAirStationSelectForm::ShowAirportList(const QStringList& names, const QStringList& codes) {
    chosen_.clear();
    codes_ = codes;
    grid_->setRowCount(0);
    for (const QString& name : names)
        AppendGridRow(*grid_, {name});
    if (!names.isEmpty())
        grid_->selectRow(0);
    select_->setEnabled(!names.isEmpty());
}

void TAirStationSelectForm::Choose() {
    const int row = grid_->currentRow();
    if (row >= 0 && row < grid_->rowCount())
        chosen_ = codes_.value(row);
    accept();
}

void TAirStationSelectForm::done(int result) {
    StoreSize(*this, folders_, "ASWidth", "ASHeight");
    QDialog::done(result);
}

} // namespace norvel
