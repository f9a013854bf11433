/*
 * Hands the command line to runBackend, whose result becomes the exit status.
 */
#include "printer/backend/BackendJob.h"

int main(int argc, char** argv)
{
    return printer::runBackend(argc, argv);
}
