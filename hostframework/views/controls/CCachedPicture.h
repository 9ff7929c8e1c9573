#pragma once

#include "host_extension/HostExtension.h"

#include <cstdint>

//==============================================================================
/** One picture resource ('PICT') of the plug-in's resource file, loaded once and
    shared by the views that show it; CCachedPictureManager hands it out and counts
    its users.

    A picture with more than one user is never loaded again in place: changing it
    would change what the other users show. A user that wants another picture gives
    this one back and acquires the other (CCachedPictureManager::Exchange).
*/
class CCachedPicture
{
public:
    CCachedPicture() = default;
    CCachedPicture (const CCachedPicture&) = delete;
    CCachedPicture& operator= (const CCachedPicture&) = delete;

    /** Disposes of the picture data. */
    virtual ~CCachedPicture();

    /** Has the host draw the picture scaled into `rect`; nothing without picture data. */
    virtual void Draw (const HostExt::Rect& rect) const;

    /** Replaces the picture data with 'PICT' `id` of the plug-in's resource file.
        Without such a resource the picture is left unloaded (no data, id -1) and no
        error is reported. A shared picture that already shows `id` stays as it is;
        one that shows another picture is refused with -7400.
    */
    void Load (int16_t id);

    /** One more user; answers the new count. Throws -7400 rather than let the count
        overflow.
    */
    int16_t AddUse();

    /** One user less, never below 0; answers the new count. */
    int16_t RemoveUse() noexcept;

    int16_t GetUseCount() const noexcept { return fUseCount; }
    HostExt::Handle GetHandle() const noexcept { return fPicture; }

    /** The id of the loaded picture; -1 while unloaded. */
    int16_t GetResourceId() const noexcept { return fResourceId; }

private:
    void Dispose() noexcept;

    HostExt::Handle fPicture = nullptr;
    int16_t fResourceId = -1;
    int16_t fUseCount = 0;
};
