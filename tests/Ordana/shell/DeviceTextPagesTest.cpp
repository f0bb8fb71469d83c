// Every page of the sample scenario that shows what a device reported (its model and firmware
// version, its address, the gateway's WAN and registration states) on the real main window: a
// device whose texts carry tags and a link shows them as the characters it sent, and a click on
// the link's text opens nothing.

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/DeviceTemplateValues.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TemplateValues.h"
#include "Ordana/shell/TStepWeb.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/shell/ShellFixture.h"

namespace {

const QString kMarkup = QStringLiteral(
    "V2.0(AB.1)<b>X</b><a href=\"http://example.invalid/\">Y</a><h1>Z</h1> | 01/06/2009");

struct DevicePage {
  int32_t step;
  std::string name;
};

// The HTML steps of the sample scenario whose Russian page shows a device's text.
std::vector<DevicePage> PagesWithDeviceText() {
  QFile file(QString(build_paths::kSourceDir) + "/data/steps.xml");
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString scenario = QString::fromUtf8(file.readAll());
  static const QRegularExpression kStep(
      "<step xmlns=\"(\\d+)\">\\s*<head xmlns=\"([^\"]+)\" TYPE_STEP=\"html\">\\s*"
      "<lang xmlns=\"RUSSIAN\"[^>]* FILE_NAME=\"([^\"]+)\"");
  static const QRegularExpression kDeviceKey(
      "<%=(RAS_VERSION(_SECOND|_OLD)?|PRODUCT_MODEL|DEVICE_FULL_NAME(_SECOND)?|CURRENT_IP_ADDRESS|"
      "MODEM_IP|SIP_PHONE_IP|NOT_SUPPORTED_DEVICE_IP|GATEWAY_WAN_STATE|SIP_REG_STATE)%>");
  std::vector<DevicePage> pages;
  for (auto it = kStep.globalMatch(scenario); it.hasNext();) {
    const QRegularExpressionMatch step = it.next();
    QFile page(QString(build_paths::kSourceDir) + "/data/" + step.captured(3).replace('\\', '/'));
    if (page.open(QIODevice::ReadOnly) &&
        kDeviceKey.match(QString::fromUtf8(page.readAll())).hasMatch())
      pages.push_back({step.captured(1).toInt(), step.captured(2).toStdString()});
  }
  return pages;
}

// The links and the top-level headings of the page on the screen.
std::vector<std::string> MarkupShown(QTextBrowser& browser) {
  std::vector<std::string> shown;
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() == 1)
      shown.push_back("a heading \"" + block.text().toStdString() + "\"");
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
      if (fragment.fragment().charFormat().isAnchor())
        shown.push_back("a link to " + fragment.fragment().charFormat().anchorHref().toStdString());
  }
  return shown;
}

// Where the text "Y" of the device's link stands: in a link its markup made, or among the
// characters it sent; none when the page shows neither.
std::optional<int> LinkTextPosition(QTextBrowser& browser) {
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
      if (fragment.fragment().charFormat().isAnchor()) return fragment.fragment().position();
  const QTextCursor found = browser.document()->find(QStringLiteral(">Y<"));
  if (found.isNull()) return std::nullopt;
  return found.selectionStart() + 1;
}

// Clicks that character, as the user would.
void ClickTheLinksText(QTextBrowser& browser) {
  const std::optional<int> position = LinkTextPosition(browser);
  if (!position) return;
  QTextCursor at(browser.document());
  at.setPosition(*position);
  browser.setTextCursor(at);
  browser.ensureCursorVisible();
  const QRect before = browser.cursorRect(at);
  QTest::mouseClick(browser.viewport(), Qt::LeftButton, {},
                    QPoint(before.right() + 3, before.center().y()));
}

TEST(DeviceTextPages, ShowADevicesMarkupAsItsCharacters) {
  ShellFixture f;
  std::vector<QString> opened;
  MainWindowHooks hooks = f.Hooks();
  hooks.openUrl = [&opened](const QString& url) { opened.push_back(url); };
  TfmMAIN& main = f.Start(hooks);
  TXMLDevice database(*f.setup);
  // A model the database does not know, named and numbered by the device itself.
  TDev device;
  device.IP = kMarkup.toStdString();
  device.Model = kMarkup.toStdString();
  device.Firmware = kMarkup.toStdString();
  device.SearchFirmware = kMarkup.toStdString();
  device.Status = 0;
  f.setup->CurrentDevice = &device;
  f.setup->GatewayWanState = kMarkup.toStdString();
  f.setup->SipRegState = kMarkup.toStdString();
  TemplateSources sources;
  sources.deviceValue = [&](const QString& key) {
    return DeviceTemplateValue(*f.setup, database, key);
  };
  TStepWeb::SetTemplateFill(
      [&](const QString& key) { return FillTemplate(*f.setup, key, sources); });

  const std::vector<DevicePage> pages = PagesWithDeviceText();
  std::set<std::string> checked;
  for (const DevicePage& page : pages) {
    f.factory->RunStep(page.step);
    ASSERT_EQ(f.Shown(), page.name);
    QTextBrowser& browser = *main.Browser();
    const QString text = browser.toPlainText();
    EXPECT_TRUE(text.contains(kMarkup)) << page.name << ": " << text.toStdString();
    for (const std::string& markup : MarkupShown(browser))
      ADD_FAILURE() << page.name << " shows " << markup;
    ClickTheLinksText(browser);
    EXPECT_TRUE(opened.empty()) << page.name << " opened " << opened.front().toStdString();
    opened.clear();
    checked.insert(page.name);
  }
  // The pages that name the device's model and firmware, those of the gateway's states among them.
  for (const char* name :
       {"DeviceFound", "FirmwareUpdateAttention", "FirmwareNotSupported", "FirmwareCurrent",
        "FirmwareKept", "WebUpdateDone", "GwInet_WanNotConnected", "GatewaySipDone"})
    EXPECT_TRUE(checked.count(name)) << name << " is not among the pages checked";

  TStepWeb::SetTemplateFill([](const QString&) { return QStringLiteral("-"); });
  f.setup->CurrentDevice = nullptr;
  EXPECT_TRUE(f.messages.empty()) << f.messages.front().toStdString();
}

}  // namespace
