#pragma once

#include "host_extension/HostExtension.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

//==============================================================================
/** What a test sets up for the host extension stand-in, and what it can read back. */
namespace HostExtensionSimulation
{
    /** Releases every handle, clears the call log and the keyboard map, sets the
        tick counter to 0 with a step of 1 per query and both error queries to 0,
        forgets every resource file (the host's own is current again) and the event
        poll hook, and the record of drawn pictures.
    */
    void Reset();

    /** The ordinals called since the last reset, in order. */
    std::vector<int32_t> GetCallLog();

    void SetKeyDown (int keyCode, bool isDown);

    /** Sets the tick counter and how far it moves on each query. */
    void SetTicks (uint64_t now, uint64_t stepPerQuery);

    void SetHostBlock32 (const uint8_t (&block)[32]);

    void SetResourceError (int16_t error);
    void SetMemoryError (int16_t error);

    /** While set, every handle allocation fails. */
    void SetHandleAllocationFails (bool fails);

    std::size_t GetLiveHandleCount();
    bool IsHandleLocked (HostExt::Handle handle);
    bool IsHandlePurgeable (HostExt::Handle handle);

    /** The size of a live block; 0 for a handle the heap does not know. */
    std::size_t GetHandleSize (HostExt::Handle handle);

    //==============================================================================
    /** One resource of a simulated resource file, its data in the file's byte order. */
    struct Resource
    {
        uint32_t type;
        int16_t id;
        std::vector<uint8_t> bytes;
        std::string name = {};

        /** The type's name for a resource typed by a name (type 0). */
        std::string typeName = {};
    };

    /** Makes a resource file exist at `path` with these resources. */
    void AddResourceFile (const std::string& path, std::vector<Resource> resources);

    /** A resource's data as it is now (after the byte-order callback of an attach);
        empty when there is no such resource.
    */
    std::vector<uint8_t> GetResourceBytes (const std::string& path, uint32_t type, int16_t id);

    /** Whether the file is attached with a byte-order callback. */
    bool IsResourceFileAttached (const std::string& path);

    /** The paths of the resource files opened and not yet closed, by reference order. */
    std::vector<std::string> GetOpenResourceFiles();

    /** The lookups by name since the last reset, in order, each as the type's four
        characters, a blank and the name.
    */
    std::vector<std::string> GetNamedLookups();

    /** The lookups by id (resources and string lists) since the last reset, in
        order, each as the type's four characters, the id, and the path of the file
        that was current ("host" for the host's own file), blank-separated.
    */
    std::vector<std::string> GetIdLookups();

    /** Resources read and not yet released. */
    std::size_t GetHeldResourceCount();

    /** The texts written to the debug output since the last reset. */
    std::vector<std::string> GetDebugTexts();

    /** One picture drawn through the stand-in: the picture's data at the time of
        drawing and the frame it was drawn into.
    */
    struct PictureDraw
    {
        std::vector<uint8_t> picture;
        HostExt::Rect frame;
    };

    /** The pictures drawn since the last reset, in order. */
    std::vector<PictureDraw> GetPictureDraws();

    /** Called inside every event poll, after the poll has been logged. */
    void SetEventPollHook (std::function<void()> hook);
}
