#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

namespace norvel {

/// The four kinds of search, from the top of the left column to its bottom.
enum class TPageKind { Transfer, Timetable, Bus, Air };
inline constexpr int kPageCount = 4;

/// The tabs "駅をえらぶ" and "結果をみる" of the transfer and the timetable page.
enum class TSubPage { Selection, Result };

/// What the pages may ask of the window around them.
class TShell {
public:
    /// The parent for dialogs.
    virtual QWidget* Window() = 0;

    virtual TPageKind ActivePage() const = 0;

    /// While a request runs the page stays as it is, but the sub-page is still selected.
    virtual void ShowSearchPage(TPageKind kind, TSubPage subPage) = 0;
    virtual void FocusFirstInput() = 0;

    /// Shows the server's page about a station in the strip at the bottom, unless it is there already. The position,
    /// in 1/100 arc-second, is only needed for a place that is no station.
    virtual void RequestAreaMatch(const QString& code, const QString& latitude = {}, const QString& longitude = {}) = 0;

    /// Opens a page of the product's web site, such as "help.cgi", and tells the user when that fails.
    virtual void OpenProductPage(const QString& page) = 0;

    /// What follows every search of every page: a new system notice is shown and the data download is scheduled.
    virtual void SearchEnded() = 0;

    /// The date and time of the route search's inputs, whose service day an empty timetable page names.
    virtual QDateTime InputDateTime() const = 0;

protected:
    ~TShell() = default;
};

} // namespace norvel
