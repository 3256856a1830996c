// The five workers who supply the armoury. The fletcher (type 4), the
// poleturner (18), the blacksmith (19) and the armourer (20) fetch wood or
// iron from a goods yard one unit at a time, work inside their workshop for
// one of its animation cycles and carry the product (plus the work bonus)
// to an armoury; the tanner (21) leads a cow of his lord to the tannery,
// slaughters it for three hides and makes one leather armour of each.
#pragma once

#include <cstdint>

namespace vk {

struct Chimp;

enum FletcherState : int16_t {
    FLETCHER_START = 0,
    FLETCHER_FETCHING = 1,
    FLETCHER_CARRYING_WOOD = 2,
    FLETCHER_WALK_HOME = 3,
    FLETCHER_MAKING = 4,
    FLETCHER_PREPARING = 5,
    FLETCHER_OUT = 6,
    FLETCHER_DELIVERING = 7,
    FLETCHER_IDLE = 8,
};

enum PoleturnerState : int16_t {
    POLETURNER_START = 0,
    POLETURNER_IDLE = 1,
    POLETURNER_FETCHING = 2,
    POLETURNER_CARRYING_WOOD = 3,
    POLETURNER_WALK_HOME = 4,
    POLETURNER_MAKING = 5,
    POLETURNER_PREPARING = 6,
    POLETURNER_OUT = 7,
    POLETURNER_DELIVERING = 8,
};

// The blacksmith and the armourer share their state numbers.
enum SmithState : int16_t {
    SMITH_START = 0,
    SMITH_CHOOSING = 1,
    SMITH_FETCHING = 2,
    SMITH_CARRYING_IRON = 3,
    SMITH_WALK_HOME = 4,
    SMITH_MAKING = 5,
    SMITH_PREPARING = 6,
    SMITH_OUT = 7,
    SMITH_DELIVERING = 8,
    SMITH_IDLE = 9,
};

enum TannerState : int16_t {
    TANNER_START = 0,
    TANNER_SHARPENING = 1,
    TANNER_FETCHING_COW = 2,
    TANNER_LEADING_COW = 3,
    TANNER_WALK_HOME = 4,
    TANNER_MAKING = 5,
    TANNER_PREPARING = 6,
    TANNER_OUT = 7,
    TANNER_DELIVERING = 8,
    TANNER_SLAUGHTERING = 9,
};

// The cow's states of the tanner's errand: led, waiting at the tannery,
// slaughtered.
constexpr int16_t COW_LED_BY_TANNER = 4;
constexpr int16_t COW_AT_TANNERY = 5;
constexpr int16_t COW_SLAUGHTERED = 6;

// Wood per product of the fletcher and the poleturner.
int32_t wood_per_product(int32_t good);
// Hides a slaughtered cow gives and the tannery holds.
constexpr int32_t TANNER_HIDES_PER_COW = 3;
// The ticks a worker waits inside between two work cycles.
constexpr int32_t WORKSHOP_INSIDE_WAIT = 30;

// The product a workshop worker carries out: his workshop's current
// product (the armourer's and tanner's one good); 0 for another type.
int32_t workshop_product_carried(const Chimp& c);

void behave_fletcher();
void behave_poleturner();
void behave_blacksmith();
void behave_armourer();
void behave_tanner();

}  // namespace vk
