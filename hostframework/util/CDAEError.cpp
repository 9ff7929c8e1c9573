#include "util/CDAEError.h"

// Defined here so that the class's vtable and type information live in one place.
CDAEError::~CDAEError() = default;
