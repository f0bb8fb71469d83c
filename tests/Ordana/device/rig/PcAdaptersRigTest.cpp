// The adapter table of the HTML pages from the real interface listing Pelix.Iface, inside the
// rig's PC namespace (pc0 at 192.168.1.2/24, no gateway, no DNS server).
#include "tests/Libraries/Pelix/search/ComClient.h"
#include "tests/netrig/NetRig.h"

#include "Ordana/device/search/PcAdapterListing.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TemplateValues.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(PcAdaptersInRig, PageTableListsThePcInterface) {
  NETRIG_REQUIRE_RIG();
  pelix::search::testing::RegisteredServers servers;
  ASSERT_TRUE(servers.Registered());
  netrig::NetRig rig;
  NETRIG_EXPECT_OK(rig.InPc([] {
    QTemporaryDir program;
    const TSetup setup("SETUP.INI", (program.path() + "/").toStdString(),
                       program.path().toStdString());
    TemplateSources sources;
    sources.pcAdapters = ReadPcAdapters;
    EXPECT_EQ(FillTemplate(setup, "NET_IFACE_PARAMS", sources),
              "<TABLE cellSpacing=5 cellPadding=0 border=0 >"
              "<TR><TD><B>Название адаптера:&nbsp;</B></TD><TD><B>pc0</B></TD></TR>"
              "<TR><TD><B>IP-адрес:&nbsp;</B></TD><TD>192.168.1.2</TD></TR>"
              "<TR><TD><B>Маска подсети:&nbsp;</B></TD><TD>255.255.255.0</TD></TR>"
              "<TR><TD><B>Основной шлюз:&nbsp;</B></TD><TD>-</TD></TR>"
              "</TABLE>");
  }));
}

}  // namespace
