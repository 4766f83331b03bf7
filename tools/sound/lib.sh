# Shared helpers for sound recipes (sourced by bake_sound.sh and bake_voice.sh).
# A recipe runs in a scratch folder and must leave its result in "$RAW" (a WAV file).
# All clips are 44.1 kHz; effects and voices mono, music stereo.

PD_RATE=44100
# Scratch files are 32-bit float, so mixing and reverb never clip before the final gain.
PD_FMT="-e floating-point -b 32"

# syn OUT DUR synth-args... [-- effects...]
#   one sox synth into OUT, e.g.  syn a.wav 0.2 sine 880-440 -- fade q 0.005 0.2 0.1
syn() {
  local out=$1 dur=$2; shift 2
  local tone=() fx=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do tone+=("$1"); shift; done
  [ "${1-}" = "--" ] && shift
  fx=("$@")
  sox -q -r $PD_RATE -c 1 -n -r $PD_RATE -c 1 $PD_FMT "$out" synth "$dur" "${tone[@]}" "${fx[@]}"
}

# fx IN OUT effects...   (apply sox effects to a file)
fx() { local in=$1 out=$2; shift 2; sox -q "$in" "$out" "$@"; }

# mix OUT IN...          (sum files, each at its own level; use fx ... vol first to balance)
mix() { local out=$1; shift; if [ $# -eq 1 ]; then cp "$1" "$out"; else sox -q -m "$@" "$out"; fi; }

# join OUT IN...         (one after another)
join() { local out=$1; shift; sox -q "$@" "$out"; }

# at IN OUT SECONDS      (delay a clip by SECONDS of silence)
at() { sox -q "$1" "$2" pad "$3" 0; }

# seq OUT BPM VOICE NOTES
#   A melody or chord track in one sox run. NOTES are tokens "pitch/beats":
#   "C5/1 E5/0.5 r/0.5 C4+E4+G4/2" (r = rest, + = chord). VOICE picks the timbre:
#   bell (music box), pluck, soft (sine pad), bass (round bass), tri (flute-like).
seq() {
  local out=$1 bpm=$2 voice=$3 notes=$4
  local args=()
  mapfile -t args < <(awk -v bpm="$bpm" -v voice="$voice" -v notes="$notes" 'BEGIN {
    n = split(notes, tok, /[ \t\n]+/); first = 1
    for (i = 1; i <= n; i++) {
      if (tok[i] == "") continue
      split(tok[i], pb, "/"); beats = (pb[2] == "" ? 1 : pb[2]) + 0
      d = beats * 60.0 / bpm
      if (!first) print ":"
      first = 0
      print "synth"; printf "%.5f\n", d
      if (pb[1] == "r") { print "sine"; print "0"; print "vol"; print "0"; continue }
      m = split(pb[1], ps, "+")
      for (j = 1; j <= m; j++) {
        if (voice == "bell")       { w = "sine"; }
        else if (voice == "pluck") { w = "pluck"; }
        else if (voice == "bass")  { w = "triangle"; }
        else if (voice == "tri")   { w = "triangle"; }
        else                       { w = "sine"; }
        print w; if (j > 1) print "mix"; print ps[j]
      }
      att = 0.004; rel = d * 0.9
      if (voice == "soft") { att = (d > 0.4 ? 0.12 : d / 4); rel = d * 0.5 }
      if (voice == "tri")  { att = 0.02; rel = d * 0.4 }
      if (voice == "bass") { att = 0.006; rel = d * 0.7 }
      print "fade"; print "q"; printf "%.4f\n", att; printf "%.5f\n", d; printf "%.5f\n", rel
      if (voice == "bell") { print "overdrive"; print "1"; print "1" }
      print "vol"; printf "%.3f\n", (m > 1 ? 0.9 / sqrt(m) : 0.9)
    }
  }')
  sox -q -r $PD_RATE -c 1 -n -r $PD_RATE -c 1 $PD_FMT "$out" "${args[@]}"
}

# bell OUT FREQ DUR [VOL]   a soft glockenspiel note: fundamental plus two quiet partials,
#   each decaying on its own (higher partials die first, as on a real bar).
bell() {
  local out=$1 fr=$2 dur=$3 vol=${4:-1}
  local d2 d3
  d2=$(awk -v d="$dur" 'BEGIN { printf "%.4f", d * 0.5 }')
  d3=$(awk -v d="$dur" 'BEGIN { printf "%.4f", d * 0.25 }')
  sox -q -r $PD_RATE -c 1 -n -r $PD_RATE -c 1 $PD_FMT "$out.1.wav" synth "$dur" sine "$fr" fade t 0.004 "$dur" "$dur" vol 0.8
  sox -q -r $PD_RATE -c 1 -n -r $PD_RATE -c 1 $PD_FMT "$out.2.wav" synth "$d2" sine "$(awk -v f="$fr" 'BEGIN{print f*2.0}')" \
    fade l 0.002 "$d2" "$d2" vol 0.22
  sox -q -r $PD_RATE -c 1 -n -r $PD_RATE -c 1 $PD_FMT "$out.3.wav" synth "$d3" sine "$(awk -v f="$fr" 'BEGIN{print f*3.01}')" \
    fade l 0.001 "$d3" "$d3" vol 0.08
  sox -q -m "$out.1.wav" "$out.2.wav" "$out.3.wav" "$out" vol "$vol"
  rm -f "$out.1.wav" "$out.2.wav" "$out.3.wav"
}

# chime OUT STEP VOL DUR FREQ...   bells one after another, STEP seconds apart, ringing on.
chime() {
  local out=$1 step=$2 vol=$3 dur=$4; shift 4
  local i=0 parts=() fr
  for fr in "$@"; do
    bell "$out.n$i.wav" "$fr" "$dur" "$vol"
    at "$out.n$i.wav" "$out.p$i.wav" "$(awk -v s="$step" -v i=$i 'BEGIN { printf "%.4f", s * i }')"
    parts+=("$out.p$i.wav")
    rm -f "$out.n$i.wav"
    i=$((i + 1))
  done
  mix "$out" "${parts[@]}"
  rm -f "${parts[@]}"
}

# whoosh OUT DUR LOW HIGH [VOL]   filtered pink noise that swells and fades (air, movement).
whoosh() {
  local out=$1 dur=$2 lo=$3 hi=$4 vol=${5:-1}
  local half
  half=$(awk -v d="$dur" 'BEGIN { printf "%.4f", d / 2 }')
  sox -q -r $PD_RATE -c 1 -n -r $PD_RATE -c 1 $PD_FMT "$out" synth "$dur" pinknoise sinc "$lo-$hi" \
    fade h "$half" "$dur" "$half" vol "$vol"
}

# pattern OUT BPM STEPS_PER_BEAT GRID SYNTH...   a drum line from a step grid such as
#   "x...x...x...x..." (x = hit, o = soft hit, . = rest); each hit is one synth of a step's
#   length with the given tone, e.g.  pattern k.wav 112 4 "x...x..." sine 110-45
pattern() {
  local out=$1 bpm=$2 spb=$3 grid=$4; shift 4
  local tone="$*" args=()
  mapfile -t args < <(awk -v bpm="$bpm" -v spb="$spb" -v grid="$grid" -v tone="$tone" 'BEGIN {
    st = 60.0 / bpm / spb; n = length(grid); nt = split(tone, tt, " ")
    for (i = 1; i <= n; i++) {
      c = substr(grid, i, 1)
      if (i > 1) print ":"
      print "synth"; printf "%.5f\n", st
      if (c == "x" || c == "o") {
        for (j = 1; j <= nt; j++) print tt[j]
        print "fade"; print "l"; print "0.002"; printf "%.5f\n", st; printf "%.5f\n", st * 0.95
        print "vol"; print (c == "x" ? "0.9" : "0.45")
      } else { print "sine"; print "0"; print "vol"; print "0" }
    }
  }')
  sox -q -r $PD_RATE -c 1 -n -r $PD_RATE -c 1 $PD_FMT "$out" "${args[@]}"
}

# loop_master OUT SECONDS IN...   music bus: mix the (twice-rendered) tracks to stereo with a
#   little room, then keep the second pass so reverb tails wrap round the loop point.
loop_master() {
  local out=$1 len=$2; shift 2
  sox -q -m "$@" "$out.mix.wav" remix 1 1
  sox -q "$out.mix.wav" "$out" highpass 40 lowpass 9000 equalizer 3000 1.2q -1.5 reverb 35 50 60 100 8 \
    trim "$len" "$len"
  rm -f "$out.mix.wav"
}

# pd_stat FILE FIELD     ("Pk lev dB", "RMS lev dB", "RMS Pk dB", "Length s")
pd_stat() { sox "$1" -n stats 2>&1 | awk -v f="$2" 'index($0, f) == 1 { print $NF; exit }'; }

# pd_encode KIND IN OUT
#   Loudness: effects and voices by their loudest 50 ms (RMS Pk), music by overall RMS,
#   never past -1 dBFS peak. Then OGG Vorbis, written atomically.
pd_encode() {
  local kind=$1 in=$2 out=$3 target pk lev gain
  case $kind in
    music) target=-19; lev=$(pd_stat "$in" "RMS lev dB") ;;
    voice) target=-13; lev=$(pd_stat "$in" "RMS Pk dB") ;;
    *)     target=-14; lev=$(pd_stat "$in" "RMS Pk dB") ;;
  esac
  pk=$(pd_stat "$in" "Pk lev dB")
  gain=$(awk -v t="$target" -v l="$lev" -v p="$pk" 'BEGIN {
    if (l == "-inf" || p == "-inf") { print 0; exit }
    g = t - l; if (p + g > -1) g = -1 - p; printf "%.2f", g }')
  local tmp="${out}.tmp$$.ogg" edges=()
  [ "$kind" != music ] && edges=(fade q 0.002 0 0.01)
  mkdir -p "$(dirname "$out")"
  sox -q "$in" -C 4 "$tmp" gain "$gain" "${edges[@]}"
  mv -f "$tmp" "$out"
}
