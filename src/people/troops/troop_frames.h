// The troops' frame tables and how a state plays one.
//
// A table is written as runs of entries (1-16 counts up, 16-1 down, each
// entry shown `times` times, an entry held n times) and built at compile
// time; `Frames<N>::count` is every entry the runs asked for, so a
// `static_assert` on it catches a table whose runs do not add up to its
// length. An animation is a table with the first frame of its sequence and
// the way the sequence is laid out: plain (one frame per entry), four-way or
// eight-way (a row of frames per entry, one per view facing).
#pragma once

#include "people/chimp_behaviours.h"
#include "people/chimps.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

template <size_t N>
struct Frames {
    std::array<int8_t, N + 1> e{};  // the entries and the closing 0
    size_t n = 0;                   // entries stored
    size_t count = 0;               // entries the runs asked for

    constexpr Frames& run(int32_t first, int32_t last, int32_t times = 1) {
        const int32_t step = first <= last ? 1 : -1;
        for (int32_t v = first;; v += step) {
            held(v, times);
            if (v == last) break;
        }
        return *this;
    }
    constexpr Frames& held(int32_t v, int32_t times) {
        for (int32_t k = 0; k < times; ++k) {
            if (n < N) e[n++] = static_cast<int8_t>(v);
            ++count;
        }
        return *this;
    }
    constexpr Frames& one(int32_t v) { return held(v, 1); }
    constexpr FrameTable table() const { return {e.data(), static_cast<int32_t>(N + 1)}; }
};

// Never defined: a table whose runs do not add up to its length calls it
// while it is built at compile time, which stops the compilation.
void troop_frame_runs_do_not_add_up();

// A table of N entries built by `runs` (a callable taking a `Frames<N>&`).
template <size_t N, typename Runs>
consteval Frames<N> troop_frames(Runs runs) {
    Frames<N> f;
    runs(f);
    if (f.count != N) troop_frame_runs_do_not_add_up();
    return f;
}

// How the frames of a sequence are laid out.
enum FrameViews : int8_t { VIEWS_PLAIN = 1, VIEWS_FOUR = 4, VIEWS_EIGHT = 8 };

struct TroopAnim {
    FrameTable table;
    int16_t first;  // the sequence's first frame
    int8_t views;
};

// The frame of entry e of a sequence for a view facing.
constexpr int32_t troop_frame(int32_t first, int32_t views, int32_t view_facing, int32_t e) {
    switch (views) {
        case VIEWS_EIGHT: return first + view_facing + 8 * (e - 1);
        case VIEWS_FOUR: return first + view_facing / 2 + 4 * (e - 1);
        default: return first + e - 1;
    }
}

// The last entry of a table (0 for an empty one).
int32_t last_frame_entry(const FrameTable& table);

// One animation step of a fixed animation: reads the table at
// `Chimp.anim_frame_no` into `Chimp.anim_offset` and draws its frame, 1;
// at the end the table's last frame stays drawn, `animation_finished` is
// set and 0 is returned. An animation without a table ends at once.
int32_t play_troop_anim(Chimp& c, const TroopAnim& a);

}  // namespace vk
