// The update run's texts in English and Chinese, by key.
#pragma once

#include <atomic>
#include <string>

// The keys of the texts, in the table's order.
enum LangKey : int {
    LangMainComponents = 0,
    LangPreparing = 1, // "Preparing %s environment": the window's title
    LangUnknownError = 2,
    LangMainComponentsItem = 3,
    LangUpdating = 4, // "Updating %s, please wait..."
    LangWarning = 5,
    LangError = 6,
    LangCloseWarning = 7,
    LangStarting = 8,
    LangInvalidParams = 9,
    LangVersionStopped = 10,
    LangInvalidInfo = 11,
    LangDownloadFailed = 12,
    LangServerError = 13,
    LangLocalError = 14,
    LangStartUpdaterFailed = 15,
    LangLocalUpdateFailed = 16,
    LangStartFailed = 17,
    LangFileUpdateFailed = 18,
    LangQuerying = 19, // "Querying %s Information..."
    LangOk = 20,
    LangLowDiskSpace = 21, // "Your %s free space is less than 100M, ..."
    LangMeetingEnded = 22, // "The %s does not exist or has been ended!"
    LangMeeting = 23,
    LangClassroom = 24,
    LangConsultingRoom = 25,
    LangRoom = 26,
    LangKeyCount = 27
};

class CLangText {
  public:
    static constexpr int kKeyCount = LangKeyCount;

    static CLangText& instance();

    // "en_US" gives English, "zh_CN" Chinese (exact comparison); anything else keeps
    // English and is logged.
    void SetLanguage(const std::string& code);
    int language() const { return m_column.load(); }
    // A key outside the table gives the text of key 2.
    std::string GetText(int key) const;
    // The text of key with its "%s" replaced by argument.
    std::string format(int key, const std::string& argument) const;

  private:
    std::atomic<int> m_column{0};
};
