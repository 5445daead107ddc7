#pragma once

#include "server/net/BackgroundJobs.h"

#include <QStringList>

namespace norvel {

class TServerSession;

/// The notice line ("お知らせ"): each notice stands for ten ticks, runs out to the left by one character a tick,
/// and after a pause of ten ticks the next one follows.
class TOsirase : public QObject {
    Q_OBJECT

public:
    static constexpr int kTickIntervalMs = 300;

    explicit TOsirase(const QStringList& notices = {}, QObject* parent = nullptr);

    /// What the line shows now.
    const QString& Text() const { return text_; }
    void Tick();

    const QStringList& GetNotices() const { return notices_; }
    /// Replaces the notices and shows the first.
    void SetNotices(const QStringList& notices);
    /// Appends a notice and returns its index.
    int AddNotice(const QString& notice, bool showNow);
    void Clear() { SetNotices({}); }

signals:
    void TextChanged(const QString& text);

private:
    void ShowWhole(int index);
    void SetText(const QString& text);

    QStringList notices_;
    QString text_;
    int current_ = 0;
    int ticks_ = 0; ///< since the notice appeared or vanished
    bool showing_ = true;
};

/// Fetches the operator's notices in the background. A failure is silent.
class TOsiraseGet : public QObject {
    Q_OBJECT

public:
    explicit TOsiraseGet(TServerSession& session, QObject* parent = nullptr);

    /// Does nothing while a fetch is still under way.
    void FetchNotices();
    void Cancel() { jobs_.CancelAll(); }
    bool IsRunning() const { return jobs_.RunningCount() > 0; }

    /// Nothing is fetched while the notice line shows something else, as it does during an alarm's countdown.
    void SetSuspended(bool suspended);

signals:
    /// Meant for TOsirase::SetNotices.
    void NoticesFetched(const QStringList& notices);

private:
    TServerSession& session_;
    bool suspended_ = false;
    TBackgroundJobs jobs_;
};

} // namespace norvel
