#include "server/run/OnlineMode.h"

#include <QScopedValueRollback>

namespace norvel {

TOnlineMode::TOnlineMode(TPrompt prompt, QObject* parent) : QObject(parent), prompt_(std::move(prompt)) {}

void TOnlineMode::SetOnline(bool online) {
    if (std::exchange(online_, online) != online)
        emit Changed(online);
}

bool TOnlineMode::EnsureOnline(TGoOnline how) {
    if (online_ || how == TGoOnline::Never)
        return online_;
    if (how == TGoOnline::AfterAsking) {
        if (asking_ || !prompt_)
            return false;
        const QScopedValueRollback asking(asking_, true);
        if (!prompt_("オフラインモードではこの機能は使えません。\r\nオンラインモードにしますか？"))
            return false;
    }
    SetOnline(true);
    return true;
}

} // namespace norvel
