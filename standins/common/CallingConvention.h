#pragma once

/** The calling convention of the platform's functions that are bound by decorated
    names ("_FicGetMaximumNativeQuantum@0", "_FicCreatePlugInSpec@16": standard
    call, and the bytes of arguments the callee takes off the stack) and of a
    module's entry. Windows uses standard call there, which a 32-bit build would
    otherwise not; there, a caller that passes another number of arguments than the
    callee takes corrupts its stack. This build has one convention only.
*/
#if defined (_WIN32)
 #define TENVARO_STDCALL __stdcall
#else
 #define TENVARO_STDCALL
#endif
