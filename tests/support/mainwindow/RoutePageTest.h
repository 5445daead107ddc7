#pragma once

#include "mainwindow/route/RoutePage.h"
#include "support/localserver/LocalServer.h"
#include "support/mainwindow/RouteFinderTest.h"

namespace norvel {

/// The route finder on its transfer page, with the ways in which a user works there.
class TRoutePageTest : public TRouteFinderTest {
protected:
    /// Starts the local server and then the program; both clocks stand at the server's usual Wednesday, 9:00.
    void StartWithServer();

    TRoutePage& Page() { return Window().RoutePage(); }
    TRouteSession& Session() { return Page().Session(); }

    /// Replaces the text of an input as an input method does, and leaves the candidate list open.
    void Type(const QString& input, const QString& text);

    /// Types both names, confirming each with Enter.
    void EnterStations(const QString& board, const QString& leave);

    /// The same, then a click on the search button; returns when the search has ended.
    void Search(const QString& board, const QString& leave);

    /// Moves a list's selection to an item with the arrow keys of its drop-down.
    void Choose(const QString& list, const QString& item);

    QString TextOf(const QString& control) { return Find(control).property("text").toString(); }
    QString FocusedName();

    std::optional<TLocalServer> Server;
};

} // namespace norvel
