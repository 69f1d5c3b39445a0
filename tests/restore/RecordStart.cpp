// Stands in for the messenger: writes how it was started into "started.txt" beside it.
#include <cstdio>
#include <string>

#include <windows.h>

int main(int argc, char**) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string record = std::string(path, length);
    record = record.substr(0, record.find_last_of('\\') + 1) + "started.txt";
    STARTUPINFOA startup{};
    GetStartupInfoA(&startup);
    std::FILE* file = std::fopen(record.c_str(), "wb");
    if (!file) return 1;
    std::fprintf(file, "arguments=%d\nshow=%d\n", argc - 1,
                 (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1);
    std::fclose(file);
    return 0;
}
