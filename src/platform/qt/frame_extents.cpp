/*
 * Asks an X11 window manager how wide a frame it would put round a window, and waits briefly for
 * the answer. ExpectedFrameMargins first makes sure of an xcb connection and, through
 * AnswersRequest, that the manager lists the request; only then does it send the message and poll
 * the window's property through ReadExtents. A step that fails gives empty margins, so a caller
 * cannot tell a failure from a frame of zero width. The calling thread is blocked meanwhile.
 */
#include "platform/qt/frame_extents.h"

#if defined(KELVORA_X11)
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    // The 0 (only_if_exists) has the server create a missing atom, so XCB_ATOM_NONE means that the
    // request itself failed.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Whether a window manager runs that answers the request (it lists the
// request among the hints it supports on the root window).
bool AnswersRequest(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr),
        std::free);
    // A property that is not there still gets a reply, with format 0.
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes, four to an atom. The 1024 asked for counts 32-bit units, so atoms
    // past the 1024th are not seen.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, request) != atoms + count;
}

// The four CARDINALs left, right, top, bottom, where the window has them.
bool ReadExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, QMargins& margins)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return false;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, hence the swapped middle indices: 1, 2, 30, 4 in
    // the property becomes QMargins(1, 30, 2, 4).
    margins = QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                       static_cast<int>(values[3]));
    return true;
}

}  // namespace

QMargins ExpectedFrameMargins(WId window)
{
    // Only the xcb platform has a connection (the offscreen one answers to
    // the interface too, without one).
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    const auto id = static_cast<xcb_window_t>(window);
    const xcb_atom_t request = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE || !screen ||
        !AnswersRequest(connection, screen->root, request))
        return {};

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // A client message reaches the window manager by way of the root window and these substructure
    // masks; message.window names the window that is meant.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);

    // The property appears when the window manager has answered.
    QElapsedTimer waited;
    waited.start();
    QMargins margins;
    // The property is read at least once before the time is checked, then about every 5 ms until
    // more than 200 ms have passed.
    while (!ReadExtents(connection, id, extents, margins)) {
        if (waited.elapsed() > 200)
            return {};
        QThread::msleep(5);
    }
    return margins;
}
#else
QMargins ExpectedFrameMargins(WId)
{
    return {};
}
#endif
