/*
 * Points the server page at the tariff's VPN server, edited in place.
 */
#include "Ordana/steps/vpnroutes/TS_VPN.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/TXMLProvider.h"

std::string& TS_VPN::Server() const { return Devices().Providers().VpnServer; }
