// Spoolhand: the virtual-printer manager program.
#include "printer/Spoolhand.h"

int main(int argc, char** argv)
{
    return printer::spoolhandMain(argc, argv);
}
