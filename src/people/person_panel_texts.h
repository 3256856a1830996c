// The texts the control panel's person page shows for a person: the line of
// what it is doing (an item of text group 86 and the good it concerns) and
// its thought (an item of group 89), its portrait, and the couple a
// church's page shows chatting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

// What the panel texts remember between calls (presentation only: never
// read by the simulation, not saved).
struct PersonPanelTextState {
    static constexpr int32_t GROUP_LIMIT = 100;  // men or women considered for a couple
    static constexpr std::size_t PAIR_HISTORY = 4;

    int32_t last_shown = 0;                     // the person whose thought was shown last
    std::array<int32_t, 3> weights{25, 10, 0};  // rotating weights: ration, tax, work rate
    int32_t war_count = 0;                      // war thoughts in a row
    std::array<int32_t, 2> last_pair{};         // the last couple (man, woman)
    std::array<std::array<int32_t, 2>, PAIR_HISTORY> earlier_pairs{};
    // The scenario event thought of last (-1 none) and how often in a row
    // since; the age at which each kind was forgotten (0 never): the event
    // stays forgotten while that same occurrence ages on. The counters of
    // the game are left alone: this is the local player's page.
    int32_t event_kind = -1;
    int32_t event_repeats = 0;
    std::array<int32_t, 32> forgotten_age{};

    void reset();
};

extern PersonPanelTextState g_person_panel_texts;

// The activity line of the person: the item of group 86 (0 none) and the
// related good (0 none) in `good`.
int32_t chimp_activity_line(int32_t chimp, int32_t& good);
// The thought line of the local lord's person (an item of group 89): its
// job's worry when it has one, else the winner of the contest between war,
// rations, taxes and the work rate; 1 (a plain line) when nothing stands out.
int32_t chimp_thought(int32_t chimp);
// The worry of a worker at its job (an item of group 89), 0 none.
int32_t job_thought(int32_t chimp);
// 1 when the local lord has a healer.
int32_t local_player_has_healer();
// 1 when the worker is in its type's working state.
int32_t worker_at_work_state(int32_t chimp);
// A man and a woman of the lord chatting, for the church page: 1 with the
// pair in man and woman, 0 when there is none or the draw repeats a recent
// couple. Draws from the presentation draws (the page is one machine's).
int32_t pick_chatting_pair(int32_t lord, int32_t& man, int32_t& woman);
// The portrait of a person type: the picture number (a sprite collection),
// 17 for the types without one of their own.
int32_t chimp_portrait(int32_t type);

}  // namespace vk
