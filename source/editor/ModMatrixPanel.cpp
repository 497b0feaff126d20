/*
 * Builds the four modulation-slot rows and fills each row's source and destination boxes with the
 * choice names. It binds the four controls of each row to that slot's parameters. paint draws the
 * card and a column-header strip, and resized lays out the rows under the header. Both split their
 * width with columnWidths, so the headers line up over the controls.
 */
#include "editor/ModMatrixPanel.h"

#include "editor/PanelStyle.h"
#include "engine/ParamIDs.h"

namespace
{
    // The inset from the card edge on every side, used by both paint and resized.
    constexpr int margin = 12;
    // The height kept free above the first row for the card title and the header strip.
    constexpr int headerZone = 52;

    /** Source, destination, amount and on/off column widths; headers and rows share them. */
    std::array<int, 4> columnWidths (int width)
    {
        // Each share is capped by the width still left, and the last column takes the remainder,
        // so the four widths always add up to the given width. For example, width 400 gives 100,
        // 100, 140 and 60.
        const auto c1 = juce::jmin (width, (int) ((float) width * 0.25f));
        const auto c2 = juce::jmin (width - c1, (int) ((float) width * 0.25f));
        const auto c3 = juce::jmin (width - c1 - c2, (int) ((float) width * 0.35f));
        return { c1, c2, c3, width - c1 - c2 - c3 };
    }
} // namespace

ModMatrixPanel::ModMatrixPanel (juce::AudioProcessorValueTreeState& apvts)
{
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    struct SlotIds { const char* source; const char* dest; const char* amount; const char* enabled; };

    // Row i takes the ids of slot i + 1. The table has one entry per row, which the indexing in
    // the loop relies on.
    static constexpr SlotIds slotIds[] {
        { ParamIDs::mod1Source, ParamIDs::mod1Dest, ParamIDs::mod1Amount, ParamIDs::mod1Enabled },
        { ParamIDs::mod2Source, ParamIDs::mod2Dest, ParamIDs::mod2Amount, ParamIDs::mod2Enabled },
        { ParamIDs::mod3Source, ParamIDs::mod3Dest, ParamIDs::mod3Amount, ParamIDs::mod3Enabled },
        { ParamIDs::mod4Source, ParamIDs::mod4Dest, ParamIDs::mod4Amount, ParamIDs::mod4Enabled },
    };

    // In the parameters' choice order: the attachments map item positions to choice indices.
    const juce::StringArray sources { "None", "LFO1", "LFO2", "ENV1", "ENV2", "Follower", "Velocity", "ModWheel" };
    const juce::StringArray destinations { "None", "Cutoff", "Resonance", "Drive", "Mix", "SEM Mode", "MS-20 HP", "MS-20 LP" };

    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto& row = rows[i];
        const auto& ids = slotIds[i];

        // Item ids start at 1 because a combo box treats id 0 as no selection.
        row.sourceBox.addItemList (sources, 1);
        addAndMakeVisible (row.sourceBox);

        row.destBox.addItemList (destinations, 1);
        addAndMakeVisible (row.destBox);

        row.amountSlider.setSliderStyle (juce::Slider::LinearHorizontal);
        row.amountSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 45, 20);
        addAndMakeVisible (row.amountSlider);

        row.enabledButton.setButtonText ("On");
        addAndMakeVisible (row.enabledButton);

        // The attachments are made after the items exist, so each box can show its parameter's
        // current choice from the start.
        row.sourceAttachment = std::make_unique<ComboBoxAttachment> (apvts, ids.source, row.sourceBox);
        row.destAttachment = std::make_unique<ComboBoxAttachment> (apvts, ids.dest, row.destBox);
        row.amountAttachment = std::make_unique<SliderAttachment> (apvts, ids.amount, row.amountSlider);
        row.enabledAttachment = std::make_unique<ButtonAttachment> (apvts, ids.enabled, row.enabledButton);
    }
}

ModMatrixPanel::~ModMatrixPanel() = default;

void ModMatrixPanel::paint (juce::Graphics& g)
{
    drawPanelCard (g, getWidth(), getHeight(), "MOD MATRIX");

    const auto width = juce::jmax (getWidth() - 2 * margin, 0);
    // The header strip starts 30 px down, below the card title, or at the bottom edge of a very
    // short panel. Its height is clamped to between 0 and 18 px.
    const auto y = juce::jmin (getHeight(), 30);
    juce::Rectangle<int> strip (margin, y, width, juce::jlimit (0, 18, getHeight() - y));

    g.setColour (juce::Colour (PanelStyle::titleColour));
    g.setFont (juce::Font (13.0f, juce::Font::bold));

    const auto widths = columnWidths (width);
    const char* headers[] { "Source", "Destination", "Amount", "On" };

    // Each header takes the width of the column it labels, taken from the left of the strip in
    // order.
    for (size_t i = 0; i < widths.size(); ++i)
        g.drawText (headers[i], strip.removeFromLeft (widths[i]), juce::Justification::centredLeft, true);
}

void ModMatrixPanel::resized()
{
    auto area = getLocalBounds().reduced (margin);
    // Skips the title and header zone, but never more than the area holds.
    area.removeFromTop (juce::jmin (headerZone, area.getHeight()));

    // Integer division gives four equal rows, and any leftover pixels stay unused at the bottom.
    const auto rowHeight = area.getHeight() / 4;
    const auto widths = columnWidths (area.getWidth());

    for (auto& row : rows)
    {
        auto strip = area.removeFromTop (rowHeight);
        juce::Component* cells[] { &row.sourceBox, &row.destBox, &row.amountSlider, &row.enabledButton };

        for (size_t i = 0; i < widths.size(); ++i)
            cells[i]->setBounds (strip.removeFromLeft (widths[i]).reduced (2));
    }
}
