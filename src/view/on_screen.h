// Where a window stands so that all of it can be seen: the position scaled with the display, or
// the window grown by "To", can put its lower or right edge past a small screen's.
#pragma once

#include "view/window_layout.h"

namespace tarnwick {

// `window` (its outer rectangle) moved, each way only as far as needed, to lie inside
// `work_area`: the monitor's area less the task bar and other docked bars, in the same pixels. A
// window larger than the work area keeps its top-left corner there, where its caption and
// its first controls are. The size never changes.
layout::Place KeptInside(const layout::Place& window, const layout::Place& work_area);

}  // namespace tarnwick
