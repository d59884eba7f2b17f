// A blocking TCP client for line exchanges (the punch client): connect with
// a time-out, then lines in and out through a TTcpConnection.
#pragma once

#include <memory>
#include <string>

#include "platform/core/TcpConnection.h"

namespace plat {

class TTcpClient {
 public:
  TTcpClient() = default;
  ~TTcpClient();
  TTcpClient(const TTcpClient&) = delete;
  TTcpClient& operator=(const TTcpClient&) = delete;

  std::string Host = "127.0.0.1";  // name or dotted IPv4 address
  int Port = 6000;
  int ConnectTimeout = 60000;  // ms; 0 or less waits as long as the system does
  int ReadTimeout = kDefaultReadTimeoutMs;
  size_t MaxLineLength = kMaxLineLength;

  // Connects to Host:Port, dropping any connection held before. Throws
  // ESocketError: "Host not found: <host>", "Connect timed out." or the text
  // of the socket error (such as a refused connection).
  void Connect();
  bool Connected() const;
  // See TTcpConnection; throw ESocketError, "Not Connected" when there is no
  // connection.
  std::string ReadLn();
  void WriteLn(const std::string& line);
  // Closes the connection; nothing when there is none.
  void Disconnect();

 private:
  TTcpConnection& Connection();
  std::unique_ptr<TTcpConnection> connection_;
};

}  // namespace plat
