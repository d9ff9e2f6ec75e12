// The names a screen reader announces for the controls whose own text does not name them. The
// system names a drop-down, a list or a text box after a label standing just before it, and this
// window has none; the copy button and the target label show shortened paths. Such a control
// answers a screen reader's request for its accessible object with the system's own object for
// it, which gives the name and description set here and leaves the rest as the system has it.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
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
  bool Named(HWND control) const { return named_.contains(control); }

  struct Texts {
    std::wstring name;
    std::wstring description;
  };

 private:
  static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                      DWORD_PTR names);

  // Shared with the objects handed out, which a screen reader may hold after the window has gone.
  std::map<HWND, std::shared_ptr<Texts>> named_;
};

}  // namespace tarnwick
