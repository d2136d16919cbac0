// The listing box: a text box that holds any number of lines. A browser
// lays out some tens of thousands of lines a second, so the text area shows
// only the lines around the view, and an outer box with the whole listing's
// extent gives the scroll bars; the text area follows it. What the user
// types into the shown lines goes back into the listing.
"use strict";
class ListingBox {
  constructor(box, area, extent) {
    this.box = box;
    this.area = area;
    this.extent = extent;
    this.lineHeight = parseFloat(getComputedStyle(area).lineHeight);
    this.charWidth = ListingBox.measure(area, "0");
    // Pieces of whole lines, each ending in a line feed, with their counts.
    this.pieces = [];
    this.lineCount = 0;
    this.widest = 0;
    this.first = 0;
    this.shown = 0;
    this.margin = 200;
    box.addEventListener("scroll", () => this.follow());
    area.addEventListener("scroll", () => this.followArea());
    area.addEventListener("input", () => this.takeEdit());
    area.addEventListener("copy", (event) => this.copyAll(event));
    this.clear();
  }

  static measure(element, text) {
    const context = document.createElement("canvas").getContext("2d");
    context.font = getComputedStyle(element).font;
    return context.measureText(text).width;
  }

  clear() {
    this.pieces = [];
    this.lineCount = 0;
    this.widest = 0;
    this.resize();
    this.box.scrollTop = 0;
    this.box.scrollLeft = 0;
    this.show(0);
  }

  // Text of whole lines, each ending in a line feed.
  append(text) {
    let count = 0;
    let start = 0;
    for (let end = text.indexOf("\n"); end >= 0; end = text.indexOf("\n", start)) {
      this.widest = Math.max(this.widest, end - start);
      start = end + 1;
      count++;
    }
    this.pieces.push({ text, count });
    this.lineCount += count;
  }

  // After appending: the extent grows and the box scrolls to the end, as far
  // as it goes.
  scrollToEnd() {
    this.resize();
    this.box.scrollTop = this.box.scrollHeight;
    this.follow(true);
  }

  text() {
    return this.pieces.map((piece) => piece.text).join("").slice(0, -1);
  }

  resize() {
    const style = getComputedStyle(this.area);
    const padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    this.extent.style.height = `${Math.max(1, this.lineCount) * this.lineHeight + padding}px`;
    this.extent.style.width = `${Math.ceil(this.widest * this.charWidth * 1.2) + padding}px`;
  }

  // Lines [from, to) as text joined by line feeds.
  lines(from, to) {
    const parts = [];
    let line = 0;
    for (const piece of this.pieces) {
      if (line + piece.count > from && line < to) {
        let at = 0;
        for (let skip = Math.max(0, from - line); skip > 0; skip--) at = piece.text.indexOf("\n", at) + 1;
        let end = at;
        for (let take = Math.min(to, line + piece.count) - Math.max(from, line); take > 0; take--)
          end = piece.text.indexOf("\n", end) + 1;
        parts.push(piece.text.slice(at, end));
      }
      line += piece.count;
      if (line >= to) break;
    }
    return parts.join("").slice(0, -1);
  }

  // The text area takes the lines around the view when the view has come
  // near the edge of those it holds.
  follow(force) {
    const top = Math.floor(this.box.scrollTop / this.lineHeight);
    const visible = Math.ceil(this.box.clientHeight / this.lineHeight) + 1;
    // Lines held above and below the view, where more exist.
    const roomAbove = this.first === 0 || top - this.first >= this.margin / 2;
    const roomBelow = this.first + this.shown >= this.lineCount ||
      this.first + this.shown - (top + visible) >= this.margin / 2;
    if (force || !roomAbove || !roomBelow) this.show(Math.max(0, top - this.margin));
    this.area.scrollTop = this.box.scrollTop - this.first * this.lineHeight;
    this.area.scrollLeft = this.box.scrollLeft;
  }

  show(first) {
    const visible = Math.ceil(this.box.clientHeight / this.lineHeight) + 1;
    const last = Math.min(this.lineCount, first + visible + 2 * this.margin);
    // The caret and selection keep their place in the listing.
    const selection = this.area === document.activeElement ? this.selectionInListing() : null;
    this.first = first;
    this.shown = last - first;
    this.area.value = this.lineCount ? this.lines(first, last) : "";
    if (selection) this.restoreSelection(selection);
  }

  // The text area scrolled itself (the caret moved): the box follows.
  followArea() {
    const top = this.first * this.lineHeight + this.area.scrollTop;
    if (Math.abs(top - this.box.scrollTop) >= 1) this.box.scrollTop = top;
    if (Math.abs(this.area.scrollLeft - this.box.scrollLeft) >= 1) this.box.scrollLeft = this.area.scrollLeft;
  }

  selectionInListing() {
    const position = (offset) => {
      const before = this.area.value.slice(0, offset);
      const line = before.split("\n").length - 1;
      return { line: this.first + line, column: offset - (before.lastIndexOf("\n") + 1) };
    };
    return { start: position(this.area.selectionStart), end: position(this.area.selectionEnd),
      direction: this.area.selectionDirection };
  }

  restoreSelection({ start, end, direction }) {
    const offset = ({ line, column }) => {
      const lines = this.area.value.split("\n");
      const index = Math.min(Math.max(line - this.first, 0), lines.length - 1);
      let at = 0;
      for (let i = 0; i < index; i++) at += lines[i].length + 1;
      return at + Math.min(column, lines[index].length);
    };
    this.area.setSelectionRange(offset(start), offset(end), direction);
  }

  // What the user typed replaces the lines shown.
  takeEdit() {
    const before = this.first;
    const after = this.first + this.shown;
    const linesAfter = this.lineCount - after;
    const head = before > 0 ? this.lines(0, before) + "\n" : "";
    const tail = linesAfter > 0 ? this.lines(after, this.lineCount) + "\n" : "";
    this.pieces = [];
    this.lineCount = 0;
    this.widest = 0;
    this.append(head + this.area.value + "\n" + tail);
    this.shown = this.lineCount - before - linesAfter;
    this.resize();
  }

  // Select all and copy takes the whole listing, not just the lines shown.
  copyAll(event) {
    const all = this.area.selectionStart === 0 && this.area.selectionEnd === this.area.value.length;
    if (!all || this.shown >= this.lineCount) return;
    event.clipboardData.setData("text/plain", this.text());
    event.preventDefault();
  }
}
