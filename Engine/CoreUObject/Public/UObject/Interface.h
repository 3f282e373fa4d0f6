#pragma once

#include "UObject/Object.h"
#include "Interface.generated.h"

// The base of every UINTERFACE. An interface is a pair: UFoo (reflected, for Implements and
// class lookups) and IFoo (the C++ functions a class inherits):
//   UINTERFACE() class USaveInterface : public UInterface { GENERATED_BODY() };
//   class ISaveInterface { GENERATED_BODY() public: virtual bool ShouldSaveAsSubObject() const; };
//   UCLASS() class UThing : public UObject, public ISaveInterface { ... };
UCLASS(Abstract)
class UInterface : public UObject
{
    GENERATED_BODY()
};
