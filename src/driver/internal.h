// Pieces of the driver shared between its own files.
#pragma once

#include <string>

// Runs the compile phases for run.sourcePath.
void compile();
// An argument that begins with "-" is an option; one that begins with "/" is a file name,
// except "/?".
bool isOption(const std::string& arg);
int driverMain(int argc, char** argv);
