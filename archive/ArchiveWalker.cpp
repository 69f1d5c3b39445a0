/*
 * Walks a member archive in order. The constructor reads the first header and keeps its count.
 * Next reads each later header, the name and the name separator, and stands at the data. ReadData
 * and FinishMember consume the data and the separator after it, and Walk drives Next and checks
 * each name. Framing that differs is noted, at most ten times, but never stops the walk; only a
 * short read or an over-long name ends it early.
 */
#include "archive/ArchiveWalker.h"

#include "archive/MemberName.h"
#include "archive/MemberNameCodec.h"
#include "platform/InputStream.h"

#include <algorithm>

namespace {
// A file that is no archive differs everywhere; a few notes name the fault.
constexpr std::size_t FramingProblemsKept = 10;
}

// size_ is taken once here, and every later end-of-file test compares against it.
ArchiveWalker::ArchiveWalker(InputStream& archive) : archive_(archive), size_(archive.Size()) {
    // A file shorter than a header leaves the rest of it zero: an empty file holds no members.
    KIVHeaderBytes bytes{};
    archive_.Read(bytes.data(), bytes.size());
    header_ = DecodeKIVHeader(bytes);
    // firstCount_ is the count that CheckHeader compares every later header against.
    firstCount_ = header_.MemberCount;
    if (size_ == 0) NoteFraming("the file is empty");
    else CheckHeader(bytes);
    // An empty file's zeroed header also counts no members, but the size test skips this second
    // note because "the file is empty" already covers it.
    if (size_ != 0 && header_.MemberCount == 0) NoteFraming("the first header announces no members");
}

std::string ArchiveWalker::Walk(const MemberNameCodec* names, const std::function<bool(const WalkedMember&)>& take) {
    for (;;) {
        const Step step = Next();
        if (step == Step::End) return std::string();
        // The name buffer holds at most MaxNameLength bytes, so a longer name stops the walk with
        // a reason rather than a silent end.
        if (step == Step::NameTooLong) return "a member name is longer than " + std::to_string(MaxNameLength) + " bytes";
        WalkedMember member{name_, name_, MemberNameProblem(name_)};
        // Without a codec, fileName stays equal to the stored name. A conversion that fails
        // without a reason gets a generic one.
        if (member.problem.empty() && names && !names->ToLocalName(member.name, member.fileName, member.problem)) {
            if (member.problem.empty()) member.problem = "the name has no file name here";
        }
        // When the codec changed the name, the local form is checked again, since that is the one
        // that becomes a file.
        if (member.problem.empty() && member.fileName != member.name) member.problem = MemberNameProblem(member.fileName);
        // False from take ends the walk with an empty reason, just as reaching the end does.
        if (!take(member)) return std::string();
    }
}

ArchiveWalker::Step ArchiveWalker::Next() {
    // Data that take left unread is skipped here, so callers may ignore a member's contents.
    if (inMember_) FinishMember();
    // The count comes from the latest header. If header 1 counts 3 members and header 2 counts 2,
    // the walk ends after the second member.
    if (index_ >= header_.MemberCount) return Step::End;
    // The constructor already read the first header; only later headers are read here.
    if (index_ > 0) {
        KIVHeaderBytes bytes{};
        if (archive_.Read(bytes.data(), bytes.size()) != bytes.size()) {
            endedEarly_ = true;
            return Step::End;
        }
        header_ = DecodeKIVHeader(bytes);
        CheckHeader(bytes);
    }
    if (header_.NameLength > MaxNameLength) return Step::NameTooLong;
    char name[MaxNameLength];
    const std::size_t got = archive_.Read(name, header_.NameLength);
    // A name that ends exactly at the end of the file also counts as early, because the separator
    // and the data must still follow it.
    if (got != header_.NameLength || archive_.Position() >= size_) {
        endedEarly_ = true;
        return Step::End;
    }
    name_.assign(name, got);
    PassSeparator("name", index_ + 1);
    ++index_;
    // dataLeft_ tracks the unread data for both ReadData and FinishMember.
    dataLeft_ = header_.DataSize;
    inMember_ = true;
    return Step::Member;
}

std::size_t ArchiveWalker::ReadData(void* buffer, std::size_t capacity) {
    const std::size_t want = std::min<std::size_t>(capacity, dataLeft_);
    const std::size_t got = want ? archive_.Read(buffer, want) : 0;
    // got never exceeds dataLeft_, so the subtraction cannot wrap.
    dataLeft_ -= static_cast<std::uint32_t>(got);
    // A short read marks the archive truncated and zeroes dataLeft_, so later reads return 0.
    if (got < want) {
        endedEarly_ = true;
        dataLeft_ = 0;
    }
    return got;
}

void ArchiveWalker::FinishMember() {
    if (!inMember_) return;
    const std::uint64_t position = archive_.Position();
    // The test is made before skipping, while the position still shows how far the data would run
    // past the end.
    if (position + dataLeft_ > size_) endedEarly_ = true;
    archive_.Skip(dataLeft_);
    dataLeft_ = 0;
    inMember_ = false;
    // On a truncated archive the separator is skipped without being checked, so the position still
    // moves past two bytes.
    if (!endedEarly_) PassSeparator("data", index_);
    else archive_.Skip(2);
}

void ArchiveWalker::CheckHeader(const KIVHeaderBytes& bytes) {
    const std::string member = "member " + std::to_string(index_ + 1);
    // Bytes 0 to 4 must be 'K', 'I', 'V', 1 and 0; a mismatch is only noted.
    if (bytes[0] != 'K' || bytes[1] != 'I' || bytes[2] != 'V' || bytes[3] != 1 || bytes[4] != 0)
        NoteFraming("the header of " + member + " does not begin KIV 01 00");
    if (header_.MemberCount != firstCount_)
        NoteFraming("the header of " + member + " counts " + std::to_string(header_.MemberCount) +
                    " members where the first header counts " + std::to_string(firstCount_));
}

void ArchiveWalker::PassSeparator(const char* where, std::uint32_t member) {
    // Position past the end as a skip would leave it, so a short file reads as before.
    unsigned char separator[2] = {0, 0};
    // After a short read the rest is skipped, so the position always advances two bytes, just as a
    // skip would.
    const std::size_t got = archive_.Read(separator, 2);
    if (got < 2) archive_.Skip(2 - got);
    if (got == 2 && (separator[0] != 0 || separator[1] != 0))
        NoteFraming("the separator after the " + std::string(where) + " of member " + std::to_string(member) +
                    " is not 00 00");
}

void ArchiveWalker::NoteFraming(const std::string& problem) {
    // Only the first FramingProblemsKept notes are kept, so a file that is no archive yields ten
    // notes rather than thousands.
    if (framingProblems_.size() < FramingProblemsKept) framingProblems_.push_back(problem);
}
