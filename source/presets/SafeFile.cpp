#include "presets/SafeFile.h"

#if JUCE_WINDOWS
 #include <filesystem>
#else
 #include <cerrno>
 #include <cstdio>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

#if JUCE_WINDOWS

bool SafeFile::isRegular (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (std::filesystem::path (file.getFullPathName().toWideCharPointer()), error);
}

std::optional<juce::MemoryBlock> SafeFile::read (const juce::File& file, size_t maxBytes)
{
    if (! isRegular (file) || (juce::uint64) file.getSize() > maxBytes)
        return {};

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return {};

    juce::MemoryBlock content;
    in.readIntoMemoryBlock (content, (juce::ssize_t) maxBytes + 1);

    if (content.getSize() > maxBytes || in.getStatus().failed())
        return {};

    return content;
}

#else

bool SafeFile::isRegular (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

std::optional<juce::MemoryBlock> SafeFile::read (const juce::File& file, size_t maxBytes)
{
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer;
    // the type is then checked on the open descriptor, not on a path that may change meanwhile.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return {};

    struct Closer
    {
        int fd;
        ~Closer() { ::close (fd); }
    } closer { fd };

    struct stat info {};

    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || (juce::uint64) info.st_size > maxBytes)
        return {};

    juce::MemoryOutputStream content;
    char buffer[4096];

    for (;;)
    {
        const auto numRead = ::read (fd, buffer, sizeof (buffer));

        if (numRead < 0)
        {
            if (errno == EINTR)
                continue;

            return {};
        }

        if (numRead == 0)
            break;

        // The file may grow while it is read.
        if (content.getDataSize() + (size_t) numRead > maxBytes)
            return {};

        content.write (buffer, (size_t) numRead);
    }

    return content.getMemoryBlock();
}

#endif

bool SafeFile::replace (const juce::File& target, const void* data, size_t numBytes)
{
    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory())
        return false;

    const auto temporary = folder.getNonexistentChildFile (".write-" + juce::String::toHexString (juce::Random().nextInt64()),
                                                           ".tmp", false);

    // Removes the temporary file on every path that leaves it behind.
    juce::TemporaryFile cleanup (target, temporary);

    {
        juce::FileOutputStream out (temporary);

        if (! out.openedOk() || ! out.write (data, numBytes))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

   #if JUCE_WINDOWS
    return temporary.replaceFileIn (target);
   #else
    // rename alone: it swaps a file in one step and fails on a folder, where the framework's
    // fallbacks would copy, or delete what is in the way.
    return ::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
   #endif
}
