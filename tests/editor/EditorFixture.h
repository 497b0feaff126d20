#pragma once

#include "EditorTestAccess.h"
#include "engine/VelafonAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

/** A processor with its editor, the way a host opens the window, but without a display. */
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<VelafonAudioProcessor>();
        editor.reset (dynamic_cast<VelafonAudioProcessorEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    /** Sets a choice parameter's index as a host would, and lets the editor's timer pick it up. */
    void setChoice (const juce::String& parameterId, int index)
    {
        auto* parameter = processor->apvts.getParameter (parameterId);
        ASSERT_NE (parameter, nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
    }

    void setScaleIndex (int index)
    {
        setChoice ("uiScale", index);
        editor->timerCallback();
    }

    std::unique_ptr<VelafonAudioProcessor> processor;
    std::unique_ptr<VelafonAudioProcessorEditor> editor;
};
