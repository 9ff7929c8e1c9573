#include "dsp_interface/DSPInterface.h"
#include "dsp_interface/DSPInterfaceSimulation.h"

#include <atomic>

namespace
{
    std::atomic<int16_t> initStatus { 0 };
}

int16_t _InitSADriver()
{
    return initStatus.load();
}

namespace DSPInterfaceSimulation
{
    void Reset()
    {
        initStatus = 0;
    }

    void SetInitSADriverStatus (int16_t status)
    {
        initStatus = status;
    }
}
