// The webfling program: parses the command line, opens the data folder, the store and the
// assets, builds the World with its systems and runs frames (windowed or headless).
#pragma once

namespace wf {

int RunApp(int argc, char** argv);
// The heap settings the game runs with, set once at start (RunApp does; benchmarks do too).
void TuneHeap();

}  // namespace wf
