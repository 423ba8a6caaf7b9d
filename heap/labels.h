//===- heap/labels.h - The labels of the build trace -----------*- C++ -*-===//
///
/// \file
/// The two labels that open the lines of the build trace, in the two encodings
/// a console may expect: GBK (code page 936), the program's own, and UTF-8.
///
//===----------------------------------------------------------------------===//
#ifndef HUFFMAN_HEAP_LABELS_H
#define HUFFMAN_HEAP_LABELS_H

#include <string_view>

/// The encoding in which the trace labels are written.
enum class LabelEncoding { Gbk, Utf8 };

/// "GetMinNode()后得到的堆：", written before the heap after each removal. O(1);
/// the text is static.
constexpr std::string_view RemovalLabel(LabelEncoding encoding) {
  return encoding == LabelEncoding::Gbk
             ? std::string_view("GetMinNode()\xBA\xF3\xB5\xC3\xB5\xBD\xB5\xC4\xB6\xD1\xA3\xBA")
             : std::string_view("GetMinNode()\xE5\x90\x8E\xE5\xBE\x97\xE5\x88\xB0\xE7\x9A\x84\xE5\xA0\x86\xEF\xBC\x9A");
}

/// "插入父节点之后的堆：", written before the heap after each insertion. O(1);
/// the text is static.
constexpr std::string_view InsertionLabel(LabelEncoding encoding) {
  return encoding == LabelEncoding::Gbk
             ? std::string_view("\xB2\xE5\xC8\xEB\xB8\xB8\xBD\xDA\xB5\xE3\xD6\xAE\xBA\xF3\xB5\xC4\xB6\xD1\xA3\xBA")
             : std::string_view(
                   "\xE6\x8F\x92\xE5\x85\xA5\xE7\x88\xB6\xE8\x8A\x82\xE7\x82\xB9\xE4\xB9\x8B\xE5\x90\x8E"
                   "\xE7\x9A\x84\xE5\xA0\x86\xEF\xBC\x9A");
}

#endif  // HUFFMAN_HEAP_LABELS_H
