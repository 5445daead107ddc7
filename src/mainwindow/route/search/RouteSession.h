#pragma once

#include "foundation/model/TrainDoc.h"
#include "foundation/settings/Settings.h"
#include "results/text/TrainToText.h"

#include <QObject>

namespace norvel {

/// The route result that the window shows, and which of its routes. The heading and items files always describe that
/// route, unless an output has just used the writer for its own ends (see WriteShownRoute).
class TRouteSession : public QObject {
    Q_OBJECT

public:
    explicit TRouteSession(TResultContext context, QObject* parent = nullptr);

    bool HasResult() const { return writer_ != nullptr; }

    /// These throw TError while there is no result. References last until the next search.
    TNorikaeToText& Writer() const;
    TTrainDoc& Document() const { return Writer().GetDocument(); }
    THashString& Params() const { return Document().SearchParams; }
    TRoute& Route() const { return Document().RouteList->GetItem(routeIndex_); }
    QString MemoKey() const { return Writer().ReplyDateTime; }
    TTimeKind ShownTimeKind() const;

    int RouteCount() const { return HasResult() ? Document().RouteList->GetCount() : 0; }
    int RouteIndex() const { return routeIndex_; }

    /// Whether fares are shown without the part that the commuter pass covers.
    bool PassMode() const { return passMode_; }

    /// The commuter-pass section with which the result was searched; empty when there was none.
    const QString& CommuterPassSection() const { return commuterPassSection_; }

    /// Each of these throws TError, and then leaves the session as it was. ReplaceResult throws TCancelledError when
    /// the page, having told the user, gave the new result up for the one before.
    void ReplaceResult(std::unique_ptr<TTrainDoc> document, const QString& memoKey, bool passMode);
    void ReplaceRoute(TRoute route, const QString& memoKey);
    void SelectRoute(int index);
    void SetPassMode(bool passMode);
    void ApplyChargeChoice(int leg, int charge);

    void WriteShownRoute() const;
    void Clear();

    /// The shown result cannot be shown after all. While its replacement is being shown, the result that it replaced
    /// comes back, with its files; otherwise no result stays.
    void DropShownResult();

signals:
    /// Another result is shown, from its first route, or none at all.
    void ResultReplaced();

    /// The shown route was searched again; the others stay.
    void RouteReplaced();
    void SelectionChanged();
    void PassModeChanged();

    /// The user chose another seat charge for the shown route.
    void FareChanged();

private:
    struct TShownResult {
        std::unique_ptr<TNorikaeToText> Writer;
        int RouteIndex = 0;
        bool PassMode = false;
        QString CommuterPassSection;
    };

    void WriteRoute(const TNorikaeToText& writer, int index, bool passMode) const;

    TResultContext context_;
    std::unique_ptr<TNorikaeToText> writer_;
    int routeIndex_ = 0;
    bool passMode_ = false;
    QString commuterPassSection_;
    TShownResult* replaced_ = nullptr; ///< set while a new result is being shown
};

} // namespace norvel
