//===- app/pack_unavailable.cpp - No packing in the WebAssembly page ------===//
///
/// \file
/// The WebAssembly page reads no file, so it carries no packer: --compress
/// and --decompress say so there.
///
//===----------------------------------------------------------------------===//
#include "app/pack_output.h"

std::string WritePacked(std::ostream& /*out*/, const std::string& /*path*/) {
  return "'--compress' is not available in the page";
}

std::string WriteUnpacked(std::ostream& /*out*/, const std::string& /*path*/) {
  return "'--decompress' is not available in the page";
}
