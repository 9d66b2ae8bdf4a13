#pragma once
// orv-sample's pilots written on several cores. The library keeps one store per
// process, so each part is a child process with a working folder of its own inside
// the sample folder (the same file system): it takes a copy of the aircraft table
// and options, writes every jobs-th pilot there, and its pilot files are renamed
// into the sample folder once every part has finished. Pilot n follows from the
// seed and n alone, so the folder holds the same bytes as one process writes.
#include "SampleOperator.h"

// requires: as WriteSampleOperator. jobs <= 1 (or a single pilot) writes in this
// process. A part that fails raises its OrvError here; the working folders are
// removed either way.
SampleSummary WriteSampleOnCores(const SampleRequest& request, int jobs);
