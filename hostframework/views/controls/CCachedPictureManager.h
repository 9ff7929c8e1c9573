#pragma once

#include "util/PtrArray.h"
#include "views/controls/CCachedPicture.h"

#include <cstdint>
#include <memory>

//==============================================================================
/** The process-wide cache of pictures, shared by resource id with a count of users.

    Picture views share one manager through GetShared: each view keeps the shared
    pointer for as long as it lives, so the manager outlives every view that may
    still ask it for a picture, whether or not the views hold pictures at the time.

    Host user-interface thread only.
*/
class CCachedPictureManager
{
public:
    CCachedPictureManager() = default;
    CCachedPictureManager (const CCachedPictureManager&) = delete;
    CCachedPictureManager& operator= (const CCachedPictureManager&) = delete;

    /** Destroys every picture still cached. */
    virtual ~CCachedPictureManager();

    /** The manager that the views share: the one a holder keeps alive, else a new one. */
    static std::shared_ptr<CCachedPictureManager> GetShared();

    /** The cached picture loaded from `id`, with one more user; else a new, unloaded
        picture with one user, which the caller loads (AcquireLoaded does both). Null
        when the cache cannot be created.
    */
    virtual CCachedPicture* Acquire (int16_t id);

    /** One user less for `picture`; the last one destroys it. A picture the cache
        does not hold is ignored.
    */
    virtual void Release (CCachedPicture* picture);

    /** How many pictures the cache holds. */
    virtual int32_t GetCount() const;

    /** The first cached picture loaded from `id`; null when none. An unloaded
        picture is never found, so it is never shared.
    */
    CCachedPicture* FindById (int16_t id) const;

    /** Acquire, and Load when the picture is new. A picture whose resource is
        missing is returned unloaded; no picture at all throws -7053.
    */
    CCachedPicture* AcquireLoaded (int16_t id);

    /** Gives up `held` (null: none) for the picture of `id` (-1: none), which is
        acquired and loaded first, so that a failure leaves `held` held. A picture
        already loaded from `id` is kept. Answers the picture now held.
    */
    CCachedPicture* Exchange (CCachedPicture* held, int16_t id);

private:
    std::unique_ptr<PtrArray<CCachedPicture>> fPictures;
};
