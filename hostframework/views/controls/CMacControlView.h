#pragma once

#include "views/base/CCustomView.h"

#include "host_extension/HostControls.h"

#include <cstdint>
#include <string>

//==============================================================================
/** A native control of the host's toolbox in a view. The control exists only while
    the view is attached to a port: attaching makes it (in the port's window, at
    the frame, hidden until the first paint), detaching or destroying the view
    disposes of it, and moving the view moves it.

    Subclasses say which control they are (GetProcId) or make it themselves
    (CreateControl).
*/
class CMacControlView : public CCustomView
{
public:
    static constexpr std::size_t kMaxTitleLength = 255;

    CMacControlView() = default;
    ~CMacControlView() override;

    /** After the base's list: exactly ("title", minimum, maximum, value), the numbers
        each within 16 bits.
    */
    void ReadDescription (CViewDescriptionParser& parser) override;

    /** The host's kind of control; this class has none (-7400). */
    virtual int16_t GetProcId();

    /** A new native control for the attached port's window; null when the host has
        none to give.
    */
    virtual HostExt::ControlHandle CreateControl();

    /** Attaches the control to the port (a control of an earlier port is disposed of
        first), or disposes of it when `port` is null. A control the host cannot
        make throws -7053.
    */
    void SetPort (GrafPtr port) override;

    /** Shows the control on the first paint after attaching, draws it on later ones. */
    void PaintContent (const Rect& area) override;
    void OffsetBy (int16_t dh, int16_t dv) override;
    void HandleMouseDown (const EventRecord* event) override;

    /** The title, cut at 255 characters; the P forms are length-prefixed. */
    void SetTitle (const std::string& title);
    void SetTitleP (const unsigned char* title);
    const std::string& GetTitle() const noexcept { return fTitle; }
    void GetTitleP (unsigned char* title) const;

    int16_t GetMinimum() const noexcept         { return fMinimum; }
    void SetMinimum (int16_t minimum) noexcept  { fMinimum = minimum; }
    int16_t GetMaximum() const noexcept         { return fMaximum; }
    void SetMaximum (int16_t maximum) noexcept  { fMaximum = maximum; }
    int16_t GetValue() const noexcept           { return fValue; }
    void SetValue (int16_t value) noexcept      { fValue = value; }

    HostExt::ControlHandle GetControl() const noexcept { return fControl; }

private:
    void DisposeControl() noexcept;

    HostExt::ControlHandle fControl = nullptr;
    std::string fTitle;
    int16_t fMinimum = 0;
    int16_t fMaximum = 1;
    int16_t fValue = 0;
    uint8_t fFirstPaint = 1;
};
