#include "ScreenshotCommand.h"

#include "CommandLine.h"
#include "DirectPlugIn.h"
#include "HostedEditorPicture.h"
#include "MessagePrefix.h"
#include "StoredState.h"
#include "X11ErrorHandler.h"

#include "editor/AboutDialog.h"
#include "processor/JucePlugin.h"
#include "state/SafeFileWriter.h"

#include <functional>
#include <memory>

namespace
{
    using ButtonId = JuceEditor::ButtonId;

    /** The words of --menu and the buttons whose menus they open. */
    const std::pair<const char*, ButtonId> menuWords[] =
    {
        { "settings", ButtonId::settings },
        { "dither",   ButtonId::dither },
        { "shaping",  ButtonId::noiseShaping },
        { "bits",     ButtonId::bitDepth },
    };

    /** The most a window, its focus or a menu may take to appear. */
    constexpr int timeoutMs = 5000;

    const juce::Colour screenColour (0xFF808080);

    bool haveDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    /** Runs the message loop until `done`, checking it every few milliseconds, for
        at most `milliseconds`; whether it came.
    */
    bool pumpUntil (const std::function<bool()>& done, int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);

        while (! done() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        return done();
    }

    /** Puts the editor in a window of its own, without the desktop's title bar, as a
        host puts it into its plug-in window, and waits until it has the keyboard
        focus: JUCE closes a menu at once while none of the process's windows has it,
        and the menus of a window with a title bar whenever the window manager
        moves it, which its first paint does.
    */
    bool showOnDesktop (JuceEditor& editor)
    {
        editor.addToDesktop (0);
        editor.setTopLeftPosition (180, 120);
        editor.setVisible (true);

        return pumpUntil ([&editor]
        {
            if (juce::Process::isForegroundProcess() && editor.hasKeyboardFocus (true))
                return true;

            editor.grabKeyboardFocus();
            return false;
        }, timeoutMs);
    }

    /** What the screen shows of the editor's window and every window of the plug-in
        in front of it, cut to the area they cover.
    */
    juce::Image captureWindows (JuceEditor& editor)
    {
        juce::Array<juce::Component*> windows { &editor };
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window != &editor && window->isShowing())
                windows.add (window);

        juce::Rectangle<int> area;

        for (auto* window : windows)
            area = area.isEmpty() ? window->getScreenBounds() : area.getUnion (window->getScreenBounds());

        juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (screenColour);

        for (auto* window : windows)
            g.drawImageAt (window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f),
                           window->getScreenX() - area.getX(), window->getScreenY() - area.getY());

        return image;
    }

    bool isMenuShowing()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window->getName() == "menu" && window->isShowing())
                return true;

        return false;
    }

    /** Runs a step from the message loop as soon as its condition holds, checked
        every few milliseconds, inside the modal loops of menus and dialogs too.
    */
    class StepWhenReady final : private juce::Timer
    {
    public:
        StepWhenReady (std::function<bool()> conditionToMeet, std::function<void()> stepToRun)
            : condition (std::move (conditionToMeet)), step (std::move (stepToRun))
        {
            startTimer (5);
        }

        ~StepWhenReady() override    { stopTimer(); }

    private:
        void timerCallback() override
        {
            if (! condition())
                return;

            stopTimer();
            step();
        }

        std::function<bool()> condition;
        std::function<void()> step;
    };

    /** Clicks the button as the mouse does and takes the picture while its menu is
        open. The editor shows menus modally, so the picture is taken from inside
        the menu's loop as soon as the menu shows, and the menu is then dismissed;
        a menu that never shows leaves no picture.
    */
    juce::Image captureMenu (JuceEditor& editor, ButtonId button)
    {
        juce::Image picture;
        bool taken = false;

        const StepWhenReady capture (isMenuShowing, [&]
        {
            picture = captureWindows (editor);
            taken = true;
            juce::PopupMenu::dismissAllActiveMenus();
        });

        editor.getButton (button).triggerClick();

        if (! pumpUntil ([&taken] { return taken && juce::Component::getCurrentlyModalComponent() == nullptr; }, timeoutMs))
            juce::PopupMenu::dismissAllActiveMenus();

        return picture;
    }

    juce::Image captureAbout (JuceEditor& editor)
    {
        juce::Component::SafePointer<juce::DialogWindow> dialog (AboutDialog::launchAsync (&editor));
        juce::Image picture;

        if (pumpUntil ([&dialog] { return dialog != nullptr && dialog->isShowing(); }, timeoutMs))
            picture = captureWindows (editor);

        if (dialog != nullptr)
            dialog->exitModalState (0);

        pumpUntil ([&dialog] { return dialog == nullptr; }, timeoutMs);
        return picture;
    }

    /** Closes the editor as a host does: the processor hears of it first. */
    struct EditorCloser
    {
        void operator() (JuceEditor* editor) const
        {
            if (editor != nullptr)
            {
                processor.editorBeingDeleted (editor);
                delete editor;
            }
        }

        juce::AudioProcessor& processor;
    };

    /** Writes the picture as PNG into the opened output and says so. */
    int writePicture (SafeFileWriter& file, const ScreenshotCommand::Settings& settings, const juce::Image& picture,
                      std::ostream& out, std::ostream& err)
    {
        const auto fail = [&err] (const juce::String& message)
        {
            err << messagePrefix << message << "\n";
            return 1;
        };

        juce::MemoryOutputStream png;

        if (! juce::PNGImageFormat().writeImageToStream (picture, png))
            return fail ("the picture could not be encoded as PNG");

        if (! file.write (png.getData(), png.getDataSize()))
            return fail (file.writeError());

        // A picture written to standard output leaves the message no room there.
        auto& message = file.isStandardOutput() ? err : out;
        juce::String error;

        if (! file.commit (error))
            return fail (error);

        message << "wrote " << settings.output.getFullPathName() << " (" << picture.getWidth() << " x " << picture.getHeight() << ")\n";
        return 0;
    }
}

//==============================================================================
const char* ScreenshotCommand::usage()
{
    return "tenvaro-host screenshot --out FILE.png [--menu settings|dither|shaping|bits] [--about] [--state-in FILE] [--hosted]\n";
}

std::string ScreenshotCommand::help()
{
    return std::string ("usage: ") + usage() + "\n"
           "Opens the plug-in's window as a host does and writes what it shows as a PNG picture.\n\n"
           "  --out FILE        the PNG file to write (\"-\": standard output)\n"
           "  --menu WORD       settings, dither, shaping or bits: that button's menu open (needs a display)\n"
           "  --about           the about box open (needs a display)\n"
           "  --state-in FILE   a saved state to restore first (\"-\": standard input)\n"
           "  --hosted          the window inside a host's window, opened through the product module\n"
           "                    (needs a display: xvfb-run -a tenvaro-host screenshot --hosted ...)\n";
}

std::optional<ScreenshotCommand::Settings> ScreenshotCommand::parse (const std::vector<std::string>& args, std::string& error)
{
    const auto line = CommandLine::parseWithOutput ("screenshot", args, { "menu", "state-in" }, { "about", "hosted" }, error);

    if (! line)
        return std::nullopt;

    Settings settings;
    settings.output = *line->fileValue ("out", CommandLine::standardOutput);
    settings.stateIn = line->fileValue ("state-in", CommandLine::standardInput);

    if (const auto word = line->value ("menu"))
    {
        for (const auto& [name, button] : menuWords)
            if (*word == name)
                settings.menu = button;

        if (! settings.menu)
        {
            error = "--menu takes settings|dither|shaping|bits, not " + *word;
            return std::nullopt;
        }
    }

    settings.about = line->has ("about");

    if (settings.menu && settings.about)
    {
        error = "--menu and --about cannot be shown at once";
        return std::nullopt;
    }

    settings.hosted = line->has ("hosted");

    if (settings.hosted && (settings.menu || settings.about || settings.stateIn))
    {
        error = "--hosted shows the window as the host opens it, without --menu, --about or --state-in";
        return std::nullopt;
    }

    return settings;
}

int ScreenshotCommand::run (const Settings& settings, std::ostream& out, std::ostream& err)
{
    const auto fail = [&err] (const std::string& message)
    {
        err << messagePrefix << message << "\n";
        return 1;
    };

    const auto needsDesktop = settings.menu || settings.about;

    if (needsDesktop && ! haveDisplay())
        return fail ("menus and the about box need a display; run under xvfb-run -a");

    if (settings.hosted && ! haveDisplay())
        return fail ("the host window needs a display; run under xvfb-run -a");

    // The output is opened first, so a path that cannot be written fails at once.
    juce::String error;
    const auto file = SafeFileWriter::open (settings.output, error);

    if (file == nullptr)
        return fail (error.toStdString());

    if (settings.hosted)
    {
        std::string hostedError;
        const auto picture = captureHostedEditor (TENVARO_PRODUCT_MODULE, hostedError);
        return picture.isValid() ? writePicture (*file, settings, picture, out, err) : fail (hostedError);
    }

    DirectPlugIn plugin (std::nullopt);
    auto* processor = &plugin.getProcessor();

    if (settings.stateIn && ! StoredState::restore (*settings.stateIn, plugin, err))
        return 1;

    const std::unique_ptr<JuceEditor, EditorCloser> editor (dynamic_cast<JuceEditor*> (processor->createEditorIfNeeded()),
                                                            EditorCloser { *processor });

    if (editor == nullptr)
        return fail ("the plug-in opened no editor");

    juce::Image picture;

    if (! needsDesktop)
    {
        picture = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    }
    else
    {
        installLenientXErrorHandler();

        if (! showOnDesktop (*editor))
            return fail ("the plug-in's window got no keyboard focus, so its menus would not stay open");

        picture = settings.menu ? captureMenu (*editor, *settings.menu) : captureAbout (*editor);
    }

    if (! picture.isValid())
        return fail ("the window did not stay open long enough to be captured");

    return writePicture (*file, settings, picture, out, err);
}
