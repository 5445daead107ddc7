#include "server/feeds/Osirase.h"

#include "server/requests/Announce.h"
#include "server/requests/AnswerCodes.h"

namespace norvel {
namespace {

constexpr int kHoldTicks = 10;

QStringList RequestNotices(TServerSession& session, const std::stop_token& stop) {
    TAnnounce request(session, stop);
    request.Execute();
    const TCgiData& header = request.GetCgiData();
    if (header.StatusCode != kAnswerOk && header.StatusCode != kAnswerOkWithNote)
        throw AnswerCodeError(header.StatusCode);
    return header.Body;
}

} // namespace

TOsirase::TOsirase(const QStringList& notices, QObject* parent) : QObject(parent) {
    SetNotices(notices);
}

void TOsirase::Tick() {
    if (notices_.isEmpty())
        return;
    if (ticks_ < kHoldTicks) {
        ++ticks_;
    } else if (!showing_) {
        ShowWhole(current_);
        ticks_ = 1;
    } else {
        SetText(text_.mid(1));
        if (!text_.isEmpty())
            return;
        ticks_ = 0;
        showing_ = false;
        current_ = (current_ + 1) % static_cast<int>(notices_.size());
    }
}

void TOsirase::SetNotices(const QStringList& notices) {
    notices_ = notices;
    ShowWhole(0);
}

int TOsirase::AddNotice(const QString& notice, bool showNow) {
    const auto index = static_cast<int>(notices_.size());
    notices_ << notice;
    if (showNow)
        ShowWhole(index);
    return index;
}

void TOsirase::ShowWhole(int index) {
    current_ = index;
    ticks_ = 0;
    showing_ = true;
    SetText(notices_.value(index));
}

void TOsirase::SetText(const QString& text) {
    if (std::exchange(text_, text) != text)
        emit TextChanged(text_);
}

TOsiraseGet::TOsiraseGet(TServerSession& session, QObject* parent) : QObject(parent), session_(session) {}

void TOsiraseGet::SetSuspended(bool suspended) {
    suspended_ = suspended;
    if (suspended)
        Cancel();
}

void TOsiraseGet::FetchNotices() {
    if (suspended_ || IsRunning())
        return;
    jobs_.Start([&session = session_](std::stop_token stop) { return RequestNotices(session, stop); },
                [this](const std::optional<QStringList>& notices) {
                    if (notices)
                        emit NoticesFetched(*notices);
                });
}

} // namespace norvel
