#!/usr/bin/env python3
"""The include-rules check finds each kind of breach, and only breaches."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_rules  # noqa: E402

CLEAN_TREE = {
    "src/core/base/Clock.h": '#pragma once\n#include "base/Json.h"\n#include <QObject>\n',
    "src/core/audio/AudioInputEngine.h": "#pragma once\nclass AudioInputEngine { };\n",
    "src/core/audio/MicCapture.cpp": (
        '#include "audio/MicCapture.h"\n#include "audio/AudioInputEngine.h"\n#include "MicCapture.moc"\n'
        '// The program hands in a QtAudioInputEngine.\nconst char* s = "QtAudioInputEngine";\n'),
    "src/core/platform/QtAudioInputEngine.h": (
        '#pragma once\n#include "audio/AudioInputEngine.h"\nclass QThread;\n'
        "class QtAudioInputEngine final : public AudioInputEngine {\n};\n"),
    "src/core/platform/QtAudioInputEngine.cpp": '#include "platform/QtAudioInputEngine.h"\n',
    "src/app/main.cpp": '#include "platform/QtAudioInputEngine.h"\nauto e = new QtAudioInputEngine;\n',
    "src/app/display/SubtitleWindow.h": "#pragma once\n#include <QWidget>\n#include \"system/Frames.h\"\n",
    "src/app/system/Frames.h": "#pragma once\n",
    "src/core/audio/Resampler.cpp": '#include "audio/AudioInputEngine.h"\n#include <soxr.h>\n#include <unistd.h>\n',
    "src/core/platform/Pulse.cpp": '#include <pulse/context.h>\n#include "pulse/volume.h"\n',
    "tests/core/platform/PulseTest.cpp": "#include <pulse/context.h>\n",
    "tests/core/audio/CaptureTest.cpp": '#include "platform/QtAudioInputEngine.h"\nQtAudioInputEngine engine;\n',
    "bench/CaptureBench.cpp": '#include "platform/QtAudioInputEngine.h"\n',
    "src/core/base/BackgroundWork.h": (
        '#pragma once\n#include <QThreadPool>\nauto run = [] { return QtConcurrent::run(pool(), [] {}); };\n'),
    "src/core/text/Words.cpp": '// Not on QThreadPool::globalInstance(): see BackgroundWork.\nconst char* s = "QtConcurrent::run";\n',
    "tests/core/base/PoolTest.cpp": "auto f = QtConcurrent::run([] {});\n",
}


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


class IncludeRules(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.qt = os.path.join(self.root, "qt")
        for module, header in (("QtGui", "QImage"), ("QtWidgets", "QWidget"), ("QtCore", "QObject")):
            make_tree(self.qt, {f"{module}/{header}": ""})
        make_tree(self.root, CLEAN_TREE)

    def tearDown(self):
        self.dir.cleanup()

    def breaches(self):
        dirs = [os.path.join(self.qt, "QtGui"), os.path.join(self.qt, "QtWidgets")]
        return [(rule, path, line, name) for rule, path, line, name, _ in include_rules.check(self.root, dirs)]

    def test_a_tree_that_keeps_the_rules_passes(self):
        # Names in comments and strings, generated .moc files, the composition
        # root, tests and bench are all allowed.
        self.assertEqual(self.breaches(), [])

    def test_each_breach_is_found_where_it_is(self):
        cases = [
            ("base including another folder", "src/core/base/Text.h",
             '#pragma once\n\n#include "language/TargetLang.h"\n', ("base", "src/core/base/Text.h", 3, "language/TargetLang.h")),
            ("core including Qt Gui", "src/core/flow/Hub.cpp",
             '#include "flow/Hub.h"\n#include <QImage>\n', ("gui", "src/core/flow/Hub.cpp", 2, "QImage")),
            ("core including Qt Widgets by module", "src/core/flow/Hub.cpp",
             "#include <QtWidgets/QLabel>\n", ("gui", "src/core/flow/Hub.cpp", 1, "QtWidgets/QLabel")),
            ("core including the application", "src/core/flow/Hub.cpp",
             '#include "display/SubtitleWindow.h"\n', ("app", "src/core/flow/Hub.cpp", 1, "display/SubtitleWindow.h")),
            ("include without its folder", "src/core/audio/Level.cpp",
             '#include "audio/Level.h"\n#include "MicCapture.h"\n', ("qualified", "src/core/audio/Level.cpp", 2, "MicCapture.h")),
            ("test include without its folder", "tests/core/audio/LevelTest.cpp",
             '#include "TestSupport.h"\n', ("qualified", "tests/core/audio/LevelTest.cpp", 1, "TestSupport.h")),
            ("binding named in the core", "src/core/control/Recognition.cpp",
             "// starts captures\nauto engine = std::make_unique<QtAudioInputEngine>();\n",
             ("binding", "src/core/control/Recognition.cpp", 2, "QtAudioInputEngine")),
            ("binding's header included by a view", "src/app/panel/Panel.cpp",
             '#include "platform/QtAudioInputEngine.h"\n',
             ("binding", "src/app/panel/Panel.cpp", 1, "QtAudioInputEngine")),
            ("library outside its place", "src/core/audio/Level.cpp",
             '#include "audio/Level.h"\n#include <pulse/introspect.h>\n',
             ("library", "src/core/audio/Level.cpp", 2, "pulse/introspect.h")),
            ("library quoted outside its place", "src/core/audio/Level.cpp",
             '#include "audio/Level.h"\n#include "openssl/evp.h"\n',
             ("library", "src/core/audio/Level.cpp", 2, "openssl/evp.h")),
            ("library in a file of its folder that is not its own", "src/core/audio/Encoder.cpp",
             "#include <libavcodec/avcodec.h>\n", ("library", "src/core/audio/Encoder.cpp", 1, "libavcodec/avcodec.h")),
            ("Qt's global pool", "src/core/audio/Level.cpp",
             "void start()\n{\n    QThreadPool::globalInstance()->start([] {});\n}\n",
             ("pool", "src/core/audio/Level.cpp", 3, "QThreadPool::globalInstance")),
            ("QtConcurrent in the application", "src/app/settingsui/Sheet.cpp",
             "auto f =\n    QtConcurrent :: run([] { return 1; });\n",
             ("pool", "src/app/settingsui/Sheet.cpp", 2, "QtConcurrent::run")),
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                full = os.path.join(self.root, path)
                make_tree(self.root, {path: text})
                try:
                    self.assertEqual(self.breaches(), [expected])
                finally:
                    os.remove(full)

    def test_folders_that_reach_each_other_are_a_cycle(self):
        cases = [
            ("two core folders", {"src/core/flow/Hub.h": '#pragma once\n#include "audio/AudioInputEngine.h"\n',
                                  "src/core/audio/Level.h": '#include "flow/Hub.h"\n'},
             [("cycle", "src/core/audio/Level.h", 1, "flow/Hub.h"),
              ("cycle", "src/core/flow/Hub.h", 2, "audio/AudioInputEngine.h")]),
            ("through a third folder", {"src/core/flow/Hub.h": '#include "text/Clean.h"\n',
                                        "src/core/text/Clean.h": '#include "audio/AudioInputEngine.h"\n',
                                        "src/core/audio/Level.h": '#include "flow/Hub.h"\n'},
             [("cycle", "src/core/audio/Level.h", 1, "flow/Hub.h"),
              ("cycle", "src/core/flow/Hub.h", 1, "text/Clean.h"),
              ("cycle", "src/core/text/Clean.h", 1, "audio/AudioInputEngine.h")]),
            ("two application folders", {"src/app/system/Menus.cpp": '#include "display/SubtitleWindow.h"\n'},
             [("cycle", "src/app/display/SubtitleWindow.h", 3, "system/Frames.h"),
              ("cycle", "src/app/system/Menus.cpp", 1, "display/SubtitleWindow.h")]),
        ]
        for what, files, expected in cases:
            with self.subTest(what):
                make_tree(self.root, files)
                try:
                    self.assertEqual(sorted(self.breaches()), expected)
                finally:
                    for path in files:
                        os.remove(os.path.join(self.root, path))

    def test_the_command_fails_on_a_breach_and_names_it(self):
        make_tree(self.root, {"src/core/base/Text.h": '#include "flow/Hub.h"\n'})
        import contextlib
        import io
        out = io.StringIO()
        argv = sys.argv
        sys.argv = ["include_rules.py", "--root", self.root]
        try:
            with contextlib.redirect_stdout(out):
                code = include_rules.main()
        finally:
            sys.argv = argv
        self.assertEqual(code, 1)
        self.assertIn("src/core/base/Text.h:1:", out.getvalue())


if __name__ == "__main__":
    unittest.main()
