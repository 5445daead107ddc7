#include "launchers/sidebarinst/GadgetCopy.h"

#include "platform/Folders.h"

#include <QFileInfo>

#include <cstdio>
#include <filesystem>

namespace norvel {
namespace {

constexpr char kSharedGadgetFolder[] = "/usr/local/share/norvel/gadgets";

std::filesystem::path PathOf(const QString& path) {
    return QFile::encodeName(path).toStdString();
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
    if (QFileInfo(Installed()).isDir()) {
        LogOut.Log("●コピー先にフォルダがあるためにコピーは行わない\r\nフォルダ名：" + Installed());
        return true;
    }
    const bool hasSource = QFileInfo(Source).isDir();
    const bool hasDestination = QFileInfo(Destination).isDir();
    if (!hasSource)
        LogOut.Log("●コピー元フォルダが無いので作成できません\r\nFromパス名：" + Source + "\r\nTo  パス名：" +
                   Destination);
    if (!hasDestination)
        LogOut.Log("●コピー先フォルダが無いので作成できません\r\nFromパス名：" + Source + "\r\nTo  パス名：" +
                   Destination);
    if (!hasSource || !hasDestination)
        return true;

    const QString paths = "\r\npFromパス名：" + Source + "\r\npTo パス名：" + Destination;
    LogOut.Log("●下記パスでコピー処理開始前" + paths);
    using std::filesystem::copy_options;
    std::error_code error;
    std::filesystem::copy(PathOf(Source), PathOf(Installed()), copy_options::recursive | copy_options::copy_symlinks,
                          error);
    if (!error) {
        LogOut.Log("●コピー処理正常終了");
        return true;
    }
    LogOut.Log("●コピーの開始処理で失敗" + paths);
    if (QFileInfo(Installed()).isDir())
        std::filesystem::remove_all(PathOf(Installed()), error);
    return false;
}

void TGadgetCopy::filedelete() const {
    if (!QFileInfo(Source).isDir() ||
        QFileInfo(Source).canonicalFilePath() == QFileInfo(Installed()).canonicalFilePath())
        return;
    const QString paths = "\r\npFromパス名：" + Source + "\r\npTo パス名：なし";
    LogOut.Log("●下記パスで削除処理開始前" + paths);
    std::error_code error;
    std::filesystem::remove_all(PathOf(Source), error);
    LogOut.Log(error ? "●削除開始処理で失敗" + paths : QString("●削除処理正常終了"));
}

} // namespace norvel
