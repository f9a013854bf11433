// The printer manager program: one command word per run, its outcome as the exit
// code, every step in the shared log under the tag "Sphd".
//
//   -setup   install the virtual printer        0, 3, 4, 8, 9, 10, 11, 12
//   -check   is it installed and usable          0, 2
//   -unset   remove it                           0, 3
//   -isprt   nothing                             0
//   -prtfin <job id> <page count> <job name>     0, 13, 14, 15
//   anything else, nothing, "-prtexit"           1
#pragma once

namespace printer {

enum { kUnknownCommand = 1 };

int spoolhandMain(int argc, char** argv);

} // namespace printer
