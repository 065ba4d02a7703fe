#!/usr/bin/env python3
"""Checks that every file under src/ includes only the layers below its own, and that the
game folders include one another without a cycle. Prints each fault; exits 1 on any.

    tools/check_includes.py [SRC]      (SRC defaults to the src/ beside this tools/ folder)
    tools/check_includes.py --self-test   (the check finds the faults of a small made-up tree)
"""

import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict

GAME = {"state", "fight", "combo", "weapons", "presentation", "menus", "ambience"}
SHARED_APP = "app/system"      # OS code the front-ends share; a library, not a front-end
BUILD_ENTRY = "content/Build.hpp"  # all a front-end sees of the content

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def layer_of(path):
    """The layer of a file or include path relative to src/: a game folder, "platform",
    "content", "render", "autoplay", "app/system" or "app/<front-end>"."""
    parts = path.split("/")
    if parts[0] == "app" and len(parts) > 2:
        return "app/" + parts[1]
    return parts[0]


def allowed(source, target, target_path):
    """Whether a file of layer `source` may include `target_path` of layer `target`."""
    if source == target or target == "platform":
        return True
    if source == "platform":
        return False
    if source in GAME:
        return target in GAME
    if source == "content":
        return target in GAME
    if source == "render":
        return target == "content"
    if source == "autoplay":
        return target in GAME or target == "content"
    if source == SHARED_APP:
        return False
    if source.startswith("app/"):
        return target in ("render", "autoplay", SHARED_APP) or target_path == BUILD_ENTRY
    return False


def cycles(edges):
    """The strongly connected groups of more than one folder (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return groups


def self_test():
    """Runs the check on a made-up tree holding one fault of each kind, and on a clean one."""
    faulty = {
        "platform/Engine.hpp": '#include "fight/Fighter.hpp"\n',
        "fight/Fighter.hpp": '#include "platform/Engine.hpp"\n#include "render/Draw.hpp"\n',
        "fight/Fighter.cpp": '#include "combo/Combo.hpp"\n#include "weapons/Hammer.hpp"\n',
        "combo/Combo.hpp": '#include "fight/Fighter.hpp"\n',
        "weapons/Hammer.hpp": '#include "fight/Fighter.hpp"\n',
        "state/Keys.hpp": '#include "menus/Menu.hpp"\n',
        "menus/Menu.hpp": '#include "state/Keys.hpp"\n#include "content/Scenes.hpp"\n',
        "content/Scenes.hpp": '#include "render/Draw.hpp"\n',
        "content/Build.hpp": "",
        "render/Draw.hpp": '#include "content/Build.hpp"\n#include "fight/Fighter.hpp"\n',
        "autoplay/Bot.hpp": '#include "render/Draw.hpp"\n',
        "app/system/Files.hpp": '#include "autoplay/Bot.hpp"\n',
        "app/desktop/main.cpp": '#include "app/headless/Run.hpp"\n#include "content/Scenes.hpp"\n'
                                '#include "fight/Fighter.hpp"\n#include "content/Build.hpp"\n'
                                '#include "app/system/Files.hpp"\n#include "autoplay/Bot.hpp"\n',
        "app/headless/Run.hpp": '#include "render/Draw.hpp"\n',
    }
    expected = [
        'platform/Engine.hpp: includes "fight/Fighter.hpp"',
        'fight/Fighter.hpp: includes "render/Draw.hpp"',
        'menus/Menu.hpp: includes "content/Scenes.hpp"',
        'content/Scenes.hpp: includes "render/Draw.hpp"',
        'render/Draw.hpp: includes "fight/Fighter.hpp"',
        'autoplay/Bot.hpp: includes "render/Draw.hpp"',
        'app/system/Files.hpp: includes "autoplay/Bot.hpp"',
        'app/desktop/main.cpp: includes "app/headless/Run.hpp"',
        'app/desktop/main.cpp: includes "content/Scenes.hpp"',
        'app/desktop/main.cpp: includes "fight/Fighter.hpp"',
        "include cycle between the game folders menus, state:",
        "include cycle between the game folders combo, fight, weapons:",
        "  fight -> combo: fight/Fighter.cpp",
    ]
    allowed_lines = [
        'render/Draw.hpp: includes "content/Build.hpp"',
        'app/desktop/main.cpp: includes "content/Build.hpp"',
        'app/desktop/main.cpp: includes "app/system/Files.hpp"',
        'app/desktop/main.cpp: includes "autoplay/Bot.hpp"',
        'app/headless/Run.hpp: includes "render/Draw.hpp"',
    ]
    failures = []
    with tempfile.TemporaryDirectory() as tree:
        for rel, text in faulty.items():
            os.makedirs(os.path.dirname(os.path.join(tree, rel)), exist_ok=True)
            with open(os.path.join(tree, rel), "w") as f:
                f.write(text)
        run = subprocess.run([sys.executable, os.path.abspath(__file__), tree], capture_output=True, text=True)
        if run.returncode != 1:
            failures.append(f"the faulty tree gave exit {run.returncode}, not 1")
        failures += [f"not reported: {e}" for e in expected if e not in run.stdout]
        failures += [f"reported though allowed: {a}" for a in allowed_lines if a in run.stdout]
        # The same tree with the faults taken out passes.
        for rel in faulty:
            open(os.path.join(tree, rel), "w").close()
        run = subprocess.run([sys.executable, os.path.abspath(__file__), tree], capture_output=True, text=True)
        if run.returncode != 0:
            failures.append(f"the tree without faults gave exit {run.returncode}, not 0")
    for failure in failures:
        print(failure)
    if failures:
        print(run.stdout)
        return 1
    print("self-test: every fault of the made-up tree was reported, nothing allowed was")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    src = os.path.normpath(src)
    faults = []
    folder_edges = defaultdict(set)
    edge_files = defaultdict(list)
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".hpp", ".cpp", ".h", ".inc", ".in")):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            source = layer_of(rel)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                if not os.path.exists(os.path.join(src, included)):
                    continue  # not one of ours (a generated file, a library's header)
                target = layer_of(included)
                if not allowed(source, target, included):
                    faults.append(f"{rel}: includes \"{included}\": {source} may not include {target}")
                if source in GAME and target in GAME and source != target:
                    folder_edges[source].add(target)
                    folder_edges.setdefault(target, set())
                    edge_files[(source, target)].append(rel)
    for group in cycles(folder_edges):
        lines = [f"include cycle between the game folders {', '.join(group)}:"]
        for a in group:
            for b in sorted(folder_edges[a]):
                if b in group:
                    lines.append(f"  {a} -> {b}: {', '.join(sorted(set(edge_files[(a, b)])))}")
        faults.append("\n".join(lines))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include fault(s); see docs/ARCHITECTURE.md for what each layer may include")
        return 1
    print("includes: every layer includes only those below it; the game folders form no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
