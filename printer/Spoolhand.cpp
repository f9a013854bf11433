#include "printer/Spoolhand.h"

#include "platform/ProgramDir.h"
#include "printer/JobFiles.h"
#include "printer/PrintFinNotice.h"
#include "printer/PrinterSetup.h"
#include "printer/SpoolhandLog.h"

#include <cctype>
#include <string>
#include <unistd.h>

namespace printer {

namespace {
// The position of the word selects the action; "-prtexit" is reserved and never
// compared, so it falls through to the code of an unknown word.
constexpr const char* kCommands[] = {"-setup", "-check", "-unset", "-isprt", "-prtfin", "-prtexit"};
enum Command { kSetup, kCheck, kUnset, kIsPrinter, kPrintFinished, kNone };

Command selectCommand(int argc, char** argv)
{
    if (argc < 2)
        return kNone;
    std::string word = argv[1];
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = kSetup; i <= kPrintFinished; ++i) {
        if (word == kCommands[i])
            return static_cast<Command>(i);
    }
    return kNone;
}

// The command line after the program's name, as a shell would have to write it.
std::string commandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        const std::string arg = argv[i];
        if (arg.empty() || arg.find_first_of(" \t") != std::string::npos)
            line += '"' + arg + '"';
        else
            line += arg;
    }
    return line;
}

int run(Command command, int argc, char** argv)
{
    switch (command) {
    case kSetup:
        return OnSetup();
    case kCheck:
        return OnCheckSetup();
    case kUnset:
        return OnUnsetup();
    case kIsPrinter:
        return 0;
    case kPrintFinished:
        if (argc < 5)
            return kUnknownCommand;
        return OnNotifyPrintFin(parseDecimal(argv[2]), parseDecimal(argv[3]), argv[4]);
    case kNone:
        break;
    }
    return kUnknownCommand;
}
} // namespace

int spoolhandMain(int argc, char** argv)
{
    const std::string dir = platform::programDir();
    const bool inProgramDir = chdir(dir.c_str()) == 0;
    openSpoolhandLog();
    if (!inProgramDir)
        sphdWarn("cannot enter the program folder %s", dir.c_str());
    sphdInfo("param: %s", commandLine(argc, argv).c_str());
    const int result = run(selectCommand(argc, argv), argc, argv);
    sphdInfo("ret: %d", result);
    closeSpoolhandLog();
    return result;
}

} // namespace printer
