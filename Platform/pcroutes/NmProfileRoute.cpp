/*
 * Adds a static route to the saved NetworkManager profile active on a link, talking to
 * NetworkManager through libnm on a private GLib main context. Session makes that context the
 * thread default, so the asynchronous calls it starts are answered there. Await runs the context
 * until an answer comes or the one shared deadline passes. AddRouteToNmProfile creates a client,
 * finds the device by name and MAC, and checks that the active connection is a saved profile with
 * IPv4 on. It then compares the profile's routes with the new one; when none matches, it saves a
 * clone carrying the route to disk and reapplies it on the device.
 */
#include "Platform/pcroutes/NmProfileRoute.h"

#include <NetworkManager.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <list>

namespace platform::pcroutes {
namespace {

using Clock = std::chrono::steady_clock;
using State = NmProfileResult::State;

// One asynchronous call's answer.
struct Call {
  // done is set only by OnAnswer. result holds a reference of its own, which is dropped when the
  // Call goes.
  bool done = false;
  GAsyncResult* result = nullptr;
  ~Call() {
    if (result) g_object_unref(result);
  }
};

void OnAnswer(GObject*, GAsyncResult* answer, gpointer data) {
  auto* call = static_cast<Call*>(data);
  // Its own reference keeps the answer alive after the callback returns, until the matching finish
  // call reads it.
  call->result = G_ASYNC_RESULT(g_object_ref(answer));
  call->done = true;
}

// Does nothing and removes itself; it only wakes a blocked context iteration at the deadline.
gboolean WakeUp(gpointer) { return G_SOURCE_REMOVE; }

// Weak-reference notify: it sets the flag when the busy watcher is finalized.
void OnGone(gpointer data, GObject*) { *static_cast<bool*>(data) = true; }

// The calls of one request, on a main context of their own, all within one bound. Whatever
// happens, the client and every answer are released before the context goes.
class Session {
 public:
  explicit Session(std::chrono::milliseconds bound)
      : context_(g_main_context_new()),
        cancellable_(g_cancellable_new()),
        deadline_(Clock::now() + bound) {
    // Made the thread default so the asynchronous calls started during this session dispatch their
    // callbacks on this context, which only Run iterates.
    g_main_context_push_thread_default(context_);
  }
  ~Session() {
    // Cancelling first lets any call still under way end with a cancelled answer, so its callback
    // can run during the drain below.
    g_cancellable_cancel(cancellable_);
    if (client) {
      // The client's last references go with the answers still under way: the context is run
      // until it says it is idle, a short while at most.
      bool gone = false;
      GObject* watcher = nm_client_get_context_busy_watcher(client);
      g_object_weak_ref(watcher, OnGone, &gone);
      g_object_unref(client);
      client = nullptr;
      // The drain has its own one-second limit, apart from the request's bound. If the watcher
      // outlives it, the weak reference is removed so that OnGone never writes to a flag that no
      // longer exists.
      const Clock::time_point until = Clock::now() + std::chrono::seconds(1);
      while (!gone && Run(until)) {
      }
      if (!gone) g_object_weak_unref(watcher, OnGone, &gone);
    }
    calls_.clear();
    g_object_unref(cancellable_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // std::list keeps each Call at a fixed address while later ones are added, which the data
  // pointers given to the callbacks rely on.
  Call& NewCall() { return calls_.emplace_back(); }
  GCancellable* Cancellable() const { return cancellable_; }
  // Runs the context until the call is answered; false when the bound ran out first (the calls
  // under way are then cancelled).
  bool Await(const Call& call) {
    while (!call.done) {
      // Once the deadline passes, every pending call is cancelled. The awaited call may still have
      // been answered in the last iteration, so done is returned rather than false.
      if (!Run(deadline_)) {
        g_cancellable_cancel(cancellable_);
        return call.done;
      }
    }
    return true;
  }

  NMClient* client = nullptr;

 private:
  // One iteration of the context, woken at the latest at `until`; false once it is past.
  bool Run(Clock::time_point until) {
    // The milliseconds left are truncated, and the timer gets one more, so it fires at or after
    // the deadline and never just before. For example, 4.6 ms left gives 4, then a 5 ms timer.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) return false;
    GSource* timer = g_timeout_source_new(static_cast<guint>(left.count()) + 1);
    g_source_set_callback(timer, WakeUp, nullptr, nullptr);
    g_source_attach(timer, context_);
    // Blocks until a source is ready, either an answer or the timer, and dispatches it. The timer
    // is then destroyed so timers do not pile up across iterations.
    g_main_context_iteration(context_, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    return true;
  }

  GMainContext* context_;
  GCancellable* cancellable_;
  Clock::time_point deadline_;
  std::list<Call> calls_;
};

// Frees the GError and returns its message. The fallback is used when there is no error or the
// error has no message.
std::string TakeMessage(GError* error, const char* fallback) {
  if (!error) return fallback;
  std::string text = error->message ? error->message : fallback;
  g_error_free(error);
  return text;
}

// Keeps only hex digits, upper-cased, so "aa:bb" and "AA-BB" both give "AABB"; a null pointer
// gives an empty string.
std::string HexDigits(const char* mac) {
  std::string digits;
  for (const char* c = mac; c && *c; ++c)
    if (std::isxdigit(static_cast<unsigned char>(*c)))
      digits += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return digits;
}

// A negative metric is left out of the text.
std::string RouteText(NMIPRoute* route) {
  std::string text = std::string(nm_ip_route_get_dest(route)) + "/" +
                     std::to_string(nm_ip_route_get_prefix(route));
  if (const char* hop = nm_ip_route_get_next_hop(route)) text += std::string(" via ") + hop;
  if (nm_ip_route_get_metric(route) >= 0)
    text += " metric " + std::to_string(nm_ip_route_get_metric(route));
  return text;
}

// Both the interface name and the hardware digits must match, so two devices with the same name
// but different MACs are told apart.
NMDevice* FindDevice(NMClient* client, const std::string& linkName, const std::string& linkMac) {
  const GPtrArray* devices = nm_client_get_devices(client);
  for (guint i = 0; devices && i < devices->len; ++i) {
    auto* device = static_cast<NMDevice*>(g_ptr_array_index(devices, i));
    const char* name = nm_device_get_iface(device);
    if (name && linkName == name &&
        HexDigits(nm_device_get_hw_address(device)) == HexDigits(linkMac.c_str()))
      return device;
  }
  return nullptr;
}

}  // namespace

NmProfileResult AddRouteToNmProfile(const std::string& linkName, const std::string& linkMac,
                                    const StaticRoute& route, std::chrono::milliseconds bound) {
  NmProfileResult result;
  const auto failed = [&result](State state, std::string why) {
    result.state = state;
    result.error = std::move(why);
    return result;
  };
  Session session(bound);

  Call& started = session.NewCall();
  nm_client_new_async(session.Cancellable(), OnAnswer, &started);
  // No client within the bound is NoAnswer. A client that cannot be made, or NetworkManager not
  // running, is NotRunning, which the caller passes over without a note.
  if (!session.Await(started)) return failed(State::NoAnswer, "the system bus did not answer");
  GError* error = nullptr;
  session.client = nm_client_new_finish(started.result, &error);
  if (!session.client) return failed(State::NotRunning, TakeMessage(error, "no system bus"));
  if (!nm_client_get_nm_running(session.client))
    return failed(State::NotRunning, "NetworkManager is not running");

  NMDevice* device = FindDevice(session.client, linkName, linkMac);
  if (!device) return failed(State::NotManaging, "NetworkManager does not list " + linkName);
  if (!nm_device_get_managed(device))
    return failed(State::NotManaging, "NetworkManager does not manage " + linkName);
  NMActiveConnection* active = nm_device_get_active_connection(device);
  NMRemoteConnection* remote = active ? nm_active_connection_get_connection(active) : nullptr;
  if (!remote)
    return failed(State::NotManaging, "no NetworkManager connection is active on " + linkName);
  result.profile = nm_connection_get_id(NM_CONNECTION(remote))
                       ? nm_connection_get_id(NM_CONNECTION(remote))
                       : "";
  // Any of these flags means the connection is not a profile saved on its own, so it is refused as
  // a place to keep the route.
  const guint notOwn = NM_SETTINGS_CONNECTION_FLAG_UNSAVED |
                       NM_SETTINGS_CONNECTION_FLAG_NM_GENERATED |
                       NM_SETTINGS_CONNECTION_FLAG_VOLATILE | NM_SETTINGS_CONNECTION_FLAG_EXTERNAL;
  if ((nm_remote_connection_get_flags(remote) & notOwn) != 0)
    return failed(State::NotManaging, "the connection on " + linkName + " is no saved profile");
  NMSettingIPConfig* ipv4 = nm_connection_get_setting_ip4_config(NM_CONNECTION(remote));
  const char* method = ipv4 ? nm_setting_ip_config_get_method(ipv4) : nullptr;
  if (!ipv4 || (method && std::string(method) == NM_SETTING_IP4_CONFIG_METHOD_DISABLED))
    return failed(State::NotManaging, "the profile \"" + result.profile + "\" has IPv4 off");

  // before lists every route of the profile, comma-separated, or "none", for the caller's log.
  const std::string network = route.network.ToString(), gateway = route.gateway.ToString();
  for (guint i = 0; i < nm_setting_ip_config_get_num_routes(ipv4); ++i)
    result.before +=
        (i ? ", " : "") + RouteText(nm_setting_ip_config_get_route(ipv4, static_cast<int>(i)));
  if (result.before.empty()) result.before = "none";
  // Only the first route to the same destination and prefix is checked. The same next hop and
  // metric give AlreadyThere; anything else, including no next hop, gives ProfileHasOther. Nothing
  // is saved in either case.
  for (guint i = 0; i < nm_setting_ip_config_get_num_routes(ipv4); ++i) {
    NMIPRoute* own = nm_setting_ip_config_get_route(ipv4, static_cast<int>(i));
    if (nm_ip_route_get_dest(own) != network || nm_ip_route_get_prefix(own) != route.prefixLength)
      continue;
    const char* hop = nm_ip_route_get_next_hop(own);
    const bool same =
        hop && gateway == hop && nm_ip_route_get_metric(own) == static_cast<gint64>(route.metric);
    result.state = same ? State::AlreadyThere : State::ProfileHasOther;
    result.existing = RouteText(own);
    return result;
  }

  // The route is added to a clone, not to the remote connection itself. The Release guard drops
  // the clone on every return below.
  NMConnection* changed = nm_simple_connection_new_clone(NM_CONNECTION(remote));
  struct Release {
    NMConnection* connection;
    ~Release() { g_object_unref(connection); }
  } release{changed};
  NMIPRoute* added = nm_ip_route_new(AF_INET, network.c_str(), route.prefixLength, gateway.c_str(),
                                     route.metric, &error);
  if (!added) return failed(State::Failed, TakeMessage(error, "the route is refused"));
  nm_setting_ip_config_add_route(nm_connection_get_setting_ip4_config(changed), added);
  nm_ip_route_unref(added);

  Call& saved = session.NewCall();
  // TO_DISK asks NetworkManager to write the profile to storage. The whole clone is sent, so the
  // profile's other settings go back as they were.
  nm_remote_connection_update2(remote, nm_connection_to_dbus(changed, NM_CONNECTION_SERIALIZE_ALL),
                               NM_SETTINGS_UPDATE2_FLAG_TO_DISK, nullptr, session.Cancellable(),
                               OnAnswer, &saved);
  if (!session.Await(saved))
    return failed(State::NoAnswer, "NetworkManager did not answer while saving the profile");
  GVariant* answer = nm_remote_connection_update2_finish(remote, saved.result, &error);
  if (!answer) return failed(State::Failed, TakeMessage(error, "the profile was not saved"));
  g_variant_unref(answer);

  Call& applied = session.NewCall();
  // Reapply puts the changed profile to work on the device. A version id of 0 asks for no version
  // check.
  nm_device_reapply_async(device, changed, 0, 0, session.Cancellable(), OnAnswer, &applied);
  // The profile is saved at this point, so a reapply that does not answer or fails is
  // SavedNotApplied. The caller then still counts NetworkManager as the keeper and adds the kernel
  // route itself.
  if (!session.Await(applied))
    return failed(State::SavedNotApplied,
                  "NetworkManager did not answer while applying the profile");
  if (!nm_device_reapply_finish(device, applied.result, &error))
    return failed(State::SavedNotApplied, TakeMessage(error, "the profile was not applied"));
  result.state = State::Added;
  return result;
}

}  // namespace platform::pcroutes
