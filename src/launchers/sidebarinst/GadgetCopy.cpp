#include "launchers/sidebarinst/GadgetCopy.h"

#include "platform/Files.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <filesystem>

namespace norvel {
namespace {

namespace fs = std::filesystem;

constexpr char kSharedGadgetFolder[] = "/usr/local/share/norvel/gadgets";
/// A copy lies under this name until it has been checked, so that an interrupted one is never taken as installed.
constexpr char kPartSuffix[] = ".part";

fs::path PathOf(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString FromPath(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

bool SameFile(const fs::path& source, const fs::path& copy) {
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(copy, error)))
        return false;
    const std::optional<QByteArray> original = ReadFileBytes(FromPath(source));
    return original && original == ReadFileBytes(FromPath(copy));
}

bool SameLink(const fs::path& source, const fs::path& copy) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(copy, error)))
        return false;
    const fs::path target = fs::read_symlink(source, error);
    return !error && fs::read_symlink(copy, error) == target && !error;
}

/// Whether `copy` holds every folder, file and link of `source`, each file with the same bytes.
bool HoldsCopyOf(const QString& copy, const QString& source) {
    std::error_code error;
    const fs::path from = PathOf(source);
    const fs::path to = PathOf(copy);
    if (!fs::is_directory(fs::symlink_status(to, error)))
        return false;
    for (auto entry = fs::recursive_directory_iterator(from, error); !error && entry != fs::end(entry);
         entry.increment(error)) {
        const fs::path target = to / entry->path().lexically_relative(from);
        const fs::file_status status = entry->symlink_status(error);
        if (error)
            return false;
        if (fs::is_symlink(status)     ? !SameLink(entry->path(), target)
            : fs::is_directory(status) ? !fs::is_directory(fs::symlink_status(target, error))
                                       : !fs::is_regular_file(status) || !SameFile(entry->path(), target))
            return false;
    }
    return !error;
}

} // namespace

void TLogOut::Log(const QString& line) const {
    if (LogMode)
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}

QString TGadgetCopy::SidebarFolder() {
    return QFileInfo(kSharedGadgetFolder).isDir() ? kSharedGadgetFolder : XdgDataHome() + "/norvel/gadgets";
}

QString TGadgetCopy::Installed() const {
    return Destination + '/' + QFileInfo(Source).fileName();
}

bool TGadgetCopy::filecopy() const {
    const QString paths = "\r\npFromパス名：" + Source + "\r\npTo パス名：" + Destination;
    if (QFileInfo(Installed()).isDir()) {
        LogOut.Log("●コピー先にフォルダがあるためにコピーは行わない\r\nフォルダ名：" + Installed());
        if (HoldsCopyOf(Installed(), Source))
            return true;
        LogOut.Log("●コピー先のフォルダがコピー元と異なるので、コピー元は削除しない" + paths);
        return false;
    }
    if (!QFileInfo(Source).isDir()) {
        LogOut.Log("●コピー元フォルダが無いので作成できません\r\nFromパス名：" + Source + "\r\nTo  パス名：" +
                   Destination);
        return false;
    }
    if (!QDir().mkpath(Destination)) {
        LogOut.Log("●コピー先フォルダが無いので作成できません\r\nFromパス名：" + Source + "\r\nTo  パス名：" +
                   Destination);
        return false;
    }

    LogOut.Log("●下記パスでコピー処理開始前" + paths);
    const fs::path part = PathOf(Installed() + kPartSuffix);
    std::error_code error;
    fs::remove_all(part, error); // what an interrupted run left
    fs::copy(PathOf(Source), part, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
        LogOut.Log("●コピーの開始処理で失敗" + paths + "\r\n" + QString::fromStdString(error.message()));
    } else if (!HoldsCopyOf(FromPath(part), Source)) {
        LogOut.Log("●コピー結果がコピー元と一致しないので失敗" + paths);
    } else if (fs::rename(part, PathOf(Installed()), error); error) {
        LogOut.Log("●コピー先への名前の変更で失敗" + paths + "\r\n" + QString::fromStdString(error.message()));
    } else {
        LogOut.Log("●コピー処理正常終了");
        return true;
    }
    fs::remove_all(part, error);
    return false;
}

void TGadgetCopy::filedelete() const {
    if (!QFileInfo(Source).isDir() ||
        QFileInfo(Source).canonicalFilePath() == QFileInfo(Installed()).canonicalFilePath())
        return;
    const QString paths = "\r\npFromパス名：" + Source + "\r\npTo パス名：なし";
    LogOut.Log("●下記パスで削除処理開始前" + paths);
    std::error_code error;
    fs::remove_all(PathOf(Source), error);
    LogOut.Log(error ? "●削除開始処理で失敗" + paths : QString("●削除処理正常終了"));
}

} // namespace norvel
