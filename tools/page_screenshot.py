#!/usr/bin/python3
"""The README's pictures of the page: build-web/kelvora.html in headless
Chromium after a Compute with the default inputs and the details shown, and,
given a second file, its explorer after the orbit diagram of 200 values of
A3 with one run shown.
page_screenshot.py PAGE PNG [EXPLORER_PNG] (Debian's Python, with python3-selenium)."""
import pathlib
import sys
import time

from selenium.webdriver.common.by import By

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))
from headless_chromium import start_browser  # noqa: E402


EXPLORER_LINK = ("#sweep=--a1%203%20--a2%205%20--vary%20a3%201.5%202%20200%20--separator%20."
                 "%20--steps-per-period%20256%20--transient-periods%20100%20--periods%20100")


def explorer(page, picture):
    driver = start_browser()
    try:
        driver.set_window_size(1800, 1200)
        driver.get(pathlib.Path(page).resolve().as_uri() + EXPLORER_LINK)
        while driver.execute_script("return document.getElementById('sweep-picture').dataset.state") != "done":
            time.sleep(0.5)
        # A click on the column of A3 = 1.75: the run's points over its portrait.
        driver.execute_script("""const c = document.getElementById('sweep-picture'), r = c.getBoundingClientRect();
            c.dispatchEvent(new MouseEvent('click', {clientX: r.left + 435, clientY: r.top + 200, bubbles: true}));""")
        while driver.execute_script("return document.getElementById('sweep-phase-plot').hidden"):
            time.sleep(0.1)
        driver.execute_script("document.getElementById('explorer').scrollIntoView()")
        time.sleep(0.5)
        driver.find_element(By.ID, "explorer").screenshot(picture)
    finally:
        driver.quit()


def main(page, picture, explorer_picture=None):
    driver = start_browser()
    try:
        driver.get(pathlib.Path(page).resolve().as_uri())
        while driver.execute_script("return document.body.dataset.ready") != "true":
            time.sleep(0.05)
        driver.execute_async_script("""const done = arguments[0];
            document.getElementById('cdat').checked = true;
            window.addEventListener('kelvora-computed', () => requestAnimationFrame(() => done()), {once: true});
            document.getElementById('bOk').click();""")
        driver.find_element(By.ID, "fMain").screenshot(picture)
    finally:
        driver.quit()
    if explorer_picture:
        explorer(page, explorer_picture)


if __name__ == "__main__":
    main(*sys.argv[1:4])
