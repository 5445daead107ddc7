#pragma once

#include "foundation/model/TrainDoc.h"
#include "results/ResultContext.h"

#include <functional>
#include <memory>

namespace norvel {

inline constexpr char kRouteHeadingFile[] = "NorikaeH.TXT";
inline constexpr char kRouteItemsFile[] = "NorikaeI.TXT";

/// Owns a route result and writes it as a heading file and an items file in the user data folder.
/// The writing routines throw TError when the file cannot be written, or the route is missing or malformed;
/// in the second case they leave the file empty, so that it never describes an earlier result.
class TTrainToText {
public:
    TTrainToText(TResultContext context, QString itemsFileName, std::unique_ptr<TTrainDoc> document,
                 QString headingFileName);
    virtual ~TTrainToText();

    TTrainDoc& GetDocument() { return *document_; }
    const TTrainDoc& GetDocument() const { return *document_; }
    QString ItemsPath() const { return context_.Folders.InUserData(itemsFileName_); }
    QString HeadingPath() const { return context_.Folders.InUserData(headingFileName_); }

    /// Writes the heading file for one route.
    virtual void WriteRouteSummary(int routeIndex, bool passMode) const = 0;
    /// Writes the items file for one route.
    virtual void WriteRouteDetail(int routeIndex, bool passMode) const = 0;

    /// The reply's DATE followed by its TIME; the key of the route's expense record.
    QString ReplyDateTime;

protected:
    /// For a writer that only borrows its document.
    TTrainToText(TResultContext context, QString itemsFileName, TTrainDoc& document, QString headingFileName);

    const TResultContext& Context() const { return context_; }
    int RouteCount() const;
    static void WriteFile(const QString& path, const std::function<QStringList()>& makeLines);

private:
    TResultContext context_;
    QString itemsFileName_;
    TTrainDoc* document_;
    QString headingFileName_;
    std::unique_ptr<TTrainDoc> ownedDocument_;
};

/// The writer of the main window's route result.
class TNorikaeToText : public TTrainToText {
public:
    TNorikaeToText(TResultContext context, std::unique_ptr<TTrainDoc> document);

    void WriteRouteSummary(int routeIndex, bool passMode) const override;
    void WriteRouteDetail(int routeIndex, bool passMode) const override;
    /// Several routes in the given order. With more indexes than routes, nothing is written.
    void WriteRouteSummaries(const QList<int>& routeIndexes, bool passMode) const;
    void WriteRouteDetails(const QList<int>& routeIndexes, bool passMode) const;

    /// The print maps around the shown route's ends; empty while none is fetched.
    QString StartMapPath;
    QString GoalMapPath;

private:
    void WriteRoutes(const QString& path, const QList<int>& routeIndexes,
                     const std::function<QStringList(int)>& linesOfRoute) const;
    QStringList DetailLines(int routeIndex, bool passMode) const;
};

} // namespace norvel
