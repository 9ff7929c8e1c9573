#pragma once

#include "util/FileNameCallback.h"

#include <string>

//==============================================================================
/** Names a file beside the plug-in's module: the module's folder followed by the
    file name it was made with. Before the module is loaded, the name alone.
*/
class DefaultPathFileNameCallback : public FileNameCallback
{
public:
    explicit DefaultPathFileNameCallback (std::string fileName);

    std::string GetFileName() override;

private:
    std::string fFileName;
};
