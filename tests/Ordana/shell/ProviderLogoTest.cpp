// The provider's logo left of the page: a logo shown from the program folder's pictures goes when
// it is hidden, and a host without a logo takes the hiding as nothing to do.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include "Ordana/shell/IPageHost.h"
#include "Ordana/shell/ProviderLogo.h"
#include "tests/Ordana/shell/ShellFixture.h"

namespace ProviderLogoTest {
namespace {

// A host whose only part is the logo label (none when withLogo is off).
class LogoHost : public IPageHost {
 public:
  LogoHost(const QString& programDir, bool withLogo) : programDir_(programDir) {
    if (withLogo) logo_ = std::make_unique<QLabel>(&window_);
  }
  QWidget& HostWindow() override { return window_; }
  const QString& ProgramDir() const override { return programDir_; }
  void CreatePagePanels(QWidget*& outer, QWidget*& inner) override { outer = inner = &window_; }
  NotePanels& Notes() override { return notes_; }
  QTextBrowser* Browser() const override { return nullptr; }
  QWidget* WebPanel() const override { return nullptr; }
  QWidget* TextPanel() const override { return nullptr; }
  QTextEdit* TextView() const override { return nullptr; }
  QLabel* ProviderLogo() const override { return logo_.get(); }
  void RegisterTemporaryFile(const QString&) override {}
  void RunLater(std::function<void()> work) override { work(); }

 private:
  QString programDir_;
  QWidget window_;
  std::unique_ptr<QLabel> logo_;
  NotePanels notes_;
};

struct HideCase {
  const char* name;
  bool withLogo;
  // The picture shown before the logo is hidden (none: the logo was never shown).
  const char* shownBefore;
};

void PrintTo(const HideCase& c, std::ostream* out) { *out << c.name; }

class HiddenLogo : public ::testing::TestWithParam<HideCase> {};

TEST_P(HiddenLogo, IsGoneWhateverShowedBefore) {
  const HideCase& c = GetParam();
  App();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString programDir = folder.path() + "/";
  ASSERT_TRUE(QDir(programDir).mkpath("images/providers"));
  QPixmap picture(40, 20);
  picture.fill(QColor(10, 120, 200));
  ASSERT_TRUE(picture.save(programDir + "images/providers/provider.png"));

  LogoHost host(programDir, c.withLogo);
  host.HostWindow().show();
  if (*c.shownBefore) {
    ShowProviderLogo(host, c.shownBefore);
    if (c.withLogo) {
      ASSERT_TRUE(host.ProviderLogo()->isVisible());
    }
  }
  HideProviderLogo(host);
  if (c.withLogo) {
    EXPECT_FALSE(host.ProviderLogo()->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, HiddenLogo,
                         ::testing::Values(HideCase{"AShownLogo", true, "provider.png"},
                                           HideCase{"ALogoNeverShown", true, ""},
                                           HideCase{"AHostWithoutALogo", false, "provider.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ProviderLogoTest
