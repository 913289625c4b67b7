#pragma once

#include <string>
#include "tq/scene/editor/editortypes.h"

namespace tq::test {

// An editor element of the kind: a rectangle (x, y, w, h) for objects and
// hard bounds, else a point (x, y).
inline EditorElement MakeEditorElement(int kind, const std::string& name, double x, double y, double w = 0.0,
                                       double h = 0.0) {
  EditorElement e;
  e.mKind = kind;
  e.mName = name;
  if (IsRectangleKind(kind)) {
    e.mRect[0] = x;
    e.mRect[1] = y;
    e.mRect[2] = w;
    e.mRect[3] = h;
  } else {
    e.mPoint[0] = x;
    e.mPoint[1] = y;
  }
  return e;
}

}  // namespace tq::test
