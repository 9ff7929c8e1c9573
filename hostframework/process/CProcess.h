#pragma once

#include "controls/CPluginControl.h"
#include "process/CProcessRequestDefaults.h"
#include "process/IProcessView.h"
#include "process/ProcessSharedData.h"
#include "abi/SFicPlugInSpec.h"
#include "util/PtrArray.h"

#include <cstdint>
#include <string>
#include <vector>

class CProcessType;

//==============================================================================
/** One live plug-in instance: its controls (a 1-based list it owns), its place in
    its type (type number and instance id), its names in the host's shared-data
    service for automation, the plug-in spec the host hands it, and an answer to
    every request the host makes of an instance.

    Requests with a bad control index never fail: they answer 0, an empty text or
    the fallback each states; only GetControl and AddControl throw.

    Unless the module is headless (IsHeadless: the host opened it through
    WinPlugInOpen and shows no window), an instance has a view, which CreateView makes (here the
    framework's dialog view of the instance's dialog resource), which it owns and
    to which it passes the host's window requests; a headless instance has none,
    and every view request gives its answer for an instance without a view.

    While the group's shared-data object exists, control changes and touches go
    to the host as tokens (SdsControlToken) and the host's tokens are drained on
    its idle calls, through the instance's ProcessSharedData; without it, changes
    take the direct path.
*/
class CProcess : public CProcessRequestDefaults
{
public:
    /** The longest control name the host asks for; its buffers hold one more byte. */
    static constexpr int32_t kControlNameLength = 31;

    CProcess();
    ~CProcess() override;

    /** Makes and initialises the view unless headless (no view throws -7053; a
        view whose initialisation throws is deleted and the error passed on), then
        reserves the shared-data names and listeners when the group's shared-data
        object exists; a refusal by the host is thrown as its status. Whatever
        was taken before the refusal is given back by Uninitialize.
    */
    virtual void Initialize();

    /** Gives back the listeners and names and deletes the view; safe to call more
        than once.
    */
    virtual void Uninitialize();

    /** The view Initialize gives the instance: null when headless, else the
        framework's dialog view of GetDialogId.
    */
    virtual IProcessView* CreateView();

    /** The dialog resource ('DLOG') the default view is built from. */
    static constexpr uint16_t kDefaultDialogId = 1;
    virtual uint16_t GetDialogId()   { return kDefaultDialogId; }

    /** No window and no view: the host opened the module through WinPlugInOpen,
        or the module's user interface is suppressed (IsUserInterfaceSuppressed).
    */
    static bool IsHeadless() noexcept;

    IProcessView* GetView() const noexcept    { return fView.get(); }

    virtual void SetOwner (CProcessType* type)  { fOwner = type; }
    CProcessType* GetOwner() const noexcept     { return fOwner; }

    virtual void SetTypeNumber (int16_t number) { fTypeNumber = number; }
    virtual int32_t GetTypeNumber() const       { return fTypeNumber; }
    virtual void SetId (int16_t id)             { fId = id; }
    virtual int32_t GetId() const               { return fId; }

    virtual void SetHostWordA (int32_t value)   { fHostWordA = value; }
    virtual int32_t GetHostWordA() const        { return fHostWordA; }
    virtual void SetHostWordB (int32_t value)   { fHostWordB = value; }
    virtual int32_t GetHostWordB() const        { return fHostWordB; }

    /** Type-wide values the type passes on. */
    virtual void SetSampleRate (int32_t sampleRate)         { fSampleRate = sampleRate; }
    virtual void SetTypeWord2 (int32_t)                     {}
    virtual void SetTimeCodeInfo (const SFicTimeCodeInfo& info) { fTimeCode = info; }
    virtual void SetInstanceWord (int32_t, int32_t second)  { fInstanceWord = second; }
    int32_t GetSampleRate() const noexcept                  { return fSampleRate; }
    int32_t GetTimeCodeInfoA() const noexcept               { return fTimeCode.first; }
    int32_t GetTimeCodeInfoB() const noexcept               { return fTimeCode.second; }

    /** The two type-wide flags of selectors 69 and 72, passed on by the type; nothing here. */
    virtual int32_t SetTypeFlagA (bool)                     { return 0; }
    virtual int32_t SetTypeFlagB (bool)                     { return 0; }

    void SetInstanceFlagByte (uint8_t flag) noexcept        { fFlagByte = flag; }
    uint8_t GetInstanceFlagByte() const noexcept            { return fFlagByte; }
    uint8_t IsActive() const noexcept                       { return fIsActive; }
    void SetActiveFlag (bool active) noexcept               { fIsActive = active ? 1 : 0; }

    //==============================================================================
    /** Appends a control, which the instance owns from then on; null throws -7053. */
    void AddControl (CPluginControl* control);

    /** The control at a 1-based index; outside 1..count throws -7300. */
    CPluginControl* GetControl (int32_t index) const;
    int32_t GetNumControls() const noexcept   { return fControls.Count(); }

    /** Whether `index` names a control: 1 <= index <= GetNumControls(). */
    bool IsValidControlIndex (int32_t index) const noexcept   { return fControls.IsValidIndex (index); }

    //==============================================================================
    /** The host's requests for an instance (selector in brackets). */
    int32_t InvalidateView (const HostExt::Rect* area) override;                             // 0
    int32_t HandleMouseDown (HostExt::EventRecord* event) override;                          // 1
    int32_t HandleKeyDown (HostExt::EventRecord* event, uint8_t* handled) override;          // 2
    int32_t Idle (HostExt::EventRecord* event) override;                                     // 3
    int32_t GetViewRect (HostExt::Rect* bounds) override;                                    // 4
    int32_t ActivateView() override;                                                        // 8
    int32_t DeactivateView() override;                                                      // 9
    int32_t SetViewPort (HostExt::GrafPtr port) override;                                   // 47
    int32_t MoveView (HostExt::Point position) override;                                    // 48
    int32_t SetInputFormat16 (int16_t format) override;                                     // 23
    int32_t SetOutputFormat16 (int16_t format) override;                                    // 24
    int32_t IsInputConnected (int32_t port, uint8_t* connected) override;                   // 27
    int32_t IsConnectedOutputPort (int32_t port, uint8_t* connected) override;              // 28
    int32_t GetNumControls (int16_t* count) override;                                       // 40
    int32_t IsControlAutomatable (int32_t index, int16_t* automatable) override;            // 41
    int32_t GetControlNumSteps (int32_t index, int32_t* steps) override;                    // 42
    int32_t GetControlName (int32_t index, char* name) override;                            // 44
    int32_t GetControlValue (int32_t index, int32_t* value) override;                       // 45
    int32_t PostControlValue (int32_t index, int32_t value) override;                       // 46
    int32_t GetChunkID (int32_t index, uint32_t* chunkId) override;                         // 63
    int32_t GetChunkName (uint32_t chunkId, uint8_t* name) override;                        // 64
    int32_t GetChunkSize (uint32_t chunkId, int32_t* size) override;                        // 65
    int32_t GetChunk (uint32_t chunkId, SFicPlugInChunk* chunk) override;                   // 66
    int32_t SetChunk (uint32_t chunkId, SFicPlugInChunk* chunk) override;                   // 67
    int32_t GetLatency16 (int16_t* latency) override;                                       // 80
    int32_t PostControlValueDelta (int32_t index, int32_t delta) override;                  // 81
    int32_t GetControlExtraInfo (int32_t index, int32_t* extraInfo) override;               // 82
    int32_t GetSdsName (void** name) override;                                              // 85
    int32_t GetControlSdsId (int32_t index, void** sdsId) override;                         // 86
    int32_t IsControlContinuous (int32_t index, int32_t* isContinuous) override;            // 88
    int32_t GetControlOrientation (int32_t index, int32_t* orientation) override;           // 89
    int32_t GetConnectionFormat (int16_t index, int16_t direction, char* format) override;  // 94
    int32_t SetConnectionFormat (int16_t index, int16_t direction, const char* format) override; // 95
    int32_t SetControlValue (int32_t index, int32_t value) override;                        // 99
    int32_t SetControlValueDelta (int32_t index, int32_t delta) override;                   // 100
    int32_t ReservedDSPPair (int32_t first, int32_t second) override;                       // 102
    int32_t ReservedDSPQuery (int16_t first, int32_t second, int32_t* answer) override;     // 103
    int32_t ReservedDSPWordA (int32_t* answer) override;                                    // 104
    int32_t ReservedDSPWordB (int32_t* answer) override;                                    // 105
    int32_t GetControlDefaultValue (int32_t index, int32_t* value) override;                // 109
    int32_t GetChangeCount (int32_t* count) override;                                       // 110
    int32_t GetNumPages (uint32_t controller, int16_t slotCount) override;                  // 120
    int32_t CompareChunk (SFicPlugInChunk* chunk, uint8_t* isEqual) override;               // 128
    int32_t HasPageTable (uint32_t controller, int16_t slotCount) override;                 // 129
    int32_t SetListenerWord (int32_t value) override;                                       // 130
    int32_t GetOwnerFlags (uint32_t mask, uint32_t* flags) override;                        // 135
    int32_t SetPlugInSpec (SFicPlugInSpec* spec) override;                                  // 139
    int32_t GetPlugInSpec (SFicPlugInSpec* spec) override;                                  // 140
    int32_t GetLatency (int32_t* latency) override;                                         // 145
    int32_t ReservedInstanceDataA (void* data) override;                                    // 168
    int32_t ReservedFileListsA (SFileList* first, SFileList* second) override;              // 169
    int32_t ReservedFileListsB (SFileList* first, SFileList* second) override;              // 170
    int32_t GetHostUnknown (IHostUnknown** unknown) override;                               // 172
    int32_t ReservedInstanceNotice() override;                                              // 173

    //==============================================================================
    /** Control operations the views and the adapter use. */
    virtual int32_t ConvertStringToControlValue (int32_t index, int32_t* value, const char* text);
    virtual int32_t IsControlKeyValid (int32_t index, char key, uint8_t* isValid);

    /** The value's text as a length-prefixed string of at most `maxLength` characters. */
    virtual int32_t GetControlValueString (int32_t index, int32_t value, unsigned char* text, int32_t maxLength);

    /** The control's name for a display of `maxLength` characters; the out word is 0. */
    int32_t GetControlNameOfLength (int32_t index, char* text, int32_t maxLength, uint32_t controller, int16_t* answer) override; // 131

    /** The value's text, at most `length` characters; a length of 100 or more is
        taken less 100. A negative length writes nothing.
    */
    int32_t GetControlValueStringOfLength (int32_t index, int32_t value, char* text, int32_t length) override; // 90

    /** The name under which a control's shared-data name is reserved (32 bytes). */
    virtual int32_t GetControlSdsName (int32_t index, char* text);
    virtual int32_t SetControlDefaultValue (int32_t index, int32_t value);

    /** Writes the control's four-character key. For an index that is no control,
        the id of the first view under the root of the instance's view that shows
        control `index`; 'NONE' and -7300 when there is none (or no view).
    */
    virtual int32_t GetControlKey (int32_t index, int32_t* key);

    /** Called after a control's value was stored; nothing here. */
    virtual void ControlValueChanged (int32_t index);

    /** A control's value changed: the editors of its view show it; no view, nothing to do. */
    virtual void RefreshControlView (int32_t index, int32_t value);

    /** A control view's highlight flag and colour (its first highlight number); 0
        and 0 without a view for the control.
    */
    int32_t GetControlHighlight (int32_t index, int16_t* isHighlighted, int16_t* colour) override;          // 126
    int32_t SetControlHighlightState (int32_t index, int16_t isHighlighted, int16_t colour) override;       // 127

    /** The control of the editor under the point; 0 when there is none. */
    int32_t GetControlIndexAtPoint (HostExt::Point where, int32_t* index) override;                          // 87

    /** Highlights a control's view on a control surface's request; no view, nothing to do. */
    virtual void SetControlHighlight (int32_t index, uint8_t on, int16_t first, int16_t second, const void* data);

    /** Gesture reporting: nested touches send one touch token and one release token. */
    virtual int32_t TouchControl (int32_t index);
    virtual int32_t ReleaseControl (int32_t index);

    /** A token the drain does not know; 0 here. */
    virtual int32_t HandleUnknownToken (const uint8_t* token);

    /** The idle work: drains the host's tokens for up to 2 ticks, then lets the
        host's personality layer run; nothing at all without a shared-data object.
    */
    virtual void DrainTokens();

    /** The control index on a controller's page and slot; -1 without a record, 0
        for a page or slot outside it.
    */
    virtual int32_t GetPageControl (uint32_t controller, int16_t slotCount, int16_t page, int16_t slot);

    //==============================================================================
    /** The shared-data names and listeners (each 0 or the host's status). */
    virtual int32_t ReserveSdsName (int32_t parent);
    virtual int32_t ReserveControlSdsNames();
    virtual int32_t CreateSdsListener();
    virtual int32_t FreeSdsName();
    virtual int32_t FreeControlSdsNames();
    virtual void DeleteSdsListener();

    /** The text before "/Inst<n>" in the instance's shared-data name. */
    virtual std::string GetSdsBaseName();

    /** The control's shared-data id; 0 for a bad index or without one. */
    int32_t GetControlSdsIdOf (int32_t index) const noexcept;

    /** The change count after one more change: it wraps from 0x7FFFFFFF to 0 and so
        never turns negative (a negative count is never reported to the host).
    */
    static int32_t NextChangeCount (int32_t count) noexcept;

protected:
    virtual bool CanSetInputFormat()  { return false; }
    virtual bool CanSetOutputFormat() { return false; }

    /** The type's cached page table for the controller, data and two zero bytes; null without one. */
    virtual const std::vector<uint8_t>* GetPageTableData (uint32_t controller);

    /** The instance's name id in the host's shared-data service; 0 without one. */
    int32_t GetSdsNameId() const noexcept   { return fSharedData.GetName(); }

    /** Deletes the view now, for a subclass whose view needs what the subclass
        owns and which goes before this class's part of the instance.
    */
    void DeleteView() noexcept   { fView.reset(); }

private:
    int32_t AddDelta (int32_t index, int32_t delta);

    /** The view that shows control `index`, found by the control's key; null
        without a view, a key, or a control value view with that id.
    */
    IControlValueView* FindControlValueView (int32_t index);

    CProcessType* fOwner = nullptr;
    int16_t fTypeNumber = -1;
    int16_t fId = -1;
    int32_t fHostWordA = 0;
    int32_t fHostWordB = 0;
    uint16_t fInputFormat = 0;
    uint16_t fOutputFormat = 0;
    int32_t fSampleRate = 44100;
    int32_t fInstanceWord = 0;
    int32_t fChangeCount = 0;
    uint8_t fFlagByte = 0;
    SFicTimeCodeInfo fTimeCode { 5, 0 };
    ProcessSharedData fSharedData { *this };
    int32_t fListenerWord = 0;
    uint8_t fIsActive = 0;

protected:
    SFicPlugInSpec fSpec {};

private:
    PtrArray<CPluginControl> fControls;
    std::unique_ptr<IProcessView> fView;
};
