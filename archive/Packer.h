#pragma once

#include "archive/LeftOut.h"
#include "platform/Dialogs.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CancelRequest;
class MemberNameCodec;
class ProgressBar;

// The manifest is recognised by this exact bare name (case matters) and stored
// under the member name "restore.ini".
extern const char* const StagedManifestName;
extern const char* const ManifestMemberName;
extern const char* const RemovableMediaLabel;

struct PackOptions {
    // A member that must be carried (a backup's "restore.ini"): when it was not, nothing
    // is swapped in and the report says so.
    std::string requiredMember;
    // Asked once, after staging and before the archive is written, with the files that
    // another program holds open (sharing or lock violation). Retry stages just those
    // again (and asks again if some are still held); Abort writes nothing; any other answer
    // leaves them out, as no question does.
    std::function<DialogAnswer(const std::vector<std::string>& heldFiles)> onHeldFiles;
    // Called once every file but the manifest has been staged or left out (held files
    // settled), with the paths of the files carried and those left out so far: returns the
    // carried files to leave out after all, each with its reason (files of use only
    // together with one that was left out).
    std::function<std::vector<LeftOutFile>(const std::vector<std::string>& carried, const std::vector<LeftOutFile>& leftOut)>
        alsoLeaveOut;
    // Called once every other file has been staged or left out (held files settled) and
    // before the manifest is staged, with the paths of the files carried: the caller may
    // rewrite the manifest so that it names only those.
    std::function<void(const std::vector<std::string>& carried)> beforeManifest;
    // Where the archive goes instead of the output when the packer had to leave a file
    // out: a backup that is not complete must not replace one that may be. Empty: the
    // output whatever was left out.
    std::string incompleteOutput;
    // The name each listed file's member takes, by the file's place in the list, for a
    // caller that names members itself (a backup whose files share bare names). A missing
    // or empty entry takes the file's bare name; the manifest keeps its own member name. A
    // name that is no bare file name leaves its file out.
    std::vector<std::string> memberNames;
    // Makes member names from the files' bare names (or the names given above); without
    // one they are taken byte for byte.
    const MemberNameCodec* names = nullptr;
    // Threads that compress members at once; 0 for one per processor. The archive is
    // the same byte for byte whatever the number.
    unsigned compressionThreads = 0;
    // Asked before each file is taken, while staging and while writing: a request stops
    // the pack, and nothing is written (cancelled).
    CancelRequest* cancel = nullptr;
    // The caller holds the writer lock of the output (WriterLock) already.
    bool outputLocked = false;
    // The system's directory for temporary files, as the caller took it: what killed runs
    // left there is removed first, and the staging folder is made in it unless
    // stagingParent names another. Empty when the system gives none: nothing is staged.
    std::string temporaryDirectory;
    // The folder the staging folder is made in: a caller's own, so that all the temporary
    // files of its work are under one root. Empty for temporaryDirectory.
    std::string stagingParent;
};

struct PackReport {
    std::vector<LeftOutFile> leftOut;
    // The new archive was written, read back whole and moved over the output name.
    bool archiveWritten = false;
    // The held-files question was answered Abort: nothing was written.
    bool aborted = false;
    // The user asked the pack to stop: nothing was written.
    bool cancelled = false;
    // Why no archive was written although files were staged, in the system's own words
    // where it gave them ("There is not enough space on the disk."). The packer shows
    // nothing: its caller tells it, as PackFailureText words it.
    std::string failure;
    // A file that was at the output path before the call is still there, as it was.
    bool existingKept = false;
    // Another run was writing the same output: nothing was done.
    bool outputBusy = false;
    // The file the archive was written to: the output, or the incomplete output.
    std::string writtenTo;
    std::size_t members = 0;
    std::uint64_t bytesIn = 0;
    std::uint64_t bytesOut = 0;
};

// Compresses every listed file on every processor (in memory, or in a private staging folder when large),
// writes the archive beside the output under a unique name, reads it back and only then
// moves it over the output. False only when refused at the start; the report tells
// whether an archive was written and which files were left out, and why. When staged
// files cannot be written as an archive, the report's failure says why (WriteFailed), and
// an existing file at the output path stays as it was. Shows nothing. While another run writes the same
// output nothing is done (outputBusy). What killed runs left in the temporary folder and
// in the output's folder is removed first. A pack cancelled on the way leaves the
// output as it was and no staging copy or half-written archive behind.
bool KIVPack(const std::vector<std::string>* files, const std::string& output, ProgressBar* bar,
             PackReport* report = nullptr, const PackOptions& options = {});
// Staged files could not be written as an archive (the case of PackFailureText); not a
// pack that stopped, had nothing to stage, or met another writer of the output.
bool WriteFailed(const PackReport& report);
// Why an archive is not written while another run writes the same file: the holder of
// its writer lock, as WriterLock::Holder tells it.
std::string OutputBusyText(const std::string& holder);
// The text of the "Error!" notice that tells an archive that could not be written to the
// output: the cause, and whether the file that was there has been kept.
std::string PackFailureText(const std::string& cause, bool existingKept, const std::string& output);
// Writes compressed member files (each named by its bare name) as an archive, by the same
// write, read back and swap; false on failure, with the output untouched.
bool KIVWriteArchive(const std::vector<std::string>* staged, const std::string& output, ProgressBar* bar);
// The system temporary directory followed by the name; "0" when there is none.
std::string TempFilePath(const std::string& name);
// Size from the file's directory entry; -1 when there is none.
std::int32_t GetFileSizeByName(const std::string& path);
bool IsRemovableDrive(const std::string& path);

constexpr unsigned WriterChunkSize = 10240;
