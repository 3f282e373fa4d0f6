#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/String.h"
#include "Logging/Log.h"
#include "Misc/FatalError.h"
#include "Name.h"
