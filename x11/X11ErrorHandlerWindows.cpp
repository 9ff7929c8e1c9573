#include "X11ErrorHandler.h"

bool installLenientXErrorHandler()
{
    // Windows has no X display whose errors could end the process.
    return false;
}
