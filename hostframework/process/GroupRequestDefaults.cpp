/*
 * Fills a caller's buffer with the fallback manufacturer name, cut to the length the caller
 * allows.
 */
#include "process/GroupRequestDefaults.h"

#include "util/NameText.h"
#include "util/PString.h"

void WriteDefaultManufacturerName (int32_t maxLength, char* name)
{
    if (name == nullptr)
        return;

    auto* text = reinterpret_cast<unsigned char*> (name);
    // The length byte is zeroed first so that the append starts from an empty text.
    text[0] = 0;
    PStringAppendText (PickNameVariant ("Other", maxLength), text, maxLength);
}
