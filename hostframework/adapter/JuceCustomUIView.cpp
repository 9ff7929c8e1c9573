/*
 * Ties the life and size of the processor's editor to the host's view. A port leads to an editor,
 * then a frame, then a wrapper; a null port or destruction undoes this. Size changes set a due
 * time that the idle call polls.
 */
#include "adapter/JuceCustomUIView.h"

#include "adapter/EditorCompWrapper.h"
#include "adapter/JucePlugInProcess.h"

#include "host_extension/HostDrawing.h"

#include <new>

JuceCustomUIView::JuceCustomUIView (juce::AudioProcessor* audioProcessor, JucePlugInProcess& owner)
    : processor (audioProcessor), process (owner)
{
}

JuceCustomUIView::~JuceCustomUIView()
{
    deleteEditor();
}

void JuceCustomUIView::resizeToEditor()
{
    if (editor == nullptr && processor != nullptr)
        editor.reset (processor->createEditorIfNeeded());

    if (editor == nullptr || editor->getWidth() == 0 || editor->getHeight() == 0)
        return;

    const auto before = GetFrameRect();
    const Rect after { 0, 0, static_cast<int16_t> (editor->getHeight()), static_cast<int16_t> (editor->getWidth()) };
    SetFrameRect (after);

    if (before.right != after.right || before.bottom != after.bottom)
        startTimer();
}

void JuceCustomUIView::attachToHostWindow (HostExt::GrafPtr port)
{
    if (port == nullptr)
    {
        deleteEditor();
        return;
    }

    resizeToEditor();
    auto* hostWindow = static_cast<Win32Window::HWND> (HostExt::GetPortNativeWindow (port));
    // The old wrapper must let go of the editor before a new one takes it as a child.
    wrapper.reset();

    // Without an editor or a window to put it in, there is nothing to show.
    if (editor == nullptr || hostWindow == nullptr)
        return;

    try
    {
        wrapper = std::make_unique<EditorCompWrapper> (hostWindow, *editor, *this);
    }
    catch (const std::bad_alloc&)
    {
        wrapper.reset();
    }
}

void JuceCustomUIView::deleteEditor()
{
    if (editor == nullptr && wrapper == nullptr)
        return;

    juce::PopupMenu::dismissAllActiveMenus();

    if (auto* modal = juce::Component::getCurrentlyModalComponent())
        modal->exitModalState (0);

    // The processor has to forget its active editor before that editor is destroyed.
    if (editor != nullptr && processor != nullptr)
        processor->editorBeingDeleted (editor.get());

    // Both members are null before either object dies, so a nested call finds nothing to delete.
    // The editor goes first and detaches itself from the wrapper, which is still alive.
    auto oldEditor = std::move (editor);
    auto oldWrapper = std::move (wrapper);
    oldEditor.reset();
    oldWrapper.reset();
}

//==============================================================================
void JuceCustomUIView::startTimer()
{
    // Each further change of size replaces the due time, so a run of changes ends in one token.
    timerDue = HostExt::ElapsedMilliseconds() + kResizeDelayMs;
}

void JuceCustomUIView::handleHostIdle()
{
    // The signed difference survives the clock's wrap: set at 0xFFFFFFDE, the due time is 0x10,
    // and at 0xFFFFFFF0 the difference is -32, so not yet due.
    if (timerDue && static_cast<int32_t> (HostExt::ElapsedMilliseconds() - *timerDue) >= 0)
        timerCallback();
}

void JuceCustomUIView::timerCallback()
{
    // A drag of the window's size is not over yet: look again a period later.
    if (HostExt::StillDown())
    {
        startTimer();
        return;
    }

    timerDue.reset();
    process.sendWindowResizeToken();
}

void JuceCustomUIView::PaintContent (const Rect&)
{
    if (wrapper == nullptr)
        return;

    if (auto* peer = wrapper->getPeer())
        peer->repaint (wrapper->getLocalBounds());
}
