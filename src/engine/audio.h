// A sound player on an object: one clip to play or stop, a volume, and one-shots that
// overlap. It hands the sound to the scene's audio device.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/services.h"

namespace zel {

class AudioSource : public Behaviour<AudioSource> {
public:
    const AudioClip* clip = nullptr;
    bool loop = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    bool isPlaying() const { return voice_ != 0; }
    void Play();  // restarts the clip from its beginning
    void Stop();
    void PlayOneShot(const AudioClip& oneShot);

    void OnDestroy() override;

private:
    float volume_ = 1;
    int voice_ = 0;
    std::vector<int> oneShots_;
};

}  // namespace zel
