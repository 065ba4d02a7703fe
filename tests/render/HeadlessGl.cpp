/*
 * Brings up a GL 3.3 core context on an EGL pbuffer with no window system, and tears it down
 * again. The constructor goes from display to configuration to surface to context and stops at the
 * first step that fails, leaving the reason in why_, which ok() tests. Handles obtained before a
 * failure stay in the members, so the destructor can release a half-built object too. Without
 * TB_HAVE_EGL the constructor just records a reason.
 */
#include "HeadlessGl.hpp"

#ifdef TB_HAVE_EGL
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif

namespace tb::test {

#ifdef TB_HAVE_EGL

HeadlessGl::HeadlessGl(glm::ivec2 screen)
{
    const auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display =
        platformDisplay ? platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        why_ = "no EGL display without a window system (Mesa's EGL, Debian package libegl1-mesa)";
        return;
    }
    // Stored only after eglInitialize has succeeded: the destructor returns early on a null
    // display_, so it won't terminate a display that was not initialised.
    display_ = display;
    const EGLint configWanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                   EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                   EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    if (!eglChooseConfig(display, configWanted, &config, 1, &configs) || configs < 1) {
        why_ = "no EGL configuration with colour, depth and stencil";
        return;
    }
    const EGLint size[] = {EGL_WIDTH, screen.x, EGL_HEIGHT, screen.y, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display, config, size);
    const EGLint core[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                           EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    if (surface_ == EGL_NO_SURFACE || !eglBindAPI(EGL_OPENGL_API) ||
        (context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, core)) == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, surface_, surface_, context_))
        why_ = "no GL 3.3 core context on an EGL pbuffer";
}

HeadlessGl::~HeadlessGl()
{
    if (!display_)
        return;
    // The context must stop being current first, because EGL puts off destroying a context or
    // surface that is still current on a thread.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_)
        eglDestroyContext(display_, context_);
    if (surface_)
        eglDestroySurface(display_, surface_);
    eglTerminate(display_);
}

#else

HeadlessGl::HeadlessGl(glm::ivec2) : why_("built without EGL (Debian package libegl-dev)") {}
HeadlessGl::~HeadlessGl() = default;

#endif

} // namespace tb::test
