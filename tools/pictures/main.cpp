#include "pictures/PictureFiles.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QGuiApplication>

#include <iostream>

using namespace norvel;

/// Draws every picture of the tables into the suite folder.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    try {
        if (arguments.size() < 3)
            throw TError("usage: make-pictures SUITE-FOLDER TABLE...");
        TPictureTable table;
        for (const QString& path : arguments.mid(2)) {
            const std::optional<QByteArray> text = ReadFileBytes(path);
            if (!text)
                throw TError("cannot read " + path);
            table.Add(QString::fromUtf8(*text));
        }
        for (const TPicture& picture : table.Pictures())
            WritePicture(table, picture, arguments[1]);
    } catch (const TError& error) {
        std::cerr << "make-pictures: error: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
