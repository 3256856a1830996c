// How a missile gets from its start to where it comes down: a ground line
// walked one eighth of a tile at a time (Bresenham) kept in step with a
// ballistic height curve in single precision (gravity 9.812); the launch
// solutions, the line-of-flight test the shooters use, reflections off
// walls, and the gulls circling over water.
//
// Every float is single precision and every conversion to an integer
// truncates toward zero (`trunc_to_int`), so every machine flies the same
// missile; values that are not numbers fall back as the solutions say.
#include "people/missiles.h"

#include "buildings/structures.h"
#include "platform/core/math_scratch.h"
#include "platform/core/random_table.h"
#include "platform/sound/sound_system.h"
#include "world/screen_order.h"
#include "world/tile_appearance.h"
#include "world/tile_faces.h"
#include "world/tile_searcher.h"
#include "world/world_map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vk {

namespace {

// The launch solutions and the flight share one scale, and a change to it must be made in
// angle_for_speed, speed_for_angle and flight_step together: one step of the ground line is 4
// units of horizontal distance, and one unit of map height is half a unit of vertical distance. A
// missile passes from retarget_missile to setup_flight, which fixes line, angle, speed and
// velocities, and flight_step then samples the curve at each call.
constexpr float GRAVITY = 9.812f;
constexpr float HALF_GRAVITY = 4.906f;
constexpr float PI = 3.1415926535f;

float radians(float degrees) { return degrees * PI * (1.0f / 180.0f); }
float degrees(float radians) { return radians * 180.0f * (1.0f / PI); }

// Saturates instead of wrapping, so an oversized value sticks at the end of the 16-bit range and
// keeps its sign. The 100000 that walk_flight_line gives for a line without length becomes 32767
// planned steps this way.
int16_t s16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Exclusive upper bounds of the nine pitch rows, in degrees and ascending, since pitch_row_of
// takes the first one above the pitch.
constexpr int32_t PITCH_ROW_LIMITS[9] = {-50, -35, -17, -5, 5, 20, 35, 50, 90};

// (dx, dy) of the 64 fine positions inside a tile on the screen.
struct ScreenOffset {
    int8_t dx, dy;
};
// Row r is the fine y and column c the fine x. A step in x moves 2 right and 1 down on the screen,
// a step in y 2 left and 1 down, so dx runs from 0 to 28 and dy from 0 to 14.
constexpr std::array<ScreenOffset, 64> make_subtile_offsets() {
    std::array<ScreenOffset, 64> t{};
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t c = 0; c < 8; ++c)
            t[static_cast<size_t>(8 * r + c)] = {static_cast<int8_t>(14 + 2 * (c - r)), static_cast<int8_t>(c + r)};
    return t;
}
constexpr std::array<ScreenOffset, 64> SUBTILE_SCREEN_OFFSETS = make_subtile_offsets();

// A Bresenham line: its class, steps and error terms.
struct Line {
    // The classes are 0 for no length, 1 for y only, 2 for x only, 3 when y is the longer axis and
    // 4 when x is the longer or both are equal. The error terms matter only for classes 3 and 4.
    int32_t cls = 0, step_x = 1, step_y = 1, inc_straight = 0, inc_diagonal = 0, error = 0;
    int32_t dx = 0, dy = 0;
};
Line make_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Line l;
    l.dx = std::abs(x1 - x0);
    l.dy = std::abs(y1 - y0);
    l.step_x = x1 < x0 ? -1 : 1;
    l.step_y = y1 < y0 ? -1 : 1;
    if (l.dx == 0 && l.dy == 0) l.cls = 0;
    else if (l.dx == 0) l.cls = 1;
    else if (l.dy == 0) l.cls = 2;
    else l.cls = l.dx < l.dy ? 3 : 4;
    if (l.cls >= 3) {
        const int32_t major = std::max(l.dx, l.dy), minor = std::min(l.dx, l.dy);
        l.inc_straight = 2 * minor;
        l.inc_diagonal = 2 * minor - 2 * major;
        l.error = 2 * minor - major;
    }
    return l;
}
// One step along a line.
void line_step(const Line& l, int32_t& x, int32_t& y, int32_t& error) {
    // The position and the error belong to the caller, so a line can be resumed from stored
    // fields. With 8 by 3 the error runs -2, 4, -6, 0, 6, -4, 2, -8, -2, and the minor axis moves
    // at steps 2, 5 and 7. Nothing here stops at the end point; the caller decides how many steps
    // to take.
    switch (l.cls) {
        case 1: y += l.step_y; break;
        case 2: x += l.step_x; break;
        case 3:
            y += l.step_y;
            if (error > 0) {
                x += l.step_x;
                error += l.inc_diagonal;
            } else {
                error += l.inc_straight;
            }
            break;
        case 4:
            x += l.step_x;
            if (error > 0) {
                y += l.step_y;
                error += l.inc_diagonal;
            } else {
                error += l.inc_straight;
            }
            break;
        default: break;
    }
}

// Minor-axis steps a Bresenham line of the major and minor lengths (minor
// not above major) has taken after k steps. Its error term stays in
// (2 minor - 2 major, 2 minor], which gives ceil((2 minor k - major) /
// (2 major)). The game's lines join fine points of the map (at most 65,535
// apart) and are looked at over at most 1,000 steps, so 32 bits hold the
// products; anything longer is counted in 64.
constexpr int32_t SHORT_LINE = 65535;
int32_t bresenham_minor_steps(int32_t major, int32_t minor, int32_t k) {
    if (major > SHORT_LINE) {
        const int64_t num = 2 * static_cast<int64_t>(minor) * k - major;
        return num <= 0 ? 0 : static_cast<int32_t>((num + 2 * static_cast<int64_t>(major) - 1) / (2 * int64_t{major}));
    }
    // With major 8 and minor 3, k = 5 gives 30 - 8 = 22, and 22 / 16 rounded up is 2, which agrees
    // with the minor steps line_step makes at 2 and 5. A numerator of zero or less means no minor
    // step yet.
    const int32_t num = 2 * minor * k - major;
    return num <= 0 ? 0 : (num + 2 * major - 1) / (2 * major);
}
// The first step after which the line has taken `count` (at least 1) minor
// steps; minor above 0. One minor step at most per step: a count beyond
// 1,001 comes after every step looked at.
int32_t bresenham_first_step_with_minor(int32_t major, int32_t minor, int32_t count) {
    // 1002 lies beyond the last step walk_flight_line looks at, so its minimum with the major-axis
    // crossing stays correct. The early return also bounds the product below.
    if (count > 1001) return 1002;
    if (major > SHORT_LINE)
        return static_cast<int32_t>(static_cast<int64_t>(major) * (2 * count - 1) / (2 * int64_t{minor})) + 1;
    // The inverse of bresenham_minor_steps: for 8 by 3 and a count of 2 it gives 8 * 3 / 6 + 1 =
    // 5, the step at which the second minor move happens.
    return major * (2 * count - 1) / (2 * minor) + 1;
}

// Stores the line in the missile so that ground_step can take it up again one step at a time. The
// position and line_dz are left alone, so the caller must see that the position is the line's
// start.
void set_ground_line(Missile& m, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const Line l = make_line(x0, y0, x1, y1);
    m.line_dx = s16(l.dx);
    m.line_dy = s16(l.dy);
    m.step_x = static_cast<int16_t>(l.step_x);
    m.step_y = static_cast<int16_t>(l.step_y);
    m.line_end_x = s16(x1);
    m.line_end_y = s16(y1);
    m.line_class = static_cast<int16_t>(l.cls);
    m.line_inc_straight = s16(l.inc_straight);
    m.line_inc_diagonal = s16(l.inc_diagonal);
    m.line_error = s16(l.error);
}

// Angle and speed must be final before this runs, because flight_step works from the two
// velocities and does not look at the speed again.
void set_velocities(Missile& m) {
    const float a = radians(static_cast<float>(m.angle));
    const float speed = static_cast<float>(m.speed);
    m.velocity_h = std::cos(a) * speed;
    m.velocity_v = std::sin(a) * speed;
    m.pitch_row = static_cast<int16_t>(pitch_row_of(m.angle));
}

bool tile_ok(int32_t tile) { return tile >= 0 && tile < MAP_TILES; }

// The tile under a fine point, -1 off the map.
int32_t tile_under(int32_t x, int32_t y) { return x >= 0 && y >= 0 ? tile_at(x / 8, y / 8) : -1; }

}  // namespace

// A pitch of 0 passes -50, -35, -17 and -5 and stops at 5, which is row 4; -50 itself already
// belongs to row 1. A pitch of 90 or more finds no limit and falls back to the level row 4.
int32_t pitch_row_of(int32_t pitch) {
    for (int32_t i = 0; i < 9; ++i)
        if (PITCH_ROW_LIMITS[i] > pitch) return i;
    return 4;
}

// Solves the ballistic equation for the tangent of the launch angle, where a - s is the flat arc
// and a + s the steep one; the smaller angle wins. For 100 steps at speed 90 and no rise, X is
// 400, a is about 2.06 and s about 1.81, giving 14 and 75 degrees, so 14 is used.
int32_t angle_for_speed(int32_t, int32_t speed, int32_t steps, int32_t rise) {
    const float v = static_cast<float>(speed);
    const float X = static_cast<float>(4 * steps);
    const float Y = static_cast<float>(rise / 2);
    const float v2 = v * v;
    const float a = v2 / (GRAVITY * X);
    // When the target is out of reach at this speed the root is of a negative number and s is not
    // a number. Both solutions then become 1000 and the result is 45 degrees. Speed 50 over 100
    // level steps is such a case.
    const float s = std::sqrt(v2 * v2 / (GRAVITY * GRAVITY * X * X) - 2.0f * v2 * Y / (GRAVITY * X * X) - 1.0f);
    auto solve = [](float arg) {
        if (std::isnan(arg) || arg == 0.0f) return 1000;
        return trunc_to_int(degrees(std::atan(arg)));
    };
    const int32_t t1 = solve(a - s), t2 = solve(a + s);
    int32_t t = std::min(t1, t2);
    if (t < -90) t = std::max(t1, t2);
    if (t > 90) t = 45;
    return t;
}

// The same equation solved for the speed, with the distance halved into N. At 45 degrees over 100
// level steps N is 200, and the root of 9.812 * 40000 / (0.5 * 200) is 62.6, so the speed is 62.
int32_t speed_for_angle(int32_t, int32_t angle, int32_t steps, int32_t rise) {
    const float N = static_cast<float>(2 * steps);
    const float a = radians(static_cast<float>(angle));
    const float c = std::cos(a);
    const float v = std::sqrt(GRAVITY * N * N / (c * c) / (N * std::tan(a) - static_cast<float>(rise / 4)));
    // An angle that points at or below the target makes the divisor zero or negative, and no
    // finite speed results. The 0 returned here is what makes FLIGHT_LOBBED_RETRY try its second
    // angle.
    if (!std::isfinite(v) || v <= 0.0f) return 0;
    return std::min(trunc_to_int(v), 32767);
}

// ---------------------------------------------------------------------------
// Setting up a flight.

void MissileTable::setup_flight(int32_t slot, int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1) {
    Missile* mp = at(slot);
    if (mp == nullptr) return;
    Missile& m = *mp;
    set_ground_line(m, x0, y0, x1, y1);
    m.line_dz = s16(std::abs(z1 - z0));

    const int32_t cls = flight_class_of(m.kind);
    // Only measures the line, without testing for obstacles. The grace comes back through the
    // member grace_result, which the next walk overwrites, so it is copied straight after the
    // call. Classes that do not call this keep the planned and grace steps they had.
    auto walk = [&] {
        const int32_t n = walk_flight_line(x0, y0, z0, x1, y1, z1, 1);
        m.planned_steps = m.planned_steps_copy = s16(n);
        m.grace_steps = s16(grace_result);
        return n;
    };
    switch (cls) {
        case FLIGHT_AIMED:
        case FLIGHT_SHORT_SHOT: {
            const int32_t n = walk();
            // The speed must change before the angle is solved, as the angle depends on it.
            if (cls == FLIGHT_SHORT_SHOT && n > 150) m.speed = 125;
            m.angle = s16(angle_for_speed(m.kind, m.speed, n, m.rise));
            break;
        }
        case FLIGHT_LOBBED: m.speed = s16(speed_for_angle(m.kind, m.angle, walk(), m.rise)); break;
        // A shot at a lower target is tried almost flat, at 3 degrees, and others at the angle
        // already set. If that angle needs an impossible speed, 15 degrees is tried over the same
        // distance; if this fails too, the speed stays 0.
        case FLIGHT_LOBBED_RETRY: {
            const int32_t n = walk();
            if (z1 < z0) m.angle = 3;
            m.speed = s16(speed_for_angle(m.kind, m.angle, n, m.rise));
            if (m.speed <= 0) {
                m.angle = 15;
                m.speed = s16(speed_for_angle(m.kind, m.angle, n, m.rise));
            }
            break;
        }
        // Angle and speed come from the same low bits, giving 8 to 23 degrees and speeds 21 to 28.
        // A low byte of 0x1b gives 11 + 8 = 19 degrees and 3 + 21 = 24.
        case FLIGHT_POURED: {
            const int32_t g = m.random & 0xff;
            m.angle = static_cast<int16_t>((g & 15) + 8);
            m.speed = static_cast<int16_t>((g & 7) + 21);
            break;
        }
        // Bits 7 and 15 of the random value choose the signs of angle and speed. Like the swarm,
        // static and rising classes, this one returns before the end of the function, so flight
        // time, steps flown and velocities are not reset for it.
        case FLIGHT_STEAM: {
            int32_t a = m.random % 20 + 16, s = (m.random / 256) % 20 + 16;
            if ((m.random & 0x80) != 0) a = -a;
            if ((m.random & 0x8000) != 0) s = -s;
            m.angle = s16(a);
            m.speed = s16(s);
            return;
        }
        // Here angle and pitch hold small random numbers, 0 to 7 and 0 to 63, and not a launch
        // solution.
        case FLIGHT_SWARM:
            m.speed = 0;
            m.angle = static_cast<int16_t>(m.random & 7);
            m.pitch = static_cast<int16_t>((m.random / 256) & 63);
            return;
        case FLIGHT_STATIC:
        case FLIGHT_RISING: return;
        // The shooter field selects the spread of the chips. The factor 0.75 is applied to the
        // time step already present, so that must be set before this runs; a smaller step makes
        // the chips cover less of their curve per call.
        case FLIGHT_CHIPS: {
            const int32_t v = m.random;
            switch (m.shooter) {
                case 0:
                    m.angle = s16(v % 60 + 8);
                    m.speed = s16((v & 7) + 35);
                    break;
                case 4:
                    m.angle = s16(v % 30 + 15);
                    m.speed = s16((v & 7) + 15);
                    m.time_step *= 0.75f;
                    break;
                case 5:
                    m.angle = s16(v % 30 + 45);
                    m.speed = s16((v & 7) + 35);
                    break;
                default:
                    m.angle = s16(v % 35 + 20);
                    m.speed = s16((v & 7) + 25);
                    m.time_step *= 0.75f;
                    break;
            }
            break;
        }
        case FLIGHT_BIRD: m.angle = 0; break;
        default: break;
    }
    // Needs a target more than 54 above the start: from height 0, a target at 55 qualifies and one
    // at 54 does not.
    if ((m.kind == MISSILE_KIND_ARROW || m.kind == MISSILE_KIND_BOLT) && z0 + 54 < z1 && m.random % 10 == 5)
        m.high_arc = 1;
    m.flight_time = 0.0f;
    m.steps_flown = 0;
    set_velocities(m);
}

void MissileTable::retarget_missile(int32_t slot, int32_t x, int32_t y, int32_t z, int32_t tx, int32_t ty, int32_t tz) {
    Missile* m = at(slot);
    if (m == nullptr) return;
    m->pos[0] = m->start[0] = s16(x);
    m->pos[1] = m->start[1] = s16(y);
    m->pos[2] = m->start[2] = s16(z);
    // The flight computes heights from base_z, so it has to move to the new start together with
    // the restarted flight time, or the missile would jump.
    m->last_z = m->base_z = s16(z);
    m->target[0] = s16(tx);
    m->target[1] = s16(ty);
    m->target[2] = s16(tz);
    // setup_flight reads the rise from the missile and not from its arguments, so it has to be set
    // before the call.
    m->rise = tz - z;
    g_math.direction16_from_delta(x, y, tx, ty);
    m->direction = g_math.direction;
    setup_flight(slot, x, y, z, tx, ty, tz);
}

// ---------------------------------------------------------------------------
// The flight.

int32_t MissileTable::flight_step(int32_t slot) {
    Missile* mp = at(slot);
    if (mp == nullptr) return 0;
    Missile& m = *mp;
    // A line without length cannot carry the missile anywhere, so it counts as lodged at once and
    // this call returns 0.
    if (m.line_class == 0) m.lodged = 250;

    // The position is computed afresh from the flight time, not added up, so rounding does not
    // pile up over calls. At angle 14, speed 90 and t = 1, h is about 87.3 and L is 21 ground
    // steps; u is about 16.9 and R is 33 height units.
    const float t = m.flight_time;
    const float h = t * m.velocity_h;
    const int32_t L = trunc_to_int(h / 4.0f);
    const float u = t * m.velocity_v - HALF_GRAVITY * t * t;
    const int32_t R = trunc_to_int(2.0f * u);
    if (t == 0.0f) {
        m.pitch = m.angle;
    } else {
        // The drawn pitch follows the slope between the previous sample and this one, made three
        // times steeper: a climb of 1 over a distance of 3 shows as 45 degrees.
        const float tp = t - m.time_step;
        const float hp = tp * m.velocity_h;
        const float up = tp * m.velocity_v - HALF_GRAVITY * tp * tp;
        const float ratio = 3.0f * (u - up) / (h - hp);
        // 0 / 0 (no movement at all) keeps the pitch it had.
        if (!std::isnan(ratio)) m.pitch = s16(trunc_to_int(degrees(std::atan(ratio))));
    }
    // Advanced after the sampling, so the first call after a setup is at t = 0, where L and R are
    // 0 and the missile stays at its start.
    m.flight_time = t + m.time_step;

    const int32_t cls = flight_class_of(m.kind);
    int32_t s = m.steps_flown;
    const int32_t z = m.pos[2];
    // Spreads the height change over this call's ground steps, so that each tile on the way is met
    // at a height between the two samples. Climbing 33 over 21 steps gives 1 per step after
    // truncation; the remaining 12 are made up by the final set_flight_height with R. The test on
    // L keeps the division from having a zero divisor.
    const int32_t B = L != s ? (R + m.base_z - z) / (L - s) : 0;
    int32_t D = z - m.base_z;
    while (s < L) {
        ++s;
        m.steps_flown = s16(s);
        m.grace_steps = s16(m.grace_steps - 1);
        // The missile is unlinked while its old position still stands, then stepped, then given to
        // move_missile; keep this order, which set_flight_height follows too.
        unlink_missile(slot);
        ground_step(slot);
        if (cls != FLIGHT_BIRD && cls != FLIGHT_RISING) {
            D += B;
            set_flight_height(slot, D, m.pitch, true);
            // set_flight_height may have released the slot for flying too high, so nothing more
            // may be done with it.
            if (m.state == MISSILE_RELEASED) return 0;
        }
        // Leaves at once, with steps_flown at the steps really taken and without the final height
        // correction below.
        if (move_missile(slot) == 0) {
            subtile_screen_offset(slot);
            return m.lodged == 0 ? 1 : 0;
        }
        subtile_screen_offset(slot);
        if (m.lodged != 0) break;
    }
    m.steps_flown = s16(L);

    // Birds ignore the ballistic curve: each call climbs 1 or drops 8 toward the target height. A
    // dive from 250 to 0 takes 31 drops to reach 2, and the next call sets it on the water with a
    // splash.
    if (cls == FLIGHT_BIRD) {
        const int32_t bz = m.pos[2];
        if (bz < m.target[2]) {
            m.pos[2] = s16(bz + 1);
        } else if (bz > m.target[2]) {
            if (bz < 9) {
                m.pos[2] = 0;
                // Without a step direction the gull stays where it landed until
                // update_circling_bird gives it a new line.
                m.step_x = 0;
                m.step_y = 0;
                spawn_missile(0, 0, 0, m.pos[0], m.pos[1], 0, m.pos[0], m.pos[1], 0, MISSILE_KIND_SPLASH, 0);
                play_effect_at(m.tile_x, m.tile_y, SFX_GULL_DIVE);
            } else {
                m.pos[2] = s16(bz - 8);
            }
        }
    } else if (cls == FLIGHT_RISING) {
        m.pos[2] = s16(m.pos[2] + 1);
    } else {
        set_flight_height(slot, R, m.pitch, false);
    }
    return m.lodged == 0 ? 1 : 0;
}

void MissileTable::set_flight_height(int32_t slot, int32_t rise, int32_t pitch, bool in_loop) {
    Missile* mp = at(slot);
    if (mp == nullptr) return;
    Missile& m = *mp;
    const int32_t z = m.base_z + rise;
    // Very high missiles are released here, which is why flight_step looks at the state after each
    // call in its loop.
    if (z >= 10001) {
        release_missile(slot);
        return;
    }
    m.pos[2] = s16(z);
    // Inside the loop flight_step itself calls move_missile after setting the height. The final
    // correction has no such call behind it, so a missile brought down to 2 or lower is moved here
    // to let the ground be noticed.
    if (!in_loop && z <= 2) {
        unlink_missile(slot);
        move_missile(slot);
    }
    m.pitch_row = static_cast<int16_t>(pitch_row_of(pitch));
    m.last_z = m.pos[2];
}

void MissileTable::ground_step(int32_t slot) {
    Missile* mp = at(slot);
    if (mp == nullptr) return;
    Missile& m = *mp;
    // A diving gull that has reached its point holds still, since the line would otherwise carry
    // it past its end.
    if (m.kind == MISSILE_KIND_GULL && m.target[2] == 0 && m.pos[0] == m.target[0] && m.pos[1] == m.target[1]) return;
    Line l;
    // Only the fields line_step reads are restored; the lengths are not needed. The error term
    // must be written back, or the slope of the line would be lost.
    l.cls = m.line_class;
    l.step_x = m.step_x;
    l.step_y = m.step_y;
    l.inc_straight = m.line_inc_straight;
    l.inc_diagonal = m.line_inc_diagonal;
    int32_t x = m.pos[0], y = m.pos[1], error = m.line_error;
    line_step(l, x, y, error);
    m.pos[0] = s16(x);
    m.pos[1] = s16(y);
    m.line_error = s16(error);
}

// ---------------------------------------------------------------------------
// The line of flight.

int32_t MissileTable::walk_flight_line(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1,
                                       int32_t measure_only) {
    const WorldMap& map = g_world_map;
    const int32_t start_tile = tile_under(x0, y0);
    int32_t own_building = -1;
    if (tile_ok(start_tile)) {
        // A start on a solid footprint is taken 10 higher. Building number 0 means no building,
        // and own_building then stays -1.
        if ((map.tile_flags[start_tile] & TILE_FOOTPRINT_SOLID) != 0) z0 += 10;
        if (map.building_id[start_tile] != 0) own_building = map.building_id[start_tile];
    }

    const Line l = make_line(x0, y0, x1, y1);
    // The grace is the stretch at the start in which obstacles are not looked at: 100 steps when
    // shooting down by more than 54, otherwise none.
    int32_t g = z1 + 54 < z0 ? 100 : 0;
    if (l.cls >= 3 && g == 100 && z1 < z0) {
        const int32_t major = std::max(l.dx, l.dy);
        // Looks at up to three tiles just before the target, fewer on short lines: a major length
        // of 24 gives one and 40 gives three. If one of them stands higher than the target, the
        // grace falls to 28 steps. Lines along one axis are limited to 28 without this look.
        const int32_t count = std::min(major / 8 - 2, 3);
        const int32_t tx = x1 / 8, ty = y1 / 8;
        for (int32_t k = 1; k <= count; ++k) {
            // Back from the target toward the start along the major axis.
            const int32_t t = l.cls == 3 ? tile_at(tx, ty - k * l.step_y) : tile_at(tx - k * l.step_x, ty);
            if (tile_ok(t) && standing_height(map, t) > z1) {
                g = 28;
                break;
            }
        }
    } else if (l.cls == 1 || l.cls == 2) {
        g = std::min(g, 28);
    }
    grace_result = g;

    // Comes after the grace is stored, so that is valid even for a line without length. The large
    // result is nonzero and so counts as clear.
    if (x0 == x1 && y0 == y1) return 100000;
    const bool x_major = l.cls == 2 || l.cls == 4;
    const int32_t major = x_major ? l.dx : l.dy, minor = x_major ? l.dy : l.dx;
    // The line moves one fine unit along its major axis at every step and
    // ends on (x1, y1): it arrives after `major` steps.
    const int32_t arrival = major <= 1000 ? major - 1 : 1000;
    if (measure_only != 0) return arrival;
    // The flight's height along the line never falls below the lower end.
    const int32_t lowest = std::min(z0, z1);
    constexpr uint32_t WALLISH = TILE_WALL_CORNER | TILE_WALL | TILE_WALL_PIECE;
    const int32_t major_start = x_major ? x0 : y0, minor_start = x_major ? y0 : x0;
    const int32_t major_dir = x_major ? l.step_x : l.step_y, minor_dir = x_major ? l.step_y : l.step_x;
    // The point is looked at after every second step (k = 2, 4, ...) up to
    // the step before the arrival, at most after step 1,000. The line is
    // taken a tile at a time: every look at one tile sees the same flags,
    // the same building and the same standing height, and the flight's
    // height is monotonic along the line, so a tile's looks are settled by
    // the lowest of them.
    const int32_t last = std::min(major - 1, 1000);
    // Looks come at every second step, so a grace of 100 steps is 50 looks.
    int32_t checks_to_skip = g / 2;
    bool left_start = false;
    for (int32_t k = 2; k <= last;) {
        const int32_t m = bresenham_minor_steps(major, minor, k);
        const int32_t a = major_start + major_dir * k, b = minor_start + minor_dir * m;
        const int32_t x = x_major ? a : b, y = x_major ? b : a;
        // The first step on another tile: the major axis crosses a tile
        // edge, or the minor axis does.
        int32_t next = k + (major_dir > 0 ? 8 - (a & 7) : (a & 7) + 1);
        if (minor > 0) {
            const int32_t edge = m + (minor_dir > 0 ? 8 - (b & 7) : (b & 7) + 1);
            next = std::min(next, bresenham_first_step_with_minor(major, minor, edge));
        }
        // The looks at this tile: the even steps k .. end.
        const int32_t end = std::min(next - 1, last);
        // From k = 2 with the next tile at step 7, the looks are at 2, 4 and 6, three in all. The
        // following k is 8, because odd steps are not looked at; a tile touched only at an odd
        // step is passed over.
        int32_t first = k, looks = (end - k) / 2 + 1;
        k = next + (next & 1);
        const int32_t w = x >= 0 && y >= 0 ? tile_at(x >> 3, y >> 3) : -1;
        if (!tile_ok(w)) {
            // Looks that fall off the map still use up the grace.
            checks_to_skip = std::max(0, checks_to_skip - looks);
            continue;
        }
        const uint32_t flags = map.tile_flags[w];
        // Must come before the grace is applied, so that leaving the starting wall is noticed even
        // during skipped looks. Once true it stays true for the rest of the line.
        if ((flags & WALLISH) == 0) left_start = true;
        if (checks_to_skip > 0) {
            const int32_t skipped = std::min(checks_to_skip, looks);
            checks_to_skip -= skipped;
            first += 2 * skipped;
            looks -= skipped;
            if (looks == 0) continue;
        }
        const bool own = own_building != -1 && map.building_id[w] == own_building;
        // Rough blocking tiles obstruct in every case. Other tiles do so only outside the
        // shooter's own building, and wall corners and wall pieces only after the line has passed
        // a tile without wall flags, so a shooter on a wall is not stopped by the wall he stands
        // on.
        const bool obstacle = (flags & TILE_ROUGH_BLOCKING) != 0 ||
                              (!own && (left_start || (flags & (TILE_WALL_CORNER | TILE_WALL_PIECE)) == 0));
        if (!obstacle) continue;
        const int32_t stand = standing_height(map, w);
        if (stand <= lowest) continue;
        // A rising line is lowest at the first look, a falling one at the last. From 100 down to
        // 20 over 80 steps, looks at 10, 12 and 14 have their lowest at 14, height 86: a tile
        // standing 90 blocks there, though at step 10 the line was level with it. The heights
        // follow the straight line between the ends, not the arc.
        const int32_t lowest_look = z1 >= z0 ? first : first + 2 * (looks - 1);
        if (z0 + lowest_look * (z1 - z0) / major < stand) return 0;
    }
    return arrival;
}

int32_t MissileTable::line_of_flight_clear(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1) {
    // The grace, the own building and the raised start depend on which end the walk begins at, so
    // a line blocked one way may be clear the other way, and either is enough. Afterwards
    // grace_result belongs to the last walk made.
    const int32_t n = walk_flight_line(x0, y0, z0, x1, y1, z1, 0);
    if (n != 0) return n;
    return walk_flight_line(x1, y1, z1, x0, y0, z0, 0);
}

void MissileTable::subtile_screen_offset(int32_t slot) {
    Missile* m = at(slot);
    if (m == nullptr) return;
    const int32_t fx = m->pos[0] & 7, fy = m->pos[1] & 7;
    int32_t entry;
    // Turns the fine position with the map view before the table is read. Fine (1, 0) uses entry
    // 1, offset (16, 1), in the default view, and entry 62, offset (12, 13), at rotation 4.
    switch (g_world_map.rotation) {
        case 2: entry = 8 * (7 - fx) + fy; break;
        case 4: entry = 8 * (7 - fy) + (7 - fx); break;
        case 6: entry = 8 * fx + (7 - fy); break;
        default: entry = 8 * fy + fx; break;
    }
    m->screen_dx = SUBTILE_SCREEN_OFFSETS[static_cast<size_t>(entry)].dx;
    m->screen_dy = SUBTILE_SCREEN_OFFSETS[static_cast<size_t>(entry)].dy;
}

// ---------------------------------------------------------------------------
// Reflections off walls.

namespace {

// The point a missile at (x, y) that came from (sx, sy) heads for after
// striking a wall; (0, 0) for a direction the rules do not name.
void reflected_point(const Missile& m, int32_t& px, int32_t& py) {
    const int32_t x = m.pos[0], y = m.pos[1], sx = m.start[0], sy = m.start[1];
    const int32_t fx = x & 7, fy = y & 7;
    const uint8_t mask = wall_neighbour_mask(g_world_map, m.tile_x, m.tile_y);
    enum Answer { BACK, RX, RY, NONE };
    // Compares the hit point with a diagonal of its tile to tell which face was struck: fx + fy
    // against 7 for one diagonal, fx against fy for the other. On the diagonal itself the
    // neighbouring walls decide, and walls on both sides send the missile back. For direction 61,
    // fx + fy = 3 gives RX, while a sum of 7 with only bit 0x02 set gives RY.
    auto pick = [&](bool first_rx, int32_t a, int32_t b, uint8_t bits, uint8_t value_first, bool first_is_ry) {
        // a < b: the first answer, a > b: the second, equal: by the mask.
        if (a < b) return first_rx ? RX : RY;
        if (a > b) return first_rx ? RY : RX;
        const uint8_t v = static_cast<uint8_t>(mask & bits);
        if (v == bits) return BACK;
        if (v == value_first) return first_is_ry ? RY : RX;
        return first_is_ry ? RX : RY;
    };
    Answer ans = NONE;
    switch (m.direction) {
        case 60:
        case 64:
        case 68:
        case 72: ans = BACK; break;
        case 61:
        case 62: ans = pick(true, fx + fy, 7, 0x0a, 0x02, true); break;
        case 63: ans = pick(true, fx + fy, 7, 0x0a, 0x08, false); break;
        case 65:
        case 66: ans = pick(true, fx, fy, 0x82, 0x80, true); break;
        case 67: ans = pick(true, fx, fy, 0x82, 0x02, false); break;
        case 69:
        case 70: ans = pick(false, fx + fy, 7, 0xa0, 0x20, true); break;
        case 71: ans = pick(false, fx + fy, 7, 0xa0, 0x80, false); break;
        case 73: ans = pick(false, fx, fy, 0x28, 0x08, false); break;
        case 74:
        case 75: ans = pick(false, fx, fy, 0x28, 0x20, true); break;
        default: break;
    }
    // RX turns back in x and goes on in y; RY does the opposite. A missile from (10, 20) striking
    // at (50, 40) heads for (10, 20) with BACK, (10, 60) with RX and (90, 20) with RY.
    switch (ans) {
        case BACK: px = sx, py = sy; break;
        case RX: px = sx, py = 2 * y - sy; break;
        case RY: px = 2 * x - sx, py = sy; break;
        default: px = 0, py = 0; break;
    }
}

}  // namespace

void MissileTable::ricochet_arrow(int32_t slot) {
    Missile* mp = at(slot);
    if (mp == nullptr) return;
    Missile& m = *mp;
    int32_t px = 0, py = 0;
    // Must come before the direction is replaced, because the reflection is chosen by the
    // direction of arrival.
    reflected_point(m, px, py);
    const int32_t x = m.pos[0], y = m.pos[1];
    g_math.direction16_from_delta(x, y, px, py);
    m.direction = g_math.direction;
    const int16_t dz = m.line_dz;
    set_ground_line(m, x, y, px, py);
    m.line_dz = dz;
    // The bounce starts a new curve at the present height with the present pitch, kept from being
    // steeper than -80, and an eighth of the speed: 125 becomes 15. The flight time and steps
    // restart with it, as the curve is measured from base_z.
    m.angle = static_cast<int16_t>(std::max<int32_t>(m.pitch, -80));
    m.speed = static_cast<int16_t>(m.speed / 8);
    m.base_z = m.pos[2];
    m.flight_time = 0.0f;
    m.steps_flown = 0;
    set_velocities(m);
    m.trail = 0;
    play_effect_at(m.tile_x, m.tile_y, SFX_ARROW_BOUNCE);
}

void MissileTable::shatter_stone(int32_t slot) {
    Missile* mp = at(slot);
    if (mp == nullptr) return;
    int32_t px = 0, py = 0;
    reflected_point(*mp, px, py);
    const int32_t x = mp->pos[0], y = mp->pos[1], z = mp->pos[2];
    // The double remainder brings a negative random value into 0 to 7 (-3 becomes 5), so there are
    // always 5 to 12 chips.
    const int32_t chips = 5 + ((mp->random % 8) + 8) % 8;
    for (int32_t i = 0; i < chips; ++i) spawn_missile(0, 0, 0, x, y, z, px, py, 8, MISSILE_KIND_STONE_CHIPS, 0);
    // The target lies one fine unit away on both axes, which gives the cloud a line with a
    // direction; equal points would give class 0.
    spawn_missile(0, 0, 0, x, y, z, x + 1, y + 1, z, MISSILE_KIND_DUST_CLOUD, 0);
}

// ---------------------------------------------------------------------------
// Circling gulls.

namespace {

// trunc(r x sin(a - 180)) and trunc(r x cos(a - 180)) for an angle in degrees.
int32_t orbit_dx(int32_t r, int32_t angle) {
    return trunc_to_int(static_cast<float>(r) * std::sin(radians(static_cast<float>(angle - 180))));
}
// Angle 0 with radius 30 gives (0, -30), and angle 90 gives (-30, 0).
int32_t orbit_dy(int32_t r, int32_t angle) {
    return trunc_to_int(static_cast<float>(r) * std::cos(radians(static_cast<float>(angle - 180))));
}

}  // namespace

void MissileTable::set_bird_drift_line(int32_t record, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // Record 0 stands for no record, as in the result of spawn_circling_bird, so usable ones start
    // at 1.
    if (record <= 0 || record >= BIRD_ORBIT_SLOTS) return;
    BirdOrbit& b = birds[record];
    const Line l = make_line(x0, y0, x1, y1);
    b.drift_step[0] = static_cast<int16_t>(l.step_x);
    b.drift_step[1] = static_cast<int16_t>(l.step_y);
    b.drift_class = static_cast<int16_t>(l.cls);
    // Counts the steps left to the end of the line; update_circling_bird lowers it and stops
    // drifting at 0.
    b.drift_steps = s16(std::max(l.dx, l.dy));
    b.drift_inc_straight = s16(l.inc_straight);
    b.drift_inc_diagonal = s16(l.inc_diagonal);
    b.drift_error = s16(l.error);
}

int32_t MissileTable::spawn_circling_bird(int32_t x, int32_t y) {
    int32_t record = 0;
    for (int32_t r = 1; r < BIRD_ORBIT_SLOTS && record == 0; ++r) {
        BirdOrbit& b = birds[r];
        if (b.in_use == 0) {
            record = r;
        } else {
            // A record is taken over when its gull is gone. The serial shows whether the missile
            // slot has since been given to another missile, which the slot number alone cannot
            // tell.
            const Missile* g = at(b.missile);
            if (g == nullptr || g->state == MISSILE_FREE || g->serial != b.missile_serial) {
                b = BirdOrbit{};
                record = r;
            }
        }
    }
    if (record == 0) return 0;
    BirdOrbit& b = birds[record];
    b = BirdOrbit{};
    RandomTable& random = g_random_table;
    b.in_use = 2;
    b.dive_timer = 0;
    b.centre[0] = b.orbit_centre[0] = s16(x);
    b.centre[1] = b.orbit_centre[1] = s16(y);
    // Each random value is used twice, through its low bits and through the part above 256, and
    // the table is advanced between values. Adding or dropping a draw shifts all later ones.
    int32_t v = random.value_a;
    b.angle = static_cast<int16_t>(v % 360);
    b.orbit_angle = static_cast<int16_t>((v / 256) % 360);
    random.next_random_a();
    v = random.value_a;
    b.radius = static_cast<int16_t>((v & 15) + 24);
    b.orbit_radius = static_cast<int16_t>((v / 256) % 40 + 60);
    random.next_random_a();
    v = random.value_a;
    b.turn = static_cast<int16_t>((v & 1) != 0 ? 1 : -1);
    b.orbit_turn = static_cast<int16_t>((v & 2) != 0 ? 1 : -1);

    // The gull first heads for the old angle, while the record already holds the next one, 20
    // degrees on: 350 turning up becomes 370 and wraps to 10.
    const int32_t alpha = b.angle;
    int32_t a = b.angle + 20 * b.turn;
    if (a < 0) a += 360;
    if (a > 359) a -= 360;
    b.angle = static_cast<int16_t>(a);
    b.radius_drift = -20;
    b.wander_timer = 400;
    // The target equals the centre, so the circle stays in place until the wander timer has run
    // out for the first time.
    b.wander_target[0] = s16(x);
    b.wander_target[1] = s16(y);
    set_bird_drift_line(record, b.centre[0], b.centre[1], x, y);
    b.drift_timer = 5;

    const int32_t gull = spawn_missile(record, 0, 0, x, y, 250, x + orbit_dx(b.radius, alpha),
                                       y + orbit_dy(b.radius, alpha), 250, MISSILE_KIND_GULL, 0);
    b.missile = static_cast<int16_t>(gull);
    b.missile_serial = gull != 0 ? slots[gull].serial : 0;
    b.random = static_cast<int16_t>(random.value_a);
    random.next_random_a();
    return record;
}

void MissileTable::update_circling_bird(int32_t record) {
    if (record <= 0 || record >= BIRD_ORBIT_SLOTS) return;
    BirdOrbit& b = birds[record];
    if (b.in_use == 0) return;
    Missile* g = at(b.missile);
    // The record is left as it is; spawn_circling_bird recognises it as stale and uses it again.
    if (g == nullptr || g->state == MISSILE_FREE || g->serial != b.missile_serial) return;
    RandomTable& random = g_random_table;
    const int32_t gs = b.missile;

    // During a dive the gull gets no new targets, and the centre does not drift either.
    if (b.dive_timer > 1) {
        --b.dive_timer;
        return;
    }
    if (b.dive_timer == 1) {
        b.dive_timer = 0;
        // Making the present place the target lets the test below count the gull as arrived, so it
        // gets its next course in this same call.
        g->target[0] = g->pos[0];
        g->target[1] = g->pos[1];
        play_effect_at(g->tile_x, g->tile_y, SFX_GULL_SURFACE);
    }

    const int32_t x = g->pos[0], y = g->pos[1];
    // Being within 2 fine units on both axes is arrival; until then the gull keeps its course and
    // only the drift below runs.
    if (std::abs(x - g->target[0]) <= 2 && std::abs(y - g->target[1]) <= 2) {
        const int32_t nx = x + g->step_x, ny = y + g->step_y;
        const int32_t here = tile_under(x, y), there = tile_under(nx, ny);
        const WorldMap& map = g_world_map;
        // A dive needs water both here and one step ahead, since the gull comes down around the
        // next fine point.
        if ((b.random ^ g->random ^ random.value_a) % 500 == 123 && tile_ok(there) && tile_ok(here) &&
            (map.tile_flags[there] & TILE_WATER) != 0 && (map.tile_flags[here] & TILE_WATER) != 0) {
            b.dive_timer = 160;
            retarget_missile(gs, x, y, 250, nx, ny, 0);
            play_effect_at(g->tile_x, g->tile_y, SFX_GULLS);
            return;
        }
        // Two circles are nested: the gull goes round orbit_centre, which itself goes round
        // centre. Each arrival turns the inner circle by 20 degrees and the outer by 1, so an
        // inner round takes 18 arrivals and an outer one 360. The old angles serve this target,
        // the stepped ones the next.
        const int32_t alpha = b.angle, beta = b.orbit_angle;
        int32_t a = b.angle + 20 * b.turn;
        bool wrapped = false;
        if (a > 359) {
            a -= 360;
            wrapped = true;
            random.next_random_b();
            if (random.value_b % 5 == 1) play_effect_at(g->tile_x, g->tile_y, SFX_GULLS);
        } else if (a < 0) {
            a += 360;
            wrapped = true;
        }
        b.angle = static_cast<int16_t>(a);
        if (wrapped) {
            // The radius changes by one per full round: it grows while radius_drift runs from -20
            // to -1, holds at 0 and shrinks from 1 to 19, then starts over, within 24 to 80.
            if (b.radius_drift < 0) b.radius = static_cast<int16_t>(b.radius + 1);
            else if (b.radius_drift > 0) b.radius = static_cast<int16_t>(b.radius - 1);
            b.radius = static_cast<int16_t>(std::clamp<int32_t>(b.radius, 24, 80));
            b.radius_drift = static_cast<int16_t>(b.radius_drift >= 19 ? -20 : b.radius_drift + 1);
        }
        int32_t oa = b.orbit_angle + b.orbit_turn;
        if (oa < 0) oa += 360;
        if (oa > 359) oa -= 360;
        b.orbit_angle = static_cast<int16_t>(oa);
        b.orbit_centre[0] = s16(b.centre[0] + orbit_dx(b.orbit_radius, beta));
        b.orbit_centre[1] = s16(b.centre[1] + orbit_dy(b.orbit_radius, beta));
        // Starts from the present height, so a gull that has just surfaced climbs back to 250 by 1
        // per flight step instead of jumping there.
        retarget_missile(gs, x, y, g->pos[2], b.orbit_centre[0] + orbit_dx(b.radius, alpha),
                         b.orbit_centre[1] + orbit_dy(b.radius, alpha), 250);
    }

    if ((std::abs(b.centre[0] - b.wander_target[0]) > 1 || std::abs(b.centre[1] - b.wander_target[1]) > 1) &&
        b.drift_steps > 0) {
        // The centre takes one fine step every 10 updates, with the same rules as line_step but on
        // the record's own fields. The wander timer stands still while the centre is drifting.
        if (--b.drift_timer <= 0) {
            b.drift_timer = 10;
            --b.drift_steps;
            int32_t cx = b.centre[0], cy = b.centre[1];
            switch (b.drift_class) {
                case 1: cy += b.drift_step[1]; break;
                case 2: cx += b.drift_step[0]; break;
                case 3:
                    cy += b.drift_step[1];
                    if (b.drift_error >= 1) {
                        cx += b.drift_step[0];
                        b.drift_error = s16(b.drift_error + b.drift_inc_diagonal);
                    } else {
                        b.drift_error = s16(b.drift_error + b.drift_inc_straight);
                    }
                    break;
                case 4:
                    cx += b.drift_step[0];
                    if (b.drift_error > 0) {
                        cy += b.drift_step[1];
                        b.drift_error = s16(b.drift_error + b.drift_inc_diagonal);
                    } else {
                        b.drift_error = s16(b.drift_error + b.drift_inc_straight);
                    }
                    break;
                default: break;
            }
            b.centre[0] = s16(cx);
            b.centre[1] = s16(cy);
        }
    } else if (--b.wander_timer <= 0) {
        // The waiting time and the search distance come from one random value, which is not
        // advanced here. The search works in tiles, so the centre is divided by 8 going in and the
        // result multiplied by 8 coming out.
        b.wander_timer = static_cast<int16_t>(random.value_a % 400 + 400);
        TileSearcher& s = g_tile_searcher;
        s.find_water_tile_at_distance((random.value_a / 16) % 200 + 400, b.centre[0] / 8, b.centre[1] / 8);
        // A search that found nothing leaves the centre where it is.
        if (s.result_c[2] != 0) {
            b.wander_target[0] = s16(s.result_c[0] * 8);
            b.wander_target[1] = s16(s.result_c[1] * 8);
        }
        set_bird_drift_line(record, b.centre[0], b.centre[1], b.wander_target[0], b.wander_target[1]);
        b.drift_timer = 10;
    }
}

}  // namespace vk
