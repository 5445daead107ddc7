#include "platform/Registry.h"

#include "platform/Folders.h"
#include "platform/Process.h"

#include <QFileInfo>

namespace norvel {
namespace {

constexpr const char* kServerValue = "Server";

QString ClassKey(const QString& className) {
    return "HKEY_CLASSES_ROOT\\" + className;
}

} // namespace

TRegistry TRegistry::Standard() {
    return TRegistry(XdgConfigHome() + "/norvel/registry.ini");
}

TRegistry::TRegistry(const QString& path) : file_(path, TFileAccess::OwnerOnly) {}

bool TRegistry::KeyExists(const QString& key) const {
    return file_.Load().Sections().contains(key, Qt::CaseInsensitive) || !SubKeys(key).isEmpty();
}

QStringList TRegistry::SubKeys(const QString& key) const {
    QStringList names;
    for (const QString& section : file_.Load().Sections()) {
        const QString name = section.mid(key.size() + 1).section('\\', 0, 0);
        if (section.startsWith(key + '\\', Qt::CaseInsensitive) && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

std::optional<QString> TRegistry::ReadString(const QString& key, const QString& name) const {
    const auto bytes = file_.Load().Bytes(key, name);
    return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
}

bool TRegistry::WriteString(const QString& key, const QString& name, const QString& value) const {
    const QString folder = QFileInfo(file_.Path()).absolutePath();
    return (QFileInfo::exists(folder) || MakePrivateFolder(folder)) &&
           file_.Update([&](TIniDocument& document) { document.SetBytes(key, name, value.toUtf8()); });
}

bool TRegistry::DeleteKey(const QString& key) const {
    return !QFileInfo::exists(file_.Path()) || file_.Update([&](TIniDocument& document) {
        for (const QString& section : document.Sections()) {
            if ((section + '\\').startsWith(key + '\\', Qt::CaseInsensitive))
                document.RemoveSection(section);
        }
    });
}

std::optional<QString> TRegistry::ClassServer(const QString& className) const {
    return ReadString(ClassKey(className), kServerValue);
}

bool TRegistry::RegisterClass(const QString& className, const QString& serverPath) const {
    return WriteString(ClassKey(className), kServerValue, serverPath);
}

bool TRegistry::UnregisterClass(const QString& className) const {
    return DeleteKey(ClassKey(className));
}

int TRegistry::CallClassMethod(const QString& className, const QString& method, const QStringList& arguments,
                               int timeoutMs) const {
    const auto server = ClassServer(className);
    return server ? RunProcessAndWait({}, *server, QStringList{method} + arguments, timeoutMs) : kProcessNotStarted;
}

} // namespace norvel
