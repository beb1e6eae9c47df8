# Libraries of the pipeline's own pieces: the colour layer, libyaml for the
# R Markdown header and glib for decoding documents that are not valid UTF-8.
if(TARGET sorvane_rendering)
  target_link_libraries(sorvane_rendering PUBLIC sorvane_colour PkgConfig::YAML PkgConfig::GIO)
endif()
