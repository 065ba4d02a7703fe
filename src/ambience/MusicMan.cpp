#include "ambience/MusicMan.hpp"

#include "platform/World.hpp"

namespace tb {

void MusicMan::awake()
{
    AS = Ref<AudioSource>(object().get<AudioSource>());
    ID = world().random().range(0, static_cast<int>(MusicList.size()));
    // A source that a screen switches on before the scene starts plays the chosen track too.
    if (AS && !MusicList.empty())
        AS->clip = MusicList[static_cast<std::size_t>(ID)];
}

void MusicMan::start()
{
    if (MusicList.empty()) {
        world().log().contentError("MusicMan on '" + object().name() + "' has no music; give MusicList at least one clip");
        return;
    }
    if (!AS)
        return;
    AS->clip = MusicList[static_cast<std::size_t>(ID)];
    AS->play();
}

} // namespace tb
