//===- web/no_page_assets.cpp - No embedded page in the WebAssembly page --===//
///
/// \file
/// The page's files as empty texts, for the WebAssembly page: it is the
/// step-by-step page already, so it carries no second copy of its markup,
/// style and script, and huffman-trace's --html is refused there.
///
//===----------------------------------------------------------------------===//
#include "steps/web_assets.h"

extern const std::string_view WebPolicyMeta{};
extern const std::string_view WebStepperMarkup{};
extern const std::string_view WebStepperCss{};
extern const std::string_view WebStepperScript{};
