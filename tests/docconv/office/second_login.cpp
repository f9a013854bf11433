// A second program of the same user logging in: the login's clean-up of the temporary
// folders of the same program folder and home, run in a process of its own.
#include "platform/FileHelpers.h"

int main()
{
    clearTmpDir();
    return 0;
}
