#include "archive/Packer.h"

#include "archive/ArchiveWriter.h"
#include "archive/MemberName.h"
#include "archive/MemberNameCodec.h"
#include "archive/MemberStaging.h"
#include "platform/CancelRequest.h"
#include "platform/CaughtFailure.h"
#include "platform/ClampedProgressBar.h"
#include "platform/Drives.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/Leftovers.h"
#include "platform/OrderedWork.h"
#include "platform/TempFiles.h"
#include "platform/WriterLock.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

const char* const StagedManifestName = "restorebuf.TMP";
const char* const ManifestMemberName = "restore.ini";
const char* const RemovableMediaLabel = "KIVDisk";

std::string TempFilePath(const std::string& name) {
    const std::string directory = SystemTempDirectory();
    return directory.empty() ? "0" : directory + name;
}

std::int32_t GetFileSizeByName(const std::string& path) {
    return static_cast<std::int32_t>(DirectoryEntrySize(path));
}

bool IsRemovableDrive(const std::string& path) {
    return IsRemovableRoot(ExtractFileDrive(path) + "\\");
}

namespace {

unsigned ThreadsFor(const PackOptions& options) {
    return options.compressionThreads ? options.compressionThreads : ProcessorCount();
}

bool IsManifest(const std::string& path) { return ExtractFileName(path) == StagedManifestName; }

// A listed file that is to become a member.
struct Candidate {
    std::size_t index;
    std::string memberName;
};

// The name the caller gave the listed file's member, or else its bare name.
std::string NameOf(const std::vector<std::string>& files, std::size_t i, const PackOptions& options) {
    if (i < options.memberNames.size() && !options.memberNames[i].empty()) return options.memberNames[i];
    return ExtractFileName(files[i]);
}

// Picks the entries that become members: existing files whose names can be written, one
// per member name. The last listed file of a name wins (what staging copies of the same
// name would have kept), except that the manifest always keeps its own member name.
std::vector<Candidate> ChooseMembers(const std::vector<std::string>& files, const PackOptions& options,
                                     std::vector<LeftOutFile>& leftOut) {
    std::vector<Candidate> named;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!FileExists(files[i])) {
            leftOut.push_back({files[i], DirectoryExists(files[i]) ? LeftOutReason::NotRegularFile : LeftOutReason::Missing});
            continue;
        }
        std::string memberName = ManifestMemberName, problem;
        if (!IsManifest(files[i])) {
            const std::string name = NameOf(files, i, options);
            memberName = name;
            // A bare name is a file's own; a given one could hold anything.
            if (name != ExtractFileName(files[i])) problem = MemberNameProblem(name);
            if (!problem.empty() || (options.names && !options.names->ToMemberName(name, memberName, problem))) {
                leftOut.push_back({files[i], LeftOutReason::NameNotRepresentable, problem});
                continue;
            }
        }
        named.push_back({i, memberName});
    }
    std::vector<std::string> names;
    std::vector<bool> manifests;
    for (const Candidate& candidate : named) {
        names.push_back(candidate.memberName);
        manifests.push_back(IsManifest(files[candidate.index]));
    }
    const std::vector<std::size_t> keepers = NameKeepers(names, manifests);

    std::vector<Candidate> chosen;
    for (std::size_t k = 0; k < named.size(); ++k) {
        if (keepers[k] == k) chosen.push_back(named[k]);
        else leftOut.push_back({files[named[k].index], manifests[keepers[k]] && !manifests[k] ? LeftOutReason::ManifestName
                                                                                              : LeftOutReason::LaterFileSameName});
    }
    return chosen;
}

std::vector<std::string> PathsOf(const std::vector<Candidate>& candidates, const std::vector<std::size_t>& which,
                                 const std::vector<std::string>& files) {
    std::vector<std::string> paths;
    for (std::size_t i : which) paths.push_back(files[candidates[i].index]);
    return paths;
}

// Stages the chosen files, compressed in parallel and taken in list order; the bar and
// the count ("Reading N of M files") move as members are done. Files another program
// holds open are asked about once all others are staged; false when the answer was
// Abort. A request to stop, asked before each file is taken, raises WorkCancelled.
bool StageMembers(const std::vector<std::string>& files, const std::vector<Candidate>& candidates, MemberStager& stager,
                  ProgressBar& bar, const PackOptions& options, PackReport& result, std::vector<StagedMember>& members) {
    const unsigned threads = ThreadsFor(options);
    // Staged members keep their places in the list while held files are tried again.
    std::vector<StagedMember> staged(candidates.size());
    std::vector<bool> isStaged(candidates.size(), false);
    std::vector<std::uint64_t> sourceSizes(candidates.size(), 0);
    std::vector<std::size_t> held;
    // One bar for all the files, the manifest and the files tried again included: it
    // moves as each file is settled (staged, or left out), and never back.
    std::size_t settled = 0;
    bar.BeginPhase("Reading", "files");
    bar.SetMax(static_cast<int>(candidates.size()));
    bar.SetPosition(0);
    bar.Update();
    const auto settle = [&](std::size_t files) {
        settled += files;
        bar.SetPosition(static_cast<int>(settled));
        bar.Update();
        bar.ShowFileCount(settled, candidates.size());
    };
    const auto stage = [&](const std::vector<std::size_t>& which) {
        struct Outcome {
            bool staged = false;
            std::uint64_t sourceSize = 0;
            LeftOutFile why{std::string(), LeftOutReason::Unreadable};
        };
        std::vector<Outcome> outcomes(which.size());
        RunInOrder(
            which.size(), threads,
            [&](std::size_t k) {
                const std::size_t i = which[k];
                const std::string& path = files[candidates[i].index];
                Outcome& outcome = outcomes[k];
                outcome.why.path = path;
                // Only the calling thread draws on the window's bar.
                ClampedProgressBar unseen;
                outcome.staged = stager.Stage(path, candidates[i].memberName, unseen, staged[i], outcome.sourceSize, outcome.why);
            },
            [&](std::size_t k) {
                if (CancelRequested(options.cancel)) throw WorkCancelled();
                const std::size_t i = which[k];
                const std::string& path = files[candidates[i].index];
                const Outcome& outcome = outcomes[k];
                if (outcome.staged) {
                    isStaged[i] = true;
                    sourceSizes[i] = outcome.sourceSize;
                    result.bytesIn += outcome.sourceSize;
                    if (IsManifest(path)) RemoveFile(path);
                } else if (outcome.why.reason == LeftOutReason::HeldOpen) {
                    held.push_back(i);
                    return;
                } else {
                    result.leftOut.push_back(outcome.why);
                }
                settle(1);
            });
    };
    // Stages some of the candidates and settles those held open; false on Abort.
    const auto stageSettled = [&](const std::vector<std::size_t>& which) {
        stage(which);
        while (!held.empty()) {
            const DialogAnswer choice =
                options.onHeldFiles ? options.onHeldFiles(PathsOf(candidates, held, files)) : DialogAnswer::Ignore;
            if (choice == DialogAnswer::Abort) return false;
            std::vector<std::size_t> again;
            again.swap(held);
            if (choice == DialogAnswer::Retry) {
                stage(again);
            } else {
                for (std::size_t i : again) result.leftOut.push_back({files[candidates[i].index], LeftOutReason::HeldOpen});
                settle(again.size());
            }
        }
        return true;
    };
    // The manifest comes last, so that it can name what was carried.
    std::vector<std::size_t> others, manifests;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        (IsManifest(files[candidates[i].index]) ? manifests : others).push_back(i);
    if (!stageSettled(others)) return false;
    if (options.alsoLeaveOut) {
        std::vector<std::string> carried;
        for (std::size_t i : others)
            if (isStaged[i]) carried.push_back(files[candidates[i].index]);
        for (LeftOutFile& file : options.alsoLeaveOut(carried, result.leftOut)) {
            for (std::size_t i : others) {
                if (!isStaged[i] || files[candidates[i].index] != file.path) continue;
                isStaged[i] = false;
                staged[i] = StagedMember();
                result.bytesIn -= sourceSizes[i];
            }
            result.leftOut.push_back(std::move(file));
        }
    }
    if (options.beforeManifest && !manifests.empty()) {
        std::vector<std::string> carried;
        for (std::size_t i : others)
            if (isStaged[i]) carried.push_back(files[candidates[i].index]);
        options.beforeManifest(carried);
    }
    if (!stageSettled(manifests)) return false;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (isStaged[i]) members.push_back(std::move(staged[i]));
    return true;
}

// Stages the chosen members and writes them over the output, as KIVPack tells.
bool PackMembers(const std::vector<std::string>& files, const std::vector<Candidate>& candidates,
                 const std::string& output, ProgressBar& bar, PackReport& result, const PackOptions& options,
                 bool existed) {
    std::vector<StagedMember> members;
    // Lives until the archive is written: large members are read from its staging copies.
    std::unique_ptr<MemberStager> stager;
    if (!candidates.empty()) {
        const std::string tempDirectory = options.stagingParent.empty() ? options.temporaryDirectory : options.stagingParent;
        if (tempDirectory.empty()) {
            for (const Candidate& candidate : candidates)
                result.leftOut.push_back({files[candidate.index], LeftOutReason::NoTempDirectory});
        } else {
            stager = std::make_unique<MemberStager>(tempDirectory);
            if (!StageMembers(files, candidates, *stager, bar, options, result, members)) {
                result.aborted = true;
                result.existingKept = existed;
                return true;
            }
        }
    }

    const auto carries = [&](const std::string& name) {
        return std::any_of(members.begin(), members.end(), [&](const StagedMember& member) { return member.name == name; });
    };
    if (!options.requiredMember.empty() && !carries(options.requiredMember)) {
        result.failure = "the archive would lack its member " + options.requiredMember;
    } else if (members.empty()) {
        return true;
    } else {
        const std::string target =
            !options.incompleteOutput.empty() && !result.leftOut.empty() ? options.incompleteOutput : output;
        try {
            WriteArchiveOver(members, target, &bar, ThreadsFor(options), options.cancel);
            result.archiveWritten = true;
            result.writtenTo = target;
            result.members = members.size();
            const std::int64_t written = DirectoryEntrySize(target);
            result.bytesOut = written < 0 ? 0 : static_cast<std::uint64_t>(written);
            return true;
        } catch (const Exception&) {
            result.failure = CaughtFailureText();
        } catch (const std::bad_alloc&) {
            result.failure = CaughtFailureText();
        }
    }
    result.existingKept = existed;
    return true;
}

}  // namespace

std::string OutputBusyText(const std::string& holder) {
    return "another run is writing the same file right now: " + holder;
}

std::string PackFailureText(const std::string& cause, bool existingKept, const std::string& output) {
    std::string text = "Error!\n\nThe archive could not be written: " + cause;
    if (existingKept) text += "\nThe file that was there (" + ExpandFileName(output) + ") has been kept as it was.";
    return text;
}

bool WriteFailed(const PackReport& report) { return !report.failure.empty() && !report.outputBusy; }

bool KIVPack(const std::vector<std::string>* files, const std::string& output, ProgressBar* bar,
             PackReport* report, const PackOptions& options) {
    if (!files || files->empty() || output == "0" || !bar) return false;
    PackReport local;
    PackReport& result = report ? *report : local;
    result = PackReport();
    std::optional<WriterLock> lock;
    if (!options.outputLocked) lock.emplace(output, "writing " + ExpandFileName(output));
    if (lock && lock->HeldByAnother()) {
        result.outputBusy = true;
        result.existingKept = FileExists(output);
        result.failure = OutputBusyText(lock->Holder());
        return true;
    }
    if (!options.temporaryDirectory.empty()) RemoveTemporaryLeftovers(options.temporaryDirectory);
    RemoveLeftovers(ExtractFileDir(ExpandFileName(output)));
    const bool existed = FileExists(output);

    const std::vector<Candidate> candidates = ChooseMembers(*files, options, result.leftOut);
    try {
        return PackMembers(*files, candidates, output, *bar, result, options, existed);
    } catch (const WorkCancelled&) {
        // The staging copies and the archive begun went with their owners on the way here.
        result.cancelled = true;
        result.existingKept = existed;
        return true;
    }
}

bool KIVWriteArchive(const std::vector<std::string>* staged, const std::string& output, ProgressBar* bar) {
    if (!staged) return false;
    try {
        std::vector<StagedMember> members;
        for (const std::string& entry : *staged) {
            const std::int32_t size = GetFileSizeByName(entry);
            if (size < 0) return false;
            members.push_back({ExtractFileName(entry), {}, entry, static_cast<std::uint32_t>(size)});
        }
        WriteArchiveOver(members, output, bar, ProcessorCount());
        return true;
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}
