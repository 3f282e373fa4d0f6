/*
 * Reads the command line into a content folder, an output folder and a number of copies, then has
 * TessaronMapGen::Write do the work with MakeTown as the maker of towns. A bad command line ends
 * with 2, a failed write with 1, and success prints the counts that Write filled in.
 */
#include "TownGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// tessaron-map-generator --content <Content> --out <folder> [--copies N]
// Writes the campaign map of N copies (1: the default map), each seat with its town, and prints
// what it holds.
int main(int Argc, char** Argv)
{
    std::string Content = "Content";
    std::string Out;
    int Copies = 1;
    // Options go in pairs, so the loop stops before a last word that has no value: a lone --out
    // leaves Out empty and ends at the usage text.
    for (int Index = 1; Index + 1 < Argc; Index += 2)
    {
        if (std::strcmp(Argv[Index], "--content") == 0)
        {
            Content = Argv[Index + 1];
        }
        else if (std::strcmp(Argv[Index], "--out") == 0)
        {
            Out = Argv[Index + 1];
        }
        else if (std::strcmp(Argv[Index], "--copies") == 0)
        {
            // Text that is not a number becomes 0, which Write turns down.
            Copies = std::atoi(Argv[Index + 1]);
        }
        else
        {
            std::fprintf(stderr, "unknown option %s\n", Argv[Index]);
            return 2;
        }
    }
    if (Out.empty())
    {
        std::fprintf(stderr, "usage: tessaron-map-generator --content <Content> --out <folder> [--copies N]\n");
        return 2;
    }
    TessaronMapGen::FCounts Counts;
    std::string Error;
    if (!TessaronMapGen::Write(Content, Out, Copies, Counts, Error, TessaronTownGen::MakeTown))
    {
        std::fprintf(stderr, "tessaron-map-generator: %s\n", Error.c_str());
        return 1;
    }
    std::printf("copies: %d\nactors: %d\nnodes: %d\nfiefdoms: %d\nprovinces: %d\nhidden locations: %d\nroads: %d\nwater routes: %d\n"
                "families: %d\ntowns: %d\n",
                Copies, Counts.Actors, Counts.Nodes, Counts.Fiefdoms, Counts.Provinces, Counts.HiddenLocations, Counts.Roads,
                Counts.WaterRoutes, Counts.Families, Counts.Towns);
    return 0;
}
