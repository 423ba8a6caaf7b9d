// web/stepper/base.js - Small helpers every other file of the page uses.
//
// Looking up an element by id, and escaping text for markup written as a
// string (SVG and HTML alike).

export const $ = (id) => document.getElementById(id);

export function escapeXml(text) {
  return String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
}
