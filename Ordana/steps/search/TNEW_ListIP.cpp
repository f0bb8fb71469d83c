#include "Ordana/steps/search/TNEW_ListIP.h"

#include <QColor>
#include <QRect>
#include <QTableWidget>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/store/ModelGroup.h"

namespace {

constexpr int kNoteHeight = 60;
constexpr int kNoteGap = 65;  // from the note's top to the panel's bottom

// Whether the found devices include the model whose IPTV set-up needs the USB port.
bool NeedsUsbNote(const TDevList& devices) {
  for (int i = 0; i < devices.Count(); ++i)
    if (ModelDialectOf(devices.GetDevice(i)->Model).usbIptvNote) return true;
  return false;
}

}  // namespace

void TNEW_ListIP::Build(QWidget* inner) {
  if (QTableWidget* grid = Host().NodeGridWidget()) {
    // The loan shows the grid; the page keeps it as hidden as the search left it.
    const bool shown = !grid->isHidden();
    BorrowForm(*grid, QRect(26, 18, inner->width() - 35, inner->height() - kNoteGap - 18 - 4));
    grid->setVisible(shown);
  }
  CreateNotePanel(inner, 10, inner->height() - kNoteGap, 453, kNoteHeight, QColor(102, 102, 102));
  // Before the first search there is no list to look at.
  const DeviceContext* devices = Services().device;
  const TDevList* found = devices ? devices->FoundDevices() : nullptr;
  if (found && NeedsUsbNote(*found))
    ShowNote(
        QStringLiteral("Внимание! При настройке услуги с IP-телевидением, настройку "
                       "производите подключившись к порту USB."));
  else
    HideNote();
}
