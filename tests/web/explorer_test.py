#!/usr/bin/env python3
"""The page's explorer in headless Chromium against kelvora-sweep: the same
picture pixel for pixel and the same two tables byte for byte, whatever the
number of workers; and the view's behaviour (links, failures, Cancel, a
click on a dot, the keyboard during a sweep) and speed.

explorer_test.py --page build-web/kelvora.html --sweep build/kelvora-sweep
                 [--soft-sweep build-soft/kelvora-sweep] [unittest args]
"""
import argparse
import base64
import io
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time
import unittest
from urllib.parse import quote

from PIL import Image

from headless_chromium import start_browser

PAGE = None
SWEEP = None
SOFT_SWEEP = None

ORBIT = ["--a1", "3", "--a2", "5", "--vary", "a3", "1.5", "2", "24", "--steps-per-period", "64",
         "--transient-periods", "20", "--periods", "16", "--separator", "."]
# A map with exponents, whose first column fails (A3 = 0 gives no step).
MAP = ["--a1", "3", "--vary", "a3", "0", "3", "7", "--vary", "a2", "0", "8", "5", "--steps-per-period", "32",
       "--transient-periods", "10", "--periods", "16", "--lyapunov", "--separator", "."]
# A map swept down, its rows followed where 1:3 and 1:1 coexist, drawn as
# staircases are not: with --colour period, and the orbit diagram's y.
FOLLOWED = ["--a1", "3", "--vary", "a3", "2.2", "2", "9", "--vary", "a2", "6.5", "7.5", "3", "--follow",
            "--steps-per-period", "64", "--transient-periods", "20", "--periods", "16", "--colour", "period",
            "--separator", "."]
FOLLOWED_Y = ["--a1", "3", "--a2", "7", "--vary", "a3", "2.2", "2", "12", "--follow", "--plot", "y",
              "--steps-per-period", "64", "--transient-periods", "20", "--periods", "16", "--separator", "."]
STAIRCASE = ["--a1", "3", "--a2", "1", "--vary", "a3", "1.8", "2.5", "20", "--picture", "staircase", "--lyapunov",
             "--steps-per-period", "64", "--transient-periods", "20", "--periods", "16", "--separator", "."]


def link(options, workers=None):
    text = "#sweep=" + " ".join(quote(o, safe="").replace("%20", "+") for o in options)
    return text + (f"&workers={workers}" if workers else "")


def run_sweep(options, folder, tool=None):
    """kelvora-sweep's picture and tables for the options, and its time."""
    folder = pathlib.Path(folder)
    started = time.perf_counter()
    subprocess.run([tool or SWEEP, *options, "--png", str(folder / "sweep.png"), "--points", str(folder / "points.csv"),
                    "--runs", str(folder / "runs.csv"), "--threads", "2"],
                   check=True, capture_output=True, env={"QT_QPA_PLATFORM": "offscreen"})
    seconds = time.perf_counter() - started
    return (Image.open(folder / "sweep.png").convert("RGB"), (folder / "points.csv").read_text(encoding="utf-8"),
            (folder / "runs.csv").read_text(encoding="utf-8"), seconds)


class ExplorerSession:
    """One browser on the page's explorer."""

    def __init__(self, flags=()):
        self.driver = start_browser(flags)

    def close(self):
        self.driver.quit()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def open(self, fragment, query="?separator=,"):
        self.driver.get("about:blank")
        self.driver.get(pathlib.Path(PAGE).resolve().as_uri() + query + fragment)

    def keep_workers(self):
        """Every worker the pages opened from now on make, in window.testWorkers."""
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            const PageWorker = window.Worker;
            window.testWorkers = [];
            window.Worker = function (url) { const w = new PageWorker(url); testWorkers.push(w); return w; };"""})

    def state(self):
        return self.js("return document.getElementById('sweep-picture').dataset.state || ''")

    def wait(self, timeout=300, poll=0.02):
        """Waits for the sweep to end; its state."""
        deadline = time.time() + timeout
        while self.state() in ("", "running"):
            if time.time() > deadline:
                raise AssertionError("the sweep did not end")
            time.sleep(poll)
        return self.state()

    def wait_for_progress(self, per_mille):
        """Waits until the sweep has done at least that much of its runs."""
        deadline = time.time() + 60
        while self.js("return document.getElementById('sweep-progress').value") < per_mille:
            if time.time() > deadline:
                raise AssertionError("the runs did not come")
            time.sleep(0.02)

    def text(self, id):
        return self.js("return document.getElementById(arguments[0]).textContent", id)

    def picture(self, id="sweep-picture"):
        url = self.js("return document.getElementById(arguments[0]).toDataURL('image/png')", id)
        return Image.open(io.BytesIO(base64.b64decode(url.split(",", 1)[1]))).convert("RGB")

    def download(self, id):
        return self.driver.execute_async_script(
            "fetch(document.getElementById(arguments[0]).href).then(r => r.text()).then(arguments[1])", id)


class WithBrowser(unittest.TestCase):
    """One browser for the tests of a class."""

    @classmethod
    def setUpClass(cls):
        cls.session = ExplorerSession()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()


class ExplorerMatchesSweepTool(WithBrowser):
    def check(self, options):
        with tempfile.TemporaryDirectory() as folder:
            picture, points, runs, _ = run_sweep(options, folder)
        for workers in (1, 2, 4):
            with self.subTest(workers=workers):
                self.session.open(link(options, workers))
                self.assertEqual(self.session.wait(), "done")
                self.assertEqual(self.session.picture().tobytes(), picture.tobytes())
                self.assertEqual(self.session.download("sweep-points"), points)
                self.assertEqual(self.session.download("sweep-runs"), runs)

    def test_an_orbit_diagram(self):
        self.check(ORBIT)

    def test_a_map_with_exponents_and_failed_runs(self):
        self.check(MAP)

    def test_followed_runs_the_coordinate_drawn_the_colouring_and_the_staircase(self):
        for options in (FOLLOWED, FOLLOWED_Y, STAIRCASE):
            with self.subTest(options=" ".join(options)):
                self.check(options)


class ExplorerBehaviour(WithBrowser):
    def test_a_sweep_that_cannot_start_says_why(self):
        cases = [
            (["--vary", "a3", "1", "2", "3", "--vary", "a3", "0", "8", "3"],
             "По обеим осям изменяется одна и та же величина."),
            (["--vary", "a3", "1", "2", "3", "--a1", "abc"], "option --a1: 'abc' is not a valid floating point value."),
            (["--vary", "a3", "1", "2", "3", "--points", "p.csv"],
             "option --points is not for the page: it computes on its workers and offers the files as downloads"),
            (["--vary", "a3", "1"], "option --vary needs NAME FROM TO N"),
        ]
        for options, message in cases:
            with self.subTest(options=options):
                self.session.open(link(options))
                self.assertEqual(self.session.wait(), "failed")
                self.assertEqual(self.session.text("sweep-message"), message)
                self.assertTrue(self.session.js("return document.getElementById('sweep-points').hidden"))

    def test_compute_puts_the_sweep_in_a_link_that_reproduces_it(self):
        s = self.session
        s.open("")
        self.assertTrue(s.js("return document.getElementById('explorer').hidden"))
        s.js("document.getElementById('explorer-open').click()")
        s.js("""const set = (id, v) => { document.getElementById(id).value = v; };
            set('sweep-a1', '3'); set('sweep-input1', '4'); set('sweep-from1', '1,5'); set('sweep-to1', '2');
            set('sweep-values1', '12'); set('sweep-steps-per-period', '64'); set('sweep-transient-periods', '20');
            set('sweep-periods', '16'); document.getElementById('sweep-compute').click();""")
        self.assertEqual(s.wait(), "done")
        # The noun agrees with the count as the window's does.
        self.assertRegex(s.text("sweep-status"), r"^Готово: 12 прогонов за \d+:\d\d$")
        fragment = s.js("return location.hash")
        self.assertIn("--vary%20a3%201%2C5%202%2012", fragment)
        picture = s.picture()
        s.open(fragment, query="?separator=.")
        self.assertEqual(s.wait(), "done")
        self.assertEqual(s.picture().tobytes(), picture.tobytes())
        # The link's texts fill the form as they were typed.
        self.assertEqual(s.js("return document.getElementById('sweep-from1').value"), "1,5")

    def test_a_click_on_a_dot_shows_that_run(self):
        s = self.session
        s.open(link(ORBIT, 2))
        self.assertEqual(s.wait(), "done")
        # The plot area begins at x = 90 with the first run's column, A3 = 1.5.
        s.js("""const c = document.getElementById('sweep-picture'), r = c.getBoundingClientRect();
            const x = r.left + 90.5 * c.clientWidth / c.width, y = r.top + 250 * c.clientHeight / c.height;
            c.dispatchEvent(new MouseEvent('click', {clientX: x, clientY: y, bubbles: true}));""")
        deadline = time.time() + 30
        while s.js("return document.getElementById('sweep-phase-plot').hidden"):
            if time.time() > deadline:
                raise AssertionError("the run was not shown")
            time.sleep(0.05)
        self.assertRegex(s.text("sweep-run"), r"^a3 = 1\.5: ")
        self.assertEqual(s.picture("sweep-phase-plot").size, (489, 401))
        self.assertEqual(s.picture("sweep-time-plot").size, (385, 281))
        # Its settled end, and the whole run when the box asks for it.
        settled = s.picture("sweep-time-plot").tobytes()
        s.js("document.getElementById('sweep-whole-run').click()")
        deadline = time.time() + 30
        while s.picture("sweep-time-plot").tobytes() == settled:
            if time.time() > deadline:
                raise AssertionError("the whole run was not shown")
            time.sleep(0.05)

    def test_a_dragged_range_looks_closer_back_goes_back_the_pointer_says_what_and_a_click_marks(self):
        s = self.session
        s.open(link(ORBIT, 2))
        self.assertEqual(s.wait(), "done")
        first = s.picture().tobytes()
        mouse = """const c = document.getElementById('sweep-picture'), r = c.getBoundingClientRect();
            const at = (x, y) => ({clientX: r.left + x * c.clientWidth / c.width, clientY: r.top + y * c.clientHeight / c.height,
                                   bubbles: true, button: 0, buttons: arguments[3]});
            (arguments[0] === 'mouseup' ? window : c).dispatchEvent(new MouseEvent(arguments[0], at(arguments[1], arguments[2])));"""
        # Over the first run's column, A3 = 1.5: its values and class.
        s.js(mouse, "mousemove", 90.5, 250, 0)
        deadline = time.time() + 30
        while not s.text("sweep-under").startswith("a3 = 1.5: "):
            if time.time() > deadline:
                raise AssertionError("nothing said under the pointer: " + s.text("sweep-under"))
            time.sleep(0.05)
        # A click marks its column in red, over the picture, which stays.
        s.js(mouse, "mousedown", 90.5, 250, 1)
        s.js(mouse, "mouseup", 90.5, 250, 0)
        s.js(mouse, "click", 90.5, 250, 0)
        deadline = time.time() + 30
        while not any(p == (255, 0, 0) for p in s.picture("sweep-overlay").getdata()):
            if time.time() > deadline:
                raise AssertionError("no mark")
            time.sleep(0.05)
        self.assertEqual(s.picture().tobytes(), first)
        # Dragged across the middle: the sweep over the texts the form then
        # shows is kelvora-sweep's over them.
        s.js(mouse, "mousedown", 300, 100, 1)
        s.js(mouse, "mousemove", 400, 200, 1)
        s.js(mouse, "mouseup", 500, 300, 0)
        deadline = time.time() + 30
        while s.js("return document.getElementById('sweep-from1').value") == "1.5":
            if time.time() > deadline:
                raise AssertionError("no closer look")
            time.sleep(0.05)
        self.assertEqual(s.wait(), "done")
        low, high = (s.js(f"return document.getElementById('sweep-{n}1').value") for n in ("from", "to"))
        self.assertLess(abs(float(low) - (1.5 + 0.5 * 210 / 689)), 0.5 / 689)
        self.assertLess(abs(float(high) - (1.5 + 0.5 * 410 / 689)), 0.5 / 689)
        closer = list(ORBIT)
        at = closer.index("--vary")
        closer[at + 2:at + 4] = [low, high]
        with tempfile.TemporaryDirectory() as folder:
            picture, _, _, _ = run_sweep(closer, folder)
        self.assertEqual(s.picture().tobytes(), picture.tobytes())
        # Назад: the range before, and its picture.
        s.js("document.getElementById('sweep-back').click()")
        deadline = time.time() + 30
        while s.js("return document.getElementById('sweep-from1').value") != "1.5":
            if time.time() > deadline:
                raise AssertionError("Назад did not go back")
            time.sleep(0.05)
        self.assertEqual(s.wait(), "done")
        self.assertEqual(s.picture().tobytes(), first)
        self.assertTrue(s.js("return document.getElementById('sweep-back').disabled"))

    def test_the_form_starts_at_a1_3_and_a_link_without_a1_is_the_tools_default(self):
        s = self.session
        s.open("")
        self.assertEqual(s.js("return document.getElementById('sweep-a1').value"), "3")
        s.open(link(["--vary", "a3", "1,5", "2", "3", "--periods", "2", "--transient-periods", "0"]))
        self.assertEqual(s.wait(), "done")
        self.assertEqual(s.js("return document.getElementById('sweep-a1').value"), "1,5")

    def test_cancel_stops_every_worker_at_once_and_keeps_what_is_done(self):
        s = self.session
        big = ["--a1", "3", "--a2", "5", "--vary", "a3", "1.5", "2", "4000", "--separator", "."]
        s.open(link(big, 2))
        s.wait_for_progress(5)
        took = s.js("""const started = performance.now();
            document.getElementById('sweep-cancel').click();
            return document.getElementById('sweep-picture').dataset.state === 'cancelled'
              ? performance.now() - started : -1;""")
        # Said at once, within the click: a fraction of a millisecond on a
        # quiet machine, a few on two loaded cores; the bound is for a CI
        # machine under load.
        self.assertGreaterEqual(took, 0)
        self.assertLess(took, 1000)
        status = s.text("sweep-status")
        self.assertRegex(status, r"^Отменено: готово \d+ из 4000$")
        time.sleep(0.5)
        self.assertEqual(s.text("sweep-status"), status)
        self.assertFalse(s.js("return document.getElementById('sweep-compute').disabled"))

    def test_a_worker_that_dies_is_replaced_and_a_reload_starts_clean(self):
        options = ORBIT[:8] + ["400"] + ORBIT[9:]
        with tempfile.TemporaryDirectory() as folder:
            picture, points, runs, _ = run_sweep(options, folder)
        s = ExplorerSession()
        try:
            # Every worker the page makes, kept where the test can end one as
            # a browser ends a worker that crashed.
            s.keep_workers()
            for reload in (False, True):
                s.open(link(options, 2))
                s.wait_for_progress(100)
                if reload:
                    s.driver.refresh()
                else:
                    # The window's worker, the gatherer, then the two that run.
                    s.js("""const w = testWorkers[2]; w.terminate();
                        w.onerror(new ErrorEvent('error', {message: 'the worker crashed'}));""")
                self.assertEqual(s.wait(), "done")
                self.assertEqual(s.picture().tobytes(), picture.tobytes())
                self.assertEqual(s.download("sweep-points"), points)
                self.assertEqual(s.download("sweep-runs"), runs)
                # One more after the crash, which replaced it; after the
                # reload, the new page's own four only.
                self.assertEqual(s.js("return testWorkers.length"), 4 if reload else 5)
        finally:
            s.close()

    def test_a_sweep_too_large_for_the_page_is_refused_before_any_run_and_the_form_shows_it(self):
        # A picture of 10^10 cells, and of 2^31 − 1 columns of 100 points:
        # more than the gatherer's memory, told before any worker starts
        # (once, the page made a chunk for every run first and its tab
        # crashed, or ended with no word and the form as it was).
        cases = [(["--vary", "a3", "1", "2", "100000", "--vary", "a2", "1", "2", "100000"], ["100000", "100000"]),
                 (["--vary", "a3", "1", "2", "2147483647"], ["2147483647"])]
        s = ExplorerSession()
        try:
            s.keep_workers()
            for options, counts in cases:
                with self.subTest(options=options):
                    s.open(link(options))
                    self.assertEqual(s.wait(30), "failed")
                    self.assertEqual(s.text("sweep-message"), "Out of memory.")
                    self.assertEqual([s.js(f"return document.getElementById('sweep-values{n + 1}').value")
                                      for n in range(len(counts))], counts)
                    self.assertEqual(s.js("return document.getElementById('sweep-map').checked"), len(counts) == 2)
                    # The window's worker and the gatherer only.
                    self.assertEqual(s.js("return testWorkers.length"), 2)
        finally:
            s.close()

    def test_a_link_that_cannot_be_read_is_refused_and_says_what(self):
        sweep = link(["--vary", "a3", "1", "2", "3"])
        cases = [
            ("#sweep=--vary%20a3%201%202%20%E0%A4%A", "the link's option '%E0%A4%A' is not URL-encoded UTF-8 text"),
            ("#sweep=--vary%20%ZZ%201%202%203", "the link's option '%ZZ' is not URL-encoded UTF-8 text"),
            (sweep + "&workers=0", "the link's workers=0 needs a whole number from 1 up"),
            (sweep + "&workers=2.5", "the link's workers=2.5 needs a whole number from 1 up"),
            (sweep + "&workers=", "the link's workers= needs a whole number from 1 up"),
            (sweep + "&threads=2", "the link's 'threads=2' is not workers=N, the one parameter after sweep="),
        ]
        for fragment, message in cases:
            with self.subTest(fragment=fragment):
                self.session.open(fragment)
                self.assertEqual(self.session.wait(10), "failed")
                self.assertEqual(self.session.text("sweep-message"), message)
                self.assertFalse(self.session.js("return document.getElementById('explorer').hidden"))
                self.assertFalse(self.session.js("return document.getElementById('sweep-compute').disabled"))

    def test_workers_beyond_the_processors_the_browser_reports_are_not_started_and_it_says_so(self):
        with tempfile.TemporaryDirectory() as folder:
            picture, points, runs, _ = run_sweep(ORBIT, folder)
        s = ExplorerSession()
        try:
            s.keep_workers()
            s.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
                Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', {get: () => 3});"""})
            s.open(link(ORBIT, 1000))
            self.assertEqual(s.wait(), "done")
            # The window's worker, the gatherer and three that run.
            self.assertEqual(s.js("return testWorkers.length"), 5)
            self.assertEqual(s.text("sweep-message"), "Исполнителей 3, а не 1000: столько процессоров сообщает браузер.")
            self.assertEqual(s.picture().tobytes(), picture.tobytes())
            self.assertEqual(s.download("sweep-points"), points)
            self.assertEqual(s.download("sweep-runs"), runs)
        finally:
            s.close()

    def test_tables_larger_than_the_cores_memory_are_whole_and_memory_that_runs_out_is_said(self):
        # Each worker's WebAssembly held to 32 MiB: a points table of 64 MB
        # leaves the gatherer as it grows, as kelvora-sweep writes it (once,
        # it ended "Uncaught [object WebAssembly.Exception]"); four times the
        # runs do not fit the picture's points, which ends with the failure
        # box's text for an allocation that failed, as the window's does.
        options = ["--a1", "3", "--a2", "5", "--vary", "a3", "4", "5", "500", "--steps-per-period", "16",
                   "--transient-periods", "0", "--periods", "2000", "--separator", "."]
        with tempfile.TemporaryDirectory() as folder:
            picture, points, runs, _ = run_sweep(options, folder)
        self.assertGreater(len(points), 32 * 2**20)
        s = ExplorerSession(["--js-flags=--wasm-max-mem-pages=512"])
        try:
            s.open(link(options))
            self.assertEqual(s.wait(120), "done")
            self.assertEqual(s.picture().tobytes(), picture.tobytes())
            self.assertEqual(s.download("sweep-points"), points)
            self.assertEqual(s.download("sweep-runs"), runs)
            more = list(options)
            more[more.index("--vary") + 4] = "2000"
            s.open(link(more))
            self.assertEqual(s.wait(120), "failed")
            self.assertEqual(s.text("sweep-message"), "External exception EEFFACE.")
        finally:
            s.close()

    def test_runs_that_come_back_damaged_stop_the_sweep_and_say_so(self):
        options = ORBIT[:8] + ["400"] + ORBIT[9:]
        s = ExplorerSession()
        try:
            s.keep_workers()
            s.open(link(options, 2))
            s.wait_for_progress(50)
            # Bytes that are no runs of the sweep, handed to the gatherer as
            # a worker's records are.
            s.js("testWorkers[1].postMessage({kind: 'sweep-take', records: new Uint8Array([1, 2, 3, 4, 5])})")
            self.assertEqual(s.wait(60), "failed")
            self.assertEqual(s.text("sweep-message"),
                             "Прогоны, полученные от исполнителя, повреждены: вычисление остановлено.")
        finally:
            s.close()

    def test_a_key_typed_during_a_sweep_shows_at_once(self):
        s = self.session
        big = ["--a1", "3", "--a2", "5", "--vary", "a3", "1.5", "2", "4000", "--separator", "."]
        s.open(link(big))
        s.wait_for_progress(1)
        field = s.driver.find_element("id", "sweep-y0")
        field.click()
        delays = []
        for _ in range(5):
            s.js("""window.keyDelay = null;
                const field = document.getElementById('sweep-y0');
                field.addEventListener('keydown', () => {
                  const started = performance.now();
                  field.addEventListener('input', () => requestAnimationFrame(() => {
                    window.keyDelay = performance.now() - started; }), {once: true});
                }, {once: true});""")
            field.send_keys("7")
            deadline = time.time() + 10
            while s.js("return window.keyDelay") is None:
                if time.time() > deadline:
                    raise AssertionError("the key did not show")
                time.sleep(0.01)
            delays.append(s.js("return window.keyDelay"))
        self.assertTrue(s.js("return document.getElementById('sweep-y0').value").endswith("77777"))
        self.assertEqual(s.state(), "running")
        s.js("document.getElementById('sweep-cancel').click()")
        print(f"a key during a sweep: {[round(d) for d in delays]} ms", file=sys.stderr)
        self.assertLess(statistics.median(delays), 50)


class ExplorerSpeed(unittest.TestCase):
    def test_the_orbit_workload(self):
        """200 values of A3 (1.0·10^7 steps) in the page with one and two
        workers, against kelvora-sweep --threads 2 with the software type."""
        options = ["--a1", "3", "--a2", "5", "--vary", "a3", "1.5", "2", "200", "--separator", "."]
        with tempfile.TemporaryDirectory() as folder:
            native = min(run_sweep(options, folder, SOFT_SWEEP or SWEEP)[3] for _ in range(2))
        session = ExplorerSession()
        try:
            seconds = {}
            for workers in (1, 2, 1, 2):
                session.open(link(options, workers))
                # Polled seldom, so as not to take the page's time; timed by the page.
                self.assertEqual(session.wait(poll=0.5), "done")
                took = int(session.js("return document.getElementById('sweep-picture').dataset.milliseconds")) / 1000
                seconds[workers] = min(seconds.get(workers, 1e9), took)
        finally:
            session.close()
        print(f"orbit workload: native {native:.2f} s, page 1 worker {seconds[1]:.2f} s, 2 workers {seconds[2]:.2f} s; "
              f"page/native {seconds[2] / native:.2f} (aim 4), two workers/one {seconds[1] / seconds[2]:.2f} "
              f"(aim 1.8)", file=sys.stderr)
        # The aims, with room for a noisy machine on the second.
        self.assertLess(seconds[2] / native, 4)
        self.assertGreater(seconds[1] / seconds[2], 1.6)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--sweep", required=True)
    parser.add_argument("--soft-sweep")
    args, rest = parser.parse_known_args()
    PAGE, SWEEP, SOFT_SWEEP = args.page, args.sweep, args.soft_sweep
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
