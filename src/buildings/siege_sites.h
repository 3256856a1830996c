// Siege-engine sites: a 3 x 3 site (types 80-84) gathers engineers as its
// crew; each tick every crew member adds a point of progress, and when the
// progress passes the type's threshold the site turns into its engine.
#pragma once

#include <cstdint>

namespace vk {

// The constants of a site type; nullptr for any other building type.
struct SiegeSiteKind {
    int16_t type;
    int16_t threshold;  // the progress must exceed it
    int16_t engine;     // person type of the engine
    int16_t crew_size;
    int16_t group_type;
    bool crew_stays;  // a crew that is not full stays where it stands
};
const SiegeSiteKind* siege_site_kind(int32_t type);

// Engineers the site still wants: its type's crew size minus its crew;
// 0 for any other building.
int32_t siege_engine_crew_missing(int32_t slot);

}  // namespace vk
