#include "content/Build.hpp"

#include "ambience/Disabler.hpp"
#include "ambience/ExitOut.hpp"
#include "ambience/IgnoreCollisions.hpp"
#include "ambience/MouseLock.hpp"
#include "ambience/SelfDestruct.hpp"
#include "platform/World.hpp"
#include "platform/physics/Collider.hpp"
#include "state/SceneNames.hpp"

namespace tb {
namespace {

// Until the menus exist, the first scene shows the small utility behaviours at work: a notice
// that switches itself off, a flash that removes itself, the back key and a hidden pointer.
void buildSplash(Scene& scene)
{
    Object& root = scene.create("Splash");
    root.add<ExitOut>();
    root.add<MouseLock>();

    Object& notice = scene.create("Notice", &root);
    notice.add<Disabler>().time = 1.11f;

    Object& flash = scene.create("Flash", &root);
    flash.add<SelfDestruct>().selfdestruct_in = 2.0f;

    Object& ring = scene.create("Ring", &root);
    ring.add<Collider>();
    Object& crowd = scene.create("Crowd", &root);
    crowd.add<Collider>();
    ring.add<IgnoreCollisions>().player = {Ref<Object>(crowd)};
}

} // namespace

void addBuild(World& world) { world.addScene(std::string(scenes::Splash), buildSplash); }

} // namespace tb
