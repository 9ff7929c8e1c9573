/*
 * Embeds a JUCE editor in a native window of the host and passes the editor's size changes
 * outward. Attaching measures the host's client area once; the width and top offset found then
 * serve as floor and offset for later resizes. A change runs from the editor through
 * childBoundsChanged to the wrapper, the host's window and last the view.
 */
#include "adapter/EditorCompWrapper.h"

#include "adapter/JuceCustomUIView.h"

namespace
{
    constexpr uint32_t kKeepStyleBits = 0x3FFFFFFF;   // all but the pop-up and child bits
    constexpr uint32_t kResizeFlags = Win32Window::kNoMove | Win32Window::kNoZOrder | Win32Window::kNoActivate
                                    | Win32Window::kNoOwnerZOrder;
    static_assert (kResizeFlags == 0x216);

    int widthOf (const Win32Window::RECT& r)  { return r.right - r.left; }
    int heightOf (const Win32Window::RECT& r) { return r.bottom - r.top; }
}

void attachEditorWindowToHost (Win32Window::HWND hostWindow, int* hostClientWidth, int* editorTop, juce::Component& component)
{
    Win32Window::RECT client {};
    // In a client area 600 high, a component 400 high gets top 200; one 700 high gets 0, not -100.
    Win32Window::GetClientRect (hostWindow, &client);
    *hostClientWidth = widthOf (client);
    *editorTop = juce::jmax (0, client.bottom - component.getHeight() - client.top);
    component.setTopLeftPosition (0, *editorTop);

    // Where the host's window stands for one of this system's windows, JUCE
    // embeds into it itself; the calls below keep the host's view of the parenting.
    component.addToDesktop (0, Win32Window::GetEmbeddingParent (hostWindow));
    // The native window exists only once addToDesktop has run, so the handle is fetched after it.
    auto* window = component.getWindowHandle();
    Win32Window::SetParent (window, hostWindow);

    const auto childStyle = (static_cast<uint32_t> (Win32Window::GetWindowLongW (window, Win32Window::kStyleIndex)) & kKeepStyleBits)
                          | Win32Window::kChildStyle;
    Win32Window::SetWindowLongW (window, Win32Window::kStyleIndex, static_cast<int32_t> (childStyle));

    const auto hostStyle = static_cast<uint32_t> (Win32Window::GetWindowLongW (hostWindow, Win32Window::kStyleIndex))
                         | Win32Window::kClipChildrenStyle;
    Win32Window::SetWindowLongW (hostWindow, Win32Window::kStyleIndex, static_cast<int32_t> (hostStyle));
}

void resizeHostWindowToEditor (Win32Window::HWND hostWindow, const int* hostClientWidth, const int* editorTop, juce::Component& component)
{
    Win32Window::RECT client {}, window {};
    Win32Window::GetClientRect (hostWindow, &client);
    Win32Window::GetWindowRect (hostWindow, &window);
    // The frame is the window's size less the client's: with a client width of 500, a window of
    // 516 and an editor of 400, the new width is 500 + 16 = 516.
    const auto width = juce::jmax (*hostClientWidth, component.getWidth()) + widthOf (window) - widthOf (client);
    const auto height = *editorTop + component.getHeight() + heightOf (window) - heightOf (client);
    // The null window and the zero position are ignored because the flags forbid moving and
    // reordering.
    Win32Window::SetWindowPos (hostWindow, nullptr, 0, 0, width, height, kResizeFlags);
}

//==============================================================================
EditorCompWrapper::EditorCompWrapper (Win32Window::HWND window, juce::AudioProcessorEditor& editor, JuceCustomUIView& view)
    : hostWindow (window), owner (view)
{
    setOpaque (true);
    setBroughtToFrontOnMouseClick (true);
    setBounds (editor.getBounds());
    // Moved before it becomes a child, so this does not yet call childBoundsChanged, which would
    // resize a host window that has not been measured.
    editor.setTopLeftPosition (0, 0);
    addAndMakeVisible (editor);
    attachEditorWindowToHost (hostWindow, &hostClientWidth, &editorTop, *this);
    setVisible (true);
}

EditorCompWrapper::~EditorCompWrapper()
{
    // The editor is the view's to delete.
    if (getNumChildComponents() > 0)
        removeChildComponent (0);
}

void EditorCompWrapper::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void EditorCompWrapper::resized()
{
    if (auto* editor = getChildComponent (0))
        editor->setBounds (getLocalBounds());

    repaint();
}

void EditorCompWrapper::childBoundsChanged (juce::Component* child)
{
    // This runs resized(), which sets the editor's bounds in turn. The recursion ends because JUCE
    // reports only bounds that really change.
    setSize (child->getWidth(), child->getHeight());
    child->setTopLeftPosition (0, 0);
    resizeHostWindowToEditor (hostWindow, &hostClientWidth, &editorTop, *this);
    owner.resizeToEditor();
}
