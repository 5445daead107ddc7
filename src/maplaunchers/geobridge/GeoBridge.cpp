#include "maplaunchers/geobridge/GeoBridge.h"

#include "maplaunchers/geobridge/Datum.h"
#include "platform/OtVersInfo.h"
#include "platform/Process.h"
#include "platform/ProgramMessages.h"
#include "platform/Registry.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>

namespace norvel {
namespace {

enum TExitCode { kDone = 0, kNotFound = 1, kStartFailed = 2, kNeedsNewerProduct = 3 };

constexpr char kProductKey[] = "HKEY_LOCAL_MACHINE\\Software\\Pindle Explorer";
constexpr quint32 kCloseMessage = 0x10;
constexpr quint32 kPositionMessage = 3027;

/// The newest installed version. Its program is empty when the registry names no folder.
struct TProduct {
    int VersionCode = 0;
    QString Program;

    int VersionInTens() const { return VersionCode / 10 * 10; }
};

struct TOptions {
    enum { None, Installed, Version } Query = None;
    bool NewInstance = false;
    bool CloseFirst = false;
    TArcPosition Position;
    QStringList PassedOn;
};

int LeadingNumber(const QString& text) {
    return static_cast<int>(std::strtol(text.toUtf8().constData(), nullptr, 10));
}

std::optional<TProduct> FindProduct(const TRegistry& registry) {
    static const QRegularExpression kVersionKey(R"(^Version (..?)\.(.)\.(.)$)",
                                                QRegularExpression::CaseInsensitiveOption);
    TProduct product;
    QString appKey;
    for (const QString& name : registry.SubKeys(kProductKey)) {
        const QRegularExpressionMatch match = kVersionKey.match(name);
        const int code = LeadingNumber(match.capturedTexts().mid(1).join(QString()));
        if (match.hasMatch() && code >= product.VersionCode) {
            product.VersionCode = code;
            appKey = QString(kProductKey) + '\\' + name + "\\Pindle\\App";
        }
    }
    if (appKey.isEmpty())
        return std::nullopt;
    if (const QString folder = registry.ReadString(appKey, "path").value_or(QString()); !folder.isEmpty()) {
        const QFileInfo program(folder + '/' + registry.ReadString(appKey, "exe").value_or(QString()));
        if (!program.isFile() || !program.isReadable())
            return std::nullopt;
        product.Program = program.absoluteFilePath();
    }
    return product;
}

/// The third number of a file version such as "4, 1, 7, 0".
int product_version_code(const TProduct& product) {
    return LeadingNumber(TOtVersInfo{product.Program}.GetVersionString("FileVersion").section(',', 2, 2).remove(' '));
}

bool option_version_ok(const QString& name, const TProduct& product, const TIniDocument& ini) {
    return product.VersionInTens() >= LeadingNumber(ini.Value("Version", name)) / 10 * 10;
}

/// Nothing when an option needs a newer product.
std::optional<TOptions> parse_options(const QStringList& arguments, const TProduct& product, const TIniDocument& ini) {
    TOptions options;
    TArcPosition wgs84;
    bool replacesView = false;
    const QHash<QString, int*> coordinates{{"/LAT=", &options.Position.Latitude},
                                           {"/LON=", &options.Position.Longitude},
                                           {"/LATW=", &wgs84.Latitude},
                                           {"/LONW=", &wgs84.Longitude}};
    for (const QString& word : arguments.join(' ').replace(u'　', u' ').split(' ', Qt::SkipEmptyParts)) {
        const QString upper = word.toUpper();
        const QString prefix = upper.left(upper.indexOf('=') + 1);
        if (upper == "-I" || upper == "-V")
            return TOptions{.Query = upper == "-I" ? TOptions::Installed : TOptions::Version};
        if (upper == "-M")
            options.NewInstance = true;
        else if (upper == "-C")
            options.CloseFirst = true;
        else if (!option_version_ok(upper.section('=', 0, 0), product, ini))
            return std::nullopt;
        else if (int* coordinate = coordinates.value(prefix))
            *coordinate = LeadingNumber(word.mid(prefix.size()));
        else
            options.PassedOn.append(word);
        replacesView |= prefix == "/ADDRESS=" || prefix == "/IMPORT=" || prefix == "/IMPORTFIX=";
    }
    if (!options.Position.IsGiven())
        options.Position = wgs84_to_tokyo_ms(wgs84);
    if (options.Position.IsGiven())
        options.PassedOn << QString("/LON=%1").arg(options.Position.Longitude)
                         << QString("/LAT=%1").arg(options.Position.Latitude);
    options.CloseFirst |= replacesView && !options.NewInstance;
    return options;
}

/// True when a running product has taken the position. One that was just told to close gets none.
bool hand_over_position(const TOptions& options) {
    return !options.NewInstance && !options.CloseFirst && options.Position.IsGiven() &&
           SendProgramMessage(kMapWindowChannel,
                              {kPositionMessage, options.Position.Longitude, options.Position.Latitude});
}

} // namespace

int geobridge_main(const QStringList& arguments, const QString& iniPath) {
    const auto product = FindProduct(TRegistry::Standard());
    if (!product)
        return kNotFound;
    const auto options = parse_options(arguments, *product, TIniFile(iniPath).Load());
    if (!options)
        return kNeedsNewerProduct;
    if (options->Query != TOptions::None)
        return options->Query == TOptions::Installed ? kDone
                                                     : product->VersionInTens() + product_version_code(*product);

    if (options->CloseFirst)
        SendProgramMessage(kMapWindowChannel, {kCloseMessage});
    if (hand_over_position(*options))
        return kDone;
    if (product->Program.isEmpty())
        return kNotFound;
    return StartProgram(product->Program, options->PassedOn) ? kDone : kStartFailed;
}

} // namespace norvel
