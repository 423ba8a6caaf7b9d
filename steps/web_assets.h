//===- steps/web_assets.h - The page's markup, style and script -*- C++ -*-===//
///
/// \file
/// The files of web/ that every step-by-step page is made of, embedded into
/// the program when it is built (cmake/embed.cmake writes the definitions).
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_STEPS_WEB_ASSETS_H
#define HUFFMAN_STEPS_WEB_ASSETS_H

#include <string_view>

/// web/policy.html: the Content-Security-Policy meta element, allowing the
/// one inline script WebStepperScript by its hash (cmake/page_policy.cmake).
extern const std::string_view WebPolicyMeta;
/// web/stepper.html: the body markup of the stepper.
extern const std::string_view WebStepperMarkup;
/// web/stepper.css, with the files of web/style/ it imports, bundled and
/// minified by esbuild: its style.
extern const std::string_view WebStepperCss;
/// Its script: web/stepper/'s modules bundled and minified by esbuild
/// (cmake/stepper_script.cmake).
extern const std::string_view WebStepperScript;

#endif  // HUFFMAN_STEPS_WEB_ASSETS_H
