// Sound players: starting, stopping and mixing a clip through the scene's audio device,
// and one-shots that overlap on the effects player.
#include "engine/audio.h"

#include "engine/scene.h"

namespace zel {

void AudioSource::SetVolume(float v) {
    volume_ = v;
    AudioDevice* dev = scene().services().audio;
    if (!dev) return;
    if (voice_) dev->SetVolume(voice_, v);
    for (int shot : oneShots_) dev->SetVolume(shot, v);
}

void AudioSource::Play() {
    AudioDevice* dev = scene().services().audio;
    if (!dev || !clip) return;
    if (voice_) dev->Stop(voice_);
    voice_ = dev->Play(*clip, volume_, loop);
}

void AudioSource::Stop() {
    AudioDevice* dev = scene().services().audio;
    if (dev && voice_) dev->Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot) {
    AudioDevice* dev = scene().services().audio;
    if (!dev) return;
    const int v = dev->Play(oneShot, volume_, false);
    if (v) {
        oneShots_.push_back(v);
        // Effects are short; keep only the latest handles for volume changes.
        if (oneShots_.size() > 32) oneShots_.erase(oneShots_.begin());
    }
}

void AudioSource::OnDestroy() { Stop(); }

}  // namespace zel
