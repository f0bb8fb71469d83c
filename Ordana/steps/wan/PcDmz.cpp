/*
 * Decides whether the DMZ is switched on for the PC, and turns that decision into a log line, a
 * result-page text and console lines. Write checks the command, lets Choose pick the page and the
 * reason, then fills the text through Text and PageText. Only for Page::On does it expand the
 * command with the host as DMZ_HOST.
 */
#include "Ordana/steps/wan/PcDmz.h"

#include <utility>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/steps/shared/WanText.h"

namespace pcdmz {

Choice Choose(bool asked, bool modelHasCommand, const std::function<std::string()>& pcAddress) {
  if (!asked) return {};
  if (!modelHasCommand) return {Choice::Page::NotWritten, "", "The model has no command DMZ/ON"};
  std::string host = pcAddress();
  if (!wan::IsGatewayAddress(host))
    return {Choice::Page::NotWritten, "", "The PC has no address toward the router"};
  return {Choice::Page::On, std::move(host), ""};
}

const AddedText& Choice::Text() const {
  switch (page) {
    case Page::On:
      return addedtexts::kWanDmzOn;
    case Page::NotWritten:
      return addedtexts::kWanDmzNotWritten;
    case Page::Left:
      break;
  }
  return addedtexts::kWanDmzLeft;
}

std::string Choice::PageText(const QString& word) const {
  // Only the On text takes the host through "%1", so arg runs only on that text.
  if (page != Page::On) return word.toStdString();
  return word.arg(QString::fromStdString(host)).toStdString();
}

Written Write(bool asked, const std::optional<std::string>& command,
              const std::function<QString(const AddedText&)>& words,
              const std::function<std::string()>& pcAddress) {
  // An empty command writes nothing: the model has none to switch the DMZ on with.
  const bool hasCommand = command && !command->empty();
  Written written{.choice = Choose(asked, hasCommand, pcAddress)};
  const Choice& choice = written.choice;
  if (!choice.why.empty()) written.logLine = choice.why + ": the DMZ is not switched on";
  written.pageText = choice.PageText(words(choice.Text()));
  if (choice.page == Choice::Page::On) {
    TComX lines;
    // Page::On needs hasCommand, so command holds a non-empty text here.
    lines.AddLine(*command);
    lines.AddValue("DMZ_HOST", choice.host);
    written.lines = lines.Expand();
  }
  return written;
}

}  // namespace pcdmz
