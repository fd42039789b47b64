// The browser's sound: clips played through Web Audio. Browsers let a page make sound only
// after a gesture, so the audio starts at the first touch, click or key; music asked for
// before that starts then, one-shots asked for before it are not played. The page's own hide
// and blur handlers suspend the sound and resume it on return; a clip that failed to load is
// fetched again.
#pragma once

#include "engine/services.h"

namespace zel::web {

class WebAudioDevice final : public AudioDevice {
public:
    WebAudioDevice();
    ~WebAudioDevice() override;
    int Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;

private:
    int next_ = 1;
};

}  // namespace zel::web
