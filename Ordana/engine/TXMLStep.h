#pragma once
// The scenario reader: loads one step of steps.xml into a step object. Element
// names are not read; only the position of child elements, their namespace URIs
// and their attributes matter, all of them written with the text codec.

#include <QString>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "Ordana/engine/IScenarioReader.h"
#include "Ordana/engine/ScenarioContents.h"
#include "Ordana/engine/TXML.h"

class TXMLStep : public TXML, public IScenarioReader {
 public:
  // fileName: the scenario file; currentLanguage: returns the language whose
  // texts are loaded ("RUSSIAN" at start).
  TXMLStep(QString fileName, std::function<QString()> currentLanguage);

  // Throws std::runtime_error for an unreadable file or a step without its
  // transitions container, ConversionError for malformed encoded values, and
  // std::invalid_argument for a non-numeric id; each message names the file.
  void LoadStep(TStep& step) override;

  // Starts reading the scenario file on a worker thread, for a caller that waits on something
  // else first; the next step load takes the result, or reads the file itself when it changed
  // since or could not be read.
  void ReadAhead();

  // The id of the step whose name (its header's namespace) is name; 0 when there is none.
  // A step whose id is -1 is loaded by its name through this look-up.
  int32_t FindStepId(const std::string& name);

  // Index of typeName in the list of step types (case-sensitive); 0 when absent.
  static uint16_t TypeCode(std::string_view typeName);
  // "MENU_ITEM" 2, "RADIO_BTN" 4, "NONE" 0 (any case); anything else 1.
  static uint8_t TransTypeCode(std::string_view kind);

  // The text of <%DeviceName%> in captions; by default it stays as written.
  std::function<QString(const QString&)> substituteDeviceName = [](const QString& s) { return s; };

 private:
  void LoadStepFromFile(TStep& step);
  // The file's contents as they are now, shared with the language texts.
  std::shared_ptr<const scenario::Contents> Contents();

  QString fileName_;
  std::function<QString()> currentLanguage_;
  std::future<std::shared_ptr<const scenario::Contents>> ahead_;
};
