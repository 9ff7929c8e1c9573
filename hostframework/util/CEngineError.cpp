#include "util/CEngineError.h"

// Defined here so that the class's vtable and type information live in one place.
CEngineError::~CEngineError() = default;
