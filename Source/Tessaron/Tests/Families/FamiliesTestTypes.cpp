#include "FamiliesTestTypes.h"
