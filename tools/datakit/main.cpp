// vk-datakit: writes a stand-in data folder in the game's own formats.
#include <cstdio>

int main(int argc, char** /*argv*/) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vk-datakit FOLDER\n");
        return 2;
    }
    return 0;
}
