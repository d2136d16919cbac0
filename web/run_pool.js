// The workers that run a sweep's runs for the page: each opens the sweep,
// is given a chunk of runs at a time as it asks for work and sends back their
// records, which go on in the order of the runs, never far ahead of the one
// that takes them. A worker that dies is replaced and its chunk given again,
// three times at most.
"use strict";
class RunPool {
  // `open` opens the sweep in a worker (its message); `take(records)` gets
  // the runs' records in order, `fail(text)` what ends the pool early.
  constructor({ open, total, chunk, workers, take, fail }) {
    this.open = open;
    this.total = total;
    this.chunk = chunk;
    this.take = take;
    this.fail = fail;
    this.workers = [];
    // The runs are given out as workers ask, a chunk {first, count, tries}
    // at a time, never far ahead of the taker: what waits for the runs
    // before it stays a few chunks a worker, whatever the sweep's size.
    this.ahead = 4 * workers * chunk;
    this.given = 0;          // the first run not yet given out
    this.again = [];         // chunks of workers that died, to give again
    this.arrived = new Map();  // first → records, waiting for the runs before them
    this.next = 0;           // the first run not yet taken
    this.ended = false;
    for (let i = 0; i < workers; i++) this.startWorker();
  }

  // A worker that runs; one that dies is replaced and its runs given again.
  startWorker() {
    const worker = window.kelvoraWorker();
    const entry = { worker, chunk: null, ready: false };
    this.workers.push(entry);
    worker.onmessage = (event) => {
      const m = event.data;
      if (m.kind === "sweep") {
        entry.ready = true;
        this.giveWork(entry);
      } else if (m.kind === "sweep-failure") {
        this.fail(m.text);
      } else if (m.kind === "records") {
        this.arrived.set(entry.chunk.first, { records: m.bytes, count: entry.chunk.count });
        entry.chunk = null;
        this.giveWork(entry);
        this.handOver();
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      this.workers.splice(this.workers.indexOf(entry), 1);
      if (this.ended) return;
      if (entry.chunk) {
        if (++entry.chunk.tries > 3) {
          this.fail(String(event.message || "a worker stopped"));
          return;
        }
        this.again.push(entry.chunk);
      }
      this.startWorker();
    };
    worker.postMessage(this.open);
  }

  // The chunk a worker runs next: one given again first, else the next
  // runs, while they are not too far ahead of the taker; none yet (null)
  // otherwise.
  nextChunk() {
    if (this.again.length > 0) return this.again.shift();
    if (this.given >= this.total || this.given >= this.next + this.ahead) return null;
    const chunk = { first: this.given, count: Math.min(this.chunk, this.total - this.given), tries: 0 };
    this.given += chunk.count;
    return chunk;
  }

  giveWork(entry) {
    if (this.ended || entry.chunk) return;
    entry.chunk = this.nextChunk();
    if (entry.chunk) {
      entry.worker.postMessage({ kind: "sweep-run", first: entry.chunk.first, count: entry.chunk.count });
    } else if (this.given >= this.total && this.again.length === 0 && this.workers.every((w) => w.chunk === null)) {
      this.end();
    }
  }

  // The runs that come next are taken, in order; the workers that waited
  // for them to go are given work again.
  handOver() {
    const before = this.next;
    while (this.arrived.has(this.next)) {
      const { records, count } = this.arrived.get(this.next);
      this.arrived.delete(this.next);
      this.take(records);
      this.next += count;
    }
    if (this.next > before) this.workers.filter((w) => w.ready && w.chunk === null).forEach((w) => this.giveWork(w));
  }

  // Every worker ends; nothing more is given or taken.
  end() {
    this.ended = true;
    this.workers.forEach((w) => w.worker.terminate());
    this.workers = [];
  }
}
