#include "editor/AboutDialog.h"
#include "editor/JuceEditor.h"

#include "EditorTestSupport.h"
#include "JuceTestEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The editor on a real desktop, as a host shows it: its menus and the about box
// open in windows of their own and run their modal loops. Each step of a test is
// scheduled from the message loop, so that it also runs inside those loops.
namespace
{
    using ButtonId = JuceEditor::ButtonId;

    juce::Component* findShowingMenu()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c->getName() == "menu" && c->isShowing())
                return c;

        return nullptr;
    }

    void pressKeys (juce::Component& window, std::initializer_list<int> keyCodes)
    {
        for (auto keyCode : keyCodes)
            window.keyPressed (juce::KeyPress (keyCode));
    }

    /** A step that runs once from the message loop, some time from now. Whoever
        owns it stops it by deleting it, so a step still waiting when a test ends
        never runs and nothing is left behind.
    */
    class ScheduledStep final : private juce::Timer
    {
    public:
        ScheduledStep (int milliseconds, std::function<void()> stepToRun)
            : step (std::move (stepToRun))
        {
            startTimer (milliseconds);
        }

        ~ScheduledStep() override    { stopTimer(); }

    private:
        void timerCallback() override
        {
            stopTimer();
            step();
        }

        std::function<void()> step;
    };

    class JuceEditorGuiTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! haveDisplay())
                GTEST_SKIP() << "needs a display: run under xvfb-run";

            plugin = std::make_unique<JucePlugin>();
            editor = dynamic_cast<JuceEditor*> (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);

            // A menu stays open only while a component of the plug-in has the focus.
            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setTopLeftPosition (200, 200);
            editor->setVisible (true);

            // The window takes the focus once the X server has mapped it. Every
            // request brings an answer later, so the focus counts once it stays put.
            for (int i = 0; i < 20 && ! (hasFocus() && stillFocusedAfter (200)); ++i)
            {
                editor->grabKeyboardFocus();
                pumpMessages (200);
            }

            ASSERT_TRUE (hasFocus());
        }

        bool hasFocus() const
        {
            return juce::Process::isForegroundProcess() && editor->hasKeyboardFocus (true);
        }

        bool stillFocusedAfter (int milliseconds)
        {
            pumpMessages (milliseconds);
            return hasFocus();
        }

        void TearDown() override
        {
            steps.clear();

            if (editor != nullptr)
            {
                plugin->editorBeingDeleted (editor);
                delete editor;
            }

            plugin.reset();
        }

        /** Runs `step` from the message loop in `ms`, unless the test is over by then. */
        void after (int ms, std::function<void()> step)
        {
            steps.push_back (std::make_unique<ScheduledStep> (ms, std::move (step)));
        }

        /** Clicks the button as the mouse does and, once its menu is showing, runs
            `whileOpen` from inside the menu's loop; then waits until `done`.

            Under a bare X server JUCE sometimes closes a new menu at once, as if the
            focus had moved away. Nothing is chosen then, so the click is repeated.
            If `done` never comes, every menu and modal window is closed so that the
            test fails rather than hangs.
        */
        void withMenuOpen (ButtonId id, std::function<void (juce::Component& menu)> whileOpen,
                           const std::function<bool()>& done)
        {
            after (10000, []
            {
                juce::PopupMenu::dismissAllActiveMenus();

                while (auto* modal = juce::Component::getCurrentlyModalComponent())
                    modal->exitModalState (0);
            });

            for (int attempt = 0; attempt < 5; ++attempt)
            {
                auto ranWhileOpen = std::make_shared<bool> (false);
                auto menuGone = std::make_shared<bool> (false);

                after (300, [whileOpen, ranWhileOpen, menuGone]
                {
                    if (auto* menu = findShowingMenu())
                    {
                        *ranWhileOpen = true;
                        whileOpen (*menu);
                    }
                    else
                    {
                        *menuGone = true;
                    }
                });

                editor->getButton (id).triggerClick();

                while (! *ranWhileOpen && ! *menuGone)
                    pumpMessages (20);

                if (*ranWhileOpen)
                    break;
            }

            for (int i = 0; i < 300 && ! done(); ++i)
                pumpMessages (20);

            EXPECT_TRUE (done());
        }

        std::vector<std::unique_ptr<ScheduledStep>> steps;
        std::unique_ptr<JucePlugin> plugin;
        JuceEditor* editor = nullptr;
    };

    //==============================================================================
    TEST_F (JuceEditorGuiTest, TheSettingsMenuOpensBelowItsButtonAndDismissingItChangesNothing)
    {
        RecordingListener host (*plugin);
        juce::Rectangle<int> menuBounds;
        bool dismissed = false;

        withMenuOpen (ButtonId::settings, [&] (juce::Component& menu)
        {
            menuBounds = menu.getScreenBounds();
            juce::PopupMenu::dismissAllActiveMenus();
            dismissed = true;
        },
        [&] { return dismissed && juce::Component::getCurrentlyModalComponent() == nullptr; });

        EXPECT_GE (menuBounds.getY(), editor->getButton (ButtonId::settings).getScreenBounds().getBottom() - 1);
        EXPECT_TRUE (host.changes.empty());
        EXPECT_EQ (findShowingMenu(), nullptr);
    }

    TEST_F (JuceEditorGuiTest, TheHostMayCloseTheWindowWhileAMenuIsOpen)
    {
        RecordingListener host (*plugin);
        bool closed = false;

        withMenuOpen (ButtonId::bitDepth, [&] (juce::Component&)
        {
            plugin->editorBeingDeleted (editor);
            delete std::exchange (editor, nullptr);
            closed = true;
        },
        [&] { return closed && juce::Component::getCurrentlyModalComponent() == nullptr; });

        EXPECT_EQ (findShowingMenu(), nullptr);
        EXPECT_TRUE (host.changes.empty());
    }

    TEST_F (JuceEditorGuiTest, ChoosingFromTheDitherMenuSetsTheValueAndTheButtonFollows)
    {
        RecordingListener host (*plugin);

        withMenuOpen (ButtonId::dither, [] (juce::Component& menu)
        {
            pressKeys (menu, { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::downKey,
                               juce::KeyPress::returnKey });
        },
        [&] { return ! host.changes.empty(); });

        pumpMessages (150);

        const std::vector<std::pair<int, float>> expected { { fxDitherType, 1.0f } };
        EXPECT_EQ (host.changes, expected);
        EXPECT_EQ (editor->getButton (ButtonId::dither).getButtonText(), "HP TPDF");
    }

    TEST_F (JuceEditorGuiTest, AboutOpensFromTheSettingsMenuAndEscapeClosesIt)
    {
        juce::Component::SafePointer<juce::DialogWindow> dialog;
        juce::String title;
        bool hadAboutContent = false;

        // Five steps down, past the separators, is "About"; the about box then runs
        // its own loop, from which Escape is pressed.
        withMenuOpen (ButtonId::settings, [&] (juce::Component& menu)
        {
            after (500, [&]
            {
                if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent()))
                {
                    dialog = window;
                    title = window->getName();
                    hadAboutContent = dynamic_cast<AboutDialog*> (window->getContentComponent()) != nullptr;

                    if (auto* peer = window->getPeer())
                        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                }
            });

            pressKeys (menu, { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::downKey,
                               juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey });
        },
        [&] { return hadAboutContent && dialog.getComponent() == nullptr && juce::Component::getCurrentlyModalComponent() == nullptr; });

        EXPECT_EQ (title, "About");
        EXPECT_TRUE (hadAboutContent);
    }
}
