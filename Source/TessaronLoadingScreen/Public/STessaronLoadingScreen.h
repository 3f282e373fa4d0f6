#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"

// The widget the movie player shows while the game loads. Its throbber spins until the movie
// player reports loading finished.
class STessaronLoadingScreen : public SCompoundWidget
{
public:
    const char* GetTypeName() const override { return "STessaronLoadingScreen"; }

    EVisibility GetThrobberVisibility() const;
};
