/*
 * Schedules its own operation by name at start; the names in declare and invoke must match.
 */
#include "ambience/Disabler.hpp"

#include "platform/Object.hpp"

namespace tb {

void Disabler::declare(Operations& ops) { ops.on("Disabl", &Disabler::Disabl); }

void Disabler::start() { invoke("Disabl", time); }

void Disabler::Disabl() { object().setActive(false); }

} // namespace tb
