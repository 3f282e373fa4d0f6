#pragma once

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;

// Text is UTF-8 throughout; TCHAR and TEXT keep the engine's spelling.
using TCHAR = char;
using ANSICHAR = char;
#define TEXT(x) x

#define FORCEINLINE inline

inline constexpr int32 INDEX_NONE = -1;

enum EForceInit
{
    ForceInit,
    ForceInitToZero
};
