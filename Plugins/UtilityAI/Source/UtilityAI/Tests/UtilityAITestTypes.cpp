#include "UtilityAITestTypes.h"
