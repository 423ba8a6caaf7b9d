// web/stepper/base.js - Small helpers every other file of the page uses.
//
// Looking up an element by id, and escaping text for markup written as a
// string (SVG and HTML alike).

export const $ = (id) => document.getElementById(id);

export function escapeXml(text) {
  return String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}

/// Writes \p text into \p element unless it holds it already: writing the
/// same text again would still replace its text node and lay it out anew.
export function setText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}

/// Shows or hides \p element by its hidden attribute, touching it only when
/// that changes.
export function setHidden(element, hidden) {
  if (element.hidden !== hidden) element.hidden = hidden;
}
