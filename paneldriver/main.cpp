/*
 * Runs the daemon on its installed sources and returns its result.
 */
#include "ADaemon.h"

int main(int argc, char* argv[]) { return ADaemon::Run(argc, argv, ADaemon::InstalledSources()); }
