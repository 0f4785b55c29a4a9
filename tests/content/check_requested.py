"""The names the game's code asks for exist in the built content.

The code is the only list: every string literal in the game's sources that names a frame
("....png"), a skeleton ("spine/..."), an animation (a literal handed to a call whose name
contains "Animation"), a font ("fonts/..."), a sound ("sfx/...") or a texture pack
("HalmaNuvi-%d", or a literal handed to load/unloadTexturePack) must be in the build.
Formats with %d are expanded over the ranges the code uses; the table below holds those ranges
and nothing else, and a new %d literal without a range fails until its range is added."""
import os
import re
import sys
import tempfile
import unittest

from content_files import read_manifest, read_pack, read_skeleton

SOURCE_DIRS = ['app', 'frame', 'board', 'rules', 'state', 'screens', 'dialogs', 'nearby', 'host', 'desktop']
EXTENSIONS = ('.cpp', '.cc', '.h', '.hpp')

# The numbers each %d format is used with.
FORMAT_RANGES = {
    'ScenePlay/PanelStatistik%d.png': range(1, 7),
    'SceneSplash/SplashPindo%d.png': range(1, 8),
    'sfx/monster_%d': range(1, 7),
    'sfx/monster_%db': range(1, 7),
    'sfx/gameplay%d': range(1, 3),
    'HalmaNuvi-%d': range(0, 2),
}

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
TOKEN = re.compile(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|//[^\n]*|/\*.*?\*/', re.S)
ANIMATION_CALL = re.compile(r'\b\w*Animation\w*\s*\(([^;{}]*)\)')
PACK_CALL = re.compile(r'\b(?:load|unload)TexturePack\s*\(\s*"([^"]+)"')
ANIMATION_NAME = re.compile(r'^[A-Z][A-Za-z0-9_]*$')
# A frame name is a relative path of plain words (a message or an absolute path is not one).
FRAME_NAME = re.compile(r'^[A-Za-z0-9_%][A-Za-z0-9_%/-]*\.png$')


def source_files(root):
    for folder in SOURCE_DIRS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith(EXTENSIONS):
                    yield os.path.join(base, name)


def strip_comments(code):
    """Blanks out comments and character literals; string literals stay."""
    def keep(match):
        token = match.group(0)
        if token[0] == '"':
            return token
        return "' '" if token[0] == "'" else '\n' * token.count('\n') + ' '
    return TOKEN.sub(keep, code)


def expand(literal, where, problems):
    if '%d' not in literal:
        return [literal]
    if literal not in FORMAT_RANGES:
        problems.append(f'{where}: "{literal}" is a format without a known range; add it to FORMAT_RANGES')
        return []
    return [literal.replace('%d', str(n)) for n in FORMAT_RANGES[literal]]


def requested_names(root):
    """-> ({kind: {name: first place it is asked for}}, problems)"""
    wanted = {k: {} for k in ('frame', 'image', 'skeleton', 'animation', 'font', 'sound', 'pack')}
    problems = []
    for path in source_files(root):
        with open(path, encoding='utf-8', errors='replace') as f:
            code = strip_comments(f.read())
        where = os.path.relpath(path, root)

        def want(kind, name):
            wanted[kind].setdefault(name, where)

        for match in ANIMATION_CALL.finditer(code):
            for literal in LITERAL.findall(match.group(1)):
                if ANIMATION_NAME.match(literal):
                    want('animation', literal)
        for pack in PACK_CALL.findall(code):
            for name in expand(pack, where, problems):
                want('pack', name)
        for literal in LITERAL.findall(code):
            if '%s' in literal:
                continue  # a path pattern such as "%s.json" or "tpack/%s"; its names are other literals
            if literal.startswith('HalmaNuvi-'):
                for name in expand(literal, where, problems):
                    want('pack', name)
            elif literal.startswith('spine/'):
                for name in expand(literal, where, problems):
                    want('skeleton', re.sub(r'\.(json|atlas)$', '', name))
            elif literal.startswith('fonts/'):
                want('font', literal)
            elif literal.startswith('sfx/'):
                for name in expand(literal, where, problems):
                    want('sound', name)
            elif FRAME_NAME.match(literal):
                for name in expand(literal, where, problems):
                    want('image' if name.startswith('particles/') else 'frame', name)
    return wanted, problems


class BuiltContent:
    def __init__(self, resources, manifest):
        self.resources = resources
        self.frames = set()
        for pack in sorted({w for k, w, n, s in read_manifest(manifest) if k == 'frame'}):
            self.frames |= set(read_pack(resources, pack)[0])
        # Loose pictures loaded by file name (the window's icon) look like frame names.
        self.images = {n for k, w, n, s in read_manifest(manifest) if k == 'image'}
        self.animations = set()
        for kind, where, name, what in read_manifest(manifest):
            if kind == 'skeleton':
                self.animations |= set(read_skeleton(resources, name).get('animations', {}))

    def has(self, kind, name):
        path = os.path.join(self.resources, name)
        if kind == 'frame':
            return name in self.frames or (name in self.images and os.path.isfile(path))
        if kind == 'animation':
            return name in self.animations
        if kind == 'skeleton':
            return os.path.isfile(path + '.json') and os.path.isfile(path + '.atlas')
        if kind == 'sound':
            # a folder literal such as the voice folder names a directory of sounds
            return os.path.isfile(path + '.ogg') or os.path.isfile(path) or os.path.isdir(path)
        if kind == 'pack':
            return os.path.isfile(os.path.join(self.resources, 'tpack', name + '.plist'))
        return os.path.isfile(path)


def missing_names(root, content):
    wanted, problems = requested_names(root)
    for kind, names in wanted.items():
        for name, where in sorted(names.items()):
            if not content.has(kind, name):
                problems.append(f'{where}: {kind} "{name}" is not in the built content')
    return problems


class RequestedNames(unittest.TestCase):
    def test_every_name_the_code_requests_is_built(self):
        content = BuiltContent(os.environ['HALMA_RESOURCE_DIR'], os.environ['HALMA_MANIFEST'])
        problems = missing_names(os.environ['HALMA_SOURCE_DIR'], content)
        self.assertEqual(problems, [], '\n' + '\n'.join(problems))

    def test_scan_finds_names_in_code_and_ignores_comments(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, 'screens'))
            with open(os.path.join(root, 'screens', 'Demo.cpp'), 'w', encoding='utf-8') as f:
                f.write('// "Commented/Out.png" is not asked for\n'
                        'auto s = BreloRes::createSprite("ScenePlay/HalmaTile.png");\n'
                        'snprintf(b, n, "ScenePlay/PanelStatistik%d.png", k + 1);\n'
                        'char q = \'"\'; skeleton->setAnimation(0, "Idle", true);\n'
                        'BreloAudio::playEffect("sfx/monster_%db", false); /* "sfx/gone" */\n'
                        'loadTexturePack("SceneSplash"); load("spine/Viri.json", "%s.atlas");\n'
                        'format("sfx/new_%d");\n')
            wanted, problems = requested_names(root)
        self.assertEqual(set(wanted['frame']), {'ScenePlay/HalmaTile.png'} |
                         {f'ScenePlay/PanelStatistik{k}.png' for k in range(1, 7)})
        self.assertEqual(set(wanted['animation']), {'Idle'})
        self.assertEqual(set(wanted['sound']), {f'sfx/monster_{k}b' for k in range(1, 7)})
        self.assertEqual(set(wanted['pack']), {'SceneSplash'})
        self.assertEqual(set(wanted['skeleton']), {'spine/Viri'})
        self.assertEqual(len(problems), 1)
        self.assertIn('sfx/new_%d', problems[0])


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
