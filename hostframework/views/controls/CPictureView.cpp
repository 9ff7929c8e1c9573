/*
 * Holds up to six pictures from the shared cache, a main one and a companion for each look, and
 * paints the main one that suits the view's state. Descriptions and callers both go through
 * SetPicture, which trades the held pictures by way of Exchange. Each non-null slot is given back
 * to the cache once, by a later exchange or by the destructor.
 */
#include "views/controls/CPictureView.h"

#include "util/ErrorChecks.h"
#include "views/controls/DescriptionTokens.h"

#include <limits>
#include <new>

namespace
{
    bool isLook (int16_t look)
    {
        return look >= 0 && look < CPictureView::kLooks;
    }
}

CCustomView* CPictureView::Create()
{
    return new (std::nothrow) CPictureView();
}

CPictureView::CPictureView()
    : fManager (CCachedPictureManager::GetShared())
{
}

CPictureView::~CPictureView()
{
    // The cache is still there for these calls, as fManager is destroyed only after this body.
    for (int look = 0; look < kLooks; ++look)
    {
        fManager->Release (fPictures[look]);
        fManager->Release (fCompanions[look]);
    }
}

//==============================================================================
void CPictureView::ReadDescription (CViewDescriptionParser& parser)
{
    CCustomView::ReadDescription (parser);
    const auto& list = parser.TakeNextList();
    // An odd count would leave a keyword without its value and list[i + 1] past the end. An empty
    // list passes and sets nothing.
    ThrowIfFalse (list.size() % 2 == 0 ? 1 : 0);

    using namespace DescriptionTokens;

    for (std::size_t i = 0; i < list.size(); i += 2)
    {
        const auto& keyword = list[i];
        const auto& value = list[i + 1];
        int16_t look = -1;

        if (IsKeyword (keyword, "normal"))
            look = kNormal;
        else if (IsKeyword (keyword, "clicked"))
            look = kClicked;
        else if (IsKeyword (keyword, "disabled"))
            look = kDisabled;

        // An unknown keyword leaves the look at -1 and is refused here, even when an ignored
        // string follows it.
        ThrowIfFalse (isLook (look) ? 1 : 0);

        if (IsString (value))
            continue;

        ThrowIfFalse (IsInteger (value) && value.value >= std::numeric_limits<int16_t>::min()
                      && value.value <= std::numeric_limits<int16_t>::max() ? 1 : 0);
        SetPicture (look, static_cast<int16_t> (value.value));
    }
}

//==============================================================================
int16_t CPictureView::CompanionId (int16_t id) noexcept
{
    // The last id with a companion is 32767 - 10000 = 22767, whose companion is 32767; 22768 has
    // none.
    if (id == kNoPicture || id > std::numeric_limits<int16_t>::max() - kCompanionOffset)
        return kNoPicture;

    return static_cast<int16_t> (id + kCompanionOffset);
}

CCachedPicture* CPictureView::Exchange (CCachedPicture* held, int16_t id)
{
    auto* picture = fManager->Exchange (held, id);

    // The cache can answer with an entry that carries no picture id. It is given back at once, so
    // that null is the one sign of an empty slot.
    if (picture != nullptr && picture->GetResourceId() == kNoPicture)
    {
        fManager->Release (picture);
        return nullptr;
    }

    return picture;
}

void CPictureView::SetPicture (int16_t look, int16_t id)
{
    ThrowIfFalse (isLook (look) ? 1 : 0);
    fPictures[look] = Exchange (fPictures[look], id);
    fCompanions[look] = Exchange (fCompanions[look], CompanionId (id));
    InvalidateFrame();
}

int16_t CPictureView::GetPictureId (int16_t look)
{
    if (! isLook (look) || fPictures[look] == nullptr)
        return kNoPicture;

    return fPictures[look]->GetResourceId();
}

CCachedPicture* CPictureView::GetCompanionPicture (int16_t look) const
{
    return isLook (look) ? fCompanions[look] : nullptr;
}

CCachedPicture* CPictureView::GetCurrentPicture()
{
    // A look without a picture falls through to the next test, so a view that is pressed but not
    // clickable shows its clicked picture when it has no disabled one.
    if (! IsClickable() && fPictures[kDisabled] != nullptr)
        return fPictures[kDisabled];

    if (IsPressed() && fPictures[kClicked] != nullptr)
        return fPictures[kClicked];

    return fPictures[kNormal];
}

void CPictureView::PaintContent (const Rect&)
{
    // The drawing bracket that paints the view clips to the area being painted.
    if (auto* picture = GetCurrentPicture())
        picture->Draw (GetFrameRect());
}

void CPictureView::SetClickable (bool clickable)
{
    // Leaving early spares a redraw when the state, and so the look, stays the same.
    if (clickable == IsClickable())
        return;

    CCustomView::SetClickable (clickable);
    Invalidate (nullptr);
}
