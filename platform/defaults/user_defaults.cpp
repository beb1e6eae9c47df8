/*
 * Keeps settings domains as JSON files, with reads and writes taking separate paths.
 * persistentDomain() goes to the disk each time and does not look at pending_, so a domain that
 * was set becomes readable only after synchronize() has written it. Both directions get the file
 * from persistent_domain_path(), which refuses unsuitable names. Faults in a file are logged and
 * read as no domain.
 */
#include "platform/defaults/user_defaults.hpp"

#include "platform/container/xdg.hpp"
#include "platform/files/atomic_write.hpp"
#include "platform/log/log.hpp"
#include "platform/product.h"
#include "platform/textfile/textfile.hpp"

#include <limits>
#include <system_error>

namespace sorvane::platform {

namespace fs = std::filesystem;

namespace {

const log::Handle &defaults_log() {
  static const log::Handle handle(SORVANE_BUNDLE_IDENTIFIER, "User Defaults");
  return handle;
}

bool valid_domain_name(std::string_view name) {
  // The name becomes one file name, so a slash or a NUL is refused.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

// Anything but an object is replaced by an empty one, so lookups and the written file deal with an
// object in every case.
DefaultsDomain::DefaultsDomain(nlohmann::json object)
    : values_(object.is_object() ? std::move(object) : nlohmann::json::object()) {}

const nlohmann::json *DefaultsDomain::find(std::string_view key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? nullptr : &*found;
}

bool DefaultsDomain::contains(std::string_view key) const { return find(key) != nullptr; }

std::optional<bool> DefaultsDomain::boolean(std::string_view key) const {
  const auto *value = find(key);
  if (value == nullptr || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

std::optional<std::int64_t> DefaultsDomain::integer(std::string_view key) const {
  const auto *value = find(key);
  if (value == nullptr) return std::nullopt;
  // This test comes first because is_number_integer() is also true for unsigned values. The parser
  // stores non-negative integers as unsigned.
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    // 9223372036854775807 passes; 9223372036854775808 would turn negative in the cast and gives
    // none.
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value->is_number_integer()) return value->get<std::int64_t>();
  return std::nullopt;
}

std::optional<double> DefaultsDomain::real(std::string_view key) const {
  const auto *value = find(key);
  // An integer counts as well: 3 comes back as 3.0.
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

std::optional<std::string> DefaultsDomain::text(std::string_view key) const {
  const auto *value = find(key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<fs::path> UserDefaults::persistent_domain_path(std::string_view name) {
  if (!valid_domain_name(name)) return std::nullopt;
  auto folder = config_home();
  if (!folder) return std::nullopt;
  return *folder / (std::string(name) + ".json");
}

std::optional<DefaultsDomain> UserDefaults::persistentDomain(std::string_view name) const {
  const auto path = persistent_domain_path(name);
  if (!path) return std::nullopt;
  std::error_code error;
  const auto status = fs::status(*path, error);
  // A missing file is normal and is not logged, unlike the failures below.
  if (!fs::exists(status)) return std::nullopt;
  if (fs::is_regular_file(status) && fs::file_size(*path, error) > kMaximumDomainSize) {
    defaults_log().error("The settings file %{private}s is larger than %{public}d bytes and is not read",
                         path->string(), kMaximumDomainSize);
    return std::nullopt;
  }
  // The limit is passed again because the file can grow after the size check.
  const auto contents = read_regular_file(*path, kMaximumDomainSize);
  if (!contents) {
    defaults_log().error("Unable to read the settings file %{private}s", path->string());
    return std::nullopt;
  }
  // The last argument turns exceptions off; malformed text yields a discarded value, tested next.
  nlohmann::json parsed = nlohmann::json::parse(*contents, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    defaults_log().error("The settings file %{private}s does not hold a JSON object; it is ignored", path->string());
    return std::nullopt;
  }
  return DefaultsDomain(std::move(parsed));
}

void UserDefaults::setPersistentDomain(const DefaultsDomain &domain, std::string_view name) {
  // Setting a name twice before synchronize() keeps the later domain. The name is not checked
  // here; an unsuitable one makes synchronize() return false.
  pending_.insert_or_assign(std::string(name), domain);
}

bool UserDefaults::synchronize() {
  bool every_write_succeeded = true;
  for (const auto &[name, domain] : pending_) {
    const auto path = persistent_domain_path(name);
    if (!path) {
      every_write_succeeded = false;
      // One failure does not stop the remaining domains from being written.
      continue;
    }
    std::error_code error;
    // The error is not tested here: without the folder the write below fails and reports it.
    fs::create_directories(path->parent_path(), error);
    // Invalid UTF-8 in a string is written as the replacement character; the default handler would
    // throw.
    const std::string text = domain.json().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string failure;
    if (!write_file_atomically(*path, text, failure,
                               AtomicWriteOptions{.new_file_mode = 0600, .apply_umask = false, .durable = true})) {
      defaults_log().error("Unable to write the settings file %{private}s: %{public}s", path->string(), failure);
      every_write_succeeded = false;
    }
  }
  // Failed domains are dropped too, so another try needs them set again.
  pending_.clear();
  return every_write_succeeded;
}

}  // namespace sorvane::platform
