#pragma once

#include "views/base/CCustomView.h"
#include "win32_window/Win32Window.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>
#include <optional>

class EditorCompWrapper;
class JucePlugInProcess;

//==============================================================================
/** The instance's view: the processor's JUCE editor inside the host's plug-in
    window.

    The view is as large as the editor (made on first need), and when the host gives
    it a port, a wrapper component parents the editor into the port's native
    window; a null port deletes editor and wrapper, a later port makes new ones.

    When the editor changes size, the view follows, and 50 ms later (on the host's
    clock, checked on each of the host's idle calls, so it runs on the host's
    thread) tells the host with one window-resize token, waiting while a mouse
    button is down so that a drag of the size ends first.
*/
class JuceCustomUIView : public CCustomView
{
public:
    static constexpr uint32_t kResizeDelayMs = 50;

    JuceCustomUIView (juce::AudioProcessor* processor, JucePlugInProcess& process);
    ~JuceCustomUIView() override;

    /** Makes the editor if needed and takes its size as the frame (0, 0, height,
        width); a change of size starts the wait for the token. Without an editor, or
        with an empty one, the frame stays as it is.
    */
    void resizeToEditor();

    /** Parents the editor into the port's window, or deletes it for a null port. */
    void attachToHostWindow (HostExt::GrafPtr port);

    /** Closes the editor's menus and modal state and deletes editor and wrapper. */
    void deleteEditor();

    /** The host's idle call: sends the token once its time has come. */
    void handleHostIdle();

    /** The wait is over: with no button down, the token goes to the host. */
    void timerCallback();

    bool isTimerRunning() const noexcept       { return timerDue.has_value(); }
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }
    EditorCompWrapper* getWrapper() const noexcept { return wrapper.get(); }

    void PaintContent (const Rect& area) override;

private:
    void startTimer();

    juce::AudioProcessor* processor;
    JucePlugInProcess& process;
    std::unique_ptr<EditorCompWrapper> wrapper;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::optional<uint32_t> timerDue;
};
