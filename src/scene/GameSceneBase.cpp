// The base of the scene: camera, canvas, areas and panels in draw order, audio manager.
#include <cctype>

#include "engine/audio.h"
#include "game/common/SaveOnFocusLoss.h"
#include "game/home/AudioManager.h"
#include "scene/GameScene.h"

namespace zel {

// The position is local to the parent and z stays 0, so everything built through here lies in one
// plane and moves, scales and hides with its parent.
GameObject* MakeRect(Scene& scene, const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform.localPosition = {pos.x, pos.y, 0};
    o->transform.sizeDelta = size;
    return o;
}

// Only the sprite's pointer is kept, so the art must outlive the image. Pass raycast as true for
// pictures that have to take presses, such as buttons and dimmers.
Image* AddImage(GameObject* o, const Sprite* sprite, bool raycast) {
    auto* img = o->AddComponent<Image>();
    img->sprite = sprite;
    img->raycastTarget = raycast;
    return img;
}

Text* AddLabel(Scene& scene, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size,
               const std::string& text, float fontSize, bool rich, Color color) {
    GameObject* o = MakeRect(scene, name, parent, pos, size);
    Text* t = rich ? o->AddComponent<RichText>() : o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    // A label made with words shows them in the player's language; one made with a
    // number shows numbers, grouped the language's way. One made empty is filled by the
    // game, which says what its text is.
    bool letters = false, digits = !text.empty();
    for (unsigned char ch : text) letters = letters || std::isalpha(ch) || ch >= 0x80, digits = digits && std::isdigit(ch);
    t->translate = letters;
    t->number = digits;
    return t;
}

void BuildBase(Scene& scene, const GameArt& art, GameSceneRefs& refs) {
    refs.scene = &scene;
    refs.art = &art;
    refs.camera = scene.CreateObject("Main Camera");
    refs.camera->transform.localPosition = {0, 0, -10};
    refs.uiCamera = refs.camera->AddComponent<Camera>();
    refs.uiCamera->designWidth = kDesignWidth * kCanvasScale;
    refs.uiCamera->designHeight = kDesignHeight * kCanvasScale;

    refs.canvas = scene.CreateObject("Canvas");
    refs.canvas->tag = "Canvas";
    refs.canvas->AddComponent<Canvas>();
    refs.canvas->transform.localScale = {kCanvasScale, kCanvasScale, 1};
    refs.canvas->transform.sizeDelta = {kDesignWidth, kDesignHeight};

    auto area = [&](const std::string& name) {
        GameObject* o = MakeRect(scene, name, refs.canvas, {0, 0}, {kDesignWidth, kDesignHeight});
        return o;
    };
    // Children of the canvas are drawn in this order. The pop-ups have a layer of their
    // own over the game and its top bar: a panel that opens while one still rises covers it.
    refs.mainGame = area("MainGame");
    refs.instructionGame = area("InstructionGame");
    refs.topBar = area("TopBar");
    refs.popUps = area("PopUps");
    refs.popUps->tag = "PopUps";
    refs.home = area("Home");
    refs.pause = area("Pause");
    refs.pause->SetActive(false);
    refs.noSpace = area("NoSpace");
    refs.ranking = area("Ranking");
    refs.ranking->SetActive(false);
    refs.gameOverPanel = area("GameOverPanel");
    refs.gameOverPanel->SetActive(false);

    refs.managers = scene.CreateObject("Managers");
    refs.managers->AddComponent<SaveOnFocusLoss>();
    GameObject* audio = scene.CreateObject("AudioManager", refs.managers);
    auto* music = audio->AddComponent<AudioSource>();
    music->loop = true;
    auto* sfx = audio->AddComponent<AudioSource>();
    auto* am = audio->AddComponent<AudioManager>();
    am->musicSource = music;
    am->SFXSource = sfx;
    // Each clip goes to the manager's field of the same name.
    static constexpr struct {
        const AudioClip* AudioManager::*field;
        const char* clip;
    } kClips[] = {
        {&AudioManager::backGround, "backGround"}, {&AudioManager::lose, "lose"},     {&AudioManager::no_space, "no_space"},
        {&AudioManager::back, "back"},             {&AudioManager::score, "score"},   {&AudioManager::whoosh, "whoosh"},
        {&AudioManager::revive, "revive"},         {&AudioManager::put, "put"},       {&AudioManager::cheer2, "cheer2"},
        {&AudioManager::cheer3, "cheer3"},         {&AudioManager::cheer4, "cheer4"}, {&AudioManager::cheer5, "cheer5"},
        {&AudioManager::cheer6, "cheer6"},
    };
    for (const auto& c : kClips) am->*c.field = art.Clip(c.clip);
    for (int k = 0; k < 15; ++k) am->comboClips[k] = art.Clip("combo" + std::to_string(k + 1));
    refs.audioManager = am;
}

}  // namespace zel
