// The floor a drawn frame stands on: a window the size of the game's, with the same kind of
// OpenGL 3.3 core context and no vsync, whose frames only clear the screen, wait for the
// driver and swap; it prints their times and the CPU time they take in every thread. A fight
// frame of `turnbuckle-desktop --bench-frames` at the same size, under the same X server, is
// measured against it.
//
//     xvfb-run -a -s "-screen 0 2340x1080x24" ./build/default/clear-swap-floor 300 2340x1080

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    int width = 1280, height = 720;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: clear-swap-floor [FRAMES] [WIDTHxHEIGHT]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "clear-swap-floor: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("clear-swap-floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "clear-swap-floor: no OpenGL 3.3 core window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    using Clock = std::chrono::steady_clock;
    const auto cpuSeconds = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
    };
    const double cpuStart = cpuSeconds();
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point start = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glViewport(0, 0, width, height);
        glClearColor(0.05f, 0.05f, 0.08f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        SDL_GL_SwapWindow(window);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double cpuMs = 1000.0 * (cpuSeconds() - cpuStart) / frames;
    std::sort(ms.begin(), ms.end());
    double sum = 0.0;
    for (double m : ms)
        sum += m;
    std::printf("floor: %d clear-and-swap frames at %dx%d\n", frames, width, height);
    std::printf("floor: %.2f ms of CPU per frame in every thread (the GL driver's included)\n", cpuMs);
    std::printf("floor: ms per frame       min   median     mean      max\n");
    std::printf("floor: frame        %9.3f%9.3f%9.3f%9.3f\n", ms.front(), ms[ms.size() / 2], sum / static_cast<double>(ms.size()), ms.back());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
