// The game's event hub: seven channels through which boards, pieces, trays and the game
// flow notify one another. Each game has its own (GameEvents::Of(scene)). Components
// subscribe when enabled and unsubscribe when disabled, so only the shown game area reacts. A raise calls the callbacks present when
// it starts, in the order they were added; raises may nest.
#pragma once

#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

namespace zel {

class Scene;

template <class... Args>
class GameEvent {
public:
    // A callback is the pair (object, member operation); the same pair removes it.
    template <class T>
    void Subscribe(T* object, void (T::*operation)(Args...)) {
        list_.push_back(MakeEntry(object, operation));
    }
    // Removes the last equal callback; one that is not there changes nothing.
    template <class T>
    void Unsubscribe(T* object, void (T::*operation)(Args...)) {
        const Entry probe = MakeEntry(object, operation);
        for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
            if (it->Same(probe)) {
                list_.erase(std::next(it).base());
                return;
            }
        }
    }
    void Raise(Args... args) const {
        if (list_.empty()) return;
        const std::vector<Entry> snapshot = list_;
        for (const Entry& e : snapshot) e.call(args...);
    }
    std::size_t Count() const { return list_.size(); }

private:
    struct Entry {
        const void* object;
        const std::type_info* type;
        std::vector<unsigned char> key;
        std::function<void(Args...)> call;
        bool Same(const Entry& o) const { return object == o.object && *type == *o.type && key == o.key; }
    };
    template <class T>
    static Entry MakeEntry(T* object, void (T::*operation)(Args...)) {
        Entry e{object, &typeid(operation), std::vector<unsigned char>(sizeof(operation)), {}};
        std::memcpy(e.key.data(), &operation, sizeof(operation));
        e.call = [object, operation](Args... args) { (object->*operation)(args...); };
        return e;
    }
    std::vector<Entry> list_;
};

struct GameEvents {
    // The channels of the game `scene` shows (game/common/GameContext.h).
    static GameEvents& Of(Scene& scene);

    GameEvent<> CheckIfShapeCanBePlace;
    GameEvent<> CheckIfShapeCanBePlaceInstr;
    GameEvent<> MoveShapeToStartPosition;
    GameEvent<> RequestNewShape;
    GameEvent<> SetShapeInactivate;
    GameEvent<> CheckCanCompleted;
    GameEvent<bool> GameOver;
};

}  // namespace zel
