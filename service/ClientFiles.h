#pragma once
// The files the service hands its clients: a hosts file that sends the suite's names to it, and
// the certificate authority they are to trust.
#include <filesystem>
#include <string>

namespace tavo::service {

// Hosts file lines sending the suite's names to the ports: port 80 to the HTTP port, port 443
// to the TLS port (no line for it when `tlsPort` is 0).
std::string HostsFileText(int port, int tlsPort);

// Who may read a file written for the clients: anyone the umask lets (the hosts and CA files), or
// only this user (the admin token: 0600 whatever the umask, an existing file narrowed to that,
// never written through a symbolic link).
enum class ClientFile { Shared, Private };

// Writes the text to the file, making its folder as needed; throws std::runtime_error naming
// the file (`what` it is, e.g. "hosts file") and the cause when it cannot be written.
void WriteClientFile(const std::filesystem::path& path, const std::string& text, const char* what,
                     ClientFile kind = ClientFile::Shared);

// Where the service writes its admin token unless told: beside the hosts file.
std::filesystem::path AdminTokenFileBeside(const std::filesystem::path& hostsFile);

}  // namespace tavo::service
