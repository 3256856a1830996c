#include "people/townsfolk/townsfolk.h"

#include "buildings/lords.h"
#include "people/chimp_behaviours.h"
#include "people/chimp_update.h"
#include "people/chimps.h"

namespace vk {

namespace {

LordRecord* lord_of_current() {
    const Chimp* c = chimp_at(current_chimp);
    return c != nullptr ? g_lords_state.lord(c->player) : nullptr;
}

}  // namespace

// Until the families get their own walks: the per-tick counts the lord's
// records need (neither is population; the families are balanced against
// these counts), then the shared minimum.
void behave_mother() {
    if (LordRecord* l = lord_of_current()) {
        ++l->non_citizens;
        ++l->mothers;
    }
    behave_shared();
}

void behave_child() {
    if (LordRecord* l = lord_of_current()) {
        ++l->non_citizens;
        ++l->children;
    }
    behave_shared();
}

}  // namespace vk
