// libFuzzer target: any bytes as an archive. The unpacker and the inspection must
// neither crash nor write outside the destination nor leave temporary files behind.
#include "archive/ArchiveInspection.h"
#include "archive/Unpacker.h"
#include "platform/Exception.h"
#include "platform/ClampedProgressBar.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Playground {
    fs::path base = fs::current_path() / ("unpack-fuzz-" + std::to_string(::getpid()));
    fs::path archive = base / "in.kiv";
    fs::path destination = base / "dest";
    fs::path temp = base / "tmp";

    Playground() {
        fs::create_directories(destination);
        fs::create_directories(temp);
        setenv("TMPDIR", temp.c_str(), 1);
    }
};

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Playground playground;
    {
        std::ofstream file(playground.archive, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ClampedProgressBar bar;
    try {
        KIVUnpack(playground.archive.string(), playground.destination.string() + "/", &bar);
        InspectArchive(playground.archive.string(), true);
    } catch (const Exception&) {
        std::abort();
    }
    std::size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(playground.base)) {
        ++entries;
        const auto name = entry.path().filename();
        Require(name == "dest" || name == "in.kiv" || name == "tmp");
    }
    Require(entries == 3);
    Require(fs::is_empty(playground.temp));
    for (const auto& entry : fs::directory_iterator(playground.destination)) {
        Require(entry.is_regular_file());
        fs::remove(entry.path());
    }
    return 0;
}
