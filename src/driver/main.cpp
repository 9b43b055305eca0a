#include "driver/internal.h"

int main(int argc, char** argv) { return driverMain(argc, argv); }
