/*
 * Simulates in memory the host services a plug-in calls: handles, resource files, a tick clock, a
 * key map and a record of lookups. Both halves share one state: the HostExt functions enter
 * through Call, which locks it and logs an ordinal, while the set-up and read-back functions enter
 * through Access, which only locks. Resources flow from AddResourceFile through OpenResFile and
 * UseResFile to lookups such as GetResource, which search the current file alone and answer a hit
 * with a fresh block. That block stays live until it is released or Reset clears the state.
 */
#include "host_extension/HostExtension.h"
#include "host_extension/HostExtensionSimulation.h"
#include "common/FourCharCode.h"
#include "common/RecentLog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace
{
    /** The number of the first resource file a plug-in opens. */
    constexpr int16_t kFirstResourceFile = 100;

    // The memory behind one handle. The handle is the address of `master`, so a Block must stay at
    // one heap address for life, and `bytes` must not be resized without setting `master` again.
    struct Block
    {
        std::vector<char> bytes;
        char* master = nullptr;   // the handle points here
        bool isLocked = false;
        bool isPurgeable = true;
        // Points into the vector of the resource file it came from, so that vector must not change
        // while the copy is in use.
        const HostExtensionSimulation::Resource* resource = nullptr;   // set for a resource's copy
    };

    struct ResourceFile
    {
        std::vector<HostExtensionSimulation::Resource> resources;
        // Non-null exactly while the file counts as attached.
        HostExt::ResourceSwapProc swapper = nullptr;
    };

    struct HostExtensionState
    {
        // Recursive because AttachResourceFile runs the plug-in's swapper with the lock held, and
        // the swapper may call host functions on the same thread.
        std::recursive_mutex lock;
        RecentLog<int32_t> callLog;
        std::array<uint8_t, 16> keyMap {};
        uint64_t ticks = 0;
        // Added after each tick query, so code that waits in a loop for time to pass comes to an
        // end without a real clock.
        uint64_t tickStep = 1;
        std::array<uint8_t, 32> hostBlock {};
        int16_t resourceError = 0;
        int16_t memoryError = 0;
        bool allocationFails = false;
        // Owns the blocks. A handle is looked up here before it is followed, so an unknown one
        // gives an error instead of a stray read.
        std::map<HostExt::Handle, std::unique_ptr<Block>> blocks;
        std::map<std::string, ResourceFile> resourceFiles;
        // Holds the path as the opener gave it, without any ".rsr"; findFile resolves it again at
        // each lookup.
        std::map<int16_t, std::string> openResourceFiles;
        int16_t currentResourceFile = HostExt::kHostResourceFile;
        std::function<void()> eventPollHook;
        RecentLog<std::string> namedLookups;
        RecentLog<std::string> debugTexts;
        std::vector<HostExtensionSimulation::PictureDraw> pictureDraws;
        RecentLog<std::string> idLookups;
    };

    HostExtensionState& state()
    {
        // Built on first use, which makes it ready even for calls made during static
        // initialisation elsewhere.
        static HostExtensionState instance;
        return instance;
    }

    /** Locks the stand-in's state for one call and records the call's ordinal. */
    class Call
    {
    public:
        // `s` is declared before `guard`, so it is bound before the lock is taken from it; the
        // ordinal is added only once the lock is held.
        explicit Call (int32_t ordinal) : s (state()), guard (s.lock) { s.callLog.Add (ordinal); }

        HostExtensionState& s;

        /** The simulated resource file of `path`: the file itself or, as the host
            keeps a plug-in's resources beside it, the file with ".rsr" appended.
            Null, with the resource error set, when there is neither.
        */
        ResourceFile* findFile (const std::string& path)
        {
            auto found = s.resourceFiles.find (path);

            if (found == s.resourceFiles.end())
                found = s.resourceFiles.find (path + ".rsr");

            // Success clears the error too, so a caller with an error of its own to report must
            // set it after this call.
            s.resourceError = found == s.resourceFiles.end() ? HostExt::kFileNotFound : 0;
            return found == s.resourceFiles.end() ? nullptr : &found->second;
        }

        bool isOpenFile (int16_t file) const
        {
            // The host's own file has no entry in the map, yet it can always be made current.
            return file == HostExt::kHostResourceFile || s.openResourceFiles.count (file) != 0;
        }

        /** The resources of the current resource file; null for the host's own file. */
        std::vector<HostExtensionSimulation::Resource>* currentResources()
        {
            const auto open = s.openResourceFiles.find (s.currentResourceFile);
            auto* file = open != s.openResourceFiles.end() ? findFile (open->second) : nullptr;
            return file != nullptr ? &file->resources : nullptr;
        }

        /** A new block holding a copy of `resource`'s data. */
        HostExt::Handle copyOf (const HostExtensionSimulation::Resource& resource)
        {
            auto block = std::make_unique<Block>();
            block->bytes.assign (resource.bytes.begin(), resource.bytes.end());
            block->master = block->bytes.data();
            block->resource = &resource;
            // Taken before the move below. The unique_ptr moves into the map but the Block itself
            // does not, so the address stays good.
            const auto handle = &block->master;
            s.blocks.emplace (handle, std::move (block));
            return handle;
        }

        /** The block behind a handle; null, with the memory error set, when unknown. */
        Block* find (HostExt::Handle handle)
        {
            const auto found = s.blocks.find (handle);

            if (found == s.blocks.end())
            {
                s.memoryError = HostExt::kHandleUnknown;
                return nullptr;
            }

            // A good handle clears the error, so MemoryError tells about the latest handle checked
            // here, not the first failure.
            s.memoryError = 0;
            return found->second.get();
        }

    private:
        std::lock_guard<std::recursive_mutex> guard;
    };
}

namespace HostExt
{
    // Writes a length byte and the digits, with no terminator. The longest text, "-2147483648",
    // has 11 characters, so `text` needs room for 12 bytes.
    void NumberToText (int32_t number, unsigned char* text)
    {
        const Call call (kOrdinalNumberToText);
        const auto digits = std::to_string (number);
        text[0] = static_cast<unsigned char> (digits.size());
        std::memcpy (text + 1, digits.data(), digits.size());
    }

    // Converts in place from a terminated string to a length-prefixed one, cutting it at 255
    // characters. "abc" becomes 3, 'a', 'b', 'c': the length takes up the byte the terminator
    // gives back, so the buffer need not grow.
    void TextToPString (char* text)
    {
        const Call call (kOrdinalTextToPString);
        const auto length = std::min<std::size_t> (std::strlen (text), 255);
        // The ranges overlap, hence memmove. It must come before the length is written, which
        // overwrites the first character's old place.
        std::memmove (text + 1, text, length);
        text[0] = static_cast<char> (static_cast<unsigned char> (length));
    }

    // Reads the value as 16.16 fixed point: 98304 (0x18000) gives 1.5. The result is exact, since
    // a double holds every 32-bit integer and the division is by a power of two.
    double FixedToDouble (int32_t value)
    {
        const Call call (kOrdinalFixedToDouble);
        return static_cast<double> (value) / 65536.0;
    }

    void GetKeys (uint8_t keyMap[16])
    {
        const Call call (kOrdinalGetKeys);
        std::memcpy (keyMap, call.s.keyMap.data(), call.s.keyMap.size());
    }

    uint64_t TickCount64()
    {
        const Call call (kOrdinalTickCount64);
        const auto now = call.s.ticks;
        // `call` is const, but `s` is a reference, so the state behind it can still change.
        call.s.ticks += call.s.tickStep;
        return now;
    }

    // Shares its counter with TickCount64, so a query of either one advances both. Only the low 32
    // bits are returned: at 0x100000005 the answer is 5.
    uint32_t TickCount()
    {
        const Call call (kOrdinalTickCount);
        const auto now = call.s.ticks;
        call.s.ticks += call.s.tickStep;
        return static_cast<uint32_t> (now);
    }

    // The pointer leads into the shared state, not to a copy: it stays good for the life of the
    // program, and a later SetHostBlock32 or Reset shows through it.
    const uint8_t* GetHostBlock32()
    {
        const Call call (kOrdinalGetHostBlock32);
        return call.s.hostBlock.data();
    }

    // Reading the error does not clear it; it stands until another call sets it.
    int16_t ResourceError()
    {
        const Call call (kOrdinalResourceError);
        return call.s.resourceError;
    }

    int16_t MemoryError()
    {
        const Call call (kOrdinalMemoryError);
        return call.s.memoryError;
    }

    Handle NewHandle (int32_t size)
    {
        Call call (kOrdinalNewHandle);

        // The sign must be checked before the cast below, which would turn a negative size into a
        // huge one. Size 0 is allowed and gives a live handle.
        if (call.s.allocationFails || size < 0)
        {
            call.s.memoryError = kHandleNotAllocated;
            return nullptr;
        }

        auto block = std::make_unique<Block>();
        // New bytes are zero, as resize value-initialises them.
        block->bytes.resize (static_cast<std::size_t> (size));
        block->master = block->bytes.data();
        const auto handle = &block->master;
        call.s.blocks.emplace (handle, std::move (block));
        call.s.memoryError = 0;
        return handle;
    }

    // The lookup comes first so that an unknown or already disposed handle sets the memory error
    // and nothing is erased. The lock flag is not consulted: a locked block goes as well.
    void DisposeHandle (Handle handle)
    {
        Call call (kOrdinalDisposeHandle);

        if (call.find (handle) != nullptr)
            call.s.blocks.erase (handle);
    }

    void HandleNoPurge (Handle handle)
    {
        Call call (kOrdinalHandleNoPurge);

        if (auto* block = call.find (handle))
            block->isPurgeable = false;
    }

    // Moves nothing; its only effect besides the log entry is the memory error that the lookup
    // sets.
    void MoveHandleHigh (Handle handle)
    {
        Call call (kOrdinalMoveHandleHigh);
        call.find (handle);
    }

    void LockHandle (Handle handle)
    {
        Call call (kOrdinalLockHandle);

        if (auto* block = call.find (handle))
            block->isLocked = true;
    }

    // Leaves `*stateBits` untouched for an unknown handle, so the caller should set it beforehand
    // or ask MemoryError. A new block reports just the purgeable bit.
    void GetHandleState (Handle handle, int32_t* stateBits)
    {
        Call call (kOrdinalGetHandleState);
        auto* block = call.find (handle);

        if (block != nullptr && stateBits != nullptr)
            *stateBits = (block->isLocked ? kHandleStateLocked : 0) | (block->isPurgeable ? kHandleStatePurgeable : 0);
    }

    // Replaces both flags at once, so a value saved by GetHandleState restores them exactly; a bit
    // left out clears its flag.
    void SetHandleState (Handle handle, int32_t stateBits)
    {
        Call call (kOrdinalSetHandleState);

        if (auto* block = call.find (handle))
        {
            block->isLocked = (stateBits & kHandleStateLocked) != 0;
            block->isPurgeable = (stateBits & kHandleStatePurgeable) != 0;
        }
    }

    // Locking is a flag, not a count: after two locks a single unlock leaves the block unlocked.
    // An empty block may answer null here although its handle is known.
    void* LockHandleData (Handle handle)
    {
        Call call (kOrdinalLockHandleData);
        auto* block = call.find (handle);

        if (block == nullptr)
            return nullptr;

        block->isLocked = true;
        return block->master;
    }

    void UnlockHandleData (Handle handle)
    {
        Call call (kOrdinalUnlockHandleData);

        if (auto* block = call.find (handle))
            block->isLocked = false;
    }

    // Asks the map directly instead of through find, so the memory error keeps its value.
    uint8_t IsHandleValid (Handle handle)
    {
        const Call call (kOrdinalIsHandleValid);
        return call.s.blocks.count (handle) != 0 ? 1 : 0;
    }

    void ReleaseHandle (Handle handle)
    {
        Call call (kOrdinalReleaseHandle);

        if (call.find (handle) != nullptr)
            call.s.blocks.erase (handle);
    }
}

namespace HostExt
{
    int16_t AttachResourceFile (const char* path, ResourceSwapProc swapper)
    {
        Call call (kOrdinalAttachResourceFile);
        auto* file = path != nullptr ? call.findFile (path) : nullptr;

        if (file == nullptr)
            return kFileNotFound;

        file->swapper = swapper;

        // The swapper gets the stored bytes themselves, so what it changes in place is what later
        // lookups copy and GetResourceBytes returns. Attaching again runs it again over the bytes
        // as they then are.
        for (auto& resource : file->resources)
            if (swapper != nullptr)
                swapper (0, resource.type, static_cast<int32_t> (resource.bytes.size()), resource.bytes.data());

        return 0;
    }

    // Only forgets the swapper; the bytes stay as it left them. A file that exists but is not
    // attached answers kFileNotFound as well.
    int16_t DetachResourceFile (const char* path)
    {
        Call call (kOrdinalDetachResourceFile);
        auto* file = path != nullptr ? call.findFile (path) : nullptr;

        if (file == nullptr || file->swapper == nullptr)
            return kFileNotFound;

        file->swapper = nullptr;
        return 0;
    }

    int16_t MakeFileSpec (int16_t volume, int32_t directory, const unsigned char* name, FSSpec* spec)
    {
        Call call (kOrdinalMakeFileSpec);

        if (name == nullptr || spec == nullptr)
            return kFileNotFound;

        // The spec is filled in before the file is looked for, so it is usable even when the
        // answer is kFileNotFound. Volume and directory are just stored; the lookup goes by name
        // alone.
        spec->vRefNum = volume;
        spec->parID = directory;
        std::memcpy (spec->name, name, std::size_t { name[0] } + 1);
        const std::string path (reinterpret_cast<const char*> (name + 1), name[0]);
        return call.findFile (path) != nullptr ? 0 : kFileNotFound;
    }

    // Opening does not make the file current; UseResFile does that. Opening the same path twice
    // gives two numbers.
    int16_t OpenResFile (const FSSpec* spec, int8_t)
    {
        Call call (kOrdinalOpenResFile);
        const auto path = spec != nullptr ? std::string (reinterpret_cast<const char*> (spec->name + 1), spec->name[0])
                                          : std::string();

        if (spec == nullptr || call.findFile (path) == nullptr)
            return -1;

        // The smallest number no open file has: closed files' numbers are used again,
        // so a host that opens and closes files all day never runs out of them.
        auto file = kFirstResourceFile;

        // With 100 and 101 open the answer is 102; once 100 is closed, the next open gets 100
        // again.
        while (call.s.openResourceFiles.count (file) != 0)
        {
            // Tested before the increment, so the number cannot pass the int16_t range.
            if (file == std::numeric_limits<int16_t>::max())
                return -1;

            ++file;
        }

        call.s.openResourceFiles.emplace (file, path);
        return file;
    }

    void CloseResFile (int16_t file)
    {
        Call call (kOrdinalCloseResFile);

        if (call.s.openResourceFiles.erase (file) == 0)
        {
            call.s.resourceError = kResourceFileNotOpen;
            return;
        }

        call.s.resourceError = 0;

        // Falls back to the host's file so that the current number never names a closed one, which
        // could later be given to a different file. Blocks already loaded from the file stay live.
        if (call.s.currentResourceFile == file)
            call.s.currentResourceFile = kHostResourceFile;
    }

    int16_t CurResFile()
    {
        const Call call (kOrdinalCurResFile);
        return call.s.currentResourceFile;
    }

    // A number that is not open sets the error and leaves the current file as it was.
    void UseResFile (int16_t file)
    {
        Call call (kOrdinalUseResFile);
        const bool isOpen = call.isOpenFile (file);
        call.s.resourceError = isOpen ? 0 : kResourceFileNotOpen;

        if (isOpen)
            call.s.currentResourceFile = file;
    }

    namespace
    {
        bool sameNameNoCase (const std::string& a, const unsigned char* name)
        {
            if (name == nullptr || a.size() != name[0])
                return false;

            // `name` carries its length in byte 0, so its characters are one place further on than
            // those of `a`. The cast keeps characters above 127 from reaching tolower as negative
            // values, which it does not accept.
            for (std::size_t i = 0; i < a.size(); ++i)
                if (std::tolower (static_cast<unsigned char> (a[i])) != std::tolower (name[i + 1]))
                    return false;

            return true;
        }
    }

    Handle GetNamedResource (uint32_t type, const unsigned char* name)
    {
        Call call (kOrdinalGetNamedResource);
        // Recorded before the search, so lookups that find nothing are listed too.
        call.s.namedLookups.Add (StandInFourCC::toText (type) + " "
                                       + (name != nullptr ? std::string (reinterpret_cast<const char*> (name + 1), name[0]) : ""));

        if (auto* resources = call.currentResources())
            for (const auto& resource : *resources)
                if (resource.type == type && sameNameNoCase (resource.name, name))
                    return call.copyOf (resource);

        return nullptr;
    }

    int16_t CountResources (uint32_t type)
    {
        Call call (kOrdinalCountResources);
        auto* resources = call.currentResources();

        if (resources == nullptr)
            return 0;

        return static_cast<int16_t> (std::count_if (resources->begin(), resources->end(),
                                                    [type] (const auto& resource) { return resource.type == type; }));
    }

    // `index` counts from 1 among the resources of this type only: in a file holding types A, B,
    // A, index 2 of A is the third entry. Zero and negative indexes find nothing.
    Handle GetIndResource (uint32_t type, int16_t index)
    {
        Call call (kOrdinalGetIndResource);
        int16_t position = 0;

        // `position` advances only on a type match, because && skips the increment otherwise.
        if (auto* resources = call.currentResources())
            for (const auto& resource : *resources)
                if (resource.type == type && ++position == index)
                    return call.copyOf (resource);

        return nullptr;
    }

    // Matches on the type's name as text, with case, whereas findById passes over resources that
    // have such a name.
    Handle GetTypedResource (const char* typeName, int16_t id)
    {
        Call call (kOrdinalGetTypedResource);
        auto* resources = call.currentResources();

        if (resources != nullptr && typeName != nullptr)
            for (const auto& resource : *resources)
                if (resource.typeName == typeName && resource.id == id)
                    return call.copyOf (resource);

        return nullptr;
    }

    void DebugText (const unsigned char* text)
    {
        Call call (kOrdinalDebugText);

        if (text != nullptr)
            call.s.debugTexts.Add ({ reinterpret_cast<const char*> (text + 1), text[0] });
    }

    // Writes nothing for a plain or detached block, so the outputs keep what they held. `name`, if
    // given, needs room for up to 256 bytes.
    void GetResourceInfo (Handle handle, int16_t* id, uint32_t* type, unsigned char* name)
    {
        Call call (kOrdinalGetResourceInfo);
        auto* block = call.find (handle);

        if (block == nullptr || block->resource == nullptr)
            return;

        if (id != nullptr)
            *id = block->resource->id;

        if (type != nullptr)
            *type = block->resource->type;

        if (name != nullptr)
        {
            const auto length = std::min<std::size_t> (block->resource->name.size(), 255);
            name[0] = static_cast<unsigned char> (length);
            std::memcpy (name + 1, block->resource->name.data(), length);
        }
    }

    // Frees only a block still tied to its resource. After DetachResource it does nothing, and the
    // block has to go through ReleaseHandle or DisposeHandle.
    void ReleaseResource (Handle handle)
    {
        Call call (kOrdinalReleaseResource);

        if (auto* block = call.find (handle); block != nullptr && block->resource != nullptr)
            call.s.blocks.erase (handle);
    }

    namespace
    {
        /** Records a lookup by id and answers the resource, if the current file has it. */
        const HostExtensionSimulation::Resource* findById (Call& call, uint32_t type, int16_t id)
        {
            // Works under the caller's lock and adds no ordinal of its own, so a lookup shows as
            // one call in the log.
            const auto open = call.s.openResourceFiles.find (call.s.currentResourceFile);
            call.s.idLookups.Add (StandInFourCC::toText (type) + " " + std::to_string (id) + " "
                                        + (open != call.s.openResourceFiles.end() ? open->second : std::string ("host")));

            if (auto* resources = call.currentResources())
                for (const auto& resource : *resources)
                    if (resource.type == type && resource.typeName.empty() && resource.id == id)
                        return &resource;

            return nullptr;
        }
    }

    Handle GetResource (uint32_t type, int16_t id)
    {
        Call call (kOrdinalGetResource);
        const auto* resource = findById (call, type, id);
        // Set after the search because finding the current file has already cleared the error,
        // even when it lacks the resource.
        call.s.resourceError = resource != nullptr ? 0 : kResourceNotFound;
        return resource != nullptr ? call.copyOf (*resource) : nullptr;
    }

    void GetIndString (unsigned char* text, int16_t listId, int16_t index)
    {
        Call call (kOrdinalGetIndString);
        constexpr uint32_t stringListType = 0x53545223;   // 'STR#'
        const auto* list = findById (call, stringListType, listId);
        // Set before any return, so a missing list, a bad index or cut-off data leaves an empty
        // string.
        text[0] = 0;

        if (list == nullptr || list->bytes.size() < 2 || index < 1)
            return;

        const auto& bytes = list->bytes;
        // The list opens with a big-endian 16-bit count, followed by strings that each carry a
        // length byte.
        const auto count = (bytes[0] << 8) | bytes[1];
        std::size_t at = 2;

        // For the bytes 0 2 2 'H' 'i' 3 'A' 'b' 'c' and index 2: `at` starts at 2, skips 1 + 2
        // bytes to 5, and the 4 bytes from there are copied, length byte included.
        for (int i = 1; i <= count && at < bytes.size(); ++i)
        {
            const std::size_t length = bytes[at];

            // Stops at a string that would run past the end of the data, so the copy below stays
            // within it.
            if (at + 1 + length > bytes.size())
                return;

            if (i == index)
            {
                std::memcpy (text, bytes.data() + at, length + 1);
                return;
            }

            at += 1 + length;
        }
    }

    // Makes the copy a plain handle: it no longer counts as a held resource, and ReleaseResource
    // ignores it from then on.
    void DetachResource (Handle handle)
    {
        Call call (kOrdinalDetachResource);

        if (auto* block = call.find (handle))
            block->resource = nullptr;
    }

    void DrawPicture (Handle picture, const Rect* frame)
    {
        Call call (kOrdinalDrawPicture);
        auto* block = call.find (picture);

        // Keeps a copy of the bytes, so the record outlives the handle.
        if (block != nullptr && frame != nullptr)
            call.s.pictureDraws.push_back ({ { block->bytes.begin(), block->bytes.end() }, *frame });
    }

    // Answers 0 for an unknown handle as well as for an empty one; MemoryError tells them apart.
    int32_t GetHandleSize (Handle handle)
    {
        Call call (kOrdinalGetHandleSize);
        auto* block = call.find (handle);
        return block != nullptr ? static_cast<int32_t> (block->bytes.size()) : 0;
    }

    bool GetNextEvent (uint16_t, EventRecord* event)
    {
        // The hook is copied under the lock and run after it is released, so it can wait for other
        // threads that call the host, or replace itself through SetEventPollHook.
        std::function<void()> hook;
        {
            const Call call (kOrdinalGetNextEvent);
            hook = call.s.eventPollHook;
        }

        if (event != nullptr)
            *event = EventRecord {};

        if (hook)
            hook();

        // No event is ever delivered; polling serves only to run the hook.
        return false;
    }
}

namespace HostExtensionSimulation
{
    namespace
    {
        /** Locks the stand-in's state for one set-up call, which is not logged. */
        struct Access
        {
            HostExtensionState& s = state();
            // Declared after `s`, which it needs for its own initialisation.
            std::lock_guard<std::recursive_mutex> guard { s.lock };
        };
    }

    void Reset()
    {
        const Access a;
        a.s.callLog.Clear();
        a.s.keyMap.fill (0);
        a.s.ticks = 0;
        a.s.tickStep = 1;
        a.s.hostBlock.fill (0);
        a.s.resourceError = 0;
        a.s.memoryError = 0;
        a.s.allocationFails = false;
        a.s.blocks.clear();
        a.s.resourceFiles.clear();
        a.s.openResourceFiles.clear();
        a.s.currentResourceFile = HostExt::kHostResourceFile;
        a.s.eventPollHook = nullptr;
        a.s.namedLookups.Clear();
        a.s.debugTexts.Clear();
        a.s.pictureDraws.clear();
        a.s.idLookups.Clear();
    }

    // Replaces a file already set up under this path and leaves it unattached. Do this before code
    // loads from the path, since copies point into the old list.
    void AddResourceFile (const std::string& path, std::vector<Resource> resources)
    {
        const Access a;
        a.s.resourceFiles[path] = ResourceFile { std::move (resources), nullptr };
    }

    // Takes the exact path, without the ".rsr" fallback, and answers the stored bytes as a swapper
    // may have changed them. Empty means either no such resource or one without data.
    std::vector<uint8_t> GetResourceBytes (const std::string& path, uint32_t type, int16_t id)
    {
        const Access a;
        const auto file = a.s.resourceFiles.find (path);

        if (file != a.s.resourceFiles.end())
            for (const auto& resource : file->second.resources)
                if (resource.type == type && resource.id == id)
                    return resource.bytes;

        return {};
    }

    bool IsResourceFileAttached (const std::string& path)
    {
        const Access a;
        const auto file = a.s.resourceFiles.find (path);
        return file != a.s.resourceFiles.end() && file->second.swapper != nullptr;
    }

    // Ordered by file number, not by time of opening: a file that took over a freed low number
    // comes first.
    std::vector<std::string> GetOpenResourceFiles()
    {
        const Access a;
        std::vector<std::string> paths;

        for (const auto& file : a.s.openResourceFiles)
            paths.push_back (file.second);

        return paths;
    }

    std::vector<std::string> GetNamedLookups()
    {
        const Access a;
        return a.s.namedLookups.GetEntries();
    }

    std::vector<std::string> GetDebugTexts()
    {
        const Access a;
        return a.s.debugTexts.GetEntries();
    }

    std::vector<std::string> GetIdLookups()
    {
        const Access a;
        return a.s.idLookups.GetEntries();
    }

    // Counts copies neither released nor detached, so a test can check that code gave back what it
    // loaded.
    std::size_t GetHeldResourceCount()
    {
        const Access a;
        return static_cast<std::size_t> (std::count_if (a.s.blocks.begin(), a.s.blocks.end(),
                                                        [] (const auto& entry) { return entry.second->resource != nullptr; }));
    }

    std::vector<PictureDraw> GetPictureDraws()
    {
        const Access a;
        return a.s.pictureDraws;
    }

    void SetEventPollHook (std::function<void()> hook)
    {
        const Access a;
        a.s.eventPollHook = std::move (hook);
    }

    std::vector<int32_t> GetCallLog()
    {
        const Access a;
        return a.s.callLog.GetEntries();
    }

    void SetKeyDown (int keyCode, bool isDown)
    {
        const Access a;

        // The map has 16 bytes of 8 keys, so only 0 to 127 fit; other codes are ignored.
        if (keyCode < 0 || keyCode >= 128)
            return;

        // The low three bits pick the bit, the rest the byte: key 49 is bit 1 of byte 6.
        const auto bit = static_cast<uint8_t> (1u << (keyCode & 7));
        auto& byte = a.s.keyMap[static_cast<std::size_t> (keyCode >> 3)];
        byte = static_cast<uint8_t> (isDown ? (byte | bit) : (byte & ~bit));
    }

    // With now 100 and step 5, queries answer 100, 105, 110; step 0 stops the clock.
    void SetTicks (uint64_t now, uint64_t stepPerQuery)
    {
        const Access a;
        a.s.ticks = now;
        a.s.tickStep = stepPerQuery;
    }

    // Taking the array by reference keeps its length in the type, so sizeof below is 32 and not
    // the size of a pointer.
    void SetHostBlock32 (const uint8_t (&block)[32])
    {
        const Access a;
        std::memcpy (a.s.hostBlock.data(), block, sizeof (block));
    }

    // Holds only until the next call that sets the error itself, such as a lookup in an open file.
    void SetResourceError (int16_t error)
    {
        const Access a;
        a.s.resourceError = error;
    }

    // The next handle call that goes through Call::find overwrites this value.
    void SetMemoryError (int16_t error)
    {
        const Access a;
        a.s.memoryError = error;
    }

    // Affects NewHandle alone; loading a resource still succeeds while this is set.
    void SetHandleAllocationFails (bool fails)
    {
        const Access a;
        a.s.allocationFails = fails;
    }

    // Counts plain handles and resource copies together.
    std::size_t GetLiveHandleCount()
    {
        const Access a;
        return a.s.blocks.size();
    }

    // Answers false for an unknown handle and, unlike the host's calls, leaves the memory error
    // and the call log alone.
    bool IsHandleLocked (HostExt::Handle handle)
    {
        const Access a;
        const auto found = a.s.blocks.find (handle);
        return found != a.s.blocks.end() && found->second->isLocked;
    }

    bool IsHandlePurgeable (HostExt::Handle handle)
    {
        const Access a;
        const auto found = a.s.blocks.find (handle);
        return found != a.s.blocks.end() && found->second->isPurgeable;
    }

    std::size_t GetHandleSize (HostExt::Handle handle)
    {
        const Access a;
        const auto found = a.s.blocks.find (handle);
        return found != a.s.blocks.end() ? found->second->bytes.size() : 0;
    }
}
