// Writes the fuzzers' seed corpus: a few sound and damaged archives made by the
// tests' own generator.
#include "ArchiveBytes.h"
#include "WorkFolder.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seed_corpus FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string chat = ZlibStream(MakeBytes(700, 1, true));
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"empty", ""},
        {"one-empty-member", BuildArchiveBytes({{"a.txt", ZlibStream("")}})},
        {"three-members", BuildArchiveBytes({{"chat.txt", chat}, {"db.dat", ZlibStream(MakeBytes(300, 2, false))},
                                             {"restore.ini", ZlibStream("[WARNING]\r\nREM=x\r\n[Chats]\r\nFilename0=chat.txt\r\n")}})},
        {"truncated", BuildArchiveBytes({{"chat.txt", chat}, {"b", chat}}).substr(0, 40 + chat.size())},
        {"bad-names", BuildArchiveBytes({{"..\\x", chat}, {"CON", chat}, {"", chat}})},
        {"default-level", BuildArchiveBytes({{"a", ZlibStream("level six", 6)}})},
        // Past the largest member of the fuzzer in memory, which is smaller than the real one.
        {"a-megabyte-of-zeros", BuildArchiveBytes({{"zeros.bin", ZlibStreamOfZeros(1 << 20)}, {"a.txt", ZlibStream("after")}})},
        {"huge-count", MemberFrame(0xFFFFFFFFu, static_cast<std::uint32_t>(chat.size()), 1, "a", chat)},
        // Names of the files and the link the fuzzer puts in the destination first.
        {"over-residents", BuildArchiveBytes({{"a.txt", chat}, {"evil.txt", chat}, {"one.txt", chat.substr(0, 300)},
                                              {"x", ZlibStream("level six", 6)}, {"a.txt", ZlibStream("again")}})},
    };
    for (const auto& [name, bytes] : seeds) {
        std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
        if (!file) return 1;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return 0;
}
