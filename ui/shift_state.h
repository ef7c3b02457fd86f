// The keys and buttons held down during a mouse event.
#pragma once

namespace virelle {

enum ShiftFlag : unsigned {
  ShiftKey = 1u << 0,
  AltKey = 1u << 1,
  CtrlKey = 1u << 2,
  LeftButtonDown = 1u << 3,
  RightButtonDown = 1u << 4,
  MiddleButtonDown = 1u << 5,
};
using ShiftState = unsigned;

// The Ctrl key and nothing else: no other key, no button still down.
inline bool IsCtrlAlone(ShiftState shift) { return shift == CtrlKey; }

}  // namespace virelle
