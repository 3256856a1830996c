// pcprobe: classifies this machine (graphics level, memory, processor
// clock, a slow-machine verdict) and writes "pc.cfg" and "pc.txt" into the
// game's folder, named by the first argument or by VALDREMARK_DATA. It
// shows nothing and always ends with exit code 0; what it could not do is
// said on standard error.
#include "probe/probe_core.h"

#include <cstdio>

int main(int argc, char** argv) {
    using namespace vk::probe;
    const int32_t level = measure_dx_level();
    const uint32_t mhz = measure_clock_mhz();
    const uint32_t mb = measure_memory_mb();
    const std::string folder = game_folder(argc, argv);
    if (folder.empty()) {
        std::fprintf(stderr,
                     "pcprobe: no game folder (give it as the argument or in VALDREMARK_DATA); nothing written\n");
        return 0;
    }
    const MachineClass m = classify(level, mb, mhz);
    const int32_t written = write_machine_files(folder, m);
    if (written < 2) std::fprintf(stderr, "pcprobe: %d of the 2 files written into %s\n", written, folder.c_str());
    return 0;
}
