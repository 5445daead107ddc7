#pragma once

#include <QObject>

#include <functional>

namespace norvel {

/// What EnsureOnline does while offline.
enum class TGoOnline { Silently, AfterAsking, Never };

/// Whether searches go to the servers or only replay the search history. Starts online.
class TOnlineMode : public QObject {
    Q_OBJECT

public:
    /// Shows the question with Yes and No and tells whether the answer was Yes.
    using TPrompt = std::function<bool(const QString& question)>;

    /// Without a prompt the answer is always No.
    explicit TOnlineMode(TPrompt prompt = {}, QObject* parent = nullptr);
    void SetPrompt(TPrompt prompt) { prompt_ = std::move(prompt); }

    bool GetOnline() const { return online_; }
    void SetOnline(bool online);

    /// The guard of every function that needs the servers: true when the program is online afterwards. While the
    /// question is open, a further call answers false instead of asking again.
    bool EnsureOnline(TGoOnline how = TGoOnline::AfterAsking);

signals:
    void Changed(bool online);

private:
    TPrompt prompt_;
    bool online_ = true;
    bool asking_ = false;
};

} // namespace norvel
