#pragma once

namespace tb {

class Scene;

// "Loading": a bar that fills for four seconds, then the fight.
void buildLoading(Scene& scene);

} // namespace tb
