#pragma once

#include "win32_window/Win32Window.h"

#include <juce_audio_processors/juce_audio_processors.h>

class JuceCustomUIView;

//==============================================================================
/** The JUCE component that carries the editor into the host's window: it takes the
    editor as its only child, gets a native window of its own and makes that a
    child of the host's window, at the bottom of the host's client area.

    When the editor changes size, the wrapper follows it, grows or shrinks the host's
    window to fit and tells its view. It does not own the editor.
*/
class EditorCompWrapper : public juce::Component,
                          private juce::FocusChangeListener
{
public:
    EditorCompWrapper (Win32Window::HWND hostWindow, juce::AudioProcessorEditor& editor, JuceCustomUIView& owner);
    ~EditorCompWrapper() override;

    /** Opaque, so it paints all of itself; the editor covers it. */
    void paint (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

    int getHostClientWidth() const noexcept   { return hostClientWidth; }
    int getEditorTop() const noexcept         { return editorTop; }

private:
    void globalFocusChanged (juce::Component*) override {}

    Win32Window::HWND hostWindow;
    JuceCustomUIView& owner;
    int hostClientWidth = 0;
    int editorTop = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorCompWrapper)
};

/** Parents `component` into the host's window: measures the host's client area
    (its width, and the height above the editor, never negative), puts the
    component at the bottom of it, gives it a native window, makes that a child
    window of the host's, and has the host's window clip its children.
*/
void attachEditorWindowToHost (Win32Window::HWND hostWindow, int* hostClientWidth, int* editorTop, juce::Component& component);

/** Sizes the host's window to hold the component below the area above it, at least
    as wide as the client area was; the window keeps its place and order.
*/
void resizeHostWindowToEditor (Win32Window::HWND hostWindow, const int* hostClientWidth, const int* editorTop, juce::Component& component);
