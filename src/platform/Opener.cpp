#include "platform/Opener.h"

#include "platform/Codec.h"
#include "platform/Process.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace norvel {
namespace {

QString EscapeAddress(const QString& address) {
    QByteArray escaped;
    for (const char byte : EncodeCp932(address)) {
        const auto value = static_cast<unsigned char>(byte);
        escaped += value > ' ' && value < 0x7F ? QByteArray(1, byte) : '%' + QByteArray(1, byte).toHex().toUpper();
    }
    return QString::fromLatin1(escaped);
}

} // namespace

bool IsWebAddress(const QString& address) {
    static const QRegularExpression kStart(R"(^https?://[^/?#\s])", QRegularExpression::CaseInsensitiveOption);
    return kStart.match(address).hasMatch();
}

bool TOpener::OpenWebAddress(const QString& address) const {
    return IsWebAddress(address) && OpenWithShell(EscapeAddress(address));
}

bool TOpener::OpenLocalFile(const QString& path) const {
    const QFileInfo file(path);
    return file.exists() && OpenWithShell(file.absoluteFilePath());
}

bool TOpener::OpenWithShell(const QString& target) const {
    return StartProgram("xdg-open", {target});
}

} // namespace norvel
