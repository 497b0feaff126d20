# JUCE 7.0.5's VST3 wrapper trusts the private data that it appends behind the plug-in's state
# (8 zero bytes, a ValueTree holding the wrapper's own bypass, the tree's size in 8 bytes and the
# text "JUCEPrivateData") when a host hands the state back. In juce_VST3_Wrapper.cpp:
# - JuceVST3Component::setStateInformation subtracts the stored size from the state's size without
#   checking it, so a damaged size field reads far outside the state (the host crashes) or parses
#   the bytes in front of it as the tree (the bypass changes);
# - setJucePrivateStateInformation hands the data to ValueTree::readFromData, which recurses once
#   per level of children or of array values, so a deeply nested tree overflows the stack, and
#   which trusts every count and length it reads.
# Project files travel between people and machines, so a damaged one must not take the host down.
# The VST3 target therefore compiles a copy of the framework's VST3 client sources, made here, in
# which only those lines change:
# - a size field that does not fit the state makes the whole call change nothing;
# - only private data shaped as the wrapper writes it reaches the reader: one tree of at most
#   1024 bytes with no children and no array values, every name, count and length inside the data.
#   The wrapper's own is 29 bytes (one bool); anything else leaves the wrapper's bypass as it was,
#   and the plug-in's own state in front of it still loads.
# The configure stops when the installed framework no longer holds the exact lines replaced, rather
# than build the unmended wrapper. Drop this file when the project moves to a framework whose
# wrapper checks its private data itself.

# The wrapper as the framework has it: the size field taken on trust ...
set (dorvane_wrapper_size_read [==[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);
]==])

# ... and mended.
set (dorvane_wrapper_size_read_mended [==[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                // Mended: the state has to hold the 8 zero bytes, the private data, its size and
                // the identifier. When the size field says otherwise the state is damaged, and
                // nothing of it is read.
                const auto frameSize = sizeof (uint64) + sizeof (uint64) + jucePrivDataIdentifierSize;

                if (size < frameSize || privateDataSize > size - frameSize)
                    return;

                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);
]==])

# The private data handed to the recursive reader as it comes ...
set (dorvane_wrapper_private_read [==[
    void setJucePrivateStateInformation (const void* data, int sizeInBytes)
    {
        if (pluginInstance->getBypassParameter() == nullptr)
        {
            if (comPluginInstance->getBypassParameter() != nullptr)
            {
                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
]==])

# ... and only when it is shaped as writeJucePrivateStateInformation writes it.
set (dorvane_wrapper_private_read_mended [==[
    // Mended: ValueTree::readFromData recurses once per level of children or of array values and
    // trusts every count and length it reads. The wrapper writes one flat tree of plain values (its
    // bypass, 29 bytes), so only data of that shape reaches the reader: at most 1024 bytes, a named
    // tree whose properties hold no arrays and that has no children, every length inside the data.
    // The walk follows InputStream::readString, readCompressedInt and var::readFromStream.
    static bool isFlatPrivateData (const void* data, int sizeInBytes)
    {
        constexpr int maxPrivateDataSize = 1024;

        if (sizeInBytes <= 0 || sizeInBytes > maxPrivateDataSize)
            return false;

        auto* next = static_cast<const uint8*> (data);
        auto* const end = next + sizeInBytes;

        // A name: not empty, ended by a zero byte inside the data.
        const auto skipName = [&]
        {
            auto* zero = std::find (next, end, (uint8) 0);

            if (zero == next || zero == end)
                return false;

            next = zero + 1;
            return true;
        };

        // A count or length, as writeCompressedInt writes one that is not negative.
        const auto readCount = [&] (int& count)
        {
            if (next == end)
                return false;

            const auto sizeByte = *next++;
            const auto numBytes = (int) (sizeByte & 0x7f);

            if ((sizeByte & 0x80) != 0 || numBytes > 4 || end - next < numBytes)
                return false;

            uint32 value = 0;

            for (int i = 0; i < numBytes; ++i)
                value |= (uint32) next[i] << (8 * i);

            next += numBytes;
            count = (int) value;
            return count >= 0;
        };

        // The reader takes a fixed size for an int, a bool, a double or an int64 whatever the
        // value's length says, so the two must agree; it recurses into arrays.
        const auto isPlainValue = [] (uint8 marker, int numBytes)
        {
            switch (marker)
            {
                case 1:           return numBytes == 5; // int
                case 2: case 3:   return numBytes == 1; // true, false
                case 4: case 6:   return numBytes == 9; // double, int64
                case 7:           return false;         // array
                default:          return true;          // text, binary, undefined: length - 1 bytes
            }
        };

        int numProperties = 0;

        if (! skipName() || ! readCount (numProperties))
            return false;

        for (int i = 0; i < numProperties; ++i)
        {
            int numBytes = 0;

            if (! skipName() || ! readCount (numBytes) || end - next < numBytes)
                return false;

            if (numBytes > 0 && ! isPlainValue (*next, numBytes))
                return false;

            next += numBytes;
        }

        int numChildren = 0;
        return readCount (numChildren) && numChildren == 0 && next == end;
    }

    void setJucePrivateStateInformation (const void* data, int sizeInBytes)
    {
        if (pluginInstance->getBypassParameter() == nullptr)
        {
            if (comPluginInstance->getBypassParameter() != nullptr && isFlatPrivateData (data, sizeInBytes))
            {
                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
]==])

# Replaces the one place in `text_var` that holds `original` with `replacement`. Stops the configure
# when `original` is not there exactly once.
function (dorvane_replace_exactly text_var file original replacement)
    string (FIND "${${text_var}}" "${original}" first)
    string (FIND "${${text_var}}" "${original}" last REVERSE)

    if (first EQUAL -1 OR NOT first EQUAL last)
        message (FATAL_ERROR "${file} no longer holds these lines exactly once, which the build "
                             "replaces to mend how the VST3 wrapper reads its private state data "
                             "(see cmake/DorvaneVST3WrapperMend.cmake):\n${original}")
    endif()

    string (REPLACE "${original}" "${replacement}" text "${${text_var}}")
    set (${text_var} "${text}" PARENT_SCOPE)
endfunction()

# Builds `target`, the VST3 plug-in, from the mended copy instead of the framework's wrapper source.
function (dorvane_mend_vst3_wrapper target)
    set (client "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
    set (wrapper "${client}/VST3/juce_VST3_Wrapper.cpp")
    set (client_source "${client}/juce_audio_plugin_client_VST3.cpp")
    set (copy "${CMAKE_BINARY_DIR}/juce_vst3_wrapper/juce_audio_plugin_client")

    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${wrapper}" "${client_source}")

    file (READ "${wrapper}" text)
    dorvane_replace_exactly (text "${wrapper}" "${dorvane_wrapper_size_read}" "${dorvane_wrapper_size_read_mended}")
    dorvane_replace_exactly (text "${wrapper}" "${dorvane_wrapper_private_read}" "${dorvane_wrapper_private_read_mended}")

    # file (READ) turns CRLF line ends into LF; the copy gets the framework's back, so that it
    # differs from the original in the mended lines alone.
    file (READ "${wrapper}" head LIMIT 4096 HEX)

    if (head MATCHES "^([0-9a-f][0-9a-f])*0d0a")
        string (REPLACE "\n" "\r\n" text "${text}")
    endif()

    file (WRITE "${copy}/VST3/juce_VST3_Wrapper.cpp.new" "${text}")
    configure_file ("${copy}/VST3/juce_VST3_Wrapper.cpp.new" "${copy}/VST3/juce_VST3_Wrapper.cpp" COPYONLY)
    configure_file ("${client_source}" "${copy}/juce_audio_plugin_client_VST3.cpp" COPYONLY)

    # The wrapper includes its neighbours as "../utility/...": from the framework's VST3 folder
    # they resolve to the framework's own, which the module header includes as well.
    target_include_directories (${target} BEFORE PRIVATE "${client}/VST3")

    # The framework hands its wrapper source to the plug-in through this interface library, which
    # only the VST3 target links.
    get_target_property (sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list (FIND sources "${client_source}" at)

    if (at EQUAL -1)
        message (FATAL_ERROR "juce_audio_plugin_client_VST3 no longer compiles ${client_source}, "
                             "which the build replaces with a mended copy (see "
                             "cmake/DorvaneVST3WrapperMend.cmake)")
    endif()

    list (REMOVE_AT sources ${at})
    list (INSERT sources ${at} "${copy}/juce_audio_plugin_client_VST3.cpp")
    set_target_properties (juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${sources}")
endfunction()
