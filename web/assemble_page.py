#!/usr/bin/env python3
"""Makes the page one self-contained file: the template web/kelvora.html with
its styles, its script, what it takes from the core (page-data), the worker (the core's JavaScript, then
worker.js), the core's WebAssembly (base64) and its pictures put in place of the @name@ marks."""
import argparse
import base64
import html
import json
import pathlib
import re


def script_text(text):
    # Inside a script element only "</script" (any case) would end it early.
    return re.sub(r"</(script)", r"<\\/\1", text, flags=re.IGNORECASE)


def data_uri(path):
    return "data:image/png;base64," + base64.b64encode(path.read_bytes()).decode("ascii")


def controls_html(data, images):
    """The window's client area with its controls, from the core's table:
    each where the window has it, the fields' and buttons' order of Tab as
    the window's, the letter after "&" in a caption underlined."""
    def place(control, *sizes):
        style = f"left:{control['left']}px;top:{control['top']}px"
        return style + "".join(f";{size}:{control[size]}px" for size in sizes)

    def tab(control):
        return f' tabindex="{control["tabIndex"] + 1}"' if control["tabIndex"] >= 0 else ""

    def caption(text):
        at = text.index("&")
        return html.escape(text[:at]) + f"<u>{html.escape(text[at + 1])}</u>" + html.escape(text[at + 2:])

    lines = [f'  <div id="client" class="client" style="width:{data["clientWidth"]}px;height:{data["clientHeight"]}px">']
    for c in data["controls"]:
        name, kind, text = c["name"], c["kind"], html.escape(c["text"])
        if kind == "picture":
            lines.append(f'    <canvas id="{name}" width="{c["width"]}" height="{c["height"]}" '
                         f'style="{place(c, "width", "height")}"></canvas>')
        elif kind == "listing":
            lines.append(f'    <div id="{name}-box" style="{place(c, "width", "height")}">')
            lines.append(f'      <div id="{name}-extent"></div>')
            lines.append(f'      <textarea id="{name}" wrap="off" spellcheck="false"{tab(c)}></textarea>')
            lines.append("    </div>")
        elif kind == "bigLabel":
            lines.append(f'    <label class="big" for="{c["buddy"]}" style="{place(c)}">{text}</label>')
        elif kind == "label":
            lines.append(f'    <div class="note" style="{place(c)}">{text}</div>')
        elif kind == "field":
            title = f' title="{html.escape(c["toolTip"])}"' if c["toolTip"] else ""
            lines.append(f'    <input id="{name}" type="text"{tab(c)}{title} style="{place(c, "width", "height")}">')
        elif kind == "checkBox":
            lines.append(f'    <label class="check" style="{place(c, "width", "height")}"><input id="{name}" type="checkbox"{tab(c)}>'
                         f'{text}</label>')
        elif kind == "equation":
            lines.append(f'    <img id="{name}" alt="" src="{data_uri(images / "equation.png")}" '
                         f'style="{place(c, "width", "height")}">')
        elif kind == "bevel":
            lines.append(f'    <div id="{name}" style="{place(c, "width", "height")}"></div>')
        elif kind == "button":
            default = ' class="default"' if c["isDefault"] else ""
            lines.append(f'    <button id="{name}"{default}{tab(c)} style="{place(c, "width", "height")}">')
            lines.append(f'      <img alt="" src="{data_uri(images / (c["glyph"] + ".png"))}">'
                         f'<span>{caption(c["text"])}</span></button>')
        else:
            raise ValueError(f"a control of an unknown kind: {kind}")
    lines.append("  </div>")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--core", required=True, help="the core's JavaScript")
    parser.add_argument("--core-wasm", required=True, help="the core's WebAssembly")
    parser.add_argument("--images", required=True, help="folder of the pictures the page shows")
    parser.add_argument("--page-data", required=True, help="what the page takes from the core, as JSON")
    parser.add_argument("--out", required=True)
    parser.add_argument("web", help="the folder of the page's sources")
    args = parser.parse_args()
    web = pathlib.Path(args.web)
    images = pathlib.Path(args.images)
    page_data = pathlib.Path(args.page_data).read_text(encoding="utf-8").strip()

    def replacement(match):
        name = match.group(1)
        if name == "worker":
            core = pathlib.Path(args.core).read_text(encoding="utf-8")
            return script_text(core + "\n" + (web / "worker.js").read_text(encoding="utf-8"))
        if name == "core-wasm":
            return base64.b64encode(pathlib.Path(args.core_wasm).read_bytes()).decode("ascii")
        if name == "page-data":
            return page_data
        if name == "controls":
            return controls_html(json.loads(page_data), images)
        if name == "caption":
            return html.escape(json.loads(page_data)["caption"])
        if name.endswith(".png"):
            return data_uri(images / name)
        text = (web / name).read_text(encoding="utf-8")
        return script_text(text) if name.endswith(".js") else text

    page = (web / "kelvora.html").read_text(encoding="utf-8")
    page = re.sub(r"@([A-Za-z0-9_.-]+)@", replacement, page)
    pathlib.Path(args.out).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
