// Tarnwick inside a QApplication: its names, its icon, the one window and the event loop.
#pragma once

#include <QApplication>
#include <QWidget>
#include <functional>

#include "app/program_services.h"

namespace tarnwick {

// The application's name, organisation, version and icon.
void SetApplicationMetadata();

// Builds and shows the window (its start-up runs on the way), then runs until it has closed.
// `when_shown` sees the window once it is shown, before the event loop starts. The exit
// status is 1 when the start-up copy was due and did not complete.
int RunTarnwick(const ProgramServices& program,
                const std::function<void(QWidget&)>& when_shown = {});

}  // namespace tarnwick
