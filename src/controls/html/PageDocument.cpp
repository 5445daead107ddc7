#include "controls/html/PageDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "controls/Pictures.h"
#include "controls/html/PageAdapter.h"
#include "controls/html/StationSymbol.h"
#include "platform/Codec.h"
#include "platform/Files.h"

namespace norvel {
namespace {

bool LiesIn(const QString& canonicalFile, const QString& folder) {
    const QString root = QDir(folder).canonicalPath();
    return !root.isEmpty() && canonicalFile.startsWith(root + '/');
}

// Qt opens the address by itself when it is handed no picture, so a refused one is answered with this.
QImage InvisibleImage() {
    QImage image(1, 1, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

std::optional<QString> ReadPageFile(const QString& path) {
    const std::optional<QByteArray> bytes = path.isEmpty() ? std::nullopt : ReadFileBytes(path);
    return bytes ? std::optional(DecodeCp932(*bytes)) : std::nullopt;
}

TPageDocument::TPageDocument(TFolders folders, QObject* parent) : QTextDocument(parent), folders_(std::move(folders)) {
    setUndoRedoEnabled(false);
}

void TPageDocument::SetPage(const QString& html, const QString& path) {
    pageFolder_ = path.isEmpty() ? folders_.Program : QFileInfo(path).absolutePath();
    loaded_.clear();
    clear();
    setHtml(AdaptPage(html, [this](const QString& address) {
        return ReadPageFile(PermittedFile(QUrl(address))).value_or(QString());
    }));
}

QVariant TPageDocument::loadResource(int type, const QUrl& url) {
    if (type != ImageResource)
        return QString(""); // style sheets were inlined by AdaptPage
    if (!loaded_.contains(url)) {
        const QImage image = LoadImage(url);
        loaded_.insert(url, image.isNull() ? InvisibleImage() : image);
    }
    return loaded_.value(url);
}

QImage TPageDocument::LoadImage(const QUrl& url) const {
    if (const auto symbol = TStationSymbol::FromAddress(url))
        return symbol->Draw(ReadPictureImage(PermittedFile(QUrl(symbol->Picture))));
    return ReadPictureImage(PermittedFile(url));
}

// The file that `url` names, with links and ".." resolved; empty unless it is one of the suite's.
QString TPageDocument::PermittedFile(const QUrl& url) const {
    if (!url.host().isEmpty() || !(url.scheme().isEmpty() || url.isLocalFile()))
        return {};
    const QString name = url.path().replace('\\', '/');
    for (const QString& base : {pageFolder_, folders_.Program}) {
        const QFileInfo file(ResolvePath(name.startsWith('/') ? QString() : base, name));
        const QString path = file.canonicalFilePath();
        if (file.isFile() && (LiesIn(path, folders_.Program) || LiesIn(path, folders_.UserData)))
            return path;
    }
    return {};
}

} // namespace norvel
