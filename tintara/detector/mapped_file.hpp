// A file mapped read-only into memory, unmapped when the last owner lets go.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sorvane::tintara::detector {

class MappedFile {
 public:
  // An empty view when the file cannot be opened or mapped.
  static std::shared_ptr<const MappedFile> open(const std::string &path);
  MappedFile(const MappedFile &) = delete;
  MappedFile &operator=(const MappedFile &) = delete;
  ~MappedFile();

  std::string_view bytes() const { return {static_cast<const char *>(address_), size_}; }

 private:
  MappedFile(void *address, std::size_t size) : address_(address), size_(size) {}
  void *address_;
  std::size_t size_;
};

}  // namespace sorvane::tintara::detector
