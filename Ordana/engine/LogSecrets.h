#pragma once
// Secrets held outside the wizard state, for instance by the stores of the step families that
// keep a password or key in a file. Each owner adds an entry for as long as it lives and keeps
// it up to date; the log cuts every text of every entry as it cuts the wizard state's own.

#include <cstdint>
#include <string>
#include <vector>

class LogSecrets {
 public:
  // One owner's texts in the list; it leaves the list when destroyed.
  class Entry {
   public:
    Entry();
    ~Entry();
    Entry(Entry&& other) noexcept;
    Entry& operator=(Entry&& other) noexcept;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // Replaces the entry's texts; empty texts are left out.
    void Set(std::vector<std::string> texts);

   private:
    std::uint64_t id_ = 0;
  };

  // Appends the texts of every entry, oldest entry first.
  static void Collect(std::vector<std::string>& secrets);
};
