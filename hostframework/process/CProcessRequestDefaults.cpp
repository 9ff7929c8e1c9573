#include "process/CProcessRequestDefaultAnswers.h"
