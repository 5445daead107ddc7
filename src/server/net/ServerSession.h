#pragma once

#include "foundation/collections/HashMap.h"
#include "foundation/settings/Endpoints.h"
#include "foundation/settings/Settings.h"

#include <chrono>
#include <mutex>

namespace norvel {

inline constexpr char kProtocolVersion[] = "40";

/// How patient the sender is.
struct TSendTiming {
    std::chrono::milliseconds ReadTimeout{180'000}; ///< of silence, per try
    std::chrono::milliseconds RetryPause{500};
};

/// What every request of one program shares: addresses, proxy, distribution codes, the server's date and the
/// signature. Safe to use from any thread; it must outlive the requests and background jobs that refer to it.
class TServerSession {
public:
    /// The signing text and the program date come from the program folder's "norvel.ini"; the date starts as today.
    TServerSession(const TFolders& folders, const TSettings& settings, TEndpoints endpoints, TSendTiming timing = {});
    /// With the endpoints of the program folder's override files.
    TServerSession(const TFolders& folders, const TSettings& settings);

    /// Takes over changed options. With `IEOption` on, the proxy's address stays as it is.
    void ApplySettings(const TSettings& settings);

    const TFolders& Folders() const { return folders_; }
    const TEndpoints& Endpoints() const { return endpoints_; }
    const TSendTiming& Timing() const { return timing_; }
    const QString& ProgramDate() const { return programDate_; }
    QString Oem() const;
    QString Media() const;
    /// "1" or "0", the value of the parameter `gzip`.
    QString Gzip() const;
    /// A page of the product's web site, such as "help.cgi", with the distribution codes as its query.
    QString PageUrl(const QString& page) const;

    TProxy Proxy() const;
    void SetProxy(const TProxy& proxy);

    /// "yyyymmdd": the server's date once it is known, else the clock's.
    QString CurrentDate() const;
    void SetCurrentDate(const QString& date);

    /// The signature `dcode` of a date.
    QString Sign(const QString& date) const;

    /// Each of these puts parameters into a table; a key that is already there keeps its place.
    /// `date` and `dcode`, for the given date or else CurrentDate.
    void AddSignature(THashString& params, const QString& date = {}) const;
    /// `oem` and `media`.
    void AddDistribution(THashString& params) const;
    /// `appver` and `appdate`.
    void AddCommonParams(THashString& params) const;
    /// The block that ends every route, timetable and air search.
    void AddCommonSearchParams(THashString& params) const;

private:
    const TFolders folders_;
    const TEndpoints endpoints_;
    const TSendTiming timing_;
    const QString signingText_;
    const QString programDate_;

    mutable std::mutex mutex_; ///< guards the members below
    QString oem_;
    QString media_;
    bool gzip_ = true;
    TProxy proxy_;
    QString currentDate_;
};

} // namespace norvel
