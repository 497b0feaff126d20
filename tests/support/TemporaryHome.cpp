/*
 * Points the home variable, APPDATA on Windows and HOME elsewhere, at a freshly created temporary
 * folder for an object's lifetime. On destruction it restores the previous value, or removes the
 * variable if there was none, and deletes the folder.
 */
#include "TemporaryHome.h"

#include <cstdlib>
#include <random>
#include <stdexcept>

namespace
{
#if defined (_WIN32)
    constexpr const char* homeVariable = "APPDATA";

    void setVariable (const char* name, const std::string& value) { _putenv_s (name, value.c_str()); }
    // An empty value passed to _putenv_s removes the variable.
    void unsetVariable (const char* name)                         { _putenv_s (name, ""); }
#else
    constexpr const char* homeVariable = "HOME";

    void setVariable (const char* name, const std::string& value) { ::setenv (name, value.c_str(), 1); }
    void unsetVariable (const char* name)                         { ::unsetenv (name); }
#endif

    std::filesystem::path makeUniqueFolder()
    {
        std::random_device device;
        std::mt19937_64 generator (device());

        // create_directory returns false when the name already exists, so another random name is
        // tried, up to 100 times.
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            auto candidate = std::filesystem::temp_directory_path()
                             / ("dorvane-home-" + std::to_string (generator()));

            if (std::filesystem::create_directory (candidate))
                return candidate;
        }

        throw std::runtime_error ("cannot create a temporary home folder");
    }
} // namespace

TemporaryHome::TemporaryHome()
    : folder (makeUniqueFolder())
{
    // The previous value is copied before it is overwritten, since the pointer getenv returns need
    // not stay valid after the variable changes.
    if (const char* previous = std::getenv (homeVariable))
    {
        previousValue = previous;
        hadPreviousValue = true;
    }

    setVariable (homeVariable, folder.string());
}

TemporaryHome::~TemporaryHome()
{
    if (hadPreviousValue)
        setVariable (homeVariable, previousValue);
    else
        unsetVariable (homeVariable);

    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing if the folder cannot be removed.
    std::filesystem::remove_all (folder, ignored);
}
