/*
 * Makes one uniquely named folder per test under the system temporary directory's "brimvel-tests",
 * with a "tmp" folder below it that the temporary-directory variables point at while the object
 * lives. The constructor saves each variable before overwriting it; the destructor first puts
 * every saved value back and unsets the rest, then deletes the folder unless the current test
 * failed. The free functions write, read and list files and make repeatable test data.
 */
#include "WorkFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// GetTempPath looks at TMP, then TEMP, then USERPROFILE, so all three are pointed at the test's
// folder.
const char* const TempVariables[] = {"TMP", "TEMP", "USERPROFILE"};
#else
const char* const TempVariables[] = {"TMPDIR"};
#endif

bool GetVariable(const std::string& name, std::string& value) {
#ifdef _WIN32
    char buffer[32768];
    const DWORD length = GetEnvironmentVariableA(name.c_str(), buffer, sizeof buffer);
    // A zero length (unset or empty) or a value too long for the buffer counts as absent, so the
    // destructor unsets that variable rather than restoring it.
    if (length == 0 || length >= sizeof buffer) return false;
    value.assign(buffer, length);
    return true;
#else
    const char* text = std::getenv(name.c_str());
    if (!text) return false;
    value = text;
    return true;
#endif
}

void SetVariable(const std::string& name, const std::string* value) {
#ifdef _WIN32
    SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
#else
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
#endif
}

// Outside a running test the name is "test"; any character but letters, digits and dots becomes
// '_' so the name is usable as a folder name.
std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.') c = '_';
    return name;
}

}  // namespace

WorkFolder::WorkFolder() {
    // Static, so it keeps growing across every WorkFolder of the process and two folders made by
    // one test still differ.
    static unsigned counter = 0;
    const fs::path base = fs::temp_directory_path() / "brimvel-tests";
    fs::create_directories(base);
    fs::path folder;
    do {
        // Tried again until the name is unused, e.g. "Suite.Case-4821-3".
        folder = base / (TestName() + "-" + std::to_string(std::random_device{}() % 100000) + "-" + std::to_string(++counter));
    } while (fs::exists(folder));
    fs::create_directories(folder / "tmp");
    path_ = folder.string();
    // Ends with the separator, as Temp() promises.
    temp_ = (folder / "tmp").string() + static_cast<char>(fs::path::preferred_separator);
    // Every old value is read before any is set.
    for (const char* variable : TempVariables) {
        std::string old;
        if (GetVariable(variable, old)) savedVariables_.emplace_back(variable, old);
        else unsetVariables_.emplace_back(variable);
    }
    for (const char* variable : TempVariables) SetVariable(variable, &temp_);
}

WorkFolder::~WorkFolder() {
    for (const auto& [name, value] : savedVariables_) SetVariable(name, &value);
    for (const auto& name : unsetVariables_) SetVariable(name, nullptr);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The variables were already restored above, so a kept folder no longer serves as the
    // temporary directory.
    if (info && info->result()->Failed()) {
        std::printf("work folder kept: %s\n", path_.c_str());
        return;
    }
    std::error_code ignored;
#ifdef _WIN32
    // Tests may leave read-only files behind; clear the attribute before removing.
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator(); it.increment(ignored))
        SetFileAttributesA(it->path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
}

std::string WorkFolder::operator/(const std::string& name) const {
    // make_preferred turns '/' into the platform's separator, so "a/b.txt" becomes path_ +
    // "\\a\\b.txt" on Windows.
    return (fs::path(path_) / fs::path(name).make_preferred()).string();
}

void WorkFolder::BreakTempDirectory() {
#ifdef _WIN32
    // With every variable unset Windows falls back to its own folder; a name too long
    // for its buffer makes GetTempPath answer nothing.
    const std::string tooLong(400, 'x');
    for (const char* variable : TempVariables) SetVariable(variable, &tooLong);
#else
    // A folder below the work folder that is never created.
    const std::string none = path_ + "/no such folder";
    for (const char* variable : TempVariables) SetVariable(variable, &none);
#endif
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Fails the test and returns from this function; the caller goes on.
    ASSERT_TRUE(file.good()) << "cannot write " << path;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as empty.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderEntries(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(path, ignored)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string MakeBytes(std::size_t size, unsigned seed, bool textLike) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    static const char words[] = "hello ICQ chat contact list bookmark 2000a Db99b NewDB saved message\r\n";
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = textLike ? words[(i + random() % 3) % (sizeof words - 1)] : static_cast<char>(random() & 0xFF);
    return bytes;
}
