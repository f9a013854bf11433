// The browser launch control: a web page reads its version, hands it a command text and
// has it start the launcher registered for "ztmt:" links with that text. Results are the
// control's method results: 0, 87 (empty or refused text), 3 (no launcher registered) or
// the errno of a failed start.
#pragma once

#include <string>

class CSiteprobeCtrl {
  public:
    static constexpr long kResultOk = 0;
    static constexpr long kResultNoLauncher = 3;
    static constexpr long kResultBadText = 87;

    // The control's version, "1.2.0.0".
    std::string GetVer() const;

    // Keeps the text (an empty one too); 87 when it is empty.
    long SetCmdInfo(const std::string& cmdinfo);

    // Starts the launcher with the kept text as its one argument (none when the text is
    // empty) and does not wait for it. Only an empty text or a well-formed meeting blob
    // is ever passed on; any other text starts nothing and gives 87.
    long StartMeeting();

    // The launcher's path from a registered command: cut at the first " %" that is not
    // at the start, trailing blanks dropped, every '"' removed. Empty: not found.
    static std::string launcherFromCommand(const std::string& command);

  private:
    std::string m_cmdInfo;
};
