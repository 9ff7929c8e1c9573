#pragma once

#include <cstdint>
#include <string>

//==============================================================================
/** The operating system's side of the Win32 module stand-in: mapping a module
    file, finding a symbol in it, unmapping it. One source file per platform
    defines it; nothing else in the stand-ins calls the platform's loader.
*/
namespace ModuleFile
{
    /** A symbol of a mapped file, as a generic function pointer. */
    using Symbol = void (*)();

    /** Whether the platform's loader runs a module's entry itself (the Windows
        loader does, on mapping and on the last unmapping): the stand-in then must
        not run it a second time.
    */
    bool LoaderRunsEntry();

    /** Whether a file of `size` bytes holds the `described` bytes that its own
        headers describe (UINT64_MAX: more than could be read); when not, `error`
        says so in the same words on every platform. The loader maps a truncated
        module and faults on the first page past its end, so it is refused first.
    */
    bool HoldsWhatItsHeadersDescribe (const char* path, uint64_t size, uint64_t described, std::string& error);

    /** Why a file could not be mapped. */
    enum class Failure { kNone, kNotMapped, kEntryRefused };

    /** Maps the module file at `path`; null, with `failure` and `error` saying why,
        when it cannot be mapped (or, where the loader runs the entry, when the
        entry refused the attach). Mapping a file that is already mapped answers
        the same mapping.
    */
    void* Map (const char* path, Failure& failure, std::string& error);

    /** The symbol of that name; null when the file has none. */
    Symbol Find (void* mapping, const char* name);

    /** Drops one mapping that Map answered. */
    void Unmap (void* mapping);

    /** The file of a mapping that the platform's loader made, as the loader knows
        it; false where the loader hands out no handles of its own (the stand-in's
        table then knows every module). A module asks this while the loader runs
        its entry, before Map has answered.
    */
    bool FileOf (void* mapping, std::string& path);
}
