#pragma once

#include <filesystem>
#include <string>

/** Points HOME (APPDATA on Windows) at a fresh, empty folder for as long as it lives, so that
    nothing a test does can reach a real user's files. The folder is removed afterwards.
*/
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    const std::filesystem::path& path() const noexcept { return folder; }

private:
    std::filesystem::path folder;
    std::string previousValue;
    bool hadPreviousValue = false;
};
