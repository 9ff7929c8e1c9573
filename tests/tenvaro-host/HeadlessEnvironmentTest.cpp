#include "CommandTestSupport.h"
#include "RenderCommand.h"
#include "WavBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    /** A listening socket where the X server of a display would be, in the abstract
        namespace that X libraries try first; it takes every connection and closes it
        at once, so a client gives up rather than waits.
    */
    class FakeDisplay
    {
    public:
        FakeDisplay()
        {
            for (int number = 4000 + (int) (::getpid() % 1000); number < 6000 && listener < 0; ++number)
            {
                const auto candidate = ::socket (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                sockaddr_un address {};
                address.sun_family = AF_UNIX;
                const auto path = "/tmp/.X11-unix/X" + std::to_string (number);
                std::memcpy (address.sun_path + 1, path.data(), path.size());
                const auto length = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + path.size());

                if (::bind (candidate, reinterpret_cast<sockaddr*> (&address), length) == 0 && ::listen (candidate, 16) == 0)
                {
                    listener = candidate;
                    name = ":" + std::to_string (number);
                }
                else
                {
                    ::close (candidate);
                }
            }
        }

        ~FakeDisplay()    { if (listener >= 0) ::close (listener); }

        /** Takes what connections wait, for up to `milliseconds`; how many there were. */
        int takeConnections (int milliseconds)
        {
            pollfd waiting { listener, POLLIN, 0 };
            int taken = 0;

            while (::poll (&waiting, 1, milliseconds) > 0)
            {
                const auto connection = ::accept (listener, nullptr, nullptr);

                if (connection < 0)
                    break;

                ::close (connection);
                ++taken;
                milliseconds = 0;
            }

            return taken;
        }

        int listener = -1;
        std::string name;
    };

    /** Sets an environment variable for as long as it lives, as a child inherits it. */
    class ScopedVariable
    {
    public:
        ScopedVariable (const char* nameIn, const std::string& value) : name (nameIn)
        {
            if (const auto* old = std::getenv (name))
                previous = old;

            ::setenv (name, value.c_str(), 1);
        }

        ~ScopedVariable()
        {
            if (previous)
                ::setenv (name, previous->c_str(), 1);
            else
                ::unsetenv (name);
        }

    private:
        const char* name;
        std::optional<std::string> previous;
    };

    /** The commands that show no window reach for no display and read no font, with a
        display and a font folder offered to them: a window-less command of the
        plug-in's JUCE would otherwise connect to one and scan the other.
    */
    TEST (HeadlessEnvironment, CommandsWithoutAWindowReachForNoDisplayAndReadNoFont)
    {
        Folder folder;
        const auto bytes = WavBytes { 3, 2, 44100, 8, 32, {}, WavBytes::of<float> ({ 0.5f, -0.5f }) }.build();
        folder["in.wav"].replaceWithData (bytes.data(), bytes.size());
        folder["fonts"].createDirectory();
        folder["fonts/Tripwire.ttf"].replaceWithText ("not a font, and never to be opened");

        FakeDisplay display;
        ASSERT_GE (display.listener, 0) << "no free display number";
        const ScopedVariable displayVariable ("DISPLAY", display.name);
        const ScopedVariable fontVariable ("JUCE_FONT_PATH", folder["fonts"].getFullPathName().toStdString());

        const auto fontWatch = ::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE (::inotify_add_watch (fontWatch, folder["fonts"].getFullPathName().toRawUTF8(), IN_OPEN | IN_ACCESS), 0);

        const auto input = folder["in.wav"].getFullPathName();
        const juce::StringArray commands[] =
        {
            { TENVARO_HOST_EXECUTABLE, "render", "--in", input, "--out", "/dev/null", "--dither", "tpdf" },
            { TENVARO_HOST_EXECUTABLE, "render", "--in", input, "--out", "/dev/null", "--direct" },
            { TENVARO_HOST_EXECUTABLE, "info", RenderCommand::defaultModulePath() },
        };

        for (const auto& command : commands)
        {
            juce::ChildProcess host;
            ASSERT_TRUE (host.start (command, 0)) << command.joinIntoString (" ");
            int connections = 0;

            while (host.isRunning())
                connections += display.takeConnections (10);

            connections += display.takeConnections (0);
            char events[4096];
            const auto eventBytes = ::read (fontWatch, events, sizeof (events));

            EXPECT_EQ (host.getExitCode(), 0u) << command.joinIntoString (" ");
            EXPECT_EQ (connections, 0) << command.joinIntoString (" ");
            EXPECT_LT (eventBytes, 0) << command.joinIntoString (" ") << ": the font folder was read";
        }

        ::close (fontWatch);
    }
}
