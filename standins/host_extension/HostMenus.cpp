#include "host_extension/HostMenus.h"
#include "host_extension/HostMenusSimulation.h"
#include "host_extension/HostScreens.h"
#include "host_extension/HostPolygons.h"
#include "host_extension/HostDrawingSimulation.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace HostExt
{
    struct Menu
    {
        MenuDefProc proc;
        int16_t id;
        void* refCon = nullptr;
        Point size {};
    };

    struct ScreenDevice
    {
        Rect bounds;
    };

    // Holds no points: a polygon is known by its address alone, which FillPoly and KillPoly look
    // up.
    struct Polygon
    {
    };

    struct Pattern
    {
    };
}

namespace
{
    using namespace HostExt;

    constexpr int16_t kNoMemory = -108;
    constexpr int16_t kMenuNotFound = -5623;
    constexpr Rect kDefaultScreen { 0, 0, 768, 1024 };

    struct MenuState
    {
        // Recursive because Reset calls SetScreens while it already holds the lock.
        std::recursive_mutex lock;
        // Owns the menus. The key is the handle itself, so a stale handle can be tested without
        // reading through it.
        std::map<Menu*, std::unique_ptr<Menu>> menus;
        // Insertion order, without ownership: a menu has to leave this list before it is
        // destroyed.
        std::vector<Menu*> inserted;
        std::vector<std::unique_ptr<ScreenDevice>> screens;
        std::map<Polygon*, std::unique_ptr<Polygon>> polygons;
        int16_t menuFont = 0;
        int16_t menuSize = 12;
        // The font and size in effect, which follow menuFont and menuSize only when ApplyMenuFont
        // copies them.
        int16_t appliedFont = 0;
        int16_t appliedSize = 12;
        bool creationFails = false;
        bool findsByMessage = false;
        // Numbers the ports of pop-up calls. Reset leaves it running, so a later pop-up does not
        // reuse an earlier port name.
        int portCount = 0;

        MenuState() { screens.push_back (std::make_unique<ScreenDevice> (ScreenDevice { kDefaultScreen })); }
    };

    MenuState& state()
    {
        static MenuState instance;
        return instance;
    }

    using Guard = std::lock_guard<std::recursive_mutex>;

    void record (const std::string& line)
    {
        HostDrawingSimulation::RecordCall (line);
    }

    // Compares the pointer only and never follows it. The caller must hold the lock, since the map
    // is read here.
    Menu* knownMenu (MenuHandle menu)
    {
        auto& s = state();
        return s.menus.count (menu) != 0 ? menu : nullptr;
    }

    /** Sends one message to the menu's procedure, recorded before the call. */
    void send (Menu& menu, int16_t message, Rect* rect, Point point, MenuTrackingData* data)
    {
        record ("menu message " + std::to_string (message));
        menu.proc (message, &menu, rect, point, data);
    }

    /** The pop-up loop: one message for each step of the mouse script while the button is held. */
    int16_t trackItems (Menu& menu, Rect& frame, bool byMessage)
    {
        // Item 0 means no choice, and it is also the answer when the button is already up at the
        // first test.
        int16_t item = 0;

        while (StillDown())
        {
            Point where {};
            GetMouse (&where);
            LocalToGlobal (&where);

            if (byMessage)
            {
                // Starts with the current item in both values, so a procedure that writes nothing
                // leaves the choice unchanged and causes no highlight message.
                MenuTrackingData found { item, item };
                send (menu, kMenuFindItemMsg, &frame, where, &found);

                if (found.itemSelected != item)
                {
                    // Carries the old item, then the new one. If the steps find 2, 2 and 3,
                    // highlight messages go out for 0 to 2 and 2 to 3 only, and the loop ends with
                    // 3.
                    MenuTrackingData change { item, found.itemSelected };
                    send (menu, kMenuHiliteItemMsg, &frame, where, &change);
                    item = found.itemSelected;
                }
            }
            else
            {
                // The choose message has the procedure do both jobs, finding and highlighting, so
                // it is sent on every step even when the mouse has not changed items.
                MenuTrackingData chosen { item, 0 };
                send (menu, kMenuChooseMsg, &frame, where, &chosen);
                item = chosen.itemSelected;
            }
        }

        return item;
    }
}

namespace HostExt
{
    int16_t CreateCustomMenu (MenuDefProc proc, int16_t id, MenuHandle* menu)
    {
        const Guard guard (state().lock);
        record ("CreateCustomMenu " + std::to_string (id));
        *menu = nullptr;

        // The caller's handle is already null here, so a failed creation leaves no stale value
        // behind.
        if (state().creationFails || proc == nullptr)
            return kNoMemory;

        auto created = std::make_unique<Menu> (Menu { proc, id });
        *menu = created.get();
        // The map takes ownership while the menu stays at the same address, so the handle remains
        // good until DisposeMenu or Reset erases it.
        state().menus.emplace (*menu, std::move (created));
        return 0;
    }

    void DisposeMenu (MenuHandle menu)
    {
        const Guard guard (state().lock);
        record ("DisposeMenu");
        auto& s = state();
        // Leaves the list before the menu is destroyed, because DeleteMenu and GetInsertedMenuIds
        // read through the pointers in it.
        s.inserted.erase (std::remove (s.inserted.begin(), s.inserted.end(), menu), s.inserted.end());
        s.menus.erase (menu);
    }

    void SetMenuRefCon (MenuHandle menu, void* value)
    {
        const Guard guard (state().lock);

        if (auto* m = knownMenu (menu))
            m->refCon = value;
    }

    int16_t GetMenuRefCon (MenuHandle menu, void** value)
    {
        const Guard guard (state().lock);
        auto* m = knownMenu (menu);
        *value = m != nullptr ? m->refCon : nullptr;
        return m != nullptr ? 0 : kMenuNotFound;
    }

    void InsertMenu (MenuHandle menu, int16_t beforeId)
    {
        const Guard guard (state().lock);
        auto* m = knownMenu (menu);
        record ("InsertMenu " + (m != nullptr ? std::to_string (m->id) : std::string ("unknown")) + " " + std::to_string (beforeId));
        auto& inserted = state().inserted;

        // A menu is listed once; inserting it again keeps its first position. The value of
        // beforeId is recorded but does not affect the order.
        if (m != nullptr && std::find (inserted.begin(), inserted.end(), m) == inserted.end())
            inserted.push_back (m);
    }

    void DeleteMenu (int16_t id)
    {
        const Guard guard (state().lock);
        record ("DeleteMenu " + std::to_string (id));
        auto& inserted = state().inserted;
        // Removes every listed menu with this id. The menus themselves stay alive until
        // DisposeMenu and can be inserted again.
        inserted.erase (std::remove_if (inserted.begin(), inserted.end(), [id] (const Menu* m) { return m->id == id; }), inserted.end());
    }

    // Asks the procedure for the size but reads nothing back from the rectangle: the stored size
    // changes only through SetMenuWidth and SetMenuHeight. The lock is released before the
    // procedure runs, so the menu must not be disposed of from another thread meanwhile.
    void CalcMenuSize (MenuHandle menu)
    {
        Menu* m = nullptr;
        {
            const Guard guard (state().lock);
            m = knownMenu (menu);
        }
        record ("CalcMenuSize");

        if (m == nullptr)
            return;

        Rect rect {};
        MenuTrackingData data {};
        send (*m, kMenuSizeMsg, &rect, {}, &data);
    }

    void SetMenuWidth (MenuHandle menu, int16_t width)
    {
        const Guard guard (state().lock);
        record ("SetMenuWidth " + std::to_string (width));

        if (auto* m = knownMenu (menu))
            m->size.h = width;
    }

    void SetMenuHeight (MenuHandle menu, int16_t height)
    {
        const Guard guard (state().lock);
        record ("SetMenuHeight " + std::to_string (height));

        if (auto* m = knownMenu (menu))
            m->size.v = height;
    }

    int32_t PopUpMenuSelect (MenuHandle menu, int16_t top, int16_t left, int16_t initialItem)
    {
        Menu* m = nullptr;
        bool byMessage = false;
        int portNumber = 0;
        {
            const Guard guard (state().lock);
            auto& s = state();
            m = knownMenu (menu);

            // A live menu that is not in the menu list is treated like an unknown one: the call is
            // recorded as "unknown" and answers 0.
            if (m != nullptr && std::find (s.inserted.begin(), s.inserted.end(), m) == s.inserted.end())
                m = nullptr;

            byMessage = s.findsByMessage;
            portNumber = ++s.portCount;
        }
        record ("PopUpMenuSelect " + (m != nullptr ? std::to_string (m->id) : std::string ("unknown")) + " " + std::to_string (top) + " "
                + std::to_string (left) + " " + std::to_string (initialItem));

        if (m == nullptr)
            return 0;

        GrafPtr callerPort = nullptr;
        GetPort (&callerPort);
        // The menu gets a port of its own, so what the procedure draws is kept apart from the
        // caller's port, which is restored at the end.
        SetPort (HostDrawingSimulation::NewPort ("menu" + std::to_string (portNumber)));

        Rect frame {};
        MenuTrackingData style {};
        send (*m, kMenuStyleQueryMsg, &frame, {}, &style);

        MenuTrackingData placement { initialItem, 0 };
        send (*m, kMenuPopUpMsg, &frame, Point { left, top }, &placement);
        int16_t item = 0;

        // The procedure must have given the frame an area in the pop-up message. With an empty
        // frame nothing is drawn or tracked, and the result is 0.
        if (! EmptyRect (&frame))
        {
            // The draw message gets a copy, so a procedure that alters the rectangle does not move
            // the frame used for tracking.
            Rect update = frame;
            MenuTrackingData none {};
            send (*m, kMenuDrawMsg, &update, {}, &none);
            // Find-item messages need both the test's setting and a procedure that answered the
            // style query with kMenuStyleAware; otherwise the choose message is used.
            item = trackItems (*m, frame, byMessage && style.itemSelected == kMenuStyleAware);
        }

        SetPort (callerPort);
        // The menu id goes into the high 16 bits and the item into the low 16: id 5 with item 3
        // gives 0x00050003. The casts to 16 unsigned bits keep a negative item from spilling into
        // the id. Without an item the whole result is 0, id included.
        return item != 0 ? static_cast<int32_t> ((static_cast<uint32_t> (static_cast<uint16_t> (m->id)) << 16) | static_cast<uint16_t> (item)) : 0;
    }

    int16_t GetMenuFont()            { const Guard guard (state().lock); return state().menuFont; }
    int16_t GetMenuFontSize()        { const Guard guard (state().lock); return state().menuSize; }

    void SetMenuFont (int16_t font)
    {
        const Guard guard (state().lock);
        record ("SetMenuFont " + std::to_string (font));
        state().menuFont = font;
    }

    void SetMenuFontSize (int16_t size)
    {
        const Guard guard (state().lock);
        record ("SetMenuFontSize " + std::to_string (size));
        state().menuSize = size;
    }

    // Copies the font and size set so far; a later SetMenuFont has no effect on them until the
    // next apply. The argument is only recorded.
    void ApplyMenuFont (int16_t which)
    {
        const Guard guard (state().lock);
        record ("ApplyMenuFont " + std::to_string (which));
        state().appliedFont = state().menuFont;
        state().appliedSize = state().menuSize;
    }

    void Delay (int32_t ticks, uint32_t* finalTicks)
    {
        record ("Delay " + std::to_string (ticks));
        // A tick is a sixtieth of a second: 30 ticks become 500 ms. The division rounds down, so 1
        // tick becomes 16 ms, and a negative count is taken as 0.
        HostDrawingSimulation::AdvanceMilliseconds (static_cast<uint32_t> (std::max (ticks, 0)) * 1000u / 60u);

        if (finalTicks != nullptr)
            *finalTicks = ElapsedMilliseconds() * 60u / 1000u;
    }

    //==============================================================================
    GDHandle GetDeviceList()
    {
        const Guard guard (state().lock);
        auto& screens = state().screens;
        return screens.empty() ? nullptr : screens.front().get();
    }

    GDHandle GetNextDevice (GDHandle device)
    {
        const Guard guard (state().lock);
        auto& screens = state().screens;
        const auto found = std::find_if (screens.begin(), screens.end(), [device] (const auto& s) { return s.get() == device; });
        // Answers null after the last screen, which ends a walk through the list, and also for a
        // device that is not in it.
        return found == screens.end() || found + 1 == screens.end() ? nullptr : (found + 1)->get();
    }

    GDHandle GetDeviceAt (Point where)
    {
        const Guard guard (state().lock);

        // Where screens overlap, the first one in list order wins.
        for (const auto& screen : state().screens)
            if (PtInRect (where, &screen->bounds))
                return screen.get();

        return nullptr;
    }

    void GetDeviceBounds (GDHandle device, Rect* bounds)
    {
        const Guard guard (state().lock);
        const auto& screens = state().screens;
        // The device is read only if it is still listed; a handle from before the last SetScreens
        // or Reset normally gives an empty rectangle.
        const auto known = std::any_of (screens.begin(), screens.end(), [device] (const auto& s) { return s.get() == device; });
        *bounds = known ? device->bounds : Rect {};
    }

    //==============================================================================
    const Pattern* GetBlackPattern()
    {
        // One shared object, because FillPoly recognises black by this address and not by any
        // content.
        static const Pattern black;
        return &black;
    }

    PolyHandle OpenPoly()
    {
        const Guard guard (state().lock);
        record ("OpenPoly");
        auto polygon = std::make_unique<Polygon>();
        auto* handle = polygon.get();
        state().polygons.emplace (handle, std::move (polygon));
        return handle;
    }

    void ClosePoly()
    {
        record ("ClosePoly");
    }

    void FillPoly (PolyHandle polygon, const Pattern* pattern)
    {
        const Guard guard (state().lock);
        const auto known = state().polygons.count (polygon) != 0;
        record (std::string ("FillPoly ") + (! known ? "unknown" : pattern == GetBlackPattern() ? "black" : "other"));
    }

    void KillPoly (PolyHandle polygon)
    {
        const Guard guard (state().lock);
        record ("KillPoly");
        state().polygons.erase (polygon);
    }
}

namespace HostMenusSimulation
{
    void Reset()
    {
        const Guard guard (state().lock);
        auto& s = state();
        s.menus.clear();
        s.inserted.clear();
        s.polygons.clear();
        s.menuFont = s.appliedFont = 0;
        s.menuSize = s.appliedSize = 12;
        s.creationFails = false;
        s.findsByMessage = false;
        // Takes the lock a second time on this thread and replaces the screens, which ends the
        // device handles given out before.
        SetScreens ({ kDefaultScreen });
    }

    void SetScreens (std::vector<HostExt::Rect> screens)
    {
        const Guard guard (state().lock);
        state().screens.clear();

        // Each screen is allocated separately, so its address, which is the device handle, does
        // not change as the vector grows.
        for (const auto& bounds : screens)
            state().screens.push_back (std::make_unique<ScreenDevice> (ScreenDevice { bounds }));
    }

    void SetMenuCreationFails (bool fails)
    {
        const Guard guard (state().lock);
        state().creationFails = fails;
    }

    void SetFindsItemsByMessage (bool byMessage)
    {
        const Guard guard (state().lock);
        state().findsByMessage = byMessage;
    }

    std::vector<int16_t> GetInsertedMenuIds()
    {
        const Guard guard (state().lock);
        std::vector<int16_t> ids;

        for (const auto* menu : state().inserted)
            ids.push_back (menu->id);

        return ids;
    }

    std::size_t GetLiveMenuCount()
    {
        const Guard guard (state().lock);
        return state().menus.size();
    }

    HostExt::Point GetMenuSize (HostExt::MenuHandle menu)
    {
        const Guard guard (state().lock);
        auto* m = knownMenu (menu);
        return m != nullptr ? m->size : HostExt::Point {};
    }

    int16_t GetAppliedMenuFont()     { const Guard guard (state().lock); return state().appliedFont; }
    int16_t GetAppliedMenuFontSize() { const Guard guard (state().lock); return state().appliedSize; }
}
