#pragma once

// The node classes live beside the tree they index into.
#include "TechTree.h"
