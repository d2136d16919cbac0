"""Debian's Chromium, headless, as the page's tests and its screenshot see it:
a window larger than the page, one device pixel to a CSS pixel, and Russian
as the browser's language (the decimal comma); `flags` are more of the
browser's own (a limit, say)."""
from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def start_browser(flags=()):
    options = webdriver.ChromeOptions()
    for argument in ["--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1000,800",
                     "--force-device-scale-factor=1", *flags]:
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"intl.accept_languages": "ru-RU,ru"})
    options.binary_location = "/usr/bin/chromium"
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
