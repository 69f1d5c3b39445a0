#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Where a parse found texts and account numbers inside a record, for the scrubber.
struct CursorMarks {
    std::vector<std::pair<std::size_t, std::size_t>> texts;  // start and length
    std::vector<std::size_t> numbers;                        // start of a 4-byte number
};

// Reads little-endian fields from one record's bytes. Every read is checked against the
// end it was given; the first one that does not fit fails the cursor, and every read after
// it yields zero or empty, so a parser checks Ok() once at the end of a step.
class ByteCursor {
public:
    ByteCursor(const std::string& bytes, std::size_t at, std::size_t end)
        : bytes_(bytes), at_(at), end_(end < bytes.size() ? end : bytes.size()), ok_(at <= end_) {}

    bool Ok() const { return ok_; }
    std::size_t At() const { return at_; }
    std::size_t Left() const { return ok_ ? end_ - at_ : 0; }

    bool Skip(std::size_t count) {
        if (!Fits(count)) return false;
        at_ += count;
        return true;
    }
    std::uint8_t U8() { return static_cast<std::uint8_t>(Unsigned(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Unsigned(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    // count bytes as they are.
    std::string Bytes(std::size_t count) {
        if (!Fits(count)) return {};
        std::string out = bytes_.substr(at_, count);
        at_ += count;
        return out;
    }
    // A text stored as a 16-bit length and that many bytes, ending at its first NUL.
    std::string Text16() { return UpToNul(TextBytes16()); }
    // Such a text's bytes, NULs and all.
    std::string TextBytes16() {
        const std::uint16_t count = U16();
        const std::size_t at = at_;
        std::string text = Bytes(count);
        if (marks_ && ok_) marks_->texts.emplace_back(at, count);
        return text;
    }
    // Passes over such a text without copying it (passwords go this way).
    bool SkipText16() {
        const std::uint16_t count = U16();
        const std::size_t at = at_;
        if (!Skip(count)) return false;
        if (marks_) marks_->texts.emplace_back(at, count);
        return true;
    }
    // An account number.
    std::uint32_t Number() {
        const std::size_t at = at_;
        const std::uint32_t value = U32();
        if (marks_ && ok_) marks_->numbers.push_back(at);
        return value;
    }
    // Notes the texts and numbers read from here on into marks.
    void MarkInto(CursorMarks* marks) { marks_ = marks; }
    CursorMarks* Marks() const { return marks_; }

    static std::string UpToNul(std::string text) {
        const std::size_t nul = text.find('\0');
        if (nul != std::string::npos) text.resize(nul);
        return text;
    }

private:
    bool Fits(std::size_t count) {
        if (!ok_ || count > end_ - at_) ok_ = false;
        return ok_;
    }
    std::uint32_t Unsigned(std::size_t count) {
        if (!Fits(count)) return 0;
        std::uint32_t value = 0;
        for (std::size_t k = count; k-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes_[at_ + k]);
        at_ += count;
        return value;
    }

    const std::string& bytes_;
    std::size_t at_, end_;
    bool ok_;
    CursorMarks* marks_ = nullptr;
};
