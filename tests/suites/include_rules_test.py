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
    "src/app/display/SubtitleWindow.h": "#pragma once\n#include <QWidget>\n",
    "tests/core/audio/CaptureTest.cpp": '#include "platform/QtAudioInputEngine.h"\nQtAudioInputEngine engine;\n',
    "bench/CaptureBench.cpp": '#include "platform/QtAudioInputEngine.h"\n',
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
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                full = os.path.join(self.root, path)
                make_tree(self.root, {path: text})
                try:
                    self.assertEqual(self.breaches(), [expected])
                finally:
                    os.remove(full)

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
