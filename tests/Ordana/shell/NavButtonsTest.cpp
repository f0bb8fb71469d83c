// The row of navigation buttons under every page of the sample scenario: BACK and NEXT stand at
// the same place on every page that shows them, so a click where the user found NEXT on one page
// never lands on another button on the next, and no button covers another.

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QPoint>
#include <QRect>
#include <QXmlStreamReader>
#include <map>
#include <string>
#include <vector>

#include "tests/BuildPaths.h"
#include "Ordana/engine/StepTypeTable.h"
#include "tests/Ordana/shell/ShellFixture.h"

namespace {

// The step ids of the sample scenario, read from its readable source.
std::vector<int32_t> SampleStepIds() {
  QFile file(QString::fromUtf8(build_paths::kSourceDir) + "/data/steps.xml");
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  QXmlStreamReader xml(&file);
  std::vector<int32_t> ids;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("step"))
      ids.push_back(xml.namespaceUri().toInt());
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return ids;
}

TEST(NavButtons, BackAndNextKeepTheirPlacesOnEveryPageAndNoButtonCoversAnother) {
  ShellFixture f;
  TfmMAIN& main = f.Start();
  std::map<std::string, QPoint> firstSeen;  // BACK and NEXT: where the first page put them
  std::map<std::string, int32_t> firstPage;
  int pages = 0;
  for (const int32_t id : SampleStepIds()) {
    TStep step(f.services, id);
    f.scenario->LoadStep(step);
    if (step.TypeCode >= StepTypeTable().size() ||
        StepTypeTable()[step.TypeCode].kind != StepKind::Page)
      continue;  // an action shows no buttons of its own
    main.BuildNavButtons(step);
    std::vector<std::pair<std::string, QRect>> row;
    for (const TRVButtonRec& rec : main.NavButtons()) {
      if (rec.Button->isHidden()) continue;
      row.emplace_back(rec.Trans.NameTrans, rec.Button->geometry());
    }
    if (row.empty()) continue;
    ++pages;
    for (const auto& [name, where] : row) {
      const std::string slot = name == "PRIOR" ? "BACK" : name;
      if (slot != "BACK" && slot != "NEXT") continue;
      if (!firstSeen.count(slot)) {
        firstSeen[slot] = where.topLeft();
        firstPage[slot] = id;
      }
      EXPECT_EQ(where.topLeft(), firstSeen[slot])
          << name << " of step " << id << " (" << step.Name << ") stands elsewhere than on step "
          << firstPage[slot];
    }
    for (std::size_t i = 0; i < row.size(); ++i)
      for (std::size_t j = i + 1; j < row.size(); ++j)
        EXPECT_FALSE(row[i].second.intersects(row[j].second))
            << row[i].first << " and " << row[j].first << " overlap on step " << id << " ("
            << step.Name << ")";
    for (const auto& [name, where] : row)
      EXPECT_LE(where.right(), main.width()) << name << " of step " << id << " leaves the window";
  }
  EXPECT_GT(pages, 50);
  ASSERT_EQ(firstSeen.size(), 2u);
  EXPECT_LT(firstSeen["BACK"].x(), firstSeen["NEXT"].x());
}

}  // namespace
