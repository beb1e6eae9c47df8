/*
 * Maps a regular file read-only for as long as a shared_ptr to it lives, and answers a failed
 * open, stat or mmap with an object of null address and size 0, which the destructor leaves alone.
 */
#include "tintara/detector/mapped_file.hpp"

#include "platform/file_descriptor.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

namespace sorvane::tintara::detector {

std::shared_ptr<const MappedFile> MappedFile::open(const std::string &path) {
  platform::FileDescriptor descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!descriptor) return std::shared_ptr<const MappedFile>(new MappedFile(nullptr, 0));
  struct stat info {};
  void *address = MAP_FAILED;
  std::size_t size = 0;
  // mmap refuses a length of 0, so an empty file leaves the address at MAP_FAILED and ends as an
  // empty view.
  if (::fstat(descriptor.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    size = static_cast<std::size_t>(info.st_size);
    address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor.get(), 0);
  }
  descriptor.reset();  // the mapping outlives it
  if (address == MAP_FAILED) return std::shared_ptr<const MappedFile>(new MappedFile(nullptr, 0));
  return std::shared_ptr<const MappedFile>(new MappedFile(address, size));
}

MappedFile::~MappedFile() {
  if (address_ != nullptr) ::munmap(address_, size_);
}

}  // namespace sorvane::tintara::detector
