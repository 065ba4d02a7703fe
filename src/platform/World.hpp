#pragma once

#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/Scheduler.hpp"
#include "platform/Time.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/ui/EventSystem.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class Advertising;
class Behaviour;
class Analytics;
class Haptics;
class Links;
class Network;
class Preferences;

// Fills a new scene with its objects and their editor values.
using SceneBuilder = std::function<void(Scene&)>;

// The whole game: the loaded scene, the engine systems, the services that outlive scenes,
// and the frame. Every front-end calls `tick`; none adds game logic of its own.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One frame (see the order at the top of World.cpp).
    void tick(double realSeconds);

    Log& log() { return log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    Scene& scene() { return *scene_; }
    Input& input() { return input_; }
    EventSystem& events() { return events_; }
    Physics& physics() { return physics_; }
    Animation& animation() { return animation_; }
    Mixer& audio() { return audio_; }

    // Services: they survive every scene change.
    Preferences& prefs() { return *prefs_; }
    Advertising& ads() { return *ads_; }
    Analytics& analytics() { return *analytics_; }
    Links& links() { return *links_; }
    Network& network() { return *network_; }
    Haptics& haptics() { return *haptics_; }
    void setPreferences(std::unique_ptr<Preferences> prefs);
    void setAdvertising(std::unique_ptr<Advertising> ads);
    void setAnalytics(std::unique_ptr<Analytics> analytics);
    void setLinks(std::unique_ptr<Links> links);
    void setNetwork(std::unique_ptr<Network> network);
    void setHaptics(std::unique_ptr<Haptics> haptics);

    // Scenes of the build, in build order: the first added is build index 0.
    void addScene(std::string name, SceneBuilder builder);
    std::size_t sceneCount() const { return builds_.size(); }
    // Loads at the end of the current frame.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    // Loads at once (start-up and tests).
    void loadSceneNow(std::string_view name);
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    std::uint64_t stateHash() const;
    std::uint64_t nextBehaviourSequence() { return ++behaviourSequence_; }

private:
    struct Build {
        std::string name;
        SceneBuilder builder;
    };

    const Build* findBuild(std::string_view name) const;
    void replaceScene(const Build& build);
    void runPendingStarts();
    // One of the behaviours' steps (fixed, per-frame, after-frame) for every started, running one.
    void runSteps(void (Behaviour::*step)());

    Log log_;
    Time time_;
    Random random_;
    Input input_;
    EventSystem events_;
    Physics physics_;
    Animation animation_;
    Mixer audio_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Advertising> ads_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Links> links_;
    std::unique_ptr<Network> network_;
    std::unique_ptr<Haptics> haptics_;
    // Declared after the systems and services that its objects use while they unload.
    Scheduler scheduler_{*this};
    std::unique_ptr<Scene> scene_;
    std::vector<Build> builds_;
    const Build* pendingLoad_ = nullptr;
    std::uint64_t behaviourSequence_ = 0;
    bool quitRequested_ = false;
};

} // namespace tb
