#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using NamedArea = std::pair<juce::String, juce::Rectangle<float>>;

/** Fails for every two areas that share pixels. */
inline void expectNoOverlaps (const std::vector<NamedArea>& areas)
{
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t j = i + 1; j < areas.size(); ++j)
            EXPECT_FALSE (areas[i].second.intersects (areas[j].second))
                << areas[i].first << " " << areas[i].second.toString() << " overlaps "
                << areas[j].first << " " << areas[j].second.toString();
}

inline NamedArea areaOf (const juce::String& name, const juce::Component& component)
{
    return { name, component.getBounds().toFloat() };
}

namespace juce
{
    // Lets test failures show rectangles as x y w h.
    template <typename Type>
    void PrintTo (const Rectangle<Type>& r, std::ostream* os)
    {
        *os << r.toString();
    }
}

/** Layout tables name their cases by the UI scale, in test names and in CTest's. */
inline const char* scaleLabel (int scaleIndex)
{
    const char* const labels[] { "at 80%", "at 100%", "at 125%", "at 150%" };
    return labels[scaleIndex];
}

template <typename Layout>
std::string scaleName (const ::testing::TestParamInfo<Layout>& info)
{
    const char* const names[] { "At80", "At100", "At125", "At150" };
    return names[info.param.scaleIndex];
}
