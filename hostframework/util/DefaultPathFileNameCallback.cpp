/*
 * Builds the name afresh on each call; the folder is empty or already ends in a separator, so
 * plain joining is enough.
 */
#include "util/DefaultPathFileNameCallback.h"

#include "util/ModuleFolder.h"
#include "util/PlugInModule.h"

#include <utility>

DefaultPathFileNameCallback::DefaultPathFileNameCallback (std::string fileName)
    : fFileName (std::move (fileName))
{
}

std::string DefaultPathFileNameCallback::GetFileName()
{
    const auto module = GetPlugInModuleHandle();
    return (module != nullptr ? GetModuleFolderOfHandle (module) : std::string()) + fFileName;
}
