// The explorer's view of the page, below the window: a sweep's inputs, its
// picture filling in as runs finish on every processor the browser offers,
// and the run under a click. Its link (#sweep= with kelvora-sweep's own
// options) reproduces the picture anywhere. The runs are computed by the
// core in workers (RunPool); one more worker, the gatherer, takes them in the
// order of the runs, so the picture and the tables are kelvora-sweep's
// whatever the number of workers.
"use strict";
(() => {
  const $ = (id) => document.getElementById(id);
  const pageData = JSON.parse($("page-data").textContent);
  const texts = pageData.explorer;
  const pictures = pageData.pictures;  // the numbers the core gives its pictures
  const view = $("explorer");

  // The form, built from the core's texts; a caption's "&" underlines the
  // letter after it (in a span: the page's buttons lay out their children
  // apart).
  const escape = (text) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;");
  const caption = (text) => {
    const at = text.indexOf("&");
    return `<span>${escape(text.slice(0, at))}<u>${escape(text[at + 1])}</u>${escape(text.slice(at + 2))}</span>`;
  };
  const inputOptions = texts.inputs.map((input, i) => `<option value="${i}">${escape(input.caption)}</option>`).join("");
  const variationRow = (n) => `<div class="row"><select id="sweep-input${n}">${inputOptions}</select>
      ${escape(texts.from)} <input id="sweep-from${n}" type="text" size="8">
      ${escape(texts.to)} <input id="sweep-to${n}" type="text" size="8">
      ${escape(texts.values)} <input id="sweep-values${n}" type="number" min="1" step="1"></div>`;
  const countRow = (id, label, low) =>
    `<div class="row"><label for="${id}">${escape(label)}</label> <input id="${id}" type="number" min="${low}" step="1"></div>`;
  view.innerHTML = `<h2>${escape(texts.title)}</h2>
    <div class="explorer-body">
    <form id="sweep-form" class="explorer-form" autocomplete="off">
      ${texts.inputs.map((input) => `<div class="row"><label for="sweep-${input.name}">${escape(input.caption)}</label>
        <input id="sweep-${input.name}" type="text" size="12"></div>`).join("")}
      <div class="row">${escape(texts.across)}</div>
      ${variationRow(1)}
      <div class="row"><label><input id="sweep-map" type="checkbox">${escape(texts.up)}</label></div>
      ${variationRow(2)}
      ${countRow("sweep-steps-per-period", texts.stepsPerPeriod, 1)}
      ${countRow("sweep-transient-periods", texts.transientPeriods, 0)}
      ${countRow("sweep-periods", texts.periods, 1)}
      <div class="row"><label><input id="sweep-lyapunov" type="checkbox">${escape(texts.lyapunov)}</label></div>
      <div class="row"><label><input id="sweep-follow" type="checkbox">${escape(texts.follow)}</label></div>
      <div class="row"><button id="sweep-compute" type="submit">${caption(texts.compute)}</button>
        <button id="sweep-cancel" type="button" disabled>${caption(texts.cancel)}</button>
        <button id="sweep-back" type="button" disabled>${caption(texts.back)}</button></div>
      <div class="row"><progress id="sweep-progress" max="1000" value="0"></progress></div>
      <div class="row" id="sweep-status" role="status"></div>
      <div class="row" id="sweep-message" role="alert"></div>
      <div class="row"><a id="sweep-points" download="points.csv" hidden>points.csv</a>
        <a id="sweep-runs" download="runs.csv" hidden>runs.csv</a></div>
    </form>
    <div class="explorer-picture"><canvas id="sweep-picture" width="800" height="500"></canvas>
      <canvas id="sweep-overlay" width="800" height="500"></canvas>
      <p id="sweep-under">${escape(texts.lookCloserHint)}</p></div>
    <div class="explorer-run"><p id="sweep-run">${escape(texts.clickHint)}</p>
      <label><input id="sweep-whole-run" type="checkbox">${escape(texts.wholeRun)}</label>
      <canvas id="sweep-time-plot" hidden></canvas><canvas id="sweep-phase-plot" hidden></canvas></div>
    </div>`;

  const separator = () => window.kelvoraSeparator();
  // The separator the form's texts are written with: a link's own, or the page's.
  let formSeparator = null;
  const withSeparator = (text) => text.replace(",", formSeparator ?? separator());
  const picture = $("sweep-picture");
  const overlay = $("sweep-overlay");
  const under = $("sweep-under");
  const status = $("sweep-status");
  const message = $("sweep-message");

  function fillForm(given) {
    formSeparator = given.separator;
    // A field a link leaves out is the tools' default; the form starts with
    // the explorer's own.
    texts.inputs.forEach((input) => {
      $(`sweep-${input.name}`).value = given.fields[input.name] ?? withSeparator(given.start ? input.text : input.default);
    });
    [texts.first, texts.second].forEach((start, i) => {
      const vary = given.vary[i];
      const n = i + 1;
      const index = vary ? texts.inputs.findIndex((input) => input.name === vary.name) : -1;
      $(`sweep-input${n}`).value = String(index >= 0 ? index : start.input);
      $(`sweep-from${n}`).value = vary ? vary.from : withSeparator(start.from);
      $(`sweep-to${n}`).value = vary ? vary.to : withSeparator(start.to);
      $(`sweep-values${n}`).value = vary ? vary.count : String(start.count);
    });
    $("sweep-map").checked = given.vary.length > 1;
    $("sweep-steps-per-period").value = given.stepsPerPeriod;
    $("sweep-transient-periods").value = given.transientPeriods;
    $("sweep-periods").value = given.periods;
    $("sweep-lyapunov").checked = given.lyapunov;
    $("sweep-follow").checked = given.follow;
    enableSecond();
  }
  function enableSecond() {
    ["sweep-input2", "sweep-from2", "sweep-to2", "sweep-values2"].forEach((id) => {
      $(id).disabled = !$("sweep-map").checked;
    });
  }
  $("sweep-map").addEventListener("change", enableSecond);

  // kelvora-sweep's options for what the form holds; the separator goes
  // with them, so that the link reads the same anywhere.
  function formOptions() {
    const varied = [1, 2].filter((n) => n === 1 || $("sweep-map").checked)
      .map((n) => ({ input: texts.inputs[Number($(`sweep-input${n}`).value)], n }));
    const options = [];
    texts.inputs.forEach((input) => {
      if (!varied.some((v) => v.input === input)) options.push(`--${input.name}`, $(`sweep-${input.name}`).value);
    });
    varied.forEach(({ input, n }) => {
      options.push("--vary", input.name, $(`sweep-from${n}`).value, $(`sweep-to${n}`).value, $(`sweep-values${n}`).value);
    });
    options.push("--steps-per-period", $("sweep-steps-per-period").value,
      "--transient-periods", $("sweep-transient-periods").value, "--periods", $("sweep-periods").value);
    if ($("sweep-lyapunov").checked) options.push("--lyapunov");
    if ($("sweep-follow").checked) options.push("--follow");
    options.push("--separator", formSeparator ?? separator());
    return options;
  }

  // The link: each option URL-encoded (a space in one as "+"), joined by
  // spaces; &workers=N optional.
  function linkOf(options) {
    return "#sweep=" + options.map((o) => encodeURIComponent(o).replace(/%20/g, "+")).join("%20");
  }
  // What the link asks for, or what is wrong with it (`fault`): the options
  // go to the core, which bounds each as kelvora-sweep does; the workers are
  // a whole number, which start() bounds by the processors.
  function linkedSweep() {
    const hash = location.hash.slice(1);
    if (!hash.startsWith("sweep=")) return null;
    const [sweep, ...rest] = hash.split("&");
    const linked = { options: [], workers: 0, fault: null };
    for (const parameter of rest) {
      const at = parameter.indexOf("=");
      const [name, value] = at < 0 ? [parameter, ""] : [parameter.slice(0, at), parameter.slice(at + 1)];
      if (name !== "workers") return { ...linked, fault: format(texts.link.unknownParameter, parameter) };
      if (!/^[1-9][0-9]*$/.test(value)) return { ...linked, fault: format(texts.link.workersNotCount, value) };
      linked.workers = Number(value);
    }
    for (const option of sweep.slice("sweep=".length).split(/%20| /).filter((o) => o !== "")) {
      try {
        linked.options.push(decodeURIComponent(option.replace(/\+/g, " ")));
      } catch (error) {
        return { ...linked, fault: format(texts.link.notUrlEncoded, option) };
      }
    }
    return linked;
  }

  const elapsedText = (milliseconds) => {
    const seconds = Math.round(milliseconds / 1000);
    return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
  };
  const format = (text, ...values) => values.reduce((t, v, i) => t.replace(`%${i + 1}`, v), text);

  function drawPicture(canvas, m) {
    canvas.width = m.width;
    canvas.height = m.height;
    canvas.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(m.rgba.buffer), m.width, m.height), 0, 0);
  }

  let sweep = null;

  // One sweep on the page: the gatherer, with the workers that run its runs
  // (RunPool), and what the view shows of it.
  class Sweep {
    constructor(options, workerCount) {
      this.options = options;
      this.requested = workerCount;
      this.pool = null;        // from when the gatherer has read the sweep
      this.taken = 0;
      this.total = 0;
      this.parts = { points: [], runs: [] };  // the tables as the gatherer sends them
      this.tables = false;     // whether the gatherer has sent the last of them
      this.state = "running";
      this.pictureAsked = false;
      this.pictureWanted = false;
      this.pictureTimer = null;
      this.lastPicture = -Infinity;
      this.started = performance.now();
      this.gatherer = window.kelvoraWorker();
      this.gatherer.onmessage = (event) => this.fromGatherer(event.data);
      this.gatherer.onerror = (event) => {
        event.preventDefault();
        this.fail(String(event.message || "the gathering worker stopped"));
      };
      this.gatherer.postMessage({ kind: "sweep-open", arguments: options, separator: separator(), gather: true });
    }

    fromGatherer(m) {
      switch (m.kind) {
        case "form":
          fillForm(JSON.parse(m.text));
          break;
        case "sweep": {
          const described = JSON.parse(m.text);
          this.total = described.runs;
          this.runsNoun = described.runsNoun;
          picture.width = described.width;
          picture.height = described.height;
          picture.getContext("2d").clearRect(0, 0, picture.width, picture.height);
          // Small chunks keep the workers busy to the end; a run takes a few
          // milliseconds, its message far less. Followed runs go a row at a
          // time, each from where the one before it ended.
          const chunk = described.follow ? described.chunk
            : Math.max(1, Math.min(described.chunk, Math.floor(this.total / (this.requested * 32))));
          this.pool = new RunPool({
            open: { kind: "sweep-open", arguments: this.options, separator: separator(), gather: false },
            total: this.total,
            chunk,
            workers: Math.max(1, Math.min(this.requested, this.total)),
            take: (records) => this.gatherer.postMessage({ kind: "sweep-take", records }, [records.buffer]),
            fail: (text) => this.fail(text),
          });
          this.showProgress();
          break;
        }
        case "sweep-failure":
          this.fail(m.text);
          break;
        case "taken":
          this.taken += m.count;
          this.askPicture();
          this.showProgress();
          if (this.taken === this.total) this.gatherer.postMessage({ kind: "sweep-tables" });
          break;
        case "picture":
          if (m.which === pictures.sweep) {
            drawPicture(picture, m);
            this.pictureAsked = false;
            if (this.pictureWanted) this.askPicture();
            else this.maybeDone();
          } else {
            const canvas = $(m.which === pictures.runTimePlot ? "sweep-time-plot" : "sweep-phase-plot");
            drawPicture(canvas, m);
            canvas.hidden = false;
          }
          break;
        case "points":
        case "runs":
          // Kept by the browser as it keeps files, out of the page's memory.
          this.parts[m.kind].push(new Blob([m.bytes]));
          break;
        case "tables":
          ["points", "runs"].forEach((kind) => {
            $(`sweep-${kind}`).href = URL.createObjectURL(new Blob(this.parts[kind], { type: "text/csv" }));
            $(`sweep-${kind}`).hidden = false;
          });
          this.parts = null;
          this.tables = true;
          this.maybeDone();
          break;
        case "under":
          this.hoverAsked = false;
          under.textContent = m.text || texts.lookCloserHint;
          if (this.hoverNext) this.hover(this.hoverNext);
          break;
        case "place":
          mark = JSON.parse(m.text);
          drawOverlay();
          break;
        case "within":
          lookCloser(JSON.parse(m.text));
          break;
        case "run-at":
          if (m.index >= 0) {
            this.shownRun = m.index;
            this.showRun();
          }
          break;
        case "run":
          $("sweep-run").textContent = m.text;
          break;
        case "failure":
          $("sweep-run").textContent = m.text;
          break;
      }
    }

    // What the pointer is over, one question at a time: the latest
    // position waits for the answer before it.
    hover(at) {
      if (this.hoverAsked) {
        this.hoverNext = at;
        return;
      }
      this.hoverAsked = true;
      this.hoverNext = null;
      this.gatherer.postMessage({ kind: "sweep-text-at", x: at.x, y: at.y });
    }

    // The run last clicked, of its settled end or whole as the box says.
    showRun() {
      if (this.shownRun === undefined) return;
      this.gatherer.postMessage({ kind: "sweep-show-run", index: this.shownRun, whole: $("sweep-whole-run").checked });
    }

    // The picture four times a second while runs arrive, and once
    // when the last has: drawing it takes the gatherer from the runs.
    askPicture() {
      const wait = this.taken < this.total ? this.lastPicture + 250 - performance.now() : 0;
      if (this.pictureAsked || wait > 0) {
        this.pictureWanted = true;
        if (!this.pictureAsked && !this.pictureTimer)
          this.pictureTimer = setTimeout(() => { this.pictureTimer = null; this.askPicture(); }, wait);
        return;
      }
      clearTimeout(this.pictureTimer);
      this.pictureTimer = null;
      this.pictureAsked = true;
      this.pictureWanted = false;
      this.lastPicture = performance.now();
      this.gatherer.postMessage({ kind: "sweep-picture" });
    }

    endWorkers() {
      if (this.pool) this.pool.end();
    }

    maybeDone() {
      if (this.state === "running" && this.taken === this.total && !this.pictureAsked && this.tables) {
        this.state = "done";
        this.finish();
      }
    }

    cancel() {
      if (this.state !== "running") return;
      this.state = "cancelled";
      this.endWorkers();
      this.finish();
    }

    fail(text) {
      if (this.state !== "running") return;
      this.state = "failed";
      this.endWorkers();
      message.textContent = text;
      this.finish();
    }

    finish() {
      picture.dataset.milliseconds = String(Math.round(performance.now() - this.started));
      picture.dataset.state = this.state;
      this.showProgress();
      $("sweep-compute").disabled = false;
      $("sweep-cancel").disabled = true;
      $("sweep-back").disabled = looks.length === 0;
    }

    showProgress() {
      const elapsed = performance.now() - this.started;
      $("sweep-progress").value = this.total ? Math.floor((this.taken * 1000) / this.total) : 0;
      if (this.state === "failed") status.textContent = "";
      else if (this.state === "cancelled") status.textContent = format(texts.cancelledAt, this.taken, this.total);
      else if (this.state === "done") status.textContent = format(texts.finishedIn, this.total, this.runsNoun, elapsedText(elapsed));
      else {
        status.textContent = format(texts.doneOf, this.taken, this.total) +
          (this.taken > 0 ? format(texts.timeLeft, elapsedText((elapsed * (this.total - this.taken)) / this.taken)) : "");
      }
    }

    end() {
      this.state = "ended";
      clearTimeout(this.pictureTimer);
      this.endWorkers();
      this.gatherer.terminate();
    }
  }

  // At most a worker a processor the browser reports: more would only take
  // memory, each with a core of its own; a link that asks for more is told.
  function start(options, workers) {
    if (sweep) sweep.end();
    view.hidden = false;
    picture.dataset.state = "running";
    const processors = Math.max(1, navigator.hardwareConcurrency || 1);
    message.textContent = workers > processors ? format(texts.link.workersCapped, processors, workers) : "";
    ["sweep-points", "sweep-runs"].forEach((id) => { $(id).hidden = true; });
    ["sweep-time-plot", "sweep-phase-plot"].forEach((id) => { $(id).hidden = true; });
    $("sweep-run").textContent = texts.clickHint;
    $("sweep-compute").disabled = true;
    $("sweep-cancel").disabled = false;
    $("sweep-back").disabled = true;
    mark = null;
    drawOverlay();
    sweep = new Sweep(options, workers > 0 ? Math.min(workers, processors) : processors);
  }

  // A link that cannot be read is refused at once, in the view's message.
  function refuse(fault) {
    if (sweep) sweep.end();
    sweep = null;
    view.hidden = false;
    picture.dataset.state = "failed";
    message.textContent = fault;
    status.textContent = "";
    $("sweep-compute").disabled = false;
    $("sweep-cancel").disabled = true;
  }
  function startLinked(linked) {
    if (linked.fault) refuse(linked.fault);
    else start(linked.options, linked.workers);
  }

  $("sweep-form").addEventListener("submit", (event) => {
    event.preventDefault();
    if (sweep && sweep.state === "running") return;
    const options = formOptions();
    history.replaceState(null, "", linkOf(options));
    start(options, linkedSweep().workers);
  });
  $("sweep-cancel").addEventListener("click", () => sweep && sweep.cancel());
  $("sweep-whole-run").addEventListener("change", () => sweep && sweep.showRun());
  // The picture's pixel under the pointer (a button let go anywhere in
  // the page counts where it is over the picture's pixels).
  const pixelOf = (event) => {
    const r = picture.getBoundingClientRect();
    return {
      x: Math.floor(((event.clientX - r.left) * picture.width) / picture.clientWidth),
      y: Math.floor(((event.clientY - r.top) * picture.height) / picture.clientHeight),
    };
  };
  picture.addEventListener("click", (event) => {
    if (!sweep || sweep.state === "failed" || dragged) return;
    const { x, y } = pixelOf(event);
    sweep.gatherer.postMessage({ kind: "sweep-run-at", x, y });
  });
  // A rectangle dragged over the picture (a range, on the orbit diagram)
  // runs the sweep again over what it covers; Назад goes back.
  let mark = null;       // the clicked run's place: [left, top, width, height]
  let dragFrom = null;   // where the left button went down
  let dragTo = null;
  let dragged = false;
  const looks = [];      // the ranges' texts before each closer look
  function drawOverlay() {
    overlay.width = picture.width;
    overlay.height = picture.height;
    overlay.style.width = `${picture.clientWidth}px`;
    overlay.style.height = `${picture.clientHeight}px`;
    const c = overlay.getContext("2d");
    c.clearRect(0, 0, overlay.width, overlay.height);
    c.lineWidth = 1;
    if (mark) {
      c.strokeStyle = "#ff0000";
      c.strokeRect(mark[0] - 1.5, mark[1] - 1.5, mark[2] + 3, mark[3] + 3);
    }
    if (dragFrom && dragged) {
      c.strokeStyle = "#0000ff";
      c.setLineDash([4, 3]);
      c.strokeRect(Math.min(dragFrom.x, dragTo.x) + 0.5, Math.min(dragFrom.y, dragTo.y) + 0.5,
        Math.abs(dragTo.x - dragFrom.x), Math.abs(dragTo.y - dragFrom.y));
    }
  }
  const rangeIds = ["sweep-from1", "sweep-to1", "sweep-from2", "sweep-to2"];
  function lookCloser(ranges) {
    if (ranges.length === 0) return;
    looks.push(rangeIds.map((id) => $(id).value));
    const written = (text) => text.replace(".", formSeparator ?? separator());
    ranges.forEach(([from, to], i) => {
      $(`sweep-from${i + 1}`).value = written(from);
      $(`sweep-to${i + 1}`).value = written(to);
    });
    $("sweep-compute").click();
  }
  picture.addEventListener("mousedown", (event) => {
    if (event.button !== 0) return;
    dragFrom = dragTo = pixelOf(event);
    dragged = false;
  });
  picture.addEventListener("mousemove", (event) => {
    const at = pixelOf(event);
    if (dragFrom && event.buttons & 1) {
      dragTo = at;
      dragged = dragged || Math.abs(at.x - dragFrom.x) + Math.abs(at.y - dragFrom.y) >= 4;
      drawOverlay();
    } else if (sweep && sweep.state !== "failed") {
      sweep.hover(at);
    }
  });
  picture.addEventListener("mouseleave", () => { under.textContent = texts.lookCloserHint; });
  window.addEventListener("mouseup", (event) => {
    if (!dragFrom || event.button !== 0) return;
    const [from, to] = [dragFrom, pixelOf(event)];
    dragFrom = null;
    drawOverlay();
    if (dragged && sweep && sweep.state !== "running" && sweep.state !== "failed")
      sweep.gatherer.postMessage({ kind: "sweep-within", x0: from.x, y0: from.y, x1: to.x, y1: to.y });
    // The click that follows a drag is no click.
    setTimeout(() => { dragged = false; }, 0);
  });
  $("sweep-back").addEventListener("click", () => {
    if (looks.length === 0 || (sweep && sweep.state === "running")) return;
    looks.pop().forEach((text, i) => { $(rangeIds[i]).value = text; });
    $("sweep-compute").click();
  });
  // Alt with an underlined letter presses the view's buttons while the
  // focus is in it.
  view.addEventListener("keydown", (event) => {
    if (!event.altKey || event.ctrlKey || event.metaKey) return;
    const button = [["sweep-compute", texts.compute], ["sweep-cancel", texts.cancel],
      ["sweep-back", texts.back]].find(([, text]) =>
      text[text.indexOf("&") + 1].toLowerCase() === event.key.toLowerCase());
    if (button) {
      event.preventDefault();
      $(button[0]).click();
    }
  });
  $("explorer-open").textContent = texts.title;
  $("explorer-open").addEventListener("click", () => {
    view.hidden = false;
    view.scrollIntoView();
  });

  fillForm({ start: true, fields: {}, vary: [], stepsPerPeriod: texts.stepsPerPeriodStart,
    transientPeriods: texts.transientPeriodsStart, periods: texts.periodsStart, lyapunov: false, follow: false,
    separator: null });
  const linked = linkedSweep();
  if (linked) startLinked(linked);
  window.addEventListener("hashchange", () => {
    const changed = linkedSweep();
    if (changed && (changed.fault || changed.options.join("\0") !== (sweep ? sweep.options.join("\0") : "")))
      startLinked(changed);
  });
})();
