// The wording of the stand-in text table, in readable form: one table per
// text group, each row an item number and its text. The kit writes every
// group of the table; an item that no row names is a single blank (see
// text_table_image.h).
//
// The texts are plain ASCII (the table is converted to the Western code
// page when the game reads it). A text that continues a line drawn by the
// game (a label followed by a number, a number followed by a unit) carries
// its own spaces where the game does not add a gap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vk::datakit {

struct TextItem {
    int32_t item;
    const char* text;
};

struct TextGroupSource {
    int32_t group;
    const TextItem* items;
    size_t count;
};

}  // namespace vk::datakit
