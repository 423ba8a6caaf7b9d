//===- app/huffpack_modes.cpp - The modes of huffpack ---------------------===//
///
/// \file
/// The list of huffpack's modes, each defined in a file of its own, their
/// lookup by action, and the pieces they share: the packed suffix and the
/// note of sizes.
///
//===----------------------------------------------------------------------===//
#include "app/huffpack_mode.h"

extern const HuffpackMode PackingMode;    // app/packing_mode.cpp: the default
extern const HuffpackMode UnpackingMode;  // app/unpacking_mode.cpp: -d
extern const HuffpackMode TestingMode;    // app/testing_mode.cpp: -t
extern const HuffpackMode ListingMode;    // app/listing_mode.cpp: -l

const std::vector<const HuffpackMode*>& HuffpackModes() {
  static const std::vector<const HuffpackMode*> modes = {&PackingMode, &UnpackingMode, &TestingMode, &ListingMode};
  return modes;
}

const HuffpackMode& HuffpackModeOf(HuffpackAction action) {
  switch (action) {
  case HuffpackAction::Pack:
    break;
  case HuffpackAction::Unpack:
    return UnpackingMode;
  case HuffpackAction::Test:
    return TestingMode;
  case HuffpackAction::List:
    return ListingMode;
  }
  return PackingMode;
}

bool HasPackedSuffix(const std::string& path) {
  const std::string::size_type name = path.find_last_of("/\\") + 1;  // 0 when there is no folder
  return path.size() > name + PackedSuffix.size() &&
         path.compare(path.size() - PackedSuffix.size(), PackedSuffix.size(), PackedSuffix) == 0;
}

std::string SizeNote(std::uint64_t from, std::uint64_t to) {
  std::string note = std::to_string(from) + " -> " + std::to_string(to) + " bytes";
  if (from > 0) {
    // The share in tenths of a percent, rounded, written without a stream.
    const std::uint64_t tenths = (to * 2000 / from + 1) / 2;
    note += " (" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%)";
  }
  return note;
}
