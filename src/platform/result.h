// A value, or the system error that stopped a call from giving one.
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "platform/system_error.h"

namespace tarnwick {

// A failed system call: the system's error code (errno on Linux, GetLastError() on Windows).
struct SystemError {
  int code = 0;
  std::string Text() const { return SystemErrorText(code); }
  friend bool operator==(const SystemError&, const SystemError&) = default;
};

template <typename T>
class Result {
 public:
  Result(T value) : value_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Result(SystemError error) : value_(std::in_place_index<1>, error) {}   // NOLINT: implicit

  bool Ok() const { return value_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  const T& operator*() const { return std::get<0>(value_); }
  T& operator*() { return std::get<0>(value_); }
  const T* operator->() const { return &std::get<0>(value_); }
  // Only for a failed one.
  const SystemError& Error() const { return std::get<1>(value_); }

 private:
  std::variant<T, SystemError> value_;
};

}  // namespace tarnwick
