if(TARGET sorvane_rendering)
  # The pipeline's own pieces: the colour layer, libyaml for the R Markdown
  # header and glib for decoding documents that are not valid UTF-8.
  target_link_libraries(sorvane_rendering PUBLIC sorvane_colour PkgConfig::YAML PkgConfig::GLIB)
  # The platform layers under Settings: stored settings, change notification,
  # bundles, the group container, the desktop appearance and text files.
  target_link_libraries(sorvane_rendering PUBLIC
    sorvane_bundle sorvane_defaults sorvane_notification sorvane_container sorvane_appearance
    sorvane_textfile nlohmann_json::nlohmann_json)
  # gumbo finds the img elements of raw HTML for the inline-image callbacks.
  target_link_libraries(sorvane_rendering PUBLIC PkgConfig::GUMBO)
endif()
