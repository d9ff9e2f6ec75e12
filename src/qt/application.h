// Tarnwick inside a QApplication: its names, its icon, the one window and the event loop.
#pragma once

#include <QApplication>
#include <QWidget>
#include <functional>

namespace tarnwick {

// The application's name, organisation, version and icon.
void SetApplicationMetadata();

// Builds and shows the window (its start-up runs on the way), then runs until it has closed.
// `when_shown` sees the window once it is shown, before the event loop starts. The exit
// status is 1 when the start-up copy was due and did not complete.
int RunTarnwick(const std::function<void(QWidget&)>& when_shown = {});

// The start-up without a window, for a start with no display; needs no QApplication. Messages
// go to standard error; the exit status says whether the copy completed.
int RunTarnwickWithoutWindow();

}  // namespace tarnwick
