// The window's behaviour in the page: the controls are wired to the core,
// which runs in a worker; every rule of the program (reading, listing,
// drawing, failure texts) is the core's.
"use strict";
(() => {
  const $ = (id) => document.getElementById(id);
  // What the core gives the page when it is assembled: the window's
  // controls, the fields in the order the core takes their texts, their
  // texts at start, the separator rule.
  const core = JSON.parse($("page-data").textContent);
  const fieldIds = core.fields;
  const tabOrder = core.controls.filter((c) => c.tabIndex >= 0)
    .sort((a, b) => a.tabIndex - b.tabIndex).map((c) => c.name);
  const parameters = new URLSearchParams(location.search);
  // The longest string the browser's JavaScript holds (V8: 2^29 − 24 code
  // units): a listing beyond it cannot be the text box's text. A smaller
  // ?listing-budget= shows the limit without a run of that size; any other
  // is the longest.
  const longestText = 2 ** 29 - 24;
  const askedBudget = Number(parameters.get("listing-budget"));
  const listingBudget = askedBudget >= 1 && askedBudget < longestText ? Math.floor(askedBudget) : longestText;
  // By the numbers the core gives its pictures.
  const canvases = [];
  canvases[core.pictures.timePlot] = $("iimg");
  canvases[core.pictures.phasePortrait] = $("iimg2");
  const hasSurface = [false, false];
  const mmemo = $("mmemo");
  const client = $("client");
  const failure = $("failure");

  let worker = null;
  let running = false;
  let closed = false;
  let computeStarted = 0;
  let focusBeforeFailure = null;

  // The decimal separator: the browser's language, or ?separator=.
  const firstCharacter = (text) => String.fromCodePoint(text.codePointAt(0));
  function languageSeparator() {
    try {
      const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === "decimal");
      return part && part.value ? firstCharacter(part.value) : ".";
    } catch (error) {
      return ".";
    }
  }
  // The core's separator rule: one character among its usable code points
  // (pairs of first and last, in ascending order).
  function usableSeparator(text) {
    if ([...text].length !== 1) return false;
    const code = text.codePointAt(0);
    const ranges = core.usableSeparators;
    let low = 0;
    let high = ranges.length / 2;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (ranges[2 * middle + 1] < code) low = middle + 1;
      else high = middle;
    }
    return low < ranges.length / 2 && ranges[2 * low] <= code;
  }
  const given = parameters.get("separator");
  const givenIsUsable = given !== null && usableSeparator(given);
  let separator = givenIsUsable ? given : languageSeparator();
  window.kelvoraSeparator = () => separator;
  window.addEventListener("languagechange", () => {
    if (!givenIsUsable) separator = languageSeparator();
  });
  // The fields hold their texts from the first paint: the core's texts at
  // start, each in its parts around the decimal separator.
  core.defaultTexts.forEach((parts, i) => {
    $(fieldIds[i]).value = parts.join(separator);
  });

  // The listing arrives in chunks; the box shows the end of it once a frame.
  const listing = new ListingBox($("mmemo-box"), mmemo, $("mmemo-extent"));
  mmemo.listingText = () => listing.text();
  listing.onClipboardRefused = (error) => refusedClipboard(error);
  let showScheduled = false;
  function showListing() {
    showScheduled = false;
    listing.scrollToEnd();
  }
  function appendListing(text) {
    listing.append(text);
    if (!showScheduled) {
      showScheduled = true;
      requestAnimationFrame(showListing);
    }
  }

  function drawPicture({ which, width, height, rgba }) {
    const canvas = canvases[which];
    canvas.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
  }

  // During a run the fields and the check box keep the run's inputs.
  function setRunning(on) {
    running = on;
    client.classList.toggle("busy", on);
    client.setAttribute("aria-busy", on ? "true" : "false");
    fieldIds.forEach((id) => { $(id).readOnly = on; });
  }
  $("cdat").addEventListener("click", (event) => {
    if (running) event.preventDefault();
  });

  function finishCompute(failureText) {
    showListing();
    setRunning(false);
    // Announced with its time, for whoever measures the page (its tests).
    const milliseconds = performance.now() - computeStarted;
    window.dispatchEvent(new CustomEvent("kelvora-computed", { detail: { milliseconds } }));
    if (failureText !== null) showFailure(failureText);
  }

  // What the core sends back; nothing once the program is closed.
  function onMessage({ data }) {
    if (closed) return;
    switch (data.kind) {
      case "ready":
        worker.postMessage({ kind: "warm" });
        break;
      case "warm":
        document.body.dataset.ready = "true";
        break;
      case "lines":
        appendListing(data.text);
        break;
      case "picture":
        drawPicture(data);
        break;
      case "done":
        finishCompute(null);
        break;
      case "failure":
        finishCompute(data.text);
        break;
      case "about":
        listing.clear();
        listing.append(data.text + "\n");
        listing.scrollToEnd();
        break;
      case "failure-text":
        showFailure(data.text);
        break;
    }
  }

  // A worker that dies (the browser refused it memory outside the core's
  // own checks) is replaced; the Compute ends as out of memory, or with the
  // browser's own words for anything else.
  function startWorker() {
    worker = window.kelvoraWorker();
    worker.onmessage = onMessage;
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      const wasRunning = running;
      startWorker();
      if (wasRunning) {
        showListing();
        setRunning(false);
      }
      const message = String(event.message || "");
      if (/memory|allocation/i.test(message)) worker.postMessage({ kind: "memory-failure" });
      else failureText(message);
    };
  }

  // The failure box text goes through the core, which owns its rules.
  function failureText(message) {
    worker.postMessage({ kind: "failure-text", message });
  }

  function showFailure(text) {
    if (failure.open) return;
    focusBeforeFailure = document.activeElement;
    $("failure-text").textContent = text;
    failure.showModal();
    $("failure-ok").focus();
  }
  $("failure-ok").addEventListener("click", () => failure.close());
  failure.addEventListener("close", () => {
    if (focusBeforeFailure && focusBeforeFailure.focus) focusBeforeFailure.focus();
  });

  function compute() {
    if (running || failure.open) return;
    setRunning(true);
    computeStarted = performance.now();
    listing.clear();
    // The run blanks both pictures first; the core sends what it drew.
    canvases.forEach((canvas, which) => {
      const context = canvas.getContext("2d");
      context.fillStyle = "#ffffff";
      context.fillRect(0, 0, canvas.width, canvas.height);
      hasSurface[which] = true;
    });
    worker.postMessage({
      kind: "compute",
      texts: fieldIds.map((id) => $(id).value),
      details: $("cdat").checked,
      separator,
      budget: listingBudget,
    });
  }

  function about() {
    if (running || failure.open) return;
    worker.postMessage({ kind: "about" });
  }

  // A click on a picture puts it on the clipboard as a PNG; a picture
  // without a surface yet leaves the clipboard empty.
  async function copyPicture(which) {
    if (running) return;
    try {
      if (!navigator.clipboard) throw new Error("the browser gives this page no clipboard");
      if (!hasSurface[which]) {
        await navigator.clipboard.writeText("");
        return;
      }
      const png = new Promise((resolve) => canvases[which].toBlob(resolve, "image/png"));
      await navigator.clipboard.write([new ClipboardItem({ "image/png": png })]);
    } catch (error) {
      refusedClipboard(error);
    }
  }
  function refusedClipboard(error) {
    failureText("Cannot open clipboard: " + (error && error.message ? error.message : String(error)));
  }
  canvases.forEach((canvas, which) => canvas.addEventListener("click", (event) => {
    if (event.button === 0) copyPicture(which);
  }));

  // Close: a page may close only a window a script opened; otherwise the
  // program shows that it is closed, with a way to start it again.
  function closeWindow() {
    // A run under way ends at once, and nothing of it appears afterwards.
    closed = true;
    worker.terminate();
    setRunning(false);
    window.close();
    setTimeout(() => {
      if (window.closed) return;
      $("fMain").hidden = true;
      $("closed").hidden = false;
      $("reopen").focus();
    }, 50);
  }
  $("reopen").addEventListener("click", () => location.reload());

  $("bOk").addEventListener("click", compute);
  $("bhelp").addEventListener("click", about);
  $("bclose").addEventListener("click", closeWindow);

  // The keyboard as in the window: Enter in a field or on the check box
  // computes; Tab wraps round the window's order; Alt with a caption's
  // underlined letter presses its button, on the Russian layout or on the
  // same key of any other.
  // The letters of the Russian layout and the keys that carry them.
  const russianLetters = "ёйцукенгшщзхъфывапролджэячсмитьбю";
  const keysOfRussianLetters = ["Backquote", "KeyQ", "KeyW", "KeyE", "KeyR", "KeyT", "KeyY", "KeyU", "KeyI", "KeyO",
    "KeyP", "BracketLeft", "BracketRight", "KeyA", "KeyS", "KeyD", "KeyF", "KeyG", "KeyH", "KeyJ", "KeyK", "KeyL",
    "Semicolon", "Quote", "KeyZ", "KeyX", "KeyC", "KeyV", "KeyB", "KeyN", "KeyM", "Comma", "Period"];
  const accelerators = core.controls.filter((c) => c.kind === "button").map((c) => {
    const letter = c.text[c.text.indexOf("&") + 1].toLowerCase();
    return { button: c.name, letter, key: keysOfRussianLetters[russianLetters.indexOf(letter)] };
  });
  let enteredByKeyboard = false;
  document.addEventListener("keydown", (event) => {
    if (failure.open || $("fMain").hidden) return;
    const target = event.target;
    // The explorer's view, beside the window, has keys of its own.
    if (target.closest && target.closest("#explorer")) return;
    if (event.altKey && !event.ctrlKey && !event.metaKey) {
      const accelerator = accelerators.find((a) => a.letter === event.key.toLowerCase() || a.key === event.code);
      if (accelerator) {
        event.preventDefault();
        $(accelerator.button).click();
      }
      return;
    }
    if (event.key === "Enter" && (target.matches("input[type=text]") || target.id === "cdat")) {
      event.preventDefault();
      compute();
    } else if (event.key === "Tab") {
      enteredByKeyboard = true;
      const at = tabOrder.indexOf(target.id);
      const wrapsForward = !event.shiftKey && at === tabOrder.length - 1;
      const wrapsBack = event.shiftKey && at === 0;
      if (wrapsForward || wrapsBack) {
        event.preventDefault();
        $(tabOrder[wrapsForward ? 0 : tabOrder.length - 1]).focus();
      }
    }
  }, true);
  document.addEventListener("mousedown", () => { enteredByKeyboard = false; }, true);
  // A field entered from the keyboard has its whole text selected.
  fieldIds.forEach((id) => $(id).addEventListener("focus", () => {
    if (enteredByKeyboard) $(id).select();
  }));

  startWorker();
  if (!givenIsUsable && given !== null)
    failureText(`parameter separator needs ${core.separatorRequirement}; the browser's separator is used`);
  $("bOk").focus({ preventScroll: true });
})();
