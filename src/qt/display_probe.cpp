#include "qt/display_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace tarnwick {

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool XServerAnswers(std::string_view display) {
  if (display.empty()) return false;
  xcb_connection_t* connection = xcb_connect(std::string(display).c_str(), nullptr);
  const bool answered = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answered;
}

// A compositor listens on a socket in XDG_RUNTIME_DIR, or at the absolute path given.
bool WaylandAnswers(std::string_view name) {
  if (name.empty()) return false;
  std::string path(name);
  if (path.front() != '/') {
    const std::string_view runtime = Environment("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    path = std::string(runtime) + "/" + path;
  }
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answered;
}

}  // namespace

bool DisplayReachable(std::chrono::milliseconds time_limit) {
  const std::string_view platform = Environment("QT_QPA_PLATFORM");
  const bool window_system =
      platform.empty() || platform.starts_with("xcb") || platform.starts_with("wayland");
  if (!window_system) return true;
  // A server that takes the connection and never answers (stopped, hung) would hold the probe,
  // and a scheduled run with it, for ever. A probe that overruns is left behind: it ends with
  // the program.
  auto answer = std::make_shared<std::promise<bool>>();
  std::future<bool> answered = answer->get_future();
  std::thread([answer] {
    answer->set_value(WaylandAnswers(Environment("WAYLAND_DISPLAY")) ||
                      XServerAnswers(Environment("DISPLAY")));
  }).detach();
  return answered.wait_for(time_limit) == std::future_status::ready && answered.get();
}

}  // namespace tarnwick
