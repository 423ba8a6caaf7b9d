//===- tests/install/consumer.cpp - A program using the installed library ===//
///
/// \file
/// Packs a buffer and unpacks it with the installed huffpack library, and a
/// damaged copy is refused; exit status 0 when all of that holds.
///
//===----------------------------------------------------------------------===//
#include <huffpack/huffpack.h>

#include <cstdio>
#include <string>
#include <vector>

int main() {
  std::string text;
  for (int i = 0; i < 4000; ++i) {
    text += "abracadabra, 哈夫曼; ";
  }
  const huffpack::Result<std::vector<unsigned char>> packed = huffpack::Pack(text.data(), text.size());
  if (!packed || packed.value().size() >= text.size()) {
    std::puts("not packed");
    return 1;
  }
  const huffpack::Result<std::vector<unsigned char>> back =
      huffpack::Unpack(packed.value().data(), packed.value().size());
  if (!back || std::string(back.value().begin(), back.value().end()) != text) {
    std::puts("not unpacked");
    return 1;
  }
  std::vector<unsigned char> damaged = packed.value();
  damaged[damaged.size() / 2] ^= 1U;
  const huffpack::Result<std::vector<unsigned char>> refused = huffpack::Unpack(damaged.data(), damaged.size());
  if (refused || refused.error().kind != huffpack::Error::Kind::Damaged) {
    std::puts("damage not found");
    return 1;
  }
  std::printf("huffpack %s: %zu -> %zu bytes\n", huffpack::Version(), text.size(), packed.value().size());
  return 0;
}
