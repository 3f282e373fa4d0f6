#pragma once

// The object system: objects, reflection, properties and their text, garbage collection,
// weak and soft references, calls by name and dynamic delegates.
#include "UObject/Object.h"
#include "UObject/FunctionCall.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Interface.h"
#include "UObject/PropertyText.h"
#include "UObject/UObjectIterator.h"
