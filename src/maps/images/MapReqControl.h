#pragma once

#include "maps/images/MapFiles.h"
#include "maps/images/PrintMap.h"
#include "server/net/BackgroundJobs.h"

namespace norvel {

class TClock;
class TGetMap;
class TServerSession;
struct TLine;

/// Fetches maps into the files of MapFiles.h, in the background and in parallel. Each request is a batch whose `done`
/// is called once, from the event loop, when all of it has ended, well or not. A request that has nothing to fetch
/// returns false and calls nothing. Destroying the object cancels its batches.
class TMapReqControl {
public:
    using TDone = std::function<void()>;

    TMapReqControl(TServerSession& session, const TClock& clock) : session_(session), clock_(clock) {}

    /// Three sizes each.
    bool RequestStationMaps(const QString& code, TDone done);
    bool RequestPositionMaps(const QString& latitude, const QString& longitude, TDone done);
    /// The place's image, or else a plain map of its position, and its text.
    bool RequestRouteEndMaps(const TMapPlace& place, TDone done);

    /// Makes `record` that of the route and fills in at once what is cached; while `online`, the rest follows, unless
    /// the record has gone on to another route by then. `record` must outlive this object.
    bool RequestPrintMaps(const TTrainDoc& result, int routeIndex, bool online, TPrintMap& record, TDone done = {});

    /// No `done` of an earlier request is called any more.
    void CancelAll() { jobs_.CancelAll(); }

private:
    /// One exchange, and who wants the place text that it brings.
    struct TGetMapImgInfo {
        std::function<void(TGetMap&)> RunRequest;
        std::function<void(const QString&)> TakeText = {};
    };
    using TBatch = std::vector<TGetMapImgInfo>;

    bool RequestSizes(const std::function<TMapFile(int)>& fileOf, const TMapPlace& centre, TDone done);
    void AddPrintEnd(TBatch& batch, const TLine& leg, TRouteEnd end, TPrintMap& record) const;
    bool Run(TBatch batch, TDone done);
    void StartWorkers(const TBatch& batch, const TDone& done);

    TServerSession& session_;
    const TClock& clock_;
    TBackgroundJobs jobs_;
};

} // namespace norvel
