#pragma once

#include "platform/Folders.h"

#include <QString>

#include <array>

namespace norvel {

/// The CGI endpoints of the operator's servers.
enum class TEndpoint {
    Norikae, ///< route search and timetables
    DownLoad,
    Time,
    Linestatus,
    Info, ///< notices
    Bus,
    Koukoku, ///< advertisement
    Webpush,
    Tenki, ///< weather
    Calendar,
    AirLink,
    Map,
    AreaMatch,
};
inline constexpr int kEndpointCount = 13;

/// Where the servers and the product's web pages are. The built-in hosts do not exist, so that a program without
/// "server.txt" asks no server; the suite folder's "server.txt" names the local norvel-server.
class TEndpoints {
public:
    /// The built-in addresses.
    TEndpoints();
    /// Every endpoint and page under one "http://host:port".
    explicit TEndpoints(const QString& origin);
    /// The defaults with both override files of the program folder applied.
    static TEndpoints Load(const TFolders& folders);

    /// "server.txt": lines of key, TAB, URL. Besides the endpoints' keys, `ConfWebHost` names the pages' origin.
    void LoadServerOverrides(const TFolders& folders);
    /// "norvelurl.txt": the same lines enciphered; only `ConfWebUrlgadget` is read.
    void LoadUrlOverrides(const TFolders& folders);

    /// Writes a "server.txt" that names the addresses of this table.
    bool SaveServerOverrides(const TFolders& folders) const;

    const QString& Url(TEndpoint endpoint) const { return urls_[static_cast<size_t>(endpoint)]; }
    void SetUrl(TEndpoint endpoint, const QString& url) { urls_[static_cast<size_t>(endpoint)] = url; }

    /// A page of the product's web site, such as "help.cgi", without a query.
    QString PageUrl(const QString& page) const;
    /// The same with "?oem=" and "&media=".
    QString PageUrl(const QString& page, const QString& oem, const QString& media) const;
    /// An address of the shipped link table. One that leads to a server on this computer, as an export of the local
    /// server writes them, leads to the origin of `ConfWebHost` instead, so that the links follow "server.txt".
    QString LinkUrl(const QString& stored) const;
    /// The gadget page; only a ".cgi" address gets the query.
    QString GadgetUrl(const QString& oem, const QString& media) const;

private:
    std::array<QString, kEndpointCount> urls_;
    QString webOrigin_;
    QString gadgetOverride_;
};

} // namespace norvel
