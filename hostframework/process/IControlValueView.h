#pragma once

#include <cstdint>

class CProcess;

//==============================================================================
/** A view that shows the value of one control, as the instance that owns the
    control reaches it: the instance finds the view by the control's key and binds
    it when the host attaches a port, unbinds it when the port goes, has its editors
    take a changed value and passes on a control surface's highlight.

    The views live in a layer above the instances; this is what an instance knows
    of them.
*/
class IControlValueView
{
public:
    /** The size of a buffer that takes a highlight text and its terminator. */
    static constexpr int kHighlightTextSize = 256;

    /** Makes the view show control `index` of `process`; a null process unbinds it.
        With `notify`, the view's editors take the value at once. A view that keeps
        its own value, bound to no instance, ignores this.
    */
    virtual void SetProcessControl (CProcess* process, int32_t index, bool notify) = 0;

    /** Lets every editor of the view take the value again. */
    virtual void NotifyEditors() = 0;

    virtual void SetHighlighted (bool highlighted) = 0;

    /** `text` is a C text; the view keeps at most 255 characters of it. */
    virtual void SetHighlightInfo (int16_t first, int16_t second, const unsigned char* text) = 0;
    virtual bool IsHighlighted() = 0;
    virtual void GetHighlightInfo (int16_t* first, int16_t* second, unsigned char* text) = 0;

    /** The instance's control the view shows; 0 when it shows none. */
    virtual int32_t GetProcessControlIndex() = 0;

protected:
    ~IControlValueView() = default;
};
