#!/usr/bin/env python3
"""A speech bubble's voice: a soft sung babble, one blip per syllable of the line, in the
speaker's own pitch and pace, so a line sounds like that character talking without a
synthesiser reading it.

  babble.py LANG TEXT_FILE WHO OUT.wav

Each syllable's vowel picks the blip's colour (two formant peaks over a few harmonics); English
lines lift on stressed-looking syllables and at a question mark, Vietnamese syllables follow
their tone marks (sắc rises, huyền falls, hỏi dips, ngã breaks upwards, nặng drops short).
Commas and full stops pause. The same text gives the same sound on every bake.
Standard library only; writes 16-bit mono at 22050 Hz (the baker resamples).
"""
import math
import re
import struct
import sys
import unicodedata
import wave
import zlib

RATE = 22050

# base pitch (Hz), seconds a syllable, brightness (0..1), vibrato depth (semitones)
VOICES = {
    "hero": (330, 0.085, 0.55, 0.15),
    "bella": (372, 0.080, 0.65, 0.10),
    "lily": (350, 0.090, 0.50, 0.10),
    "kai": (262, 0.082, 0.45, 0.05),
    "nora": (300, 0.095, 0.55, 0.35),
    "grace": (232, 0.105, 0.40, 0.20),
    "mochi": (560, 0.070, 0.70, 0.30),
    "puppy": (430, 0.070, 0.60, 0.10),
    "duck": (620, 0.060, 0.80, 0.05),
}

# vowel -> (F1, F2) in Hz: where the blip's harmonics are loudest
FORMANTS = {"a": (800, 1300), "e": (500, 1900), "i": (320, 2400), "o": (520, 950), "u": (350, 800),
            "y": (330, 2200), "ư": (380, 1400), "ơ": (550, 1300)}

# Vietnamese tone marks (combining) -> pitch contour over the syllable, semitones from flat
TONES = {
    "\u0301": lambda t: -1 + 5 * t,                        # sắc: rising
    "\u0300": lambda t: -1 - 3 * t,                        # huyền: low falling
    "\u0309": lambda t: -1 - 4 * math.sin(math.pi * t),    # hỏi: dipping
    "\u0303": lambda t: (-2 if t < 0.45 else 3) + 2 * t,   # ngã: broken rise
    "\u0323": lambda t: -3 - 3 * t,                        # nặng: low, dropping
}


def syllables(text, lang):
    """(vowel, contour or None, pause after in seconds, is_last_of_sentence) per syllable."""
    out = []
    for word in re.findall(r"[^\s]+", text):
        core = re.sub(r"[^\w']", "", word)
        tail = word[len(word.rstrip(".,!?…:;")):]
        pause = 0.04
        if any(c in tail for c in ",;:"):
            pause = 0.16
        if any(c in tail for c in ".!?…"):
            pause = 0.22
        if not core:
            if out:
                out[-1] = out[-1][:2] + (max(out[-1][2], pause), tail)
            continue
        if lang == "vi":
            nfd = unicodedata.normalize("NFD", core.lower())
            base = "".join(c for c in nfd if not unicodedata.combining(c))
            marks = [c for c in nfd if c in TONES]
            horn = "\u031b" in nfd
            v = next((c for c in base if c in "aeiouy"), "a")
            if horn and v in "uo":
                v = "ư" if v == "u" else "ơ"
            parts = [(v, TONES[marks[0]] if marks else None)]
        else:
            groups = re.findall(r"[aeiouy]+", core.lower()) or ["a"]
            if len(groups) > 1 and core.lower().endswith("e") and groups[-1] == "e":
                groups = groups[:-1]  # a silent final e
            parts = [(g[0], None) for g in groups]
        for i, (v, contour) in enumerate(parts):
            last = i == len(parts) - 1
            out.append((v, contour, pause if last else 0.012, tail if last else ""))
    return out


def render(text, lang, who):
    base, syl, bright, vib = VOICES.get(who, VOICES["hero"])
    rnd = zlib.crc32((who + "|" + text).encode("utf-8"))

    def next_rand():
        nonlocal rnd
        rnd = (rnd * 1103515245 + 12345) & 0x7FFFFFFF
        return rnd / 0x7FFFFFFF

    sy = syllables(text, lang)[:48]
    samples = []
    phase = 0.0
    step = 0.0   # the English melody's wandering, in semitones
    for k, (vowel, contour, pause, tail) in enumerate(sy):
        f1, f2 = FORMANTS.get(vowel, FORMANTS["a"])
        dur = syl * (0.85 + 0.3 * next_rand())
        if lang != "vi":
            step = max(-3.0, min(4.0, step + (next_rand() - 0.5) * 3.0))
        ending = tail and k >= len(sy) - 2
        n = int(dur * RATE)
        for i in range(n):
            t = i / n
            semis = step
            if contour:
                semis += contour(t)
            if "?" in tail:
                semis += 5 * t
            elif "!" in tail:
                semis += 2 - 2 * t
            elif ending:
                semis -= 2 * t
            semis += vib * math.sin(2 * math.pi * 6.0 * i / RATE)
            f0 = base * 2 ** (semis / 12.0)
            phase += 2 * math.pi * f0 / RATE
            s = 0.0
            for h in range(1, 9):
                fh = h * f0
                if fh > RATE / 2 - 500:
                    break
                amp = math.exp(-((fh - f1) / 260.0) ** 2) + (0.4 + 0.5 * bright) * math.exp(-((fh - f2) / 420.0) ** 2)
                amp += 0.25 / h
                s += amp * math.sin(h * phase)
            # a quick attack and a soft fall, so blips read as syllables, not a tone
            env = min(1.0, t * n / (0.008 * RATE)) * (1 - t) ** 1.6
            samples.append(s * env)
        samples.extend([0.0] * int(pause * RATE))
    peak = max((abs(x) for x in samples), default=0.0) or 1.0
    return [x / peak * 0.8 for x in samples] + [0.0] * int(0.05 * RATE)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    lang, text_file, who, out = sys.argv[1:]
    if who not in VOICES:
        sys.exit("babble: unknown speaker '%s' (one of %s)" % (who, ", ".join(sorted(VOICES))))
    with open(text_file, encoding="utf-8") as fh:
        text = fh.read().strip()
    data = render(text, lang, who)
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, x)) * 32767)) for x in data))


if __name__ == "__main__":
    main()
