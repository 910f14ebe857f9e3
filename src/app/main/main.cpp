/*
 * Passes the command line to RunApp and returns its result.
 */
#include "app/App.h"

int main(int argc, char** argv) { return wf::RunApp(argc, argv); }
