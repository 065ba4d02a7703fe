#!/usr/bin/env python3
"""Embeds the UI font as a subset of the characters the game can show.

Scans the string literals of the game's sources for the characters they use, keeps those and
every printable ASCII character (and U+FFFD, the glyph shown for anything else) with fonttools'
pyftsubset, and writes the subset's bytes and its list of characters into a C++ file from the
template. The subset is made again only when the characters, the font, the template or this
script change, and the output is rewritten only when it changes, so a source edit that adds
no character rebuilds nothing.

    embed_font.py FONT SOURCE_DIR TEMPLATE OUTPUT
"""

import os
import re
import subprocess
import sys
import tempfile

FALLBACK = 0xFFFD
# A literal, a comment or a character constant, so that quotes inside comments and "//"
# inside literals are read as what they are.
TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
ESCAPES = re.compile(r'\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})')


def characters(source_dir):
    found = set(range(0x20, 0x7F)) | {FALLBACK}
    for root, _, files in os.walk(source_dir):
        for name in files:
            if not name.endswith((".cpp", ".hpp", ".in")):
                continue
            with open(os.path.join(root, name), encoding="utf-8") as f:
                text = f.read()
            for token in TOKENS.findall(text):
                if not token.startswith('"'):
                    continue
                found.update(ord(c) for c in token if ord(c) >= 0x80)
                for short, long in ESCAPES.findall(token):
                    found.add(int(short or long, 16))
    return sorted(c for c in found if c >= 0x20)


def subset(font, codes):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "subset.ttf")
        subprocess.run(["pyftsubset", font, "--unicodes=" + ",".join("U+%04X" % c for c in codes),
                        "--output-file=" + out, "--layout-features=", "--no-hinting", "--notdef-outline", "--drop-tables+=FFTM",
                        "--name-IDs=1,2"], check=True)
        with open(out, "rb") as f:
            return f.read()


def code_points_line(codes):
    return ", ".join("0x%04X" % c for c in codes)


def up_to_date(output, codes, inputs):
    """The output holds these characters and is newer than the font, template and script."""
    if not os.path.exists(output):
        return False
    if any(os.path.getmtime(i) > os.path.getmtime(output) for i in inputs):
        return False
    with open(output, encoding="utf-8") as f:
        return "{" + code_points_line(codes) + "}" in f.read()


def main():
    font, source_dir, template, output = sys.argv[1:5]
    codes = characters(source_dir)
    if up_to_date(output, codes, [font, template, __file__]):
        return
    data = subset(font, codes)
    with open(template, encoding="utf-8") as f:
        text = f.read()
    rows = [",".join("0x%02x" % b for b in data[i:i + 24]) for i in range(0, len(data), 24)]
    text = (text.replace("@FONT_NAME@", os.path.basename(font))
                .replace("@FONT_BYTES@", ",\n".join(rows))
                .replace("@FONT_CODE_POINTS@", code_points_line(codes)))
    if os.path.exists(output):
        with open(output, encoding="utf-8") as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(output), exist_ok=True)
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
