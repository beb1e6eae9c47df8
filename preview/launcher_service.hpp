// The link launcher as the preview holds it: the link launcher service opens a
// URL outside the preview's sandbox and answers whether that worked.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace sorvane::preview {

class LauncherService {
 public:
  using OpenReply = std::function<void(bool opened)>;
  virtual ~LauncherService() = default;
  // Waits for the service's answer or its failure.
  virtual void open(const std::string &url, OpenReply withReply) = 0;
};

// A synchronous proxy of the link launcher service; none when it cannot be
// made. A call that fails writes "Received error: <description>" to
// standard output and gives no reply.
std::shared_ptr<LauncherService> bind_launcher_service();

// Opens a URL with the desktop's default handler; true when one took it.
bool open_with_workspace(const std::string &url);

}  // namespace sorvane::preview
