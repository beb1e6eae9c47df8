/*
 * Runs a service on a private session bus connection: it exports one object, claims the service
 * name and serves calls in a main loop until it is idle, invalidated or cut off from the bus. Each
 * calling peer gets a Connection on first contact; the delegate accepts or refuses it once, and
 * introspection and calls both go by that verdict. Calls push the idle timer back. resume() drives
 * the whole life, and disconnect() undoes in one place what connect() set up, whether or not all
 * of it succeeded.
 */
#include "platform/xpc/listener.hpp"

#include "platform/c_boundary.hpp"
#include "platform/glib_owners.hpp"
#include "platform/xpc/session_bus.hpp"

#include <cstdio>
#include <exception>
#include <vector>

namespace sorvane::platform::xpc {

namespace {

constexpr const char *kBusName = "org.freedesktop.DBus";
constexpr const char *kBusPath = "/org/freedesktop/DBus";
constexpr const char *kBusInterface = "org.freedesktop.DBus";
constexpr guint32 kRequestNameDoNotQueue = 4;
constexpr guint32 kRequestNamePrimaryOwner = 1;

// Blocks for the bus daemon's answer without running the main context, so no other callback of the
// listener comes in between. A failed call, for instance when the peer has already left, gives no
// user instead of an error.
std::optional<uid_t> unix_user_of(GDBusConnection *bus, const char *peer) {
  GErrorOwner error;
  GVariantOwner reply(g_dbus_connection_call_sync(bus, kBusName, kBusPath, kBusInterface, "GetConnectionUnixUser",
                                                  g_variant_new("(s)", peer), G_VARIANT_TYPE("(u)"),
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, GErrorOut(error)));
  if (!reply) return std::nullopt;
  guint32 uid = 0;
  g_variant_get(reply.get(), "(u)", &uid);
  return static_cast<uid_t>(uid);
}

}  // namespace

// The C callbacks of GDBus, each handing over to the listener.
struct Listener::Callbacks {
  static gchar **enumerate(GDBusConnection *, const gchar *, const gchar *, gpointer) {
    return g_new0(gchar *, 1);  // the service has one object and no children
  }

  // GDBus also consults this to find the interface of an incoming call, not just for introspection
  // requests. A peer's first call therefore usually creates its Connection here, before
  // method_call() runs.
  static GDBusInterfaceInfo **introspect(GDBusConnection *, const gchar *sender, const gchar *, const gchar *node,
                                         gpointer data) {
    auto *listener = static_cast<Listener *>(data);
    // Nothing is exported to a peer the delegate failed on.
    GDBusInterfaceInfo *info =
        at_c_boundary(callback_log(), "The service's introspection", nullptr, [&]() -> GDBusInterfaceInfo * {
          // A node names a child object, and there are none. Without a sender there is no peer to
          // judge.
          if (node != nullptr || sender == nullptr) return nullptr;
          Connection *connection = listener->connection_for(sender);
          const Interface *interface = connection != nullptr ? connection->served_interface() : nullptr;
          return interface != nullptr ? interface->info() : nullptr;
        });
    // Two zeroed slots: the interface and the null that ends the list. With no interface the list
    // is simply empty.
    auto **result = g_new0(GDBusInterfaceInfo *, 2);
    // GDBus releases the entries it is given, so it gets a reference of its own and the Interface
    // keeps its description.
    if (info != nullptr) result[0] = g_dbus_interface_info_ref(info);
    return result;
  }

  static const GDBusInterfaceVTable *dispatch(GDBusConnection *, const gchar *, const gchar *, const gchar *,
                                              const gchar *, gpointer *out_data, gpointer data) {
    // Static, since GDBus uses the table after this function has returned. The two null entries
    // are the property getter and setter: the service has methods only.
    static const GDBusInterfaceVTable vtable = {&Callbacks::method_call, nullptr, nullptr, {nullptr}};
    *out_data = data;
    return &vtable;
  }

  static void method_call(GDBusConnection *, const gchar *sender, const gchar *, const gchar *interface_name,
                          const gchar *method, GVariant *parameters, GDBusMethodInvocation *invocation,
                          gpointer data) {
    auto *listener = static_cast<Listener *>(data);
    Reply reply(invocation);
    // An unanswered Reply answers with an error as it goes.
    at_c_boundary(callback_log(), "A call of the service", [&] {
      Connection *connection = sender != nullptr ? listener->connection_for(sender) : nullptr;
      if (connection == nullptr) {
        reply.return_error("org.freedesktop.DBus.Error.AccessDenied", "The service refused this connection");
      } else {
        connection->handle(interface_name, method, parameters, std::move(reply));
      }
    });
    // Restarted after the call has been handled, so the time a slow method takes does not count as
    // idle. Refused calls restart it too.
    listener->restart_idle_timer();
  }

  static void name_owner_changed(GDBusConnection *, const gchar *, const gchar *, const gchar *, const gchar *,
                                 GVariant *parameters, gpointer data) {
    const gchar *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", &name, &old_owner, &new_owner);
    // Unique names begin with a colon, and an empty new owner means the name is gone. (":1.42",
    // ":1.42", "") is a peer leaving; the same name with an empty old owner is one arriving and is
    // passed over, as are changes of well-known names.
    if (name[0] != ':' || new_owner[0] != '\0') return;
    at_c_boundary(callback_log(), "The service's farewell to a peer",
                  [&] { static_cast<Listener *>(data)->peer_left(name); });
  }

  static void bus_closed(GDBusConnection *, gboolean, GError *, gpointer data) {
    // Ends the loop without setting ended_by_idle_, so resume() does not try to release a name
    // over a closed bus.
    static_cast<Listener *>(data)->stop();
  }

  static gboolean idle_timeout(gpointer data) {
    auto *listener = static_cast<Listener *>(data);
    // Returning G_SOURCE_REMOVE destroys the source, so the pointer is forgotten first;
    // stop_idle_timer() would otherwise touch a freed source.
    listener->idle_timer_ = nullptr;
    listener->ended_by_idle_ = true;
    listener->stop();
    return G_SOURCE_REMOVE;
  }
};

std::unique_ptr<Listener> Listener::serviceListener(std::string serviceName, std::string object_path) {
  return std::make_unique<Listener>(std::move(serviceName), std::move(object_path));
}

Listener::Listener(std::string serviceName, std::string object_path)
    : service_name_(std::move(serviceName)), object_path_(std::move(object_path)) {
  // GDBus delivers callbacks to the context that is the thread's default when they are registered.
  // resume() must therefore run under the same default context as this constructor, or the loop
  // would never see them.
  context_.reset(g_main_context_ref_thread_default());
  loop_.reset(g_main_loop_new(context_.get(), FALSE));
}

Listener::~Listener() { disconnect(); }

// The object is exported before the name is claimed, so a client that finds the name also finds
// the object. False means that the bus, the export or the name could not be had; a listener
// invalidated beforehand returns true without connecting.
bool Listener::resume() {
  if (invalidated_) return true;
  if (!connect()) return false;
  if (!own_name()) {
    disconnect();
    return false;
  }
  // Started before the loop, so a service that nobody calls ends as well.
  restart_idle_timer();
  if (!invalidated_) g_main_loop_run(loop_.get());
  stop_idle_timer();
  if (ended_by_idle_) release_name_and_drain();
  disconnect();
  return true;
}

void Listener::invalidate() {
  invalidated_ = true;
  // A source in the listener's own context, so that the quit also holds when
  // it comes before the loop has started running.
  GSource *quit = g_idle_source_new();
  // The source holds its own reference to the loop and drops it when destroyed, so the quit stays
  // valid even if the listener goes first.
  g_source_set_callback(
      quit, [](gpointer loop) { g_main_loop_quit(static_cast<GMainLoop *>(loop)); return G_SOURCE_REMOVE; },
      g_main_loop_ref(loop_.get()), [](gpointer loop) { g_main_loop_unref(static_cast<GMainLoop *>(loop)); });
  g_source_attach(quit, context_.get());
  g_source_unref(quit);
}

void Listener::stop() { g_main_loop_quit(loop_.get()); }

bool Listener::connect() {
  std::string failure;
  bus_ = open_private_session_bus(failure);
  if (!bus_) {
    std::fprintf(stderr, "%s: %s\n", service_name_.c_str(), failure.c_str());
    return false;
  }
  GErrorOwner error;
  closed_handler_ = g_signal_connect(bus_.get(), "closed", G_CALLBACK(&Callbacks::bus_closed), this);
  // No name is given to filter on, so changes of all names arrive and the callback picks out
  // departing peers.
  peer_watch_ = g_dbus_connection_signal_subscribe(bus_.get(), kBusName, kBusInterface, "NameOwnerChanged", kBusPath,
                                                   nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &Callbacks::name_owner_changed,
                                                   this, nullptr);
  static const GDBusSubtreeVTable subtree = {&Callbacks::enumerate, &Callbacks::introspect, &Callbacks::dispatch,
                                             {nullptr}};
  subtree_registration_ = g_dbus_connection_register_subtree(bus_.get(), object_path_.c_str(), &subtree,
                                                             G_DBUS_SUBTREE_FLAGS_NONE, this, nullptr, GErrorOut(error));
  if (subtree_registration_ == 0) {
    std::fprintf(stderr, "%s: cannot export %s: %s\n", service_name_.c_str(), object_path_.c_str(),
                 error_message(error).c_str());
    // The two subscriptions above already point at this listener and have to be taken back.
    disconnect();
    return false;
  }
  return true;
}

bool Listener::own_name() {
  GErrorOwner error;
  GVariantOwner reply(g_dbus_connection_call_sync(bus_.get(), kBusName, kBusPath, kBusInterface, "RequestName",
                                                  g_variant_new("(su)", service_name_.c_str(), kRequestNameDoNotQueue),
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                                                  GErrorOut(error)));
  // Stays 0 when the call fails, so an error and a name held by another process take the same
  // path. The request does not queue, so a taken name is reported at once.
  guint32 result = 0;
  if (reply) g_variant_get(reply.get(), "(u)", &result);
  if (result != kRequestNamePrimaryOwner) {
    std::fprintf(stderr, "%s: the bus name is not free%s%s\n", service_name_.c_str(), error ? ": " : "",
                 error_message(error).c_str());
    return false;
  }
  return true;
}

// Calls routed to this process before the name went away are served, so
// that a client racing the idle end still gets its answer; later calls
// start a new instance of the service.
void Listener::release_name_and_drain() {
  GVariantOwner reply(g_dbus_connection_call_sync(bus_.get(), kBusName, kBusPath, kBusInterface, "ReleaseName",
                                                  g_variant_new("(s)", service_name_.c_str()), G_VARIANT_TYPE("(u)"),
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
  while (g_main_context_iteration(context_.get(), FALSE)) {
  }
  // Calls served while draining have started the timer again.
  stop_idle_timer();
  // Replies are queued for sending; they must be written out before disconnect() closes the bus.
  g_dbus_connection_flush_sync(bus_.get(), nullptr, nullptr);
}

void Listener::disconnect() {
  // Makes a second call harmless: the destructor calls this after resume() has already done so.
  if (!bus_) return;
  if (subtree_registration_ != 0) g_dbus_connection_unregister_subtree(bus_.get(), subtree_registration_);
  if (peer_watch_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), peer_watch_);
  // Removed before the close below, so the listener's own closing does not come back as a lost
  // bus.
  if (closed_handler_ != 0) g_signal_handler_disconnect(bus_.get(), closed_handler_);
  subtree_registration_ = peer_watch_ = 0;
  closed_handler_ = 0;
  connections_.clear();
  g_dbus_connection_close_sync(bus_.get(), nullptr, nullptr);
  bus_.reset();
}

void Listener::restart_idle_timer() {
  stop_idle_timer();
  // A timeout of zero or less means that the service never ends for being idle.
  if (idle_timeout_.count() <= 0) return;
  idle_timer_ = g_timeout_source_new(static_cast<guint>(idle_timeout_.count()));
  g_source_set_callback(idle_timer_, &Callbacks::idle_timeout, this, nullptr);
  g_source_attach(idle_timer_, context_.get());
  // The context keeps the source alive from here on; idle_timer_ is a borrowed pointer, valid
  // until the source fires or is destroyed.
  g_source_unref(idle_timer_);
}

void Listener::stop_idle_timer() {
  if (idle_timer_ != nullptr) g_source_destroy(idle_timer_);
  idle_timer_ = nullptr;
}

// Returns null for a refused peer. The pointer is borrowed and lasts until the peer leaves or the
// listener disconnects.
Connection *Listener::connection_for(const std::string &peer) {
  auto found = connections_.find(peer);
  if (found == connections_.end()) {
    Peer entry;
    entry.connection = std::make_unique<Connection>(peer, unix_user_of(bus_.get(), peer.c_str()));
    entry.accepted = delegate_ != nullptr && delegate_->shouldAcceptNewConnection(*this, *entry.connection);
    // Refusals are stored too, so the delegate is asked once per peer. If it throws, nothing is
    // stored and the peer's next call asks again.
    found = connections_.emplace(peer, std::move(entry)).first;
  }
  return found->second.accepted ? found->second.connection.get() : nullptr;
}

void Listener::peer_left(const std::string &peer) { connections_.erase(peer); }

}  // namespace sorvane::platform::xpc
