/*
 * Points the server page at the wizard state's WAN VPN server, edited in place.
 */
#include "Ordana/steps/vpnroutes/TSA_VPN_ETHERNET.h"

#include "Ordana/engine/TSetup.h"

std::string& TSA_VPN_ETHERNET::Server() const { return Services().setup->WanVpn.Server; }
