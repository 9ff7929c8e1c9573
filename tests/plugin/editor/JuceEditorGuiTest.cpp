#include "editor/AboutDialog.h"
#include "editor/JuceEditor.h"

#include "EditorTestSupport.h"
#include "JuceTestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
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

    /** A step that runs once from the message loop as soon as its condition holds,
        which is checked every few milliseconds, inside the modal loops of menus
        and dialogs too. Whoever owns it stops it by deleting it, so a step still
        waiting when a test ends never runs and nothing is left behind.
    */
    class PendingStep final : private juce::Timer
    {
    public:
        PendingStep (std::function<bool()> conditionToMeet, std::function<void()> stepToRun)
            : condition (std::move (conditionToMeet)), step (std::move (stepToRun))
        {
            startTimer (5);
        }

        ~PendingStep() override    { stopTimer(); }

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

    class JuceEditorGuiTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (displayIsPresent());

            plugin = std::make_unique<JucePlugin>();
            editor = dynamic_cast<JuceEditor*> (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);

            // A window without the desktop's title bar, as the adapter puts the editor
            // into the host's window. (JUCE closes the menus of a window with a title
            // bar whenever the window is reconfigured, which its first paint does.)
            editor->addToDesktop (0);
            editor->setTopLeftPosition (200, 200);
            editor->setVisible (true);

            // A menu stays open only while a component of the plug-in has the focus.
            ASSERT_TRUE (takeKeyboardFocus (*editor));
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

        /** Runs `step` from the message loop once `condition` holds, unless the test is over by then. */
        void when (std::function<bool()> condition, std::function<void()> step)
        {
            steps.push_back (std::make_unique<PendingStep> (std::move (condition), std::move (step)));
        }

        /** Clicks the button as the mouse does and, once its menu is showing, runs
            `whileOpen` from inside the menu's loop; then waits until `done`. If
            `done` never comes, every menu and modal window is closed so that the
            test fails rather than hangs.
        */
        void withMenuOpen (ButtonId id, std::function<void (juce::Component& menu)> whileOpen,
                           const std::function<bool()>& done)
        {
            when ([end = std::chrono::steady_clock::now() + defaultWaitDeadline] { return std::chrono::steady_clock::now() >= end; }, []
            {
                juce::PopupMenu::dismissAllActiveMenus();

                while (auto* modal = juce::Component::getCurrentlyModalComponent())
                    modal->exitModalState (0);
            });

            when ([] { return findShowingMenu() != nullptr; }, [whileOpen] { whileOpen (*findShowingMenu()); });
            editor->getButton (id).triggerClick();
            EXPECT_TRUE (pumpMessagesUntil (done));
        }

        std::vector<std::unique_ptr<PendingStep>> steps;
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

        // The editor's timer shows the choice once it has taken the change.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return plugin->getEditorChange() == ChangeIndicator::nothingPending; }));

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
            const auto modalDialog = [] { return dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent()); };

            when ([modalDialog] { return modalDialog() != nullptr; }, [&, modalDialog]
            {
                auto* window = modalDialog();
                dialog = window;
                title = window->getName();
                hadAboutContent = dynamic_cast<AboutDialog*> (window->getContentComponent()) != nullptr;

                if (auto* peer = window->getPeer())
                    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
            });

            pressKeys (menu, { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::downKey,
                               juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey });
        },
        [&] { return hadAboutContent && dialog.getComponent() == nullptr && juce::Component::getCurrentlyModalComponent() == nullptr; });

        EXPECT_EQ (title, "About");
        EXPECT_TRUE (hadAboutContent);
    }
}
