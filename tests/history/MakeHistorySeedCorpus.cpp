// Writes the history fuzzer's seed corpus: database pairs made by the tests' writer, each
// as one input: the index's length (4 bytes, little-endian), the index, the data.
#include "HistoryDatabaseWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Only the used part of each file, so that the inputs stay a few KB.
std::string Input(const WrittenFiles& files) {
    const std::string index = files.index.substr(0, files.indexUsed), data = files.data.substr(0, files.dataUsed);
    std::string input;
    for (int k = 0; k < 4; ++k) input.push_back(static_cast<char>(index.size() >> (8 * k)));
    return input + index + data;
}

WrittenDatabase Small(int version) {
    WrittenDatabase db;
    db.version = version;
    db.owner = {10001, "me", "Ann", "Lee", {"ann@example.com"}, "pw", "mailpw"};
    db.groups = {{1000, "Friends"}};
    db.contacts = {{20002, "Bob", "bobby", "Bob", "Hill", {"bob@example.com"}, 1000}};
    db.events.push_back({20002, 1000000000, "hi"});
    WrittenEvent url{20002, 1000000100, std::string("page\xFEhttp://example.com/"), 4};
    db.events.push_back(url);
    WrittenEvent rich{20002, 1000000200, "x", 1, WrittenForm::Long, true};
    rich.rtf = "{\\rtf1 x}";
    rich.utf8 = "x";
    db.events.push_back(rich);
    WrittenEvent file{20002, 1000000300, "take it", 0, WrittenForm::FileRequest};
    file.fileName = "a.txt";
    file.fileSize = 12;
    db.events.push_back(file);
    return db;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_history_seed_corpus FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::pair<std::string, std::string>> seeds;
    for (int version : {10, 14, 17, 18, 19}) seeds.emplace_back("db" + std::to_string(version), Input(WriteHistoryDatabase(Small(version))));
    WrittenDatabase odd = Small(17);
    odd.deadSlot = odd.staleCopy = odd.treeRoot = true;
    odd.contacts.push_back({0, "nobody", "", "", "", {}, 0, 5, 205});
    seeds.emplace_back("odd", Input(WriteHistoryDatabase(odd)));
    const WrittenFiles files = WriteHistoryDatabase(Small(14));
    seeds.emplace_back("no-index", std::string(4, '\0') + files.data.substr(0, files.dataUsed));
    for (const auto& [name, bytes] : seeds) {
        std::FILE* file = std::fopen((folder + "/" + name).c_str(), "wb");
        if (!file) return 1;
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return 0;
}
