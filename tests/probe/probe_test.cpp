/*
 * Pins down how a machine's level, memory and clock figures become a class, and how that class is
 * stored. The figures pass through classify, whose result is encoded as a fixed block of bytes and
 * as text, then written as two files into a game folder. Separate cases cover where the level
 * comes from and how the folder is chosen.
 */
#include "probe/probe_core.h"

#include "../platform/files/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vk::probe {
namespace {

// Level 8, 512 MB, 2,000 MHz: the ten bytes and the 41-byte text.
TEST(MachineProbe, FilesOfTheWorkedFigures) {
    const MachineClass m = classify(8, 512, 2000);
    uint8_t cfg[PC_CFG_BYTES];
    pc_cfg_bytes(m, cfg);
    // Level in one byte, then memory and clock as four little-endian bytes each, then the slow
    // flag: 512 is 0x200, so 00 02 00 00.
    const uint8_t expected[PC_CFG_BYTES] = {0x08, 0x00, 0x02, 0x00, 0x00, 0xD0, 0x07, 0x00, 0x00, 0x00};
    for (size_t i = 0; i < PC_CFG_BYTES; ++i) EXPECT_EQ(cfg[i], expected[i]) << i;
    const std::string txt = pc_txt_bytes(m);
    EXPECT_EQ(txt.size(), 41u);
    // The four lines take 7 + 10 + 11 + 12 = 40 characters; the closing NUL counts as the 41st.
    EXPECT_EQ(txt, std::string("DX: 8\r\nRAM: 512\r\nCPU: 2000\r\nSLOW PC: 0\r\n", 40) + '\0');
}

TEST(MachineProbe, SlowVerdictAndMissingClock) {
    struct Case {
        uint32_t mb, mhz;
        uint8_t slow;
        uint32_t written_mhz;
    };
    // Both limits are inclusive: 60 MB or 540 MHz is slow. A clock of 0 is written as 1000 and
    // does not itself make the machine slow.
    const Case cases[] = {
        {60, 2000, 1, 2000}, {61, 2000, 0, 2000}, {512, 540, 1, 540},
        {512, 541, 0, 541},  {512, 0, 0, 1000},   {0, 0, 1, 1000},
    };
    for (const Case& c : cases) {
        const MachineClass m = classify(7, c.mb, c.mhz);
        EXPECT_EQ(m.slow, c.slow) << c.mb << " MB " << c.mhz << " MHz";
        EXPECT_EQ(m.clock_mhz, c.written_mhz) << c.mhz;
    }
}

TEST(MachineProbe, LevelsOfProbeCodesAndOfLinux) {
    const int32_t codes[][2] = {{0, 0},     {0x100, 1}, {0x200, 2}, {0x300, 3}, {0x500, 5},
                                {0x600, 6}, {0x601, 6}, {0x700, 7}, {0x800, 8}};
    // 0x601 gives 6 just as 0x600 does.
    for (const auto& c : codes) EXPECT_EQ(level_of_probe_code(c[0]), c[1]) << c[0];
    EXPECT_EQ(level_of_linux(false, true), 0);
    EXPECT_EQ(level_of_linux(true, false), 7);
    EXPECT_EQ(level_of_linux(true, true), 8);
}

class MachineProbeFiles : public test::ScratchFolder {};

TEST_F(MachineProbeFiles, WritesBothFilesIntoTheFolder) {
    put("game/keep", "");
    EXPECT_EQ(write_machine_files("game", classify(8, 512, 2000)), 2);
    EXPECT_EQ(get("game/pc.cfg").size(), PC_CFG_BYTES);
    EXPECT_EQ(get("game/pc.txt"), pc_txt_bytes(classify(8, 512, 2000)));
    // A folder that does not exist is not created, so the count of files written is 0.
    EXPECT_EQ(write_machine_files("no_such_folder", classify(8, 512, 2000)), 0);
}

TEST(MachineProbe, FolderFromArgumentOrEnvironment) {
    char prog[] = "pcprobe", arg[] = "/games/vk";
    char* with[] = {prog, arg, nullptr};
    char* without[] = {prog, nullptr};
    ::setenv("VALDREMARK_DATA", "/from/env", 1);
    // The variable is set here too, so this shows the argument winning over it.
    EXPECT_EQ(game_folder(2, with), "/games/vk");
    EXPECT_EQ(game_folder(1, without), "/from/env");
    ::unsetenv("VALDREMARK_DATA");
    EXPECT_EQ(game_folder(1, without), "");
}

}  // namespace
}  // namespace vk::probe
