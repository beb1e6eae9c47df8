// The user's defaults: one persistent domain per name, kept as a JSON object
// in ${XDG_CONFIG_HOME:-$HOME/.config}/<name>.json. People edit that file or
// programs write it; this layer reads it on every request, so a reader always
// sees what is on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace sorvane::platform {

// One persistent domain: a dictionary of property-list values. The accessors
// give a value only when it is of the asked kind, so that callers can tell a
// wrong kind from a missing key without looking at JSON themselves.
class DefaultsDomain {
 public:
  DefaultsDomain() : values_(nlohmann::json::object()) {}
  explicit DefaultsDomain(nlohmann::json object);

  bool contains(std::string_view key) const;
  // true or false only (a number is not a boolean).
  std::optional<bool> boolean(std::string_view key) const;
  // A JSON integer that fits a signed 64-bit integer.
  std::optional<std::int64_t> integer(std::string_view key) const;
  // Any JSON number.
  std::optional<double> real(std::string_view key) const;
  // A JSON string, as it is (it may hold NUL characters).
  std::optional<std::string> text(std::string_view key) const;

  const nlohmann::json &json() const { return values_; }

 private:
  const nlohmann::json *find(std::string_view key) const;
  nlohmann::json values_;
};

class UserDefaults {
 public:
  // Larger files are not read: a settings file is a few hundred bytes.
  static constexpr std::size_t kMaximumDomainSize = 1024u * 1024u;

  // The file that holds a domain; none when the user has no config folder.
  static std::optional<std::filesystem::path> persistent_domain_path(std::string_view name);

  // None when the file is missing, unreadable, too large, not JSON or not an
  // object (the last three are logged).
  std::optional<DefaultsDomain> persistentDomain(std::string_view name) const;
  // Kept until `synchronize` writes it.
  void setPersistentDomain(const DefaultsDomain &domain, std::string_view name);
  // Writes every domain set since the last call, each durably replacing its
  // file; true only when every write succeeded.
  bool synchronize();

 private:
  std::map<std::string, DefaultsDomain, std::less<>> pending_;
};

}  // namespace sorvane::platform
