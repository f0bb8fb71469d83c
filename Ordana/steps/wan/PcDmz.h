#pragma once
// The DMZ the WAN set-up of an Ethernet router switches on for the PC the wizard runs on: whether
// it is written, for which address, with which console lines, and what the log and the result
// page say of it. The PC's address goes into the console line only when it is a gateway address
// (wan::IsGatewayAddress).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

struct AddedText;

namespace pcdmz {

// What is done with the DMZ.
struct Choice {
  enum class Page { Left, NotWritten, On };
  Page page = Page::Left;
  // The PC's address the DMZ opens (Page::On).
  std::string host;
  // Why it is not switched on (Page::NotWritten), for the log.
  std::string why;

  // The result page's text of the choice ("%1" in it takes the host where it is on).
  const AddedText& Text() const;
  // The result page's text as it shows: word, the wizard's words for Text(), with the host in it
  // where the DMZ is on.
  std::string PageText(const QString& word) const;
};

// Left when the user did not ask for it; not written when the model has no command for it or the
// PC shows no gateway address toward the router; else switched on for that address. The PC's
// address is asked for only when the DMZ was asked for and the model can write it.
Choice Choose(bool asked, bool modelHasCommand, const std::function<std::string()>& pcAddress);

// The DMZ as the set-up writes it.
struct Written {
  Choice choice;
  // Why it is not switched on ("<why>: the DMZ is not switched on"); empty where it is not asked
  // for or is switched on.
  std::string logLine;
  // The result page's text (Choice::PageText of the words for Choice::Text).
  std::string pageText;
  // The model's command lines ("$" splits lines) with the host in "<DMZ_HOST>", where it is on.
  std::vector<std::string> lines;
};

// The choice (Choose) by the model's DMZ/ON command (none or empty: the model lacks it), with the
// words the wizard shows for a text (the scenario's or the built-in ones) and the PC's address.
Written Write(bool asked, const std::optional<std::string>& command,
              const std::function<QString(const AddedText&)>& words,
              const std::function<std::string()>& pcAddress);

}  // namespace pcdmz
