/*
 * Keeps the voices by id and calls the backend's hooks as their state changes. An entry exists
 * only after OnStart succeeds, and OnStop runs before it is dropped. A finished voice stays in the
 * map until the next Update, so queries go through HasEnded and treat it as gone. Unknown ids are
 * ignored.
 */
#include "engine/audio/VoiceTable.h"

#include <algorithm>
#include <cmath>

namespace pd {

VoiceId VoiceTable::Start(const AudioClipPtr& clip, float volume, bool loop, bool paused) {
    if (!clip) return 0;
    Voice v;
    v.clip = clip;
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    v.paused = paused;
    if (!OnStart(v)) return 0;
    // Counting starts at 1, which leaves 0 free to mean no voice.
    const VoiceId id = nextId_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void VoiceTable::Stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    OnStop(it->second);
    voices_.erase(it);
}

void VoiceTable::SetPaused(VoiceId id, bool paused) {
    auto it = voices_.find(id);
    // An unchanged state returns early, so OnPaused sees only real changes.
    if (it == voices_.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    OnPaused(it->second);
}

void VoiceTable::SetVolume(VoiceId id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    OnVolume(it->second);
}

const VoiceTable::Voice* VoiceTable::Find(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end() || HasEnded(it->second)) return nullptr;
    return &it->second;
}

bool VoiceTable::IsActive(VoiceId id) const {
    return Find(id) != nullptr;
}

bool VoiceTable::IsPaused(VoiceId id) const {
    const Voice* v = Find(id);
    return v && v->paused;
}

double VoiceTable::Position(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->position : 0.0;
}

void VoiceTable::Update(double dtReal) {
    if (!(dtReal > 0.0)) dtReal = 0.0;  // also drops NaN
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused) {
            const double len = v.clip->Length();
            v.position += dtReal;
            if (v.loop && len > 0.0) {
                // A 2 second loop at 1.9 plus a step of 0.3 wraps to 0.2. A zero length is kept
                // out because fmod would give NaN.
                v.position = std::fmod(v.position, len);
            }
        }
        // Paused voices are checked too, as music can be overtaken while it is paused.
        if (HasEnded(v)) {
            OnStop(v);
            it = voices_.erase(it);
        } else {
            // The device may still be playing when the frame clock reaches the length, so the
            // position waits there.
            if (!v.loop) v.position = std::min(v.position, v.clip->Length());
            ++it;
        }
    }
}

std::vector<VoiceInfo> VoiceTable::Voices() const {
    std::vector<VoiceInfo> out;
    for (const auto& [id, v] : voices_) {
        if (HasEnded(v)) continue;
        out.push_back(VoiceInfo{id, v.clip, v.volume, v.position, v.loop, v.paused});
    }
    return out;
}

void VoiceTable::StopAll() {
    for (auto& [id, v] : voices_) OnStop(v);
    voices_.clear();
}

}  // namespace pd
