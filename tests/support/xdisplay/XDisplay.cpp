#include "support/xdisplay/XDisplay.h"

#include "platform/Error.h"

#include <QRect>

#include <xcb/xcb.h>

#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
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
    stopping_ = true;
    if (slowWindowManager_.joinable())
        slowWindowManager_.join();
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

namespace {

/// The frame of the slow window manager: a border of one pixel and a caption above the window.
constexpr int kBorder = 1;
constexpr int kCaption = 20;
constexpr auto kDelay = std::chrono::milliseconds(200);

/// What a program has asked of one of its windows, carried out at `Due`.
struct TAsked {
    uint16_t Mask = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    std::chrono::steady_clock::time_point Due;
};

class TSlowWindowManager {
public:
    explicit TSlowWindowManager(xcb_connection_t* connection) : connection_(connection) {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }

    void Run(const std::atomic<bool>& stopping) {
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (!stopping && !xcb_connection_has_error(connection_)) {
            poll(&descriptor, 1, 10);
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                Handle(event);
                std::free(event);
            }
            const auto now = std::chrono::steady_clock::now();
            for (auto it = asked_.begin(); it != asked_.end();) {
                if (it->second.Due <= now) {
                    CarryOut(it->first, it->second);
                    it = asked_.erase(it);
                } else {
                    ++it;
                }
            }
            xcb_flush(connection_);
        }
    }

private:
    void Handle(const xcb_generic_event_t* event) {
        switch (event->response_type & ~0x80) {
        case XCB_MAP_REQUEST:
            Frame(reinterpret_cast<const xcb_map_request_event_t*>(event)->window);
            break;
        case XCB_CONFIGURE_REQUEST: {
            const auto* request = reinterpret_cast<const xcb_configure_request_event_t*>(event);
            TAsked& asked = asked_[request->window];
            asked.Mask |= request->value_mask;
            if (request->value_mask & XCB_CONFIG_WINDOW_X)
                asked.X = request->x;
            if (request->value_mask & XCB_CONFIG_WINDOW_Y)
                asked.Y = request->y;
            if (request->value_mask & XCB_CONFIG_WINDOW_WIDTH)
                asked.Width = request->width;
            if (request->value_mask & XCB_CONFIG_WINDOW_HEIGHT)
                asked.Height = request->height;
            asked.Due = std::chrono::steady_clock::now() + kDelay;
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (frames_.contains(unmap->window))
                Unframe(unmap->window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
            asked_.erase(window);
            if (const auto frame = frames_.find(window); frame != frames_.end()) {
                xcb_destroy_window(connection_, frame->second);
                frames_.erase(frame);
            }
            break;
        }
        default:
            break;
        }
    }

    QRect Geometry(xcb_window_t window) {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        const QRect rect = geometry ? QRect(geometry->x, geometry->y, geometry->width, geometry->height) : QRect();
        std::free(geometry);
        return rect;
    }

    /// Whether the program places the window by its frame rather than by its inside.
    bool PlacedByFrame(xcb_window_t window) {
        xcb_get_property_reply_t* hints = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr);
        bool byFrame = true;
        if (hints && xcb_get_property_value_length(hints) >= 18 * 4) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(hints));
            constexpr uint32_t kWinGravity = 1 << 9;
            byFrame = !(values[0] & kWinGravity) || values[17] != XCB_GRAVITY_STATIC;
        }
        std::free(hints);
        return byFrame;
    }

    /// Tells the window where it stands on the screen, as the window manager must when it moves the frame.
    void Tell(xcb_window_t window, const QRect& inside) {
        xcb_configure_notify_event_t notice{};
        notice.response_type = XCB_CONFIGURE_NOTIFY;
        notice.event = window;
        notice.window = window;
        notice.x = int16_t(inside.x());
        notice.y = int16_t(inside.y());
        notice.width = uint16_t(inside.width());
        notice.height = uint16_t(inside.height());
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&notice));
    }

    void Frame(xcb_window_t window) {
        // Where the window stands now, whatever the program has asked since.
        const QRect inside = Geometry(window);
        const xcb_window_t frame = xcb_generate_id(connection_);
        const uint32_t values[] = {screen_->white_pixel,
                                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, frame, screen_->root, int16_t(inside.x() - kBorder),
                          int16_t(inside.y() - kCaption), uint16_t(inside.width() + 2 * kBorder),
                          uint16_t(inside.height() + kCaption + kBorder), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // Put in at the frame's corner, then moved to its place within it, so that the window hears where it stands.
        xcb_reparent_window(connection_, window, frame, 0, 0);
        const uint32_t within[] = {kBorder, kCaption};
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, within);
        xcb_map_window(connection_, window);
        xcb_map_window(connection_, frame);
        frames_[window] = frame;
        if (const auto asked = asked_.find(window); asked != asked_.end())
            asked->second.Due = std::chrono::steady_clock::now() + kDelay;
    }

    void Unframe(xcb_window_t window) {
        // Given back at the screen's corner: where a withdrawn window stands is for the program to say when it maps
        // the window again.
        const xcb_window_t frame = frames_.at(window);
        xcb_reparent_window(connection_, window, screen_->root, 0, 0);
        xcb_destroy_window(connection_, frame);
        frames_.erase(window);
    }

    void CarryOut(xcb_window_t window, const TAsked& asked) {
        const auto frame = frames_.find(window);
        if (frame == frames_.end()) {
            // Not framed: the window itself is configured.
            uint32_t values[4];
            int count = 0;
            for (const auto& [bit, value] : {std::pair{XCB_CONFIG_WINDOW_X, asked.X},
                                             {XCB_CONFIG_WINDOW_Y, asked.Y},
                                             {XCB_CONFIG_WINDOW_WIDTH, asked.Width},
                                             {XCB_CONFIG_WINDOW_HEIGHT, asked.Height}})
                if (asked.Mask & bit)
                    values[count++] = uint32_t(value);
            xcb_configure_window(connection_, window,
                                 asked.Mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                               XCB_CONFIG_WINDOW_HEIGHT),
                                 values);
            return;
        }
        const QRect outer = Geometry(frame->second);
        QRect inside(outer.topLeft() + QPoint(kBorder, kCaption),
                     outer.size() - QSize(2 * kBorder, kCaption + kBorder));
        if (asked.Mask & XCB_CONFIG_WINDOW_WIDTH)
            inside.setWidth(asked.Width);
        if (asked.Mask & XCB_CONFIG_WINDOW_HEIGHT)
            inside.setHeight(asked.Height);
        const QPoint shift = PlacedByFrame(window) ? QPoint(kBorder, kCaption) : QPoint();
        if (asked.Mask & XCB_CONFIG_WINDOW_X)
            inside.moveLeft(asked.X + shift.x());
        if (asked.Mask & XCB_CONFIG_WINDOW_Y)
            inside.moveTop(asked.Y + shift.y());
        const uint32_t frameValues[] = {uint32_t(inside.x() - kBorder), uint32_t(inside.y() - kCaption),
                                        uint32_t(inside.width() + 2 * kBorder),
                                        uint32_t(inside.height() + kCaption + kBorder)};
        xcb_configure_window(connection_, frame->second,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             frameValues);
        const uint32_t size[] = {uint32_t(inside.width()), uint32_t(inside.height())};
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        Tell(window, inside);
    }

    xcb_connection_t* connection_;
    const xcb_screen_t* screen_;
    std::map<xcb_window_t, xcb_window_t> frames_;
    std::map<xcb_window_t, TAsked> asked_;
};

} // namespace

void TXDisplay::StartSlowWindowManager() {
    xcb_connection_t* connection = xcb_connect(name_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        throw TError("no connection to " + name_);
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &events));
    if (error) {
        std::free(error);
        xcb_disconnect(connection);
        throw TError("another window manager runs on " + name_);
    }
    slowWindowManager_ = std::thread([this, connection] {
        TSlowWindowManager(connection).Run(stopping_);
        xcb_disconnect(connection);
    });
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
