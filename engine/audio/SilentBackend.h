#pragma once

#include "engine/audio/VoiceTable.h"

namespace pd {

// No device: each voice runs on the clock passed to Update for exactly its
// clip's length, so code that waits for a line to end waits as long as it
// would with sound.
class SilentBackend final : public VoiceTable {
public:
    ~SilentBackend() override { StopAll(); }

    std::string Name() const override { return "silent"; }
    bool Prepare(AudioClip&, std::string*) override { return true; }

protected:
    bool OnStart(Voice&) override { return true; }
    void OnStop(Voice&) override {}
    void OnPaused(Voice&) override {}
    void OnVolume(Voice&) override {}
    bool HasEnded(const Voice& v) const override {
        // The tolerance absorbs float steps that sum to a hair under the length.
        return !v.loop && v.position >= v.clip->Length() - 1e-6;
    }
};

}  // namespace pd
