#!/usr/bin/env python3
"""Makes one of the game's sounds as Ogg Vorbis.

    make_sound.py [--sox sox] [--espeak espeak-ng] <sound name> <out.ogg>

The sound name is the one the game plays ("sfx/touch"). Effects are synthesised with sox from
the recipes below, voices are spoken by espeak-ng and then shaped with sox, and music is played
from the scores next to this file (<name>.txt, see theme.txt for the notation). Every sound is
mono, 44.1 kHz, and made from nothing but these sources.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = ['-r', '44100', '-c', '1']
SOX = 'sox'
ESPEAK = 'espeak-ng'


def run(*args):
    args = [str(a) for a in args]
    if args[0] == SOX:
        args.insert(1, '-V1')  # errors only: a clipped sample or two before "norm" is no news
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)


def synth(out, *chains):
    """One sox run over effect chains played one after another (sox's ':' chains)."""
    args = [SOX, '-n', *RATE, out]
    for i, chain in enumerate(chains):
        if i:
            args.append(':')
        args += chain.split()
    run(*args)


def mix(out, parts, effects=''):
    """parts: [(file, gain in dB)] played together."""
    args = [SOX, '-G', '-m'] if len(parts) > 1 else [SOX, '-G']
    for path, gain in parts:
        args += ['-v', f'{10 ** (gain / 20):.4f}', path]
    run(*args, *RATE, out, *effects.split())


def concat(out, files, effects=''):
    run(SOX, '-G', *files, *RATE, out, *effects.split())


def speak(out, words, voice='en+f3', pitch=70, speed=170, shape=''):
    raw = out + '.speech.wav'
    run(ESPEAK, '-v', voice, '-p', pitch, '-s', speed, '-w', raw, words)
    run(SOX, raw, *RATE, out, *shape.split())


# ---- music --------------------------------------------------------------------------------
NOTE = re.compile(r'^([A-G])([#b]?)(-?\d)$')
SEMITONE = {'C': -9, 'D': -7, 'E': -5, 'F': -4, 'G': -2, 'A': 0, 'B': 2}


def frequency(name):
    m = NOTE.match(name)
    if not m:
        raise ValueError(f'not a note: {name}')
    step = SEMITONE[m.group(1)] + {'#': 1, 'b': -1, '': 0}[m.group(2)] + 12 * (int(m.group(3)) - 4)
    return 440.0 * 2 ** (step / 12)


def drum(hit, length):
    rest = max(0.0, length - 0.15)
    if hit == 'K':
        return f'synth 0.15 sine 160-45 fade q 0.002 0.15 0.12 pad 0 {rest:.4f}'
    if hit == 'H':
        return f'synth 0.15 whitenoise highpass 7000 fade q 0.001 0.05 0.045 pad 0 {rest:.4f}'
    if hit == 'S':
        return f'synth 0.15 pinknoise band 1800 1400 fade q 0.001 0.14 0.12 pad 0 {rest:.4f}'
    raise ValueError(f'not a drum: {hit}')


def read_score(path):
    tempo, voices = 120, []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith('#'):  # (a '#' inside a line is a sharp)
                continue
            words = line.split()
            if words[0] == 'tempo':
                tempo = float(words[1])
            elif words[0] == 'voice':
                voices.append((words[1], float(words[2]), []))
            else:
                for word in words:
                    if word != '|':
                        name, beats = word.split('/')
                        voices[-1][2].append((name, float(beats)))
    return tempo, voices


def play_score(name, out, work):
    tempo, voices = read_score(os.path.join(HERE, name + '.txt'))
    beat = 60.0 / tempo
    lengths = {round(sum(b for n, b in notes), 4) for i, g, notes in voices}
    if len(lengths) != 1:
        raise ValueError(f'{name}: the voices are not equally long ({sorted(lengths)} beats)')
    parts = []
    for k, (instrument, gain, notes) in enumerate(voices):
        chains = []
        for note, beats in notes:
            length = beats * beat
            if note == 'r':
                chains.append(f'synth {length:.4f} sine 0')
            elif instrument == 'drums':
                chains.append(drum(note, length))
            else:
                release = length * (0.6 if instrument == 'pluck' else 0.35)
                chains.append(f'synth {length:.4f} {instrument} {frequency(note):.2f} '
                              f'fade q 0.006 {length:.4f} {release:.4f}')
        path = os.path.join(work, f'voice{k}.wav')
        synth(path, *chains)
        if instrument in ('square', 'sawtooth'):
            soft = path[:-4] + '-soft.wav'
            run(SOX, path, soft, 'lowpass', 1200)
            path = soft
        parts.append((path, gain))
    mix(out, parts, 'norm -2')


# ---- effects and voices ---------------------------------------------------------------------
MONSTERS = {  # the six monsters' voices: words, espeak voice, pitch, speed, sox shaping
    1: ('hee hee!', 'en+f4', 95, 230, 'pitch 500 tempo 1.1'),
    2: ('hah!', 'en+m3', 40, 200, 'pitch 200 overdrive 5'),
    3: ('mm hmm!', 'en+m1', 30, 160, 'pitch -100'),
    4: ('la la!', 'en+f2', 85, 210, 'pitch 600'),
    5: ('ribbit!', 'en+m4', 50, 200, 'pitch 300 tremolo 25 40'),
    6: ('coco!', 'en+f5', 90, 220, 'pitch 700 tempo 1.15'),
}


def make(name, out, work):
    base = name[len('sfx/'):]
    w = lambda n: os.path.join(work, n)
    if base == 'touch':
        synth(out, 'synth 0.07 sine 1400-500 fade q 0.002 0.07 0.05 norm -8')
    elif base == 'lompat':
        synth(out, 'synth 0.2 sine 260-780 fade q 0.005 0.2 0.12 norm -6')
    elif base == 'base_complete':
        synth(w('arp.wav'), *[f'synth 0.11 pluck {f} fade q 0.003 0.11 0.05' for f in ('C5', 'E5', 'G5')])
        for k, f in enumerate(('C5', 'E5', 'G5', 'C6')):
            synth(w(f'chord{k}.wav'), f'synth 1.2 pluck {f} fade q 0.003 1.2 0.9')
        mix(w('chord.wav'), [(w(f'chord{k}.wav'), -9) for k in range(4)])
        concat(out, [w('arp.wav'), w('chord.wav')], 'norm -2')
    elif base == 'applause_low':
        synth(w('a.wav'), 'synth 2.8 pinknoise band 2500 2000 tremolo 17 70 fade q 0.3 2.8 1.2')
        synth(w('b.wav'), 'synth 2.8 pinknoise band 3200 2200 tremolo 11.3 60 fade q 0.2 2.8 1.4')
        mix(out, [(w('a.wav'), 0), (w('b.wav'), -2)], 'norm -9')
    elif base == 'pindo_tagline':
        synth(w('sparkle.wav'), *[f'synth 0.08 pluck {f} fade q 0.002 0.08 0.05' for f in ('G5', 'C6', 'E6', 'G6')])
        speak(w('words.wav'), 'Pindo Games!', 'en+f3', 70, 150, 'pitch 200')
        concat(out, [w('sparkle.wav'), w('words.wav')], 'norm -2')
    elif base == 'voices_id/pindo_tagline':
        speak(w('words.wav'), 'Pindo Games! Ayo main!', 'id', 70, 150, 'pitch 200')
        run(SOX, w('words.wav'), *RATE, out, 'norm', -2)
    elif re.fullmatch(r'monster_[1-6]b?', base):
        k = int(base[8])
        words, voice, pitch, speed, shape = MONSTERS[k]
        if base.endswith('b'):
            speak(w('cheer.wav'), 'yay!', voice, pitch, speed, shape)
            synth(w('chime.wav'), 'synth 0.1 pluck G5 fade q 0.002 0.1 0.06', 'synth 0.5 pluck C6 fade q 0.002 0.5 0.4')
            concat(out, [w('cheer.wav'), w('chime.wav')], 'norm -2')
        else:
            speak(w('chirp.wav'), words, voice, pitch, speed, shape)
            run(SOX, w('chirp.wav'), *RATE, out, 'norm', -2)
    elif os.path.isfile(os.path.join(HERE, base + '.txt')):
        play_score(base, out, work)
    else:
        raise ValueError(f'no recipe for {name}')


def main():
    global SOX, ESPEAK
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--sox', default='sox')
    parser.add_argument('--espeak', default='espeak-ng')
    parser.add_argument('name')
    parser.add_argument('out')
    args = parser.parse_args()
    SOX, ESPEAK = args.sox, args.espeak
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    work = tempfile.mkdtemp(prefix='halma-sound-')
    try:
        partial = args.out + '.part.ogg'
        make(args.name, partial, work)
        os.replace(partial, args.out)
    except (ValueError, subprocess.CalledProcessError) as error:
        print(f'make_sound.py: {args.name}: {error}', file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
