#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_LDI.h"

#include <QHeaderView>
#include <QTableWidget>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"

namespace {

constexpr int kLeft = 25, kTop = 28;

}  // namespace

void TVOG_SIP_DIAL_LDI::Build(QWidget* inner) {
  AddCaption(inner, "laVOGSIP_TELECOMS", kTop, kLeft);
  sgTELECOMS =
      AddGrid(inner, "sgTELECOMS", kTop, kLeft, inner->width() - 50, inner->height() - 100);
  sgTELECOMS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sgTELECOMS->setColumnCount(3);
  sgTELECOMS->setHorizontalHeaderLabels({QStringLiteral("Компания"),
                                         QStringLiteral("Междугородние"),
                                         QStringLiteral("Международные")});
  // Three equal columns sharing the grid's width, so each header shows whole.
  sgTELECOMS->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

  // The database names carriers only; their codes are not in it, so both show the bare "8".
  const auto& telecom = FamilyStoresOf<DialPlanStores>().Telecom;
  std::vector<std::string> carriers;
  if (telecom) carriers = telecom->Carriers.Items();
  // No carriers: the header over an empty list, nothing highlighted.
  sgTELECOMS->setRowCount(static_cast<int>(carriers.size()));
  for (std::size_t row = 0; row < carriers.size(); ++row) {
    const int at = static_cast<int>(row);
    sgTELECOMS->setItem(at, 0, new QTableWidgetItem(QString::fromStdString(carriers[row])));
    sgTELECOMS->setItem(at, 1, new QTableWidgetItem(QStringLiteral("8")));
    sgTELECOMS->setItem(at, 2, new QTableWidgetItem(QStringLiteral("8")));
  }
  if (!carriers.empty()) sgTELECOMS->selectRow(sgTELECOMS->rowCount() - 1);
}

void TVOG_SIP_DIAL_LDI::Apply(QObject*, bool&) {
  dialpages::PlanOf(*Services().setup).AccessCodesManual = false;
}
