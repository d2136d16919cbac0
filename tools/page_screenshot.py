#!/usr/bin/python3
"""The README's picture of the page: build-web/kelvora.html in headless
Chromium after a Compute with the default inputs and the details shown.
page_screenshot.py PAGE PNG (Debian's Python, with python3-selenium)."""
import pathlib
import sys
import time

from selenium.webdriver.common.by import By

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "web"))
from headless_chromium import start_browser  # noqa: E402


def main(page, picture):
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


if __name__ == "__main__":
    main(*sys.argv[1:3])
