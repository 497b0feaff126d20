#include "presets/PresetManager.h"

#include "presets/FactoryPresets.h"
#include "presets/ParameterState.h"
#include "presets/SafeFile.h"

#include <algorithm>
#include <limits>

namespace
{
    const juce::String presetExtension { ".kvpreset" };
    const juce::String markerFileName { ".factory_version" };
    const juce::Identifier presetNameProperty { "presetName" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    // The longest file name that common file systems hold (255 bytes on Linux and macOS; Windows
    // counts 255 UTF-16 units, never more than the UTF-8 bytes).
    constexpr int maxFileNameBytes = 255;

    constexpr size_t maxMarkerBytes = 4096;

    const juce::String forbiddenCharacters { "/\\<>:\"|?*" };

    /** A name can stand as one file name inside the preset folder. The characters that Windows
        refuses are refused everywhere, so a preset folder moves between systems intact.
    */
    bool isAcceptedName (const juce::String& name)
    {
        if (name.isEmpty() || name == "." || name == "..")
            return false;

        for (auto p = name.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            if (c < 32 || forbiddenCharacters.containsChar (c))
                return false;
        }

        return (int) (name + presetExtension).getNumBytesAsUTF8() <= maxFileNameBytes;
    }

    /** The file of a named preset, or no file for a refused name. The path is joined by hand:
        getChildFile would read a name starting with "~" as a home folder.
    */
    juce::File presetFileIn (const juce::File& folder, const juce::String& name)
    {
        if (folder.getFullPathName().isEmpty() || ! isAcceptedName (name))
            return {};

        const juce::File file (folder.getFullPathName() + juce::File::getSeparatorString() + name + presetExtension);
        return file.getParentDirectory() == folder ? file : juce::File();
    }

    bool hasPresetExtension (const juce::String& fileName)
    {
        return juce::File::areFileNamesCaseSensitive() ? fileName.endsWith (presetExtension)
                                                       : fileName.endsWithIgnoreCase (presetExtension);
    }

    /** The names of the presets in the folder that can be loaded by name, sorted ignoring case;
        names equal but for case keep a fixed order among themselves.
    */
    juce::StringArray listPresetNames (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*" + presetExtension, juce::File::findFiles))
        {
            const auto file = entry.getFile();
            const auto fileName = file.getFileName();

            if (! hasPresetExtension (fileName))
                continue;

            const auto name = fileName.dropLastCharacters (presetExtension.length());

            if (isAcceptedName (name) && SafeFile::isRegular (file))
                names.add (name);
        }

        std::sort (names.begin(), names.end(), [] (const juce::String& a, const juce::String& b)
        {
            const auto order = a.compareIgnoreCase (b);
            return order != 0 ? order < 0 : a.compare (b) < 0;
        });

        return names;
    }

    /** The integer at the start of the marker's trimmed text, 0 when it starts with no digit
        and when the marker cannot be read.
    */
    int readMarkerVersion (const juce::File& marker)
    {
        const auto content = SafeFile::read (marker, maxMarkerBytes);

        if (! content.has_value())
            return 0;

        const auto text = juce::String::createStringFromData (content->getData(), (int) content->getSize()).trim();
        auto p = text.getCharPointer();
        const bool negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        juce::int64 value = 0;

        for (; p.isDigit(); ++p)
            value = std::min<juce::int64> (value * 10 + (*p - '0'), std::numeric_limits<int>::max());

        return (int) (negative ? -value : value);
    }
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterState)
    : apvts (parameterState)
{
    installFactoryPresets();
    scanPresets();
}

PresetManager::~PresetManager() = default;

juce::File PresetManager::getPresetFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("VA-Viduda")
                            .getChildFile ("Velafon")
                            .getChildFile ("Presets");

    if (folder.getFullPathName().isEmpty() || ! folder.exists())
        folder.createDirectory();

    return folder;
}

void PresetManager::takeNameList (juce::StringArray names)
{
    const auto pointedAt = juce::isPositiveAndBelow (currentIndex, presetNames.size()) ? presetNames[currentIndex]
                                                                                        : juce::String();
    presetNames = std::move (names);
    currentIndex = pointedAt.isEmpty() ? -1 : presetNames.indexOf (pointedAt);
}

void PresetManager::scanPresets()
{
    auto names = listPresetNames (getPresetFolder());

    const juce::ScopedLock sl (lock);
    takeNameList (std::move (names));
}

void PresetManager::loadPreset (const juce::String& name)
{
    const auto file = presetFileIn (getPresetFolder(), name);

    if (file == juce::File())
        return;

    const auto state = ParameterState::readFile (file);

    if (! state.isValid())
        return;

    ParameterState::replace (apvts, state);

    const juce::ScopedLock sl (lock);
    currentName = name;
    currentIndex = presetNames.indexOf (name);
}

bool PresetManager::savePreset (const juce::String& name)
{
    const auto folder = getPresetFolder();
    const auto file = presetFileIn (folder, name);

    if (file == juce::File() || ! ParameterState::writeFile (apvts.copyState(), file))
        return false;

    auto names = listPresetNames (folder);

    const juce::ScopedLock sl (lock);
    presetNames = std::move (names);
    currentName = name;
    currentIndex = presetNames.indexOf (name);
    return true;
}

void PresetManager::nextPreset()
{
    stepPreset (1);
}

void PresetManager::previousPreset()
{
    stepPreset (-1);
}

void PresetManager::stepPreset (int direction)
{
    auto names = listPresetNames (getPresetFolder());
    juce::String target;

    {
        const juce::ScopedLock sl (lock);

        // Step from the listed name the index points at (after a failed load that is the preset
        // the step stopped on, so the next step moves past it), else from the current name;
        // both are found again by name in the fresh list.
        const auto from = juce::isPositiveAndBelow (currentIndex, presetNames.size()) ? presetNames[currentIndex]
                                                                                       : currentName;
        presetNames = std::move (names);
        const auto count = presetNames.size();

        if (count == 0)
        {
            currentIndex = -1;
            return;
        }

        const auto position = presetNames.indexOf (from);

        if (position < 0)
            currentIndex = direction > 0 ? 0 : count - 1;
        else
            currentIndex = (position + direction + count) % count;

        target = presetNames[currentIndex];
    }

    loadPreset (target);
}

void PresetManager::restoreFromState (const juce::ValueTree& state)
{
    const auto name = state.isValid() && state.hasProperty (presetNameProperty)
                          ? state.getProperty (presetNameProperty).toString()
                          : juce::String ("Init");

    auto names = listPresetNames (getPresetFolder());

    const juce::ScopedLock sl (lock);
    presetNames = std::move (names);
    currentName = name;
    currentIndex = presetNames.indexOf (name);
}

void PresetManager::storeToState (juce::ValueTree& state) const
{
    if (state.isValid())
        state.setProperty (presetNameProperty, getCurrentPresetName(), nullptr);
}

juce::String PresetManager::getCurrentPresetName() const
{
    const juce::ScopedLock sl (lock);
    return currentName;
}

juce::StringArray PresetManager::getPresetNames() const
{
    const juce::ScopedLock sl (lock);
    return presetNames;
}

int PresetManager::getCurrentIndex() const
{
    const juce::ScopedLock sl (lock);
    return currentIndex;
}

void PresetManager::installFactoryPresets()
{
    const auto folder = getPresetFolder();
    const auto marker = folder.getChildFile (markerFileName);

    if (readMarkerVersion (marker) >= factoryPresetVersion)
        return;

    // Only the current names are written: presets of an earlier set cannot be told from the
    // user's own by name, so nothing is deleted.
    bool allWritten = true;

    for (const auto& preset : getFactoryPresets())
        allWritten = writeFactoryPreset (folder, preset) && allWritten;

    // The marker only follows a complete set, so a failed installation runs again next time.
    if (allWritten)
    {
        const auto version = juce::String (factoryPresetVersion);
        SafeFile::replace (marker, version.toRawUTF8(), version.getNumBytesAsUTF8());
    }
}

bool PresetManager::writeFactoryPreset (const juce::File& folder, const FactoryPreset& preset)
{
    // Built inside the processor's constructor, so the copy holds every parameter at its default.
    auto state = apvts.copyState();

    for (const auto& change : preset.overrides)
    {
        auto child = state.getChildWithProperty (idProperty, juce::String (change.parameterId));

        if (child.isValid())
            child.setProperty (valueProperty, (double) change.value, nullptr);
    }

    const auto file = presetFileIn (folder, preset.name);
    return file != juce::File() && ParameterState::writeFile (state, file);
}
