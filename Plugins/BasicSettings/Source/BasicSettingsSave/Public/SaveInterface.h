#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"

#include "SaveInterface.generated.h"

UINTERFACE()
class USaveInterface : public UInterface
{
    GENERATED_BODY()
};

// Lets a class that is otherwise saved as a sub-object of the save record decline: its
// references are then written as plain references.
class ISaveInterface
{
    GENERATED_BODY()

public:
    virtual bool ShouldSaveAsSubObject() const { return true; }
};
