/*
 * Produces the files the service hands its clients. HostsFileText builds the hosts text,
 * WriteClientFile writes any text with the permissions its ClientFile kind asks for, and
 * AdminTokenFileBeside places the token file next to the hosts file.
 */
#include "service/ClientFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "service/Defaults.h"

namespace tavo::service {

std::string HostsFileText(int port, int tlsPort) {
  const std::string names[] = {std::string(defaults::kWriterHost), std::string(defaults::kSheetHost),
                               std::string(defaults::kAccountsHost), std::string(defaults::kMainHost),
                               std::string(defaults::kShareHost)};
  std::string text = "# The Tavo suite's names, served by tavo-service on this machine.\n";
  text += "127.0.0.1:" + std::to_string(port);
  for (const auto& name : names) text += " " + name;
  text += "\n";
  if (tlsPort != 0) {
    text += "127.0.0.1:" + std::to_string(tlsPort);
    for (const auto& name : names) text += " " + name + ":443";
    text += "\n";
  }
  return text;
}

void WriteClientFile(const std::filesystem::path& path, const std::string& text, const char* what,
                     ClientFile kind) {
  const std::string failed = "tavo-service: cannot write the " + std::string(what) + " " + path.string() + ": ";
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) throw std::runtime_error(failed + "cannot make its folder (" + ec.message() + ")");
  const bool secret = kind == ClientFile::Private;
  // The mode applies only to a newly created file. For Private, O_NOFOLLOW makes open fail when
  // the last component of the path is a symbolic link.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (secret ? O_NOFOLLOW : 0),
                        secret ? 0600 : 0666);
  if (fd < 0) throw std::runtime_error(failed + std::strerror(errno));
  struct stat st {};
  // An existing private file keeps only its owner bits, so 0644 becomes 0600 and 0400 stays 0400.
  // If fstat or fchmod fails, nothing is written and the error is thrown below.
  bool written = !secret || (::fstat(fd, &st) == 0 && ::fchmod(fd, st.st_mode & 0600) == 0);
  for (size_t at = 0; written && at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    // A write interrupted by a signal is retried, and a partial write advances at. A failed or
    // zero-byte write ends the loop as a failure.
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) at += static_cast<size_t>(n);
  }
  // errno is saved before close so that a close error cannot replace the write's cause; a close
  // failure is reported only when the writing itself succeeded.
  const int cause = errno;
  if (::close(fd) != 0 && written) throw std::runtime_error(failed + std::strerror(errno));
  if (!written) throw std::runtime_error(failed + std::strerror(cause));
}

// For "/etc/hosts" this gives "/etc/tavo-admin-token".
std::filesystem::path AdminTokenFileBeside(const std::filesystem::path& hostsFile) {
  return hostsFile.parent_path() / defaults::kAdminTokenFileName;
}

}  // namespace tavo::service
