#!/usr/bin/env python3
"""Writes the game's three music themes as General MIDI files, each piece played twice in a row
so the render's reverb and release tails wrap round the loop point (the recipe keeps the second
pass). Standard library only; the same theme always writes the same bytes.

  python3 tools/sound/compose.py home|battle_prep|battle_show OUT.mid   # prints the loop seconds

Key: C major / A minor, so the effects and the star chimes sit in the music.
"""
import random
import struct
import sys

TPB = 480  # ticks per beat

# note names -> MIDI numbers
_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    """'C4' -> 60, 'F#3' -> 54."""
    pitch = _NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        pitch, rest = pitch + 1, rest[1:]
    elif rest.startswith("b"):
        pitch, rest = pitch - 1, rest[1:]
    return 12 * (int(rest) + 1) + pitch


# chords as root name + quality, voiced around middle C
_QUALITY = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
            "sus4": (0, 5, 7), "add9": (0, 4, 7, 14)}


def chord(sym):
    root = sym[0] + ("#" if len(sym) > 1 and sym[1] == "#" else "")
    q = sym[len(root):]
    base = n(root + "3")
    return base, [base + i for i in _QUALITY[q]]


class Track:
    def __init__(self, channel, program, volume=100, pan=64, reverb=50, chorus=10):
        self.ch, self.events = channel, []
        if program is not None:
            self.events.append((0, 0, bytes([0xC0 | channel, program])))
        for cc, v in ((7, volume), (10, pan), (91, reverb), (93, chorus)):
            self.events.append((0, 0, bytes([0xB0 | channel, cc, v])))

    def note(self, start, length, pitch, vel):
        s, e = int(round(start * TPB)), int(round((start + length) * TPB))
        self.events.append((s, 2, bytes([0x90 | self.ch, pitch, max(1, min(127, vel))])))
        self.events.append((e, 1, bytes([0x80 | self.ch, pitch, 0])))

    def chunk(self):
        out, last = bytearray(), 0
        for t, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            out += _vlq(t - last) + data
            last = t
        out += _vlq(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(out)) + bytes(out)


def _vlq(v):
    b = [v & 0x7F]
    v >>= 7
    while v:
        b.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(b))


def write_midi(path, bpm, beats_per_bar, tracks):
    tempo = Track(0, None)
    tempo.events = [(0, 0, b"\xff\x51\x03" + struct.pack(">I", round(60_000_000 / bpm))[1:]),
                    (0, 0, b"\xff\x58\x04" + bytes([beats_per_bar, 2, 24, 8]))]
    with open(path, "wb") as fh:
        fh.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks) + 1, TPB))
        fh.write(tempo.chunk())
        for t in tracks:
            fh.write(t.chunk())


def scale_tones(low, high):
    c_major = (0, 2, 4, 5, 7, 9, 11)
    return [p for p in range(low, high + 1) if p % 12 in c_major]


def melody(rnd, progression, beats_per_bar, rhythm_bank, low, high, start_pitch):
    """A singable line over the chords: strong beats on chord tones, steps between, phrases of
    four bars that rise then come home, the last bar of each phrase a long note."""
    tones = scale_tones(low, high)
    out, pitch, t = [], start_pitch, 0.0
    for bar, sym in enumerate(progression):
        _, ch = chord(sym)
        pcs = {p % 12 for p in ch}
        end_of_phrase = bar % 4 == 3
        rhythm = [beats_per_bar] if end_of_phrase and bar % 8 == 7 else rnd.choice(rhythm_bank)
        if end_of_phrase and bar % 8 != 7:
            rhythm = [beats_per_bar - 1, 1] if beats_per_bar == 3 else [2, 1, 1]
        pos = 0.0
        for k, d in enumerate(rhythm):
            strong = pos == 0 or (beats_per_bar == 4 and pos == 2)
            i = min(range(len(tones)), key=lambda j: abs(tones[j] - pitch))
            if strong:
                cands = [p for p in tones if p % 12 in pcs and abs(p - pitch) <= 5]
                pitch = rnd.choice(cands) if cands else tones[i]
            else:
                direction = 1 if (bar % 4) < 2 else -1
                if rnd.random() < 0.25:
                    direction = -direction
                j = max(0, min(len(tones) - 1, i + direction * rnd.choice((1, 1, 2))))
                pitch = tones[j]
            if bar % 8 == 7 and k == len(rhythm) - 1:
                pitch = min((p for p in tones if p % 12 == 0), key=lambda p: abs(p - pitch))
            out.append((t + pos, d, pitch))
            pos += d
        t += beats_per_bar
    return out


def double(events, period):
    return events + [(s + period, d, p) + tuple(rest) for (s, d, p, *rest) in events]


# ------------------------------------------------------------------------------------ themes
def home():
    """Home and story: a music-box waltz over nylon guitar and soft strings, 96 bpm in 3/4,
    32 bars = 60 s."""
    rnd = random.Random(31)
    bpm, bpb = 96, 3
    verse = ["C", "Am", "F", "G", "C", "Em", "F", "G", "Am", "F", "C", "G", "F", "G", "C", "C"]
    bridge = ["F", "G", "Em", "Am", "Dm7", "G", "C", "Am", "F", "G", "Em", "Am", "F", "G7", "C", "C"]
    prog = verse + bridge
    bars = len(prog)
    period = bars * bpb
    box, guitar, strings, bass, flute = (Track(0, 10, 92, 70, 60, 20), Track(1, 24, 84, 48, 45),
                                         Track(2, 48, 58, 64, 80, 30), Track(3, 32, 86, 64, 30),
                                         Track(4, 73, 70, 84, 70))
    tune = melody(rnd, prog, bpb, [[1, 1, 1], [2, 1], [1.5, 0.5, 1], [1, 2]], n("E5"), n("E6"), n("E5"))
    counter = melody(random.Random(7), bridge, bpb, [[3], [2, 1]], n("G4"), n("C6"), n("C5"))
    for s, d, p in double(tune, period):
        box.note(s, d * 0.95, p, 96 if s % bpb == 0 else 80)
    for s, d, p in double([(s + len(verse) * bpb, d, p) for s, d, p in counter], period):
        flute.note(s, d * 0.98, p, 64)
    for rep in range(2):
        for b, sym in enumerate(prog):
            t = rep * period + b * bpb
            root, ch = chord(sym)
            bass.note(t, 2.6, root - 12, 92)
            for k, off in enumerate((1, 2)):
                for q in ch[1:]:
                    guitar.note(t + off, 0.9, q + 12, 62 if k == 0 else 54)
            for q in ch[:3]:
                strings.note(t, bpb, q + 12, 52)
    return bpm, bpb, period, [box, guitar, strings, bass, flute]


def _drums(track, start, bars, bpb, fill_every=8, half=False, claps=False):
    for b in range(bars):
        t = start + b * bpb
        for beat in range(bpb):
            if beat % 2 == 0 or (not half and beat == 3 and b % 2 == 1):
                track.note(t + beat, 0.2, 36, 104 if beat == 0 else 92)
            if beat % 2 == 1:
                track.note(t + beat, 0.2, 39 if claps else 38, 90)
            for h in (0, 0.5):
                track.note(t + beat + h, 0.1, 42, 62 if h else 76)
        if b % fill_every == fill_every - 1:
            for k in range(4):
                track.note(t + 3 + k * 0.25, 0.2, 45 + (3 - k) * 2, 80 + k * 6)
        if b % fill_every == 0:
            track.note(t, 1.0, 49, 84)


def battle_prep():
    """Getting ready for the runway: a bright pop groove, piano and marimba over bass and
    drums, 120 bpm in 4/4, 32 bars = 64 s."""
    rnd = random.Random(29)
    bpm, bpb = 120, 4
    a = ["C", "G", "Am", "F"] * 2
    b = ["F", "G", "Em", "Am", "F", "G", "C", "C"]
    prog = a + b + a + ["F", "G", "Em", "Am", "Dm7", "G", "C", "C"]
    period = len(prog) * bpb
    piano, marimba, bass, drums, strings = (Track(0, 0, 84, 54, 40), Track(1, 12, 96, 76, 40),
                                            Track(2, 33, 96, 64, 20), Track(9, 0, 92, 64, 30),
                                            Track(3, 49, 54, 64, 80))
    tune = melody(rnd, prog, bpb, [[1, 1, 1, 1], [1.5, 0.5, 1, 1], [0.5, 0.5, 1, 2], [1, 0.5, 0.5, 2]],
                  n("G4"), n("A5"), n("C5"))
    for s, d, p in double(tune, period):
        marimba.note(s, d * 0.9, p, 100 if s % 1 == 0 else 86)
    for rep in range(2):
        base = rep * period
        for bar, sym in enumerate(prog):
            t = base + bar * bpb
            root, ch = chord(sym)
            for k in (0, 1.5, 2, 3.5):
                bass.note(t + k, 0.45, root - 12 + (7 if k == 3.5 else 0), 100 if k == 0 else 84)
            for k in (0.5, 1.5, 2.5, 3.5):
                for q in ch:
                    piano.note(t + k, 0.4, q + 12, 70)
            if bar >= 8:
                for q in ch[:3]:
                    strings.note(t, bpb, q + 24, 50)
        _drums(drums, base, len(prog), bpb)
    return bpm, bpb, period, [piano, marimba, bass, drums, strings]


def battle_show():
    """The runway show: a confident dance beat, synth lead over slap bass, brass stabs and claps,
    120 bpm in 4/4, 36 bars = 72 s."""
    rnd = random.Random(41)
    bpm, bpb = 120, 4
    a = ["Am", "F", "C", "G"] * 2
    b = ["F", "G", "Am", "Am", "F", "G", "E7", "E7"]
    prog = a + b + a + b + ["F", "G", "Am", "Am"]
    period = len(prog) * bpb
    lead, bass, brass, drums, pad = (Track(0, 80, 78, 60, 50, 40), Track(1, 36, 100, 64, 20),
                                     Track(2, 61, 74, 70, 50), Track(9, 0, 96, 64, 30),
                                     Track(3, 89, 60, 64, 90, 50))
    tune = melody(rnd, prog, bpb, [[0.5, 0.5, 1, 0.5, 0.5, 1], [1, 1, 0.5, 0.5, 1], [1.5, 0.5, 2], [1, 1, 1, 1]],
                  n("A4"), n("C6"), n("E5"))
    for s, d, p in double(tune, period):
        lead.note(s, d * 0.85, p, 96)
    for rep in range(2):
        base = rep * period
        for bar, sym in enumerate(prog):
            t = base + bar * bpb
            root, ch = chord(sym)
            for k in (0, 0.75, 1.5, 2, 2.75, 3.5):
                bass.note(t + k, 0.3, root - 12 + (12 if k in (0.75, 2.75) else 0), 104 if k in (0, 2) else 88)
            if bar % 2 == 1:
                for q in ch[:3]:
                    brass.note(t + 3.5, 0.35, q + 12, 92)
            for q in ch[:3]:
                pad.note(t, bpb, q + 12, 58)
        _drums(drums, base, len(prog), bpb, claps=True)
    return bpm, bpb, period, [lead, bass, brass, drums, pad]


THEMES = {"home": home, "battle_prep": battle_prep, "battle_show": battle_show}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in THEMES:
        sys.exit(__doc__)
    bpm, bpb, period, tracks = THEMES[sys.argv[1]]()
    write_midi(sys.argv[2], bpm, bpb, tracks)
    print("%.6f" % (period * 60.0 / bpm))


if __name__ == "__main__":
    main()
