/*
 * Decides where the SIP adapter answers after its factory reset, and keeps a leased address in the
 * registry. AddressAfterReset first tries a lease through the PcSide closures, leaseServed and
 * then switchToDhcp. Failing that, it calls settle and falls back to FixedAfterReset, which gives
 * the address, the console line if any, and the reason to log. PcSideOf makes leaseServed and
 * switchToDhcp share one interface look-up, so switchToDhcp only finds an address after
 * leaseServed has run. RememberLease stores the leased address with a RegistryDay time and logs a
 * failed write instead of throwing.
 */
#include "Ordana/steps/sipadapter/AdapterAddress.h"

#include <QDate>
#include <exception>
#include <memory>

#include "Ordana/engine/RegistryStore.h"

#include "Ordana/steps/shared/AdapterInterface.h"
#include "Platform/net/Ipv4Address.h"

namespace sipadapter {

namespace {

// How kNetworkShow tells an adapter that takes its address by DHCP.
const char* const kDhcpEnabled = "DHCP   ---Enabled";
const char* const kNoAddress = "0.0.0.0";

// True when the text parses as an IPv4 address; both the adapter's address and its mask are
// checked this way.
bool Dotted(const std::string& address) {
  return platform::net::Ipv4Address::Parse(address).has_value();
}

}  // namespace

// A plain substring search anywhere in the reply, so the spacing inside kDhcpEnabled must match
// the adapter's reply exactly.
bool TakesDhcp(const std::string& reply) { return reply.find(kDhcpEnabled) != std::string::npos; }

// For example, dhcpOn false with the address equal to kFactoryAddress still gives true.
bool LeaseFirst(bool dhcpOn, const std::string& address) {
  return dhcpOn || address == kFactoryAddress;
}

FixedAddress FixedAfterReset(const std::string& pcGateway, const std::string& address,
                             const std::string& mask,
                             const std::function<std::optional<std::string>()>& unusedAddress) {
  // Returns no line and an empty why, so AddressAfterReset logs nothing in this case.
  if (SameNetworkByText(pcGateway, kFactoryAddress) || pcGateway == kNoAddress)
    return {kFactoryAddress, std::nullopt, {}};
  std::string given = address;
  // unusedAddress is called only here. When it finds nothing, given stays the factory address, the
  // check below fails, and the reason is returned.
  if (given == kFactoryAddress)
    if (const std::optional<std::string> unused = unusedAddress()) given = *unused;
  // The given != kFactoryAddress test rejects the case where no free address replaced the factory
  // one.
  if (Dotted(given) && Dotted(mask) && given != kFactoryAddress)
    return {given, "config network ip -addr " + given + " _mask " + mask, {}};
  return {kFactoryAddress, std::nullopt,
          "No address of the PC's network for the adapter (\"" + given + "\", mask \"" + mask +
              "\"): it stays at the factory address"};
}

PcSide PcSideOf(const std::string& adapterId, bool ownDhcp, const AdapterLogin& adapter,
                const std::function<void(const std::string&)>& log) {
  // Both lambdas copy this pointer. Each call to leaseServed emplaces a fresh look-up and replaces
  // the previous one. switchToDhcp uses the latest look-up and returns nullopt if leaseServed
  // never ran.
  auto leaseSide = std::make_shared<std::optional<AdapterInterface>>();
  return {.leaseServed =
              [=] {
                AdapterInterface& pc = leaseSide->emplace(adapterId, log);
                return pc.Found() && ((ownDhcp && pc.DhcpEnabled()) || pc.DhcpServerAnswers());
              },
          .switchToDhcp = [=]() -> std::optional<std::string> {
            if (!*leaseSide) return std::nullopt;
            return (*leaseSide)
                ->SwitchToDhcp(adapter.mac, kFactoryAddress, adapter.login, adapter.password);
          },
          .unusedAddress =
              [=](const std::string& subnet, const std::string& mask) {
                // Builds its own AdapterInterface on each call, a look-up separate from the lease
                // side.
                return AdapterInterface(adapterId, log).UnusedAddress(subnet, mask);
              }};
}

AfterReset AddressAfterReset(bool dhcpOn, const std::string& pcGateway, const std::string& address,
                             const std::string& mask, const PcSide& pc,
                             const std::function<void()>& settle,
                             const std::function<void(const std::string&)>& log) {
  // Because of short-circuiting, leaseServed is asked only when LeaseFirst holds.
  if (LeaseFirst(dhcpOn, address) && pc.leaseServed()) {
    const std::optional<std::string> leased = pc.switchToDhcp();
    if (!leased) log("The adapter was not seen with an address of the DHCP server");
    // When the switch was not seen, the result has an empty address and leased false, so no lease
    // is remembered.
    return {leased.value_or(""), leased.has_value(), std::nullopt};
  }
  // Runs only on the fixed-address path, before any free address is looked for.
  settle();
  const FixedAddress fixed =
      FixedAfterReset(pcGateway, address, mask, [&] { return pc.unusedAddress(pcGateway, mask); });
  if (!fixed.why.empty()) log(fixed.why);
  return {fixed.address, false, fixed.line};
}

double RegistryDay(const QDateTime& time) {
  // Worked example: noon on 31 December 1899 gives daysTo 1 plus 43200000 / 86400000 = 0.5, so
  // 1.5.
  return static_cast<double>(QDate(1899, 12, 30).daysTo(time.date())) +
         time.time().msecsSinceStartOfDay() / 86400000.0;
}

void RememberLease(platform::win::Registry& registry, const std::string& address,
                   const std::string& mac, const QDateTime& now,
                   const std::function<void(const std::string&)>& log) {
  try {
    // Only exceptions derived from std::exception are caught and logged here.
    RegWriteR5300TMVAddress(address, mac, RegistryDay(now), registry);
  } catch (const std::exception& e) {
    log(std::string("The adapter's address cannot be remembered: ") + e.what());
  }
}

}  // namespace sipadapter
