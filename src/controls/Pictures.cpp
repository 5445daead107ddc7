#include "controls/Pictures.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <atomic>
#include <future>
#include <map>
#include <vector>

#include "platform/Folders.h"

namespace norvel {
namespace {

constexpr qreal kTwinRatio = 2;

constexpr char kRootProperty[] = "pictureRoot";

QString PictureRoot() {
    return qApp->property(kRootProperty).toString();
}

QString TwinPath(const QString& path) {
    return path + "@2x.png";
}

QImage WithoutKeyColor(const QImage& bitmap) {
    QImage image = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::replace(row, row + image.width(), key, QRgb{0});
    }
    return image;
}

// One rectangle for each horizontal run of the pixels that `inside` accepts.
template <typename TInside>
QRegion RegionOfRuns(const QImage& source, TInside inside) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    std::vector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* end = row + image.width();
        for (const auto* from = std::find_if(row, end, inside); from != end;) {
            const auto* to = std::find_if_not(from, end, inside);
            runs.emplace_back(static_cast<int>(from - row), y, static_cast<int>(to - from), 1);
            from = std::find_if(to, end, inside);
        }
    }
    QRegion region;
    if (!runs.empty())
        region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

// Draws a symbol of the icon font at whatever size is asked for.
class TGlyphEngine : public QIconEngine {
public:
    TGlyphEngine(const QString& name, const QColor& color) : color_(color) {
        QFont font("Material Icons");
        font.setPixelSize(kEm);
        font.setHintingPreference(QFont::PreferNoHinting);
        outline_.setFillRule(Qt::WindingFill);
        outline_.addText(0, kEm, font, name);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal side = qMin(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(QRectF(rect).center() - QPointF(side, side) / 2);
        painter->scale(side / kEm, side / kEm);
        painter->fillPath(outline_, mode == QIcon::Disabled ? kDisabledTextColor : color_);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap picture(size);
        if (picture.isNull())
            return picture;
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, picture.rect(), mode, state);
        return picture;
    }

    QIconEngine* clone() const override { return new TGlyphEngine(*this); }

private:
    static constexpr int kEm = 96;
    QPainterPath outline_;
    QColor color_;
};

QString PicturePath(const QString& name) {
    return "bmp/" + name;
}

QString CacheKey(const QString& path, int percent) {
    return QString("norvel/%1/%2/").arg(percent).arg(qApp->devicePixelRatio()) + PictureRoot() + '/' + path;
}

/// The image of a picture file at the size that the screen needs; null when there is none. Safe on any thread.
QImage ScaledPicture(const QString& root, const QString& path, int percent, qreal ratio) {
    const QImage image = ReadPictureImage(path.startsWith('/') ? path : ResolvePath(root, path));
    const QSize natural = image.deviceIndependentSize().toSize();
    const QSize size(natural.width() * percent / 100, natural.height() * percent / 100);
    if (size.isEmpty())
        return {};
    QImage scaled = image.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

/// Pictures that other threads are reading, by cache key. Only the user-interface thread touches the map.
std::map<QString, std::future<QImage>>& Pending() {
    static std::map<QString, std::future<QImage>> pending;
    return pending;
}

/// The threads that read them; the program waits for them at its end.
std::vector<std::future<void>>& Readers() {
    static std::vector<std::future<void>> readers;
    return readers;
}

/// Starts reading those of the pictures that are neither cached nor on their way, on up to `threads` threads
/// that take them in turn.
void StartReading(const QStringList& names, int percent, int threads) {
    struct TJob {
        QString Path;
        std::promise<QImage> Image;
    };
    auto jobs = std::make_shared<std::vector<TJob>>();
    for (const QString& name : names) {
        TJob job{PicturePath(name), {}};
        const QString key = CacheKey(job.Path, percent);
        if (QPixmap cached; QPixmapCache::find(key, &cached) || Pending().contains(key))
            continue;
        Pending().emplace(key, job.Image.get_future());
        jobs->push_back(std::move(job));
    }
    std::erase_if(Readers(), [](const std::future<void>& reader) {
        return reader.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    const auto next = std::make_shared<std::atomic<size_t>>(0);
    for (size_t thread = 0; thread < std::min(static_cast<size_t>(threads), jobs->size()); ++thread) {
        Readers().push_back(std::async(
            std::launch::async, [jobs, next, root = PictureRoot(), percent, ratio = qApp->devicePixelRatio()] {
                for (size_t job = (*next)++; job < jobs->size(); job = (*next)++)
                    (*jobs)[job].Image.set_value(ScaledPicture(root, (*jobs)[job].Path, percent, ratio));
            }));
    }
}

QPixmap Cache(const QString& key, const QImage& image) {
    if (image.isNull())
        return {};
    QPixmap picture = QPixmap::fromImage(image);
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace

void SetPictureRoot(const QString& programFolder) {
    qApp->setProperty(kRootProperty, programFolder);
}

QImage ReadPictureImage(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {};
    if (QImage twin(TwinPath(path)); !twin.isNull()) {
        twin.setDevicePixelRatio(kTwinRatio);
        return twin;
    }
    const QImage image(path);
    return !image.isNull() && path.endsWith(".bmp", Qt::CaseInsensitive) ? WithoutKeyColor(image) : image;
}

QPixmap LoadPictureFile(const QString& path, int percent) {
    const QString key = CacheKey(path, percent);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    if (auto pending = Pending().extract(key))
        return Cache(key, pending.mapped().get());
    return Cache(key, ScaledPicture(PictureRoot(), path, percent, qApp->devicePixelRatio()));
}

QPixmap LoadPicture(const QString& name, int percent) {
    return LoadPictureFile(PicturePath(name), percent);
}

void PrefetchPictures(const QStringList& names, int percent) {
    StartReading(names, percent, 2);
}

void PreloadPictures(const QStringList& names, int percent) {
    StartReading(names, percent, static_cast<int>(names.size()));
    for (const QString& name : names)
        LoadPicture(name, percent);
}

QSize PictureSize(const QPixmap& picture) {
    return picture.isNull() ? QSize(0, 0) : picture.deviceIndependentSize().toSize();
}

QIcon LoadIcon(const QString& name) {
    const QString path = ResolvePath(PictureRoot(), "ICON/" + name);
    const QPixmap picture(path);
    if (picture.isNull())
        return {};
    QIcon icon(picture);
    if (const QImage twin(TwinPath(path)); !twin.isNull())
        icon.addPixmap(QPixmap::fromImage(twin));
    return icon;
}

QIcon GlyphIcon(const QString& name, const QColor& color) {
    return QIcon(new TGlyphEngine(name, color));
}

QRegion BitmapToRegion(const QImage& bitmap, std::optional<QColor> transparent) {
    if (bitmap.isNull())
        return {};
    const QRgb key = transparent ? transparent->rgba() : bitmap.pixel(0, bitmap.height() - 1);
    return RegionOfRuns(bitmap, [key](QRgb pixel) { return pixel != key; });
}

QRegion PictureRegion(const QPixmap& picture) {
    if (picture.isNull())
        return {};
    const QImage image = picture.toImage();
    if (!picture.hasAlphaChannel())
        return BitmapToRegion(image.scaled(PictureSize(picture)));
    return RegionOfRuns(image.scaled(PictureSize(picture), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                        [](QRgb pixel) { return qAlpha(pixel) > 0; });
}

} // namespace norvel
