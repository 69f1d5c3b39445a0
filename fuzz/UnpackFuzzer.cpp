// libFuzzer target: any bytes as an archive, expanded into a destination that already
// holds files and a dangling link. Every file there must be untouched or hold a complete
// member of its name; nothing may appear outside the destination, and no temporary or
// partial file may stay behind. The inspection must not crash either.
#include "archive/ArchiveInspection.h"
#include "archive/Unpacker.h"
#include "platform/ClampedProgressBar.h"
#include "platform/Exception.h"
#include "ZlibExpansion.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Names the seed corpus uses, so that members meet them.
const char* const Residents[] = {"a.txt", "one.txt", "restore.ini", "x"};
const char* const LinkName = "evil.txt";
const char* const LinkTarget = "../outside/evil.txt";

struct Playground {
    fs::path base = fs::current_path() / ("unpack-fuzz-" + std::to_string(::getpid()));
    fs::path archive = base / "in.kiv";
    fs::path destination = base / "dest";
    fs::path outside = base / "outside";
    fs::path temp = base / "tmp";

    Playground() {
        fs::create_directories(temp);
        setenv("TMPDIR", temp.c_str(), 1);
    }
    void Furnish() const {
        fs::remove_all(destination);
        fs::remove_all(outside);
        fs::create_directories(destination);
        fs::create_directories(outside);
        for (const char* name : Residents) std::ofstream(destination / name, std::ios::binary) << "resident " << name;
        fs::create_symlink(LinkTarget, destination / LinkName);
    }
};

void Require(bool condition) {
    if (!condition) std::abort();
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The whole expansion of a member's data when it is a complete best-compression stream.
bool ExpandWhole(const std::string& data, std::string& expanded) {
    if (data.size() < 2 || static_cast<unsigned char>(data[0]) != 0x78 || static_cast<unsigned char>(data[1]) != 0xDA) return false;
    return ExpandZlibStream(data, expanded);
}

std::uint32_t UInt32At(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// What each member name may expand to, found by a walk of our own over the bytes: the
// count of the header read last bounds it, and it stops where the bytes end.
std::map<std::string, std::set<std::string>> CompleteMembers(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, std::set<std::string>> members;
    std::size_t at = 0;
    std::uint32_t count = size >= 17 ? UInt32At(data + 5) : 0;
    for (std::uint32_t k = 0; k < count && at + 17 <= size; ++k) {
        count = UInt32At(data + at + 5);
        const std::uint32_t dataSize = UInt32At(data + at + 9), nameLength = UInt32At(data + at + 13);
        at += 17;
        if (nameLength > 260 || at + nameLength > size) break;
        const std::string name(reinterpret_cast<const char*>(data + at), nameLength);
        at += nameLength + 2;
        const std::size_t available = at < size ? std::min<std::size_t>(dataSize, size - at) : 0;
        std::string expanded;
        if (ExpandWhole(std::string(reinterpret_cast<const char*>(data + at), available), expanded))
            members[name].insert(expanded);
        at += static_cast<std::size_t>(dataSize) + 2;
    }
    return members;
}

bool HoldsACompleteMember(const std::map<std::string, std::set<std::string>>& members, const std::string& name,
                          const fs::path& path) {
    const auto found = members.find(name);
    return found != members.end() && fs::is_regular_file(fs::symlink_status(path)) && found->second.count(ReadWhole(path)) > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Playground playground;
    playground.Furnish();
    {
        std::ofstream file(playground.archive, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ClampedProgressBar bar;
    UnpackReport report;
    try {
        KIVUnpack(playground.archive.string(), playground.destination.string() + "/", &bar, &report);
        InspectArchive(playground.archive.string(), true);
    } catch (const Exception&) {
        std::abort();
    }
    const auto members = CompleteMembers(data, size);

    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(playground.base)) entries.insert(entry.path().filename().string());
    Require(entries == std::set<std::string>{"dest", "in.kiv", "outside", "tmp"});
    Require(fs::is_empty(playground.outside));
    Require(fs::is_empty(playground.temp));

    for (const auto& entry : fs::directory_iterator(playground.destination)) {
        const std::string name = entry.path().filename().string();
        if (HoldsACompleteMember(members, name, entry.path())) continue;
        const bool resident = std::find_if(std::begin(Residents), std::end(Residents),
                                           [&](const char* r) { return name == r; }) != std::end(Residents);
        if (resident) Require(ReadWhole(entry.path()) == "resident " + name);
        else if (name == LinkName) Require(fs::is_symlink(entry.path()) && fs::read_symlink(entry.path()) == LinkTarget);
        else std::abort();
    }
    for (const ExpandedMember& expanded : report.expanded)
        Require(HoldsACompleteMember(members, expanded.member, playground.destination / expanded.member));
    return 0;
}
