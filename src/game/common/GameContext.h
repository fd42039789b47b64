// Everything one game owns beside its scene objects: the event hub's seven channels, the
// player's settings record and the single instances the components reach one another by.
// One per scene (Scene::Local), so two games in one process never meet.
#pragma once

#include <tuple>

#include "game/config/GameSettings.h"
#include "game/events/GameEvents.h"

namespace zel {

class Scene;
class Grid;
class GridInstruc;
class Shape;
class ShapeInstr;
class ScoreManager;
class GameManager;
class AudioManager;
class ShapeStorageInstr;
class AdmobManager;

class GameContext {
public:
    // The context of the game `scene` shows (made at the first call, gone with the scene).
    static GameContext& Of(Scene& scene);

    GameEvents events;
    GameConfig config;

    // The single instance of class T in this game (null while none is set); each class
    // says when it sets and clears its own, e.g. Grid::Ins(scene).
    template <class T>
    T*& Ins() {
        return std::get<T*>(instances_);
    }

private:
    std::tuple<Grid*, GridInstruc*, Shape*, ShapeInstr*, ScoreManager*, GameManager*, AudioManager*,
               ShapeStorageInstr*, AdmobManager*>
        instances_{};
};

}  // namespace zel
