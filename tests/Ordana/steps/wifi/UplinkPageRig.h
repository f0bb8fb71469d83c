#pragma once
// A step rig for the pages of the Wi-Fi uplink on the sample VRX724W EE: the note the page shows
// and leaving a page the way the wizard does.

#include <gtest/gtest.h>

#include <QLabel>
#include <QString>

#include "Ordana/shell/TStepPage.h"
#include "tests/Ordana/steps/SampleStoresRig.h"

struct UplinkPageRig : SampleStoresRig {
  UplinkPageRig() : SampleStoresRig("VRX724W EE") {}
  // The text of the note panel while it shows, else empty.
  QString Note() {
    const NotePanels& notes = Pages().Notes();
    return notes.NotePanel && !notes.NotePanel->isHidden() ? notes.NoteLabel->text() : QString();
  }
  static void Leave(TStepPage& page) {
    bool proceed = true;
    page.Apply(nullptr, proceed);
    EXPECT_TRUE(proceed);
  }
};
