// gm1 sprite collections: a writer of the file format (data types 1 to 7),
// and the stand-in catalogue: every collection of the game's built-in list.
#pragma once

#include "platform/sprites/gm1_format.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk::datakit {

// A collection under construction; images are placed back to back from
// data offset 0.
class Gm1Writer {
public:
    explicit Gm1Writer(uint32_t data_type) : data_type_(data_type) {}

    int32_t anchor_x = 0;
    int32_t anchor_y = 0;
    uint16_t palettes[GM1_PALETTE_COUNT][256] = {};

    void add(const Gm1ImageHeader& header, const std::vector<uint8_t>& data);
    // An image that shares the previous image's data; its size is that of
    // image (its index + relative).
    void add_shared(Gm1ImageHeader header, int16_t relative);
    size_t image_count() const { return headers_.size(); }
    std::vector<uint8_t> bytes() const;

private:
    uint32_t data_type_;
    std::vector<Gm1ImageHeader> headers_;
    std::vector<uint32_t> offsets_;
    std::vector<uint32_t> sizes_;
    std::vector<uint8_t> data_;
};

// The palettes every palettised stand-in collection starts from: a grey
// ramp, white at index 1, the lord's colour in eight shades from index 2
// (one lord per palette), then ink, skin, brown and grey at 10 to 13.
// Indexes from 14 on are the collection's own.
void fill_base_palettes(Gm1Writer& g);

// The frames the catalogue gives a collection: a writer that rewrites one
// keeps its count, so that later collections keep their image numbers.
int catalogue_frames(std::string_view name);
// Writes gm/<name>.gm1 for every name of the built-in list.
bool write_sprite_collections(const std::string& data_folder);

}  // namespace vk::datakit
