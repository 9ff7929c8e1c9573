#pragma once

#include <cstdint>

//==============================================================================
/** One automatable parameter of an instance, as the host sees it.

    The host knows a control's value only as a signed 32-bit number over the whole
    range (0x80000000 to 0x7FFFFFFF). Each kind of control maps its own notion of
    value onto that range, writes it as text of a given maximum length, reads typed
    text back, and says which keys may be typed.

    Controls live in their instance's 1-based control list, which owns them. The
    virtual operations are in the order the host's control requests use them; every
    text operation writes into a buffer of `maxLength` + 1 bytes and writes nothing
    when `maxLength` is negative.
*/
class CPluginControl
{
public:
    /** The value of a control that was never set. */
    static constexpr int32_t kUnsetValue = INT32_MIN;

    CPluginControl() = default;
    CPluginControl (const CPluginControl&) = delete;
    CPluginControl& operator= (const CPluginControl&) = delete;

    virtual int32_t GetId() const = 0;
    virtual int32_t GetDefaultValue() const = 0;
    virtual void SetDefaultValue (int32_t value);
    virtual int32_t GetNumSteps() const = 0;

    /** The host value of typed text. */
    virtual int32_t ConvertStringToValue (const char* text) const = 0;

    /** Whether the character may be typed into the control's text. */
    virtual bool IsKeyValid (char key) const = 0;

    /** The control's name for a display of `maxLength` characters. */
    virtual void GetNameOfLength (char* text, int32_t maxLength, int32_t controller) const = 0;

    virtual int32_t GetExtraInfo() const = 0;
    virtual int32_t GetOrientation() const = 0;
    virtual bool IsContinuous() const = 0;

    /** The text of a host value, at most `maxLength` characters. */
    virtual void GetValueString (char* text, int32_t maxLength, int32_t value) const = 0;

    virtual bool IsAutomatable() const = 0;

    virtual ~CPluginControl();

    int32_t GetValue() const noexcept { return fValue; }
    void SetValue (int32_t value) noexcept { fValue = value; }

private:
    int32_t fValue = kUnsetValue;
};
