#pragma once

#include "server/net/BackgroundJobs.h"
#include "stations/db/Database.h"
#include "stations/queries/UsageQueries.h"

namespace norvel {

class TRequestRunner;
struct TUpdateCheckLine;

/// How a revision check ended.
enum class TRevisionOutcome {
    Revised,     ///< now or in an earlier check
    NoneRevised, ///< every timetable was compared
    Failed,      ///< a comparison failed, and the others found nothing new
    Abandoned,
};

/// Asks the server, for all saved timetables at once and in the background, whether they have been revised.
/// Any search abandons it.
class TRevisionCheck : public QObject {
    Q_OBJECT

public:
    TRevisionCheck(TDatabase database, TRequestRunner& runner, QObject* parent = nullptr);

    /// Timetables that are marked already are not checked again.
    void Start(const std::vector<TUsedTimetable>& timetables);
    void Abandon();
    bool IsRunning() const { return pending_ > 0; }

signals:
    /// The timetable at that index is revised, and has been marked so in the database.
    void RevisionFound(int index);
    void Finished(norvel::TRevisionOutcome outcome);

private:
    void TimetableCheckDone(const TUpdateCheckLine& check);

    TDatabase database_;
    TRequestRunner& runner_;
    int pending_ = 0;
    bool found_ = false;
    bool failed_ = false;
    bool skipped_ = false;
    TBackgroundJobs jobs_;
};

} // namespace norvel
