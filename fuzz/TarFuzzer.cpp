#include "Input.h"
#include "server/files/XGzTar.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

using namespace norvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QTemporaryDir root;
    QFile archive(root.filePath("a.tar"));
    if (!archive.open(QIODevice::WriteOnly) || archive.write(InputBytes(data, size)) < 0)
        std::abort();
    archive.close();
    TXGzTar({root.path(), root.path()}, "Temp").ExtractTar(archive.fileName());
    archive.remove();

    // Nothing may appear beside the temporary folder.
    if (QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) != QStringList{"Temp"})
        std::abort();
    return 0;
}
