// web/stepper/model/caption.js - The caption of a node in a text's record: the symbols under it.
//
// A node's caption (its symbol, or the first symbols under it and an
// ellipsis) is drawn beside its shape by the heap, array and forest views.

import { leafNames, state } from './model.js';

/// A symbol's name as a caption shows it: the invisible ones that a text
/// holds most (space, tab, newline, return) as a visible stand-in, the rest
/// as huffman-trace names them.
const STAND_IN = { 'U+0020': '␣', 'U+0009': '⇥', 'U+000A': '↵', 'U+000D': '␍' };
export const shortName = (name) => STAND_IN[name] || name;

/// The most characters a caption of several symbols shows before its ellipsis.
const CAPTION_CHARS = 4;

/// The caption of node \p id in a text's record, or '' for weights: a leaf's
/// symbol; for a combined node, its leaves' symbols left to right, as many as
/// fit in CAPTION_CHARS characters, then '…' when some are left out. Kept per
/// record. O(leaves under id) the first time.
export function nodeCaption(id) {
  const data = state.data;
  if (!data.symbols) return '';
  if (!data.captions) data.captions = new Map();
  if (data.captions.has(id)) return data.captions.get(id);
  const names = leafNames(id).map(shortName);
  let caption = names[0];
  let shown = 1;
  while (shown < names.length && [...caption].length + [...names[shown]].length <= CAPTION_CHARS) caption += names[shown++];
  if (shown < names.length) caption += '…';
  data.captions.set(id, caption);
  return caption;
}
