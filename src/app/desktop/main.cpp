// The desktop front-end: the game in an SDL2 window with an OpenGL 3.3 core context. One
// World::tick per frame with the real frame time; input is reported between ticks; the sound
// is mixed on this thread and queued to the audio device every frame.

#include "app/desktop/Options.hpp"
#include "app/desktop/Png.hpp"
#include "autoplay/ScreenshotScript.hpp"
#include "content/Build.hpp"
#include "platform/World.hpp"
#include "platform/services/Links.hpp"
#include "platform/services/Network.hpp"
#include "platform/services/Preferences.hpp"
#include "render/FrameStep.hpp"
#include "render/Renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();

constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;
constexpr double kQueueSeconds = 0.06; // sound kept queued ahead of the device
constexpr float kStickDeadZone = 0.2f;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double cpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::optional<tb::Key> keyOf(SDL_Keycode k)
{
    using tb::Key;
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_j: return Key::J;
    case SDLK_k: return Key::K;
    case SDLK_l: return Key::L;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_F3: return Key::F3;
    case SDLK_F11: return Key::F11;
    default: return std::nullopt;
    }
}

std::optional<tb::Key> keyOf(SDL_GameControllerButton b)
{
    using tb::Key;
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return Key::J; // punch
    case SDL_CONTROLLER_BUTTON_B: return Key::K; // kick
    case SDL_CONTROLLER_BUTTON_X: return Key::L;
    case SDL_CONTROLLER_BUTTON_Y: return Key::Space;
    case SDL_CONTROLLER_BUTTON_START: return Key::Enter;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    default: return std::nullopt;
    }
}

// The window, its GL context and the devices around it.
class Desktop {
public:
    explicit Desktop(const tb::desktop::Options& options) : options_(options), overlay_(options.frameTimes) {}
    ~Desktop()
    {
        renderer_.reset();
        for (auto& [id, pad] : pads_)
            SDL_GameControllerClose(pad);
        if (audio_)
            SDL_CloseAudioDevice(audio_);
        if (context_)
            SDL_GL_DeleteContext(context_);
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool open(std::string& error);
    int run();

private:
    void setUpWorld();
    bool touchScreen() const;
    // One frame: the device's facts, then the shared frame step for `realSeconds`.
    tb::FrameStep::Times step(double realSeconds);
    void openAudio();
    void pumpAudio();
    void handle(const SDL_Event& e);
    void toggleFullscreen();
    glm::ivec2 drawable() const;
    glm::vec2 windowToPixels(int x, int y) const;
    void frameTimes(double frameSeconds, double tickSeconds, double drawSeconds);
    int runScript();
    int runBench();
    int runPlay();

    const tb::desktop::Options& options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_AudioDeviceID audio_ = 0;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    std::unique_ptr<tb::Renderer> renderer_;
    std::unique_ptr<tb::World> world_;
    std::unique_ptr<tb::FrameStep> frameStep_;
    bool running_ = true;
    bool sleepPaced_ = false; // no vsync: the loop sleeps to 60 frames a second instead
    bool overlay_ = false; // the frame-time panel
    double overlayClock_ = 0.0;
    int overlayFrames_ = 0;
    double overlayFrameSum_ = 0.0, overlayTickSum_ = 0.0, overlayDrawSum_ = 0.0, overlayWorst_ = 0.0;
    std::string overlayText_ = "frame times: measuring";
    std::vector<float> mixBuffer_;
};

bool Desktop::open(std::string& error)
{
    if (options_.script || options_.benchFrames > 0)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const Uint32 systems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (options_.script ? 0u : SDL_INIT_GAMECONTROLLER);
    if (SDL_Init(systems) != 0) {
        error = std::string("SDL_Init: ") + SDL_GetError();
        return false;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Turnbuckle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.size.x,
                               options_.size.y, flags);
    if (!window_) {
        error = std::string("SDL_CreateWindow: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    // Vsync, unless asked not to (the benchmark measures without it).
    const bool vsync = options_.vsync && options_.benchFrames == 0 && !options_.script;
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync) {
        std::fprintf(stderr, "turnbuckle-desktop: warning: no vsync (%s); frames are paced at 60 a second\n",
                     SDL_GetError());
        sleepPaced_ = true;
    }
    renderer_ = std::make_unique<tb::Renderer>();
    if (!renderer_->ok()) {
        error = "the renderer: " + renderer_->error();
        return false;
    }
    setUpWorld();
    return true;
}

void Desktop::setUpWorld()
{
    world_ = std::make_unique<tb::World>();
    tb::World& w = *world_;
    w.log().setSink([](const tb::Log::Line& line) {
        if (line.level == tb::Log::Level::Info)
            return;
        std::fprintf(stderr, "turnbuckle-desktop: %s%s\n",
                     line.level == tb::Log::Level::Warning ? "warning: " : "content error: ", line.text.c_str());
    });
    w.random().reseed(options_.seed);
    // The script keeps away from the player's store unless one is named.
    if (options_.prefs || !options_.script)
        w.setPreferences(std::make_unique<tb::Preferences>(
            w.log(), options_.prefs ? std::filesystem::path(*options_.prefs) : tb::Preferences::defaultFile()));
    if (!options_.script) {
        w.setLinks(std::make_unique<tb::SystemLinks>(w.log()));
        w.setNetwork(std::make_unique<tb::SystemNetwork>());
    }
    w.input().setScreenSize(drawable());
    tb::addBuild(w);
    frameStep_ = std::make_unique<tb::FrameStep>(w, *renderer_);
}

void Desktop::openAudio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "turnbuckle-desktop: warning: no sound (%s)\n", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    want.callback = nullptr; // queued from the main thread
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audio_) {
        std::fprintf(stderr, "turnbuckle-desktop: warning: no sound (%s)\n", SDL_GetError());
        return;
    }
    world_->audio().setPulledByOutput(true);
    SDL_PauseAudioDevice(audio_, 0);
}

void Desktop::pumpAudio()
{
    if (!audio_)
        return;
    const int frameBytes = static_cast<int>(sizeof(float)) * kChannels;
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(audio_)) / frameBytes;
    const int target = static_cast<int>(kQueueSeconds * kSampleRate);
    if (queued >= target)
        return;
    const int frames = target - queued;
    mixBuffer_.assign(static_cast<std::size_t>(frames) * kChannels, 0.0f);
    world_->audio().mix(mixBuffer_.data(), frames, kSampleRate, kChannels);
    SDL_QueueAudio(audio_, mixBuffer_.data(), static_cast<Uint32>(mixBuffer_.size() * sizeof(float)));
}

// The device's touch screen, as the fight's controls are chosen from it: as the command line
// says, else whether the system has one (asked every frame, so a screen plugged in later
// counts). The screenshot script shows the phone's controls unless asked otherwise.
bool Desktop::touchScreen() const
{
    if (options_.controls)
        return *options_.controls == tb::desktop::Controls::Touch;
    return options_.script || SDL_GetNumTouchDevices() > 0;
}

tb::FrameStep::Times Desktop::step(double realSeconds)
{
    world_->input().setTouchScreen(touchScreen());
    return frameStep_->step(realSeconds, drawable(), overlay_ ? std::string_view(overlayText_) : std::string_view());
}

glm::ivec2 Desktop::drawable() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

// Window coordinates (top-left origin, points) to drawable pixels with the origin bottom-left.
glm::vec2 Desktop::windowToPixels(int x, int y) const
{
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const glm::ivec2 d = drawable();
    const float sx = ww > 0 ? static_cast<float>(d.x) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(d.y) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(d.y) - static_cast<float>(y) * sy};
}

void Desktop::toggleFullscreen()
{
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Desktop::handle(const SDL_Event& e)
{
    tb::Input& in = world_->input();
    switch (e.type) {
    case SDL_QUIT: running_ = false; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat)
            break;
        const bool down = e.type == SDL_KEYDOWN;
        if (down && e.key.keysym.sym == SDLK_F11)
            toggleFullscreen();
        if (down && e.key.keysym.sym == SDLK_F3)
            overlay_ = !overlay_;
        if (auto k = keyOf(e.key.keysym.sym))
            down ? in.pressKey(*k) : in.releaseKey(*k);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // A touch screen's fingers come as touch events; SDL's copies of them as a mouse are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            break;
        if (e.type == SDL_MOUSEBUTTONDOWN)
            in.pressMouse(windowToPixels(e.button.x, e.button.y));
        else
            in.releaseMouse(windowToPixels(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            break;
        in.moveMouse(windowToPixels(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const glm::ivec2 d = drawable();
        const glm::vec2 p{e.tfinger.x * static_cast<float>(d.x), (1.0f - e.tfinger.y) * static_cast<float>(d.y)};
        if (e.type == SDL_FINGERDOWN) {
            const int id = nextFinger_++;
            fingers_[e.tfinger.fingerId] = id;
            in.touchDown(id, p);
            break;
        }
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it == fingers_.end())
            break;
        if (e.type == SDL_FINGERMOTION) {
            in.touchMove(it->second, p);
        } else {
            in.touchUp(it->second, p);
            fingers_.erase(it);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            std::fprintf(stderr, "turnbuckle-desktop: gamepad %s\n", SDL_GameControllerName(pad));
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            in.setAxis("Horizontal", 0.0f);
            in.setAxis("Vertical", 0.0f);
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        float v = static_cast<float>(e.caxis.value) / 32767.0f;
        v = std::clamp(v, -1.0f, 1.0f);
        if (std::abs(v) < kStickDeadZone)
            v = 0.0f;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            in.setAxis("Horizontal", v);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            in.setAxis("Vertical", -v); // the stick's y grows downwards
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto k = keyOf(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
            e.type == SDL_CONTROLLERBUTTONDOWN ? in.pressKey(*k) : in.releaseKey(*k);
        break;
    default: break;
    }
}

// The frame-time panel's figures, over the last whole second: frames a second, the frame's
// time (mean and worst), and the parts of it spent in the tick and in drawing.
void Desktop::frameTimes(double frameSeconds, double tickSeconds, double drawSeconds)
{
    ++overlayFrames_;
    overlayFrameSum_ += frameSeconds;
    overlayTickSum_ += tickSeconds;
    overlayDrawSum_ += drawSeconds;
    overlayWorst_ = std::max(overlayWorst_, frameSeconds);
    overlayClock_ += frameSeconds;
    if (overlayClock_ < 1.0)
        return;
    const double n = overlayFrames_;
    char text[256];
    std::snprintf(text, sizeof text, "%.0f fps\nframe %.1f ms (worst %.1f)\ntick %.2f ms\ndraw %.2f ms", n / overlayClock_,
                  1000.0 * overlayFrameSum_ / n, 1000.0 * overlayWorst_, 1000.0 * overlayTickSum_ / n,
                  1000.0 * overlayDrawSum_ / n);
    overlayText_ = text;
    overlayClock_ = overlayFrameSum_ = overlayTickSum_ = overlayDrawSum_ = overlayWorst_ = 0.0;
    overlayFrames_ = 0;
}

int Desktop::runPlay()
{
    openAudio();
    world_->loadScene(tb::scenes::SplashBuildIndex);
    Clock::time_point last = Clock::now();
    while (running_) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            handle(e);
        if (!running_)
            break;
        const Clock::time_point now = Clock::now();
        tb::FrameStep::Times times = step(std::chrono::duration<double>(now - last).count());
        last = now;
        if (world_->quitRequested())
            break;
        const Clock::time_point swapStart = Clock::now();
        SDL_GL_SwapWindow(window_); // a software GL finishes the frame here: the drawing's share
        times.drawSeconds += secondsSince(swapStart);
        pumpAudio();
        frameTimes(times.dt, times.tickSeconds, times.drawSeconds);
        if (sleepPaced_) {
            const double left = 1.0 / 60.0 - secondsSince(now);
            if (left > 0.0)
                SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
    }
    return 0;
}

int Desktop::runScript()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(options_.out, ec);
    if (ec) {
        std::fprintf(stderr, "turnbuckle-desktop: cannot make %s: %s\n", options_.out.c_str(), ec.message().c_str());
        return 1;
    }
    tb::autoplay::ScreenshotScript script(*world_, options_.seed, touchScreen());
    world_->loadScene(tb::scenes::SplashBuildIndex);
    constexpr double kFrame = 1.0 / 60.0;
    std::uint64_t frame = 0;
    while (running_ && !script.done()) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT)
                running_ = false;
        // Game time by fixed frames, not the shared real-time step: the script draws only the
        // frames it keeps and a few for the window, as drawing every frame under a software
        // GL takes the run from seconds to minutes.
        world_->input().setTouchScreen(touchScreen());
        world_->input().setScreenSize(drawable());
        const Clock::time_point start = Clock::now();
        script.beforeTick();
        world_->tick(kFrame);
        const double tickSeconds = secondsSince(start);
        const std::optional<std::string> moment = script.afterTick();
        if (const std::string why = script.problem(); !why.empty()) {
            std::string missing;
            for (const std::string& m : script.missing())
                missing += " " + m;
            std::fprintf(stderr, "turnbuckle-desktop: %s; not saved:%s\n", why.c_str(), missing.c_str());
            return 1;
        }
        // Drawing is what costs under a software renderer: every moment, and now and then
        // for the window.
        double drawSeconds = 0.0;
        if (moment || frame % 15 == 0) {
            const Clock::time_point drawStart = Clock::now();
            const glm::ivec2 d = drawable();
            renderer_->draw(world_->scene(), d.x, d.y);
            if (overlay_)
                renderer_->drawPanel(overlayText_, d.x, d.y);
            drawSeconds = secondsSince(drawStart);
            if (moment) {
                const std::string path = (fs::path(options_.out) / (*moment + ".png")).string();
                std::string error;
                if (!tb::desktop::writeFramebufferPng(path, d.x, d.y, error)) {
                    std::fprintf(stderr, "turnbuckle-desktop: %s\n", error.c_str());
                    return 1;
                }
                std::printf("screenshot %s (frame %llu, scene %s)\n", path.c_str(),
                            static_cast<unsigned long long>(frame), world_->scene().name().c_str());
                if (*moment == "fight") {
                    std::ofstream layout(fs::path(options_.out) / "fight.layout");
                    layout << "screen " << d.x << ' ' << d.y << '\n' << script.fightLayout();
                }
                std::fflush(stdout);
            }
            SDL_GL_SwapWindow(window_);
        }
        frameTimes(secondsSince(start), tickSeconds, drawSeconds);
        ++frame;
    }
    return script.done() ? 0 : 1;
}

int Desktop::runBench()
{
    world_->input().setTouchScreen(touchScreen());
    world_->loadSceneNow(tb::scenes::GamePlay);
    Clock::time_point last = Clock::now();
    double firstFrame = -1.0;
    int counted = 0;
    double wall = 0.0, cpu = 0.0;
    Clock::time_point wallStart{};
    double cpuStart = 0.0;
    double threadStart = 0.0;
    double threadCpu = 0.0;
    // The first frames stand the scene up and compile shaders; the figures leave them out.
    constexpr int kWarmUp = 10;
    for (int i = 0; i < options_.benchFrames + kWarmUp && running_; ++i) {
        if (i == kWarmUp) {
            wallStart = Clock::now();
            cpuStart = cpuSeconds();
            threadStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        }
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT)
                running_ = false;
        const Clock::time_point now = Clock::now();
        step(std::chrono::duration<double>(now - last).count());
        last = now;
        SDL_GL_SwapWindow(window_);
        if (firstFrame < 0.0)
            firstFrame = std::chrono::duration<double>(Clock::now() - kProcessStart).count();
        if (i >= kWarmUp)
            ++counted;
    }
    if (counted > 0) {
        wall = secondsSince(wallStart);
        cpu = cpuSeconds() - cpuStart;
        threadCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
    }
    const glm::ivec2 d = drawable();
    std::printf("bench: %d frames of %s at %dx%d, vsync off\n", counted, world_->scene().name().c_str(), d.x, d.y);
    std::printf("bench: %.1f frames per second (%.2f ms per frame wall)\n", counted / std::max(wall, 1e-9),
                1000.0 * wall / std::max(counted, 1));
    std::printf("bench: %.2f ms of CPU per frame (every thread of the process, the GL driver's included)\n",
                1000.0 * cpu / std::max(counted, 1));
    std::printf("bench: %.2f ms of CPU per frame on the game's thread (tick, draw calls, swap)\n",
                1000.0 * threadCpu / std::max(counted, 1));
    std::printf("bench: first frame drawn %.0f ms after start\n", 1000.0 * firstFrame);
    return 0;
}

int Desktop::run()
{
    if (options_.script)
        return runScript();
    if (options_.benchFrames > 0)
        return runBench();
    return runPlay();
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const tb::desktop::Parsed parsed = tb::desktop::parseOptions(args);
    if (parsed.help) {
        std::fputs(tb::desktop::usageText(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "turnbuckle-desktop: %s\n%s", parsed.error.c_str(), tb::desktop::usageText());
        return 2;
    }
    Desktop desktop(*parsed.options);
    std::string error;
    if (!desktop.open(error)) {
        std::fprintf(stderr, "turnbuckle-desktop: %s\n", error.c_str());
        return 1;
    }
    return desktop.run();
}
