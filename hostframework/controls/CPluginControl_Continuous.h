#pragma once

#include "controls/CPluginControl.h"
#include "controls/ContinuousValueText.h"

#include <string>

//==============================================================================
/** A real-valued control between a minimum and a maximum, shown with a number of
    decimals, a unit and the unit prefixes of its table.

    The curve between numbers and host values is left to a subclass: it supplies
    DoubleToValue, ValueToDouble and the number of steps.
*/
class CPluginControl_Continuous : public CPluginControl
{
public:
    /** The prefix table is not copied: it must outlive the control (a static table). */
    CPluginControl_Continuous (int32_t id, const char* nameVariants, double min, double max, double defaultValue,
                               bool isAutomatable, const SPrefixEntry* prefixBegin, const SPrefixEntry* prefixEnd);

    int32_t GetId() const override { return fId; }
    int32_t GetDefaultValue() const override;
    void SetDefaultValue (int32_t value) override;

    /** The value of typed text such as "12 kHz"; throws kStatus_Unexpected (-7401) for text
        that cannot be read.
    */
    int32_t ConvertStringToValue (const char* text) const override;

    /** Digits, '.', the characters of the prefixes and of the unit, '-', '+',
        backspace and the two arrow keys (28, 29).
    */
    bool IsKeyValid (char key) const override;

    void GetNameOfLength (char* text, int32_t maxLength, int32_t controller) const override;
    int32_t GetExtraInfo() const override    { return 0; }
    int32_t GetOrientation() const override  { return 0; }
    bool IsContinuous() const override       { return true; }
    void GetValueString (char* text, int32_t maxLength, int32_t value) const override;
    bool IsAutomatable() const override { return fIsAutomatable; }

    /** The host value of a number. */
    virtual int32_t DoubleToValue (double number) const = 0;

    /** The number of a host value. */
    virtual double ValueToDouble (int32_t value) const = 0;

    double GetValueAsDouble() const { return ValueToDouble (GetValue()); }
    double GetMin() const noexcept { return fMin; }
    double GetMax() const noexcept { return fMax; }
    void SetRange (double min, double max) noexcept;
    int32_t GetPrecision() const noexcept { return fPrecision; }
    void SetPrecision (int32_t precision) noexcept { fPrecision = precision; }
    void SetUnit (const char* unit) { fUnit = unit != nullptr ? unit : ""; }

private:
    int32_t fId;
    std::string fNameVariants;
    double fMin;
    double fMax;
    double fDefault;
    bool fIsAutomatable;
    int32_t fPrecision = 1;
    std::string fUnit;
    SPrefixTable fPrefixes;
};
