/*
 * Owns the data of one picture resource, draws it and counts its users. Load keeps handle and id
 * in step: both are set, or the handle is null and the id -1.
 */
#include "views/controls/CCachedPicture.h"

#include "abi/FourCharCode.h"
#include "util/ErrorChecks.h"
#include "util/PlugInResourceFile.h"

#include <limits>

namespace
{
    constexpr uint32_t kPictureType = static_cast<uint32_t> (FourCC ("PICT"));
}

CCachedPicture::~CCachedPicture()
{
    Dispose();
}

void CCachedPicture::Draw (const HostExt::Rect& rect) const
{
    if (fPicture != nullptr)
        HostExt::DrawPicture (fPicture, &rect);
}

void CCachedPicture::Load (int16_t id)
{
    // A count of 1 is the caller's own use, so a sole user may still replace the data.
    if (fUseCount > 1)
    {
        ThrowIfFalse (id == fResourceId ? 1 : 0);
        return;
    }

    // Clearing first leaves a consistent unloaded picture if the fetch throws.
    Dispose();
    fPicture = GetDetachedPlugInResource (kPictureType, id);
    fResourceId = fPicture != nullptr ? id : int16_t { -1 };
}

int16_t CCachedPicture::AddUse()
{
    ThrowIfFalse (fUseCount < std::numeric_limits<int16_t>::max() ? 1 : 0);
    return ++fUseCount;
}

int16_t CCachedPicture::RemoveUse() noexcept
{
    if (fUseCount > 0)
        --fUseCount;

    return fUseCount;
}

void CCachedPicture::Dispose() noexcept
{
    if (fPicture != nullptr)
        HostExt::DisposeHandle (fPicture);

    fPicture = nullptr;
    fResourceId = -1;
}
