#pragma once

#include "content/Roster.hpp"
#include "platform/Object.hpp"
#include "platform/Scene.hpp"

#include <glm/glm.hpp>

namespace tb {
class CameraRig;
class ComboManager;
class FKManage;
class HealthManagerAccordingLevel;
class LevelManager;
class LevelSelection;
class PropFinder;
class UI;
class VFXManager;
} // namespace tb

namespace tb::gameplay {

// Where the fight happens, metres. The ring's mat is raised; everything that stands in the
// ring stands on it, facing along the x axis (the player's side at -x).
namespace layout {
inline constexpr float kMatHeight = 0.3f;       // where the combo manager also puts a fallen double
inline constexpr float kRingHalfSize = 3.0f;    // the ropes
inline constexpr float kStartApart = 3.0f;      // the fighters at the bell
inline constexpr glm::vec3 kPlayerStart{-1.5f, kMatHeight, 0.0f};
inline constexpr glm::vec3 kEnemyStart{1.5f, kMatHeight, 0.0f};
inline constexpr float kPlayerFacing = 90.0f;   // degrees about y: toward +x
inline constexpr float kEnemyFacing = -90.0f;
// Each side's corner: its post, and the place just outside the ropes beside it, on the apron,
// where a tag partner waits and the wrestler in the ring reaches to tag.
inline constexpr float kCornerOutside = kRingHalfSize + 0.25f;
inline constexpr glm::vec3 kPlayerCornerOutside{-kCornerOutside, kMatHeight, -kCornerOutside};
inline constexpr glm::vec3 kEnemyCornerOutside{kCornerOutside, kMatHeight, kCornerOutside};
// The corners' colours: the edge of each side's portrait, and the light under the player.
inline constexpr glm::vec4 kPlayerCornerColour{roster::kPlayerCorner.r, roster::kPlayerCorner.g, roster::kPlayerCorner.b, 1.0f};
inline constexpr glm::vec4 kEnemyCornerColour{0.95f, 0.28f, 0.2f, 1.0f};
// The light under a prop the player can take now.
inline constexpr glm::vec4 kTakableColour{1.0f, 0.84f, 0.25f, 1.0f};
// The line-up stage and the entry sets stand well away from the ring, out of the fight's view.
inline constexpr glm::vec3 kLineUpStage{0.0f, 0.0f, 60.0f};
inline constexpr glm::vec3 kCarEntrySet{60.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kRunEntrySet{-60.0f, 0.0f, 0.0f};
// The dance entry plays on the line-up stage, around the wrestlers the line-up left standing.
inline constexpr glm::vec3 kDanceFloor = kLineUpStage;
// The weapons' sizes (half extents in their own frame), on the ground, in hand and thrown.
inline constexpr glm::vec3 kHammerHalfExtents{0.35f, 0.05f, 0.08f};
inline constexpr glm::vec3 kChairHalfExtents{0.22f, 0.45f, 0.22f};
inline constexpr glm::vec3 kTableHalfExtents{0.6f, 0.4f, 0.35f};
inline constexpr glm::vec3 kStairHalfExtents{0.5f, 0.3f, 0.35f};
} // namespace layout

// What the fight scene's builders share while they fill the scene: the roots and the
// behaviours whose editor values several builders set (each field by one builder only).
struct Stage {
    explicit Stage(Scene& s) : scene(s) {}

    Scene& scene;
    Object* gameplay = nullptr; // the fight's root: hidden until the entry hands over
    Object* arena = nullptr;    // the one arena of `LevelSelection::levels`
    LevelManager* roster = nullptr;
    ComboManager* combo = nullptr;
    FKManage* match = nullptr;
    HealthManagerAccordingLevel* difficulty = nullptr;
    VFXManager* vfx = nullptr;
    UI* ui = nullptr;
    LevelSelection* levelSelection = nullptr;
    CameraRig* rig = nullptr;
    PropFinder* props = nullptr;  // the glow and arrow of the props by the ring
    Object* rigObject = nullptr;  // every fighter's UserCam
    Object* mainCamera = nullptr;
    Object* canvas = nullptr;     // the fight's canvas
};

} // namespace tb::gameplay
