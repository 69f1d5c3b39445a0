#include "history/RtfText.h"

#include "history/Utf8Text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Groups whose text is no part of what the reader sees.
const char* const HiddenDestinations[] = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
    "footer", "footerl", "footerr", "footerf", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator",
    "filetbl", "themedata", "colorschememapping", "datastore", "latentstyles", "xmlnstbl", "fldinst", "bkmkstart",
    "bkmkend",
};

// Control words that stand for one character.
struct CharacterWord {
    const char* word;
    char32_t character;
};
const CharacterWord CharacterWords[] = {
    {"par", '\n'},         {"line", '\n'},        {"tab", '\t'},         {"emdash", 0x2014}, {"endash", 0x2013},
    {"bullet", 0x2022},    {"lquote", 0x2018},    {"rquote", 0x2019},    {"ldblquote", 0x201C},
    {"rdblquote", 0x201D}, {"emspace", 0x2003},   {"enspace", 0x2002},   {"sect", '\n'},
};

// The longest control word and parameter RTF allows; longer ones are read as this much.
constexpr std::size_t MaxWordLength = 32;
constexpr std::size_t MaxParameterDigits = 10;

struct Group {
    bool hidden = false;
    int fallbackLength = 1;  // \ucN: how many characters follow a \uN for readers without Unicode
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class RtfReader {
public:
    RtfReader(const std::string& rtf, const TextDecoder& decoder, int codePage)
        : rtf_(rtf), decoder_(decoder), codePage_(codePage) {
        groups_.emplace_back();
    }

    std::string Read() {
        while (at_ < rtf_.size()) {
            const char c = rtf_[at_++];
            if (c == '{') {
                groups_.push_back(groups_.back());
                // A group's first word decides whether it is shown; "{\*\dest" never is.
                startOfGroup_ = true;
                continue;
            }
            if (c == '}') {
                // A closing brace without its opening one is ignored; the outermost
                // group stays.
                if (groups_.size() > 1) groups_.pop_back();
                fallbackLeft_ = 0;
                startOfGroup_ = false;
                continue;
            }
            const bool groupStart = startOfGroup_;
            startOfGroup_ = false;
            if (c == '\\') {
                ReadControl(groupStart);
            } else if (c != '\r' && c != '\n') {
                // Line ends in RTF source are no text; other bytes are.
                AddByte(c);
            }
        }
        FlushBytes();
        if (pendingHighSurrogate_) text_ += ReplacementCharacter;
        // The messenger ends every message with a \par of its own.
        while (!text_.empty() && text_.back() == '\n') text_.pop_back();
        return text_;
    }

private:
    Group& Current() { return groups_.back(); }

    void ReadControl(bool groupStart) {
        if (at_ >= rtf_.size()) return;
        const char c = rtf_[at_++];
        if (IsLetter(c)) {
            ReadWord(groupStart);
            return;
        }
        switch (c) {
        case '\\':
        case '{':
        case '}':
            AddByte(c);
            break;
        case '\'':
            ReadHexByte();
            break;
        case '*':
            Current().hidden = true;
            break;
        case '~':
            AddCharacter(0x00A0);
            break;
        case '_':
            AddCharacter(0x2011);
            break;
        case '\r':
        case '\n':
            AddCharacter('\n');
            break;
        default:
            // Other control symbols (\- optional hyphen, \| formula...) show nothing.
            break;
        }
    }

    void ReadHexByte() {
        if (rtf_.size() - at_ < 2) {
            at_ = rtf_.size();
            return;
        }
        const int high = HexValue(rtf_[at_]), low = HexValue(rtf_[at_ + 1]);
        if (high < 0 || low < 0) return;
        at_ += 2;
        AddByte(static_cast<char>(high * 16 + low));
    }

    void ReadWord(bool groupStart) {
        const std::size_t start = at_ - 1;
        while (at_ < rtf_.size() && IsLetter(rtf_[at_])) ++at_;
        const std::string word = rtf_.substr(start, std::min(at_ - start, MaxWordLength));
        bool negative = false;
        bool hasParameter = false;
        std::int64_t parameter = 0;
        if (at_ < rtf_.size() && rtf_[at_] == '-' && at_ + 1 < rtf_.size() && IsDigit(rtf_[at_ + 1])) {
            negative = true;
            ++at_;
        }
        for (std::size_t digits = 0; at_ < rtf_.size() && IsDigit(rtf_[at_]); ++at_, ++digits) {
            hasParameter = true;
            if (digits < MaxParameterDigits) parameter = parameter * 10 + (rtf_[at_] - '0');
        }
        if (negative) parameter = -parameter;
        // One space ends a control word and belongs to it.
        if (at_ < rtf_.size() && rtf_[at_] == ' ') ++at_;
        Apply(word, hasParameter, parameter, groupStart);
    }

    void Apply(const std::string& word, bool hasParameter, std::int64_t parameter, bool groupStart) {
        if (groupStart && std::find_if(std::begin(HiddenDestinations), std::end(HiddenDestinations),
                                       [&](const char* hidden) { return word == hidden; }) != std::end(HiddenDestinations)) {
            Current().hidden = true;
            return;
        }
        if (word == "uc" && hasParameter) {
            Current().fallbackLength = static_cast<int>(std::max<std::int64_t>(0, std::min<std::int64_t>(parameter, 16)));
            return;
        }
        if (word == "u" && hasParameter) {
            AddUnicode(static_cast<char32_t>(parameter < 0 ? parameter + 65536 : parameter) & 0xFFFF);
            fallbackLeft_ = Current().fallbackLength;
            return;
        }
        for (const CharacterWord& known : CharacterWords) {
            if (word == known.word) {
                AddCharacter(known.character);
                return;
            }
        }
    }

    // A byte of text in the code page, or one character of a \u's fallback.
    void AddByte(char byte) {
        if (Current().hidden) return;
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        FlushSurrogate();
        bytes_ += byte;
    }

    void AddCharacter(char32_t c) {
        if (Current().hidden) return;
        fallbackLeft_ = 0;
        FlushBytes();
        FlushSurrogate();
        AppendUtf8(text_, c);
    }

    // \uN gives UTF-16 units: a character past U+FFFF comes as two of them.
    void AddUnicode(char32_t unit) {
        if (Current().hidden) return;
        FlushBytes();
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            FlushSurrogate();
            pendingHighSurrogate_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (pendingHighSurrogate_) {
                AppendUtf8(text_, 0x10000 + ((pendingHighSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
                pendingHighSurrogate_ = 0;
            } else {
                text_ += ReplacementCharacter;
            }
            return;
        }
        FlushSurrogate();
        AppendUtf8(text_, unit);
    }

    void FlushSurrogate() {
        if (!pendingHighSurrogate_) return;
        text_ += ReplacementCharacter;
        pendingHighSurrogate_ = 0;
    }

    // Bytes are decoded together, so that a character of two bytes (\'82\'a0 in a
    // double-byte code page) is read whole.
    void FlushBytes() {
        if (bytes_.empty()) return;
        text_ += decoder_.ToUtf8(bytes_, codePage_);
        bytes_.clear();
    }

    const std::string& rtf_;
    const TextDecoder& decoder_;
    const int codePage_;
    std::size_t at_ = 0;
    std::vector<Group> groups_;
    bool startOfGroup_ = false;
    int fallbackLeft_ = 0;
    char32_t pendingHighSurrogate_ = 0;
    std::string bytes_;
    std::string text_;
};

}  // namespace

int RtfCodePage(const std::string& rtf) {
    const std::string word = "\\ansicpg";
    for (std::size_t at = rtf.find(word); at != std::string::npos; at = rtf.find(word, at + 1)) {
        std::size_t digitsAt = at + word.size();
        int codePage = 0;
        std::size_t digits = 0;
        for (; digitsAt < rtf.size() && IsDigit(rtf[digitsAt]) && digits < 6; ++digitsAt, ++digits)
            codePage = codePage * 10 + (rtf[digitsAt] - '0');
        // "\ansicpgx" is another word; a number too long for a code page is none.
        if (digits > 0 && digits < 6 && codePage > 0 && codePage <= 65535 &&
            (digitsAt == rtf.size() || !IsDigit(rtf[digitsAt])))
            return codePage;
    }
    return 0;
}

std::string RtfToText(const std::string& rtf, const TextDecoder& decoder, int codePage) {
    return RtfReader(rtf, decoder, codePage).Read();
}
