#pragma once

// What a reflected header includes: the object class and the whole object vocabulary.
#include "UObject/ObjectBase.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/SubclassOf.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectIterator.h"
