#pragma once

#include "Containers/String.h"
#include "Name.h"

#include <ostream>

// Strings and names read plainly in test failure messages.
inline std::ostream& operator<<(std::ostream& Out, const FString& Text)
{
    return Out << '"' << Text.ToStdString() << '"';
}
inline std::ostream& operator<<(std::ostream& Out, FName Name)
{
    return Out << Name.ToString().ToStdString();
}
