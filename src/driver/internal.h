// Pieces of the driver shared between its own files.
#pragma once

#include <string>

// Runs the compile phases for run.sourcePath.
void compile();
int driverMain(int argc, char** argv);
