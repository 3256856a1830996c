#include "buildings/building_handlers.h"

namespace vk {

void structure_handler_none() {}

namespace {

constexpr std::array<StructureHandler, BUILDING_TYPE_COUNT> make_handlers() {
    std::array<StructureHandler, BUILDING_TYPE_COUNT> h{};
    // The workshops, raw-material sites, food chain, stores, houses, services,
    // keeps, gates, towers, siege-engine sites, punishments and amenities
    // take their own handlers here as their behaviours are built.
    for (StructureHandler& e : h) e = structure_handler_none;
    return h;
}

}  // namespace

const std::array<StructureHandler, BUILDING_TYPE_COUNT> STRUCTURE_TYPE_HANDLERS = make_handlers();

}  // namespace vk
