#include "UtilityAIControllerInterface.h"
