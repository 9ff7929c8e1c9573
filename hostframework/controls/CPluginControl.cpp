/*
 * Ignores a new default unless a subclass overrides SetDefaultValue.
 */
#include "controls/CPluginControl.h"

void CPluginControl::SetDefaultValue (int32_t) {}

CPluginControl::~CPluginControl() = default;
