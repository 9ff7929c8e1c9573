/*
 * Shares loaded pictures between views by resource id and deletes one when its last user releases
 * it. AcquireLoaded builds on Acquire and Load, and Exchange swaps one held picture for another.
 */
#include "views/controls/CCachedPictureManager.h"

#include "util/ErrorChecks.h"

#include <new>

CCachedPictureManager::~CCachedPictureManager()
{
    if (fPictures != nullptr)
        fPictures->DeleteAll();
}

std::shared_ptr<CCachedPictureManager> CCachedPictureManager::GetShared()
{
    // The weak pointer owns nothing, so the manager dies with its last holder and a later call
    // makes a new one.
    static std::weak_ptr<CCachedPictureManager> shared;
    auto manager = shared.lock();

    if (manager == nullptr)
    {
        manager = std::make_shared<CCachedPictureManager>();
        shared = manager;
    }

    return manager;
}

CCachedPicture* CCachedPictureManager::Acquire (int16_t id)
{
    if (fPictures == nullptr)
    {
        fPictures.reset (new (std::nothrow) PtrArray<CCachedPicture>());

        if (fPictures == nullptr)
            return nullptr;
    }

    auto* picture = FindById (id);

    if (picture == nullptr)
    {
        // The unique_ptr keeps ownership until the list has the picture, so a throw from Add leaks
        // nothing.
        std::unique_ptr<CCachedPicture> created (new (std::nothrow) CCachedPicture());
        ThrowIfNull (created.get());
        fPictures->Add (created.get());
        picture = created.release();
    }

    picture->AddUse();
    return picture;
}

void CCachedPictureManager::Release (CCachedPicture* picture)
{
    if (picture == nullptr || fPictures == nullptr)
        return;

    for (auto* cached : *fPictures)
    {
        // Only addresses are compared, so a pointer the cache does not hold is never dereferenced.
        if (cached == picture)
        {
            if (picture->RemoveUse() == 0)
            {
                fPictures->Remove (picture);
                delete picture;
            }

            // The list has changed under the loop by now, so the iteration must not continue.
            return;
        }
    }
}

int32_t CCachedPictureManager::GetCount() const
{
    return fPictures != nullptr ? fPictures->Count() : 0;
}

CCachedPicture* CCachedPictureManager::FindById (int16_t id) const
{
    if (fPictures == nullptr || id == -1)
        return nullptr;

    for (auto* picture : *fPictures)
        if (picture->GetResourceId() == id)
            return picture;

    return nullptr;
}

CCachedPicture* CCachedPictureManager::AcquireLoaded (int16_t id)
{
    auto* picture = Acquire (id);
    ThrowIfNull (picture);

    // A new picture has id -1 and a single use, which lets Load fill it.
    if (picture->GetResourceId() != id)
    {
        try
        {
            picture->Load (id);
        }
        catch (...)
        {
            Release (picture);
            throw;
        }
    }

    return picture;
}

CCachedPicture* CCachedPictureManager::Exchange (CCachedPicture* held, int16_t id)
{
    if (held != nullptr && id != -1 && held->GetResourceId() == id)
        return held;

    // Going from 128 to 129 acquires 129 before 128 loses its use.
    auto* picture = id != -1 ? AcquireLoaded (id) : nullptr;
    Release (held);
    return picture;
}
