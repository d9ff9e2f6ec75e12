// The names a screen reader announces for the controls whose own text does not name them. The
// system names a drop-down, a list or a text box after a label standing just before it, and this
// window has none; the copy button and the target label show shortened paths. The option buttons
// look like push buttons but are switches: a screen reader hears a check button, named after its
// option and checked while the option is on. Such a control answers a screen reader's request
// for its accessible object with the system's own object for it, which gives the name,
// description, role and state set here and leaves the rest as the system has it.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tarnwick {

class AccessibleNames {
 public:
  AccessibleNames() = default;
  ~AccessibleNames();
  AccessibleNames(const AccessibleNames&) = delete;
  AccessibleNames& operator=(const AccessibleNames&) = delete;

  // From now on `control` is called `name` and, unless `description` is empty, described by it;
  // a screen reader that has its object already is told of a change.
  void Set(HWND control, const std::string& name, const std::string& description = {});
  // From now on `control` is a check button, checked while `on`; a screen reader that has its
  // object already is told of a change.
  void SetSwitch(HWND control, bool on);

  struct Texts {
    std::wstring name;
    std::wstring description;
    std::optional<bool> on;  // a switch's state; none for a control that is no switch
  };

 private:
  static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                      DWORD_PTR names);

  // Shared with the objects handed out, which a screen reader may hold after the window has gone.
  std::map<HWND, std::shared_ptr<Texts>> named_;
};

}  // namespace tarnwick
