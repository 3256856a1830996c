// Frame tables built at compile time from runs of entries, for the
// behaviours that keep their tables as `std::array<int8_t, N + 1>` (the
// closing 0 included) and hand them out as `FrameTable`s.
#pragma once

#include "people/chimp_behaviours.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

// A frame table of N entries and its closing 0.
template <size_t N>
struct FrameRuns {
    std::array<int8_t, N + 1> e{};
    size_t n = 0;
    constexpr void run(int32_t first, int32_t last, int32_t times = 1) {
        const int32_t step = first <= last ? 1 : -1;
        for (int32_t v = first;; v += step) {
            for (int32_t k = 0; k < times && n < N; ++k) e[n++] = static_cast<int8_t>(v);
            if (v == last) break;
        }
    }
    constexpr void held(int32_t v, int32_t times) {
        for (int32_t k = 0; k < times && n < N; ++k) e[n++] = static_cast<int8_t>(v);
    }
    // Repeats first..last until the table is full.
    constexpr void cycle(int32_t first, int32_t last, int32_t times) {
        while (n < N) run(first, last, times);
    }
};

template <size_t N>
constexpr FrameTable table_of(const std::array<int8_t, N>& a) {
    return {a.data(), static_cast<int32_t>(N)};
}

}  // namespace vk
