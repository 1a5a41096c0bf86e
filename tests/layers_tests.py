#!/usr/bin/env python3
"""The layer check on a small tree of its own: each way of spelling an include across the layers,
compiled by the real compiler so that its dependency files are the compiler's, must fail the
check naming the file and line; the same includes within the layers must pass it.

Usage: layers_tests.py CXX
"""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CXX = sys.argv.pop(1) if len(sys.argv) > 1 else 'c++'

# Headers of every layer, each including nothing.
HEADERS = ['machine/machine.h', 'machine/services.h', 'host/layout.h', 'sdl/video.h',
           'game/game_state.h', 'tests/support/scenario.h', 'tools/png.h']

# (the file that includes, its include line, what the check must say, or None to pass).
CASES = [
    ('machine/a.cpp', '#include <host/layout.h>', 'machine/a.cpp:2: includes host/layout.h'),
    ('game/a.cpp', '#include <machine/machine.h>', 'game/a.cpp:2: includes machine/machine.h'),
    ('host/a.cpp', '#include <sdl/video.h>', 'host/a.cpp:2: includes sdl/video.h'),
    ('sdl/a.cpp', '#include <game/game_state.h>', 'sdl/a.cpp:2: includes game/game_state.h'),
    ('machine/a.cpp', '#include "machine/../host/layout.h"',
     'machine/a.cpp:2: includes host/layout.h'),
    ('machine/a.cpp', '#  include "host/layout.h"', 'machine/a.cpp:2: includes host/layout.h'),
    ('machine/a.cpp', '#include "../host/layout.h"', 'machine/a.cpp:2: includes host/layout.h'),
    ('bench/a.cpp', '#include "tests/support/scenario.h"',
     'bench/a.cpp:2: includes tests/support/scenario.h'),
    ('tests/machine/a.cpp', '#include "host/layout.h"',
     'tests/machine/a.cpp:2: includes host/layout.h'),
    ('machine/a.cpp', '#define H <host/layout.h>\n#include H', 'machine/a.cpp:3: an include'),
    # Within the layers.
    ('game/a.cpp', '#include "machine/services.h"', None),
    ('host/a.cpp', '#include <machine/machine.h>', None),
    ('sdl/a.cpp', '#include "host/layout.h"', None),
    ('tests/host/a.cpp', '#include "tests/support/scenario.h"', None),
    ('tools/a.cpp', '#include "tools/png.h"', None),
]


def check(tree, source, line):
    """Compiles `source` holding `line` in a fresh tree and runs the check on its dependency
    file; returns the check's status and what it said."""
    for header in HEADERS:
        os.makedirs(os.path.join(tree, os.path.dirname(header)), exist_ok=True)
        with open(os.path.join(tree, header), 'w') as f:
            f.write('#pragma once\n')
    path = os.path.join(tree, source)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(f'// A file of the layer under test.\n{line}\n')
    build = os.path.join(tree, 'build')
    obj = os.path.join(build, os.path.dirname(source), 'CMakeFiles', 'a.dir', 'a.cpp.o')
    os.makedirs(os.path.dirname(obj), exist_ok=True)
    subprocess.run([CXX, '-I', tree, '-E', '-o', os.devnull, '-MD', '-MT', obj, '-MF',
                    obj + '.d', path], check=True)
    run = subprocess.run([sys.executable, os.path.join(HERE, 'layers.py'), tree, build],
                         capture_output=True, text=True)
    return run.returncode, run.stdout


class LayersTest(unittest.TestCase):
    def test_each_spelling_across_the_layers_fails_and_within_them_passes(self):
        for source, line, said in CASES:
            with self.subTest(source=source, line=line), tempfile.TemporaryDirectory() as tree:
                status, out = check(tree, source, line)
                if said is None:
                    self.assertEqual((status, out), (0, ''))
                else:
                    self.assertEqual(status, 1, out)
                    self.assertIn(said, out)


if __name__ == '__main__':
    unittest.main()
