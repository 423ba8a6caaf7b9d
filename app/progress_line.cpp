//===- app/progress_line.cpp - One updating line of progress --------------===//
///
/// \file
/// The line put together without a stream's formatting (so that none is
/// changed), each new one written after a carriage return and padded over
/// the old one.
///
//===----------------------------------------------------------------------===//
#include "app/progress_line.h"

#include "strings/write.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace {

/// \p value with one decimal: "12.3".
std::string OneDecimal(double value) {
  const auto tenths = static_cast<std::uint64_t>(std::llround(value * 10));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

/// \p seconds as "M:SS".
std::string Minutes(double seconds) {
  const auto whole = static_cast<std::uint64_t>(std::llround(seconds));
  const std::string secs = std::to_string(whole % 60);
  return std::to_string(whole / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs;
}

}  // namespace

double ProgressLine::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProgressLine::ProgressLine(std::ostream& stream, std::string file, std::uint64_t bytes, bool force, Clock time)
    : err(stream), name(std::move(file)), total(bytes), forced(force), clock(std::move(time)), start(clock()) {}

void ProgressLine::Update(std::uint64_t done) {
  const double now = clock();
  const double elapsed = now - start;
  if ((!forced && elapsed < 1.0) || (shownAt >= 0 && now - shownAt < 0.1)) {
    return;
  }
  const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
  std::string line = "huffpack: " + name + ": ";
  if (total > 0) {
    line += std::to_string(done >= total ? 100 : done * 100 / total) + "% ";
  } else {
    line += OneDecimal(static_cast<double>(done) / 1e6) + " MB ";
  }
  line += OneDecimal(rate / 1e6) + " MB/s";
  if (total > 0 && rate > 0) {
    line += " " + Minutes(static_cast<double>(total - (done >= total ? total : done)) / rate) + " left";
  }
  const std::size_t length = line.size();
  if (length < shown) {
    line.append(shown - length, ' ');
  }
  WriteText(err, "\r" + line);
  err.flush();
  shown = length;
  shownAt = now;
}

void ProgressLine::Clear() {
  if (shownAt < 0) {
    return;
  }
  WriteText(err, "\r" + std::string(shown, ' ') + "\r");
  err.flush();
  shownAt = -1;
  shown = 0;
}
