#pragma once

#include "HeaderModel.h"

#include <string>

namespace Reflect
{
// Reads the marked declarations of one header. Throws FGeneratorError (with the line) on any
// marked declaration it cannot take, so nothing is ever silently left out.
FHeader ParseHeader(const std::string& Source);
} // namespace Reflect
