#include "core/pack_format.h"

namespace kx {

namespace {

// volatile: the compiler must not fold the pieces into one constant.
volatile char gMarkerLetters[3] = {'P', 'C', 'K'};

PackMarkers BuildMarkers() {
  std::string prefix(3, ' ');
  for (int i = 0; i < 3; ++i) prefix[i] = gMarkerLetters[i];
  return PackMarkers{prefix + "_START", prefix + "_END"};
}

}  // namespace

const PackMarkers& Markers() {
  static const PackMarkers markers = BuildMarkers();
  return markers;
}

}  // namespace kx
