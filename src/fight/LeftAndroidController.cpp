/*
 * Turns a press and drag into `FinalDirection`, a vector of length 0 to 1 measured from the press
 * point. A press brings the ring and knob to the finger, a drag moves the knob within
 * `MaxStickDistance`, and a release zeroes the direction and sends both images back. Their rest
 * places are kept in two marker objects, filled once in `start`, before a press has moved
 * anything.
 */
#include "fight/LeftAndroidController.hpp"

#include "platform/World.hpp"
#include "platform/ui/PointerRelay.hpp"
#include "platform/ui/RectTransform.hpp"
#include "state/LevelManager.hpp"

namespace tb {
namespace {

constexpr float kMinFighterGap = 0.4f; // world units; closer fighters ignore the stick's drags

// The stick's images live on the canvas: their positions are canvas points (reference units)
// of their pivots, read and written through their rectangles.
RectTransform* rectOf(const Ref<Object>& widget) { return widget ? widget->get<RectTransform>() : nullptr; }

glm::vec3 canvasPoint(const RectTransform& rect) { return glm::vec3(rect.canvasPosition(), 0.0f); }

void placeAt(RectTransform& rect, const glm::vec3& point) { rect.setCanvasPosition(glm::vec2(point)); }

} // namespace

void LeftAndroidController::awake() { LeftController = Ref<LeftAndroidController>(*this); }

void LeftAndroidController::start()
{
    if (!object().get<PointerRelay>()) {
        world().log().warning("LeftAndroidController on '" + object().name() +
                              "' has no pointer-event relay attached; add a PointerRelay to that object");
        setEnabled(false);
        return;
    }
    RectTransform* ring = rectOf(JoyStickBackground);
    RectTransform* ringRest = rectOf(JoyStickB);
    if (!ring || !ringRest)
        return;
    // The ring's scene position is copied to its marker here; `onPointerUp` copies it the other
    // way. The knob and `joys` work alike.
    placeAt(*ringRest, canvasPoint(*ring));
    RectTransform* knob = rectOf(JoyStick);
    RectTransform* knobRest = rectOf(joys);
    if (!knob || !knobRest)
        return;
    placeAt(*knobRest, canvasPoint(*knob));
    JoyStickSetup();
}

void LeftAndroidController::JoyStickSetup()
{
    if (!JoyStickBackground)
        return;
    JoyStickBackground->transform().setLocalScale(JoyStickBackgroundScaleFactor);
    if (!JoyStick)
        return;
    JoyStick->transform().setLocalScale(JoyStickScaleFactor);
}

void LeftAndroidController::JoyStickEnabler(bool Enable)
{
    if (JoyStickBackground)
        JoyStickBackground->setActive(Enable);
    if (JoyStick)
        JoyStick->setActive(Enable);
}

void LeftAndroidController::onPointerDown(const PointerEvent& e)
{
    JoyStickSetup();
    JoyStickEnabler(true);
    // Stored before the image checks, because a drag measures its pull from this point.
    PointerDownPosition = glm::vec3(e.position, 0.0f);
    RectTransform* knob = rectOf(JoyStick);
    RectTransform* ring = rectOf(JoyStickBackground);
    if (!knob || !ring)
        return;
    // Ring and knob share the press point, so the stick starts centred and gives no direction
    // until it is dragged.
    placeAt(*knob, PointerDownPosition);
    placeAt(*ring, PointerDownPosition);
    FinalDirection = glm::vec3(0.0f);
}

void LeftAndroidController::onDrag(const PointerEvent& e)
{
    LevelManager* roster = LevelManager::level_Manager.get();
    if (!roster)
        return;
    const Ref<Object> player = LevelManager::at(roster->players, roster->playerRand);
    const Ref<Object> enemy = LevelManager::at(roster->enemy, roster->enemyRand_1);
    if (!player || !enemy)
        return;
    // Ignoring the drag leaves the knob and `FinalDirection` at their last values; only a new
    // press, a release or a drag at a wider gap changes them.
    if (glm::distance(player->transform().position(), enemy->transform().position()) <= kMinFighterGap)
        return;

    PointerDragPosition = glm::vec3(e.position, 0.0f);
    RectTransform* knob = rectOf(JoyStick);
    if (!knob)
        return;
    // A stick without a radius has nowhere to go: the knob stays on the press point.
    if (MaxStickDistance <= 0.0f) {
        placeAt(*knob, PointerDownPosition);
        FinalDirection = glm::vec3(0.0f);
        return;
    }
    const glm::vec3 pull = PointerDragPosition - PointerDownPosition;
    const float reach = glm::length(pull);
    // Within the radius the knob follows the finger; beyond it, it stops on the rim in the same
    // direction. The division is sound because `reach` is then at least `MaxStickDistance`, which
    // is above 0 here.
    const glm::vec3 knobPoint =
        reach < MaxStickDistance ? PointerDragPosition : PointerDownPosition + pull / reach * MaxStickDistance;
    placeAt(*knob, knobPoint);
    // With a radius of 100, a pull of 50 to the right gives (0.5, 0, 0) and a pull of 150 gives
    // (1, 0, 0).
    FinalDirection = (knobPoint - PointerDownPosition) / MaxStickDistance;
}

void LeftAndroidController::onPointerUp(const PointerEvent&)
{
    // Zeroed first: a stick with a missing image must still let go of the fighter.
    FinalDirection = glm::vec3(0.0f);
    RectTransform* ring = rectOf(JoyStickBackground);
    RectTransform* ringRest = rectOf(JoyStickB);
    if (!ring || !ringRest)
        return;
    // Read from the marker, since the press has overwritten the ring's own position.
    placeAt(*ring, canvasPoint(*ringRest));
    RectTransform* knob = rectOf(JoyStick);
    RectTransform* knobRest = rectOf(joys);
    if (!knob || !knobRest)
        return;
    placeAt(*knob, canvasPoint(*knobRest));
}

} // namespace tb
