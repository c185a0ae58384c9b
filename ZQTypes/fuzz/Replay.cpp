// Replays a committed corpus through the fuzz entries, so that an input that
// once crashed stays fixed: ZQTypes_fuzz_replay binary|text <folder>...
#include "FuzzTargets.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Exits with 2 for wrong arguments, 1 when nothing was replayed and 0 otherwise; a failing input
// shows itself by ending the process.
int main(int argc, char** argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "binary") != 0 && std::strcmp(argv[1], "text") != 0)) {
        std::fprintf(stderr, "usage: %s binary|text <corpus folder>...\n", argv[0]);
        return 2;
    }
    const bool binary = std::strcmp(argv[1], "binary") == 0;
    int inputs = 0;
    for (int i = 2; i < argc; ++i) {
        // Looks at the folder's own files only, not at subfolders.
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            // The extra parentheses keep this from being parsed as a function declaration.
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (binary)
                FuzzBinaryUnpacking(bytes.data(), bytes.size());
            else
                FuzzHumanReadableReading(bytes.data(), bytes.size());
            ++inputs;
        }
    }
    std::printf("%d inputs replayed\n", inputs);
    // An empty corpus counts as failure, so a wrongly chosen folder cannot pass unnoticed.
    return inputs > 0 ? 0 : 1;
}
