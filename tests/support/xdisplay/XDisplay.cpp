#include "support/xdisplay/XDisplay.h"

#include "platform/Error.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <span>

namespace norvel {

TXDisplay::TXDisplay() {
    // The server writes the number of the display that it found free to standard output once it listens.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted())
        throw TError("Xvfb cannot be started");
    while (!server_.canReadLine()) {
        if (!server_.waitForReadyRead(30'000))
            throw TError("Xvfb names no display");
    }
    name_ = ':' + QString::fromLatin1(server_.readLine().trimmed());
    connection_ = xcb_connect(name_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection_))
        throw TError("no connection to " + name_);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_change_window_attributes_checked(connection_, screen->root, XCB_CW_EVENT_MASK, &events));
    if (error) {
        std::free(error);
        throw TError("the windows of " + name_ + " cannot be watched");
    }
}

TXDisplay::~TXDisplay() {
    for (QProcess* helper : {&tray_, &windowManager_}) {
        helper->terminate();
        helper->waitForFinished();
    }
    if (connection_)
        xcb_disconnect(connection_);
    server_.terminate();
    server_.waitForFinished();
}

QProcessEnvironment TXDisplay::Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", name_);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    return environment;
}

int TXDisplay::TakeMappedWindows() {
    // A round trip: every event that the server had sent before it is queued here afterwards.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    int mapped = 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & ~0x80) == XCB_MAP_NOTIFY)
            ++mapped;
        std::free(event);
    }
    return mapped;
}

unsigned TXDisplay::Atom(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
    const unsigned atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

QString TXDisplay::Title(unsigned window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 1024),
        nullptr);
    QString title;
    if (reply)
        title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                  xcb_get_property_value_length(reply));
    std::free(reply);
    return title;
}

void TXDisplay::StartWindowManager() {
    windowManager_.setProcessEnvironment(Environment());
    windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager_.start("openbox", {"--sm-disable"});
    if (!windowManager_.waitForStarted())
        throw TError("openbox cannot be started; is the package installed?");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
    for (int attempt = 0; attempt < 300; ++attempt) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool managed = reply && xcb_get_property_value_length(reply) > 0;
        std::free(reply);
        if (managed)
            return;
        windowManager_.waitForFinished(100);
    }
    throw TError("openbox does not manage the screen");
}

void TXDisplay::StartTray() {
    tray_.setProcessEnvironment(Environment());
    tray_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tray_.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120"});
    if (!tray_.waitForStarted())
        throw TError("trayer cannot be started; is the package installed?");
    const xcb_atom_t selection = Atom("_NET_SYSTEM_TRAY_S0");
    for (int attempt = 0; attempt < 300; ++attempt) {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection), nullptr);
        const bool held = reply && reply->owner != XCB_NONE;
        std::free(reply);
        if (held)
            return;
        tray_.waitForFinished(100);
    }
    throw TError("the tray does not take its selection");
}

std::vector<unsigned> TXDisplay::TopLevelWindows(const QString& title) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, screen->root), nullptr);
    if (!tree)
        return {};
    std::vector<unsigned> windows;
    for (const xcb_window_t window :
         std::span(xcb_query_tree_children(tree), size_t(xcb_query_tree_children_length(tree))))
        if (Title(window).contains(title))
            windows.push_back(window);
    std::free(tree);
    return windows;
}

bool TXDisplay::IsShown(const QString& title) {
    for (const unsigned window : TopLevelWindows(title)) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (viewable)
            return true;
    }
    return false;
}

int TXDisplay::CloseWindows(const QString& title) {
    const std::vector<unsigned> windows = TopLevelWindows(title);
    for (const xcb_window_t window : windows) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection_);
    return int(windows.size());
}

TXWindowProbe::TXWindowProbe() : connection_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        throw TError("no connection to the display");
    }
}

TXWindowProbe::~TXWindowProbe() {
    xcb_disconnect(connection_);
}

bool TXWindowProbe::IsFramedAt(unsigned window, QPoint at) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
    const bool framed = tree && tree->parent != tree->root;
    const xcb_window_t root = tree ? tree->root : XCB_NONE;
    std::free(tree);
    if (!framed)
        return false;
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root, 0, 0), nullptr);
    const bool there = place && QPoint(place->dst_x, place->dst_y) == at;
    std::free(place);
    return there;
}

} // namespace norvel
