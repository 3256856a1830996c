// Until the farm animals and the townsfolk get their own behaviours: the
// per-tick counts the lord's records need from the chicken, the mother and
// the child (none of them is population; the chickens and the families are
// balanced against these counts), then the shared minimum.
#pragma once

namespace vk {

void behave_chicken();
void behave_mother();
void behave_child();

}  // namespace vk
