// The one way a call below the window reports a failure: a value, or the error that stopped the
// call from giving one. Exceptions (platform/error.h) are only for a failure that stops a whole
// action and ends in the standard error box.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "platform/system_error.h"

namespace tarnwick {

// What went wrong: a failed system call's error code (errno on Linux, GetLastError() on Windows),
// or, where no system call failed (a drive that did not answer in time, a listing that broke off,
// a file that changed under us), the words that say so.
struct SystemError {
  int code = 0;
  std::string words = {};

  // The error of the calling thread's last failed system call.
  static SystemError Last() { return {LastSystemError()}; }
  // A failure no system code stands for.
  static SystemError Because(std::string words) { return {0, std::move(words)}; }

  // In the system's words for a code, else the words given.
  std::string Text() const { return words.empty() ? SystemErrorText(code) : words; }
  friend bool operator==(const SystemError&, const SystemError&) = default;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Result(SystemError error)                                              // NOLINT: implicit
      : value_(std::in_place_index<1>, std::move(error)) {}

  bool Ok() const { return value_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  const T& operator*() const { return std::get<0>(value_); }
  T& operator*() { return std::get<0>(value_); }
  const T* operator->() const { return &std::get<0>(value_); }
  T* operator->() { return &std::get<0>(value_); }
  // Only for a failed one.
  const SystemError& Error() const { return std::get<1>(value_); }

 private:
  std::variant<T, SystemError> value_;
};

// A call that gives no value: done (`return {};`), or the error that stopped it.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(SystemError error) : error_(std::move(error)) {}  // NOLINT: implicit

  bool Ok() const { return !error_.has_value(); }
  explicit operator bool() const { return Ok(); }
  // Only for a failed one.
  const SystemError& Error() const { return *error_; }

 private:
  std::optional<SystemError> error_;
};

}  // namespace tarnwick
