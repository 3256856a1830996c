/*
 * Measures the machine's memory, clock and graphics level, sorts it into slow or not, and writes
 * the result as a binary and a text file. The measuring functions report failure as 0 instead of
 * stopping, and classify turns their figures into a MachineClass that the two byte builders lay
 * out for write_machine_files. Classification and layout take their input only from their
 * arguments, apart from the system calls and environment.
 */
#include "probe/probe_core.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <sys/sysinfo.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define VK_PROBE_HAS_TSC 1
#endif

namespace vk::probe {

// Codes not listed, 0x800 among them, give level 8.
int32_t level_of_probe_code(int32_t code) {
    switch (code) {
        case 0: return 0;
        case 0x100: return 1;
        case 0x200: return 2;
        case 0x300: return 3;
        case 0x500: return 5;
        case 0x600:
        case 0x601: return 6;
        case 0x700: return 7;
        default: return 8;
    }
}

// Without a display the OpenGL library makes no difference.
int32_t level_of_linux(bool display, bool opengl) {
    if (!display) return level_of_probe_code(0);
    return level_of_probe_code(opengl ? 0x800 : 0x700);
}

// An unmeasured clock counts as 1000, which passes the speed test, so memory alone then decides.
// Unmeasured memory is 0 and makes the machine slow. The lowest figures that are not slow are 61
// MB and 541 MHz.
MachineClass classify(int32_t dx_level, uint32_t memory_mb, uint32_t clock_mhz) {
    MachineClass m;
    m.dx_level = dx_level;
    m.memory_mb = memory_mb;
    m.clock_mhz = clock_mhz == 0 ? 1000 : clock_mhz;
    m.slow = (m.memory_mb > 60 && m.clock_mhz > 540) ? 0 : 1;
    return m;
}

namespace {

// Lowest byte first on any processor: 512 is written as 00 02 00 00.
void put_u32(uint8_t* p, uint32_t v) {
    for (int32_t i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// The fields are packed without padding at offsets 0, 1, 5 and 9, which is why they are written
// byte by byte and not as a struct.
void pc_cfg_bytes(const MachineClass& m, uint8_t (&out)[PC_CFG_BYTES]) {
    out[0] = static_cast<uint8_t>(m.dx_level & 0xFF);
    put_u32(out + 1, m.memory_mb);
    put_u32(out + 5, m.clock_mhz);
    out[9] = m.slow;
}

std::string pc_txt_bytes(const MachineClass& m) {
    char text[160];
    std::snprintf(text, sizeof text, "DX: %d\r\nRAM: %d\r\nCPU: %d\r\nSLOW PC: %d\r\n", m.dx_level,
                  static_cast<int>(m.memory_mb), static_cast<int>(m.clock_mhz), m.slow);
    std::string s(text);
    s.push_back('\0');  // the terminator is part of the file
    return s;
}

// An empty folder gives names relative to the current directory.
int32_t write_machine_files(const std::string& folder, const MachineClass& m) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // Both files are opened before either is written.
    FILE* cfg = std::fopen((base + "pc.cfg").c_str(), "wb");
    FILE* txt = std::fopen((base + "pc.txt").c_str(), "wb");
    int32_t written = 0;
    if (cfg != nullptr) {
        uint8_t bytes[PC_CFG_BYTES];
        pc_cfg_bytes(m, bytes);
        written += std::fwrite(bytes, 1, PC_CFG_BYTES, cfg) == PC_CFG_BYTES ? 1 : 0;
        // Closing flushes the buffer, so a write error may show up only here; the file is then
        // taken off the count again.
        if (std::fclose(cfg) != 0 && written > 0) --written;
    }
    if (txt != nullptr) {
        const std::string s = pc_txt_bytes(m);
        const bool ok = std::fwrite(s.data(), 1, s.size(), txt) == s.size();
        if (std::fclose(txt) == 0 && ok) ++written;
    }
    return written;
}

// An empty argument counts as none, and the environment variable is tried.
std::string game_folder(int argc, char** argv) {
    if (argc >= 2 && argv[1] != nullptr && argv[1][0] != 0) return argv[1];
    const char* env = std::getenv("VALDREMARK_DATA");
    return env != nullptr ? env : "";
}

// totalram is counted in units of mem_unit bytes, so the product is formed in 64 bits; the shift
// rounds down to whole MB.
uint32_t measure_memory_mb() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    const uint64_t bytes = static_cast<uint64_t>(info.totalram) * info.mem_unit;
    return static_cast<uint32_t>(bytes >> 20);
}

namespace {

// Nanoseconds on a clock that does not jump when the date is set; -1 when it cannot be read.
int64_t now_ns() {
    timespec t{};
    if (clock_gettime(CLOCK_MONOTONIC, &t) != 0) return -1;
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Waits ms milliseconds on the monotonic clock; returns at once without one.
void busy_wait(int32_t ms) {
    const int64_t start = now_ns();
    if (start < 0) return;
    const int64_t target = int64_t{ms} * 1000000;
    while (now_ns() - start < target) {}
}

// The same set-up and one more reading: the cost of a wait beyond its time.
void wait_overhead(int32_t ms) {
    const int64_t start = now_ns();
    if (start < 0) return;
    const int64_t target = int64_t{ms} * 1000000;
    if (now_ns() - start == target) now_ns();
}

}  // namespace

uint32_t measure_clock_mhz() {
#ifdef VK_PROBE_HAS_TSC
    // Without a clock busy_wait returns at once and the ticks would measure nothing.
    if (now_ns() < 0) return 0;
    uint64_t waits = 0, overhead = 0;
    for (int32_t round = 0; round < 3; ++round) {
        uint64_t a = __rdtsc();
        busy_wait(50);
        waits += __rdtsc() - a;
        a = __rdtsc();
        wait_overhead(50);
        overhead += __rdtsc() - a;
    }
    // Clamped at 0, because an unsigned difference below zero would wrap to a huge clock.
    const uint64_t ticks = waits > overhead ? waits - overhead : 0;
    // Ticks per round, then per millisecond, then in MHz: 360,000,000 ticks / 3 / 50 / 1000 =
    // 2400.
    return static_cast<uint32_t>(ticks / 3 / 50 / 1000);
#else
    return 0;
#endif
}

// Looks only at the environment for a display and connects to none. The OpenGL library is loaded
// just to see that it is there.
int32_t measure_dx_level() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool display = (x11 != nullptr && x11[0] != 0) || (wayland != nullptr && wayland[0] != 0);
    bool opengl = false;
    if (void* gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL)) {
        opengl = true;
        dlclose(gl);
    }
    return level_of_linux(display, opengl);
}

}  // namespace vk::probe
