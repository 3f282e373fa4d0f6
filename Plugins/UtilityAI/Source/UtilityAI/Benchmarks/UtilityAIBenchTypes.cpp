#include "UtilityAIBenchTypes.h"
