#include "platform/services/Haptics.hpp"

namespace tb {

Haptics::~Haptics() = default;

} // namespace tb
