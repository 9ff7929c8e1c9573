/*
 * Copies names into host strings of limited room, preferring a variant that fits.
 */
#include "plugin_api/CPlugInNameList.h"

#include <algorithm>
#include <cstring>

void CopyToPlugInText (SPlugInText* out, const std::string& value)
{
    // A negative capacity would turn into a huge length in the cast below.
    if (out == nullptr || out->text == nullptr || out->capacity < 0)
        return;

    const auto length = std::min (value.size(), static_cast<std::size_t> (out->capacity));
    std::memcpy (out->text, value.data(), length);
    out->text[length] = '\0';
}

void CPlugInNameList::Add (const std::string& variant)
{
    fVariants.push_back (variant.substr (0, kVariantCapacity));
}

void CPlugInNameList::PickInto (SPlugInText* out) const
{
    CopyToPlugInText (out, {});

    if (out == nullptr)
        return;

    for (const auto& variant : fVariants)
    {
        CopyToPlugInText (out, variant);

        // At capacity 5, a variant of 6 characters is cut to 5 and the loop goes on; one of 3
        // replaces it and ends the search.
        if (static_cast<int64_t> (variant.size()) < out->capacity)
            return;
    }
}
