#include "support/xdisplay/XDisplay.h"

#include "platform/Error.h"

#include <xcb/xcb.h>

#include <cstdlib>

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

} // namespace norvel
