#include "HostedEditorPicture.h"

#include "NativeWindowCapture.h"
#include "X11ErrorHandler.h"

#include "PlugInModuleHost.h"

#include "host_extension/HostDrawingSimulation.h"
#include "win32_window/Win32WindowSimulation.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    constexpr int screenX = 120;
    constexpr int screenY = 100;
    constexpr int stripHeight = 28;

    /** How long the host idles before it looks, the most it waits for the plug-in's
        window to show, and the step of its idle calls.
    */
    constexpr int settleMs = 800;
    constexpr int timeoutMs = 10000;
    constexpr int idleStepMs = 20;

    constexpr uint32_t visibleWindowStyle = 0x10CF0000;

    /** The host's window: its own strip with the plug-in's name across the top,
        and its colour wherever the plug-in's window does not cover it.
    */
    class HostWindow : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override
        {
            g.fillAll (background);
            g.setColour (juce::Colour (0xFF4A505C));
            g.fillRect (0, 0, getWidth(), stripHeight);
            g.setColour (juce::Colours::white.withAlpha (0.85f));
            g.setFont (14.0f);
            g.drawText ("Insert 1: " + name, 10, 0, getWidth() - 20, stripHeight, juce::Justification::centredLeft);
        }

        static inline const juce::Colour background { 0xFF30343C };
        juce::String name;
    };

    void pump (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    std::string pstring (const unsigned char* text)
    {
        return std::string (reinterpret_cast<const char*> (text + 1), text[0]);
    }

    /** The module opened with an instance of its first type; closed again at the end. */
    class OpenedModule
    {
    public:
        bool open (const std::string& path, std::string& error)
        {
            if (! host.Load (path, error))
                return false;

            isOpen = host.Open() == 0;
            uint32_t maker = 0, product = 0;

            if (! isOpen || host.Call<6> (1, &maker, &product, &typeId) != 0 || host.Call<19> (typeId, &instanceId) != 0)
            {
                error = "the module gave no instance";
                return false;
            }

            unsigned char name[256] {};
            host.Call<5> (typeId, 63, reinterpret_cast<char*> (name));
            typeName = pstring (name);
            return true;
        }

        ~OpenedModule()
        {
            if (instanceId != 0)
            {
                host.Call<47> (typeId, instanceId, nullptr);
                host.DeleteInstance (typeId, instanceId);
            }

            if (isOpen)
                host.Close();
        }

        PlugInModuleHost host;
        uint32_t typeId = 0;
        int32_t instanceId = 0;
        std::string typeName;
        bool isOpen = false;
    };
}

juce::Image captureHostedEditor (const std::string& modulePath, std::string& error)
{
    installLenientXErrorHandler();

    // The module goes before the window: the view is closed while its window stands.
    HostWindow window;
    OpenedModule module;

    if (! module.open (modulePath, error))
        return {};

    window.name = module.typeName;
    window.setBounds (screenX, screenY, kHostedClientWidth, kHostedClientHeight);
    window.setOpaque (true);
    window.addToDesktop (0);
    window.setVisible (true);
    pump (idleStepMs);

    // The host's window as the plug-in's module sees it: a window of the window
    // layer standing for this X window, and a drawing port in it.
    auto* hostWindow = Win32WindowSimulation::NewWindow ("host", { screenX, screenY, screenX + kHostedClientWidth, screenY + kHostedClientHeight },
                                                         {}, visibleWindowStyle, window.getWindowHandle());
    const HostExt::Rect bounds { screenY, screenX, screenY + kHostedClientHeight, screenX + kHostedClientWidth };
    auto* port = HostDrawingSimulation::NewPort ("host", { screenY, screenX }, HostDrawingSimulation::NewWindow ("host", bounds, hostWindow));

    auto& host = module.host;
    HostExt::Rect viewRect {};

    if (host.Call<4> (module.typeId, module.instanceId, &viewRect) != 0 || viewRect.right <= 0 || viewRect.bottom <= 0
        || host.Call<47> (module.typeId, module.instanceId, port) != 0 || host.Call<8> (module.typeId, module.instanceId) != 0)
    {
        error = "the plug-in opened no view";
        return {};
    }

    // The host's idle calls drive the plug-in's window; this host draws its own
    // meanwhile. On a loaded machine the display may draw the plug-in's window late,
    // so the host goes on idling until the display shows it there, where the host's
    // own colour stood.
    const auto plugInCentre = juce::Point<int> ((viewRect.right - viewRect.left) / 2, kHostedClientHeight - (viewRect.bottom - viewRect.top) / 2);
    juce::Image picture;

    for (int elapsed = 0; elapsed < timeoutMs; elapsed += idleStepMs)
    {
        HostDrawingSimulation::SetElapsedMilliseconds (static_cast<uint32_t> (elapsed));
        HostExt::EventRecord event {};
        host.Call<3> (module.typeId, module.instanceId, &event);
        pump (idleStepMs);

        if (elapsed < settleMs)
            continue;

        picture = captureNativeWindow (window.getWindowHandle(), kHostedClientWidth, kHostedClientHeight);

        if (picture.isValid() && picture.getPixelAt (plugInCentre.x, plugInCentre.y) != HostWindow::background)
            return picture;
    }

    error = picture.isValid() ? "the plug-in's window did not show in the host window"
                              : "the host window could not be read from the display";
    return {};
}
