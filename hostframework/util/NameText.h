#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

//==============================================================================
/** Names as the host asks for them: a list of variants of one name, separated by
    "\n" and longest first ("Master Bypass\nMastrByp\nMByp\nByp"), from which a
    caller takes the first variant that fits its length limit.
*/

/** The first variant of `variants` no longer than `maxLength`; when none fits, the
    last variant cut to `maxLength`. A null list gives an empty text.
*/
std::string PickNameVariant (const char* variants, int32_t maxLength);

/** The same, written into `destination`, which holds `maxLength` + 1 bytes. A
    negative `maxLength` writes nothing.
*/
void PickNameVariant (char* destination, const char* variants, int32_t maxLength);

/** Numbers a name, as instance names are numbered: the text is cut to 10
    characters and a blank appended; of the number's digits, at most 3 minus the
    length so far are appended, or all of them when that count is negative.
    Writes into `text` at most `capacity` - 1 characters and a terminator.
*/
void AppendNumberToName (char* text, std::size_t capacity, int32_t number);

/** PickNameVariant as a length-prefixed name in `name`, which holds `maxLength` + 1
    bytes: how a group or a type answers the host's name requests. -7053 for a null
    name, else 0.
*/
int32_t WriteNameVariant (const char* variants, int32_t maxLength, char* name);
