#pragma once

#include <cstdio>

// A closed standard descriptor (0, 1 or 2) would be handed to the next file
// opened (a font, a picture), and the listing would go into it. Each one found
// closed is taken by the null device opened for reading only, so that writes
// to it fail, as they would on the closed descriptor.
void KeepStandardDescriptorsTaken();

// Whether the stream goes to a terminal (where a progress line may be drawn).
bool IsTerminal(std::FILE* stream);
