#pragma once

#include "MapGenerator.h"

// The towns of the campaign map: each seat's cells come from the city-grid plug-in's irregular
// grid generator, ordered for the grid (the inner town first), with the cells that carry the
// four roads out of the town set apart as road cells.
namespace TessaronTownGen
{
// Cells of the town centred on (X, Y); the same seed always gives the same town.
TessaronMapGen::FTownCells MakeTown(int Seed, long X, long Y);
} // namespace TessaronTownGen
