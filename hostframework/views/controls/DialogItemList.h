#pragma once

#include "host_extension/HostExtension.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

//==============================================================================
/** The kind of a dialog item: bits 2-6 of its type byte. */
enum EDialogItemKind : uint8_t
{
    kDialogItemPlain      = 0,
    kDialogItemControl    = 4,
    kDialogItemStaticText = 8,
    kDialogItemEditText   = 16,
    kDialogItemIcon       = 32,
    kDialogItemPicture    = 64
};

/** The kind of a control item: the low two bits of its type byte. */
enum EDialogControlKind : uint8_t
{
    kDialogControlButton      = 0,
    kDialogControlCheckBox    = 1,
    kDialogControlRadioButton = 2,
    kDialogControlResource    = 3
};

/** One record of a dialog item list ('DITL'), from which an item-list view builds
    one view.
*/
struct SDialogItem
{
    /** The type byte as it stands, for a view that reads it itself. */
    uint8_t type = 0;

    EDialogItemKind kind = kDialogItemPlain;

    /** Control items only; kDialogControlButton for the other kinds. */
    EDialogControlKind controlKind = kDialogControlButton;

    /** Bit 7 of the type byte clear. */
    bool isClickable = true;

    /** Relative to the item list's top-left corner. */
    HostExt::Rect rect {};

    /** The data bytes as they stand: a control's or a text item's title, or a view
        description starting with '!'.
    */
    std::string text;

    /** The first two data bytes of icons, pictures and resource controls; -1 for
        the other kinds.
    */
    int16_t resourceId = -1;
};

//==============================================================================
/** Every record of a dialog item list of `size` bytes: a 16-bit count (records
    less one), then per record 4 unread bytes, the rect, the type byte, the data
    length n, n data bytes and a pad byte when n is odd.

    Nothing is read beyond `size`: a list whose count is below -1, whose records or
    data run past the end, that holds an unknown kind, or whose icon, picture or
    resource control lacks its two id bytes is refused with -7400.
*/
std::vector<SDialogItem> ReadDialogItemList (const uint8_t* bytes, std::size_t size);

/** Item list `id` of the plug-in's resource file, read as above; -7053 when the file
    has none.
*/
std::vector<SDialogItem> LoadDialogItemList (int16_t id);
