// Writes a generated database pair of the messenger for the export benchmark:
//   make_history_database FOLDER MESSAGES CONTACTS
// The messages are spread over the contacts, a few sent, a few long-form with RTF.
#include "HistoryDatabaseWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const char* const Words[] = {"hello", "see", "you", "tomorrow", "at", "the", "station", "did", "get", "my",
                             "file", "thanks", "for", "chat", "last", "night", "ICQ", "is", "down", "again"};

std::string Sentence(unsigned seed, std::size_t length) {
    std::string text;
    // Words are added until the length is reached, so the text can overrun it by one word and its
    // separator.
    while (text.size() < length) {
        // Each word comes from one linear congruential step; a step whose bits from 8 up are a
        // multiple of 11 ends a sentence with a line break instead of a space.
        seed = seed * 1103515245u + 12345u;
        text += Words[(seed >> 16) % (sizeof Words / sizeof *Words)];
        text += (seed >> 8) % 11 == 0 ? ".\r\n" : " ";
    }
    return text;
}

bool Save(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state after the write gives the result, so a failed open and a failed write both
    // return false.
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_history_database FOLDER MESSAGES CONTACTS\n");
        return 2;
    }
    const std::string folder = argv[1];
    const unsigned long messages = std::strtoul(argv[2], nullptr, 10);
    const unsigned long contacts = std::strtoul(argv[3], nullptr, 10);
    // strtoul gives 0 for text that does not start with a number, so such arguments are refused
    // here as well.
    if (messages == 0 || contacts == 0) return 2;

    WrittenDatabase database;
    database.version = 17;
    database.owner = {123456, "Bench", "Ann", "Lee", {"ann@example.com"}, "bench password", ""};
    for (unsigned long i = 0; i < contacts; ++i)
        database.contacts.push_back({static_cast<std::uint32_t>(1000000 + i), "Contact " + std::to_string(i)});
    for (unsigned long i = 0; i < messages; ++i) {
        // Message i goes to contact i % contacts, sixty seconds after the one before, with at
        // least 150 to 399 characters of text; every third message has the last flag set.
        WrittenEvent event(static_cast<std::uint32_t>(1000000 + i % contacts), static_cast<std::uint32_t>(950000000 + i * 60),
                           Sentence(static_cast<unsigned>(i), 150 + i % 250), 1, WrittenForm::Short, i % 3 == 0);
        // Every tenth message becomes long-form, with its text also wrapped in an RTF document.
        if (i % 10 == 0) {
            event.form = WrittenForm::Long;
            event.rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 " + event.text + "\\par}";
        }
        database.events.push_back(std::move(event));
    }
    const WrittenFiles files = WriteHistoryDatabase(database);
    // Both files are named after the owner's number set above, and either failure gives the same
    // message.
    if (!Save(folder + "/123456.idx", files.index) || !Save(folder + "/123456.dat", files.data)) {
        std::fprintf(stderr, "make_history_database: cannot write into %s\n", folder.c_str());
        return 1;
    }
    std::printf("%lu messages over %lu contacts: 123456.dat %.1f MB, 123456.idx %.1f MB\n", messages, contacts,
                files.data.size() / 1e6, files.index.size() / 1e6);
    return 0;
}
