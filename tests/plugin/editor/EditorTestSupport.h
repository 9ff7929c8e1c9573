/*
 * Lets editor tests act as the host and compare menus by value. RecordingListener collects the
 * parameter changes a processor announces, whether they come from an editor or from
 * setParameterAsHost. entriesOf flattens a JUCE menu into MenuEntry values, which a test compares
 * with a list built from item and separator.
 */
#pragma once

#include "processor/JucePlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

//==============================================================================
/** Records what reaches a processor's listeners (the host's view of automation). */
struct RecordingListener final : juce::AudioProcessorListener
{
    // Registers for the object's whole lifetime. The processor is held by reference, so it must
    // outlive the listener.
    explicit RecordingListener (juce::AudioProcessor& p) : processor (p)    { processor.addListener (this); }
    ~RecordingListener() override                                          { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // Appended in order of arrival, repeats included, so a test can check sequence and count.
        changes.emplace_back (index, value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::vector<std::pair<int, float>> changes;
};

/** Writes a parameter as host automation does. */
inline void setParameterAsHost (juce::AudioProcessor& processor, int index, float value)
{
    // JUCE marks setParameter as deprecated; the warning is silenced around this one call.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    processor.setParameter (index, value);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

/** One menu item as a test compares it. */
struct MenuEntry
{
    int id;
    juce::String text;
    bool isSeparator, isEnabled, isTicked;

    bool operator== (const MenuEntry& other) const
    {
        return id == other.id && text == other.text && isSeparator == other.isSeparator
            && isEnabled == other.isEnabled && isTicked == other.isTicked;
    }

    // GoogleTest finds this operator when a comparison fails and prints the entries readably
    // instead of as raw bytes.
    friend std::ostream& operator<< (std::ostream& out, const MenuEntry& e)
    {
        return out << "{" << e.id << " \"" << e.text << "\"" << (e.isSeparator ? " separator" : "")
                   << (e.isEnabled ? "" : " disabled") << (e.isTicked ? " ticked" : "") << "}";
    }
};

// The iterator does not descend into submenus by default, so a submenu shows up as its own single
// entry.
inline std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back ({ item.itemID, item.text, item.isSeparator, item.isEnabled, item.isTicked });
    }

    return entries;
}

inline MenuEntry item (int id, const char* text, bool ticked = false)    { return { id, text, false, true, ticked }; }
// JUCE gives a separator id 0 and leaves it enabled, so the expected entry has to say the same to
// compare equal.
inline MenuEntry separator()                                             { return { 0, {}, true, true, false }; }
