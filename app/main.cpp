/*
 * Passes the command line on unchanged; RunProgram's result becomes the process's exit status.
 */
#include "app/Program.h"

int main(int argc, char** argv) { return app::RunProgram(argc, argv); }
