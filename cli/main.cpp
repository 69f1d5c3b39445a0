#include "cli/Kiv.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include "platform/CodePageNames.h"

#include <io.h>

// The command line is taken in UTF-16, as the system holds it: the ANSI one would hand
// over a best-fit look-alike of a name the code page cannot write.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    std::vector<std::string> notInCodePage;
    for (int i = 1; i < argc; ++i) {
        std::string arg;
        if (!ToAnsiName(argv[i], arg)) notInCodePage.push_back(arg);
        args.push_back(arg);
    }
    return RunKiv(args, std::cout, std::cerr, _isatty(_fileno(stderr)) != 0, &std::cin, notInCodePage);
}
#else
#include <clocale>

#include <unistd.h>

int main(int argc, char** argv) {
    // File names are in the locale's encoding; member names are converted from and to it.
    std::setlocale(LC_ALL, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunKiv(args, std::cout, std::cerr, isatty(fileno(stderr)) != 0, &std::cin);
}
#endif
