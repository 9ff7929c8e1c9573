#pragma once

#include "views/base/CCustomView.h"
#include "views/controls/CCachedPictureManager.h"

#include <cstdint>
#include <memory>

//==============================================================================
/** A picture per look (kind "Picture"): normal, clicked (while pressed) and
    disabled (while not clickable), each with a companion picture of the resource
    id + 10000. Pictures come from the shared cache, which every picture view keeps
    alive for as long as it lives.

    Changing a look's picture gives the old one back to the cache and takes the
    new one from it, so views that share the old picture keep showing it. A
    picture the resource file lacks counts as none.
*/
class CPictureView : public CCustomView
{
public:
    enum ELook : int16_t
    {
        kNormal = 0,
        kClicked = 1,
        kDisabled = 2
    };

    static constexpr int kLooks = 3;
    static constexpr int16_t kNoPicture = -1;
    static constexpr int16_t kCompanionOffset = 10000;

    static CCustomView* Create();

    CPictureView();
    ~CPictureView() override;

    /** After the base's list: pairs of "normal", "clicked" or "disabled" and a picture
        id (or a string, which is ignored).
    */
    void ReadDescription (CViewDescriptionParser& parser) override;

    /** Shows picture `id` (kNoPicture: none) for `look`; a look outside 0..2 is
        refused with -7400.
    */
    virtual void SetPicture (int16_t look, int16_t id);

    /** The id the look shows; kNoPicture without one. */
    virtual int16_t GetPictureId (int16_t look);

    /** The disabled picture while not clickable, the clicked one while pressed, when
        the view has them; else the normal one. Null without any.
    */
    virtual CCachedPicture* GetCurrentPicture();

    CCachedPicture* GetCompanionPicture (int16_t look) const;

    /** The id of the companion of picture `id`; kNoPicture for none or when it would
        not fit in 16 bits.
    */
    static int16_t CompanionId (int16_t id) noexcept;

    void PaintContent (const Rect& area) override;
    void SetClickable (bool clickable) override;

private:
    /** Exchanges `held` for picture `id`, keeping only a picture that loaded. */
    CCachedPicture* Exchange (CCachedPicture* held, int16_t id);

    std::shared_ptr<CCachedPictureManager> fManager;
    CCachedPicture* fPictures[kLooks] {};
    CCachedPicture* fCompanions[kLooks] {};
};
