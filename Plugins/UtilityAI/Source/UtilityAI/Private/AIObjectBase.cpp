#include "AIObjectBase.h"
