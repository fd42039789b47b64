// The audio manager: music and effects players, the music and sound switches kept in the
// settings, and the music paused while the app is away.
#include "game/home/AudioManager.h"

#include "engine/scene.h"
#include "game/config/GameSettings.h"

namespace zel {

// Loads the settings first, since Start reads both switches from them.
void AudioManager::Awake() { GameConfig::Init(*scene().services().prefs, scene().services().log); }

void AudioManager::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying a second manager leaves the
    // first one reachable.
    if (Ins == this) Ins = nullptr;
}

void AudioManager::Start() {
    if (!Ins) Ins = this;
    if (musicSource) musicSource->clip = backGround;
    for (const AudioClip* c : comboClips) AudioCombo.push_back(c);
    stateMusic = GameConfig::settings().onMusic;
    stateSound = GameConfig::settings().onSound;
    // Going through the switch methods brings the player in line with the stored choice; they also
    // write the same value back and save it.
    if (stateMusic)
        PlayMusic();
    else
        StopMusic();
    if (stateSound)
        OpenFSX();
    else
        StopFSX();
}

void AudioManager::PlayMusic() {
    if (musicSource) {
        musicSource->clip = backGround;
        musicSource->Play();
    }
    // Ends the focus pause. Left set, it would make Update restart the clip and save the settings
    // on every focused frame.
    check_ = false;
    stateMusic = true;
    GameConfig::settings().onMusic = true;
    GameConfig::Save();
}

void AudioManager::StopMusic() {
    if (musicSource) musicSource->Stop();
    stateMusic = false;
    GameConfig::settings().onMusic = false;
    GameConfig::Save();
}

void AudioManager::OpenFSX() {
    // Sound is switched by volume alone: PlaySFX never tests stateSound, so clips are still sent
    // to the source while it is muted.
    if (SFXSource) SFXSource->SetVolume(1);
    stateSound = true;
    GameConfig::settings().onSound = true;
    GameConfig::Save();
}

void AudioManager::StopFSX() {
    if (SFXSource) SFXSource->SetVolume(0);
    stateSound = false;
    GameConfig::settings().onSound = false;
    GameConfig::Save();
}

// Leaves stateMusic and the stored setting alone, so Update can tell a pause from music the player
// switched off.
void AudioManager::StopMusicFocus() {
    if (musicSource) musicSource->Stop();
    check_ = true;
}

void AudioManager::PlaySFX(const AudioClip* clip) {
    if (SFXSource && clip) SFXSource->PlayOneShot(*clip);
}

// Losing focus stops the music once, as check_ then blocks repeats. On return the music restarts
// only if stateMusic is still true; otherwise check_ stays set until PlayMusic clears it.
void AudioManager::Update() {
    if (scene().hasFocus()) {
        if (check_ && stateMusic) PlayMusic();
    } else if (!check_) {
        StopMusicFocus();
    }
}

}  // namespace zel
