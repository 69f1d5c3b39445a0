/*
 * Takes every "--code-page N" out of the arguments into a CodePageChoice, then turns that choice
 * into a name codec for the platform. Natively it opens an iconv codec between the locale's
 * encoding and code page N; on Windows no codec is made, and a given N must equal the system's
 * code page. ChooseNameCodec reads the choice that TakeCodePageOption filled, so the option must
 * be taken first.
 */
#include "cli/CodePageOption.h"

#include <algorithm>

#ifdef _WIN32
#include "platform/CodePageNames.h"

#include <windows.h>
#else
#include "cli/IconvNameCodec.h"

#include <langinfo.h>
#endif

namespace {

const char* const CodePageOption = "--code-page";

bool ParseCodePage(const std::string& text, unsigned& codePage) {
    // Five digits at most keeps std::stoul in range and from throwing; "1252" passes, while
    // "+1252", " 1252" and "123456" fail before any conversion.
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const unsigned long value = std::stoul(text);
    if (value == 0 || value > 65535) return false;
    codePage = static_cast<unsigned>(value);
    return true;
}

}  // namespace

bool TakeCodePageOption(std::vector<std::string>& args, CodePageChoice& choice, std::string& problem) {
    for (auto it = args.begin(); it != args.end();) {
        if (*it != CodePageOption) {
            ++it;
            continue;
        }
        if (it + 1 == args.end() || !ParseCodePage(*(it + 1), choice.codePage)) {
            problem = std::string(CodePageOption) + " needs a code page number such as 1252 or 1251";
            return false;
        }
        choice.given = true;
        // Erasing the option and its number leaves the iterator on the next argument, so a later
        // "--code-page" is still found and overrides this one.
        it = args.erase(it, it + 2);
    }
    return true;
}

bool ChooseNameCodec(const CodePageChoice& choice, std::unique_ptr<MemberNameCodec>& codec, std::string& problem) {
#ifdef _WIN32
    codec.reset();
    if (choice.given && choice.codePage != GetACP()) {
        problem = "Windows writes names in the system's code page " + std::to_string(GetACP()) + ", not in code page " +
                  std::to_string(choice.codePage);
        return false;
    }
    return true;
#else
    codec = IconvNameCodec::Open(nl_langinfo(CODESET), choice.codePage, problem);
    return codec != nullptr;
#endif
}

std::string ArgumentNotInCodePageReason() {
#ifdef _WIN32
    return NotInSystemCodePage();
#else
    return "the system's code page lacks some of its characters";
#endif
}
