// vk-fuzz-seeds KIT OUT: writes the seed corpus of every harness into
// OUT/<harness>/, from the data kit's files in KIT (as vk-datakit writes
// them) and, for the harnesses that read forms of their own, from the game's
// tables and writers. Each seed is a small valid case the fuzzer mutates.
#include "net/chore_types.h"
#include "net/packets.h"
#include "net/transport/link_frames.h"
#include "platform/input/ani_file.h"
#include "platform/savedata/implode.h"
#include "net/state_list.h"
#include "platform/savedata/save_chunk_table.h"
#include "platform/savedata/save_file_reader.h"
#include "platform/sprites/gm1_format.h"
#include "platform/text/fonts.h"
#include "ui/settings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <initializer_list>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

fs::path g_out;
int g_written = 0;

void put(const std::string& harness, const std::string& name, const Bytes& bytes) {
    const fs::path dir = g_out / harness;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ++g_written;
}

bool read(const fs::path& path, Bytes& out, size_t limit = SIZE_MAX) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    if (out.size() > limit) out.resize(limit);
    return true;
}

void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Files of a kit folder with an extension, smallest first, at most `count`
// of them and none larger than `limit` bytes.
std::vector<fs::path> kit_files(const fs::path& folder, const std::string& extension, size_t count, uintmax_t limit) {
    std::vector<fs::path> found;
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator(folder, ignored))
        if (e.is_regular_file() && e.path().extension() == extension && e.file_size() <= limit)
            found.push_back(e.path());
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return std::make_pair(fs::file_size(a), a) < std::make_pair(fs::file_size(b), b);
    });
    if (found.size() > count) found.resize(count);
    return found;
}

void copy_kit_files(const std::string& harness, const fs::path& folder, const std::string& extension, size_t count,
                    uintmax_t limit, size_t keep = SIZE_MAX, uint8_t prefix = 0, bool with_prefix = false) {
    for (const fs::path& p : kit_files(folder, extension, count, limit)) {
        Bytes b;
        if (!read(p, b, keep)) continue;
        if (with_prefix) b.insert(b.begin(), prefix);
        put(harness, p.filename().string(), b);
    }
}

void gm1_seeds(const fs::path& kit) {
    copy_kit_files("gm1_file_fuzz", kit / "gm", ".gm1", 12, 32 * 1024);
    // The in-memory harness takes the file without its ten palettes.
    constexpr size_t head = offsetof(vk::Gm1Header, palettes);
    for (const fs::path& p : kit_files(kit / "gm", ".gm1", 12, 32 * 1024)) {
        Bytes b;
        if (!read(p, b) || b.size() < vk::GM1_HEADER_BYTES) continue;
        Bytes cut(b.begin(), b.begin() + head);
        cut.insert(cut.end(), b.begin() + vk::GM1_HEADER_BYTES, b.end());
        put("gm1_fuzz", p.filename().string(), cut);
    }
}

void cursor_seeds(const fs::path& kit) {
    copy_kit_files("ani_fuzz", kit, ".ani", 5, 1 << 20);
    int n = 0;
    for (const fs::path& p : kit_files(kit, ".ani", 5, 1 << 20)) {
        Bytes b;
        vk::AniAnimation ani;
        if (!read(p, b) || !vk::read_ani(b.data(), b.size(), ani)) continue;
        for (int32_t i = 0; i < ani.frame_count; ++i) {
            const auto* at = b.data() + ani.frame_offset[i];
            put("cursor_fuzz", "frame" + std::to_string(n++) + ".cur", Bytes(at, at + ani.frame_size[i]));
        }
    }
}

void act_seeds(const fs::path& kit) {
    const std::vector<fs::path> files = kit_files(kit / "gfx8", ".act", 6, 4096);
    for (size_t i = 0; i < files.size(); ++i) {
        Bytes b;
        if (!read(files[i], b)) continue;
        b.insert(b.begin(), static_cast<uint8_t>(i == 0 ? 0x3F : (1u << i) | 0x80));
        put("act_fuzz", files[i].filename().string(), b);
    }
    put("act_fuzz", "short", Bytes{0x21, 255, 0, 255, 1, 2, 3});
}

void save_seeds(const fs::path& kit) {
    for (const char* name : {"empty_100.map", "fixture_castle.map"}) {
        Bytes b;
        if (read(kit / "maps" / name, b)) {
            b.insert(b.begin(), 0x00);
            put("save_reader_fuzz", name, b);
        }
    }
    // Edits of a few chunks spread over the table: eight bytes of ones at the
    // chunk's start.
    const vk::SaveChunkTable& t = vk::g_save_chunk_table;
    int32_t k = 0;
    for (int32_t e = 0; e < t.count && e < 256; e += std::max(1, t.count / 10), ++k) {
        Bytes b = {0x80, static_cast<uint8_t>(k % 2 ? 0x80 : 0x00), static_cast<uint8_t>(e), 0x00};
        put32(b, 0);
        b.push_back(8);
        b.insert(b.end(), 8, 0x01);
        put("save_reader_fuzz", "chunk" + std::to_string(t.entries[e].id) + "_" + std::to_string(e), b);
    }
    put("save_reader_fuzz", "fresh_game", Bytes{0x80, 0x00});
    // The after-load steps' harness takes the same forms; each of its runs
    // rebuilds the whole map, so it gets the files and three edits.
    for (const char* name : {"empty_100.map", "fixture_castle.map"}) {
        Bytes b;
        if (read(kit / "maps" / name, b)) {
            b.insert(b.begin(), 0x00);
            put("load_rebuild_fuzz", name, b);
        }
    }
    put("load_rebuild_fuzz", "fresh_game", Bytes{0x80, 0x00});
    for (int32_t e : {0, t.count / 3, 2 * t.count / 3}) {
        Bytes b = {0x80, 0x00, static_cast<uint8_t>(e), 0x00};
        put32(b, 0);
        b.push_back(8);
        b.insert(b.end(), 8, 0x01);
        put("load_rebuild_fuzz", "chunk" + std::to_string(t.entries[e].id), b);
    }
}

void world_tiles_seeds() {
    uint32_t r = 12345;
    auto next = [&] { return r = r * 1103515245u + 12345u; };
    // Patches in the middle, near a corner of the diamond and over its rim.
    const uint32_t centres[6] = {40200, 40399, 20100, 79000, 1000, 60300};
    for (int seed = 0; seed < 6; ++seed) {
        Bytes b;
        put16(b, 66);  // version 156
        b.push_back(static_cast<uint8_t>(2 * (seed % 4)));
        b.push_back(static_cast<uint8_t>(seed % 7));
        put32(b, centres[seed] + 80400u * static_cast<uint32_t>(37 * seed + 5));  // the quotient: the modes
        for (int k = 0; k < 4; ++k) put16(b, 6 + 9 * k + seed);
        for (int k = 0; k < 64; ++k) {
            put32(b, ((next() >> 8) % 192) | static_cast<uint32_t>(k % 4) << 16);
            put32(b, next() & ((1u << (seed * 5)) | 0x00FF0F0Fu));
        }
        put("world_tiles_fuzz", "tiles" + std::to_string(seed), b);
    }
}

void building_seeds() {
    for (int seed = 0; seed < 4; ++seed) {
        Bytes b;
        for (int k = 0; k < 8; ++k) {
            b.push_back(1);                                                   // state
            b.push_back(static_cast<uint8_t>(1 + (seed * 8 + k) * 3 % 100));  // type
            b.push_back(static_cast<uint8_t>(1 + k % 4));                     // owner
            b.push_back(3);                                                   // size
            put16(b, 120 + 6 * k);
            put16(b, 150 + 4 * seed);
            put16(b, 200);                              // hit points
            put16(b, 200);                              // maximum
            put16(b, 0);                                // burn counter
            put16(b, 0);                                // fire immunity
            put16(b, 40);                               // production period
            b.push_back(0);                             // link id
            b.push_back(static_cast<uint8_t>(k % 25));  // good
            b.push_back(static_cast<uint8_t>(5 * k));   // stock
            b.push_back(0);
            b.push_back(0);
            b.push_back(static_cast<uint8_t>(k % 3));  // house level
        }
        put("building_records_fuzz", "buildings" + std::to_string(seed), b);
    }
}

void explode_seeds() {
    std::vector<Bytes> samples;
    const std::string text = "The keep stands on the hill; the walls run down to the river and the river to the sea.";
    samples.emplace_back(text.begin(), text.end());
    Bytes ramp(600);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i * 7 % 251);
    samples.push_back(ramp);
    samples.push_back(Bytes(2000, 0));
    int n = 0;
    for (const Bytes& s : samples)
        for (int mode : {0, 1})
            for (int dict : {4, 5, 6}) {
                Bytes packed;
                if (vk::implode(s.data(), s.size(), mode, dict, packed) != vk::IMPLODE_OK) continue;
                const size_t cap = (s.size() + 3) / 4;
                Bytes b = {static_cast<uint8_t>(cap >> 8), static_cast<uint8_t>(cap)};
                b.insert(b.end(), packed.begin(), packed.end());
                put("explode_fuzz", "sample" + std::to_string(n++), b);
            }
}

// The chore harness's input: a mode byte, then records of type, sender,
// tick, length byte (0: the type's own length) and payload.
void chore_seeds() {
    for (uint8_t mode : {0, 1, 2}) {
        Bytes all = {mode};
        for (int32_t type = 0; type < vk::CHORE_TYPE_COUNT; ++type) {
            const vk::ChoreTypeInfo* info = vk::chore_type_info(type);
            Bytes b = {static_cast<uint8_t>(type), 0, 5, 0};
            b.insert(b.end(), static_cast<size_t>(info->length), 0);
            Bytes one = {mode};
            one.insert(one.end(), b.begin(), b.end());
            put("chore_fuzz", "mode" + std::to_string(mode) + "_type" + std::to_string(type), one);
            if (info->length <= 64) all.insert(all.end(), b.begin(), b.end());
        }
        put("chore_fuzz", "mode" + std::to_string(mode) + "_all_short_types", all);
    }
    // Commands naming lord 1's buildings (slot n, serial n): the fletcher 1,
    // house 2, tower 3, gate 4, drawbridge 5, dog cage 6; sent by lord 1.
    auto command = [](Bytes& b, int32_t type, std::initializer_list<std::pair<uint32_t, int>> fields) {
        b.insert(b.end(), {static_cast<uint8_t>(type), 0, 1, 0});
        for (const auto& [v, n] : fields)
            for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    Bytes b = {0};
    command(b, vk::CHORE_SET_PRODUCT, {{1, 2}, {18, 1}, {1, 4}});
    command(b, vk::CHORE_REPAIR_BUILDING, {{3, 2}, {10, 2}, {10, 2}, {3, 4}});
    command(b, vk::CHORE_OPEN_CLOSE_GATE, {{4, 2}, {1, 1}, {4, 4}});
    command(b, vk::CHORE_SET_DRAWBRIDGE, {{5, 2}, {1, 1}, {5, 4}});
    command(b, vk::CHORE_RELEASE_DOGS, {{6, 2}, {6, 4}});
    command(b, vk::CHORE_SET_TAX, {{3, 1}});
    command(b, vk::CHORE_TRADE, {{0, 1}, {2, 1}});
    command(b, vk::CHORE_RECRUIT, {{22, 1}});
    command(b, vk::CHORE_PLACE_BUILDING, {{140, 2}, {200, 2}, {51, 2}, {3, 1}, {0, 1}, {0, 2}});
    command(b, vk::CHORE_BUILD_WALL_LINE, {{140, 2}, {210, 2}, {150, 2}, {210, 2}, {25, 1}, {11, 2}});
    command(b, vk::CHORE_PLACE_ENGINE, {{155 * 8, 2}, {121 * 8, 2}, {8, 2}, {41, 1}});
    command(b, vk::CHORE_DEMOLISH, {{2, 2}, {50, 1}, {2, 4}});
    put("chore_fuzz", "lord1_buildings", b);
    b[0] = 1;
    command(b, vk::CHORE_BRUSH_RAISE_LOWER, {{200, 2}, {200, 2}, {3, 1}, {4, 1}});
    command(b, vk::CHORE_EDITOR_PLANT, {{210, 2}, {200, 2}, {1, 1}, {2, 1}});
    command(b, vk::CHORE_BRUSH_FILL, {{220, 2}, {200, 2}, {5, 2}});
    put("chore_fuzz", "editor_lord1_buildings", b);
}

void video_seeds() {
    struct Plan {
        int w, h, num, den, x, y, flags;
    };
    const Plan plans[] = {
        {8, 4, 10, 1, 2, 3, 0}, {16, 12, 25, 2, -4, -3, 1}, {40, 30, 30, 1, 790, 590, 2}, {3, 3, 120, 1, 0, 0, 12}};
    int n = 0;
    for (const Plan& p : plans) {
        Bytes b;
        for (int v : {p.w, p.h, p.num, p.den, p.x, p.y}) put16(b, static_cast<uint32_t>(v) & 0xFFFF);
        b.push_back(static_cast<uint8_t>(p.flags));
        for (int k = 0; k < 40; ++k) {
            b.push_back(static_cast<uint8_t>(k % 5 == 0 ? 0x06 : 0x00));  // a decode, some with sound
            put16(b, static_cast<uint32_t>(0x1111 * (k % 7)));
            b.push_back(static_cast<uint8_t>(30 + k));  // a clock step
        }
        put("video_fuzz", "video" + std::to_string(n++), b);
    }
}

// The settings file of a fresh program (one address of the history as long
// as it may be), cut short, and with values out of range (a game speed, a
// volume, an autosave interval, a level).
void settings_seeds() {
    vk::SettingsValues v;
    std::snprintf(v.player_name, sizeof v.player_name, "Lord of the Fens");
    std::snprintf(v.address, sizeof v.address, "192.168.0.7");
    std::snprintf(v.address_history[0], sizeof v.address_history[0], "10.0.0.1");
    // A history entry keeps all 20 characters, with no end in the file.
    std::snprintf(v.address_history[1], sizeof v.address_history[1], "192.168.100.200.1234");
    const Bytes whole = vk::settings_to_bytes(v);
    put("settings_fuzz", "settings", whole);
    put("settings_fuzz", "settings_short", Bytes(whole.begin(), whole.begin() + 300));
    Bytes bad = whole;
    for (size_t at : {offsetof(vk::SettingsRecord, game_speed), offsetof(vk::SettingsRecord, music_volume),
                      offsetof(vk::SettingsRecord, autosave_minutes), offsetof(vk::SettingsRecord, levels) + 8})
        bad[at] = 0xEE;
    put("settings_fuzz", "settings_out_of_range", bad);
}

void message_library_seeds(const fs::path& kit) {
    Bytes mlb;
    if (!read(kit / "valdremark.mlb", mlb)) return;
    put("message_library_fuzz", "valdremark.mlb", mlb);
    put("message_library_fuzz", "start", Bytes(mlb.begin(), mlb.begin() + std::min<size_t>(mlb.size(), 2000)));
}

void file_list_seeds(const fs::path& kit) {
    std::vector<std::string> names;
    for (const fs::path& p : kit_files(kit / "maps", ".map", 8, UINTMAX_MAX)) names.push_back(p.stem().string());
    names.push_back("Castle \xC3\xA9t\xC3\xA9");  // UTF-8 inside the code page
    names.push_back("bad \xFF\xFE bytes");        // not UTF-8
    names.push_back("back\\slash");
    names.push_back("\xE2\x82\xAC euro");     // in the code page as 0x80
    names.push_back("\xE4\xB8\xAD outside");  // outside the code page
    names.push_back(std::string(79, 'm'));
    names.push_back(std::string(120, 'n'));
    Bytes b;
    for (size_t i = 0; i < names.size(); ++i) {
        b.push_back(static_cast<uint8_t>(i % 3 == 2 ? 1 : 0));  // mostly ".map"
        b.push_back(static_cast<uint8_t>(i % 2));
        b.push_back(static_cast<uint8_t>(names[i].size()));
        b.insert(b.end(), names[i].begin(), names[i].end());
    }
    put("file_list_fuzz", "names", b);
}

// The link relay harness's input: operations on connections (see its
// header): a session of three machines joining, pinging, answering and
// ordering, one of a machine that never says hello, and one of a welcomed
// machine that never joins, with time going by.
void link_relay_seeds() {
    auto packet = [](Bytes& b, uint8_t connection, uint8_t destination, uint8_t kind) {
        b.insert(b.end(), {7, connection, destination, kind});
    };
    Bytes play;
    for (uint8_t c = 0; c < 3; ++c) {
        play.insert(play.end(), {0, c, 6, c, 0});
        packet(play, c, 0, 0);  // join
    }
    packet(play, 0, 0, 1);                             // id 2 pings
    packet(play, 1, 2, 2);                             // id 3 answers it
    packet(play, 2, 2, 2);                             // id 4 answers it
    packet(play, 1, 0, 3);                             // a heartbeat
    packet(play, 2, 0, 4);                             // a lock-step order
    packet(play, 2, 3, 4);                             // ... to one machine: a fault
    play.insert(play.end(), {4, 0, 0, 2, 0, 126, 1});  // the host pings
    packet(play, 0, 1, 2);                             // id 2 answers the host
    play.insert(play.end(), {3, 0x40, 0x00});          // a second later
    play.insert(play.end(), {5, 3, 63});               // the host removes id 3
    put("link_relay_fuzz", "three_players", play);

    Bytes silent = {0, 5, 3, 0x40, 0x01, 0, 6};  // connected, 5 s go by, another comes
    put("link_relay_fuzz", "no_hello", silent);
    Bytes guest = {0, 0, 6, 0, 0};
    for (int i = 0; i < 8; ++i) guest.insert(guest.end(), {3, 0xFF, 0x01});  // a minute and more
    put("link_relay_fuzz", "welcomed_never_joins", guest);

    // Raw frames: a data frame of header only, a long one, one of no kind.
    Bytes raw = {0, 1, 6, 1, 0};
    raw.insert(raw.end(), {1, 1, 0, 5, 0, vk::FRAME_DATA, 0, 0, 0, 0});
    raw.insert(raw.end(), {0, 2, 6, 2, 0, 1, 2, 2, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    raw.insert(raw.end(), {1, 2, 3, 6, 0, vk::FRAME_DATA, 0, 0, 0, 0, 0});
    put("link_relay_fuzz", "raw_frames", raw);
}

// The packets harness's input: a mode, then records of kind, sender,
// reason, length (u16) and bytes.
void packets_seeds() {
    auto record = [](Bytes& b, uint8_t kind, uint8_t sender, const Bytes& packet) {
        b.insert(b.end(), {kind, sender, 0});
        put16(b, static_cast<uint32_t>(packet.size()));
        b.insert(b.end(), packet.begin(), packet.end());
    };
    auto command = [](int32_t type, int32_t tick, size_t length) {
        Bytes payload(length, 0);
        Bytes out(vk::PACKET_BUFFER_BYTES);
        const int32_t n = vk::build_command_packet(type, tick, payload.data(), static_cast<int32_t>(length), out.data(),
                                                   static_cast<int32_t>(out.size()));
        out.resize(static_cast<size_t>(n > 0 ? n : 0));
        return out;
    };
    for (uint8_t mode : {0x03, 0x02, 0x00, 0x07}) {
        Bytes b = {mode};
        for (int32_t tick = 0; tick <= 60; tick += 20)
            record(b, 0, 1, {vk::CHORE_HEARTBEAT, static_cast<uint8_t>(tick), static_cast<uint8_t>(tick >> 8), 0, 2});
        record(b, 0, 2, {vk::PACKET_PING, 7});
        record(b, 0, 2, {vk::PACKET_PING_REPLY, 7});
        record(b, 0, 1, command(vk::CHORE_SET_TAX, 90, 1));
        record(b, 1, 2, command(vk::CHORE_SEND_SELECTION, 95, 202));
        record(b, 0, 3, command(vk::CHORE_CLIENT_HELLO, 0, 0));
        record(b, 5, 2, {});
        record(b, 6, 0, {});
        put("packets_fuzz", "session_mode" + std::to_string(mode), b);
    }
    // One command of every type at its own length, from player 2 of a host.
    Bytes all = {0x03};
    for (int32_t type = 0; type < vk::CHORE_TYPE_COUNT; ++type) {
        const vk::ChoreTypeInfo* info = vk::chore_type_info(type);
        if (info->flow == vk::CHORE_FLOW_NONE || type < vk::CHORE_CLIENT_HELLO || info->length > 1100) continue;
        record(all, 0, 1,
               command(type, info->flow == vk::CHORE_FLOW_LOCKSTEP ? 30 : 0, static_cast<size_t>(info->length)));
    }
    put("packets_fuzz", "every_type", all);
}

// The hotspot harness's input: the kit's picture as runs, and a few of its
// rows repeated over the picture.
void campaign_hotspot_seeds(const fs::path& kit) {
    Bytes picture;
    constexpr size_t head = 1078, pixels = 800 * 600;
    if (!read(kit / "gfx8" / "campaign_map_england_hotspots.bmp", picture) || picture.size() < head + pixels) return;
    auto runs_of = [&](size_t from, size_t count) {
        Bytes b = {0x01};
        b.insert(b.end(), picture.begin(), picture.begin() + head);
        for (size_t at = from; at < from + count;) {
            size_t n = 1;
            while (n < 256 && at + n < from + count && picture[head + at + n] == picture[head + at]) ++n;
            b.push_back(static_cast<uint8_t>(n - 1));
            b.push_back(picture[head + at]);
            at += n;
        }
        return b;
    };
    put("campaign_hotspots_fuzz", "hotspots_runs", runs_of(0, pixels));
    put("campaign_hotspots_fuzz", "rows300", runs_of(300 * 800, 2400));
    put("campaign_hotspots_fuzz", "rows450", runs_of(450 * 800, 2400));
    put("campaign_hotspots_fuzz", "short_file", Bytes(picture.begin(), picture.begin() + 2000));
}

}  // namespace

// The text table with each group's first three strings only (the harness
// looks up at most those), copied from the kit's table with the NULs between
// them: every look-up, measure and draw of the whole table at a fiftieth of
// its size. Empty when the table is too short for its offsets.
Bytes first_strings_of_each_group(const Bytes& tex) {
    const size_t head = static_cast<size_t>(vk::TEXT_FILE_OFFSETS_BYTES);
    if (tex.size() < head) return {};
    const size_t units = (tex.size() - head) / 2;
    auto unit = [&](size_t i) { return static_cast<uint16_t>(tex[head + 2 * i] | tex[head + 2 * i + 1] << 8); };
    Bytes offsets, area;
    for (int32_t g = 0; g < vk::TEXT_GROUPS; ++g) {
        const size_t at = static_cast<size_t>(g) * 4;
        size_t p = static_cast<size_t>(tex[at] | tex[at + 1] << 8 | tex[at + 2] << 16) |
                   static_cast<size_t>(tex[at + 3]) << 24;
        put32(offsets, static_cast<uint32_t>(area.size() / 2));
        for (int32_t k = 0; k < 3 && p < units; ++k) {
            while (p < units && unit(p) != 0) put16(area, unit(p++));
            while (p < units && unit(p) == 0) put16(area, unit(p++));
        }
    }
    Bytes table = offsets;
    table.insert(table.end(), area.begin(), area.end());
    put16(table, 0);
    return table;
}

// The kit's maps as the scenario harness reads them, and each again as a
// file of only the chunks it reads (the briefing's events, their count and
// states, the start date, the custom list's two troop chunks), written by
// the game's writer: the same checks of the container and the owners at a
// hundredth of a whole map's bytes.
void scenario_chunk_seeds(const fs::path& kit) {
    copy_kit_files("scenario_chunks_fuzz", kit / "maps", ".map", 6, 1 << 20);
    static constexpr uint16_t IDS[] = {1062, 1063, 1064, 1056, 1057, 1059, 1067};
    const vk::SaveChunkTable& all = vk::g_save_chunk_table;
    auto* few = new vk::SaveChunkTable();
    for (uint16_t id : IDS) {
        const int32_t e = all.find(id);
        if (e < 0) continue;
        const vk::SaveChunkEntry& entry = all.entries[e];
        few->add(entry.target, entry.id, entry.size, entry.compressed != 0, entry.flag);
    }
    auto* reader = new vk::SaveFileReader();
    for (const fs::path& p : kit_files(kit / "maps", ".map", 6, 1 << 20)) {
        Bytes b, out;
        if (!read(p, b)) continue;
        bool loaded = true;
        for (uint16_t id : IDS) loaded = loaded && reader->load_save_chunk_from(b.data(), b.size(), all, id) >= 0;
        if (loaded && reader->build_saved_game(*few, out) == vk::SAVE_OK)
            put("scenario_chunks_fuzz", "chunks_of_" + p.filename().string(), out);
    }
    delete reader;
    delete few;
}

// The kit's help file cut to the sections the help harness reads: the
// first eight (the main page and the pages its first links name) and the
// granary's page, a few kilobytes beside the whole file's 150. The sections
// are found by their "<section " tags in the UTF-16 text.
void help_seeds(const fs::path& kit) {
    Bytes file;
    if (!read(kit / "help" / "valdremark_help.hlp", file) || file.size() < 4) return;
    const std::u16string tag = u"<section ";
    std::vector<size_t> starts;  // byte offsets of the section tags
    for (size_t p = 2; p + 2 * tag.size() <= file.size(); p += 2) {
        bool match = true;
        for (size_t k = 0; k < tag.size() && match; ++k)
            match = file[p + 2 * k] == static_cast<uint8_t>(tag[k]) && file[p + 2 * k + 1] == 0;
        if (match) starts.push_back(p);
    }
    if (starts.size() < 9) return;
    starts.push_back(file.size());
    const char* granary = "st19_granary.hlp";
    Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(starts[8]));
    for (size_t i = 8; i + 1 < starts.size(); ++i) {
        bool named = true;
        for (size_t k = 0; granary[k] != 0 && named; ++k) {
            const size_t at = starts[i] + 2 * (tag.size() + k);
            named = at + 1 < file.size() && file[at] == static_cast<uint8_t>(granary[k]) && file[at + 1] == 0;
        }
        if (named)
            cut.insert(cut.end(), file.begin() + static_cast<std::ptrdiff_t>(starts[i]),
                       file.begin() + static_cast<std::ptrdiff_t>(starts[i + 1]));
    }
    put("help_markup_fuzz", "first_pages.hlp", cut);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vk-fuzz-seeds KIT OUT\n");
        return 2;
    }
    const fs::path kit = argv[1];
    g_out = argv[2];
    if (!fs::is_directory(kit / "gm")) {
        std::fprintf(stderr, "vk-fuzz-seeds: %s is not a data kit folder\n", argv[1]);
        return 1;
    }
    gm1_seeds(kit);
    copy_kit_files("tgx_fuzz", kit / "gfx", ".tgx", 6, 64 * 1024);
    copy_kit_files("tgx_fuzz", kit / "gfx8", ".tgx", 4, 64 * 1024);
    cursor_seeds(kit);
    act_seeds(kit);
    copy_kit_files("volume_fuzz", kit / "fx", ".txt", 2, 1 << 20);
    copy_kit_files("help_markup_fuzz", kit / "help", ".hlp", 2, 1 << 24);
    help_seeds(kit);
    copy_kit_files("music_fuzz", kit / "fx" / "music", ".raw", 4, UINTMAX_MAX, 4096);
    copy_kit_files("wav_fuzz", kit / "fx", ".wav", 8, 16 * 1024);
    {
        Bytes tex;
        if (read(kit / "vk.tex", tex)) {
            put("text_fuzz", "vk.tex", tex);
            put("text_fuzz", "vk_start.tex", Bytes(tex.begin(), tex.begin() + std::min<size_t>(tex.size(), 4000)));
            const Bytes compact = first_strings_of_each_group(tex);
            if (!compact.empty()) put("text_fuzz", "vk_first_strings.tex", compact);
        }
    }
    save_seeds(kit);
    world_tiles_seeds();
    building_seeds();
    explode_seeds();
    chore_seeds();
    video_seeds();
    file_list_seeds(kit);
    settings_seeds();
    message_library_seeds(kit);
    scenario_chunk_seeds(kit);
    copy_kit_files("video_file_fuzz", kit / "binks", ".bik", 4, 256 * 1024);
    link_relay_seeds();
    packets_seeds();
    campaign_hotspot_seeds(kit);
    std::printf("vk-fuzz-seeds: %d seeds written to %s\n", g_written, argv[2]);
    return 0;
}
