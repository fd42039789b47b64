// The audio manager: the music and effects players, every clip of the game, the music and
// sound switches (persisted in the settings), and the music pause while the app is away.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/object.h"

namespace zel {

class AudioManager : public Behaviour<AudioManager> {
public:
    // The game's audio manager: the first that started; cleared when it is destroyed.
    static AudioManager*& Ins(Scene& scene);

    AudioSource* musicSource = nullptr;  // the two players, set by the scene
    AudioSource* SFXSource = nullptr;
    const AudioClip* backGround = nullptr;
    const AudioClip* lose = nullptr;
    const AudioClip* no_space = nullptr;
    const AudioClip* back = nullptr;
    const AudioClip* score = nullptr;
    const AudioClip* whoosh = nullptr;
    const AudioClip* revive = nullptr;
    const AudioClip* put = nullptr;
    const AudioClip* cheer2 = nullptr;
    const AudioClip* cheer3 = nullptr;
    const AudioClip* cheer4 = nullptr;
    const AudioClip* cheer5 = nullptr;
    const AudioClip* cheer6 = nullptr;
    const AudioClip* comboClips[15] = {};  // combo1 ... combo15
    std::vector<const AudioClip*> AudioCombo;
    bool stateMusic = false;
    bool stateSound = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void PlayMusic();
    void StopMusic();
    void OpenFSX();
    void StopFSX();
    void StopMusicFocus();
    void PlaySFX(const AudioClip* clip);

    bool check() const { return check_; }

private:
    bool check_ = false;
};

}  // namespace zel
