#pragma once

#include "host_extension/HostExtension.h"

#include <cstdint>
#include <optional>
#include <vector>

//==============================================================================
/** The plug-in's resource file, at the resource path of PlugInModule.

    On the first open the file is attached with SwapPlugInResource, through which
    the host puts its resources into the host's byte order; the last close detaches
    it. While instances exist, the group keeps the file open for resource lookups
    (UsePlugInResourceFile / RestorePlugInResourceFile, which count their uses).
*/

/** Attaches the resource file with SwapPlugInResource. */
void InstallResourceSwapper();

/** Detaches the resource file. */
void ClosePlugInResourceFile();

/** The byte-order callback: 'cfrg' has its 32-bit field at byte 32 reversed;
    'thng' its five 32-bit fields at bytes 0 to 16 and, in each of the four 6-byte
    records at bytes 20, 26, 32 and 38, the 32-bit type and the 16-bit id. Answers
    1 for a resource it changed; 0, with the data untouched, for any other type or
    a resource shorter than its record.
*/
int32_t SwapPlugInResource (int16_t file, uint32_t type, int32_t size, void* data);

/** Makes the plug-in's resource file current, opening it on first use, and answers
    the file that was current before. Throws -7400 when the file cannot be opened.
*/
int16_t UsePlugInResourceFile();

/** Undoes one UsePlugInResourceFile: the last one closes the file; `previous`
    becomes current again. Without a use to undo, nothing is closed.
*/
void RestorePlugInResourceFile (int16_t previous);

/** The resource of `type` and `id` from the plug-in's resource file, looked up
    between UsePlugInResourceFile and the restore of the previous file, and
    detached from the file: the handle is the caller's, to dispose of with
    HostExt::DisposeHandle. Null when the file has no such resource (the host's
    resource error is read, so that it does not linger). Throws -7400, as
    UsePlugInResourceFile does, when the file cannot be opened.
*/
HostExt::Handle GetDetachedPlugInResource (uint32_t type, int16_t id);

/** A copy of the data of resource `type` `id` of the plug-in's resource file,
    fetched as GetDetachedPlugInResource does; the host's handle is disposed of
    before this returns. Nothing when the file has no such resource.
*/
std::optional<std::vector<uint8_t>> CopyPlugInResource (uint32_t type, int16_t id);

/** The host's file record of the plug-in file, built on first use. */
const HostExt::FSSpec& GetPlugInFileSpec();

/** Replaces the file record, which then counts as built. */
void SetPlugInFileSpec (const HostExt::FSSpec& spec);
