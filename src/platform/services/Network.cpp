#include "platform/services/Network.hpp"

namespace tb {

Network::~Network() = default;

} // namespace tb
