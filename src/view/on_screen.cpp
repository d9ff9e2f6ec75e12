#include "view/on_screen.h"

namespace tarnwick {

namespace {

// The start of a span of `length` moved into [area_start, area_start + area_length).
int KeptInside(int start, int length, int area_start, int area_length) {
  if (start + length > area_start + area_length) start = area_start + area_length - length;
  if (start < area_start) start = area_start;
  return start;
}

}  // namespace

layout::Place KeptInside(const layout::Place& window, const layout::Place& work_area) {
  return {KeptInside(window.left, window.width, work_area.left, work_area.width),
          KeptInside(window.top, window.height, work_area.top, work_area.height), window.width,
          window.height};
}

}  // namespace tarnwick
