#!/usr/bin/env python3
"""Checks the include directions and binding rules of docs/ARCHITECTURE.md.

  1. src/core/base/ includes no other project folder.
  2. Nothing under src/core includes Qt Gui, Qt Widgets or a header of src/app.
  3. Every project include is folder-qualified ("audio/MicCapture.h"); outside
     src/core a header beside its includer may be named alone (the application's
     top-level files, a test's or a benchmark's own helpers).
  4. The concrete bindings (the classes defined in src/core/platform/) are
     named only in platform/, in src/app/main.cpp, and in tests/ and bench/.
  5. Includes point down: no two folders of src/core (or of src/app) include
     each other, directly or through other folders.
  6. A third-party library's headers are included under src/ only in the
     folders LIBRARIES names for it.
  7. Work off the main thread goes to the pools of BackgroundWork: nothing
     else under src/ uses Qt's global thread pool or QtConcurrent.

Usage: include_rules.py [--root DIR] [--qt-headers DIR ...]
Exits 1 and lists every breach when a rule is broken.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
# A class defined (not only declared) at the top of a header.
CLASS_DEFINITION = re.compile(r'^class\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\b(?![^;{]*;)', re.MULTILINE)
# Qt's global thread pool and QtConcurrent, which uses it unless told otherwise.
QT_POOL = re.compile(r'\bQThreadPool\s*::\s*globalInstance\b|\bQtConcurrent\s*::\s*\w+')
# The one place that hands work to thread pools.
POOLS_OWNER = ("src/core/base/BackgroundWork.h", "src/core/base/BackgroundWork.cpp")
# Generated files included by their plain name.
GENERATED = re.compile(r'(^moc_.*|^ui_.*|.*\.moc)$')

# Third-party libraries: the headers (<...> includes starting with one of the
# prefixes) and the places under src/ that may include them.
LIBRARIES = {
    "ICU": (("unicode/",), ("src/core/base/", "src/core/text/", "src/core/flow/", "src/core/translation/",
                            "src/core/control/RoomRules.cpp", "src/app/settingsui/GlossaryFiles.cpp")),
    "OpenSSL": (("openssl/",), ("src/core/audience/TunnelGate.cpp", "src/core/base/FileDigest.cpp", "src/core/packs/")),
    "FFmpeg": (("libavcodec/", "libavformat/", "libavutil/", "libswresample/"), ("src/core/audio/AudioEncoder.cpp",)),
    "soxr": (("soxr.h",), ("src/core/audio/Resampler.cpp",)),
    "Hunspell": (("hunspell.h", "hunspell/"), ("src/core/text/Words.cpp",)),
    "zlib": (("zlib.h",), ("src/core/text/Words.cpp",)),
    "PulseAudio": (("pulse/",), ("src/core/platform/",)),
    "WebRTC audio processing": (("webrtc/",), ("src/core/platform/",)),
    "CLD2": (("cld2/",), ("src/core/platform/",)),
    "SentencePiece": (("sentencepiece",), ("src/core/platform/",)),
    "ONNX Runtime": (("onnxruntime", "onnxruntime/"), ("src/core/platform/",)),
    "sherpa-onnx": (("sherpa-onnx/", "sherpa_onnx"), ("src/core/audio/",)),
}

# Breaches that are known and being mended elsewhere: (rule, file, name) with
# the reason. Each entry goes once its mend has landed.
KNOWN = {}


def source_files(root, folder):
    top = os.path.join(root, folder)
    for directory, _, names in os.walk(top):
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(directory, name)
                yield os.path.relpath(path, root).replace(os.sep, "/")


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return f.read()


def without_comments_and_strings(text):
    """The code only: comments, string and character literals blanked."""
    pattern = re.compile(
        r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
        re.DOTALL)
    return pattern.sub(lambda m: "\n" * m.group(0).count("\n") + " ", text)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def qt_module_headers(dirs):
    """The class headers (<QImage>, <QWidget>, ...) of the given Qt include folders."""
    names = set()
    for directory in dirs:
        if os.path.isdir(directory):
            names.update(n for n in os.listdir(directory) if n.startswith("Q") and "." not in n)
    return names


def bindings(root):
    """Binding class name -> the platform header that defines it."""
    found = {}
    for path in source_files(root, "src/core/platform"):
        if path.endswith((".h", ".hpp")):
            for match in CLASS_DEFINITION.finditer(without_comments_and_strings(read(root, path))):
                found[match.group(1)] = path
    return found


def library_of(target):
    for name, (prefixes, _) in LIBRARIES.items():
        if target.startswith(prefixes):
            return name
    return None


def folder_of(root, path):
    """"core/audio" for src/core/audio/X.h, "app/panel" for src/app/panel/X.cpp; None elsewhere."""
    parts = path.split("/")
    if len(parts) >= 4 and parts[0] == "src" and parts[1] in ("core", "app"):
        return parts[1] + "/" + parts[2]
    return None


def folder_cycles(edges):
    """The sets of folders (more than one) that reach each other through includes."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for other in sorted(edges.get(node, {})):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on_stack:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            component = set()
            while True:
                other = stack.pop()
                on_stack.discard(other)
                component.add(other)
                if other == node:
                    break
            if len(component) > 1:
                found.append(component)

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return found


def check(root, qt_dirs=()):
    """Every breach as (rule, file, line, name, message)."""
    breaches = []
    gui_headers = qt_module_headers(qt_dirs)
    binding_classes = bindings(root)
    binding_headers = {header[len("src/core/"):]: name for name, header in sorted(binding_classes.items())}
    name_pattern = (re.compile(r'\b(' + "|".join(sorted(binding_classes)) + r')\b')
                    if binding_classes else None)

    # folder -> included folder -> (file, line, include) of its first include
    edges = {}
    for folder in ("src", "tests", "bench"):
        for path in source_files(root, folder):
            text = read(root, path)
            own_folder = folder_of(root, path)
            in_core = path.startswith("src/core/")
            in_base = path.startswith("src/core/base/")
            may_name_bindings = (not path.startswith("src/")
                                 or path.startswith("src/core/platform/")
                                 or path == "src/app/main.cpp")

            for match in INCLUDE.finditer(text):
                quoted, target = match.group(1) == '"', match.group(2).strip()
                line = line_of(text, match.start())
                first = target.split("/")[0]
                beside = (os.path.isfile(os.path.join(root, os.path.dirname(path), target))
                          or os.path.isfile(os.path.join(root, "src/app", target)))
                if (quoted and "/" not in target and not GENERATED.match(target)
                        and not (beside and not in_core)):
                    breaches.append(("qualified", path, line, target,
                                     f'"{target}" is not folder-qualified (write "<folder>/{target}")'))
                if in_base and quoted and first != "base":
                    breaches.append(("base", path, line, target,
                                     f'base/ includes "{target}" from another project folder'))
                if in_core:
                    gui = (not quoted and (first in ("QtGui", "QtWidgets")
                                           or (target in gui_headers and "/" not in target)))
                    app = (quoted and os.path.isfile(os.path.join(root, "src/app", target))
                           and not os.path.isfile(os.path.join(root, "src/core", target)))
                    if gui:
                        breaches.append(("gui", path, line, target,
                                         f"the core includes <{target}> of Qt Gui or Widgets"))
                    if app:
                        breaches.append(("app", path, line, target,
                                         f'the core includes "{target}" of the application'))
                if quoted and own_folder and "/" in target:
                    for side in ("core", "app"):
                        if os.path.isfile(os.path.join(root, "src", side, target)):
                            other = side + "/" + first
                            if other != own_folder:
                                edges.setdefault(own_folder, {}).setdefault(other, (path, line, target))
                            break
                # A library's header is the library's however it is quoted;
                # a project file of the same name is not.
                project = quoted and (beside or any(os.path.isfile(os.path.join(root, "src", side, target))
                                                    for side in ("core", "app")))
                library = None if project or not path.startswith("src/") else library_of(target)
                if library and not path.startswith(LIBRARIES[library][1]):
                    shown = f'"{target}"' if quoted else f"<{target}>"
                    breaches.append(("library", path, line, target,
                                     f"{shown} of {library} is included outside its place "
                                     f"({', '.join(LIBRARIES[library][1])})"))
                if quoted and not may_name_bindings and target in binding_headers:
                    breaches.append(("binding", path, line, binding_headers[target],
                                     f'"{target}" is a concrete binding: hand it in from the program\'s start'))

            if path.startswith("src/") and path not in POOLS_OWNER:
                code = without_comments_and_strings(text)
                for match in QT_POOL.finditer(code):
                    name = re.sub(r"\s+", "", match.group(0))
                    breaches.append(("pool", path, line_of(code, match.start()), name,
                                     f"{name}: long work runs on a pool of BackgroundWork (Qt draws windows "
                                     "with its global pool and waits for it)"))

            if name_pattern and not may_name_bindings:
                code = without_comments_and_strings(text)
                for match in name_pattern.finditer(code):
                    name = match.group(1)
                    breaches.append(("binding", path, line_of(code, match.start()), name,
                                     f"names the concrete binding {name}: hand it in from the program's start"))

    for cycle in folder_cycles(edges):
        names = ", ".join(sorted(cycle))
        for folder in sorted(cycle):
            for other in sorted(edges[folder]):
                if other in cycle:
                    path, line, target = edges[folder][other]
                    breaches.append(("cycle", path, line, target,
                                     f'"{target}" closes a cycle of include directions among {names}'))
    return breaches


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--qt-headers", nargs="*", default=[],
                        help="include folders of Qt Gui and Qt Widgets (QtGui/, QtWidgets/)")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    breaches = check(root, args.qt_headers)
    failed = []
    seen_known = set()
    for rule, path, line, name, message in breaches:
        if (rule, path, name) in KNOWN:
            seen_known.add((rule, path, name))
            continue
        failed.append(f"{path}:{line}: {message}")
    for key, reason in KNOWN.items():
        if key not in seen_known:
            print(f"note: the exception for {key[1]} ({key[2]}) is no longer needed: {reason}")
    for text in failed:
        print(text)
    if failed:
        print(f"{len(failed)} breach(es) of the include rules (docs/ARCHITECTURE.md)")
        return 1
    print("include rules: kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
