// A window's control by its object name, as the window tests find them; a test failure when
// there is none.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>

namespace tarnwick::testing {

template <typename T = QWidget>
T* FindControl(const QWidget& window, const char* name) {
  T* control = window.findChild<T*>(name);
  EXPECT_NE(control, nullptr) << name;
  return control;
}

}  // namespace tarnwick::testing
