#!/usr/bin/env python3
"""Fails, naming the file and line, when an object of the build reached across the layers.

It reads what the compiler itself recorded that each object opened (its dependency file, as Ninja
keeps them or as -MD left them), so an include reaches no further than the check sees, however
it is spelt: with angle brackets, through "..", indented after the '#'. Each include line of a
file of ours is matched to the header the compiler opened for it, and judged by the layer of the
file that wrote it. Tests and benchmarks are objects like the others.

Usage: layers.py SOURCE_DIR BUILD_DIR [NINJA]
"""
import os
import re
import subprocess
import sys

PROGRAM = ['game/', 'screen/', 'mouse/']
PRODUCT = PROGRAM + ['machine/', 'host/', 'sdl/', 'web/', 'app/', 'tools/']
# The folders of ours; anything else in the tree (a library a script built under build/) is not.
FOLDERS = {p.rstrip('/') for p in PRODUCT} | {'bench', 'tests'}

# What the files of each layer may include, as folders (ending in '/') or files.
MAY_INCLUDE = {
    # The program reaches the machine through its services and its interrupt's registers alone.
    'program': PROGRAM + ['machine/services.h', 'machine/registers.h'],
    # The machine owns the port it calls out through, so it needs nothing above it.
    'machine': ['machine/'],
    'host': ['host/', 'machine/'],
    'sdl': ['sdl/', 'host/', 'machine/'],
    'web': ['web/', 'host/', 'machine/'],
    # The entries put the program on a host; the tools are the build machine's, never a host's.
    'app': [p for p in PRODUCT if p != 'tools/'],
    'tools': ['tools/', 'host/', 'machine/'] + PROGRAM + ['app/entry.h'],
    'bench': ['bench/'] + [p for p in PRODUCT if p != 'tools/'],
    # Shared test support serves tests of every layer; what each test reaches through it is
    # judged by the test's own layer (TESTS_REACH).
    'tests/support': ['tests/support/', 'machine/', 'host/', 'app/entry.h'] + PROGRAM,
}

# Tests of a layer include that layer and those below it, their own folder and the shared support;
# everything they reach, through the support too, stays within what TESTS_REACH gives.
TESTS_REACH = {
    'machine': ['machine/'],
    'host': ['host/', 'machine/'],
    'sdl': ['sdl/', 'host/', 'machine/'],
    'web': ['web/', 'host/', 'machine/'],
    'tools': MAY_INCLUDE['tools'],
    # The whole program, as an entry starts it, on the memory host.
    'program': PROGRAM + ['machine/', 'host/', 'app/entry.h'],
    # The journeys' own programs try out the desktop host's parts.
    'e2e': ['sdl/', 'host/', 'machine/'],
}

# Platforms' headers, and the folders whose objects may reach them.
PLATFORMS = [
    ('SDL', re.compile(r'/SDL2/'), ['sdl/', 'bench/', 'tests/sdl/']),
    ('emscripten', re.compile(r'/include/emscripten(/|\.h$)'), ['web/', 'app/web_main.cpp']),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:([<"])([^>"]*)[>"]|(.*))')


def allowed(path, prefixes):
    return any(path == p or (p.endswith('/') and path.startswith(p)) for p in prefixes)


def layer_of(path):
    """The layer a file of ours belongs to: 'tests/X' for a test of layer X."""
    if path.startswith('tests/support/'):
        return 'tests/support'
    if path.startswith('tests/'):
        return 'tests/' + path.split('/')[1]
    if allowed(path, PROGRAM):
        return 'program'
    return path.split('/')[0]


def rule_for(layer):
    if layer.startswith('tests/') and layer != 'tests/support':
        under = layer[len('tests/'):]
        return [layer + '/', 'tests/support/'] + TESTS_REACH.get(under, [])
    return MAY_INCLUDE.get(layer)


def ninja_deps(build, ninja):
    """{object: [files it opened]} from Ninja's log of the compiler's dependency files."""
    out = subprocess.run([ninja, '-C', build, '-t', 'deps'], check=True, capture_output=True,
                         text=True).stdout
    deps, current = {}, None
    for line in out.splitlines():
        if line.startswith('    '):
            deps[current].append(line.strip())
        elif line.strip():
            current = line.split(':')[0]
            deps[current] = []
    return deps


def make_deps(build):
    """{object: [files it opened]} from the .d files the compiler left beside its objects."""
    deps = {}
    for folder, _, files in os.walk(build):
        for name in files:
            if name.endswith('.o.d') or name.endswith('.obj.d'):
                with open(os.path.join(folder, name)) as f:
                    text = f.read().replace('\\\n', ' ')
                target, _, prerequisites = text.partition(': ')
                obj = os.path.relpath(os.path.join(folder, name[:-2]), build)
                deps[obj] = prerequisites.split()
    return deps


class Check:
    def __init__(self, source, build):
        self.source = os.path.realpath(source)
        self.build = os.path.realpath(build)
        self.faults = set()
        self.lines = {}

    def ours(self, path, obj):
        """The file's path in the source tree, or, for a file the build made, in the folder of
        the object's target; None for the system's files."""
        if path.startswith(self.build + '/'):
            return obj.split('/')[0] + '/' + os.path.relpath(path, self.build)
        if path.startswith(self.source + '/'):
            name = os.path.relpath(path, self.source)
            if name.split('/')[0] in FOLDERS:
                return name
        return None

    def include_lines(self, path):
        if path not in self.lines:
            try:
                with open(path, errors='replace') as f:
                    self.lines[path] = [(n, m) for n, text in enumerate(f, 1)
                                        if (m := INCLUDE.match(text))]
            except OSError:
                self.lines[path] = []
        return self.lines[path]

    def edges(self, path, opened):
        """(line, header opened for it) for each include line of `path`; None for a line whose
        header cannot be told from its text (a macro)."""
        for n, m in self.include_lines(path):
            quote, name = m.group(1), m.group(2)
            if name is None:
                yield n, None
                continue
            tries = [os.path.join(self.source, name), os.path.join(self.build, name)]
            if quote == '"':
                tries.insert(0, os.path.join(os.path.dirname(path), name))
            found = next((os.path.normpath(t) for t in tries if os.path.normpath(t) in opened),
                         None)
            if found is None:
                tail = '/' + os.path.normpath(name)
                found = next((o for o in opened if o.endswith(tail)), None)
            if found is not None:
                yield n, found

    def fault(self, text):
        self.faults.add(text)

    def object(self, obj, files):
        if not files:
            return
        opened = {os.path.normpath(f if os.path.isabs(f) else os.path.join(self.build, f))
                  for f in files}
        main = os.path.normpath(files[0] if os.path.isabs(files[0])
                                else os.path.join(self.build, files[0]))
        main_name = self.ours(main, obj)
        if main_name is None:
            return
        main_layer = layer_of(main_name)
        reached = {main}
        where = {}
        for path in sorted(opened):
            name = self.ours(path, obj)
            if name is None:
                continue
            rule = rule_for(layer_of(name))
            for n, header in self.edges(path, opened):
                if header is None:
                    self.fault(f'{name}:{n}: an include whose header the check cannot tell')
                    continue
                reached.add(header)
                where.setdefault(header, f'{name}:{n}')
                header_name = self.ours(header, obj)
                if header_name is None:
                    continue
                if rule is None:
                    self.fault(f'{name}:{n}: includes {header_name}, but the layers give '
                               f'{layer_of(name)} no rule')
                elif not allowed(header_name, rule):
                    self.fault(f'{name}:{n}: includes {header_name}; {layer_of(name)} may '
                               f'include only {", ".join(rule)}')
        for path in sorted(opened - reached):
            name = self.ours(path, obj)
            if name is not None:
                self.fault(f'{main_name}: opens {name}, which no include line the check reads '
                           f'names')
        if main_layer.startswith('tests/') and main_layer != 'tests/support':
            reach = rule_for(main_layer)
            for path in sorted(opened):
                name = self.ours(path, obj)
                if name is None or name.startswith('tests/') or allowed(name, reach):
                    continue
                # Only where the reach is crossed: a test's own line is judged above, and what
                # the crossed header brings in turn would only repeat it.
                src = where.get(path, main_name).split(':')[0]
                if src.startswith(main_layer + '/') or not (src.startswith('tests/') or
                                                            allowed(src, reach)):
                    continue
                self.fault(f'{where.get(path, main_name)}: brings {name} into {main_name}; '
                           f'{main_layer} may reach only {", ".join(reach)}')
        for platform, header, folders in PLATFORMS:
            if allowed(main_name, folders):
                continue
            for path in sorted(opened):
                if header.search(path):
                    self.fault(f'{where.get(path, main_name)}: brings {platform} ({path}) into '
                               f'{main_name}; only {", ".join(folders)} may reach it')
                    break


def main():
    source, build = sys.argv[1], sys.argv[2]
    deps = ninja_deps(build, sys.argv[3]) if len(sys.argv) > 3 else make_deps(build)
    check = Check(source, build)
    for obj, files in deps.items():
        check.object(obj, files)
    if not deps:
        print(f'layers: no dependency records in {build}: build it first')
        return 1
    for text in sorted(check.faults):
        print(text)
    return 1 if check.faults else 0


if __name__ == '__main__':
    sys.exit(main())
