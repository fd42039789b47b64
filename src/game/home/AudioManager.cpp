// The audio manager: music and effects players, the music and sound switches kept in the
// settings, and the music paused while the app is away.
#include "game/home/AudioManager.h"

#include "engine/scene.h"
#include "game/common/GameContext.h"
#include "game/config/GameSettings.h"

namespace zel {

// Plays background music and one-shot effects, and keeps both switches in step with the saved
// settings. Awake prepares the settings, Start reads them and applies each switch through the
// methods that also save it, and Update stops and restarts the music as focus goes and comes.
AudioManager*& AudioManager::Ins(Scene& scene) { return GameContext::Of(scene).Ins<AudioManager>(); }

void AudioManager::Awake() { GameConfig::Of(scene()).Init(*scene().services().prefs, scene().services().log); }

void AudioManager::OnDestroy() {
    // A second manager that Start left unregistered must not clear the first one's entry.
    if (Ins(scene()) == this) Ins(scene()) = nullptr;
}

void AudioManager::Start() {
    if (!Ins(scene())) Ins(scene()) = this;
    if (musicSource) musicSource->clip = backGround;
    // Null clips are copied too, so positions match comboClips: combo3 sits at index 2.
    for (const AudioClip* c : comboClips) AudioCombo.push_back(c);
    stateMusic = GameConfig::Of(scene()).settings.onMusic;
    stateSound = GameConfig::Of(scene()).settings.onSound;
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
    check_ = false;
    stateMusic = true;
    GameConfig::Of(scene()).settings.onMusic = true;
    GameConfig::Of(scene()).Save();
}

void AudioManager::StopMusic() {
    if (musicSource) musicSource->Stop();
    stateMusic = false;
    GameConfig::Of(scene()).settings.onMusic = false;
    GameConfig::Of(scene()).Save();
}

void AudioManager::OpenFSX() {
    if (SFXSource) SFXSource->SetVolume(1);
    stateSound = true;
    GameConfig::Of(scene()).settings.onSound = true;
    GameConfig::Of(scene()).Save();
}

void AudioManager::StopFSX() {
    // Muting is by volume alone; PlaySFX does not look at stateSound.
    if (SFXSource) SFXSource->SetVolume(0);
    stateSound = false;
    GameConfig::Of(scene()).settings.onSound = false;
    GameConfig::Of(scene()).Save();
}

// Leaves stateMusic and the saved setting alone, so Update can tell a focus pause from music
// switched off.
void AudioManager::StopMusicFocus() {
    if (musicSource) musicSource->Stop();
    check_ = true;
}

void AudioManager::PlaySFX(const AudioClip* clip) {
    if (SFXSource && clip) SFXSource->PlayOneShot(*clip);
}

void AudioManager::Update() {
    if (scene().hasFocus()) {
        // With music off, check_ stays true after focus returns, until PlayMusic clears it.
        if (check_ && stateMusic) PlayMusic();
    } else if (!check_) {
        StopMusicFocus();
    }
}

}  // namespace zel
