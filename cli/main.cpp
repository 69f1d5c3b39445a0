#include "cli/Kiv.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunKiv(args, std::cout, std::cerr, isatty(fileno(stderr)) != 0, &std::cin);
}
