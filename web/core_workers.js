// The core's workers. The core's WebAssembly is compiled once, as the page
// opens, and every worker (the window's and the explorer's) is given the
// compiled module, so that none compiles it again: starting the explorer's
// workers takes the processors from nothing else.
"use strict";
(() => {
  const source = URL.createObjectURL(new Blob([document.getElementById("worker-source").textContent],
    { type: "text/javascript" }));
  const bytes = Uint8Array.from(atob(document.getElementById("core-wasm").textContent), (c) => c.charCodeAt(0));
  const compiled = WebAssembly.compile(bytes);
  window.kelvoraWorker = () => {
    const worker = new Worker(source);
    compiled.then((module) => worker.postMessage({ kind: "core", compiled: module }));
    return worker;
  };
})();
