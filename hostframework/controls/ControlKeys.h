#pragma once

//==============================================================================
/** Keys that every control's text entry accepts besides its characters: the host
    sends backspace and the two arrow keys as these codes.
*/
constexpr char kKeyBackspace  = 8;
constexpr char kKeyArrowLeft  = 28;
constexpr char kKeyArrowRight = 29;

inline bool IsDigitKey (char key) noexcept { return key >= '0' && key <= '9'; }

inline bool IsEditingKey (char key) noexcept
{
    return key == kKeyBackspace || key == kKeyArrowLeft || key == kKeyArrowRight;
}
