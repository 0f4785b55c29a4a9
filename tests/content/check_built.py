"""Every built pack and skeleton is well formed: frames lie inside their pages, every skeleton's
attachments exist in its atlas, every manifest entry was made, and every sound is Ogg Vorbis."""
import os
import sys
import unittest

from content_files import png_size, read_atlas, read_manifest, read_pack, read_skeleton

RESOURCES = os.environ.get('HALMA_RESOURCE_DIR', '')
MANIFEST = os.environ.get('HALMA_MANIFEST', '')
MAX_SIDE = 4096


class BuiltContent(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.manifest = read_manifest(MANIFEST)

    def packs(self):
        return sorted({where for kind, where, name, what in self.manifest if kind == 'frame'})

    def test_pack_frames_lie_inside_their_pages(self):
        for pack in self.packs():
            with self.subTest(pack=pack):
                frames, (pw, ph), meta_size, raw = read_pack(RESOURCES, pack)
                self.assertEqual((pw, ph), tuple(meta_size), 'metadata size differs from the page')
                self.assertLessEqual(max(pw, ph), MAX_SIDE)
                placed = []
                for name, (x, y, w, h) in frames.items():
                    rotated = raw[name].get('rotated', False)
                    if rotated:
                        w, h = h, w
                    self.assertTrue(0 <= x and 0 <= y and x + w <= pw and y + h <= ph,
                                    f'{pack}: {name} lies outside the page')
                    placed.append((name, x, y, w, h))
                for i, (a, ax, ay, aw, ah) in enumerate(placed):
                    for b, bx, by, bw, bh in placed[i + 1:]:
                        self.assertFalse(ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah,
                                         f'{pack}: {a} and {b} overlap')

    def test_every_manifest_entry_is_built_at_its_size(self):
        frames = {}
        for pack in self.packs():
            frames[pack] = read_pack(RESOURCES, pack)[0]
        for kind, where, name, what in self.manifest:
            with self.subTest(name=name):
                if kind == 'frame':
                    self.assertIn(name, frames[where], f'{name} missing from {where}')
                    w, h = (int(v) for v in what.split('x'))
                    self.assertEqual(frames[where][name][2:], [w, h], f'{name} has the wrong size')
                elif kind == 'image':
                    self.assertEqual(png_size(os.path.join(RESOURCES, name)),
                                     tuple(int(v) for v in what.split('x')))
                elif kind == 'skeleton':
                    for ext in ('.json', '.atlas'):
                        self.assertTrue(os.path.isfile(os.path.join(RESOURCES, name + ext)), name + ext)
                    animations = read_skeleton(RESOURCES, name).get('animations', {})
                    for animation in what.split(','):
                        self.assertIn(animation, animations, f'{name} lacks {animation}')
                elif kind == 'sound':
                    with open(os.path.join(RESOURCES, name + '.ogg'), 'rb') as f:
                        head = f.read(64)
                    self.assertTrue(head.startswith(b'OggS') and b'vorbis' in head, f'{name}.ogg is not Ogg Vorbis')
                elif kind == 'font':
                    path = os.path.join(RESOURCES, name)
                    with open(path, 'rb') as f:
                        magic = f.read(4)
                    self.assertIn(magic, (b'OTTO', b'\x00\x01\x00\x00', b'true'), f'{name} is not a font')
                    stem = name[:-len('.ttf')]
                    self.assertTrue(os.path.isfile(os.path.join(RESOURCES, stem + '-LICENSE.txt')), f'{name} licence')

    def test_skeleton_attachments_exist_in_their_atlas(self):
        for kind, where, name, what in self.manifest:
            if kind != 'skeleton':
                continue
            with self.subTest(skeleton=name):
                skeleton = read_skeleton(RESOURCES, name)
                pages = read_atlas(os.path.join(RESOURCES, name + '.atlas'))
                self.assertTrue(pages, 'the atlas has no page')
                regions = {}
                folder = os.path.dirname(os.path.join(RESOURCES, name))
                for page_file, size, page_regions in pages:
                    self.assertEqual(png_size(os.path.join(folder, page_file)), size)
                    for region, keys in page_regions.items():
                        x, y = (int(v) for v in keys['xy'].split(','))
                        w, h = (int(v) for v in keys['size'].split(','))
                        self.assertTrue(x + w <= size[0] and y + h <= size[1], f'{region} outside the page')
                        regions[region] = (w, h)
                bones = {b['name'] for b in skeleton['bones']}
                slots = {}
                for slot in skeleton['slots']:
                    self.assertIn(slot['bone'], bones, f'slot {slot["name"]} on a missing bone')
                    slots[slot['name']] = slot
                used = set()
                for skin in skeleton['skins']:
                    for slot_name, attachments in skin['attachments'].items():
                        self.assertIn(slot_name, slots)
                        for attachment_name, attachment in attachments.items():
                            region = attachment.get('path', attachment_name)
                            self.assertIn(region, regions, f'attachment {region} missing from the atlas')
                            used.add((slot_name, attachment_name))
                for slot in skeleton['slots']:
                    if slot.get('attachment'):
                        self.assertIn((slot['name'], slot['attachment']), used)
                for animation_name, animation in skeleton['animations'].items():
                    for bone in animation.get('bones', {}):
                        self.assertIn(bone, bones, f'{animation_name} moves a missing bone')
                    for slot_name, timelines in animation.get('slots', {}).items():
                        for key in timelines.get('attachment', []):
                            if key.get('name') is not None:
                                self.assertIn((slot_name, key['name']), used,
                                              f'{animation_name} shows a missing attachment')


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1], verbosity=2)
