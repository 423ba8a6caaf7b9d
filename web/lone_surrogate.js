// The first lone surrogate of a field's text: a UTF-16 code unit with no
// partner, which a paste can leave behind (half of a character). No UTF-8,
// and so neither huffman-trace nor an address, can hold one, so the page
// names it before it runs anything.

/// The first lone surrogate of \p value as four hex digits ("D800"), or
/// null when every surrogate has its partner. O(length).
export function loneSurrogate(value) {
  const match = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/.exec(value);
  return match ? match[0].charCodeAt(0).toString(16).toUpperCase() : null;
}
