// macrun's entry point: the program is runMacrun (main.cpp).
#include "macrun.h"

int main(int argc, char** argv) { return runMacrun(std::vector<std::string>(argv, argv + argc)); }
