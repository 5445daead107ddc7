#include "results/ui/share/QRCodeForm.h"

#include "controls/Theme.h"
#include "results/ui/Memo.h"
#include "results/ui/NewControl.h"
#include "results/ui/share/Qrcoder.h"

#include <QGridLayout>
#include <QLabel>

namespace norvel {
namespace {

constexpr char kPictureBase[] = "QRimage";
constexpr QSize kPictureSize{196, 196};

} // namespace

TfrmNorvelQRCode::TfrmNorvelQRCode(TFolders folders, QWidget* parent)
    : QDialog(parent), folders_(std::move(folders)), picture_(NewControl<QLabel>("imgQRCode")),
      guide_(new TMemo("memGuide")) {
    setObjectName("frmNorvelQRCode");
    setWindowTitle("QRコード");
    resize(546, 241);

    picture_->setFixedSize(kPictureSize);
    SetBackColor(picture_, Qt::white);
    // Beside the picture the address never fits on one line: it breaks anywhere on screen, and stays whole in the text.
    guide_->setLineWrapMode(QTextEdit::WidgetWidth);
    guide_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    auto* closeButton = NewControl<QPushButton>("btnClose", "閉じる");
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(picture_, 0, 0, Qt::AlignTop);
    grid->addWidget(guide_, 0, 1, 1, 2);
    grid->addWidget(NewControl<QLabel>("lblRegisteredTrademark", "※QRコードは(株)デンソーウェーブの登録商標です。"), 1,
                    0, 1, 2);
    grid->addWidget(closeButton, 1, 2);
    grid->setColumnStretch(1, 1);
}

void TfrmNorvelQRCode::SetGuide(const QStringList& lines) {
    guide_->SetText(lines.join('\n'));
}

bool TfrmNorvelQRCode::ShowQRCode(const QString& text) {
    picture_->clear();
    const QString base = folders_.InProgram(kPictureBase);
    QImage code;
    if (!TQrcoder(folders_).MakeQRBitmap(text, base) || !code.load(base + ".bmp"))
        return false;
    code = code.scaled(kPictureSize * devicePixelRatioF(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    code.setDevicePixelRatio(devicePixelRatioF());
    picture_->setPixmap(QPixmap::fromImage(code));
    return true;
}

void TfrmNorvelQRCode::done(int result) {
    QFile::remove(folders_.InProgram(kPictureBase) + ".bmp");
    QDialog::done(result);
}

} // namespace norvel
