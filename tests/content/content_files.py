"""Readers for the built content, shared by the content checks (standard library only)."""
import json
import os
import plistlib
import re
import struct


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path}: not a PNG file')
    return struct.unpack('>II', head[16:24])


def parse_rect(text):
    """'{{x,y},{w,h}}' -> (x, y, w, h)"""
    numbers = [float(n) for n in re.findall(r'-?\d+(?:\.\d+)?', text)]
    if len(numbers) != 4:
        raise ValueError(f'not a rectangle: {text!r}')
    return numbers


def parse_size(text):
    numbers = [float(n) for n in re.findall(r'-?\d+(?:\.\d+)?', text)]
    if len(numbers) != 2:
        raise ValueError(f'not a size: {text!r}')
    return numbers


def read_pack(resources, pack):
    """Frame names of a texture pack -> frame rectangle; also returns the page size."""
    with open(os.path.join(resources, 'tpack', pack + '.plist'), 'rb') as f:
        data = plistlib.load(f)
    meta = data['metadata']
    page = os.path.join(resources, 'tpack', meta['textureFileName'])
    return {name: parse_rect(frame['frame']) for name, frame in data['frames'].items()}, \
        png_size(page), parse_size(meta['size']), data['frames']


def read_atlas(path):
    """Pages of a text atlas: [(page file, (w, h), {region: {key: value}})]."""
    pages, page, region = [], None, None
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    expect_page = True
    for line in lines:
        if not line.strip():
            expect_page = True
            continue
        if expect_page:
            page = [line.strip(), None, {}]
            pages.append(page)
            expect_page = False
            region = None
        elif ':' in line and (line.startswith(' ') or region is None):
            key, value = [s.strip() for s in line.split(':', 1)]
            if region is None:
                if key == 'size':
                    page[1] = tuple(int(v) for v in value.split(','))
            else:
                page[2][region][key] = value
        else:
            region = line.strip()
            page[2][region] = {}
    return pages


def read_skeleton(resources, base):
    with open(os.path.join(resources, base + '.json'), encoding='utf-8') as f:
        return json.load(f)


def read_manifest(path):
    entries = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            if not line.strip() or line.startswith('#'):
                continue
            kind, where, name, what, *_ = line.split(None, 4) + ['']
            entries.append((kind, where, name, what))
    return entries
