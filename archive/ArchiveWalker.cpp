#include "archive/ArchiveWalker.h"

#include "platform/FileStream.h"

#include <algorithm>

ArchiveWalker::ArchiveWalker(FileStream& archive) : archive_(archive), size_(archive.Size()) {
    // A file shorter than a header leaves the rest of it zero: an empty file holds no members.
    KIVHeaderBytes bytes{};
    archive_.Read(bytes.data(), bytes.size());
    header_ = DecodeKIVHeader(bytes);
}

ArchiveWalker::Step ArchiveWalker::Next() {
    if (inMember_) FinishMember();
    if (index_ >= header_.MemberCount) return Step::End;
    if (index_ > 0) {
        KIVHeaderBytes bytes{};
        if (archive_.Read(bytes.data(), bytes.size()) != bytes.size()) {
            endedEarly_ = true;
            return Step::End;
        }
        header_ = DecodeKIVHeader(bytes);
    }
    if (header_.NameLength > MaxNameLength) return Step::NameTooLong;
    char name[MaxNameLength];
    const std::size_t got = archive_.Read(name, header_.NameLength);
    if (got != header_.NameLength || archive_.Position() >= size_) {
        endedEarly_ = true;
        return Step::End;
    }
    name_.assign(name, got);
    archive_.Skip(2);
    ++index_;
    dataLeft_ = header_.DataSize;
    inMember_ = true;
    return Step::Member;
}

std::size_t ArchiveWalker::ReadData(void* buffer, std::size_t capacity) {
    const std::size_t want = std::min<std::size_t>(capacity, dataLeft_);
    const std::size_t got = want ? archive_.Read(buffer, want) : 0;
    dataLeft_ -= static_cast<std::uint32_t>(got);
    if (got < want) {
        endedEarly_ = true;
        dataLeft_ = 0;
    }
    return got;
}

void ArchiveWalker::FinishMember() {
    if (!inMember_) return;
    const std::uint64_t position = archive_.Position();
    if (position + dataLeft_ > size_) endedEarly_ = true;
    archive_.Skip(dataLeft_);
    archive_.Skip(2);
    dataLeft_ = 0;
    inMember_ = false;
}
