// A notice posted on the desktop through the freedesktop Notifications service, for runs that
// nobody watches (a systemd user timer's still reaches the user's session bus).
#pragma once

#include <chrono>

#include "app/failure_notice.h"

namespace tarnwick {

// How long the service may take to answer each call, before the run gives up on it and ends.
inline constexpr std::chrono::milliseconds kNotificationTimeout{1000};

// Posts `notice` on the user's session bus: the one DBUS_SESSION_BUS_ADDRESS names, else
// $XDG_RUNTIME_DIR/bus when it is there. Nothing is started to find one, and nothing waits when
// there is none. False when the notice was not shown.
bool PostDesktopNotification(const FailureNotice& notice,
                             std::chrono::milliseconds timeout = kNotificationTimeout);

}  // namespace tarnwick
