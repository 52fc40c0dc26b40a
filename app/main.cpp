/*
 * Starts the program by passing its arguments to the Qt application runner and returning its
 * status.
 */
#include "twostar/qt/application.h"

int main(int argc, char** argv) { return twostar::qt::runApplication(argc, argv); }
