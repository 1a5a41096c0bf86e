// The driver's arrow as a host shows it: each of its pixels a square of `scale` pixels.
#pragma once

#include "host/picture.h"

namespace host {

// A black outline, a white fill and clear around, the tip at the top left.
Picture PointerImage(int scale);

}  // namespace host
