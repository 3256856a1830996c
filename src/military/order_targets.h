// What an order points at, in the form each order kind gives it: a tile
// index (the wall orders), a tile's x and y (the places fired at, dug, filled
// or oiled), a person or a building with its serial, a pitch ditch entry with
// its serial, or nothing. The pointer and the unit page make a group order
// only through the maker of its kind, which takes its kind's form; the
// command's check and the group read the same values back through the same
// table. A tile's x where an index is read does not compile.
#pragma once

#include "military/group_orders.h"

#include <cstdint>

namespace vk {

// A tile as one number (the row table's index of (x, y)).
struct TileIndex {
    int32_t value = -1;
    constexpr TileIndex() = default;
    explicit constexpr TileIndex(int32_t v) : value(v) {}
    friend constexpr bool operator==(TileIndex, TileIndex) = default;
};

// A tile as its x and y.
struct TilePlace {
    int32_t x = 0;
    int32_t y = 0;
    friend constexpr bool operator==(TilePlace, TilePlace) = default;
};

// A person of the person table (a soldier, an engine) and its serial.
struct PersonRef {
    int32_t slot = 0;
    int32_t serial = 0;
    friend constexpr bool operator==(PersonRef, PersonRef) = default;
};

// A building of the structure table and its serial.
struct BuildingRef {
    int32_t slot = 0;
    int32_t serial = 0;
    friend constexpr bool operator==(BuildingRef, BuildingRef) = default;
};

// A pitch ditch entry and its serial.
struct DitchRef {
    int32_t entry = 0;
    int32_t serial = 0;
    friend constexpr bool operator==(DitchRef, DitchRef) = default;
};

// The tile index of (x, y); -1 off the map.
TileIndex tile_index_of(TilePlace place);
// The x and y of a tile index on the map; false (and 0, 0) for any other.
bool place_of(TileIndex tile, TilePlace& place);

// The form of an order kind's target.
enum class TargetForm : uint8_t {
    UNKNOWN,   // no order kind: a command carrying it is refused
    NONE,      // the kind takes no target
    PERSON,    // a person and its serial; the flag rides along
    PLACE,     // tile x, tile y and the aim value
    BUILDING,  // a building and its serial
    TILE,      // one tile index
    DITCH,     // a pitch ditch entry and its serial
};

// The one table of the forms, by order kind.
constexpr TargetForm group_order_form(int32_t kind) {
    switch (kind) {
        case GROUP_ORDER_STOP:
        case GROUP_ORDER_UNIT_PAGE:
        case GROUP_ORDER_ARM_COW:
        case GROUP_ORDER_DISBAND:
        case GROUP_ORDER_STOP_AND_FORGET: return TargetForm::NONE;
        case GROUP_ORDER_ATTACK_PERSON:
        case GROUP_ORDER_CREW_ENGINE:
        case GROUP_ORDER_CREW_LEAVES:
        case GROUP_ORDER_COUNTER_ATTACK:
        case GROUP_ORDER_SHOOTERS_COUNTER_ATTACK: return TargetForm::PERSON;
        case GROUP_ORDER_FIRE_AT_PLACE:
        case GROUP_ORDER_DIG_MOAT:
        case GROUP_ORDER_FILL_MOAT:
        case GROUP_ORDER_POUR_OIL:
        case GROUP_ORDER_THROW_COW: return TargetForm::PLACE;
        case GROUP_ORDER_ATTACK_BUILDING:
        case GROUP_ORDER_ENTER_BUILDING:
        case GROUP_ORDER_DIG_TUNNEL:
        case GROUP_ORDER_ATTACK_BUILDING_ANY_OWNER:
        case GROUP_ORDER_ATTACK_BUILDING_MELEE: return TargetForm::BUILDING;
        case GROUP_ORDER_ATTACK_WALL:
        case GROUP_ORDER_LADDERS:
        case GROUP_ORDER_ATTACK_WALL_ANY_OWNER:
        case GROUP_ORDER_ATTACK_WALL_NO_ENGINES: return TargetForm::TILE;
        case GROUP_ORDER_FIRE_AT_DITCH: return TargetForm::DITCH;
        default: return TargetForm::UNKNOWN;
    }
}

// A group order as the command carries it: the kind and its three values
// (target, serial, flag). Made by `GroupOrder::at<KIND>` from its kind's
// form on the issuing side, or from the command's values on the receiving
// side; read back through the form's reader, which gives an empty value
// (tile -1, place (-1, -1), person 0) when the kind has another form.
class GroupOrder {
public:
    // The makers: each kind takes only its own form.
    template <int32_t K>
    requires(group_order_form(K) == TargetForm::NONE) static GroupOrder at() { return GroupOrder(K, 0, 0, 0); }
    template <int32_t K>
    requires(group_order_form(K) == TargetForm::PERSON) static GroupOrder at(PersonRef person, int32_t flag = 0) {
        return GroupOrder(K, person.slot, person.serial, flag);
    }
    template <int32_t K>
    requires(group_order_form(K) == TargetForm::PLACE) static GroupOrder at(TilePlace place, int32_t aim = 0) {
        return GroupOrder(K, place.x, place.y, aim);
    }
    template <int32_t K>
    requires(group_order_form(K) == TargetForm::BUILDING) static GroupOrder at(BuildingRef building) {
        return GroupOrder(K, building.slot, building.serial, 0);
    }
    template <int32_t K>
    requires(group_order_form(K) == TargetForm::TILE) static GroupOrder at(TileIndex tile) {
        return GroupOrder(K, tile.value, 0, 0);
    }
    template <int32_t K>
    requires(group_order_form(K) == TargetForm::DITCH) static GroupOrder at(DitchRef ditch) {
        return GroupOrder(K, ditch.entry, ditch.serial, 0);
    }
    // The command's values as they arrive, in its order.
    static GroupOrder from_wire(int32_t kind, int32_t target, int32_t serial, int32_t flag) {
        return GroupOrder(kind, target, serial, flag);
    }

    int32_t kind() const { return kind_; }
    TargetForm form() const { return group_order_form(kind_); }
    int32_t wire_target() const { return target_; }
    int32_t wire_serial() const { return serial_; }
    int32_t wire_flag() const { return flag_; }

    TileIndex tile() const { return form() == TargetForm::TILE ? TileIndex(target_) : TileIndex(); }
    TilePlace place() const { return form() == TargetForm::PLACE ? TilePlace{target_, serial_} : TilePlace{-1, -1}; }
    PersonRef person() const { return form() == TargetForm::PERSON ? PersonRef{target_, serial_} : PersonRef{}; }
    BuildingRef building() const {
        return form() == TargetForm::BUILDING ? BuildingRef{target_, serial_} : BuildingRef{};
    }
    DitchRef ditch() const { return form() == TargetForm::DITCH ? DitchRef{target_, serial_} : DitchRef{}; }
    // The aim value that rides with a place, or the flag of a person order.
    int32_t flag() const { return flag_; }

    friend bool operator==(const GroupOrder&, const GroupOrder&) = default;

private:
    GroupOrder(int32_t kind, int32_t target, int32_t serial, int32_t flag)
        : kind_(kind), target_(target), serial_(serial), flag_(flag) {}

    int32_t kind_ = 0;
    int32_t target_ = 0;
    int32_t serial_ = 0;
    int32_t flag_ = 0;
};

}  // namespace vk
