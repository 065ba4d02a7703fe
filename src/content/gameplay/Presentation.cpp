#include "content/gameplay/Presentation.hpp"

#include "ambience/ShownWith.hpp"
#include "content/Look.hpp"
#include "content/MirrorCostume.hpp"
#include "content/PlayerMark.hpp"
#include "content/gameplay/Arena.hpp"
#include "content/gameplay/FigureGraphs.hpp"
#include "content/gameplay/Kit.hpp"
#include "content/gameplay/Sounds.hpp"
#include "content/gameplay/Widgets.hpp"
#include "content/gameplay/Wrestlers.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/tween/FovTweener.hpp"
#include "platform/tween/PathFollower.hpp"
#include "platform/tween/PositionTweener.hpp"
#include "platform/tween/RotationTweener.hpp"
#include "platform/ui/ButtonKeys.hpp"
#include "platform/ui/RectTransform.hpp"
#include "presentation/AllCutSceneManager.hpp"
#include "presentation/CutSceneManager.hpp"
#include "presentation/Fight.hpp"
#include "presentation/OverFigures.hpp"
#include "presentation/ThirdCutManager.hpp"
#include "presentation/Victory.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace tb::gameplay {
namespace {

using namespace widgets;

constexpr float kEntryCameraDepth = 2.0f; // over the fight's camera while an entry plays
constexpr float kLineUpCameraDepth = 1.0f;
constexpr float kMusicVolume = 0.6f;
constexpr int kStagingCanvasOrder = 10;
constexpr int kEntryCanvasOrder = 20;
constexpr glm::vec2 kTile{320.0f, 160.0f};
constexpr float kTileEdge = 40.0f;    // the entry tiles stand in a column at the left edge,
constexpr float kTileSpacing = 190.0f; // clear of the wrestlers in the middle
constexpr glm::vec2 kWideButton{420.0f, 110.0f};
constexpr glm::vec2 kBackCorner{40.0f, -40.0f}; // the line-up's BACK, from the top-left corner
constexpr glm::vec2 kBackSize{200.0f, 90.0f};
constexpr glm::vec4 kHighlight{1.0f, 0.85f, 0.1f, 0.35f};
constexpr glm::vec4 kFadeColour{0.0f, 0.0f, 0.0f, 1.0f};

// Line-up places, local to the stage; the figures face the line-up camera at -z, which looks
// along +z and so sees +x on the left of the screen: the player's side stands there, under
// the player's corner of the fight screen, the opponents on the right.
constexpr glm::vec3 kPartnerPlace{2.2f, 0.0f, 0.6f};
constexpr glm::vec3 kPlayerPlace{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kSecondOpponentPlace{-2.2f, 0.0f, 0.6f};
constexpr glm::vec3 kFirstOpponentPlace{-1.0f, 0.0f, 0.0f};
constexpr glm::vec2 kVersusName{760.0f, 90.0f};
constexpr float kVersusNameFont = 52.0f;
constexpr float kVersusNameEdge = 60.0f;
constexpr float kVersusNameTop = -220.0f; // below BACK (to -130) and the "VS" (to -200)
constexpr glm::vec2 kYouSize{240.0f, 80.0f};
constexpr float kYouFont = 60.0f;
constexpr float kLineUpMarkRadius = 0.6f; // metres, the ring under each of the player's side
constexpr float kFacingCamera = 180.0f;
constexpr glm::vec3 kLineUpCamera{0.0f, 1.3f, -4.6f};

// The dance entry: the camera circles the dancers once, then the fight begins.
constexpr int kDanceCameraStops = 8;
constexpr float kDanceCameraRadius = 6.5f; // clear of the dancers at the sides
constexpr float kDanceCameraHeight = 2.0f;
constexpr float kDanceLegSeconds = 1.0f;
constexpr float kDancerSpread = 3.2f;
constexpr float kDancersBehind = 1.8f;

// The car entry: the car drives a loop of the set around the wrestlers, the way the six views
// go round, inside the views' circle so that every view has it in frame; each point it passes
// calls one step of the director: six views for the player's side, a fade, the opponents, six
// views, a fade. The camera opens close on the wrestlers and pulls back to the first view.
constexpr float kCarLegSeconds = 1.2f;
constexpr float kCarLoopRadius = 3.6f;
constexpr float kCarLoopStart = 3.7f; // radians: it sets off behind the wrestlers, seen past them
constexpr glm::vec3 kCarHalfExtents{0.9f, 0.6f, 2.0f};
constexpr glm::vec3 kCarCameraSeedPosition{0.0f, 2.2f, 5.5f};
constexpr glm::vec3 kCarCameraSeedAngles{10.0f, 180.0f, 0.0f};
constexpr float kCarCameraSeedFov = 45.0f;
constexpr float kCameraMoveSeconds = 2.0f;

// The run entry: two lanes along +z; two view changes, the ring steps, the ring places. Each
// view change moves the camera on by two views: the first two the player's camera shows are
// its long and its close front view; a third would look ahead of the wrestler, at an empty set.
constexpr float kPlayerLaneX = 0.0f;
constexpr float kOpponentLaneX = 8.0f;
constexpr float kCameraRotAt[] = {3.0f, 7.0f};
constexpr float kStepsAt = 12.0f;
constexpr float kRingPlaceAt = 14.0f;
constexpr float kSecondPlaceOffset = 1.4f; // partner and second opponent stand beside
constexpr float kPartnerBehind = 1.5f;     // and start behind
constexpr glm::vec3 kVolumeHalfExtents{2.0f, 1.5f, 0.3f};
// The run cameras hang on the walker they follow. Each opens on a view of its own and glides
// at its first view change from the other camera's scene tweeners, so each camera's tweeners
// hold the other's opening view: the player's camera opens close in front of the wrestler
// (then pulls back to its long front view), the opponents' camera at the opponent's right
// (then swings behind, never through the figure).
constexpr glm::vec3 kRunPlayerOpening{0.3f, 1.9f, 3.2f};
constexpr glm::vec3 kRunPlayerOpeningAngles{11.002f, -179.1f, 3.14f}; // the player's first views' angles
constexpr glm::vec3 kRunOpponentOpening{3.0f, 2.2f, 1.5f};
constexpr glm::vec3 kRunOpponentOpeningAngles{10.0f, -115.0f, 0.0f};
constexpr float kRunCameraFov = 50.0f;
constexpr float kWalkerRadius = 0.3f;
constexpr float kWalkerHeight = 1.8f;

// Each entry plays in a hall: a ring and its crowd round the set, the ring where the shots look
// past the wrestlers (behind them for the dance and the car, at the end of the lanes for the
// run), the crowd beyond the camera's round and the car's loop; the stands the ring or the lanes
// would stand in step back behind them, so the line-up and the run's opening shot look at a crowd.
const HallPlan kDanceHall{{0.0f, 0.0f, 14.0f}, glm::vec3(0.0f), 10.0f, {}, false};
const HallPlan kCarHall{{0.0f, 0.0f, -14.0f}, glm::vec3(0.0f), 10.5f, {}, false};
const HallPlan kRunHall{{(kPlayerLaneX + kOpponentLaneX) * 0.5f, 0.0f, kRingPlaceAt + 4.2f},
                        {(kPlayerLaneX + kOpponentLaneX) * 0.5f, 0.0f, kRingPlaceAt},
                        9.0f,
                        {{{kPlayerLaneX - 1.5f, -5.0f}, {kOpponentLaneX + 1.5f, kRingPlaceAt + 1.0f}}},
                        false};

struct Figures {
    std::vector<Ref<Object>> players;
    std::vector<Ref<Object>> enemies;
};

// One figure per wrestler and side, as the line-up and entry managers index them.
Figures figureSet(Scene& scene, Object& parent, const std::string& suffix, const GraphPtr& graph)
{
    Figures f;
    for (int i = 0; i < wrestlerCount(); ++i) {
        Object& p = scene.create(ringName(i) + " " + suffix, &parent);
        p.add<Animator>().setGraph(graph);
        Look::wrestlerFigure(p, i + 1);
        MirrorCostume& costume = p.add<MirrorCostume>();
        costume.wrestler = i + 1;
        costume.playerSide = true;
        f.players.emplace_back(p);
    }
    for (int i = 0; i < wrestlerCount(); ++i) {
        Object& e = scene.create(opponentName(i), &parent);
        e.add<Animator>().setGraph(graph);
        Look::wrestlerFigure(e, i + 1);
        e.add<MirrorCostume>().wrestler = i + 1;
        f.enemies.emplace_back(e);
    }
    return f;
}

Object& entryRoot(Scene& scene, const char* name, glm::vec3 at)
{
    Object& root = scene.create(name);
    root.transform().setPosition(at);
    AudioSource& music = root.add<AudioSource>();
    music.clip = fightSounds().entryMusic;
    music.loop = true;
    music.playOnEnable = true;
    music.volume = kMusicVolume;
    music.setEnabled(false); // until the entry's manager reads the "Music" switch
    return root;
}

Object& entryCamera(Scene& scene, Object& parent, const char* name)
{
    Object& cam = scene.create(name, &parent);
    Camera& lens = cam.add<Camera>();
    lens.depth = kEntryCameraDepth;
    return cam;
}

// The scene tweeners of a sequence camera: their ends seed the first move.
void addTweeners(Object& camera, glm::vec3 position, glm::vec3 angles, float fov)
{
    PositionTweener& p = camera.add<PositionTweener>();
    RotationTweener& r = camera.add<RotationTweener>();
    FovTweener& f = camera.add<FovTweener>();
    p.setTo(position);
    r.setTo(angles);
    f.setTo(fov);
    p.duration = r.duration = f.duration = kCameraMoveSeconds;
    p.setEnabled(false);
    r.setEnabled(false);
    f.setEnabled(false);
    camera.get<Camera>()->fieldOfView = fov;
}

// The same, with the camera standing where its tweeners end.
void seedTweeners(Object& camera, glm::vec3 position, glm::vec3 angles, float fov)
{
    addTweeners(camera, position, angles, fov);
    camera.transform().setLocalPosition(position);
    camera.transform().setLocalEulerAngles(angles);
}

class PresentationBuilder {
public:
    explicit PresentationBuilder(Stage& stage) : stage_(stage), scene_(stage.scene) {}

    void build()
    {
        lineUp();
        Object& dispatcherObject = scene_.create("EntryDirector");
        dispatcherObject.setActive(false); // it wakes when the player confirms the line-up
        dispatcher_ = &dispatcherObject.add<AllCutSceneManager>();
        fight_->allCutSceneManager = dispatcherObject;
        dispatcher_->gameplay = *stage_.gameplay;
        dispatcher_->sound = fight_->music;
        dispatcher_->dance_Entry = danceEntry(dispatcherObject);
        dispatcher_->car_PlayerEntry = carEntry();
        dispatcher_->run_Entry = runEntry();
    }

private:
    void lineUp()
    {
        Object& root = scene_.create("LineUp");
        root.transform().setPosition(layout::kLineUpStage);
        fight_ = &root.add<Fight>();
        Fight& f = *fight_;

        Object& camera = marker(scene_, root, "LineUpCamera", kLineUpCamera);
        camera.add<Camera>().depth = kLineUpCameraDepth;
        f.camera = camera;
        f.PP1 = marker(scene_, root, "PP1", kPartnerPlace, {0.0f, kFacingCamera, 0.0f});
        f.PP2 = marker(scene_, root, "PP2", kPlayerPlace, {0.0f, kFacingCamera, 0.0f});
        f.EP1 = marker(scene_, root, "EP1", kSecondOpponentPlace, {0.0f, kFacingCamera, 0.0f});
        f.EP2 = marker(scene_, root, "EP2", kFirstOpponentPlace, {0.0f, kFacingCamera, 0.0f});
        // The wrestlers stand through the line-up and the dance entry around them, and leave
        // when the fight is shown: nothing draws or poses them behind the ring.
        Object& cast = scene_.create("LineUpCast", &root);
        ShownWith& leave = root.add<ShownWith>();
        leave.leader = *stage_.gameplay;
        leave.shown = cast;
        leave.whileLeaderHidden = true;
        // The hall stands with the cast, round the line-up and the dance entry on its floor.
        buildHall(scene_, cast, kDanceHall);
        const Figures figures = figureSet(scene_, cast, "LineUp", figures::lineUp());
        f.Player = figures.players;
        f.Enemy = figures.enemies;
        // The player's side stands in rings of its corner's light, as in the ring.
        for (const Ref<Object>& wrestler : figures.players) {
            PlayerMark& mark = marker(scene_, *wrestler, "PlayerMark", glm::vec3(0.0f)).add<PlayerMark>();
            mark.colour = layout::kPlayerCornerColour;
            mark.radius = kLineUpMarkRadius;
        }

        // The previews: a dancer, the car, a figure walking to the ring.
        const auto preview = [&](const char* name, const GraphPtr& graph) -> Object& {
            Object& p = marker(scene_, root, name, {0.0f, 0.0f, 2.5f}, {0.0f, kFacingCamera, 0.0f});
            p.add<Animator>().setGraph(graph);
            Look::extraFigure(p, name);
            return p;
        };
        f.playerDance = preview("DancePreview", figures::dancer());
        f.carDance = marker(scene_, root, "CarPreview", {0.0f, 0.0f, 2.5f});
        f.victoryDance = preview("RunPreview", figures::runEntryWalker());
        Object& vs = marker(scene_, root, "VersusFigures", glm::vec3(0.0f));
        marker(scene_, vs, "VersusSign", {0.0f, 2.4f, 0.0f});
        f.letsFightChar = vs;

        Object& music = scene_.create("LineUpMusic", &root);
        AudioSource& theme = music.add<AudioSource>();
        theme.clip = fightSounds().stagingMusic;
        theme.loop = true;
        theme.playOnEnable = true;
        theme.volume = kMusicVolume;
        theme.setEnabled(false); // until the line-up reads the "Music" switch
        f.music = music;
        Object& sound = scene_.create("LineUpSound", &root);
        sound.add<AudioSource>();
        f.sound = sound;

        Object& screen = canvas(scene_, &root, "LineUpCanvas", kStagingCanvasOrder);
        const Ref<Behaviour> fight(f);
        // "YOU" over the player's side, on the entry choice and on the VS screen alike; gone
        // with the line-up's camera when the entry starts.
        Text& you = text(scene_, screen, "YouCaption", kBottomLeft, glm::vec2(0.0f), kYouSize, "YOU", kYouFont);
        you.colour = layout::kPlayerCornerColour;
        you.object().get<RectTransform>()->pivot = {0.5f, 0.0f}; // its foot's middle over the heads
        OverFigures& over = you.object().add<OverFigures>();
        over.figures = figures.players;
        over.camera = Ref<Camera>(*camera.get<Camera>());
        ShownWith& withCamera = screen.add<ShownWith>();
        withCamera.leader = camera;
        withCamera.shown = you.object();
        Object& choice = fill(scene_, screen, "EntryChoice");
        text(scene_, choice, "ChooseEntry", kTop, {0.0f, -60.0f}, {1200.0f, 100.0f}, "CHOOSE YOUR ENTRY", 64.0f);
        struct Tile {
            const char* name;
            const char* label;
            const char* operation;
            float y;
            Ref<Object> Fight::*tile;
            Ref<Object> Fight::*highlight;
        };
        const Tile tiles[] = {
            {"DanceTile", "DANCE", "CutSceneManager_Dance", kTileSpacing, &Fight::player_Dance, &Fight::playerDanceUI},
            {"CarTile", "CAR", "CutSceneManager_CarDance", 0.0f, &Fight::car_Dance, &Fight::carDanceUI},
            {"RunTile", "RUN IN", "CutSceneManager_Victory", -kTileSpacing, &Fight::victory_Dance, &Fight::victoryDanceUI},
        };
        for (const Tile& t : tiles) {
            Button& b = button(scene_, choice, t.name, kLeft, {kTileEdge, t.y}, kTile, t.label);
            b.onClick(fight, t.operation);
            f.*(t.tile) = b.object();
            f.*(t.highlight) = image(scene_, choice, std::string(t.name) + " Highlight", kLeft, {kTileEdge - 10.0f, t.y}, kTile + 20.0f, kHighlight).object();
        }
        // Back leaves for the level screen from the choice and from the confirmation alike,
        // by its button or by the back key.
        Button& back = button(scene_, choice, "BackButton", kTopLeft, kBackCorner, kBackSize, "BACK");
        back.onClick(fight, "Back");
        f.cutSelection = choice;
        Button& done = button(scene_, screen, "DoneButton", kBottomRight, {-60.0f, 60.0f}, kWideButton, "DONE");
        done.onClick(fight, "DoneFight");
        f.letsFightObj = done.object();
        Object& confirm = fill(scene_, screen, "Confirmation");
        text(scene_, confirm, "Versus", kTop, {0.0f, -80.0f}, {1200.0f, 120.0f}, "VS", 96.0f);
        for (int i = 0; i < wrestlerCount(); ++i)
            f.ringNames.push_back(ringName(i));
        // The names stand under the row of BACK and the "VS", each in its corner's colour.
        Text& mine = text(scene_, confirm, "PlayerVersusName", kTopLeft, {kVersusNameEdge, kVersusNameTop}, kVersusName, "", kVersusNameFont);
        mine.alignment = TextAlignment::MiddleLeft;
        mine.colour = layout::kPlayerCornerColour;
        Text& theirs = text(scene_, confirm, "OpponentVersusName", kTopRight, {-kVersusNameEdge, kVersusNameTop}, kVersusName, "", kVersusNameFont);
        theirs.alignment = TextAlignment::MiddleRight;
        theirs.colour = layout::kEnemyCornerColour;
        f.playerNames = mine;
        f.opponentNames = theirs;
        button(scene_, confirm, "LetsFightButton", kBottom, {0.0f, 80.0f}, kWideButton, "LET'S FIGHT").onClick(fight, "LetsFight");
        Button& confirmBack = button(scene_, confirm, "ConfirmBackButton", kTopLeft, kBackCorner, kBackSize, "BACK");
        confirmBack.onClick(fight, "Back");
        f.letFightUI = confirm;
        screen.add<ButtonKeys>().bindings = {{"Back", back}, {"Back", confirmBack}};
    }

    // The back key skips an entry as SKIP does.
    void skipButton(Object& screen)
    {
        Button& skip = button(scene_, screen, "SkipButton", kTopRight, {-40.0f, -40.0f}, {220.0f, 90.0f}, "SKIP");
        skip.onClick(Ref<Behaviour>(*dispatcher_), "OnSkip");
        screen.add<ButtonKeys>().bindings = {{"Back", skip}};
    }

    Object& fadeImage(Object& screen) { return panel(scene_, screen, "Fade", kFadeColour); }

    Ref<Object> danceEntry(Object& dispatcherObject)
    {
        // The chosen wrestlers stay at their line-up places; two dancers join them behind and
        // the camera circles the stage once, looking in. The last stop hands over.
        Object& root = entryRoot(scene_, "DanceEntry", layout::kDanceFloor);
        for (float side : {-1.0f, 1.0f}) {
            Object& backing = marker(scene_, root, side < 0.0f ? "DancerLeft" : "DancerRight", {side * kDancerSpread, 0.0f, kDancersBehind},
                                     {0.0f, kFacingCamera, 0.0f});
            backing.add<Animator>().setGraph(figures::dancer());
            Look::extraFigure(backing, backing.name());
        }
        Object& camera = entryCamera(scene_, root, "DanceCamera");
        PathFollower& circle = camera.add<PathFollower>();
        circle.space = Space::Local;
        for (int i = 0; i <= kDanceCameraStops; ++i) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kDanceCameraStops;
            PathPoint p;
            p.position = {kDanceCameraRadius * std::sin(angle), kDanceCameraHeight, -kDanceCameraRadius * std::cos(angle)};
            p.rotation = glm::vec3(8.0f, -glm::degrees(angle), 0.0f);
            p.seconds = i == 0 ? 0.0f : kDanceLegSeconds;
            circle.points.push_back(p);
        }
        circle.addEventAtPoint(kDanceCameraStops, "GamePlay_DanceCut", {}, &dispatcherObject);
        circle.setEnabled(true);
        skipButton(canvas(scene_, &root, "DanceCanvas", kEntryCanvasOrder));
        root.setActive(false);
        return root;
    }

    Ref<Object> carEntry()
    {
        Object& root = entryRoot(scene_, "CarEntry", layout::kCarEntrySet);
        buildHall(scene_, root, kCarHall);
        Object& director = scene_.create("CarDirector", &root);
        CutSceneManager& cut = director.add<CutSceneManager>();
        const Figures figures = figureSet(scene_, root, "CarEntry", figures::lineUp());
        cut.Player = figures.players;
        cut.Enemy = figures.enemies;
        cut.PP1 = marker(scene_, root, "PP1", {-1.2f, 0.0f, 1.5f}, {0.0f, 180.0f, 0.0f});
        cut.PP2 = marker(scene_, root, "PP2", {0.0f, 0.0f, 1.0f}, {0.0f, 180.0f, 0.0f});
        cut.EP1 = marker(scene_, root, "EP1", {1.2f, 0.0f, 1.5f}, {0.0f, 180.0f, 0.0f});
        cut.EP2 = marker(scene_, root, "EP2", {0.0f, 0.0f, 1.0f}, {0.0f, 180.0f, 0.0f});
        Object& camera = entryCamera(scene_, root, "CarCamera");
        seedTweeners(camera, kCarCameraSeedPosition, kCarCameraSeedAngles, kCarCameraSeedFov);
        cut._Camera = camera;

        Object& car = scene_.create("Car", &root);
        car.add<Collider>().asBox(kCarHalfExtents, {0.0f, kCarHalfExtents.y, 0.0f}); // its body, as drawn
        Look::piece(car, Look::Kind::Car, kCarHalfExtents, {0.0f, kCarHalfExtents.y, 0.0f});
        PathFollower& drive = car.add<PathFollower>(); // created off; the director starts it
        drive.space = Space::Local;
        drive.faceAlongPath = true;
        constexpr int kViews = 6;
        const int points = 2 * kViews + 2;
        for (int i = 0; i < points; ++i) {
            const float angle = kCarLoopStart - 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
            PathPoint p;
            p.position = {kCarLoopRadius * std::sin(angle), 0.0f, kCarLoopRadius * std::cos(angle)};
            p.seconds = i == 0 ? 0.0f : kCarLegSeconds;
            drive.points.push_back(p);
        }
        int at = 0;
        for (int v = 0; v < kViews; ++v)
            drive.addEventAtPoint(at++, "CameraMovementManager", {}, &director);
        drive.addEventAtPoint(at++, "Fade", {}, &director);
        drive.addEventAtPoint(at, "EnemyEntry", {}, &director);
        for (int v = 0; v < kViews; ++v)
            drive.addEventAtPoint(at++, "CameraMovementManager", {}, &director);
        drive.addEventAtPoint(at - 1, "Fade", {}, &director);
        cut.car = car;

        Object& screen = canvas(scene_, &root, "CarCanvas", kEntryCanvasOrder);
        cut.fade = fadeImage(screen);
        skipButton(screen);
        root.setActive(false);
        return root;
    }

    Ref<Object> runEntry()
    {
        Object& root = entryRoot(scene_, "RunEntry", layout::kRunEntrySet);
        buildHall(scene_, root, kRunHall);
        Object& director = scene_.create("RunDirector", &root);
        ThirdCutManager& run = director.add<ThirdCutManager>();
        const glm::vec3 playerRing{kPlayerLaneX, 0.0f, kRingPlaceAt};
        const glm::vec3 opponentRing{kOpponentLaneX, 0.0f, kRingPlaceAt};
        Object& playerPlace = marker(scene_, root, "PlayerRingPlace", playerRing);
        Object& partnerPlace = marker(scene_, root, "PartnerRingPlace", playerRing + glm::vec3(-kSecondPlaceOffset, 0.0f, 0.0f));
        Object& opponentPlace = marker(scene_, root, "OpponentRingPlace", opponentRing);
        Object& secondPlace = marker(scene_, root, "SecondOpponentRingPlace", opponentRing + glm::vec3(kSecondPlaceOffset, 0.0f, 0.0f));

        const Figures figures = figureSet(scene_, root, "RunEntry", figures::runEntryWalker());
        const auto walker = [&](const Ref<Object>& figure, Object& first, Object& second) {
            Victory& v = figure->add<Victory>();
            v.entryPoint = first;
            v.entrSecond = second;
            figure->add<Rigidbody>().isKinematic = true;
            figure->add<Collider>().asCapsule(kWalkerRadius, kWalkerHeight, {0.0f, kWalkerHeight * 0.5f, 0.0f});
        };
        for (const Ref<Object>& p : figures.players)
            walker(p, playerPlace, partnerPlace);
        for (const Ref<Object>& e : figures.enemies)
            walker(e, opponentPlace, secondPlace);
        run.Player = figures.players;
        run.Enemy = figures.enemies;
        run.PP2 = marker(scene_, root, "PP2", {kPlayerLaneX, 0.0f, 0.0f});
        run.PP1 = marker(scene_, root, "PP1", {kPlayerLaneX - kSecondPlaceOffset, 0.0f, -kPartnerBehind});
        run.EP2 = marker(scene_, root, "EP2", {kOpponentLaneX, 0.0f, 0.0f});
        run.EP1 = marker(scene_, root, "EP1", {kOpponentLaneX + kSecondPlaceOffset, 0.0f, -kPartnerBehind});

        for (float lane : {kPlayerLaneX, kOpponentLaneX}) {
            int n = 0;
            for (float z : kCameraRotAt)
                volume(root, "CameraRot", "CameraRot" + std::to_string(++n), {lane, 1.0f, z});
            volume(root, "Stop", "RingSteps", {lane, 1.0f, kStepsAt});
            volume(root, "Victory", "RingPlace", {lane, 1.0f, kRingPlaceAt});
        }

        // The opponents stand at their start from the beginning, so the camera keeps its place
        // beside the first opponent whether it is hung on before or after the walker is placed.
        for (const Ref<Object>& e : figures.enemies)
            e->transform().setLocalPosition(run.EP2->transform().localPosition());
        Object& playerCamera = entryCamera(scene_, root, "RunCameraPlayer");
        addTweeners(playerCamera, kRunOpponentOpening, kRunOpponentOpeningAngles, kRunCameraFov);
        playerCamera.transform().setLocalPosition(run.PP2->transform().localPosition() + kRunPlayerOpening);
        playerCamera.transform().setLocalEulerAngles(kRunPlayerOpeningAngles);
        Object& opponentCamera = entryCamera(scene_, root, "RunCameraOpponents");
        addTweeners(opponentCamera, kRunPlayerOpening, kRunPlayerOpeningAngles, kRunCameraFov);
        opponentCamera.transform().setLocalPosition(run.EP2->transform().localPosition() + kRunOpponentOpening);
        opponentCamera.transform().setLocalEulerAngles(kRunOpponentOpeningAngles);
        run._Camera = playerCamera;
        run._camera2 = opponentCamera;

        Object& screen = canvas(scene_, &root, "RunCanvas", kEntryCanvasOrder);
        run.fade = fadeImage(screen);
        skipButton(screen);
        root.setActive(false);
        return root;
    }

    void volume(Object& root, const char* tag, const std::string& name, glm::vec3 at)
    {
        Object& v = scene_.create(name, &root);
        v.setTag(tag);
        v.transform().setLocalPosition(at);
        Collider& c = v.add<Collider>().asBox(kVolumeHalfExtents);
        c.isTrigger = true;
    }

    Stage& stage_;
    Scene& scene_;
    Fight* fight_ = nullptr;
    AllCutSceneManager* dispatcher_ = nullptr;
};

} // namespace

void buildPresentation(Stage& stage) { PresentationBuilder(stage).build(); }

} // namespace tb::gameplay
