// The page's worker: it holds the core and runs every Compute away from the
// page, so the page stays responsive during a long run. It follows the
// core's JavaScript (KelvoraCore) in one script.
"use strict";

const decoder = new TextDecoder();
const encoder = new TextEncoder();
let core = null;
const waiting = [];

// Called by the core with its results (text as UTF-8 bytes in its memory;
// a sweep's run records, and the parts of its tables, as they are: a part
// may end inside a character, and the tables become files, not text).
function kelvoraPostText(kind, bytes) {
  if (kind === "records" || kind === "points" || kind === "runs") {
    const copy = bytes.slice();
    postMessage({ kind, bytes: copy }, [copy.buffer]);
  } else {
    postMessage({ kind, text: decoder.decode(bytes) });
  }
}

function kelvoraPostPicture(which, rgba, width, height) {
  postMessage({ kind: "picture", which, width, height, rgba }, [rgba.buffer]);
}

// Bytes go into the core's memory for the call, with their lengths.
function withBytes(arrays, use) {
  const blocks = arrays.map((bytes) => {
    const at = core._malloc(Math.max(bytes.length, 1));
    core.HEAPU8.set(bytes, at);
    return { at, length: bytes.length };
  });
  try {
    return use(blocks);
  } finally {
    blocks.forEach((block) => core._free(block.at));
  }
}

// Texts as UTF-8.
function withTexts(texts, use) {
  return withBytes(texts.map((text) => encoder.encode(text)), use);
}

function handle(message) {
  switch (message.kind) {
    case "compute":
      withTexts([...message.texts, message.separator], (blocks) => {
        const pointers = core._malloc(7 * 4);
        const lengths = core._malloc(7 * 4);
        for (let i = 0; i < 7; i++) {
          core.HEAP32[(pointers >> 2) + i] = blocks[i].at;
          core.HEAP32[(lengths >> 2) + i] = blocks[i].length;
        }
        try {
          core._kelvora_compute(pointers, lengths, message.details ? 1 : 0,
            blocks[7].at, blocks[7].length, message.budget);
        } finally {
          core._free(pointers);
          core._free(lengths);
        }
      });
      break;
    case "about":
      core._kelvora_about();
      break;
    case "warm":
      core._kelvora_warm_up();
      postMessage({ kind: "warm" });
      break;
    case "memory-failure":
      core._kelvora_memory_failure_text();
      break;
    case "sweep-open":
      withTexts([message.arguments.map((a) => a + "\0").join(""), message.separator], ([options, separator]) =>
        core._kelvora_sweep_open(options.at, options.length, separator.at, separator.length, message.gather ? 1 : 0));
      break;
    case "sweep-run":
      core._kelvora_sweep_run(message.first, message.count);
      break;
    case "sweep-take":
      withBytes([message.records], ([records]) => {
        const count = core._kelvora_sweep_take(records.at, records.length);
        if (count >= 0) postMessage({ kind: "taken", count });
      });
      break;
    case "sweep-picture":
      core._kelvora_sweep_picture();
      break;
    case "sweep-tables":
      core._kelvora_sweep_tables();
      break;
    case "sweep-run-at":
      postMessage({ kind: "run-at", index: core._kelvora_sweep_run_at(message.x, message.y) });
      break;
    case "sweep-text-at":
      core._kelvora_sweep_text_at(message.x, message.y);
      break;
    case "sweep-within":
      core._kelvora_sweep_within(message.x0, message.y0, message.x1, message.y1);
      break;
    case "sweep-show-run":
      core._kelvora_sweep_show_run(message.index, message.whole ? 1 : 0);
      break;
    case "failure-text":
      withTexts([message.message], ([text]) => core._kelvora_failure_text(text.at, text.length));
      break;
  }
}

// The page's first message is the core's WebAssembly, compiled once for all
// its workers; each instantiates it with memory of its own.
function start(compiled) {
  KelvoraCore({
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled));
      return {};
    },
  }).then((module) => {
    core = module;
    postMessage({ kind: "ready" });
    waiting.splice(0).forEach(handle);
  });
}

onmessage = (event) => {
  if (event.data.kind === "core") start(event.data.compiled);
  else if (core) handle(event.data);
  else waiting.push(event.data);
};
