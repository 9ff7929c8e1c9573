// The test module's group, behind the factory that the product's group will fill.

#include "TestProcessGroup.h"

#include "process/ProcessGroupFactory.h"

#include <new>

CProcessGroupInterface* CreateNewProcessGroup()
{
    return new (std::nothrow) CTestModuleGroup();
}
