#pragma once

#include <QDate>
#include <QRandomGenerator>

#include <deque>
#include <mutex>

namespace norvel::localserver {

/// The routes that were put behind a short address. They last until they expire, or the server ends.
class TLinkStore {
public:
    /// Returns the new identifier.
    QString Add(const QString& html, QDate expiry) {
        const std::scoped_lock lock(mutex_);
        if (links_.size() == kCapacity)
            links_.pop_front();
        const QString id = QString::number(QRandomGenerator::global()->generate64(), 36);
        return links_.emplace_back(TLink{id, html, expiry}).Id;
    }

    /// The page whose identifier `isNamed` accepts; empty when there is none.
    QString Find(const auto& isNamed, QDate today) {
        const std::scoped_lock lock(mutex_);
        for (const TLink& link : links_)
            if (isNamed(link.Id) && today <= link.Expiry)
                return link.Html;
        return {};
    }

private:
    struct TLink {
        QString Id;
        QString Html;
        QDate Expiry;
    };

    static constexpr size_t kCapacity = 1000;

    std::mutex mutex_;
    std::deque<TLink> links_;
};

} // namespace norvel::localserver
