#pragma once

#include "ExpectedParameters.h"
#include "SetParameter.h"
#include "TemporaryHome.h"
#include "engine/VelafonAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

/** A fresh home folder for every test, so each one starts with no preset folder at all. */
class PresetTest : public ::testing::Test
{
protected:
    /** Where the preset folder lives, without creating it. */
    juce::File presetPath() const
    {
        return juce::File (home.path().string()).getChildFile (".config/VA-Viduda/Velafon/Presets");
    }

    juce::File presetFile (const juce::String& name) const
    {
        return presetPath().getChildFile (name + ".kvpreset");
    }

    static std::unique_ptr<VelafonAudioProcessor> makeProcessor()
    {
        return std::make_unique<VelafonAudioProcessor>();
    }

    static float plain (VelafonAudioProcessor& p, const std::string& id)
    {
        return p.apvts.getRawParameterValue (id)->load();
    }

    static void setPlain (VelafonAudioProcessor& p, const std::string& id, float value)
    {
        ::setPlain (p, id, value);
    }

    /** Every parameter's plain value by ID. */
    static std::map<std::string, float> allValues (VelafonAudioProcessor& p)
    {
        std::map<std::string, float> values;

        for (const auto& row : expected::parameters())
            values[row.id] = plain (p, row.id);

        return values;
    }

    static std::map<std::string, float> defaults()
    {
        std::map<std::string, float> values;

        for (const auto& row : expected::parameters())
            values[row.id] = row.defaultValue;

        return values;
    }

    /** Every parameter at the given plain value, within the rounding that a trip through the
        normalised range and its step can add.
    */
    static void expectValues (VelafonAudioProcessor& p, const std::map<std::string, float>& values)
    {
        for (const auto& [id, value] : values)
            EXPECT_NEAR (plain (p, id), value, 1.0e-6 + 1.0e-6 * std::abs (value)) << id;
    }

    /** Every file below a folder, as paths relative to it, links and special files included. */
    static std::set<std::string> filesBelow (const juce::File& folder)
    {
        std::set<std::string> files;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
            files.insert (entry.getFile().getRelativePathFrom (folder).toStdString());

        return files;
    }

    std::set<std::string> filesInHome() const
    {
        return filesBelow (juce::File (home.path().string()));
    }

    TemporaryHome home;
};
