// The listing box: a text box that holds any number of lines. A browser
// lays out some tens of thousands of lines a second, so the text area shows
// only the lines around the view, and an outer box with the whole listing's
// extent gives the scroll bars; the text area follows it. A browser caps how
// tall a box may be (about 2^25 pixels in Chromium, some 2.5 million lines),
// so a longer listing gets a box of a capped height whose scroll positions
// are spread evenly over the lines: every line stays reachable by the scroll
// bar, the wheel and Ctrl+End. What the user types into the shown lines goes
// back into the listing; select all followed by an edit edits all of it.
"use strict";
class ListingBox {
  constructor(box, area, extent) {
    this.box = box;
    this.area = area;
    this.extent = extent;
    const style = getComputedStyle(area);
    this.lineHeight = parseFloat(style.lineHeight);
    this.padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    this.charWidth = ListingBox.measure(area, "0");
    // Pieces of whole lines, each ending in a line feed, with their counts;
    // a piece holds at most pieceLines lines, so an edit touches few.
    this.pieces = [];
    this.lineCount = 0;
    this.widest = 0;
    this.first = 0;
    this.shown = 0;
    this.margin = 200;
    // The view's top in the whole listing, in pixels, and the box's scroll
    // position that stands for it (the two differ once the box is capped).
    this.top = 0;
    this.boxTop = 0;
    // Told when the browser refuses the clipboard a long listing.
    this.onClipboardRefused = () => {};
    box.addEventListener("scroll", () => this.follow());
    area.addEventListener("scroll", () => this.followArea());
    area.addEventListener("keydown", (event) => this.jump(event));
    area.addEventListener("beforeinput", (event) => this.editAll(event));
    area.addEventListener("input", () => this.takeEdit());
    area.addEventListener("copy", (event) => this.copyAll(event, false));
    area.addEventListener("cut", (event) => this.copyAll(event, true));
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
    this.box.scrollLeft = 0;
    this.setTop(0);
    this.show(0);
  }

  // Text of whole lines, each ending in a line feed.
  append(text) {
    for (const piece of this.split(text)) {
      this.pieces.push(piece);
      this.lineCount += piece.count;
    }
  }

  // Whole lines cut into pieces; the widest line is kept.
  split(text) {
    const pieces = [];
    let start = 0;
    let pieceStart = 0;
    let count = 0;
    for (let end = text.indexOf("\n"); end >= 0; end = text.indexOf("\n", start)) {
      this.widest = Math.max(this.widest, end - start);
      start = end + 1;
      if (++count === ListingBox.pieceLines) {
        pieces.push({ text: text.slice(pieceStart, start), count });
        pieceStart = start;
        count = 0;
      }
    }
    if (count > 0) pieces.push({ text: text.slice(pieceStart), count });
    return pieces;
  }

  // After appending: the extent grows and the box scrolls to the end.
  scrollToEnd() {
    this.resize();
    this.setTop(this.range().listing);
    this.follow(true);
  }

  text() {
    return this.pieces.map((piece) => piece.text).join("").slice(0, -1);
  }

  contentHeight() {
    return Math.max(1, this.lineCount) * this.lineHeight + this.padding;
  }

  resize() {
    this.extent.style.height = `${Math.min(this.contentHeight(), ListingBox.tallest)}px`;
    this.extent.style.width = `${Math.ceil(this.widest * this.charWidth * 1.2) + this.padding}px`;
  }

  // The farthest the view's top goes, in the listing and in the box.
  range() {
    const view = this.box.clientHeight;
    return {
      listing: Math.max(0, this.contentHeight() - view),
      box: Math.max(0, this.box.scrollHeight - view),
    };
  }

  // Puts the view's top at `top` pixels of the listing.
  setTop(top) {
    const { listing, box } = this.range();
    this.top = Math.min(Math.max(top, 0), listing);
    this.box.scrollTop = listing > 0 ? this.top * box / listing : 0;
    this.boxTop = this.box.scrollTop;
  }

  // Lines [from, to) as text joined by line feeds.
  lines(from, to) {
    const parts = [];
    let line = 0;
    for (const piece of this.pieces) {
      if (line + piece.count > from && line < to) {
        const at = ListingBox.offsetOfLine(piece.text, Math.max(0, from - line));
        const end = ListingBox.offsetOfLine(piece.text, Math.min(to, line + piece.count) - line);
        parts.push(piece.text.slice(at, end));
      }
      line += piece.count;
      if (line >= to) break;
    }
    return parts.join("").slice(0, -1);
  }

  // Where line n of a piece's text starts.
  static offsetOfLine(text, n) {
    let at = 0;
    for (let skip = n; skip > 0; skip--) at = text.indexOf("\n", at) + 1;
    return at;
  }

  // The text area takes the lines around the view when the view has come
  // near the edge of those it holds. A scroll of the box that is not ours
  // (the scroll bar, the wheel) moves the view's top.
  follow(force) {
    if (Math.abs(this.box.scrollTop - this.boxTop) >= 0.5) {
      const { listing, box } = this.range();
      this.top = box > 0 ? this.box.scrollTop * listing / box : 0;
      this.boxTop = this.box.scrollTop;
    }
    const top = Math.floor(this.top / this.lineHeight);
    const visible = Math.ceil(this.box.clientHeight / this.lineHeight) + 1;
    // Lines held above and below the view, where more exist.
    const roomAbove = this.first === 0 || top - this.first >= this.margin / 2;
    const roomBelow = this.first + this.shown >= this.lineCount ||
      this.first + this.shown - (top + visible) >= this.margin / 2;
    if (force || !roomAbove || !roomBelow) this.show(Math.max(0, top - this.margin));
    this.area.scrollTop = this.top - this.first * this.lineHeight;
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
    if (Math.abs(top - this.top) >= 1) this.setTop(top);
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

  // Ctrl+Home and Ctrl+End go to the first and the last line of the whole
  // listing, not of the lines shown.
  jump(event) {
    const home = event.key === "Home";
    if (!(home || event.key === "End") || !event.ctrlKey || event.altKey || event.metaKey || event.shiftKey ||
        this.shown >= this.lineCount)
      return;
    event.preventDefault();
    this.setTop(home ? 0 : this.range().listing);
    this.follow(true);
    const at = home ? 0 : this.area.value.length;
    this.area.setSelectionRange(at, at);
  }

  // Select all selects the lines shown: they stand for the whole listing.
  wholeSelected() {
    return this.shown < this.lineCount && this.area.selectionStart === 0 &&
      this.area.selectionEnd === this.area.value.length;
  }

  // An edit of the whole selection replaces the whole listing.
  editAll(event) {
    if (!this.wholeSelected()) return;
    let text;
    if (event.inputType.startsWith("delete")) text = "";
    else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") text = "\n";
    else if (event.inputType.startsWith("insert"))
      text = event.data ?? (event.dataTransfer ? event.dataTransfer.getData("text/plain") : "");
    else return;
    event.preventDefault();
    this.replaceAll(text);
  }

  replaceAll(text) {
    this.pieces = [];
    this.lineCount = 0;
    this.widest = 0;
    this.append(text + "\n");
    this.scrollToEnd();
    this.area.setSelectionRange(this.area.value.length, this.area.value.length);
  }

  // What the user typed replaces the lines shown; the other pieces stay.
  takeEdit() {
    const from = this.first;
    const to = this.first + this.shown;
    const kept = [];
    const edited = this.split(this.area.value + "\n");
    let line = 0;
    for (const piece of this.pieces) {
      const end = line + piece.count;
      if (end <= from || line >= to) {
        kept.push(piece);
      } else {
        // The part of a piece before the shown lines, the edit, the part after.
        if (line < from)
          kept.push({ text: piece.text.slice(0, ListingBox.offsetOfLine(piece.text, from - line)), count: from - line });
        kept.push(...edited.splice(0));
        if (end > to)
          kept.push({ text: piece.text.slice(ListingBox.offsetOfLine(piece.text, to - line)), count: end - to });
      }
      line = end;
    }
    kept.push(...edited);
    this.pieces = kept;
    this.lineCount = kept.reduce((sum, piece) => sum + piece.count, 0);
    this.shown = this.lineCount - from - (line - to);
    this.resize();
  }

  // Select all and copy (or cut) takes the whole listing, not just the lines
  // shown.
  copyAll(event, cut) {
    if (!this.wholeSelected()) return;
    event.preventDefault();
    const characters = this.pieces.reduce((sum, piece) => sum + piece.text.length, 0);
    if (characters <= ListingBox.longestCopiedAtOnce || !navigator.clipboard || !window.ClipboardItem)
      event.clipboardData.setData("text/plain", this.text());
    else
      this.copyAway();
    if (cut) this.replaceAll("");
  }

  // A long listing goes to the clipboard as a blob, which the browser writes
  // away from the page: handed over as one string, tens of megabytes hold
  // the page for seconds. The last line feed is left out, as in text().
  copyAway() {
    const blob = new Blob(this.pieces.map((piece) => piece.text), { type: "text/plain" });
    const item = new ClipboardItem({ "text/plain": blob.slice(0, blob.size - 1, "text/plain") });
    navigator.clipboard.write([item]).catch((error) => this.onClipboardRefused(error));
  }
}
// Lines in one piece of the listing; the tallest box the listing gets, in
// pixels, well below the browser's cap; the longest listing (in characters)
// copied in the copy event itself.
ListingBox.pieceLines = 4096;
ListingBox.tallest = 2 ** 24;
ListingBox.longestCopiedAtOnce = 2 ** 24;
