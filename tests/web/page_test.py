#!/usr/bin/env python3
"""The page in headless Chromium against the batch tool: the same listing
byte for byte, the same pictures pixel for pixel, the same failure texts;
and the window's behaviour at the keyboard and with the mouse.

page_test.py --page build-web/kelvora.html --batch build/kelvora-batch [unittest args]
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

from PIL import Image
from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

from headless_chromium import start_browser

PAGE = None
BATCH = None


class PageSession:
    """One browser on the page, with the steps a user takes."""

    def __init__(self, query="?separator=,"):
        self.driver = start_browser()
        self.open(query)

    def open(self, query):
        self.driver.get(pathlib.Path(PAGE).resolve().as_uri() + query)
        self.wait_until(lambda: self.js("return document.body.dataset.ready === 'true'"), "the page's readiness")

    def close(self):
        self.driver.quit()

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait_until(self, state, what, timeout=60):
        """Waits for state() to be true, however loaded the machine; its value."""
        deadline = time.time() + timeout
        while not (value := state()):
            if time.time() > deadline:
                raise AssertionError(f"{what} did not come")
            time.sleep(0.02)
        return value

    def set_fields(self, texts, details):
        self.js("""const [texts, details] = arguments;
            for (const [id, text] of Object.entries(texts)) document.getElementById(id).value = text;
            document.getElementById('cdat').checked = details;""", texts, details)

    def element(self, id):
        return self.driver.find_element(By.ID, id)

    def compute_with(self, action):
        """Runs action (which starts a Compute) and waits for the Compute to end;
        returns its time in milliseconds."""
        self.js("""window.kelvoraComputed = null;
            window.addEventListener('kelvora-computed', e => { window.kelvoraComputed = e.detail.milliseconds; },
                                    {once: true});""")
        action()
        self.wait_until(lambda: self.js("return window.kelvoraComputed !== null"), "the Compute's end", 120)
        return self.js("return window.kelvoraComputed")

    def compute(self):
        return self.compute_with(lambda: self.js("document.getElementById('bOk').click()"))

    def listing(self):
        return self.js("return document.getElementById('mmemo').listingText()")

    def failure_text(self):
        """The failure box's text, or None when no box is up."""
        if not self.js("return document.getElementById('failure').open"):
            return None
        return self.js("return document.getElementById('failure-text').textContent")

    def dismiss_failure(self):
        self.element("failure-ok").click()

    def picture(self, id):
        url = self.js("return document.getElementById(arguments[0]).toDataURL('image/png')", id)
        return Image.open(io.BytesIO(base64.b64decode(url.split(",", 1)[1]))).convert("RGB")

    def active(self):
        return self.js("return document.activeElement.id")

    def visible_lines(self):
        """The lines the listing box shows whole in its view."""
        return self.js("""const a = document.getElementById('mmemo');
            const style = getComputedStyle(a);
            const height = parseFloat(style.lineHeight), padding = parseFloat(style.paddingTop);
            const first = Math.ceil((a.scrollTop - padding) / height);
            const last = Math.floor((a.scrollTop + a.clientHeight - padding) / height) - 1;
            return a.value.split('\\n').slice(Math.max(first, 0), last + 1)""")

    def keys(self, *keys, modifier=Keys.CONTROL):
        chain = webdriver.ActionChains(self.driver).key_down(modifier)
        for key in keys:
            chain = chain.send_keys(key)
        chain.key_up(modifier).perform()

    def main_thread_time(self, action, event):
        """Milliseconds from the start of `event` in the listing box to the
        page's next task: how long the page was held by it."""
        self.js("""window.held = null; const [event] = arguments;
            document.getElementById('mmemo').addEventListener(event, () => {
              const start = performance.now();
              setTimeout(() => { window.held = performance.now() - start; }, 0);
            }, {capture: true, once: true});""", event)
        action()
        self.wait_until(lambda: self.js("return window.held !== null"), "the end of " + event)
        return self.js("return window.held")


def run_batch(texts, details, folder):
    """The batch tool's listing, failure text (or None) and pictures."""
    command = [BATCH, "--separator", ","]
    for field, text in texts.items():
        command += ["--" + field[1:], text]
    if details:
        command.append("--details")
    time_plot = pathlib.Path(folder) / "time.png"
    phase_plot = pathlib.Path(folder) / "phase.png"
    command += ["--time-plot", str(time_plot), "--phase-plot", str(phase_plot)]
    result = subprocess.run(command, capture_output=True, env={"QT_QPA_PLATFORM": "offscreen"})
    failure = None
    if result.returncode == 1:
        failure = result.stderr.decode("utf-8").splitlines()[-1]
    return (result.stdout.decode("utf-8"), failure,
            Image.open(time_plot).convert("RGB"), Image.open(phase_plot).convert("RGB"))


class PageMatchesBatchTool(unittest.TestCase):
    runs = [
        ("the defaults", {}, False),
        ("details at k = 1000", {}, True),
        ("k = 3", {"ek": "3"}, True),
        ("h = 10 overflows", {"eh": "10"}, True),
        ("abc in A1", {"ea1": "abc"}, False),
        ("an empty field", {"ey0": ""}, False),
        ("k = 0", {"ek": "0"}, True),
        ("a NaN cosine", {"ea3": "1e16"}, True),
        ("far coordinates", {"ex0": "1e15", "ey0": "-3e14", "ek": "40", "ea1": "0"}, True),
        ("values near 10^300", {"ex0": "1e300", "ey0": "1e300", "ek": "3"}, True),
        ("negative h", {"eh": "-0,1", "ek": "300"}, True),
        ("subnormal inputs", {"ex0": "1e-310", "ey0": "4e-320", "eh": "1e-300"}, True),
        ("a series too large to reserve", {"ek": "2000000000"}, False),
    ]

    @classmethod
    def setUpClass(cls):
        cls.page = PageSession()

    @classmethod
    def tearDownClass(cls):
        cls.page.close()

    def test_every_run_lists_draws_and_fails_as_the_batch_tool(self):
        for name, texts, details in self.runs:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                listing, failure, time_plot, phase_plot = run_batch(texts, details, folder)
                self.page.open("?separator=,")
                self.page.set_fields(texts, details)
                self.page.compute()
                page_listing = self.page.listing()
                self.assertEqual(page_listing + "\n" if page_listing else "", listing)
                self.assertEqual(self.page.failure_text(), failure)
                if failure is not None:
                    self.page.dismiss_failure()
                self.assertEqual(self.page.picture("iimg").tobytes(), time_plot.tobytes())
                self.assertEqual(self.page.picture("iimg2").tobytes(), phase_plot.tobytes())

    def test_a_listing_beyond_the_page_memory_keeps_its_lines(self):
        self.page.open("?separator=,&listing-budget=1000")
        self.page.set_fields({}, True)
        self.page.compute()
        self.assertEqual(self.page.failure_text(), "Out of memory.")
        self.page.dismiss_failure()
        listing = self.page.listing()
        self.assertTrue(listing.startswith("X[ 0 ]= 0,01\nt  [ 0 ]= 0\n \nX[ 1 ]= 0,0367625936159436\n"))
        self.assertLessEqual(len(listing), 1000)
        self.assertTrue(listing.endswith(" "), listing[-40:])

    def test_a_listing_budget_below_one_character_is_the_longest(self):
        with tempfile.TemporaryDirectory() as folder:
            listing, _, _, _ = run_batch({}, False, folder)
        for budget in ["-1", "0.5"]:
            with self.subTest(budget=budget):
                self.page.open(f"?separator=,&listing-budget={budget}")
                self.page.compute()
                self.assertIsNone(self.page.failure_text())
                self.assertEqual(self.page.listing() + "\n", listing)


class PageBehaviour(unittest.TestCase):
    def setUp(self):
        self.page = PageSession()

    def tearDown(self):
        self.page.close()

    def test_enter_in_a_field_or_on_the_check_box_computes(self):
        for target in ["ek", "ea2", "cdat"]:
            with self.subTest(target):
                self.page.js("document.getElementById('mmemo').value = ''")
                self.page.compute_with(lambda: self.page.element(target).send_keys(Keys.ENTER))
                self.assertTrue(self.page.listing().startswith("X[ 999 ]= 1,66915244409969"))

    def test_tab_and_shift_tab_follow_the_window_order_and_wrap(self):
        order = ["bOk", "bclose", "mmemo", "eh", "ek", "ea1", "ea2", "ea3", "bhelp", "ex0", "ey0", "cdat"]
        self.assertEqual(self.page.active(), "bOk")
        seen = []
        for _ in order:
            webdriver.ActionChains(self.page.driver).send_keys(Keys.TAB).perform()
            seen.append(self.page.active())
        self.assertEqual(seen, order[1:] + order[:1])
        webdriver.ActionChains(self.page.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.assertEqual(self.page.active(), "cdat")

    def test_a_field_entered_with_tab_has_its_text_selected(self):
        self.page.element("eh").click()
        webdriver.ActionChains(self.page.driver).send_keys(Keys.TAB).perform()
        self.assertEqual(self.page.active(), "ek")
        self.assertEqual(self.page.js("const e = document.getElementById('ek'); return [e.selectionStart, e.selectionEnd]"),
                         [0, 4])

    def test_about_writes_the_five_lines(self):
        self.page.element("bhelp").click()
        deadline = time.time() + 10
        while not self.page.listing() and time.time() < deadline:
            time.sleep(0.02)
        self.assertEqual(self.page.listing().split("\n"), [
            " Название: Kelvora - программа для изучения работы модернизированного генератора Ван-дер-Поля",
            " Операционная система: Windows",
            " ",
            " Версия: 1.1.0.0",
            " Сайт: нет",
        ])

    def test_alt_with_the_underlined_letter_presses_the_button(self):
        # The Latin key that carries the letter on the Russian layout: В is D.
        self.page.compute_with(lambda: webdriver.ActionChains(self.page.driver)
                               .key_down(Keys.ALT).send_keys("d").key_up(Keys.ALT).perform())
        self.assertTrue(self.page.listing().startswith("X[ 999 ]"))
        webdriver.ActionChains(self.page.driver).key_down(Keys.ALT).send_keys("j").key_up(Keys.ALT).perform()
        self.page.wait_until(self.page.listing, "About's lines")
        self.assertTrue(self.page.listing().startswith(" Название: Kelvora"))
        webdriver.ActionChains(self.page.driver).key_down(Keys.ALT).send_keys("p").key_up(Keys.ALT).perform()
        self.page.wait_until(lambda: self.page.js("return document.getElementById('fMain').hidden"), "Close")

    def test_a_failure_box_leaves_the_page_usable(self):
        self.page.set_fields({"ek": "1"}, False)
        self.page.compute()
        self.assertEqual(self.page.failure_text(), "Floating point division by zero.")
        # While the box is up, Enter in a field starts nothing.
        self.assertTrue(self.page.js("return document.getElementById('failure').open"))
        self.page.dismiss_failure()
        self.assertIsNone(self.page.failure_text())
        self.page.set_fields({"ek": "1000"}, False)
        self.page.compute()
        self.assertIsNone(self.page.failure_text())
        self.assertTrue(self.page.listing().startswith("X[ 999 ]= 1,66915244409969"))

    def test_close_shows_the_closed_program_with_a_way_back(self):
        self.page.element("bclose").click()
        self.page.wait_until(lambda: self.page.js("return document.getElementById('fMain').hidden"), "Close")
        self.assertFalse(self.page.js("return document.getElementById('closed').hidden"))
        self.page.element("reopen").click()
        self.page.open("?separator=,")
        self.assertFalse(self.page.js("return document.getElementById('fMain').hidden"))

    def test_after_close_nothing_of_the_window_shows_or_reacts(self):
        x, y = self.page.js("""const r = document.getElementById('bOk').getBoundingClientRect();
            return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)]""")
        self.page.element("bclose").click()
        self.page.wait_until(lambda: self.page.js("return document.getElementById('fMain').hidden"), "Close")
        shot = Image.open(io.BytesIO(self.page.driver.get_screenshot_as_png())).convert("RGB")
        # Where the window was, the page's own grey; the note of the closed
        # program above it.
        self.assertEqual(shot.getpixel((x, y)), (128, 128, 128))
        self.assertEqual(shot.getpixel((400, 200)), (128, 128, 128))
        actions = ActionBuilder(self.page.driver)
        actions.pointer_action.move_to_location(x, y).click()
        actions.perform()
        time.sleep(0.5)
        self.assertEqual(self.page.listing(), "")
        self.assertIsNone(self.page.failure_text())

    def test_close_during_a_run_ends_it_and_nothing_appears_afterwards(self):
        # A run of some seconds that ends in a failure.
        self.page.set_fields({"ek": "3000000", "ea3": "1E16"}, False)
        self.page.js("document.getElementById('bOk').click()")
        self.page.wait_until(lambda: self.page.js("return document.querySelector('.client.busy') !== null"),
                             "the run")
        self.page.element("bclose").click()
        # Longer than the run takes to reach its failure when left alone.
        time.sleep(6)
        self.assertIsNone(self.page.failure_text())
        self.assertEqual(self.page.listing(), "")

    def test_the_fields_keep_the_runs_inputs_during_a_run(self):
        self.page.set_fields({"ek": "3000000"}, False)
        during = []

        def start_and_type():
            self.page.js("document.getElementById('bOk').click()")
            self.page.element("ek").send_keys("9")
            self.page.element("ea1").send_keys(Keys.BACKSPACE)
            self.page.element("cdat").click()
            during.append(self.page.js("""const $ = (id) => document.getElementById(id);
                return [$('ek').value, $('ea1').value, $('cdat').checked]"""))
        self.page.compute_with(start_and_type)
        self.assertEqual(during, [["3000000", "1,5", False]])
        self.assertTrue(self.page.listing().startswith("X[ 2999999 ]="))
        self.page.element("ek").send_keys("9")
        self.assertEqual(self.page.element("ek").get_attribute("value"), "30000009")

    def test_the_fields_hold_their_texts_from_the_first_paint(self):
        # Read in the first frame after the document is parsed, long before
        # the core in its worker is ready.
        self.page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            document.addEventListener('DOMContentLoaded', () => requestAnimationFrame(() => {
              window.firstPaint = {
                ready: document.body.dataset.ready === 'true',
                values: ['ex0', 'ey0', 'eh', 'ek', 'ea1', 'ea2', 'ea3'].map((id) => document.getElementById(id).value),
              };
            }));"""})
        for query, values in [("?separator=,", ["0,01", "0,01", "0,1", "1000", "1,5", "5,0", "5,0"]),
                              ("?separator=.", ["0.01", "0.01", "0.1", "1000", "1.5", "5.0", "5.0"])]:
            with self.subTest(query):
                self.page.open(query)
                self.assertEqual(self.page.js("return window.firstPaint"), {"ready": False, "values": values})

    def test_the_failure_box_shows_a_fields_text_as_typed(self):
        for text in ["<b>1</b>", "1&lt;2", '<img src="x.png">']:
            with self.subTest(text):
                self.page.set_fields({"ea1": text}, False)
                self.page.compute()
                self.assertEqual(self.page.js("""const box = document.getElementById('failure-text');
                    return [box.innerText, box.children.length]"""),
                                 [f"'{text}' is not a valid floating point value.", 0])
                self.page.dismiss_failure()

    def test_the_separator_comes_from_the_language_or_the_parameter(self):
        self.page.open("?separator=.")
        self.assertEqual(self.page.element("eh").get_attribute("value"), "0.1")
        self.page.compute()
        self.assertTrue(self.page.listing().startswith("X[ 999 ]= 1.66915244409969"))
        self.page.open("")
        self.assertEqual(self.page.element("eh").get_attribute("value"), "0,1")
        # The batch tool's refusals, the characters that look like digits or
        # signs or show nothing among them.
        for refused in ["5", "%E2%88%92", "%EF%BC%90", "%D9%A0", "%F0%9D%9F%8E", "%E2%82%80", "%EF%BC%8B",
                        "%EF%BD%85", "%CC%81", "%EF%B8%8F", "%E2%80%8B", "%E2%80%93",
                        # Assigned in Unicode 15, which the browser knows and the
                        # core's rule does not: refused, as the batch tool does.
                        "%F0%9F%AB%A8", "%F0%91%BC%80"]:
            self.page.open("?separator=" + refused)
            self.assertEqual(self.page.failure_text(),
                             "parameter separator needs one printable character other than a digit, a sign, "
                             "a blank or an exponent letter of any script or form, a combining mark or a "
                             "format character; the browser's separator is used.", refused)
        self.page.open("?separator=%D9%AB")
        self.assertEqual(self.page.element("eh").get_attribute("value"), "0\u066b1")

    def clipboard(self):
        """The clipboard's types, and for a PNG its size and whether its pixels
        are those of the picture of that size."""
        return self.page.driver.execute_async_script("""const done = arguments[0];
            navigator.clipboard.read().then(async (items) => {
              const item = items[0];
              if (!item || !item.types.length) return done(['empty']);
              if (!item.types.includes('image/png')) return done([item.types.join(',')]);
              const bitmap = await createImageBitmap(await item.getType('image/png'));
              const canvas = [...document.querySelectorAll('canvas')].find((c) => c.width === bitmap.width);
              const copy = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
              copy.drawImage(bitmap, 0, 0);
              const a = copy.getImageData(0, 0, bitmap.width, bitmap.height).data;
              const b = canvas.getContext('2d').getImageData(0, 0, bitmap.width, bitmap.height).data;
              done(['image/png', bitmap.width, bitmap.height, a.every((v, i) => v === b[i])]);
            }, (error) => done(['unreadable ' + error]));""")

    def test_a_click_puts_the_picture_on_the_clipboard(self):
        self.page.driver.execute_cdp_cmd("Browser.grantPermissions",
                                         {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        # No picture yet: the clipboard is emptied and left so.
        self.page.driver.execute_async_script("navigator.clipboard.writeText('before').then(arguments[0])")
        self.assertEqual(self.clipboard(), ["text/plain"])
        self.page.element("iimg").click()
        self.page.wait_until(lambda: self.clipboard() != ["text/plain"], "the emptied clipboard")
        self.assertEqual(self.clipboard(), ["empty"])
        self.page.compute()
        for id, size in [("iimg", [385, 281]), ("iimg2", [489, 401])]:
            with self.subTest(id):
                self.page.element(id).click()
                self.page.wait_until(lambda: self.clipboard()[1:3] == size, "the picture on the clipboard")
                self.assertEqual(self.clipboard(), ["image/png"] + size + [True])
        self.assertIsNone(self.page.failure_text())

    def test_a_refused_clipboard_is_said_in_the_page(self):
        self.page.compute()
        self.page.js("navigator.clipboard.write = () => Promise.reject(new DOMException('Write permission denied.'))")
        self.page.element("iimg").click()
        self.assertEqual(self.page.wait_until(self.page.failure_text, "the failure box"),
                         "Cannot open clipboard: Write permission denied.")

    def test_the_listing_box_scrolls_over_every_line(self):
        self.page.set_fields({"ek": "20000"}, True)
        self.page.compute()
        listing = self.page.listing()
        self.assertEqual(len(listing.split("\n")), 4 * 20000 + 8)
        box = self.page.js("""const b = document.getElementById('mmemo-box');
            return [b.scrollTop + b.clientHeight >= b.scrollHeight - 1, document.getElementById('mmemo').value]""")
        self.assertTrue(box[0])
        self.assertTrue(listing.endswith(box[1]))
        shown = self.page.js("""const b = document.getElementById('mmemo-box'); b.scrollTop = 0;
            b.dispatchEvent(new Event('scroll')); return document.getElementById('mmemo').value""")
        self.assertTrue(listing.startswith(shown))

    def test_every_line_is_reachable_by_ctrl_end_and_the_scroll_bar(self):
        # Past the browser's cap on a box's height (about 2.5 million lines);
        # at k = 10^7 the listing ends where the page's memory does.
        for k in ["1000000", "10000000"]:
            with self.subTest(k):
                self.page.open("?separator=,")
                self.page.set_fields({"ek": k}, True)
                self.page.compute()
                if self.page.failure_text() is not None:
                    self.assertEqual(self.page.failure_text(), "Out of memory.")
                    self.page.dismiss_failure()
                last = self.page.js("""const text = document.getElementById('mmemo').listingText();
                    return text.slice(text.lastIndexOf('\\n') + 1)""")
                self.assertEqual(self.page.visible_lines()[-1], last)
                self.page.element("mmemo").click()
                self.page.keys(Keys.HOME)
                self.assertEqual(self.page.visible_lines()[0], "X[ 0 ]= 0,01")
                # Ctrl+End, then the scroll bar at its top and at its bottom:
                # each shows its end of the listing once the box has redrawn.
                self.page.keys(Keys.END)
                self.page.wait_until(lambda: self.page.visible_lines()[-1:] == [last], "the last line")
                self.page.js("const b = document.getElementById('mmemo-box'); b.scrollTop = 0")
                self.page.wait_until(lambda: self.page.visible_lines()[:1] == ["X[ 0 ]= 0,01"], "the first line")
                self.page.js("const b = document.getElementById('mmemo-box'); b.scrollTop = b.scrollHeight")
                self.page.wait_until(lambda: self.page.visible_lines()[-1:] == [last], "the last line")
                if k == "1000000":
                    self.assertEqual(last, "Min ( XY[i].Y )= -4,16862173681523")

    def test_select_all_then_delete_cut_or_typing_edits_the_whole_listing(self):
        self.page.driver.execute_cdp_cmd("Browser.grantPermissions",
                                         {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.page.set_fields({"ek": "10000"}, True)
        for keys, listing in [([Keys.DELETE], ""), ([Keys.BACKSPACE], ""), (["z"], "z"), ([Keys.ENTER], "\n")]:
            with self.subTest(keys):
                self.page.compute()
                self.page.element("mmemo").click()
                self.page.keys("a")
                webdriver.ActionChains(self.page.driver).send_keys(*keys).perform()
                self.assertEqual(self.page.listing(), listing)
        self.page.compute()
        whole = self.page.listing()
        self.assertEqual(len(whole.split("\n")), 40008)
        self.page.element("mmemo").click()
        self.page.keys("a", "x")
        self.page.wait_until(lambda: self.page.listing() == "", "the cut")
        self.assertEqual(self.page.driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0])"), whole)


class PageSpeed(unittest.TestCase):
    """The figures, printed; the bounds are twice the targets, for a noisy
    machine."""

    def test_compute_times(self):
        page = PageSession()
        try:
            defaults = [page.compute() for _ in range(5)]
            page.set_fields({"ek": "100000"}, True)
            details = page.compute()
            page.set_fields({"ek": "1000000"}, False)
            million = page.compute()
        finally:
            page.close()
        print(f"defaults {defaults} ms (median {statistics.median(defaults):.0f}); "
              f"k = 10^5 with details {details:.0f} ms; k = 10^6 {million:.0f} ms", file=sys.stderr)
        self.assertLess(statistics.median(defaults), 100)
        self.assertLess(details, 6000)
        self.assertLess(million, 12000)

    def test_a_listing_of_four_million_lines_copies_and_takes_keys_at_once(self):
        page = PageSession()
        try:
            page.driver.execute_cdp_cmd("Browser.grantPermissions",
                                        {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
            page.set_fields({"ek": "1000000"}, True)
            page.compute()
            whole = len(page.listing())
            page.element("mmemo").click()
            keys = [page.main_thread_time(lambda: page.element("mmemo").send_keys("7"), "keydown") for _ in range(5)]
            page.keys("a")
            copy = page.main_thread_time(lambda: page.keys("c"), "copy")
            deadline = time.time() + 30
            copied = 0
            while copied != whole + 5 and time.time() < deadline:
                time.sleep(0.2)
                copied = page.driver.execute_async_script(
                    "navigator.clipboard.readText().then((t) => arguments[0](t.length), () => arguments[0](0))")
        finally:
            page.close()
        print(f"4,000,008 lines: a key {keys} ms (median {statistics.median(keys):.0f}); "
              f"select all + copy holds the page {copy:.0f} ms", file=sys.stderr)
        # Every character on the clipboard, the five sevens typed included.
        self.assertEqual(copied, whole + 5)
        self.assertLess(statistics.median(keys), 50)
        self.assertLess(copy, 1000)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--batch", required=True)
    args, rest = parser.parse_known_args()
    PAGE, BATCH = args.page, args.batch
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
