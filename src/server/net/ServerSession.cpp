#include "server/net/ServerSession.h"

#include "foundation/calendar/Dates.h"
#include "foundation/settings/SettingsFile.h"
#include "native/Krn40004.h"
#include "platform/Clock.h"
#include "platform/Codec.h"

#include <array>

namespace norvel {

TServerSession::TServerSession(const TFolders& folders, const TSettings& settings)
    : TServerSession(folders, settings, TEndpoints::Load(folders)) {}

TServerSession::TServerSession(const TFolders& folders, const TSettings& settings, TEndpoints endpoints,
                               TSendTiming timing)
    : folders_(folders), endpoints_(std::move(endpoints)), timing_(timing),
      signingText_(ReadIniValue(GetSettingsPath(folders, TSettingsKind::Program), kSigningTextKey)),
      programDate_(GetProgramDate(folders)), currentDate_(FormatDate(JapanNow().date())) {
    ApplySettings(settings);
}

void TServerSession::ApplySettings(const TSettings& settings) {
    const std::lock_guard lock(mutex_);
    oem_ = settings.Oem;
    media_ = settings.Media;
    gzip_ = settings.Gzip;
    if (!settings.IEOption)
        proxy_ = settings.ManualProxy();
    proxy_.User = settings.User;
    proxy_.Password = settings.Password;
}

QString TServerSession::Oem() const {
    const std::lock_guard lock(mutex_);
    return oem_;
}

QString TServerSession::Media() const {
    const std::lock_guard lock(mutex_);
    return media_;
}

QString TServerSession::Gzip() const {
    const std::lock_guard lock(mutex_);
    return gzip_ ? "1" : "0";
}

QString TServerSession::PageUrl(const QString& page) const {
    return endpoints_.PageUrl(page, Oem(), Media());
}

TProxy TServerSession::Proxy() const {
    const std::lock_guard lock(mutex_);
    return proxy_;
}

void TServerSession::SetProxy(const TProxy& proxy) {
    const std::lock_guard lock(mutex_);
    proxy_ = proxy;
}

QString TServerSession::CurrentDate() const {
    const std::lock_guard lock(mutex_);
    return currentDate_;
}

void TServerSession::SetCurrentDate(const QString& date) {
    const std::lock_guard lock(mutex_);
    currentDate_ = date;
}

QString TServerSession::Sign(const QString& date) const {
    std::array<char, kDigestAreaSize> digest = {};
    FXG49741(kGuardDigest, EncodeCp932(date + signingText_).constData(), digest.data());
    return QString::fromLatin1(digest.data());
}

void TServerSession::AddSignature(THashString& params, const QString& date) const {
    const QString signedDate = date.isEmpty() ? CurrentDate() : date;
    params.Put("date", signedDate);
    params.Put("dcode", Sign(signedDate));
}

void TServerSession::AddDistribution(THashString& params) const {
    params.Put("oem", Oem());
    params.Put("media", Media());
}

void TServerSession::AddCommonParams(THashString& params) const {
    params.Put("appver", kProtocolVersion);
    params.Put("appdate", programDate_);
}

void TServerSession::AddCommonSearchParams(THashString& params) const {
    params.Put("CHAR", "1");
    params.Put("AN", "0");
    AddSignature(params);
    params.Put("V", "190");
    params.Put("ID", "tarvo");
    params.Put("FC", "100");
    params.Put("gzip", Gzip());
    AddDistribution(params);
}

} // namespace norvel
