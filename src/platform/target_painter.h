// The window paints the target label at once, in the middle of an action, so that a long copy
// shows where it goes while it runs.
#pragma once

namespace tarnwick {

class TargetPainter {
 public:
  virtual ~TargetPainter() = default;
  virtual void PaintTargetNow() = 0;
};

}  // namespace tarnwick
