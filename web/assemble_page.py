#!/usr/bin/env python3
"""Makes the page one self-contained file: the template web/kelvora.html with
its styles, its script, what it takes from the core (page-data), the worker (the core's JavaScript with the WebAssembly
embedded, then worker.js) and its pictures put in place of the @name@ marks."""
import argparse
import base64
import pathlib
import re


def script_text(text):
    # Inside a script element only "</script" (any case) would end it early.
    return re.sub(r"</(script)", r"<\\/\1", text, flags=re.IGNORECASE)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--core", required=True, help="the core's JavaScript, WebAssembly embedded")
    parser.add_argument("--images", required=True, help="folder of the pictures the page shows")
    parser.add_argument("--page-data", required=True, help="what the page takes from the core, as JSON")
    parser.add_argument("--out", required=True)
    parser.add_argument("web", help="the folder of the page's sources")
    args = parser.parse_args()
    web = pathlib.Path(args.web)
    images = pathlib.Path(args.images)

    def replacement(match):
        name = match.group(1)
        if name == "worker":
            core = pathlib.Path(args.core).read_text(encoding="utf-8")
            return script_text(core + "\n" + (web / "worker.js").read_text(encoding="utf-8"))
        if name == "page-data":
            return pathlib.Path(args.page_data).read_text(encoding="utf-8").strip()
        if name.endswith(".png"):
            data = base64.b64encode((images / name).read_bytes()).decode("ascii")
            return "data:image/png;base64," + data
        text = (web / name).read_text(encoding="utf-8")
        return script_text(text) if name.endswith(".js") else text

    page = (web / "kelvora.html").read_text(encoding="utf-8")
    page = re.sub(r"@([A-Za-z0-9_.-]+)@", replacement, page)
    pathlib.Path(args.out).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
