/*
 * Sets up one unpack test: a fresh work folder with the archive path in.kiv, an empty dest folder,
 * a recording bar and a report for KIVUnpack to fill. Unpack writes the given bytes as the archive
 * and extracts them into dest. The accessors read member names and file paths back out of the
 * report, and the last check inspects the work folder afterwards.
 */
#pragma once

#include "archive/Unpacker.h"

#include "RecordingProgressBar.h"
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A work folder with an archive and an empty destination folder beside it.
struct UnpackCase {
    WorkFolder work;
    // Declared after work, so the folder exists before these paths are built from it.
    std::string archive = work / "in.kiv";
    std::string destination = work / "dest";
    RecordingProgressBar bar;
    UnpackReport report;

    UnpackCase() { std::filesystem::create_directories(destination); }
    std::string DestinationText() const {
        // KIVUnpack joins this text straight to member names, so without the trailing separator
        // the files would land beside dest under prefixed names.
        return destination + static_cast<char>(std::filesystem::path::preferred_separator);
    }
    bool Unpack(const std::string& bytes) {
        WriteBytes(archive, bytes);
        return KIVUnpack(archive, DestinationText(), &bar, &report);
    }
    std::vector<std::string> ExpandedNames() const {
        std::vector<std::string> names;
        for (const ExpandedMember& expanded : report.expanded) names.push_back(expanded.member);
        return names;
    }
    std::vector<std::string> ExpandedFiles() const {
        std::vector<std::string> files;
        for (const ExpandedMember& expanded : report.expanded) files.push_back(expanded.file);
        return files;
    }
    std::vector<std::string> NotExpandedNames() const {
        std::vector<std::string> names;
        for (const MemberProblem& problem : report.notExpanded) names.push_back(problem.name);
        return names;
    }
    // Nothing but the archive, the destination and an empty temporary folder.
    void ExpectNothingOutsideTheDestination() {
        EXPECT_EQ(FolderEntries(work.Path()), (std::vector<std::string>{"dest", "in.kiv", "tmp"}));
        EXPECT_TRUE(FolderEntries(work.Temp()).empty()) << "no BVK file may stay behind";
    }
};
