#!/usr/bin/env python3
"""Contact sheets of the built content, drawn straight from the packs and atlases.

    contact_sheet.py <resource dir> <output dir>

Writes frames-<pack>.png (every frame of a texture pack, cut from its page by its plist
rectangle, with its name) and skeleton-<Name>.png (each animation of a skeleton posed at five
moments across its length, drawn from the atlas with the skeleton's bones). The pictures are
composed as SVG and rasterised with rsvg-convert, so this needs nothing but the Debian tools the
content build uses. It reads the built files the game reads, so a sheet shows what the game gets.
"""
import json
import math
import os
import plistlib
import re
import subprocess
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'tests', 'content'))
from content_files import read_atlas  # noqa: E402


def numbers(text):
    return [float(n) for n in re.findall(r'-?\d+(?:\.\d+)?', text)]


def render(svg_text, out_png, resources):
    # librsvg loads pictures only from the SVG's own folder and below, so the sheet is composed
    # in the resource folder for the moment it is drawn.
    svg_path = os.path.join(resources, '.contact-sheet.svg')
    with open(svg_path, 'w', encoding='utf-8') as f:
        f.write(svg_text)
    subprocess.run(['rsvg-convert', '--format=png', '-o', out_png, svg_path], check=True)
    os.remove(svg_path)


def cut(page_href, page_size, rect, x, y, w, h):
    """The part `rect` (x, y, w, h in the page) drawn into the box (x, y, w, h) of the same shape."""
    rx, ry, rw, rh = rect
    return (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="{rx} {ry} {rw} {rh}" overflow="hidden">'
            f'<image width="{page_size[0]}" height="{page_size[1]}" xlink:href="{page_href}"/></svg>')


def pack_sheet(resources, pack, out_png, cell=170, columns=8):
    with open(os.path.join(resources, 'tpack', pack + '.plist'), 'rb') as f:
        data = plistlib.load(f)
    page = os.path.abspath(os.path.join(resources, 'tpack', data['metadata']['textureFileName']))
    page_size = numbers(data['metadata']['size'])
    names = sorted(data['frames'])
    rows = (len(names) + columns - 1) // columns
    width, height = columns * cell, rows * (cell + 20) + 40
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{width}" height="{height}">',
           f'<rect width="{width}" height="{height}" fill="#8c7c6c"/>',
           f'<text x="10" y="28" font-family="DejaVu Sans" font-size="22" fill="#fff">{pack}: {len(names)} frames</text>']
    for i, name in enumerate(names):
        rect = numbers(data['frames'][name]['frame'])
        s = min(1.0, (cell - 10) / max(rect[2], rect[3]))
        w, h = rect[2] * s, rect[3] * s
        cx, cy = (i % columns) * cell, 40 + (i // columns) * (cell + 20)
        out.append(f'<rect x="{cx+2}" y="{cy+2}" width="{cell-4}" height="{cell-4}" fill="#9c8c7c"/>')
        out.append(cut('file://' + page, page_size, rect, cx + (cell - w) / 2, cy + (cell - h) / 2, w, h))
        label = escape(name.split('/')[-1])
        out.append(f'<text x="{cx + cell/2}" y="{cy + cell + 13}" font-family="DejaVu Sans" font-size="10" '
                   f'text-anchor="middle" fill="#fff">{label}</text>')
    out.append('</svg>')
    render('\n'.join(out), out_png, resources)


# ---- skeleton posing: the format's rules (setup pose plus timeline offsets, linear keys) ----
def sample(keys, t, fields, default):
    if not keys:
        return default
    if t <= keys[0]['time']:
        return [keys[0].get(f, d) for f, d in zip(fields, default)]
    for a, b in zip(keys, keys[1:]):
        if a['time'] <= t < b['time']:
            if a.get('curve') == 'stepped':
                return [a.get(f, d) for f, d in zip(fields, default)]
            u = (t - a['time']) / (b['time'] - a['time'])
            return [a.get(f, d) + (b.get(f, d) - a.get(f, d)) * u for f, d in zip(fields, default)]
    return [keys[-1].get(f, d) for f, d in zip(fields, default)]


def matrix(x, y, rotation, sx, sy):
    c, s = math.cos(math.radians(rotation)), math.sin(math.radians(rotation))
    return (c * sx, s * sx, -s * sy, c * sy, x, y)  # (a, b, c, d, e, f) with y up


def multiply(m, n):
    a, b, c, d, e, f = m
    A, B, C, D, E, F = n
    return (a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D, a * E + c * F + e, b * E + d * F + f)


def duration(animation):
    times = [0.0]
    for group in ('bones', 'slots'):
        for timelines in animation.get(group, {}).values():
            for keys in timelines.values():
                times += [k.get('time', 0) for k in keys]
    return max(times)


def pose(skeleton, animation, t):
    """-> [(slot name, attachment name or None, world matrix of the slot's bone)] in draw order"""
    world = {}
    timelines = animation.get('bones', {}) if animation else {}
    for bone in skeleton['bones']:
        tl = timelines.get(bone['name'], {})
        dr, = sample(tl.get('rotate'), t, ['value'], [0])
        dx, dy = sample(tl.get('translate'), t, ['x', 'y'], [0, 0])
        kx, ky = sample(tl.get('scale'), t, ['x', 'y'], [1, 1])
        local = matrix(bone.get('x', 0) + dx, bone.get('y', 0) + dy, bone.get('rotation', 0) + dr,
                       bone.get('scaleX', 1) * kx, bone.get('scaleY', 1) * ky)
        parent = bone.get('parent')
        world[bone['name']] = multiply(world[parent], local) if parent else local
    slots_tl = animation.get('slots', {}) if animation else {}
    out = []
    for slot in skeleton['slots']:
        name = slot.get('attachment')
        for k in slots_tl.get(slot['name'], {}).get('attachment', []):
            if k.get('time', 0) <= t + 1e-9:
                name = k.get('name')
        out.append((slot['name'], name, world[slot['bone']]))
    return out


def skeleton_sheet(resources, base, out_png, cell=300, moments=5):
    with open(os.path.join(resources, base + '.json'), encoding='utf-8') as f:
        skeleton = json.load(f)
    pages = read_atlas(os.path.join(resources, base + '.atlas'))
    folder = os.path.dirname(os.path.abspath(os.path.join(resources, base)))
    regions = {}
    for page_file, size, page_regions in pages:
        for region, keys in page_regions.items():
            x, y = numbers(keys['xy'])
            w, h = numbers(keys['size'])
            regions[region] = ('file://' + os.path.join(folder, page_file), size, (x, y, w, h))
    skin = skeleton['skins'][0]['attachments']
    height_units = max(skeleton['skeleton'].get('height', 300), 100) * 1.45
    width_units = max(skeleton['skeleton'].get('width', 300), 100) * 1.6
    scale = min(cell / width_units, cell / height_units)
    animations = list(skeleton['animations'].items())
    width, height = 200 + moments * cell, 40 + len(animations) * (cell + 10)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="{width}" height="{height}">',
           f'<rect width="{width}" height="{height}" fill="#e7d059"/>',
           f'<text x="10" y="28" font-family="DejaVu Sans" font-size="22" fill="#3b2314">{escape(base)}</text>']
    for row, (anim_name, animation) in enumerate(animations):
        length = duration(animation)
        top = 40 + row * (cell + 10)
        out.append(f'<text x="10" y="{top + cell/2}" font-family="DejaVu Sans" font-size="20" fill="#3b2314">'
                   f'{escape(anim_name)} ({length:g} s)</text>')
        for m in range(moments):
            t = length * m / (moments - 1) if moments > 1 else 0
            ox, oy = 200 + m * cell + cell / 2, top + cell * 0.55
            out.append(f'<rect x="{200 + m*cell + 3}" y="{top}" width="{cell-6}" height="{cell}" fill="#f2e08a"/>')
            out.append(f'<text x="{200 + m*cell + 8}" y="{top + 18}" font-family="DejaVu Sans" font-size="13" fill="#3b2314">t={t:.2f}</text>')
            out.append(f'<g transform="translate({ox},{oy}) scale({scale},{-scale})">')
            for slot_name, attachment_name, bone in pose(skeleton, animation, t):
                if not attachment_name:
                    continue
                att = skin.get(slot_name, {}).get(attachment_name)
                if att is None:
                    continue
                href, size, rect = regions[att.get('path', attachment_name)]
                m_att = multiply(bone, matrix(att.get('x', 0), att.get('y', 0), att.get('rotation', 0),
                                              att.get('scaleX', 1), att.get('scaleY', 1)))
                m_img = multiply(m_att, (1, 0, 0, -1, 0, 0))  # the picture's rows run downwards
                w, h = att.get('width', rect[2]), att.get('height', rect[3])
                out.append(f'<g transform="matrix({",".join(f"{v:.4f}" for v in m_img)})">'
                           + cut(href, size, rect, -w / 2, -h / 2, w, h) + '</g>')
            out.append('</g>')
    out.append('</svg>')
    render('\n'.join(out), out_png, resources)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    resources, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    for name in sorted(os.listdir(os.path.join(resources, 'tpack'))):
        if name.endswith('.plist'):
            pack_sheet(resources, name[:-6], os.path.join(out_dir, f'frames-{name[:-6]}.png'))
    spine = os.path.join(resources, 'spine')
    for name in sorted(os.listdir(spine)) if os.path.isdir(spine) else []:
        if name.endswith('.json'):
            skeleton_sheet(resources, 'spine/' + name[:-5], os.path.join(out_dir, f'skeleton-{name[:-5]}.png'))
    print(f'contact sheets written to {out_dir}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
