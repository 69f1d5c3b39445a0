/*
 * Reads a backup archive into memory and sorts its members into history databases and plain files
 * for a HistorySource. Each member is expanded as the walk reaches it. One that cannot be read
 * becomes a line in problems and the walk goes on. Only an unreadable file, a failed walk, or
 * framing problems with nothing read throw HistorySourceError. The manifest then gives each member
 * a folder, and database files are paired into data and index by stem.
 */
#include "history/HistorySource.h"

#include "archive/ArchiveWalker.h"
#include "archive/MemberExpansion.h"
#include "archive/Packer.h"
#include "backup/Manifest.h"
#include "messenger/Installation.h"
#include "platform/FileError.h"
#include "platform/FileNameOrder.h"
#include "platform/FileNames.h"
#include "platform/FileStream.h"

#include <map>

namespace {

// The messenger folder whose section of the manifest lists each member the export sorts:
// chats, bookmarks and the oldest layout's databases.
using FolderOfMember = std::map<std::string, std::string, FileNameLess>;

// Later sections never overwrite: emplace keeps the first folder a name is listed under, in the
// order chats, bookmarks, old databases.
FolderOfMember SortedFolders(std::string manifestText) {
    const ManifestReader manifest = ManifestReader::OfText(std::move(manifestText));
    FolderOfMember folders;
    for (const std::string& folder : {ChatsFolder, BookmarkFolder, OldDatabaseFolder})
        for (const std::string& name : manifest.Names(folder)) folders.emplace(name, folder);
    return folders;
}

struct Member {
    std::string name;       // as stored
    std::string localName;  // as this system spells it
    std::string bytes;
};

// Drops the last four characters, the extension with its dot: "123.dat" gives "123".
std::string Stem(const std::string& name) { return name.substr(0, name.size() - 4); }

bool IsIndex(const std::string& name) { return SameFileName(name.substr(name.size() - 4), ".idx"); }

}  // namespace

HistorySource OpenHistoryBackup(const std::string& archive, const MemberNameCodec* names, std::uint64_t largestMember) {
    HistorySource source;
    std::vector<Member> members;
    std::string manifest;
    try {
        FileStream input(archive, FileStream::Mode::OpenRead);
        ArchiveWalker walker(input);
        MemberExpander expander(largestMember);
        // The callback returns true even for a member it could not read, so one bad member does
        // not end the walk.
        const std::string failure = walker.Walk(names, [&](const WalkedMember& walked) {
            Member member{walked.name, walked.fileName, std::string()};
            std::string problem = walked.problem;
            const MemberVerdict verdict = expander.Expand(
                [&](void* buffer, std::size_t capacity) { return walker.ReadData(buffer, capacity); },
                [&](const std::uint8_t* data, std::size_t size) {
                    member.bytes.append(reinterpret_cast<const char*>(data), size);
                });
            // Finishing the member before looking at the verdict moves the walker past it whatever
            // the expansion found.
            walker.FinishMember();
            // A failed expansion's description replaces any problem the walker reported for this
            // member.
            if (!verdict.Sound()) problem = verdict.Describe();
            if (!problem.empty()) {
                source.problems.push_back("member " + member.name + " of the backup was not read: " + problem);
                return true;
            }
            if (SameFileName(member.name, ManifestMemberName))
                manifest = std::move(member.bytes);
            else
                members.push_back(std::move(member));
            return true;
        });
        if (!failure.empty()) throw HistorySourceError(archive + " is damaged: " + failure);
        // Framing problems with nothing read mean the file is no backup at all; once any member
        // was read they are passed over here.
        if (members.empty() && manifest.empty() && !walker.FramingProblems().empty())
            throw HistorySourceError(archive + " is not a Brimvel backup: " + walker.FramingProblems().front());
        // A cut-short archive still yields every member read before the cut.
        if (walker.EndedEarly())
            source.problems.push_back("the backup ends before its last member: it was cut short");
    } catch (const FileError& error) {
        throw HistorySourceError(archive + " could not be read: " + error.what());
    }

    const FolderOfMember folders = SortedFolders(std::move(manifest));
    std::map<std::string, DatabasePair, FileNameLess> pairs;
    std::map<std::string, std::unique_ptr<DatabaseBytes>, FileNameLess> indexes;
    for (Member& member : members) {
        const auto found = folders.find(member.name);
        // A member the manifest does not list is filed under "Other".
        const std::string folder = found == folders.end() ? "Other" : found->second;
        const bool oldLayout = folder == OldDatabaseFolder;
        // The oldest layout's database files go on as plain files, not as databases.
        if (IsDatabaseFileName(member.name) && !oldLayout) {
            auto bytes = std::make_unique<MemoryBytes>(std::move(member.bytes));
            if (IsIndex(member.name)) {
                // Keys are stems of the stored names, so 1234.dat and 1234.idx meet under "1234";
                // a later member with the same stem and extension replaces the earlier one.
                indexes[Stem(member.name)] = std::move(bytes);
            } else {
                DatabasePair& pair = pairs[Stem(member.name)];
                // The number and the place shown come from the name as this system spells it.
                pair.number = Stem(member.localName);
                pair.where = member.localName + " in " + archive;
                pair.data = std::move(bytes);
            }
            continue;
        }
        source.files.push_back({folder, member.localName, std::make_unique<MemoryBytes>(std::move(member.bytes))});
    }
    // An index whose stem has no data file is reported and dropped; a data file without an index
    // gets no index attached here.
    for (auto& [stem, index] : indexes) {
        const auto pair = pairs.find(stem);
        if (pair == pairs.end())
            source.problems.push_back(stem + ".idx in " + archive + " has no data file beside it (" + stem + ".dat)");
        else
            pair->second.index = std::move(index);
    }
    // Databases come out in FileNameLess order of their stems.
    for (auto& [stem, pair] : pairs) source.databases.push_back(std::move(pair));
    return source;
}
