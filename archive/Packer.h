#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Dialogs;
class MemberNameCodec;
class ProgressBar;

// The manifest is recognised by this exact bare name (case matters) and stored
// under the member name "restore.ini".
extern const char* const StagedManifestName;
extern const char* const ManifestMemberName;
extern const char* const RemovableMediaLabel;

enum class LeftOutReason {
    Missing,             // no such file
    Unreadable,          // could not be opened or read, e.g. held open by a running program
    NoTempDirectory,     // the system gives no directory for the staging copy
    LaterFileSameName,   // a later file of the list has the same bare name
    ManifestName,        // named like the manifest, which takes that member name
    NameNotInCodePage,   // the name cannot be written in the code page of member names
};

struct LeftOutFile {
    std::string path;
    LeftOutReason reason;
};

std::string DescribeLeftOutReason(LeftOutReason reason);

struct PackReport {
    std::vector<LeftOutFile> leftOut;
    bool archiveWritten = false;
    std::size_t members = 0;
    std::uint64_t bytesIn = 0;
    std::uint64_t bytesOut = 0;
};

// Compresses every listed file into a staging copy in the temporary directory, writes
// the archive and removes the staging copies. False only when refused at the start;
// the report tells whether an archive was written and which files were left out.
// A failed write shows "Error!" and leaves no archive at the output path. Member names
// are converted by names when given, and used byte for byte otherwise.
bool KIVPack(const std::vector<std::string>* files, const std::string& output, ProgressBar* bar,
             Dialogs& dialogs, PackReport* report = nullptr, const MemberNameCodec* names = nullptr);
// Writes the staging copies as archive members; on failure removes the partial output.
bool KIVWriteArchive(const std::vector<std::string>* staged, const std::string& output, ProgressBar* bar,
                     const MemberNameCodec* names = nullptr);
// The system temporary directory followed by the name; "0" when there is none.
std::string TempFilePath(const std::string& name);
// Size from the file's directory entry; -1 when there is none.
std::int32_t GetFileSizeByName(const std::string& path);
bool IsRemovableDrive(const std::string& path);

constexpr unsigned WriterChunkSize = 10240;
