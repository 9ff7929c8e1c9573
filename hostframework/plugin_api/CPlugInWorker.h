#pragma once

#include "plugin_api/CSet.h"

#include <cstdint>

class CPlugIn;
class CPlugInData;
class CPlugInPort;

/** A real-time routine the host engine calls once per block with its instance
    record and its context record; it answers a 32-bit result.
*/
using PlugInWorkerRoutine = int32_t (*) (HostSlot* instanceRecord, HostSlot* context);

//==============================================================================
/** One real-time routine of a plug-in, with the data objects and ports it works
    on and its name (a length-prefixed string the worker does not own). It joins
    its plug-in's worker set and registers as a worker, and leaves both when
    destroyed, which must be before its plug-in goes.
*/
class CPlugInWorker
{
public:
    CPlugInWorker (CPlugIn* owner, PlugInWorkerRoutine routine, const unsigned char* name);
    CPlugInWorker (const CPlugInWorker&) = delete;
    CPlugInWorker& operator= (const CPlugInWorker&) = delete;

    virtual ~CPlugInWorker();

    /** Sends [1, routine, 4, data objects, inputs, outputs, the fourth set, name,
        data word].
    */
    virtual int32_t PublishToHost();

    CSet<CPlugInData>& GetDataSet() noexcept     { return fData; }
    CSet<CPlugInPort>& GetInputSet() noexcept    { return fInputs; }
    CSet<CPlugInPort>& GetOutputSet() noexcept   { return fOutputs; }

    PlugInWorkerRoutine GetRoutine() const noexcept { return fRoutine; }
    void SetRoutine (PlugInWorkerRoutine routine) noexcept { fRoutine = routine; }

private:
    CSet<CPlugInData> fData;
    CSet<CPlugInPort> fInputs;
    CSet<CPlugInPort> fOutputs;
    CSet<CPlugInPort> fFourth;
    CPlugIn* fOwner;
    PlugInWorkerRoutine fRoutine;
    const unsigned char* fName;
    HostSlot fDataWord = 0;
};
