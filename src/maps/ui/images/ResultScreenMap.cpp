#include "maps/ui/images/ResultScreenMap.h"

#include "controls/Theme.h"
#include "controls/buttons/ImageBtn.h"
#include "maps/ui/images/FrameMapAPI.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QTextBrowser>

namespace norvel {
namespace {

constexpr QSize kMapSize(480, 420);
constexpr int kGuideWidth = 182;
constexpr int kButtonMargin = 6;

/// Shows the server's HTML with its formatting, but loads nothing and follows no link.
class TInertBrowser : public QTextBrowser {
public:
    TInertBrowser() {
        setDocument(new TDocument(this));
        setOpenLinks(false);
        setContextMenuPolicy(Qt::NoContextMenu);
        setFrameShape(QFrame::NoFrame);
    }

private:
    struct TDocument : QTextDocument {
        using QTextDocument::QTextDocument;
        // Given nothing at all, Qt would read the file itself.
        QVariant loadResource(int type, const QUrl&) override {
            if (type != ImageResource)
                return QString("");
            QPixmap blank(1, 1);
            blank.fill(Qt::transparent);
            return blank;
        }
    };
};

} // namespace

TfrmResultScreenMap::TfrmResultScreenMap(std::vector<TMapFile> maps, std::optional<TLatLong> position, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), maps_(std::move(maps)), frame_(new TFrameMapAPI),
      guide_(new TInertBrowser) {
    setObjectName("frmResultScreenMap");
    setWindowTitle("Norvel地図");
    frame_->setObjectName("FrameMapAPI1");
    frame_->setFixedSize(kMapSize);
    frame_->setFocusPolicy(Qt::ClickFocus);
    guide_->setObjectName("wbrGuide");
    guide_->setFixedSize(kGuideWidth, kMapSize.height());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(frame_);
    layout->addWidget(guide_);
    frame_->setFocus();

    TImageBtn* close = AddButton("btnClose", "mapClose", "閉じる");
    close->move(kButtonMargin, kButtonMargin);
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    TImageBtn* copy = AddButton("btnCopy", "mapCopy", "地図をコピー");
    copy->move(kMapSize.width() - copy->width() - kButtonMargin, kMapSize.height() - copy->height() - kButtonMargin);
    connect(copy, &QAbstractButton::clicked, frame_, &TFrameMapAPI::CopyViewToClipboard);

    if (maps_.size() == kMapSizeCount) {
        guide_->hide();
        AddSizeButtons();
        ShowStationMap(0, position);
    } else if (!maps_.empty()) {
        ShowPlaceMap();
    }
}

bool TfrmResultScreenMap::MapFilesReady() const {
    return !maps_.empty() &&
           std::ranges::all_of(maps_, [](const TMapFile& map) { return QFileInfo::exists(map.Image); });
}

TImageBtn* TfrmResultScreenMap::AddButton(const char* name, const QString& pictures, const QString& hint) {
    auto* button = new TImageBtn(pictures, hint, frame_);
    button->setObjectName(name);
    button->adjustSize();
    return button;
}

void TfrmResultScreenMap::AddSizeButtons() {
    constexpr const char* kButtons[kMapSizeCount][3] = {{"btnSmall", "mapSmallArea", "詳細"},
                                                        {"btnMiddle", "mapMiddleArea", "中域"},
                                                        {"btnLarge", "mapLargeArea", "広域"}};
    int top = kButtonMargin;
    for (int size = kMapSizeCount - 1; size >= 0; --size) {
        const auto [name, pictures, hint] = kButtons[size];
        TImageBtn* button = AddButton(name, pictures, hint);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setChecked(size == 0);
        button->move(kMapSize.width() - button->width() - kButtonMargin, top);
        top += button->height() + 2;
        connect(button, &QAbstractButton::clicked, this,
                [this, size] { ShowStationMap(size, frame_->GetCenterPosition()); });
    }
}

void TfrmResultScreenMap::ShowStationMap(int size, std::optional<TLatLong> centre) {
    frame_->ResetMap();
    frame_->LoadMapImage(maps_[size], centre, TFrameMapAPI::TNearEdge::ShowMiddle);
}

void TfrmResultScreenMap::ShowPlaceMap() {
    frame_->LoadMapImage(maps_.front(), std::nullopt, TFrameMapAPI::TNearEdge::StopAtEdge);
    const std::optional<QString> text = ReadPlaceText(maps_.front().Extent);
    guide_->setHidden(text && text->isEmpty());
    guide_->setHtml(text.value_or(QString()));
}

} // namespace norvel
