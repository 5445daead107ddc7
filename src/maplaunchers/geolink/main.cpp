// geolink: carries out the request in "MapFan.txt" of the current folder through MapFan's cooperation class.
// The request is one line of five quoted fields: product, command, longitude, latitude, scale.

#include "platform/Folders.h"
#include "platform/Process.h"
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>

using namespace norvel;

namespace {

constexpr int kLongestLine = 99;
constexpr int kCallTimeoutMs = 60'000;
constexpr char kPlannerClass[] = "CLSID\\{BD890734-2485-40A4-A90E-FD883551A76D}";
constexpr char kNetClass[] = "CLSID\\{5DF26BEB-BD13-423D-AC71-36FAA4CDF8E1}";

/// The text between the n-th pair of double quotes, counted from 0.
std::optional<QByteArray> quoted_field(const QByteArray& line, int n) {
    const QByteArrayList pieces = line.split('"');
    return 2 * n + 2 < pieces.size() ? std::optional(pieces[2 * n + 1]) : std::nullopt;
}

bool Call(const char* mapClass, const QString& method, const QStringList& arguments = {}) {
    return TRegistry::Standard().CallClassMethod(mapClass, method, arguments, kCallTimeoutMs) == 0;
}

int check_installed(const char* mapClass) {
    return Call(mapClass, "CheckInstalled") ? 1 : 0;
}

int call_map(const char* mapClass, const QByteArray& line) {
    QStringList numbers;
    for (int n = 2; n <= 4; ++n) {
        const auto field = quoted_field(line, n);
        if (!field)
            return 0;
        numbers.append(QString::number(static_cast<qint32>(std::strtol(field->constData(), nullptr, 10))));
    }
    return check_installed(mapClass) && Call(mapClass, "CallMap", numbers) ? 0 : -1;
}

int run_map_request() {
    const QByteArray file = ReadFileBytes(ResolvePath(QDir::currentPath(), "MapFan.txt")).value_or(QByteArray());
    const QByteArray line = SplitLines(SplitByteOrderMark(file).first).value(0).left(kLongestLine);
    const auto product = quoted_field(line, 0);
    const auto command = quoted_field(line, 1);
    const char* mapClass = product == "PLANNER" ? kPlannerClass : product == ".net" ? kNetClass : nullptr;
    if (mapClass && command == "CallMap")
        return call_map(mapClass, line);
    if (mapClass && command == "CheckInstalled")
        return check_installed(mapClass);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    const QCoreApplication application(argc, argv);
    return ReportExitCode(run_map_request());
}
