// macdump's entry point: the program is runMacdump (main.cpp).
#include "run.h"

int main(int argc, char** argv) { return runMacdump(std::vector<std::string>(argv, argv + argc)); }
