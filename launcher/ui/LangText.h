// The update run's texts in English and Chinese, by key.
#pragma once

#include <atomic>
#include <string>

class CLangText {
  public:
    static constexpr int kKeyCount = 27;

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
