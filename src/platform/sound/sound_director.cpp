/*
 * Keeps the sound effects and the ambience of the map going. Effect requests made during a frame
 * only mark sample slots with a volume, a pan and a count; sound_frame_update then starts one
 * voice for each marked slot that is not already sounding and clears the marks. Ambient sources
 * are counted into counters over the same frame, and update_ambience turns the counts into levels,
 * picks a loop for each of two streams, fades some of them and empties the counters.
 * load_effect_tables fills the slots and base volumes that all this relies on, so it has to run
 * before effects can be heard.
 */
#include "platform/sound/sound_director.h"

#include "platform/core/random_table.h"
#include "platform/files/data_paths.h"
#include "platform/host_interface.h"
#include "platform/sound/sound_game_hooks.h"
#include "platform/sound/sound_system.h"
#include "platform/sprites/sprite_store.h"

#include <cstdio>
#include <cstring>

namespace vk {

// The constructor only stores the address of g_sound_system and calls nothing on it, so the sound
// system need not be constructed first.
SoundDirector g_sound_director;

// A slot number returned by the sample bank is used directly as an index into sample_slots, so
// both must have the same size.
static_assert(SOUND_SAMPLE_SLOTS == SAMPLE_SLOT_COUNT, "one sample slot per bank entry");

namespace {

constexpr long VOLUME_FILE_MAX = 1024L * 1024;  // a larger volume file is not read
constexpr int64_t NUMBER_MAX = 1000000;         // digit runs saturate here
constexpr int32_t FADE_LOOP_COUNT = 50;         // plays of a faded ambience loop

// Loops of the ambience table.
constexpr int32_t LOOP_WIND = 0, LOOP_GUST = 1, LOOP_SEA = 2, LOOP_FIRE = 3, LOOP_WATERFALL = 4, LOOP_STREAM = 5,
                  LOOP_BIRDS = 6;
// Loop kinds of the channels: the ambient source that chose them.
constexpr int32_t KIND_SEA = 2, KIND_WIND = 4, KIND_FIRE = 5, KIND_WATERFALL = 6, KIND_STREAM = 7, KIND_BIRDS = 8;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Folds ASCII letters only and does not depend on the locale; other bytes pass through unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares without regard to case. A null name matches nothing, not even another null. If one name
// is a prefix of the other, the loop stops at the shorter one's terminator, so neither is read
// past its end.
bool same_name(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    while (*a != '\0' && lower(*a) == lower(*b)) {
        ++a;
        ++b;
    }
    return lower(*a) == lower(*b);
}

// The digits at text[i..], saturated; i moves past them.
int64_t read_number(const char* text, size_t size, size_t& i) {
    // Without a digit at i the result is 0 and i stays put. Once v reaches NUMBER_MAX further
    // digits are skipped but not added, so v cannot overflow: "1234567" grows to 1234567 and is
    // returned as 1000000.
    int64_t v = 0;
    while (i < size && is_digit(text[i])) {
        if (v < NUMBER_MAX) v = v * 10 + (text[i] - '0');
        ++i;
    }
    return v > NUMBER_MAX ? NUMBER_MAX : v;
}

// The value is compared as 64 bits and narrowed only once it is known to lie between lo and hi.
int32_t clamp_to(int64_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : static_cast<int32_t>(v)); }

// Rounds towards minus infinity where plain division rounds towards zero: -3 gives -2, 3 gives 1.
// The view window in play_effect_at thus gets the same step width on both sides of zero.
int32_t floor_half(int32_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

// The whole part of the square root, found by counting up: 50 gives 7. The time grows with the
// root, which play_effect_at keeps to 60 at most by testing its window first.
int32_t isqrt(int32_t n) {
    if (n <= 0) return 0;
    int32_t r = 0;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

// The loading bar advances after each group of effects: the collections
// took steps 1 to k of its k + 81 steps, the effects fill k + 1 to k + 81.
void advance_loading_bar(int32_t groups_done) {
    const int32_t total = g_sprite_store.load_progress_total;
    if (total <= 0) return;  // no catalogue was loaded: there is no bar
    const int32_t collections = total - 81;
    // With all groups done the position is collections + 81, which is exactly total, so the bar
    // ends full.
    g_sprite_store.draw_load_progress(collections + 1 + 80 * groups_done / EFFECT_GROUP_COUNT, total);
}

}  // namespace

// Until a volume table is applied each loop variant plays at 100. The file names are copied as
// pointers, so the strings of the table must stay alive.
SoundDirector::SoundDirector() : system(&g_sound_system) {
    for (int32_t i = 0; i < AMBIENCE_LOOP_COUNT; ++i) {
        AmbienceLoop& loop = ambience_loops[i];
        loop.count = AMBIENCE_LOOP_FILES[i].count;
        for (int32_t v = 0; v < EFFECT_VARIANTS_MAX; ++v) {
            loop.files[v] = AMBIENCE_LOOP_FILES[i].files[v];
            loop.volumes[v] = 100;
        }
    }
}

// --- tables ---

void SoundDirector::load_effect_tables() {
    // The order matters: the volume step looks up the file names that load_effect_groups has just
    // written into the sample slots.
    load_effect_groups();
    load_volume_table();
}

void SoundDirector::load_effect_groups() {
    for (int32_t g = 0; g < EFFECT_GROUP_COUNT; ++g) {
        EffectGroup& group = effect_groups[g];
        // A fresh group also forgets the slots and the variant position of an earlier load.
        group = EffectGroup{};
        // The variants of a group end at the first NULL_SOUND_NAME. The limit is tested first, so
        // no variant beyond EFFECT_VARIANTS_MAX is asked for.
        while (group.named_count < EFFECT_VARIANTS_MAX &&
               !same_name(effect_file_name(g, group.named_count), NULL_SOUND_NAME))
            ++group.named_count;
        for (int32_t v = 0; v < group.named_count; ++v) {
            const char* name = effect_file_name(g, v);
            const int32_t slot = system->load_sound_into_bank(name);
            // Slot 0 is not used for effects. Loading stops at the first failure because
            // advance_variant computes a slot as first_slot plus the variant number; it therefore
            // relies on the bank giving the variants of one group consecutive slots.
            if (slot < 1 || slot >= SOUND_SAMPLE_SLOTS) break;
            if (group.loaded_count == 0) group.first_slot = slot;
            ++group.loaded_count;
            sample_slots[slot].file_name = name;
        }
        advance_loading_bar(g + 1);
    }
}

void SoundDirector::load_volume_table() {
    volume_text.clear();
    // An empty table makes volume_for_sample answer 100 for every name, which is what remains when
    // the file is missing or refused.
    volume_count = 0;
    std::string path;
    std::FILE* f = nullptr;
    if (resolve_data_path("fx\\volume.txt", path)) f = std::fopen(path.c_str(), "rb");
    if (f != nullptr) {
        // Without the table every sound plays at its full volume.
        std::vector<char> text;
        // Stays -1 when the seek fails, and ftell reports its own failure as -1 too, so both end
        // in the branch for an unreadable size.
        long size = -1;
        if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
        if (size > VOLUME_FILE_MAX) {
            std::fprintf(stderr, "sound: fx\\volume.txt refused: %ld bytes, more than 1 MiB\n", size);
        } else if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
            std::fprintf(stderr, "sound: fx\\volume.txt refused: its size cannot be read\n");
        } else {
            text.resize(static_cast<size_t>(size));
            // Only a file read whole is parsed; a short read leaves the table empty instead of
            // half filled. An empty file passes the test and gives no entries.
            if (std::fread(text.data(), 1, text.size(), f) == text.size()) parse_volume_table(text.data(), text.size());
            else std::fprintf(stderr, "sound: fx\\volume.txt refused: it cannot be read whole\n");
        }
        std::fclose(f);
    }
    apply_volumes_to_tables();
}

void SoundDirector::parse_volume_table(const char* data, size_t size) {
    // The entries of volume_names point into this buffer, so it must not be changed or resized
    // while the table is in use.
    volume_text.assign(data, data + size);
    volume_text.push_back('\0');
    volume_count = 0;
    // Taken after push_back, which may move the buffer.
    char* t = volume_text.data();
    // Added to the volume of each entry that follows, until the next offset line replaces it. For
    // example "-1 -10" sets it to -10, and an entry with 80 after it is stored as 70.
    int64_t offset = 0;
    size_t i = 0;
    while (i < size) {
        if (t[i] == '-') {
            // An offset line: skip the first number, take the second.
            offset = 0;
            size_t j = i + 1;
            while (j < size && !is_digit(t[j])) ++j;
            while (j < size && is_digit(t[j])) ++j;
            while (j < size && !is_digit(t[j])) ++j;
            if (j >= size) break;
            // The sign counts only when it stands directly before the second number, where j now
            // points.
            const bool negative = t[j - 1] == '-';
            const int64_t v = read_number(t, size, j);
            offset = negative ? -v : v;
            while (j < size && t[j] != '\n' && t[j] != '\r') ++j;
            i = j;
            continue;
        }
        if (t[i] != '"') {
            ++i;
            continue;
        }
        // An entry line: "name" volume.
        const size_t start = i + 1;
        size_t j = start;
        while (j < size && t[j] != '"' && t[j] != '\r' && t[j] != '\n') {
            t[j] = lower(t[j]);
            ++j;
        }
        if (j >= size) break;  // the file ends inside a name: no entry
        // A name cut off by the end of its line is stored as null: the entry takes a place in the
        // table, but volume_for_sample passes over it.
        const bool open = t[j] != '"';
        // The terminator replaces the closing quote, which makes the name a C string inside
        // volume_text.
        if (!open) t[j++] = '\0';
        while (j < size && (t[j] == ' ' || t[j] == '\t')) ++j;
        // An entry without digits after its name counts as 0 before the offset is added.
        const int64_t number = read_number(t, size, j);
        while (j < size && t[j] != '\n' && t[j] != '\r') ++j;
        while (j < size && (t[j] == '\n' || t[j] == '\r')) ++j;
        // Entries beyond the table's size are still read but dropped.
        if (volume_count < VOLUME_TABLE_SIZE) {
            volume_names[volume_count] = open ? nullptr : t + start;
            // Kept within 0 to 127 after the offset: 100 with an offset of 40 is stored as 127.
            volume_values[volume_count] = clamp_to(number + offset, 0, 127);
            ++volume_count;
        }
        i = j;
    }
}

int32_t SoundDirector::volume_for_sample(const char* file) const {
    if (file == nullptr) return 100;
    for (int32_t i = 0; i < volume_count; ++i) {
        // The first match wins, so a later entry for the same file has no effect.
        if (volume_names[i] != nullptr && same_name(volume_names[i], file)) return volume_values[i];
    }
    return 100;
}

void SoundDirector::apply_volumes_to_tables() {
    for (SampleSlot& slot : sample_slots) {
        // Slots that have no file keep the base volume they had.
        if (slot.file_name != nullptr) slot.base_volume = volume_for_sample(slot.file_name);
    }
    for (AmbienceLoop& loop : ambience_loops) {
        for (int32_t v = 0; v < EFFECT_VARIANTS_MAX; ++v)
            loop.volumes[v] = loop.files[v] != nullptr ? volume_for_sample(loop.files[v]) : 100;
    }
}

// --- effects ---

bool SoundDirector::advance_variant(int32_t group, int32_t& slot) {
    // Gives the slot of the group's next variant and moves on, so variants take turns: three
    // variants from slot 10 on give 10, 11, 12, then 10 again. False means that there is nothing
    // to play, and slot may then be unset.
    if (group < 0 || group >= EFFECT_GROUP_COUNT) return false;
    EffectGroup& g = effect_groups[group];
    if (g.loaded_count <= 0) return false;
    if (g.next_variant < 0 || g.next_variant >= g.loaded_count) g.next_variant = 0;
    slot = g.first_slot + g.next_variant;
    if (++g.next_variant >= g.loaded_count) g.next_variant = 0;
    return slot >= 1 && slot < SOUND_SAMPLE_SLOTS;
}

void SoundDirector::request(int32_t slot, int32_t volume, int32_t pan) {
    // Several requests for one slot in a frame lead to a single start, with the volume and pan of
    // the last request. request_peak keeps the highest count of any frame, as reset_sound_slots
    // does not clear it.
    SampleSlot& s = sample_slots[slot];
    s.volume = volume;
    s.pan = pan;
    ++s.requests;
    ++request_count;
    if (request_count > request_peak) request_peak = request_count;
}

void SoundDirector::play_effect(int32_t group) {
    int32_t slot = 0;
    if (!advance_variant(group, slot)) return;
    request(slot, sample_slots[slot].base_volume, 64);
}

namespace {

// The offset of a tile from the view centre, turned by the map's rotation.
void turned_offset(int32_t tile_x, int32_t tile_y, int32_t& a, int32_t& c) {
    // Rotations 2, 4 and 6 are quarter turns, and any other value leaves the offset as it is. An
    // offset of (3, 1) becomes (1, -3), (-3, -1) and (-1, 3) in turn; the distance to the centre
    // stays the same.
    const SoundListener listener = g_sound_game_hooks.listener();
    const int32_t u = tile_x - listener.tile_x;
    const int32_t v = tile_y - listener.tile_y;
    switch (listener.rotation) {
        case 2:
            a = v;
            c = -u;
            break;
        case 4:
            a = -u;
            c = -v;
            break;
        case 6:
            a = -v;
            c = u;
            break;
        default:
            a = u;
            c = v;
            break;
    }
}

// The view centre gives 62. Each step of a - c moves the pan by 2, so it reaches 127 at a
// difference of 33 and 0 at -31.
int32_t pan_of(int32_t a, int32_t c) { return clamp_to(int64_t{2} * (a - c) + 62, 0, 127); }

}  // namespace

void SoundDirector::play_effect_at(int32_t tile_x, int32_t tile_y, int32_t group) {
    if (group < 0 || group >= EFFECT_GROUP_COUNT || effect_groups[group].loaded_count <= 0) return;
    int32_t a = 0, c = 0;
    turned_offset(tile_x, tile_y, a, c);
    const int32_t d = a - c;
    const int32_t m = floor_half(a + c);
    // A sound outside this window around the view centre is dropped before advance_variant runs,
    // so it does not use up a variant.
    if (d < -45 || d > 45 || m < -36 || m > 36) return;
    int32_t slot = 0;
    if (!advance_variant(group, slot)) return;
    // Each tile of distance takes 2 percent off the volume, up to 70, so at least 30 percent is
    // left. For a = 3 and c = -4 the root is 5 and distance is 10; a base volume of 80 becomes 72,
    // and the pan is 76.
    int32_t distance = 2 * isqrt(a * a + c * c);
    if (distance > 70) distance = 70;
    request(slot, sample_slots[slot].base_volume * (100 - distance) / 100, pan_of(a, c));
}

void SoundDirector::play_effect_panned(int32_t tile_x, int32_t tile_y, int32_t group) {
    // Unlike play_effect_at there is no window and no loss with distance: the sound keeps its base
    // volume wherever the tile is, and only the pan follows the position.
    int32_t slot = 0;
    if (!advance_variant(group, slot)) return;
    int32_t a = 0, c = 0;
    turned_offset(tile_x, tile_y, a, c);
    request(slot, sample_slots[slot].base_volume, pan_of(a, c));
}

void SoundDirector::sound_frame_update() {
    system->restore_ducked_music();
    system->start_queued_speech();
    update_ambience();
    // voice_playing comes first in the condition so that it is asked for each slot, requested or
    // not. A request for a slot that still sounds is not kept for later: the reset below discards
    // it.
    for (int32_t slot = 1; slot < SOUND_SAMPLE_SLOTS; ++slot) {
        // Asking frees the voice of every sound that has ended.
        if (system->voice_playing(slot) || sample_slots[slot].requests == 0) continue;
        system->assign_voice(slot);
        system->set_voice_volume_pan(slot, sample_slots[slot].volume, sample_slots[slot].pan);
        system->start_voice(slot);
    }
    reset_sound_slots();
}

void SoundDirector::reset_sound_slots() {
    for (SampleSlot& s : sample_slots) {
        s.volume = 100;
        s.pan = 64;
        s.requests = 0;
    }
    request_count = 0;
}

// --- ambience ---

void SoundDirector::count_ambient_source(int32_t index) {
    // Nothing is counted while the game is paused, so update_ambience then finds all levels at
    // zero.
    if (g_sound_game_hooks.game_paused() || index < 0 || index >= AMBIENT_SOURCE_COUNT) return;
    ++ambient_counters[index];
}

void SoundDirector::apply_fade(AmbienceChannel& channel, int32_t stream) {
    // Only these loops follow a fade; for other kinds the stream keeps the volume set when the
    // loop started. A loop volume of 80 at a fade volume of 50 gives 40.
    const bool faded = stream == STREAM_AMBIENCE ? (channel.kind == KIND_FIRE || channel.kind == KIND_WATERFALL)
                                                 : (channel.kind == KIND_STREAM || channel.kind == KIND_BIRDS);
    if (faded)
        system->set_stream_volume(stream, static_cast<int32_t>(channel.loop_volume * channel.fade_volume * 0.01f));
}

void SoundDirector::fade_out_first(int32_t after) {
    // A fade out that is already running keeps its progress and its successor; without this test,
    // repeated calls in later frames would restart it at 100 and it would never end.
    if (channel_one.fade_state == 2) return;
    channel_one.fade_state = 2;
    channel_one.fade_volume = 100.0f;
    channel_one.after_fade = after;
}

void SoundDirector::update_ambience() {
    Host* h = host();
    const uint32_t now = h != nullptr ? h->millis() : 0;
    // The unsigned difference stays right when the millisecond clock wraps round to 0.
    uint32_t elapsed = now - previous_clock;
    if (elapsed == 0) elapsed = 1;
    previous_clock = now;
    // One unit of t is 16 ms. The cap of 20 units, or 320 ms, keeps a long pause between frames
    // from finishing a fade in one step.
    float t = static_cast<float>(elapsed) * 0.0625f;
    if (t > 20.0f) t = 20.0f;

    AmbienceChannel& ch = channel_one;
    if (ch.kind == -1) {
        ch.silence += t;
    } else {
        ch.silence = 0.0f;
    }

    if (!g_sound_game_hooks.facts().game_view) {
        // Counts gathered so far are thrown away, so they cannot start a loop when the game view
        // returns.
        for (int32_t i = 0; i < AMBIENT_SOURCE_COUNT; ++i) levels[i] = ambient_counters[i] = 0;
        system->stop_stream(STREAM_AMBIENCE);  // a protected sea or wind loop runs to its end
        ch.fade_state = 0;
        ch.kind = -1;
        update_ambience_second(0, t, ch.kind);
        return;
    }

    for (int32_t i = 0; i < AMBIENT_SOURCE_COUNT; ++i) {
        const int32_t c = ambient_counters[i];
        int32_t level = c;
        // The divisors bring sources of very different numbers to one scale: 64 counts of water
        // give level 2, and fewer than 32 give 0. Levels stop at 99, except that a waterfall is
        // either 0 or 100 and needs two counts, and a fire above 99 becomes 101, which ranks it
        // over the waterfall.
        if (i == AMBIENT_WATER) level = c / 32;
        if (i == AMBIENT_PLANTS) level = c / 4;
        if (i == AMBIENT_STREAM) level = c / 16;
        if (i == AMBIENT_BIRDS) level = c / 2;
        if (i == AMBIENT_WATERFALL) level = c > 1 ? 100 : 0;
        if (level > 99 && i != AMBIENT_WATERFALL) level = i == AMBIENT_FIRE ? 101 : 99;
        levels[i] = level;
        ambient_counters[i] = 0;
    }

    int32_t wanted = 0;
    // The stream gives way while a waterfall sounds or is counted. A waterfall that is already
    // fading out no longer holds it back by itself.
    const bool waterfall_on = ch.kind == KIND_WATERFALL && ch.fade_state != 2;
    if (levels[AMBIENT_STREAM] > 10 && !waterfall_on && levels[AMBIENT_WATERFALL] != 100) {
        wanted = KIND_STREAM;
    } else if (levels[AMBIENT_BIRDS] > 10) {
        wanted = KIND_BIRDS;
    }
    // Runs before the first channel's work, whose early returns would otherwise skip the second
    // channel.
    update_ambience_second(wanted, t, ch.kind);

    // Fades.
    int32_t preferred = -1;
    if (ch.fade_state != 0 && ch.kind == -1) ch.fade_state = 0;
    if (ch.fade_state == 1) {
        // Two points per unit of t: the way from 1 to 100 takes about 0.8 seconds.
        ch.fade_volume += 2.0f * t;
        if (ch.fade_volume > 100.0f) ch.fade_volume = 100.0f;
        apply_fade(ch, STREAM_AMBIENCE);
        if (ch.fade_volume >= 100.0f) ch.fade_state = 0;
        return;  // nothing else is decided while a loop fades in
    }
    if (ch.fade_state == 2) {
        ch.fade_volume -= 2.0f * t;
        if (ch.fade_volume < 1.0f) ch.fade_volume = 1.0f;
        apply_fade(ch, STREAM_AMBIENCE);
        if (ch.fade_volume <= 1.0f) {
            system->stop_stream(STREAM_AMBIENCE);
            ch.kind = -1;
            ch.fade_state = 0;
            // The successor named by fade_out_first goes into the choice further down in this same
            // call.
            preferred = ch.after_fade;
            ch.after_fade = -1;
        }
    }
    // A loop that ended by itself frees its channel here.
    if (ch.kind != -1 && !system->stream_playing(STREAM_AMBIENCE)) {
        ch.kind = -1;
        ch.fade_state = 0;
    }
    if (ch.kind == KIND_SEA || ch.kind == KIND_WIND) return;  // it plays to its end

    // The choice: levels 0..6 from the highest down (equal levels keep their order).
    int32_t order[7];
    // An insertion sort that leaves out zero levels. With levels 9, 20 and 9 at indices 2, 3 and 4
    // the order becomes 3, 2, 4. The index of a level also serves as the loop kind further down.
    int32_t n = 0;
    for (int32_t i = 0; i <= KIND_WATERFALL; ++i) {
        if (levels[i] == 0) continue;
        int32_t k = n++;
        while (k > 0 && levels[order[k - 1]] < levels[i]) {
            order[k] = order[k - 1];
            --k;
        }
        order[k] = i;
    }
    if ((ch.kind == KIND_FIRE && levels[AMBIENT_FIRE] == 0) ||
        (ch.kind == KIND_WATERFALL && levels[AMBIENT_WATERFALL] == 0)) {
        fade_out_first(-1);
        return;
    }
    if (n == 0) return;
    // A fire that is still strong keeps the channel, whatever else has a higher level.
    if (ch.kind == KIND_FIRE && levels[AMBIENT_FIRE] > 8) return;
    const int32_t highest = levels[order[0]];
    int32_t u = order[0];
    if (u != KIND_WATERFALL) {
        // The loop for which the last one was faded out is taken if its source is still there and
        // less than 40 below the highest level.
        if (preferred >= 0 && preferred <= KIND_WATERFALL && levels[preferred] > 0 &&
            highest - levels[preferred] < 40) {
            u = preferred;
        } else {
            // A close second may take the choice: a draw of the presentation
            // generator, never the game's random table.
            for (int32_t k = 1; k < n; ++k) {
                // Each level less than 20 below the highest gets its own draw, and the last one to
                // win stays. With two such rivals the later is chosen half of the time, the
                // earlier and the highest a quarter each.
                if (highest - levels[order[k]] < 20 && (g_presentation_random.next() & 1) != 0) u = order[k];
            }
        }
    }
    if (u == ch.kind) return;
    const int32_t wind = g_sound_game_hooks.wind();
    if (u == KIND_WIND && wind == WIND_CALM) return;
    // Sea needs 300 units of silence, about 4.8 seconds, and wind half of that. Silence is 0 while
    // a loop plays, so only fire and waterfall get past this test then, and only they can replace
    // each other below.
    if (ch.silence < 300.0f && u != KIND_FIRE && u != KIND_WATERFALL && !(u == KIND_WIND && ch.silence >= 150.0f))
        return;
    if (ch.kind == KIND_FIRE || ch.kind == KIND_WATERFALL) {
        fade_out_first(u);
        return;
    }
    switch (u) {
        case KIND_SEA:
            start_ambience_loop(LOOP_SEA);
            ch.kind = KIND_SEA;
            break;
        case KIND_WIND:
            start_ambience_loop(wind == WIND_GUST_FAST ? LOOP_GUST : LOOP_WIND);
            ch.kind = KIND_WIND;
            break;
        case KIND_FIRE:
        case KIND_WATERFALL:
            start_ambience_loop(u == KIND_FIRE ? LOOP_FIRE : LOOP_WATERFALL);
            ch.kind = u;
            ch.fade_state = 1;
            ch.fade_volume = 1.0f;
            // start_ambience_loop has set the stream to the loop's full volume; this lowers it at
            // once so that the fade in begins near silence.
            apply_fade(ch, STREAM_AMBIENCE);
            break;
        // A level without a loop on this channel can win the choice; then nothing starts and the
        // silence goes on growing.
        default: break;
    }
}

// first_kind: the kind of channel 1, which the choice of `wanted` already
// took into account.
void SoundDirector::update_ambience_second(int32_t wanted, float t, int32_t /*first_kind*/) {
    AmbienceChannel& ch = channel_two;
    if (!g_sound_game_hooks.facts().game_view) {
        system->stop_stream(STREAM_AMBIENCE_SECOND);
        ch.fade_state = 0;
        ch.kind = -1;
        return;
    }
    if (ch.kind == -1) {
        ch.silence += t;
    } else {
        ch.silence = 0.0f;
    }
    if (ch.fade_state != 0 && ch.kind == -1) ch.fade_state = 0;
    // Unlike the first channel, a fade in does not end the call, so the checks below still run.
    if (ch.fade_state == 1) {
        ch.fade_volume += 2.0f * t;
        if (ch.fade_volume > 100.0f) ch.fade_volume = 100.0f;
        apply_fade(ch, STREAM_AMBIENCE_SECOND);
        if (ch.fade_volume >= 100.0f) ch.fade_state = 0;
    } else if (ch.fade_state == 2) {
        ch.fade_volume -= 2.0f * t;
        if (ch.fade_volume < 1.0f) ch.fade_volume = 1.0f;
        apply_fade(ch, STREAM_AMBIENCE_SECOND);
        if (ch.fade_volume <= 1.0f) {
            system->stop_stream(STREAM_AMBIENCE_SECOND);
            ch.kind = -1;
            ch.fade_state = 0;
        }
    }
    if (ch.kind != -1 && !system->stream_playing(STREAM_AMBIENCE_SECOND)) {
        ch.kind = -1;
        ch.fade_state = 0;
    }
    if (ch.kind != -1) {
        // A loop plays: the birds give way to the stream, and the stream
        // fades when it is no longer wanted. A new loop starts once the
        // channel is silent.
        const bool leave =
            (ch.kind == KIND_BIRDS && wanted == KIND_STREAM) || (ch.kind == KIND_STREAM && wanted != KIND_STREAM);
        if (leave && ch.fade_state != 2) {
            ch.fade_state = 2;
            ch.fade_volume = 100.0f;
        }
        return;
    }
    // The stream may start as soon as the channel is free and fades in. Birds wait for 900 units
    // of silence, about 14 seconds, and start at full volume.
    if (wanted == KIND_STREAM) {
        start_ambience_loop_second(LOOP_STREAM);
        ch.kind = KIND_STREAM;
        ch.fade_state = 1;
        ch.fade_volume = 1.0f;
        apply_fade(ch, STREAM_AMBIENCE_SECOND);
    } else if (wanted == KIND_BIRDS && ch.silence >= 900.0f) {
        start_ambience_loop_second(LOOP_BIRDS);
        ch.kind = KIND_BIRDS;
        ch.fade_state = 0;
        ch.fade_volume = 100.0f;
    }
}

void SoundDirector::start_ambience_loop(int32_t loop) {
    // Does nothing while the stream still sounds, so a running loop is not cut off.
    if (loop < 0 || loop >= AMBIENCE_LOOP_COUNT || system->stream_playing(STREAM_AMBIENCE)) return;
    AmbienceLoop& l = ambience_loops[loop];
    const int32_t v = (l.next_variant >= 0 && l.next_variant < EFFECT_VARIANTS_MAX) ? l.next_variant : 0;
    const char* name = l.files[v];
    if (name == nullptr) return;
    // Kept as well as the stream volume because apply_fade works out each step from the loop's
    // full volume.
    channel_one.loop_volume = l.volumes[v];
    system->stream_volume[STREAM_AMBIENCE] = l.volumes[v];
    if (loop == LOOP_FIRE || loop == LOOP_WATERFALL) {
        system->play_on_ambience_stream(name, FADE_LOOP_COUNT);
    } else {
        system->play_ambience_file(name);
    }
    // Variants take turns and wrap at the loop's count; a missing file returns earlier and leaves
    // the position unchanged.
    l.next_variant = v + 1 >= l.count ? 0 : v + 1;
}

void SoundDirector::start_ambience_loop_second(int32_t loop) {
    // Follows start_ambience_loop on the second stream; here only the stream loop gets the repeat
    // count, as it is the only one that fades in.
    if (loop < 0 || loop >= AMBIENCE_LOOP_COUNT || system->stream_playing(STREAM_AMBIENCE_SECOND)) return;
    AmbienceLoop& l = ambience_loops[loop];
    const int32_t v = (l.next_variant >= 0 && l.next_variant < EFFECT_VARIANTS_MAX) ? l.next_variant : 0;
    const char* name = l.files[v];
    if (name == nullptr) return;
    channel_two.loop_volume = l.volumes[v];
    system->stream_volume[STREAM_AMBIENCE_SECOND] = l.volumes[v];
    if (loop == LOOP_STREAM) {
        system->play_on_ambience_stream_second(name, FADE_LOOP_COUNT);
    } else {
        system->play_ambience_file_second(name);
    }
    l.next_variant = v + 1 >= l.count ? 0 : v + 1;
}

// --- the operations the rest of the game calls ---

void sound_frame_update() { g_sound_director.sound_frame_update(); }
void load_effect_tables() { g_sound_director.load_effect_tables(); }
// Only queues the effect: it is heard when sound_frame_update next runs.
void play_effect(int32_t group) { g_sound_director.play_effect(group); }
void play_effect_at(int32_t tile_x, int32_t tile_y, int32_t group) {
    g_sound_director.play_effect_at(tile_x, tile_y, group);
}
void play_effect_panned(int32_t tile_x, int32_t tile_y, int32_t group) {
    g_sound_director.play_effect_panned(tile_x, tile_y, group);
}
// Has to be called again in each frame for a source that is still present, since update_ambience
// empties the counters.
void count_ambient_source(int32_t index) { g_sound_director.count_ambient_source(index); }
int32_t volume_for_sample(const char* file) { return g_sound_director.volume_for_sample(file); }

}  // namespace vk
