#pragma once

namespace tb {

// Mixes every sound that plays; the desktop and web backends output it, headless runs keep it
// silent but observable.
class Mixer {
public:
    void reset() {}
};

} // namespace tb
