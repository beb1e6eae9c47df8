/*
 * Checks where the interface style comes from: the key in the user's global JSON file if it is
 * there, otherwise the desktop's colour scheme. Each test gets its own home folder and an
 * in-memory settings backend, so the real user's settings are neither read nor changed.
 */
#include "platform/appearance/interface_style.hpp"
#include "platform/glib_owners.hpp"
#include "tests/support/scoped_environment.hpp"
#include "tests/support/temporary_folder.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

namespace sorvane::platform {
namespace {

class InterfaceStyle : public ::testing::Test {
 protected:
  // Has to be set before the first GSettings object is made, since GIO then picks its backend.
  void SetUp() override { environment_.set("GSETTINGS_BACKEND", "memory"); }
  void write_global(const std::string &json) { folder_.write("home/.config/sorvane/global.json", json); }

  // Declared before `environment_`, which is built from it and is undone first on destruction.
  testing::TemporaryFolder folder_;
  testing::ScopedEnvironment environment_{folder_.user_environment()};
};

TEST_F(InterfaceStyle, GlobalFileDecidesWhenItHasTheKey) {
  const struct {
    const char *json;
    std::optional<std::string> expected;
  } cases[] = {
      {R"({"AppleInterfaceStyle": "Dark"})", "Dark"},
      {R"({"AppleInterfaceStyle": "Light"})", "Light"},
      {R"({"AppleInterfaceStyle": null})", std::nullopt},
      {R"({"other": 1})", std::nullopt},
      {R"(not json)", std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.json);
    write_global(c.json);
    EXPECT_EQ(interface_style(), c.expected);
  }
}

TEST_F(InterfaceStyle, DesktopPreferenceForDarkGivesDark) {
  GSettingsSchemaSource *source = g_settings_schema_source_get_default();
  {
    const sorvane::platform::COwner<GSettingsSchema, g_settings_schema_unref> schema(
        source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE) : nullptr);
    // Asked first because `g_settings_new` ends the whole program when the schema is not
    // installed, and reading an unknown key does the same.
    if (!schema || !g_settings_schema_has_key(schema.get(), "color-scheme")) {
      GTEST_SKIP() << "the desktop schema is not installed";
    }
  }
  EXPECT_EQ(interface_style(), std::nullopt) << "the default scheme is not dark";
  const sorvane::platform::GObjectOwner<GSettings> settings(g_settings_new("org.gnome.desktop.interface"));
  g_settings_set_string(settings.get(), "color-scheme", "prefer-dark");
  EXPECT_EQ(interface_style(), "Dark");
  // A null key is not a missing one: it still decides, and hides the dark preference set above.
  write_global(R"({"AppleInterfaceStyle": null})");
  EXPECT_EQ(interface_style(), std::nullopt) << "the global file wins";
}

}  // namespace
}  // namespace sorvane::platform
