// A device's text is text: the sample R-5300 whose identification names its firmware version
// with tags and a link in it ("R-5300-markup-version") shows them as the characters it sent on
// "Устройство найдено" and on the page of its device line that names its firmware, and the pages
// hold no link or heading of the device's.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <string>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace device_text_walk {

namespace {

using DeviceText = E2eWalkTest;

constexpr const char* kVersion =
    "V2.0(AB.1)<b>X</b><a href=\"http://example.invalid/\">Y</a><h1>Z</h1> | 01/06/2009";

// The page on the screen names the version as the device sent it, tags and all, and holds no
// link and no top-level heading.
void ExpectTheVersionAsText(E2eWizard& wizard, const char* page) {
  QTextBrowser& browser = *wizard.Main().Browser();
  const QString text = browser.toPlainText();
  EXPECT_TRUE(text.contains(QString::fromUtf8(kVersion))) << page << ":\n" << text.toStdString();
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
    EXPECT_NE(block.blockFormat().headingLevel(), 1)
        << page << " shows a heading: " << block.text().toStdString();
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
      EXPECT_FALSE(fragment.fragment().charFormat().isAnchor())
          << page << " shows a link to "
          << fragment.fragment().charFormat().anchorHref().toStdString();
  }
}

TEST_F(DeviceText, TheFirmwareVersionsMarkupShowsAsItsCharacters) {
  E2eWalk walk("R-5300-markup-version");
  walk.Run([&](E2eWizard& wizard) {
    E2eStartTheSearch(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "DeviceFound")) << "the search identifies the device";
    ASSERT_NE(::Setup, nullptr);
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kVersion) << "the version as the device put it";
    ExpectTheVersionAsText(wizard, "DeviceFound");
    wizard.Shot("device-found");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
    // The device line's page names the device's type and its firmware.
    ASSERT_TRUE(wizard.ChooseMenuItem("Device"));
    ASSERT_TRUE(E2eOnPage(wizard, "Branch_ADSL"));
    ExpectTheVersionAsText(wizard, "Branch_ADSL");
    wizard.Shot("device-line");
    wizard.Exit();
  });
  // The version came from the device's identification, which nothing else followed.
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"sys atsh"}), "") << E2eListing(lines);
}

}  // namespace

}  // namespace device_text_walk
