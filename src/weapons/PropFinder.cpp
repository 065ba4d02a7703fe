#include "weapons/PropFinder.hpp"

#include "combo/ComboManager.hpp"
#include "platform/World.hpp"
#include "platform/camera/Camera.hpp"
#include "state/LevelManager.hpp"

#include <glm/glm.hpp>

#include <cmath>

namespace tb {
namespace {

constexpr float kOnScreenMargin = 0.9f;       // of the screen's half-width: nearer the edge counts as off it

bool active(const Ref<Object>& o) { return o && o->activeInHierarchy(); }

} // namespace

void PropFinder::lateUpdate()
{
    const LevelManager* roster = LevelManager::level_Manager.get();
    const Ref<Object> player = roster ? LevelManager::at(roster->players, roster->playerRand) : Ref<Object>();
    const Prop* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const Prop& prop : props) {
        const bool can = player && takable(prop);
        if (prop.glow && prop.glow->activeSelf() != can)
            prop.glow->setActive(can);
        if (!can)
            continue;
        const float d = glm::distance(prop.thing->transform().position(), player->transform().position());
        if (!nearest || d < nearestDistance) {
            nearest = &prop;
            nearestDistance = d;
        }
    }
    point(nearest);
}

// In the normal fight, both fighters fit for a prop attack, and this prop free to take: the
// hammer once a combo has been played and while no hammer attack is under way.
bool PropFinder::takable(const Prop& prop) const
{
    const ComboManager* cm = ComboManager::cm_Instance.get();
    const LevelManager* roster = LevelManager::level_Manager.get();
    if (!cm || !roster || !active(prop.thing) || !roster->doubles.free())
        return false;
    const Ref<Object> player = LevelManager::at(roster->players, roster->playerRand);
    const Ref<Object> enemy = LevelManager::at(roster->enemy, roster->enemyRand_1);
    if (!active(player) || !active(enemy) || !cm->fightersFitForScriptedAttack())
        return false;
    if (prop.thing == cm->hammerOnGround)
        return cm->isComboOver && !cm->hammerAttackHappening && !cm->hammerButtonClick;
    return !cm->chairAttackPressed;
}

// The arrow on the side of the screen the prop lies beyond, when it is off the screen.
void PropFinder::point(const Prop* nearest)
{
    int side = 0;
    const Camera* camera = Camera::active(scene());
    const glm::ivec2 screen = world().input().screenSize();
    if (nearest && camera && screen.x > 0 && screen.y > 0) {
        const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
        const glm::vec4 clip = camera->viewProjection(aspect) * glm::vec4(nearest->thing->transform().position(), 1.0f);
        const Transform& eye = camera->object().transform();
        const float across = glm::dot(nearest->thing->transform().position() - eye.position(), eye.right());
        const bool behind = clip.w <= 0.0f;
        if (behind || std::abs(clip.x / clip.w) > kOnScreenMargin)
            side = across < 0.0f ? -1 : 1;
    }
    if (side == side_ && nearest == pointed_)
        return;
    pointed_ = nearest;
    side_ = side;
    if (leftArrow) {
        leftArrow->text = side < 0 ? "< " + nearest->name : std::string();
        leftArrow->object().setActive(side < 0);
    }
    if (rightArrow) {
        rightArrow->text = side > 0 ? nearest->name + " >" : std::string();
        rightArrow->object().setActive(side > 0);
    }
}

} // namespace tb
