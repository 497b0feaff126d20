#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

struct FactoryPreset;

/** Keeps the user's presets: one file per preset in the per-user preset folder, each holding the
    whole parameter state. Lists, loads, saves and steps through them, and remembers which one is
    current so that the host state can carry its name.

    The name, list and index are shared by the host's state thread and the editor's message
    thread: they sit behind a lock and leave it only as copies. File work happens outside it.
*/
class PresetManager
{
public:
    explicit PresetManager (juce::AudioProcessorValueTreeState& parameterState);
    ~PresetManager();

    /** The preset folder, created when nothing is at its path yet. */
    static juce::File getPresetFolder();

    /** Rebuilds the name list from the folder. The current index follows the name it pointed at. */
    void scanPresets();

    /** Makes the named preset's file the parameter state. A refused name, or a file that is
        missing or cannot be read, changes nothing.
    */
    void loadPreset (const juce::String& name);

    /** Writes the parameter state as the named preset, replacing a preset of that name, and makes
        it current. Returns false, with nothing changed, when the name is refused or the file
        could not be written.
    */
    bool savePreset (const juce::String& name);

    /** Steps to the next or previous listed preset with wrap-around and loads it. From no listed
        preset, next goes to the first and previous to the last.
    */
    void nextPreset();
    void previousPreset();

    /** Takes the preset name from a restored host state ("Init" when it has none). */
    void restoreFromState (const juce::ValueTree& state);

    /** Puts the current preset name on a copy of the state that the host is about to store. */
    void storeToState (juce::ValueTree& state) const;

    juce::String getCurrentPresetName() const;
    juce::StringArray getPresetNames() const;

    /** The current preset's position in the name list, or -1 when it is not listed. */
    int getCurrentIndex() const;

    juce::AudioProcessorValueTreeState& apvts;

private:
    void installFactoryPresets();
    bool writeFactoryPreset (const juce::File& folder, const FactoryPreset& preset);
    void stepPreset (int direction);
    void takeNameList (juce::StringArray names);

    mutable juce::CriticalSection lock;
    juce::StringArray presetNames;
    int currentIndex = -1;
    juce::String currentName { "Init" };

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
