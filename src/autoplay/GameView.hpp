#pragma once

#include "platform/Object.hpp"
#include "platform/ui/Button.hpp"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {
class ComboManager;
class FKManage;
class LevelManager;
class UI;
class User_Stats;
class World;
} // namespace tb

namespace tb::autoplay {

// A widget the player can press now: on screen, active, interactable and not covered, with
// the canvas point (reference units) a finger would touch.
struct Pressable {
    Object* object = nullptr;
    glm::vec2 point{0.0f};
};

// What a player sees of a button: its bound operations' names and arguments.
struct BoundCall {
    std::string operation;
    int intArg = 0;
    std::string stringArg;
};
std::vector<BoundCall> boundCalls(const Button& button);

// The first pressable button of the loaded scene bound to `operation` (with this argument
// when one is given).
std::optional<Pressable> findButton(World& world, std::string_view operation);
std::optional<Pressable> findButton(World& world, std::string_view operation, int arg);
std::optional<Pressable> findButton(World& world, std::string_view operation, std::string_view arg);
// Whether a button bound to `operation` exists and is active at all (pressable or not).
bool buttonShown(World& world, std::string_view operation);
// A point of this object that a press would reach, if any.
std::optional<glm::vec2> pressPoint(World& world, Object& object);

// The fight as the game state shows it; every pointer may be null (not in a fight, or the
// content is incomplete).
struct FightView {
    LevelManager* roster = nullptr;
    FKManage* match = nullptr;
    ComboManager* combo = nullptr;
    UI* panels = nullptr;
    Object* player = nullptr; // the player's fighter, active or not
    Object* enemy = nullptr;  // the opponent's fighter
    Object* playerDouble = nullptr;
    Object* enemyDouble = nullptr;
    User_Stats* playerStats = nullptr;
    User_Stats* enemyStats = nullptr;

    bool fighting() const; // both fighters active, no exchange
    float distance() const;
    // Where the opponent stands seen from the player's fighter: x right, y forward.
    glm::vec2 enemyLocal() const;
    bool panelShown(const Ref<Object>& panel) const;
    bool winShown() const;
    bool failShown() const;
};

FightView viewFight(World& world);

// Active in the hierarchy and not removed.
bool shown(const Ref<Object>& object);

} // namespace tb::autoplay
