#include "dsp/CDSP.h"

CDSP::~CDSP() = default;

void CDSP::DetachDSP()
{
}
