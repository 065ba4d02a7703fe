/*
 * Finds what the built-in player can see and press: buttons looked up by the operation they call,
 * with a point where a touch would reach them, and the state of the fight. The findButton
 * overloads differ only in how they compare the argument; they share one search, which takes a
 * button only when pressPoint finds a spot on it. viewFight gathers the managers, fighters and
 * stats into a FightView, whose methods work from those stored pointers. A change of fighter
 * therefore shows only in a newly taken view.
 */
#include "autoplay/GameView.hpp"

#include "combo/ComboManager.hpp"
#include "fight/FKManage.hpp"
#include "fight/User_Stats.hpp"
#include "fight/UI.hpp"
#include "platform/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "state/LevelManager.hpp"

#include <array>

namespace tb::autoplay {
namespace {

// Where on a widget a finger tries, as fractions of its rectangle: the middle first, then
// towards the corners in case something covers the middle.
constexpr std::array<glm::vec2, 5> kTryPoints{
    glm::vec2(0.5f, 0.5f), glm::vec2(0.3f, 0.3f), glm::vec2(0.7f, 0.7f), glm::vec2(0.3f, 0.7f), glm::vec2(0.7f, 0.3f)};

// Whether one of the button's press, click or release calls is the named operation with an
// argument `matches` accepts (read in place: the built-in player asks this every tick).
template <class Match>
bool bindsTo(const Button& button, std::string_view operation, Match matches)
{
    for (const auto* list : {&button.pressCalls(), &button.clickCalls(), &button.releaseCalls()})
        for (const ButtonCall& c : *list)
            if (c.operation && c.operation->name == operation && matches(c.arg))
                return true;
    return false;
}

template <class Match>
std::optional<Pressable> findBound(World& world, std::string_view operation, Match matches)
{
    std::optional<Pressable> found;
    world.scene().firstComponent<Button>([&](Button& b) {
        // The cheap tests run first, as pressPoint may need several hit tests. Returning false
        // continues the search, so a covered button does not hide a later one with the same
        // operation.
        if (!b.isActiveAndEnabled() || !b.interactable || !bindsTo(b, operation, matches))
            return false;
        if (const auto point = pressPoint(world, b.object()))
            found = Pressable{&b.object(), *point};
        return found.has_value();
    });
    return found;
}

Object* objectOf(const Ref<Object>& r) { return r.get(); }

} // namespace

std::vector<BoundCall> boundCalls(const Button& button)
{
    std::vector<BoundCall> out;
    for (const auto* list : {&button.pressCalls(), &button.clickCalls(), &button.releaseCalls()})
        for (const ButtonCall& c : *list)
            if (c.operation)
                out.push_back(BoundCall{c.operation->name, c.arg.i, c.arg.s});
    return out;
}

// Gives the point in the canvas's reference units, not pixels. For a rectangle from (100, 200)
// sized 200 by 100, it tries (200, 250), then (160, 230), and so on; nullopt means no tried point
// reaches the object.
std::optional<glm::vec2> pressPoint(World& world, Object& object)
{
    if (!object.activeInHierarchy())
        return std::nullopt;
    const glm::vec2 screen = Canvas::referenceSize(world.input().screenSize());
    const Rect r = RectTransform::placementOf(object).rect();
    for (glm::vec2 f : kTryPoints) {
        const glm::vec2 p = r.min + f * r.size();
        // A widget partly off screen can still be pressed: with its left edge at -120 and a width
        // of 200, the middle falls at -20 and is skipped, but the 0.7 points land at 20.
        if (p.x < 0.0f || p.y < 0.0f || p.x > screen.x || p.y > screen.y)
            continue;
        if (world.events().pressTargetAt(p) == &object)
            return p;
    }
    return std::nullopt;
}

std::optional<Pressable> findButton(World& world, std::string_view operation)
{
    return findBound(world, operation, [](const OpArg&) { return true; });
}

std::optional<Pressable> findButton(World& world, std::string_view operation, int arg)
{
    return findBound(world, operation, [arg](const OpArg& a) { return a.i == arg; });
}

// An empty `arg` is no wildcard here: it matches only calls whose text is empty.
std::optional<Pressable> findButton(World& world, std::string_view operation, std::string_view arg)
{
    return findBound(world, operation, [arg](const OpArg& a) { return a.s == arg; });
}

// Looser than findButton: a button that is not interactable, or is covered by something else,
// still counts.
bool buttonShown(World& world, std::string_view operation)
{
    return world.scene().firstComponent<Button>(
               [&](Button& b) { return b.isActiveAndEnabled() && bindsTo(b, operation, [](const OpArg&) { return true; }); }) !=
           nullptr;
}

bool shown(const Ref<Object>& object)
{
    Object* o = object.get();
    return o && !o->destroyed() && o->activeInHierarchy();
}

FightView viewFight(World& world)
{
    FightView v;
    v.roster = LevelManager::level_Manager.get();
    v.combo = ComboManager::cm_Instance.get();
    v.panels = UI::ui_Intance.get();
    if (Ref<Object> settings = world.scene().findWithTag(FKManage::kTag))
        v.match = settings->get<FKManage>();
    if (v.roster) {
        // The same index picks a fighter and its double, so the two lists of a side must keep the
        // same order.
        v.player = objectOf(LevelManager::at(v.roster->players, v.roster->playerRand));
        v.enemy = objectOf(LevelManager::at(v.roster->enemy, v.roster->enemyRand_1));
        v.playerDouble = objectOf(LevelManager::at(v.roster->comboPlayers, v.roster->playerRand));
        v.enemyDouble = objectOf(LevelManager::at(v.roster->comboEnemy, v.roster->enemyRand_1));
    }
    v.playerStats = v.player ? v.player->get<User_Stats>() : nullptr;
    v.enemyStats = v.enemy ? v.enemy->get<User_Stats>() : nullptr;
    return v;
}

// Requires both fighters active with stats, and neither double active; a missing double counts as
// inactive.
bool FightView::fighting() const
{
    return player && enemy && player->activeInHierarchy() && enemy->activeInHierarchy() && playerStats &&
           enemyStats && !(playerDouble && playerDouble->activeInHierarchy()) &&
           !(enemyDouble && enemyDouble->activeInHierarchy());
}

// Returns 0 when a fighter is missing, so 0 alone does not mean the two are touching.
float FightView::distance() const
{
    if (!player || !enemy)
        return 0.0f;
    return glm::length(enemy->transform().position() - player->transform().position());
}

// x is the offset to the player's right, y the offset ahead. With right along +x and forward along
// +z, an enemy offset of (3, 2, 4) gives (3, 4): the height drops out here, while distance()
// includes it and gives about 5.4.
glm::vec2 FightView::enemyLocal() const
{
    if (!player || !enemy)
        return glm::vec2(0.0f);
    const glm::vec3 between = enemy->transform().position() - player->transform().position();
    return {glm::dot(between, player->transform().right()), glm::dot(between, player->transform().forward())};
}

bool FightView::panelShown(const Ref<Object>& panel) const { return shown(panel); }
bool FightView::winShown() const { return panels && shown(panels->winPanel); }
bool FightView::failShown() const { return panels && shown(panels->failPanel); }

} // namespace tb::autoplay
