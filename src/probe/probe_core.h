// The machine probe's figures and the two files it writes into the game's
// folder: "pc.cfg" (10 bytes: the graphics level, the memory in MB, the
// processor clock in MHz, the slow flag) and "pc.txt" (the same readable,
// with CR LF line ends and a closing zero byte). The probe is a program of
// its own; the game neither starts it nor reads its files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vk::probe {

constexpr size_t PC_CFG_BYTES = 10;

struct MachineClass {
    int32_t dx_level = 0;    // 0..8
    uint32_t memory_mb = 0;  // physical memory
    uint32_t clock_mhz = 0;  // processor clock; a measured 0 is written as 1000
    uint8_t slow = 1;
};

// A graphics probe's code (0x100 steps, 0x601 the DirectDraw 7 step) as a level 0..8.
int32_t level_of_probe_code(int32_t code);
// The level this machine's Linux offers: no display reachable 0; a display
// without an OpenGL library 7; a display with OpenGL 8.
int32_t level_of_linux(bool display, bool opengl);
// The whole classification: the clock of 0 becomes 1000, then the machine
// is slow unless memory > 60 MB and clock > 540 MHz.
MachineClass classify(int32_t dx_level, uint32_t memory_mb, uint32_t clock_mhz);

// The exact bytes of the two files.
void pc_cfg_bytes(const MachineClass& m, uint8_t (&out)[PC_CFG_BYTES]);
std::string pc_txt_bytes(const MachineClass& m);

// Writes both files into the folder; a file that cannot be created is
// skipped. Returns how many were written.
int32_t write_machine_files(const std::string& folder, const MachineClass& m);

// The game's folder: the argument when given, else the environment
// variable VALDREMARK_DATA; "" when neither names one.
std::string game_folder(int argc, char** argv);

// --- measurements of this machine ---
uint32_t measure_memory_mb();
// Time-stamp counter ticks over three 50 ms busy waits, less the cost of
// the clock readings; 0 when there is no counter or no clock.
uint32_t measure_clock_mhz();
int32_t measure_dx_level();

}  // namespace vk::probe
